#pragma once
// The window of a modem sending run: the run rows in a table, the counts and
// bars, the pause countdown, Stop, Close and the run-status export. The run
// itself (threads, rows, counters) is a Send_Run owned by the window.
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "modem_sending/Send_Run.h"
#include "platform/ui/ModalRun.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class PleaseWait_Modeless;
class Send_Engine;
class Send_Run_Model;
class Export_Option;
class Modem_Run_Source;
class Status_Export_Option;
class Open_Export_Log;

class SMS_Sending : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit SMS_Sending(QWidget *parent = nullptr);
    ~SMS_Sending() override;

    // The modem-mode main window the runs take their list and options from,
    // and the run window's parent (bound at start-up).
    static void Bind_Modem_Window(Modem_Run_Source *source, QWidget *window);
    // The one run window (made over the bound modem window when first needed).
    static SMS_Sending *defaultInstance();

    // Opens a run from the modem window's list and options; returns when the
    // window has been closed and every thread of the run has ended.
    void Open_SMS_Sending_Dialog();

    void Stop_Btn();
    void CancelPressed();
    void Export_Btn();
    void Export_Items_Th();
    void Export_Item_Function();
    void Send_Btn() {}
    void Close_Sending_Window();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();
    void cancelPath() override { CancelPressed(); }

    // The rows of the current or last run (kept for the status export).
    std::vector<SendRunRow> List_data_Object() const;
    Send_Run *Current_Run() const { return m_run.get(); }
    Send_Run_Model *Model() const { return m_model; }

    // Tests: the engines of the 32 slots (default: the program's engine table).
    using Engines_Provider = std::function<std::vector<Send_Engine *>()>;
    static void Set_Engines_Provider(Engines_Provider provider);

    QTableView *List_View = nullptr;
    QProgressBar *m_SMS_Prg_1 = nullptr;
    QProgressBar *m_SMS_Prg_2 = nullptr;
    QLabel *_tot_msg_cnt = nullptr;
    QLabel *_current_send_msg = nullptr;
    QLabel *_pause_timer = nullptr;
    QLabel *_send_status_label = nullptr;
    QLabel *_plz_wait_msg = nullptr;
    QPushButton *_stop_btn = nullptr;
    QPushButton *_close_btn = nullptr;
    QPushButton *_export_btn = nullptr;
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    Export_Option *Export_Opt_Wnd = nullptr;
    Status_Export_Option *Status_Export_Opt_Wnd = nullptr;
    Open_Export_Log *Open_Export_Files = nullptr;

private:
    Send_Run_Options Snapshot_Options() const;
    // Column widths for the run's numbers, messages, ports and statuses.
    void Size_Run_Columns(const Send_Run_Options &options);
    void Refresh();
    void Wait_For_Threads();

    Send_Run_Model *m_model = nullptr;
    std::unique_ptr<Send_Run> m_run;
    std::vector<std::unique_ptr<Send_Engine>> m_adapters;
    QTimer m_progress_timer;
    bool m_sheet = false;
};

// The run window, through which the modem window opens a run.
extern SMS_Sending *SMS_Sending_var;
