#include "modem_sending/Send_Run.h"

#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "modem_sending/Send_Engine.h"
#include "platform/Clock.h"
#include "records/Export_Format.h"
#include "records/Record_Files.h"

#include <algorithm>
#include <chrono>
#include <exception>

using namespace std::chrono_literals;

namespace {

const QString kAllDevice = QStringLiteral("All Device");
const QString kWait = QStringLiteral("Wait to dispatch...");
const QString kPopulating = QStringLiteral("Populating Phone Numbers and Message List, Please wait...");
const QString kSendingTitle = QStringLiteral("Sending Messages, Please wait...");
const QString kNotice = QStringLiteral(
    "It may take a while, Please wait...\n\nPlease do not operate your mobile device while message sending process "
    "is going on. Operating the mobile device functions during the messaging process may interrupt the execution "
    "and may result errors in process.");
const QString kFinishedNotice = QStringLiteral(
    "Sending Process, Finished.\n\nPlease do not operate your mobile device while message sending process is going "
    "on. Operating the mobile device functions during the messaging process may interrupt the execution and may "
    "result errors in process.");
const QString kCouldNotInitialize = QStringLiteral("Selected device is not working properly.Could not initialize device.\n");
const QString kOpenFailed = QStringLiteral(
    "\nSelected device is not working properly. Please use Mobiles Connection Wizard for finding device or "
    "establishing connection.");
const QString kNoneSent = QStringLiteral("No message was sent.");

// Why a port dropped out of the run, as the closing message lists it.
const QString kReasonOpen = QStringLiteral("could not be opened");
const QString kReasonSilent = QStringLiteral("did not answer");
const QString kReasonInit = QStringLiteral("could not be initialized");
const QString kReasonBroke = QStringLiteral("stopped answering while sending");

std::chrono::milliseconds Scaled(std::chrono::milliseconds d) { return platform::Clock::scaled(d); }

// The step of a wait that a notification normally ends (never 0, so a clock
// scaled to zero does not spin).
std::chrono::milliseconds Poll_Step() { return std::max(Scaled(std::chrono::milliseconds(1000)), std::chrono::milliseconds(1)); }

} // namespace

QString SendRunRow::value(const QString &key) const
{
    if (key == QLatin1String("Number")) return Number;
    if (key == QLatin1String("Message")) return Message;
    if (key == QLatin1String("Use Port")) return Use_Port;
    if (key == QLatin1String("Use Status")) return Use_Status;
    if (key == QLatin1String("Current Status")) return Current_Status;
    if (key == QLatin1String("Status")) return Status;
    if (key == QLatin1String("Retry")) return Retry;
    if (key == QLatin1String("Sent item")) return Sent_item;
    return QString();
}

QString Count_Text(int count, int total)
{
    if (total <= 0)
        return QString();
    const int c = count == 0 ? 1 : std::min(count, total);
    const int percent = static_cast<int>(static_cast<qint64>(c) * 100 / total);
    return QStringLiteral("%1 / %2 Message or %3%").arg(c).arg(total).arg(double(percent), 0, 'f', 2);
}

// ---------------------------------------------------------------------------

Send_Run::Send_Run(Send_Run_Options options, std::vector<Send_Engine *> engines, Send_Run_Observer *observer)
    : m_opt(std::move(options)), m_engines(std::move(engines)), m_observer(observer)
{
    m_pause = Read_Pause_Settings(m_opt.delayed, m_opt.delay_count_text, m_opt.delay_time_text);
    m_list_count = static_cast<int>(m_opt.recipients.size());
    m_total = m_list_count;
    m_status_label = kPopulating;
    m_plz_wait_msg = kNotice;
    m_title = kSendingTitle;
    Show_curr_msg_count(m_list_count, 1);
    if (!m_opt.date_text)
        m_opt.date_text = Send_Date_Today;
}

Send_Run::~Send_Run() { Shutdown(); }

template <class F> void Send_Run::Spawn(platform::Worker &slot, F &&fn)
{
    m_threads_live.fetch_add(1);
    slot.start([this, fn = std::forward<F>(fn)]() mutable {
        try {
            fn();
        } catch (const std::exception &e) {
            Show_NSLog_Message(QString::fromUtf8(e.what()));
        } catch (...) {
            Show_NSLog_Message(QStringLiteral("sending run thread exception"));
        }
        m_threads_live.fetch_sub(1);
    });
}

