#pragma once
// One modem sending run, without windows: the run rows, the counters and the
// pause state under one lock (theLock), the loader, the dispatcher, one
// worker per answering port and the finishing thread. The run window shows
// it through a Send_Run_Observer; every thread is joined before the run is
// destroyed.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Send_Rules.h"
#include "platform/Worker.h"

class Send_Engine;
class Template_Set;

// One run row; the members are the table's column identifiers.
struct SendRunRow {
    QString Number;
    QString Message;
    QString Use_Port;
    QString Use_Status;
    QString Current_Status;
    QString Status;
    QString Retry = QStringLiteral("0");
    QString Sent_item = QStringLiteral("0");

    // The entry under a column identifier ("Number", "Use Port", "Sent item", ...).
    QString value(const QString &key) const;
};

// The four fields of a port's record that the run reads.
struct Send_Run_Port_Settings {
    QString SMSMode;
    QString UseCusSMSC;
    QString CusSMSC;
    QString SMS_CAPABLE;
};

// The modem window's options and lists, copied on the main thread when the
// run opens.
struct Send_Run_Options : Send_List_Options {
    bool unicode = false;
    bool flash = false;
    QStringList sending_ports; // the items of the sending-port list
    QString sending_choice;    // its current value ("All Device" or one path)
    QHash<QString, Send_Run_Port_Settings> port_settings;
};

// "1 / 3 Message or 33.00%"; c is clamped to 1..t.
QString Count_Text(int count, int total);

enum class Send_Phase { Loading, Sending, Finished };

// What the run window shows, read in one step under the run's lock.
struct Send_Run_View {
    Send_Phase phase = Send_Phase::Loading;
    int row_count = 0;
    int list_count = 0;     // the modem window's rows
    int count_total = 0;    // tot_main_list_count
    int finished = 0;       // curr_send_item_4_th
    int inserted = 0;       // curr_list_insrt_number
    QString count_text;     // _current_send_msg
    bool count_visible = true;
    int bar1_max = 0;
    int bar1_value = 0;
    int bar2_value = 0;
    bool bar2_visible = false;
    QString pause_text;
    QString status_label;
    QString plz_wait_msg;
    QString title;
    bool stop_visible = true;
    bool stop_enabled = false;
    bool close_enabled = true;
    bool export_visible = false;
    bool sheet_shown = false;
    bool pause_running = false;
};

// How the run reaches its window. Calls come from any thread of the run.
class Send_Run_Observer {
public:
    virtual ~Send_Run_Observer() = default;
    // Rows first..last were appended or changed (no wait).
    virtual void Rows_Changed(int first, int last) = 0;
    // Labels, bars, buttons or counts changed (no wait).
    virtual void State_Changed() = 0;
    // An information box; returns when it was closed.
    virtual void Show_Message(const QString &text) = 0;
    // A Yes/No question on the main thread (Stop and Close).
    virtual bool Ask_Yes_No(const QString &text) = 0;
    // The run asks its window to close (after its closing message).
    virtual void Close_Window() = 0;
    // The table is to scroll to a row, select it and keep it in view (no wait).
    virtual void Select_Row(int /*row*/) {}
};

class Send_Run {
public:
    // engines: the 32 slot engines (slot i serves the i-th sending port).
    Send_Run(Send_Run_Options options, std::vector<Send_Engine *> engines, Send_Run_Observer *observer);
    ~Send_Run(); // Shutdown()
    Send_Run(const Send_Run &) = delete;
    Send_Run &operator=(const Send_Run &) = delete;

    // Starts the loader; the dispatcher follows it.
    void Start();

    // Main-thread actions of the run window's buttons.
    void Stop_Btn();
    // True when the window is to close now.
    bool CancelPressed();
    // The moving bar's tick (the window's 0.5 s timer).
    void Progress_Tick();

    // Raises the stop, ends a pause, silences the observer and joins every
    // thread. Threads blocked on a message box need the main thread's event
    // loop: call Threads_Done() while processing events first.
    void Shutdown();
    // For the way out: raises the stop of a run still going and silences the
    // observer, so no thread starts another box; joins nothing.
    void Abandon();
    bool Threads_Done() const { return m_threads_live.load() == 0; }
    // Blocks until the run has finished (its closing message shown) - tests.
    void Wait_Finished();

