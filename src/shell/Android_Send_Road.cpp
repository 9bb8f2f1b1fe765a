#include "shell/Android_Send_Road.h"

#include "android/Adb_Phone_Link.h"
#include "android/Android_Job.h"
#include "android/ui/Android_Ui.h"
#include "android/ui/File_Creation_Fail.h"
#include "android/ui/Send_Modeless.h"
#include "android/ui/Single_Shot_Modeless.h"
#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/ui/Devices_Ui.h"
#include "shell/OmbrixAppDelegate.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <exception>

Android_Send_Road::Android_Send_Road(OmbrixAppDelegate &window) : m_wnd(window)
{
    m_exit_work = Register_Exit_Work(
        QStringLiteral("Android sending run"),
        [] {
            // As the sheet's Stop does: a push under way ends too.
            Stop_SMS_Sending_Now = 1;
            Android_Stop_Modem_SRCH = 1;
        },
        [this] { return !Running() && !Job_Running(); });
}

Android_Send_Road::~Android_Send_Road()
{
    Unregister_Exit_Work(m_exit_work);
    End();
}

void Android_Send_Road::End()
{
    if (Running() || Job_Running()) {
        Stop_SMS_Sending_Now = 1;
        Android_Stop_Modem_SRCH = 1;
        Wait_Until([this] { return !Running() && !Job_Running(); }, QStringLiteral("Android sending run"));
        Android_Stop_Modem_SRCH = 0;
    }
    m_thread.join();
    m_job.join();
    m_ticker.stop();
}

Android_Run_Result Android_Send_Road::Last_Result() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last;
}

bool Android_Send_Road::Send_SMS_BY_1_Port(Android_Run_Options options, bool single_shot)
{
    int expected = 0;
    if (!sms_thread_var_s.compare_exchange_strong(expected, 1))
        return false;
    m_thread.join();
    // Cleared by the send road before each run, never by the run itself: a
    // stop of the way out that comes while the run starts is kept.
    Stop_SMS_Sending_Now = 0;
    skip_msg_in_one_by_one = 0;
    Android_Stop_Modem_SRCH = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_view = One_By_One_View();
        m_view_changed = false;
        m_bar_applied = 0;
        m_select_row = -1;
        m_last = Android_Run_Result();
    }
    m_thread.start([this, o = std::move(options), single_shot]() mutable {
        Send_SMS_Thread(std::move(o), single_shot);
    });
    return true;
}

void Android_Send_Road::Send_SMS_Thread(Android_Run_Options options, bool single_shot)
{
    Android_Run_Result result;
    try {
        Android_Run run(std::move(options), Phone_Link(), Selected_Phone_Serial(), *this);
        result = single_shot ? run.SMS_Sent_By_Single_Shot_Mode() : run.SMS_Sent_By_One_By_One_Mode();
    } catch (const std::exception &e) {
        Log_Android_Exception("Send_SMS_Func_Android", e);
        m_ticker.stop();
    }
    Post_Main(&m_wnd, [this] { m_wnd._numberEdit->setEnabled(true); });
    // A Stop that ended a push leaves the command layer's flag up; later
    // commands must run again (not on the way out).
    if (!OmbrixAppDelegate::Exit_Confirmed())
        Android_Stop_Modem_SRCH = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_last = result;
    }
    sms_thread_var_s = 0;
}

bool Android_Send_Road::Start_Job(std::function<void()> work) { return Start_Android_Job(m_job, std::move(work)); }

// --- The sheets ---------------------------------------------------------------------------

void Android_Send_Road::Show_Single_Shot_Sheet(int total)
{
    Post_Main(&m_wnd, [this, total] {
        Single_Shot_Modeless *s = m_wnd.single_shot_send_modls_wnd;
        if (!s)
            return;
        s->_Curr_Progress->setRange(0, 100);
        s->_Curr_Progress->setValue(0);
        s->_tot_msg_cnt->setText(QString::number(total));
        s->_st_msg_status->setText(kInitializing_Phone);
    });
    m_wnd.Show_Single_Shot_Modeless();
}

void Android_Send_Road::Single_Shot_Status(const QString &text)
{
    Post_Main(&m_wnd, [this, text] {
        if (Single_Shot_Modeless *s = m_wnd.single_shot_send_modls_wnd)
            s->_st_msg_status->setText(text);
    });
}

void Android_Send_Road::Hide_Single_Shot_Sheet() { m_wnd.Hide_Single_Shot_Modeless(); }