void Send_Run::Start()
{
    if (m_opt.save_templates && !m_opt.templates_path.isEmpty())
        m_templates = std::make_unique<Template_Set>(m_opt.templates_path);
    std::lock_guard<std::mutex> lk(m_lock);
    Spawn(m_loader, [this] { Load_Thread(); });
}

bool Send_Run::Stop_Requested() const { return Stop_SMS_Sending_Now.load() == 1; }

void Send_Run::Notify_Rows(int first, int last)
{
    if (!m_silent.load() && m_observer && first <= last)
        m_observer->Rows_Changed(first, last);
}

void Send_Run::Notify_State()
{
    if (!m_silent.load() && m_observer)
        m_observer->State_Changed();
}

void Send_Run::Notify_Select(int row)
{
    if (!m_silent.load() && m_observer && row >= 0)
        m_observer->Select_Row(row);
}

void Send_Run::Message(const QString &text)
{
    if (!m_silent.load() && m_observer)
        m_observer->Show_Message(text);
}

void Send_Run::Show_curr_msg_count(int total, int n)
{
    if (total <= 0)
        return;
    m_count_total = total;
    m_count_n = n == 0 ? 1 : std::min(n, total);
}

void Send_Run::Port_Failed(const QString &path, const QString &reason)
{
    std::lock_guard<std::mutex> lk(m_lock);
    // The first failure is the one the user is told of.
    if (!m_failed_ports.contains(path))
        m_failed_ports.insert(path, reason);
}

QString Send_Run::Failed_Ports_Text_Locked() const
{
    if (m_failed_ports.isEmpty())
        return QString();
    // In the order of the sending-port list (every port tried is in it).
    QStringList lines;
    for (const QString &p : m_opt.sending_ports)
        if (m_failed_ports.contains(p))
            lines << p + QLatin1Char(' ') + m_failed_ports.value(p) + QLatin1Char('.');
    return QStringLiteral("\n\nPorts that failed:\n") + lines.join(QLatin1Char('\n'));
}

// --- Loading ---------------------------------------------------------------

void Send_Run::Load_Thread()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_rows.clear();
        m_rows.reserve(m_opt.recipients.size());
        m_excluded.reserve(m_opt.recipients.size());
        m_earlier_dup.reserve(m_opt.recipients.size());
        Show_curr_msg_count(m_list_count, 1);
    }
    Notify_State();

    Send_Skip_Rules marks(m_opt.skip_duplicates, m_opt.exclusion, m_opt.exclusion_numbers, m_opt.recipients.size());
    constexpr int kBatch = 1000;
    std::vector<SendRunRow> batch;
    std::vector<char> batchExcluded, batchDup;
    batch.reserve(kBatch);
    const int n = static_cast<int>(m_opt.recipients.size());
    int i = 0;
    while (i < n && !Stop_Requested()) {
        batch.clear();
        batchExcluded.clear();
        batchDup.clear();
        for (; i < n && static_cast<int>(batch.size()) < kBatch; ++i) {
            if (Stop_Requested())
                break;
            const QString number = Trim_Str(m_opt.recipients.at(i).first);
            if (number.isEmpty())
                continue; // left out of the run
            const Row_Mark mark = marks.Next(number);
            const bool excluded = mark.excluded;
            const bool dup = mark.earlier_duplicate;
            SendRunRow row;
            row.Number = number;
            row.Message = m_opt.recipients.at(i).second;
            if (mark.skip != Row_Skip::None) {
                // No port handles a row marked here: its "Use Port" stays empty.
                row.Status = excluded ? QStringLiteral("Excluded.") : QStringLiteral("Skipped.");
                row.Use_Status = QStringLiteral("Done");
                row.Current_Status = QStringLiteral("Done");
            } else {
                row.Use_Status = kWait;
                row.Current_Status = kWait;
            }
            batch.push_back(std::move(row));
            batchExcluded.push_back(excluded);
            batchDup.push_back(dup);
        }
        int first = 0, last = -1;
        {
            std::lock_guard<std::mutex> lk(m_lock);
            first = static_cast<int>(m_rows.size());
            for (size_t k = 0; k < batch.size(); ++k) {
                if (batch[k].Status.isEmpty())
                    ++m_waiting;
                else
                    ++m_finished;
                m_rows.push_back(std::move(batch[k]));
                m_excluded.push_back(batchExcluded[k]);
                m_earlier_dup.push_back(batchDup[k]);
                ++m_inserted;
            }
            last = static_cast<int>(m_rows.size()) - 1;
            Show_curr_msg_count(m_total, m_inserted);
        }
        Notify_Rows(first, last);
        Notify_State();
    }

    int lastRow = -1;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        lastRow = static_cast<int>(m_rows.size()) - 1;
    }
    Notify_Select(lastRow);

    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_phase = Send_Phase::Sending;
        m_stop_visible = true;
        m_bar2_visible = true;
        m_status_label = kSendingTitle;
        m_title = kSendingTitle;
        Show_curr_msg_count(m_list_count, m_finished);
        m_progress_running = true;
        Spawn(m_dispatcher, [this] { GSM_Send_Multi_Phone_Msg_Th(); });
    }
    Notify_State();
}