    Send_Run_View View() const;
    int Row_Count() const;
    SendRunRow Row(int index) const;
    QString Get_Item_Text(int index, const QString &key) const;
    std::vector<SendRunRow> Rows() const;
    // Whether some row waits or is being sent.
    bool Check_Current_Running_Status() const;
    QString Closing_Message() const;

private:
    struct Handover {
        QString path;
        int slot = 0;
        int mode = 0;
        QString smsc;
        QString capability;
        int fd = -1;
    };

    void Load_Thread();
    void GSM_Send_Multi_Phone_Msg_Th();
    bool Open_Port(int slot, const QString &path, Handover &out);
    void StartingThread(const Handover &h);
    void Send_To_All_SMS_Func(Handover h);
    void Begin_Pause_Locked();
    void Run_Pause(const Handover &h, unsigned generation);
    void Worker_Ended();
    void Mark_Stopped_On_Curr_port_Th();
    void Start_Finish();
    void Wait_to_finish_Th();
    void Request_Stop_Locked();
    void stop_SMS_Sending();
    void End_Pause_Locked();
    void Show_curr_msg_count(int total, int n);
    bool Stop_Requested() const;
    // A port that failed in this run, with what went wrong in plain words.
    void Port_Failed(const QString &path, const QString &reason);
    // The closing message's list of failed ports ("" when none failed).
    QString Failed_Ports_Text_Locked() const;

    // Row changes, under m_lock; true when applied.
    int Update_Col_For_Sending(const QString &path);
    bool Update_List_After_Sending(int index, const QString &status, const QString &useStatus, const QString &currStatus,
                     const QString &port);
    bool Update_List_After_Result(int index, const QString &status, const QString &port);

    void Notify_Rows(int first, int last);
    void Notify_State();
    void Notify_Select(int row);
    void Message(const QString &text);

    template <class F> void Spawn(platform::Worker &slot, F &&fn);

    Send_Run_Options m_opt;
    std::vector<Send_Engine *> m_engines;
    Pause_Settings m_pause;

    std::mutex m_observer_mutex;
    Send_Run_Observer *m_observer;

    mutable std::mutex m_lock; // theLock
    std::condition_variable m_cv;
    std::vector<SendRunRow> m_rows;
    std::vector<char> m_excluded;    // row's number is in the exclusion set
    std::vector<char> m_earlier_dup; // an earlier run row has the number
    int m_cursor = 0;                // rows before it are not free
    int m_waiting = 0;               // free rows
    int m_sending = 0;               // claimed, no result yet
    int m_finished = 0;              // curr_send_item_4_th
    int m_inserted = 0;              // curr_list_insrt_number
    int m_total = 0;                 // tot_main_list_count
    int m_list_count = 0;
    int m_msg_cnt = 0;
    int m_count_total = 0, m_count_n = 0; // the count display
    bool m_count_visible = true;
    int m_bar2 = 0;
    bool m_bar2_visible = false;
    bool m_progress_running = false;
    QString m_pause_text;
    qint64 m_pause_delay_ms = 0; // GSM_Pause_Delay_Time
    bool m_pause_running = false;
    unsigned m_pause_generation = 0;
    Send_Phase m_phase = Send_Phase::Loading;
    QString m_status_label, m_plz_wait_msg, m_title;
    bool m_stop_visible = true, m_stop_enabled = false, m_close_enabled = true, m_export_visible = false;
    bool m_sheet_shown = false;
    QString m_dlg_close = QStringLiteral("NO");
    bool m_dispatch_over = false;
    int m_live_workers = 0;
    int m_ports_sent = 0; // workers whose send dialogue ran at least once
    int m_sent_rows = 0;  // rows whose result says the message went out
    QHash<QString, QString> m_failed_ports; // path -> reason
    bool m_run_ended = false;
    bool m_finish_started = false;
    bool m_end_started = false;
    int m_stopped_marked = 0;
    bool m_finished_done = false;
    bool m_shutdown = false;
    QString m_closing_message;

    std::unique_ptr<Template_Set> m_templates;

    std::atomic<int> m_threads_live{0};
    std::atomic<bool> m_silent{false};
    platform::Worker m_loader{"Load_Thread"}, m_dispatcher{"GSM_Send_Multi_Phone_Msg_Th"},
        m_finisher{"Wait_to_finish_Th"};
    std::deque<platform::Worker> m_workers; // never moved: added at the back only
};
