#pragma once
// The manual-add dialog: many typed or pasted numbers at once, one per line or
// separated by tabs, each through the current mode's admission check with its
// composer text as message.
#include "platform/ui/ModalRun.h"

class QLabel;
class QPlainTextEdit;

class Manually_Add_Num : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Manually_Add_Num(QWidget *parent = nullptr);

    void cancelPath() override { CancelPressed(); }

    QPlainTextEdit *_numberEdit = nullptr;
    QLabel *m_st_cnt = nullptr; // the line count, "%d"

public slots:
    void OKPressed();
    void CancelPressed();
    void textDidChange();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

private:
    void End_With(int code);
};
