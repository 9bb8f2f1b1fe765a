#pragma once
// The one-row editor, opened by a double click on a row: changes that row's
// number and message in the current mode's list.
#include "platform/ui/Default_Instance.h"
#include "platform/ui/ModalRun.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class Update_Num_SMS : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Update_Num_SMS(QWidget *parent = nullptr);
    static Update_Num_SMS *defaultInstance();

    // Runs the editor modally (focus in the message view) and hides it.
    void Open_Update_One_Num_SMS_Dialog();

    void cancelPath() override { CancelPressed(); }

    QLineEdit *m_num_str = nullptr;    // at most 20 characters
    QPlainTextEdit *m_msg_str = nullptr; // at most 1600 characters
    QLineEdit *m_s_str = nullptr;      // hidden: the row's number when opened
    QLineEdit *m_s_indx_str = nullptr; // hidden: the row's index
    QLabel *m_st_msg_cnt = nullptr;    // "%d Characters"

public slots:
    void OKPressed();
    void CancelPressed();
    void controlTextDidChange();
    void textDidChange();

private:
    void Refuse(const QString &text);
    void End_With(int code);

    Default_Instance<Update_Num_SMS> m_default;
};

// Recorded when the editor is made; the main windows reach it through it.
extern Update_Num_SMS *Up_one_Num_SMS;