// --- Dispatch --------------------------------------------------------------

bool Send_Run::Open_Port(int slot, const QString &path, Handover &h)
{
    Send_Engine *e = m_engines.at(static_cast<size_t>(slot));
    const int fd = e ? e->OpenSerialPort(path) : -1;
    if (fd == -1) {
        Port_Failed(path, kReasonOpen);
        Message(path + kOpenFailed);
        return false;
    }
    e->CloseSerialPort(fd);
    int handFd = -1;
    if (!e->Port_Is_Open()) {
        e->initPort_with_decp(path, handFd);
        e->Set_Read_Timeout(1.0);
    }
    if (!e->Check_Connection(handFd)) {
        e->Close_And_Detach();
        Port_Failed(path, kReasonSilent);
        return false;
    }
    e->Set_Port_Name(path);
    const Send_Run_Port_Settings s = m_opt.port_settings.value(path);
    h.path = path;
    h.slot = slot;
    h.mode = s.SMSMode == QLatin1String("PDU Mode") ? 1 : (s.SMSMode == QLatin1String("Text Mode") ? 2 : 0);
    h.smsc = s.UseCusSMSC == QLatin1String("N") ? QString() : s.CusSMSC;
    h.capability = s.SMS_CAPABLE;
    h.fd = handFd;
    return true;
}

void Send_Run::StartingThread(const Handover &h)
{
    // Under m_lock.
    ++m_live_workers;
    m_stop_enabled = true;
    m_workers.emplace_back("Send_To_All_SMS_Func");
    Spawn(m_workers.back(), [this, h] { Send_To_All_SMS_Func(h); });
}

void Send_Run::GSM_Send_Multi_Phone_Msg_Th()
{
    bool anyRow = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_msg_cnt = 0;
        anyRow = !m_rows.empty();
    }
    if (anyRow)
        Notify_Select(0);
    const QStringList &ports = m_opt.sending_ports;
    auto tryPort = [this](int slot, const QString &path, bool logSkips) {
        int active = 0, waiting = 0;
        {
            std::lock_guard<std::mutex> lk(m_lock);
            active = m_waiting + m_sending;
            waiting = m_waiting;
        }
        if (active == 0)
            return;
        if (waiting == 0) {
            if (logSkips)
                Show_NSLog_Message(path + QStringLiteral(" no need to start thread no sms for sending here. 11"));
            return;
        }
        Handover h;
        if (!Open_Port(slot, path, h))
            return;
        Send_Engine *e = m_engines.at(static_cast<size_t>(slot));
        if (h.mode == 0) {
            // A port without a known message mode could only fail every row.
            e->Close_And_Detach();
            Port_Failed(path, kReasonInit);
            Message(path + QLatin1Char('\n') + kCouldNotInitialize);
            return;
        }
        std::unique_lock<std::mutex> lk(m_lock);
        if (m_waiting > 0 && !Stop_Requested()) {
            Show_NSLog_Message(path + QStringLiteral(" start thread for sending"));
            StartingThread(h);
        } else {
            lk.unlock();
            Show_NSLog_Message(path + QStringLiteral(" no need to start thread no sms for sending here."));
            e->Close_And_Detach();
        }
    };

    if (m_opt.sending_choice == kAllDevice) {
        for (int i = 0; i < ports.size(); ++i) {
            if (Stop_Requested() || i + 1 > m_list_count || i >= static_cast<int>(m_engines.size()))
                break;
            const QString path = ports.at(i);
            if (path == kAllDevice)
                continue;
            if (i > 0) {
                std::unique_lock<std::mutex> lk(m_lock);
                m_cv.wait_for(lk, Scaled(2000ms), [this] { return Stop_Requested(); });
                if (Stop_Requested())
                    break;
            }
            tryPort(i, path, true);
        }
    } else if (!m_engines.empty() && ports.contains(m_opt.sending_choice) && !Stop_Requested()) {
        tryPort(0, m_opt.sending_choice, false);
    }

    bool ender = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_dispatch_over = true;
        m_stop_enabled = true;
        ender = m_live_workers == 0 && !m_end_started;
        if (ender)
            m_end_started = true;
    }
    Notify_State();
    if (ender)
        Mark_Stopped_On_Curr_port_Th();
}

