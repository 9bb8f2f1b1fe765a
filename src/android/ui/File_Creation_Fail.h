#pragma once
// The one-by-one run's question when the phone's storage cannot take a
// row's message file: OK (1) sends that row with the message on the start
// request, Cancel (0; Esc, the close button) stops the run. With the box
// _skip_msg_all ticked, OK also sets skip_msg_in_one_by_one: later rows of
// the run whose file cannot be stored are passed over without asking. The
// box is ticked again whenever the question closes.
#include <atomic>

#include "platform/ui/ModalRun.h"

class QCheckBox;

class File_Creation_Fail : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit File_Creation_Fail(QWidget *parent = nullptr);
    void cancelPath() override { CancelPressed(); }

    QCheckBox *_skip_msg_all = nullptr;

public slots:
    void OKPressed();
    void CancelPressed();
    void Skip_To_ALL_Chk_Pressed() {} // read when OK is pressed
};

// 1 send the row on the command line, 0 stop the run.
extern std::atomic<int> O_B_O_Error_Rerult;
// 1: for the rest of the run, rows whose file cannot be stored are passed over.
extern std::atomic<int> skip_msg_in_one_by_one;
