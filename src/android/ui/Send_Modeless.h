#pragma once
// The sending-progress sheet of the one-by-one Android run (shared with the
// modem window as its send_modls_wnd). The run fills its outlets from its
// thread through main-thread calls; its Stop button asks, then raises
// Stop_SMS_Sending_Now, which the run reads between rows and during pauses,
// and the command layer's stop, which ends a push under way.
// Esc and the close button do nothing: the run closes the sheet.
#include "platform/ui/ModalRun.h"

class QLabel;
class QProgressBar;
class QPushButton;

class Send_Modeless : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Send_Modeless(QWidget *parent = nullptr);
    ~Send_Modeless() override;
    // The instance recorded by the constructor; never creates one.
    static Send_Modeless *defaultInstance();

    // The look the next run starts with: number caption and list bar hidden,
    // "Initializing Mobile device to send sms...", no number (main thread).
    void Reset_For_Next_Run();

    QLabel *_tot_msg_cnt = nullptr;        // total count
    QLabel *_curr_msg_cnt = nullptr;       // "i / n Message" or the state text
    QLabel *_current_send_msg = nullptr;   // the number being sent
    QLabel *_current_send_label = nullptr; // its caption
    QLabel *_pause_timer = nullptr;        // pause countdown text
    QProgressBar *_Tot_Progress = nullptr; // bar over the list
    QProgressBar *_Curr_Progress = nullptr;
    QPushButton *_stop_btn = nullptr;

    void cancelPath() override {}

public slots:
    void Stop_Sending_Pressed();
};

extern Send_Modeless *Send_Mod_DefaultInstance;