// --- Rows ------------------------------------------------------------------

int Send_Run::Update_Col_For_Sending(const QString &path)
{
    const int r = static_cast<int>(m_rows.size());
    while (m_cursor < r) {
        const int j = m_cursor++;
        SendRunRow &row = m_rows[static_cast<size_t>(j)];
        if (!row.Status.isEmpty() || !row.Use_Port.isEmpty())
            continue;
        // The loading's rule once more, from the flags it kept.
        if (m_opt.exclusion && m_excluded[static_cast<size_t>(j)]) {
            Update_List_After_Sending(j, QStringLiteral("Excluded."), QStringLiteral("Done"), QStringLiteral("Done"), path);
            continue;
        }
        if (m_opt.skip_duplicates && m_earlier_dup[static_cast<size_t>(j)]) {
            Update_List_After_Sending(j, QStringLiteral("Skipped."), QStringLiteral("Done"), QStringLiteral("Done"), path);
            continue;
        }
        row.Use_Port = path;
        row.Use_Status = QStringLiteral("Sending...");
        row.Current_Status = QStringLiteral("Sending (%1)").arg(path);
        --m_waiting;
        ++m_sending;
        return j;
    }
    return -1;
}

bool Send_Run::Update_List_After_Sending(int index, const QString &status, const QString &useStatus, const QString &currStatus,
                           const QString &port)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    SendRunRow &row = m_rows[static_cast<size_t>(index)];
    if (!row.Status.isEmpty() || !row.Use_Port.isEmpty())
        return false;
    row.Status = status;
    row.Use_Status = useStatus;
    row.Current_Status = currStatus.contains(QLatin1String("Done")) ? QStringLiteral("Done (%1)").arg(port) : currStatus;
    --m_waiting;
    ++m_finished;
    if (status != QLatin1String("Stopped."))
        Show_curr_msg_count(m_total, m_finished);
    return true;
}

bool Send_Run::Update_List_After_Result(int index, const QString &status, const QString &port)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    SendRunRow &row = m_rows[static_cast<size_t>(index)];
    if (!row.Status.isEmpty())
        return false;
    row.Status = status;
    row.Use_Status = QStringLiteral("Done");
    row.Current_Status = QStringLiteral("Done (%1)").arg(port);
    --m_sending;
    ++m_finished;
    if (Is_Sent_Status(status))
        ++m_sent_rows;
    if (status != QLatin1String("Stopped."))
        Show_curr_msg_count(m_total, m_finished);
    return true;
}

// --- Workers ---------------------------------------------------------------

