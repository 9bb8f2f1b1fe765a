#pragma once
// The Android window's send thread and what the runs show of themselves in
// it: the two progress sheets, the moving bar, the table's selection and the
// storage questions (an Android_Run_Observer on the window's widgets), and a
// job thread for the window's device-status button.
//
// One send thread at a time: sms_thread_var_s is claimed in one step before
// the thread starts, so two quick clicks never start two runs. Both threads
// register with the way out: Exit raises the stop, the run ends after
// its current row (a start request under way gets a few seconds to end) and
// closes its sheet.
// Sheet changes from the run are handed to the main thread without waiting
// and coalesced: a run of many rows never queues more than one of them.
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

#include "android/Android_Run.h"
#include "core/Globals.h"
#include "platform/Worker.h"
#include "platform/ui/Progress_Ticker.h"

class OmbrixAppDelegate;

class Android_Send_Road final : public Android_Run_Observer {
public:
    explicit Android_Send_Road(OmbrixAppDelegate &window);
    ~Android_Send_Road() override;
    Android_Send_Road(const Android_Send_Road &) = delete;
    Android_Send_Road &operator=(const Android_Send_Road &) = delete;

    // Main thread: starts the send thread on a snapshot of the window (the
    // single-shot run, or the one-by-one run); false while a run goes.
    bool Send_SMS_BY_1_Port(Android_Run_Options options, bool single_shot);
    bool Running() const { return sms_thread_var_s.load() == 1; }
    // The last run's result (once it has ended).
    Android_Run_Result Last_Result() const;

    // Main thread: runs work on the job thread; false while a job runs.
    bool Start_Job(std::function<void()> work);
    bool Job_Running() const { return m_job.running(); }

    // Raises the stops and waits for both threads, serving the main thread's
    // calls meanwhile (the window's end).
    void End();

    // Android_Run_Observer, from the send thread.
    void Show_Single_Shot_Sheet(int total) override;
    void Single_Shot_Status(const QString &text) override;
    void Hide_Single_Shot_Sheet() override;
    void Show_One_By_One_Sheet(const One_By_One_View &view) override;
    void One_By_One_Sheet(const One_By_One_View &view) override;
    void Hide_One_By_One_Sheet() override;
    void Progress(bool running) override;
    void Select_Row(int row) override;
    int Ask_Single_Shot_Storage() override;
    int Ask_One_By_One_Storage(bool &skip_later) override;
    void Hand_Over_To_One_By_One() override;
    void Show_Message(const QString &text) override;

private:
    void Send_SMS_Thread(Android_Run_Options options, bool single_shot);
    // Hands the latest sheet state and selection to the main thread, unless
    // a hand-over is already waiting there.
    void Post_State();
    void Apply_State(); // main thread
    void Tick();        // main thread: the moving bar of the sheet shown

    OmbrixAppDelegate &m_wnd;
    platform::Worker m_thread{"Send_SMS_Func_Android", &Stop_SMS_Sending_Now};
    platform::Worker m_job{"Android job", &Android_Stop_Modem_SRCH};
    Progress_Ticker m_ticker;
    int m_exit_work = -1;

    mutable std::mutex m_mutex; // guards what follows
    One_By_One_View m_view;
    bool m_view_changed = false;
    int m_bar_applied = 0;
    int m_select_row = -1;
    bool m_posted = false;
    Android_Run_Result m_last;
};
