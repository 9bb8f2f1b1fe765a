#pragma once
// The load question asked before rows are added to a non-empty list:
// Yes (1) clear the list first, No (0) keep the rows and append, Cancel (and
// Esc, and the close button) abandon with Load_Num_Info::Abandon_Code.
#include "platform/ui/ModalRun.h"

class QPushButton;

class Load_Num_Info : public platform::ModalDialog {
    Q_OBJECT
public:
    static constexpr int Abandon_Code = -1000; // neither 1 nor 0

    explicit Load_Num_Info(QWidget *parent = nullptr);

    // Runs the box modally, hides it and returns its end code.
    int Ask();

    void cancelPath() override { CancelPressed(); }

public slots:
    void YESPressed();
    void NOPressed();
    void CancelPressed();
};