void Send_Run::Send_To_All_SMS_Func(Handover h)
{
    Send_Engine *e = m_engines.at(static_cast<size_t>(h.slot));
    int claimed = -1;
    try {
        bool early = false;
        {
            std::lock_guard<std::mutex> lk(m_lock);
            if (Stop_Requested() || m_waiting + m_sending == 0) {
                Show_NSLog_Message(h.path + QStringLiteral(" return Send_To_All_SMS_Func 11"));
                early = true;
            } else if (m_waiting == 0) {
                Show_NSLog_Message(h.path + QStringLiteral(" return Send_To_All_SMS_Func 22"));
                early = true;
            } else {
                m_total = static_cast<int>(m_rows.size());
                if (!m_pause_running) {
                    m_bar2 = 0;
                    m_pause_text.clear();
                }
            }
        }
        Notify_State();
        if (!early) {
            const QString date = m_opt.date_text();
            const bool prepared = h.mode == 1 ? e->Prepare_Modem_For_PDU_SMS(h.fd) : e->Prepare_Modem_For_Text_SMS(h.fd);
            if (!prepared) {
                Port_Failed(h.path, kReasonInit);
                Message(h.path + QLatin1Char('\n') + kCouldNotInitialize);
            } else {
                e->Set_Read_Timeout(1.0);
                bool failure = false;
                bool sentAny = false;
                for (;;) {
                    QString number, message;
                    {
                        std::unique_lock<std::mutex> lk(m_lock);
                        while (m_pause_running && !Stop_Requested())
                            m_cv.wait_for(lk, Poll_Step());
                        if (Stop_Requested() || failure)
                            break;
                        const int before = m_cursor;
                        claimed = Update_Col_For_Sending(h.path);
                        const int after = m_cursor;
                        if (claimed < 0) {
                            lk.unlock();
                            Notify_Rows(before, after - 1);
                            Notify_State();
                            lk.lock();
                            // Nothing left to claim: wait until the others' rows are done.
                            while (m_waiting + m_sending > 0 && !Stop_Requested())
                                m_cv.wait_for(lk, Poll_Step());
                            break;
                        }
                        const SendRunRow &row = m_rows[static_cast<size_t>(claimed)];
                        number = row.Number;
                        message = Cap_Str_To_Length(row.Message, Record_Message_Cap);
                        m_bar2 = 100;
                        lk.unlock();
                        Notify_Rows(before, after - 1);
                        Notify_State();
                    }

                    QString status;
                    bool ok = true;
                    try {
                        ok = h.mode == 1 ? e->Send_PDU_SMS(h.fd, number, message, h.smsc, m_opt.flash, m_opt.unicode,
                                                           status, h.capability)
                                         : e->Send_Text_SMS(h.fd, number, message, h.smsc, m_opt.flash,
                                                            m_opt.unicode, h.path, status, h.capability);
                    } catch (const std::exception &ex) {
                        Show_NSLog_Message(QString::fromUtf8(ex.what()));
                        status = QStringLiteral("Device Connection Error!");
                    }
                    platform::Clock::sleepFor(1000ms);
                    if (!ok) {
                        failure = true;
                        Port_Failed(h.path, kReasonBroke);
                    }
                    if (status.isEmpty())
                        status = QStringLiteral("Device Connection Error!");

                    const int row = claimed;
                    {
                        std::lock_guard<std::mutex> lk(m_lock);
                        if (Update_List_After_Result(row, status, h.path))
                            ++m_msg_cnt;
                        if (ok && !sentAny) {
                            sentAny = true;
                            ++m_ports_sent;
                        }
                        m_cv.notify_all();
                    }
                    claimed = -1;
                    Notify_Rows(row, row);
                    Notify_State();

                    if (m_opt.save_sent_items) {
                        const QString record = Make_Sent_Item_Record(number, message, date, status);
                        if (Append_Record_Line(m_opt.sent_item_path, record)) {
                            {
                                std::lock_guard<std::mutex> lk(m_lock);
                                m_rows[static_cast<size_t>(row)].Sent_item = QStringLiteral("1");
                            }
                            Notify_Rows(row, row);
                        }
                    }
                    if (m_templates)
                        m_templates->Append(message);

                    bool pauseNow = false;
                    unsigned generation = 0;
                    {
                        std::lock_guard<std::mutex> lk(m_lock);
                        if (m_msg_cnt > m_pause.count)
                            m_msg_cnt = m_pause.count;
                        if (m_pause.delayed && m_msg_cnt == m_pause.count && !m_pause_running &&
                            m_finished != static_cast<int>(m_rows.size()) && !failure &&
                            m_waiting + m_sending > 0 && !Stop_Requested() && m_pause.has_unit()) {
                            m_pause_running = true;
                            Pause_Timer_Running.store(1);
                            generation = ++m_pause_generation;
                            pauseNow = true;
                            Begin_Pause_Locked();
                        }
                    }
                    if (pauseNow)
                        Run_Pause(h, generation);
                }
            }
        }
    } catch (const std::exception &ex) {
        Show_NSLog_Message(QString::fromUtf8(ex.what()) + QStringLiteral(" send to all sms function"));
        Port_Failed(h.path, kReasonBroke);
        if (claimed >= 0) {
            std::lock_guard<std::mutex> lk(m_lock);
            Update_List_After_Result(claimed, QStringLiteral("Device Connection Error!"), h.path);
            m_cv.notify_all();
        }
    }
    e->Close_And_Detach();
    Worker_Ended();
}

