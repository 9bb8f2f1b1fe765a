#pragma once
// The single-shot run's question when the phone's storage cannot take the
// work file: OK (1) switches to the one-by-one run, Cancel (0; Esc, the
// close button) stops. The answer also goes to SS_Error_Rerult.
#include <atomic>

#include "platform/ui/ModalRun.h"

class File_Creation_Fail_SS : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit File_Creation_Fail_SS(QWidget *parent = nullptr);
    void cancelPath() override { CancelPressed(); }

public slots:
    void OKPressed();
    void CancelPressed();
};

// 1 switch to one-by-one, 0 stop.
extern std::atomic<int> SS_Error_Rerult;