void Android_Send_Road::Show_One_By_One_Sheet(const One_By_One_View &view)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_view = view;
        m_view_changed = true;
    }
    Post_State();
    Post_Main(&m_wnd, [this] {
        if (Send_Modeless *s = m_wnd.send_modls_wnd) {
            s->_Tot_Progress->setValue(0);
            s->_Curr_Progress->setRange(0, 100);
            s->_Curr_Progress->setValue(0);
        }
    });
    m_wnd.Show_One_By_One_Modeless();
}

void Android_Send_Road::One_By_One_Sheet(const One_By_One_View &view)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_view = view;
        m_view_changed = true;
    }
    Post_State();
}

void Android_Send_Road::Hide_One_By_One_Sheet() { m_wnd.Hide_One_By_One_Modeless(); }

void Android_Send_Road::Select_Row(int row)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_select_row = row;
    }
    Post_State();
}

void Android_Send_Road::Post_State()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_posted)
            return;
        m_posted = true;
    }
    Post_Main(&m_wnd, [this] { Apply_State(); });
}

void Android_Send_Road::Apply_State()
{
    One_By_One_View v;
    bool changed = false, bar = false;
    int row = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted = false;
        v = m_view;
        changed = m_view_changed;
        m_view_changed = false;
        bar = v.bar_set != m_bar_applied;
        m_bar_applied = v.bar_set;
        row = m_select_row;
        m_select_row = -1;
    }
    if (row >= 0 && m_wnd.idTableView() && row < m_wnd.idTableView()->model()->rowCount()) {
        QTableView *t = m_wnd.idTableView();
        t->selectRow(row);
        t->scrollTo(t->model()->index(row, 0));
    }
    Send_Modeless *s = m_wnd.send_modls_wnd;
    if (!changed || !s)
        return;
    s->_tot_msg_cnt->setText(QString::number(v.total));
    s->_curr_msg_cnt->setText(v.count_text);
    s->_current_send_msg->setText(v.number_text);
    s->_current_send_msg->setVisible(v.number_shown);
    s->_current_send_label->setVisible(v.label_shown);
    s->_Tot_Progress->setRange(0, std::max(0, v.total));
    s->_Tot_Progress->setValue(v.total_bar);
    s->_Tot_Progress->setVisible(v.total_bar_shown);
    if (bar)
        s->_Curr_Progress->setValue(v.bar);
    s->_pause_timer->setText(v.pause_text);
    s->_stop_btn->setEnabled(v.stop_enabled);
}

void Android_Send_Road::Progress(bool running)
{
    if (running)
        m_ticker.start(&m_wnd, [this] { Tick(); });
    else
        m_ticker.stop();
}

void Android_Send_Road::Tick()
{
    // The single-shot sheet's bar while the radios say single-shot.
    QProgressBar *bar = nullptr;
    if (m_wnd._single_shot_mode_rd->isChecked() && !m_wnd._one_by_one_mode_rd->isChecked()) {
        if (m_wnd.single_shot_send_modls_wnd)
            bar = m_wnd.single_shot_send_modls_wnd->_Curr_Progress;
    } else if (m_wnd.send_modls_wnd) {
        bar = m_wnd.send_modls_wnd->_Curr_Progress;
    }
    Advance_Progress_Bar(bar);
}

// --- Questions and boxes -------------------------------------------------------------------------

int Android_Send_Road::Ask_Single_Shot_Storage() { return m_wnd.Open_ss_Error_Msg_Window(); }

int Android_Send_Road::Ask_One_By_One_Storage(bool &skip_later)
{
    const int code = m_wnd.Open_One_By_One_Error_Msg_Window();
    skip_later = code == 1 && skip_msg_in_one_by_one.load() == 1;
    return code;
}

void Android_Send_Road::Hand_Over_To_One_By_One()
{
    // The sending mode stays: every mode but classic goes out as standard.
    platform::runOnMainThread(
        [this] {
            m_wnd._single_shot_mode_rd->setChecked(false);
            m_wnd._one_by_one_mode_rd->setChecked(true);
            m_wnd._obo_STD_mode_rd->setEnabled(true);
            m_wnd._obo_CLSC_mode_rd->setEnabled(true);
            if (AND_SMS_sending_mode.load() == 3)
                m_wnd._obo_CLSC_mode_rd->setChecked(true);
            else
                m_wnd._obo_STD_mode_rd->setChecked(true);
            m_wnd._Delayed_Delivry_Chk->setEnabled(true);
        },
        true);
}

void Android_Send_Road::Show_Message(const QString &text) { Show_MessageBox(text); }