void Send_Run::Begin_Pause_Locked()
{
    const qint64 whole = m_pause.length_ms();
    m_pause_text = whole > 0 ? Pause_Text(whole) : QString();
    m_count_visible = false;
    m_progress_running = false;
    m_bar2 = 0;
    m_pause_delay_ms = whole > 1000 ? whole - 1000 : 0;
}

void Send_Run::Run_Pause(const Handover &, unsigned generation)
{
    // The trigger already showed the whole time (Begin_Pause_Locked).
    qint64 remaining = m_pause.length_ms() - 1000;
    Notify_State();
    auto pauseOver = [this, generation] {
        return Stop_Requested() || !m_pause_running || m_pause_generation != generation;
    };
    while (remaining > 0) {
        std::unique_lock<std::mutex> lk(m_lock);
        if (pauseOver() || m_pause_delay_ms == 0)
            break;
        const auto until = std::chrono::steady_clock::now() + Scaled(1000ms);
        m_cv.wait_until(lk, until, pauseOver);
        if (pauseOver())
            break;
        m_pause_text = Pause_Text(remaining);
        remaining -= 1000;
        m_pause_delay_ms = remaining > 0 ? remaining : 0;
        lk.unlock();
        Notify_State();
    }
    {
        std::unique_lock<std::mutex> lk(m_lock);
        if (!pauseOver()) {
            const auto until = std::chrono::steady_clock::now() + Scaled(1000ms);
            m_cv.wait_until(lk, until, pauseOver);
        }
        if (m_pause_generation == generation) {
            m_pause_delay_ms = 0;
            m_count_visible = true;
            m_msg_cnt = 0;
            m_pause_text.clear();
            m_pause_running = false;
            Pause_Timer_Running.store(0);
            if (!Stop_Requested())
                m_progress_running = true;
        }
        m_cv.notify_all();
    }
    Notify_State();
}

void Send_Run::Worker_Ended()
{
    bool ender = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        --m_live_workers;
        ender = m_dispatch_over && m_live_workers == 0 && !m_end_started;
        if (ender)
            m_end_started = true;
        m_cv.notify_all();
    }
    if (ender)
        Mark_Stopped_On_Curr_port_Th();
}

// --- End -------------------------------------------------------------------

void Send_Run::End_Pause_Locked()
{
    Pause_Timer_Running.store(0);
    m_pause_running = false;
    m_pause_text.clear();
    m_pause_delay_ms = 0;
    m_count_visible = true;
    m_cv.notify_all();
}

void Send_Run::Request_Stop_Locked()
{
    Stop_SMS_Sending_Now.store(1);
    if (m_pause_running)
        End_Pause_Locked();
    m_cv.notify_all();
}

void Send_Run::Mark_Stopped_On_Curr_port_Th()
{
    int first = -1, last = -1;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_progress_running = false;
        if (m_pause_running)
            End_Pause_Locked();
        m_pause_delay_ms = 0;
        m_pause_text.clear();
        m_bar2 = 100;
        const int r = static_cast<int>(m_rows.size());
        for (int j = m_cursor; j < r; ++j) {
            const QString port = m_rows[static_cast<size_t>(j)].Use_Port;
            if (Update_List_After_Sending(j, QStringLiteral("Stopped."), QStringLiteral("Stopped"), QStringLiteral("Stopped"), port)) {
                ++m_stopped_marked;
                if (first < 0)
                    first = j;
                last = j;
            }
        }
        m_cursor = r;
        m_run_ended = true;
        m_cv.notify_all();
    }
    Notify_Rows(first, last);
    Notify_State();
    platform::Clock::sleepFor(2000ms);
    Start_Finish();
}

