#pragma once
// The modem-mode main window.
#include <memory>

#include "modem_sending/Modem_Run_Source.h"
#include "shell/Ombrix_Main_Wnd.h"

class MFCSMS;

class Gsm_Ombrix_Wnd : public Ombrix_Main_Wnd, public Modem_Run_Source {
    Q_OBJECT
public:
    explicit Gsm_Ombrix_Wnd(QWidget *parent = nullptr);
    ~Gsm_Ombrix_Wnd() override;

    // The instance recorded by the constructor; never creates one.
    static Gsm_Ombrix_Wnd *defaultInstance();

    bool Is_Modem_Window() const override { return true; }

    void awakeFromNib();
    void Exit_Btn();
    void windowWillClose();
    void Hide_Destroy_Modeless() override;

    // --- the modem send road: src/shell/Gsm_Ombrix_Wnd_Send.cpp
    void Send_SMS_Btn();
    void Send_SMS_BY_Multi_Port();
    void GSM_Chk_Port_And_Send_Msg();
    void close_all_ports();
    // Also the composer must be empty (hides the list-only test of the base).
    bool Blank_Msg_Chk() const;
    // What a run takes from this window (Modem_Run_Source).
    void Snapshot_Run_Options(Send_Run_Options &o) const override;
    void Reload_Table() override { Ombrix_Main_Wnd::Reload_Table(); }

    // --- members ----------------------------------------------------------------
    // The window's own engine, used by the send road to probe the chosen ports.
    std::unique_ptr<MFCSMS> mfc_sms_obj;
    QComboBox *_cb_ports_ComboBox_Sending = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The modem-mode main window, set at its load.
extern Gsm_Ombrix_Wnd *GSM_App_wnd;
