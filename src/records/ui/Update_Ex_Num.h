#pragma once
// The exclusion wizard's number editor.
#include "platform/ui/ModalRun.h"

class QLineEdit;

// The number editor: one number of the wizard's table.
class Update_Ex_Num : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Update_Ex_Num(QWidget *parent = nullptr);
    void OKPressed();
    void CancelPressed();
    void controlTextDidChange(QObject *control);
    void cancelPath() override { CancelPressed(); }

    QLineEdit *m_ex_num_str = nullptr;   // the edit field
    QLineEdit *m_s_number = nullptr;     // hidden: the number as it was
    QLineEdit *m_ex_num_index = nullptr; // hidden: the row index
};