void Send_Run::Start_Finish()
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_finish_started || m_phase == Send_Phase::Finished)
        return;
    m_finish_started = true;
    m_close_enabled = false;
    Spawn(m_finisher, [this] { Wait_to_finish_Th(); });
}

void Send_Run::Wait_to_finish_Th()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        m_sheet_shown = true;
        m_close_enabled = false;
    }
    Notify_State();
    platform::Clock::sleepFor(2000ms);
    QString message;
    {
        std::unique_lock<std::mutex> lk(m_lock);
        while (!m_run_ended || m_waiting + m_sending > 0)
            m_cv.wait_for(lk, Poll_Step());
        m_sheet_shown = false;
        m_progress_running = false;
        m_stop_visible = false;
        m_bar2_visible = false;
        m_export_visible = true;
        m_phase = Send_Phase::Finished;
        m_status_label = QStringLiteral("Finish.");
        m_plz_wait_msg = kFinishedNotice;
        m_title = QStringLiteral("Sending Process, Finished.");
        m_close_enabled = true;
        if (m_dlg_close == QLatin1String("YES"))
            message = QStringLiteral("SMS Sending process is stopped.");
        else if (Stop_Requested())
            message = QStringLiteral("SMS Sending process is stopped");
        else if (m_ports_sent == 0 && m_stopped_marked > 0)
            message = kCouldNotInitialize + QLatin1Char('\n') + kNoneSent; // no port could send a single row
        else if (m_sent_rows == 0)
            message = QStringLiteral("SMS Sending process ended. ") + kNoneSent;
        else
            message = QStringLiteral("SMS Sending process is finished.");
        message += Failed_Ports_Text_Locked();
        m_closing_message = message;
    }
    Notify_State();
    Message(message);
    bool close = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        close = m_dlg_close == QLatin1String("YES");
    }
    if (close && !m_silent.load() && m_observer)
        m_observer->Close_Window();
    std::lock_guard<std::mutex> lk(m_lock);
    m_finished_done = true;
    m_cv.notify_all();
}

// --- Buttons (main thread) -------------------------------------------------

void Send_Run::stop_SMS_Sending()
{
    const bool yes = m_observer && m_observer->Ask_Yes_No(QStringLiteral(
        "\nTerminating the current process will stop sending text messages to the remaining contact. Are you sure "
        "you want to continue?"));
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (!yes) {
            m_dlg_close = QStringLiteral("NO");
            return;
        }
        Request_Stop_Locked();
    }
    Notify_State();
    Start_Finish();
}

void Send_Run::Stop_Btn()
{
    bool active = false, pause = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        active = m_waiting + m_sending > 0;
        pause = m_pause_running;
    }
    if (active) {
        stop_SMS_Sending();
        return;
    }
    if (!pause) {
        bool all = false;
        {
            std::lock_guard<std::mutex> lk(m_lock);
            all = m_phase != Send_Phase::Loading && m_count_total > 0 && m_count_n == m_count_total;
        }
        if (all)
            Start_Finish();
        return;
    }
    if (m_observer && m_observer->Ask_Yes_No(QStringLiteral("Are you sure you want to continue?"))) {
        std::lock_guard<std::mutex> lk(m_lock);
        Request_Stop_Locked();
        End_Pause_Locked();
    }
    Notify_State();
}

bool Send_Run::CancelPressed()
{
    bool loading = false, active = false, pause = false;
    {
        std::lock_guard<std::mutex> lk(m_lock);
        loading = m_phase == Send_Phase::Loading;
        active = m_waiting + m_sending > 0;
        pause = m_pause_running;
    }
    if (loading || active) {
        {
            std::lock_guard<std::mutex> lk(m_lock);
            m_dlg_close = QStringLiteral("YES");
        }
        stop_SMS_Sending();
        return false;
    }
    if (!pause) {
        std::lock_guard<std::mutex> lk(m_lock);
        return m_phase == Send_Phase::Finished;
    }
    if (m_observer && m_observer->Ask_Yes_No(QStringLiteral("Are you sure you want to continue?"))) {
        bool finished = false;
        {
            std::lock_guard<std::mutex> lk(m_lock);
            m_dlg_close = QStringLiteral("YES");
            Request_Stop_Locked();
            End_Pause_Locked();
            finished = m_phase == Send_Phase::Finished;
        }
        Notify_State();
        return finished;
    }
    return false;
}

void Send_Run::Progress_Tick()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (!m_progress_running)
            return;
        m_bar2 = Next_Progress_Value(m_bar2);
    }
    Notify_State();
}

// --- Shutdown and views ----------------------------------------------------

void Send_Run::Shutdown()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (m_shutdown)
            return;
        m_shutdown = true;
        if (!m_finished_done && m_threads_live.load() > 0)
            Request_Stop_Locked();
        m_cv.notify_all();
    }
    m_silent.store(true);
    m_loader.join();
    m_dispatcher.join();
    for (auto &w : m_workers)
        w.join();
    m_finisher.join();
}

void Send_Run::Abandon()
{
    {
        std::lock_guard<std::mutex> lk(m_lock);
        if (!m_finished_done && m_threads_live.load() > 0)
            Request_Stop_Locked();
        m_cv.notify_all();
    }
    m_silent.store(true);
}

void Send_Run::Wait_Finished()
{
    std::unique_lock<std::mutex> lk(m_lock);
    m_cv.wait(lk, [this] { return m_finished_done || m_shutdown; });
}

Send_Run_View Send_Run::View() const
{
    std::lock_guard<std::mutex> lk(m_lock);
    Send_Run_View v;
    v.phase = m_phase;
    v.row_count = static_cast<int>(m_rows.size());
    v.list_count = m_list_count;
    v.count_total = m_total;
    v.finished = m_finished;
    v.inserted = m_inserted;
    v.count_text = Count_Text(m_count_n, m_count_total);
    v.count_visible = m_count_visible;
    // While the run goes on the bar shows what the count text says. A
    // finished run has handled every row, the stopped ones too (which the
    // count text leaves out), so its bar stands full at the row count.
    v.bar1_max = m_count_total > 0 ? m_count_total : m_list_count;
    v.bar1_value = m_count_n;
    if (m_phase == Send_Phase::Finished) {
        if (v.row_count > 0)
            v.bar1_max = v.row_count;
        v.bar1_value = v.bar1_max;
    }
    v.bar2_value = m_bar2;
    v.bar2_visible = m_bar2_visible;
    v.pause_text = m_pause_text;
    v.status_label = m_status_label;
    v.plz_wait_msg = m_plz_wait_msg;
    v.title = m_title;
    v.stop_visible = m_stop_visible;
    v.stop_enabled = m_stop_enabled;
    v.close_enabled = m_close_enabled;
    v.export_visible = m_export_visible;
    v.sheet_shown = m_sheet_shown;
    v.pause_running = m_pause_running;
    return v;
}

int Send_Run::Row_Count() const
{
    std::lock_guard<std::mutex> lk(m_lock);
    return static_cast<int>(m_rows.size());
}

SendRunRow Send_Run::Row(int index) const
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return {};
    return m_rows[static_cast<size_t>(index)];
}

QString Send_Run::Get_Item_Text(int index, const QString &key) const
{
    std::lock_guard<std::mutex> lk(m_lock);
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return QStringLiteral("");
    return m_rows[static_cast<size_t>(index)].value(key);
}

std::vector<SendRunRow> Send_Run::Rows() const
{
    std::lock_guard<std::mutex> lk(m_lock);
    return m_rows;
}

bool Send_Run::Check_Current_Running_Status() const
{
    std::lock_guard<std::mutex> lk(m_lock);
    return m_waiting + m_sending > 0;
}

QString Send_Run::Closing_Message() const
{
    std::lock_guard<std::mutex> lk(m_lock);
    return m_closing_message;
}
