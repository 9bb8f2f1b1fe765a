#include "android/Android_Run.h"

#include "android/Adb_Phone_Link.h"
#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Send_Rules.h"
#include "core/Text_Functions.h"
#include "platform/Clock.h"
#include "records/Record_Files.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

std::atomic<int> sms_thread_var_s{0};

namespace {

using namespace std::chrono_literals;

const QString kSingleShot = QString::fromLatin1(Android_Work_File::Single_Shot);
const QString kMessageFile = QString::fromLatin1(Android_Work_File::Message);

void Sleep_Seconds(double s) { platform::Clock::sleepForSeconds(s); }

QString Messages(int n) { return n == 1 ? QStringLiteral("1 message") : QStringLiteral("%1 messages").arg(n); }

// "1 message was" / "2 messages were", and the like for another verb.
QString Messages_Verb(int n, const char *one, const char *many)
{
    return Messages(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

bool Blank(const QString &text) { return Trim_Str(text).isEmpty(); }

// The counts and what went wrong with rows, after the closing text's first line.
QString Run_Details(const Android_Run_Result &r)
{
    QString text;
    if (!r.failed_step.isEmpty())
        text += r.failed_step + QStringLiteral("\n\nNo message went out.");
    else
        text += QStringLiteral("%1 of %2 went out.").arg(r.sent).arg(Messages(r.to_send));
    if (r.push_failed > 0) {
        text += QStringLiteral("\n\nThe message file could not be stored on your mobile device for %1")
                    .arg(Messages(r.push_failed));
        if (r.sent_after_push_failed > 0)
            text += QStringLiteral("; %1 of them went out with the message on the start request instead")
                        .arg(r.sent_after_push_failed);
        if (r.passed_over > 0)
            text += QStringLiteral("; %1 of them %2 passed over unsent")
                        .arg(r.passed_over)
                        .arg(r.passed_over == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        text += u'.';
    }
    if (r.start_failed > 0)
        text += QStringLiteral("\n\nThe companion app could not be started for %1.").arg(Messages(r.start_failed));
    if (r.not_confirmed > 0)
        text += QStringLiteral("\n\n%1 not confirmed: your mobile device did not answer in time after Stop, so %2 "
                               "not recorded as sent.")
                    .arg(Messages_Verb(r.not_confirmed, "was", "were"),
                         r.not_confirmed == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
    if (r.blank > 0)
        text += QStringLiteral("\n\n%1 blank and %2 not sent.")
                    .arg(Messages_Verb(r.blank, "was", "were"),
                         r.blank == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    if (r.not_carried > 0)
        text += QStringLiteral("\n\n%1 text the single-shot file cannot carry and %2 not sent.")
                    .arg(Messages_Verb(r.not_carried, "holds", "hold"),
                         r.not_carried == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    if (r.records_failed)
        text += QStringLiteral("\n\nThe sent items could not be saved.");
    return text;
}

} // namespace

// --- Work files ------------------------------------------------------------------------------

QString Single_Shot_Line(const QString &number, const QString &message)
{
    // The cut comes before the tokens go in, so no token is cut in half; a message with line
    // breaks can therefore end up longer than the cap.
    QString body = Cap_Str_To_Length(message, Record_Message_Cap);
    const QString token = QLatin1String(Android_Work_File::Line_Break_Token);
    // A reader that splits at CR could otherwise break the line: a lone CR
    // is a line break too.
    body.replace(QStringLiteral("\r\n"), token);
    // The CR LF pairs are gone by now, so "a", CR, LF, "b" has given one token; replacing the
    // single characters first would give two.
    body.replace(QLatin1Char('\n'), token);
    body.replace(QLatin1Char('\r'), token);
    return number + QLatin1String(Android_Work_File::Separator) + body + QStringLiteral("\r\n");
}

bool Write_Work_File(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile f(folder + u'/' + name);
    // The work files hold the list's numbers and messages: the user's alone.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Set while the file is still empty, before any number or message is in it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    // The write may only have filled a buffer; a failure while close() flushes it shows up in
    // error() afterwards. Empty bytes count as written, which the single-shot probe relies on.
    return ok && f.error() == QFileDevice::NoError;
}

bool Single_Shot_Can_Carry(const QString &message)
{
    // The token holds no line break, so one cannot arise from the replacing.
    return !Cap_Str_To_Length(message, Record_Message_Cap).contains(QLatin1String(Android_Work_File::Line_Break_Token));
}

void Remove_Work_File(const QString &folder, const QString &name) { QFile::remove(folder + u'/' + name); }

bool Test_Number_Is_Valid(const QString &number) { return Is_Admissible_Number(number); }

QString No_Phone_Text()
{
    return QStringLiteral("Either USB Modem is not connected properly or No USB Modem is selected.\n\nPlease use USB "
                          "Modem Connection Wizard for finding device or establishing connection.");
}

// --- A run -------------------------------------------------------------------------------------

Android_Run::Android_Run(Android_Run_Options options, Adb_Phone_Link &link, QString serial, Android_Run_Observer &ui)
    : m_opt(std::move(options)), m_link(link), m_grace(link, &Stop_SMS_Sending_Now), m_serial(std::move(serial)),
      m_ui(ui)
{
    if (!m_opt.date_text)
        m_opt.date_text = Send_Date_Today;
    if (!m_opt.mode)
        m_opt.mode = [] { return AND_SMS_sending_mode.load(); };
}

bool Android_Run::Stop_Requested() const { return Stop_SMS_Sending_Now.load() == 1; }

QString Android_Run::Message_Of(int row) const
{
    // The phone, the sent item and the template all take the text from here, so the three agree on
    // where a long message is cut.
    return Cap_Str_To_Length(m_opt.recipients.at(row).second, Record_Message_Cap);
}

// Common opening of both runs. hide_sheet closes the caller's own sheet, and r is filled in on
// failure so that the caller can return it as it is. When Stop was requested during a failing
// check, the end is still Not_Connected, only without a box.
bool Android_Run::Phone_Answers(Android_Run_Result &r, const std::function<void()> &hide_sheet)
{
    m_ui.Progress(true);
    QString out;
    if (!m_link.CheckConnection(out, false, m_serial)) {
        m_ui.Progress(false);
        hide_sheet();
        // The check has told of several phones already.
        if (out != QLatin1String("MORE") && !Stop_Requested()) {
            r.message = No_Phone_Text();
            m_ui.Show_Message(r.message);
        }
        r.end = Android_Run_End::Not_Connected;
        return false;
    }
    // What an earlier use left on the phone goes first.
    m_link.Send_DEL_File_Command_To_Phone();
    return true;
}

QString Android_Run::Failure_Text(const Android_Run_Result &r)
{
    return QStringLiteral("Message sending ended with errors.\n\n") + Run_Details(r);
}

QString Android_Run::Stopped_Text(const Android_Run_Result &r)
{
    return QStringLiteral("Message sending was stopped.\n\n") + Run_Details(r);
}

// --- Single-shot -------------------------------------------------------------------------------

Android_Run_Result Android_Run::SMS_Sent_By_Single_Shot_Mode()
{
    Android_Run_Result r;
    r.rows = static_cast<int>(m_opt.recipients.size());
    const QString &folder = m_opt.work_folder;
    m_ui.Show_Single_Shot_Sheet(r.rows);
    if (!Phone_Answers(r, [this] { m_ui.Hide_Single_Shot_Sheet(); }))
        return r;
    const QString date = m_opt.date_text();
    Pause_Timer_Running = 0;

    // An empty qovasms.txt first: can the phone's storage take it at all?
    Remove_Work_File(folder, kSingleShot);
    const bool probed = Write_Work_File(folder, kSingleShot, QByteArray()) &&
                        m_link.Save_File_To_Phone_Storage(kSingleShot, false);
    if (!probed) {
        Remove_Work_File(folder, kSingleShot);
        const bool lost = !Stop_Requested() && !m_link.Phone_Still_Attached();
        int code = 0;
        if (!Stop_Requested() && !lost)
            code = m_ui.Ask_Single_Shot_Storage();
        m_ui.Progress(false);
        m_ui.Hide_Single_Shot_Sheet();
        if (code == 1) {
            m_ui.Hand_Over_To_One_By_One();
            Android_Run_Result handed = SMS_Sent_By_One_By_One_Mode();
            handed.handed_over = true;
            return handed;
        }
        {
            Adb_Runs_On_After_Stop late(m_grace);
            m_link.Send_DEL_File_Command_To_Phone();
        }
        if (lost) {
            r.end = Android_Run_End::Phone_Lost;
            r.message = kDevice_Connection_Error;
            m_ui.Show_Message(r.message);
        } else {
            r.end = Android_Run_End::Stopped;
        }
        return r;
    }

    // The lines and their records; the records wait for a good push and start.
    Send_Skip_Rules marks(m_opt.skip_duplicates, m_opt.exclusion, m_opt.exclusion_numbers, r.rows);
    QByteArray file;
    QString records;
    QStringList templates;
    for (int i = 0; i < r.rows; ++i) {
        const QString &number = m_opt.recipients.at(i).first;
        if (Blank(number))
            continue;
        const Row_Mark mark = marks.Next(number);
        if (mark.skip == Row_Skip::Excluded) {
            ++r.excluded;
            continue;
        }
        if (mark.skip == Row_Skip::Skipped) {
            ++r.skipped;
            continue;
        }
        const QString message = Message_Of(i);
        ++r.to_send;
        if (!Single_Shot_Can_Carry(message)) {
            ++r.not_carried;
            continue;
        }
        file += Single_Shot_Line(number, message).toUtf8();
        if (m_opt.save_sent_items)
            records += Make_Sent_Item_Record(number, message, date, QString());
        if (m_opt.save_templates)
            templates << message;
    }
    Remove_Work_File(folder, kSingleShot);
    const bool written = Write_Work_File(folder, kSingleShot, file);
    file = QByteArray();
    m_ui.Single_Shot_Status(QStringLiteral("Message sending is in progress..."));

    bool lost = false;
    bool went_out = false;
    if (!written) {
        r.failed_step = QStringLiteral("The message list could not be written on this computer (%1).").arg(kSingleShot);
    } else if (!m_link.Save_File_To_Phone_Storage(kSingleShot, false)) {
        lost = !Stop_Requested() && !m_link.Phone_Still_Attached();
        r.failed_step = QStringLiteral("The message list could not be stored on your mobile device.");
    } else {
        Adb_Reply reply;
        {
            Adb_Runs_On_After_Stop late(m_grace);
            reply = m_link.Start_Companion_App();
        }
        if (reply.started && reply.stopped)
            r.not_confirmed = r.to_send - r.not_carried;
        else if (Adb_Reply_Says_Phone_Lost(reply.output))
            lost = true;
        else if (Start_Request_Failed(reply))
            r.failed_step = QStringLiteral("The companion app could not be started on your mobile device.");
        else
            went_out = true;
        // The companion app reads the file before it goes.
        if (reply.started)
            m_grace.Wait(r.rows > 10 ? 5.0 : 1.0);
    }
    Remove_Work_File(folder, kSingleShot);
    {
        Adb_Runs_On_After_Stop late(m_grace);
        m_link.Send_DEL_File_Command_To_Phone();
    }
    if (went_out) {
        r.sent = r.to_send - r.not_carried;
        if (m_opt.save_sent_items && !records.isEmpty()) {
            r.records_failed = !Append_Record_Line(m_opt.sent_item_path, records);
        }
        if (m_opt.save_templates && !templates.isEmpty()) {
            Template_Set set(m_opt.templates_path);
            for (const QString &t : templates)
                set.Append(t);
        }
    }
    m_ui.Progress(false);
    m_ui.Hide_Single_Shot_Sheet();

    if (lost) {
        r.end = Android_Run_End::Phone_Lost;
        r.message = kDevice_Connection_Error;
    } else if (Stop_Requested()) {
        r.end = Android_Run_End::Stopped;
        if (r.not_confirmed > 0)
            r.message = Stopped_Text(r);
    } else if (went_out && !r.records_failed && r.not_carried == 0) {
        r.end = Android_Run_End::Completed;
        if (r.rows != 0)
            r.message = kSending_Completed;
    } else {
        r.end = Android_Run_End::Failed;
        if (went_out)
            r.failed_step.clear();
        r.message = Failure_Text(r);
    }
    if (!r.message.isEmpty())
        m_ui.Show_Message(r.message);
    return r;
}

// --- One-by-one --------------------------------------------------------------------------------

void Android_Run::Pause(One_By_One_View &v, qint64 length_ms)
{
    // The countdown takes the place of the number on the sheet, and the moving bar rests at 0
    // meanwhile.
    v.pause_text = Pause_Text(length_ms);
    v.label_shown = false;
    v.number_shown = false;
    v.bar = 0;
    // The count marks a new setting of the bar. A view sent again with the same count leaves the
    // bar where its own movement has taken it.
    ++v.bar_set;
    m_ui.Progress(false);
    m_ui.One_By_One_Sheet(v);
    Pause_Timer_Running = 1;
    // The run counts the pause down itself: one pause at a time, and no
    // countdown outlives it.
    qint64 left = length_ms;
    // Steps of at most a second keep the text current: 2500 ms is slept as 1000, 1000 and 500,
    // with the text set for 1500, 500 and 0 ms left. A Stop breaks off the countdown.
    while (left > 0) {
        const qint64 step = std::min<qint64>(1000, left);
        if (platform::Clock::sleepForUnless(std::chrono::milliseconds(step), Stop_SMS_Sending_Now))
            break;
        left -= step;
        v.pause_text = Pause_Text(left);
        m_ui.One_By_One_Sheet(v);
    }
    // Label and number stay hidden until the loop sets them for the next row.
    v.pause_text.clear();
    Pause_Timer_Running = 0;
    if (!Stop_Requested())
        m_ui.Progress(true);
    m_ui.One_By_One_Sheet(v);
}

Android_Run_Result Android_Run::SMS_Sent_By_One_By_One_Mode()
{
    Android_Run_Result r;
    r.rows = static_cast<int>(m_opt.recipients.size());
    const QString &folder = m_opt.work_folder;
    One_By_One_View v;
    v.total = r.rows;
    v.count_text = kInitializing_Phone;
    m_ui.Show_One_By_One_Sheet(v);
    if (!Phone_Answers(r, [this] { m_ui.Hide_One_By_One_Sheet(); }))
        return r;
    const Pause_Settings pause = Read_Pause_Settings(m_opt.delayed, m_opt.delay_count_text, m_opt.delay_time_text);
    const QString date = m_opt.date_text();
    Pause_Timer_Running = 0;
    v.number_shown = true;
    v.total_bar_shown = true;
    v.stop_enabled = true;
    m_ui.One_By_One_Sheet(v);
    std::unique_ptr<Template_Set> templates;
    if (m_opt.save_templates)
        templates = std::make_unique<Template_Set>(m_opt.templates_path);

    Send_Skip_Rules marks(m_opt.skip_duplicates, m_opt.exclusion, m_opt.exclusion_numbers, r.rows);
    bool skip_later = false; // "do not ask again" for this run
    bool lost = false;
    int processed = 0, since_pause = 0;
    bool first = true;
    for (int i = 0; i < r.rows && !Stop_Requested(); ++i) {
        const QString &number = m_opt.recipients.at(i).first;
        if (Blank(number)) {
            ++processed;
            continue;
        }
        m_ui.Select_Row(i);
        const QString message = Message_Of(i);
        v.total_bar = i + 1;
        v.count_text = QStringLiteral("%1 / %2 Message").arg(i + 1).arg(r.rows);
        v.number_text = number;
        v.label_shown = v.number_shown = true;
        m_ui.One_By_One_Sheet(v);
        if (first)
            Sleep_Seconds(1.0);
        first = false;
        Pause_Timer_Running = 0;
        ++processed;
        v.bar = 100;
        ++v.bar_set;
        const Row_Mark mark = marks.Next(number);
        if (mark.skip != Row_Skip::None) {
            if (mark.skip == Row_Skip::Excluded)
                ++r.excluded;
            else
                ++r.skipped;
            v.number_text =
                number + (mark.skip == Row_Skip::Excluded ? QStringLiteral(" is Excluded.") : QStringLiteral(" is Skipped."));
            m_ui.One_By_One_Sheet(v);
            continue;
        }
        m_ui.One_By_One_Sheet(v);
        ++r.to_send;

        // The sending step.
        Adb_Reply reply;
        bool started = false, fallback = false;
        if (m_opt.mode() == 3) {
            // A blank message would make a start request for the number alone,
            // and no message.txt waits on the phone: nothing would go out.
            if (Blank(message)) {
                ++r.blank;
                continue;
            }
            Adb_Runs_On_After_Stop late(m_grace);
            reply = m_link.Send_AN_MSG_Request(number, message);
            started = true;
        } else {
            Remove_Work_File(folder, kMessageFile);
            const bool written = Write_Work_File(folder, kMessageFile, message.toUtf8());
            if (written && m_link.Save_File_To_Phone_Storage(kMessageFile, false)) {
                Adb_Runs_On_After_Stop late(m_grace);
                reply = m_link.Send_AN_MSG_Request(number, QString());
                started = true;
            } else if (Stop_Requested()) {
                // Stop ended the push: this row is not sent.
                Remove_Work_File(folder, kMessageFile);
                break;
            } else if (written && !m_link.Phone_Still_Attached()) {
                lost = true;
            } else {
                ++r.push_failed;
                if (skip_later) {
                    ++r.passed_over;
                } else {
                    bool skip = false;
                    if (m_ui.Ask_One_By_One_Storage(skip) != 1) {
                        Remove_Work_File(folder, kMessageFile);
                        Stop_SMS_Sending_Now = 1;
                        break;
                    }
                    skip_later = skip;
                    if (Blank(message)) {
                        // As in classic mode: nothing for the phone to send.
                        ++r.blank;
                    } else {
                        Adb_Runs_On_After_Stop late(m_grace);
                        reply = m_link.Send_AN_MSG_Request(number, message);
                        started = fallback = true;
                    }
                }
            }
            Remove_Work_File(folder, kMessageFile);
        }
        if (started) {
            m_grace.Wait(1.0);
            if (!reply.stopped && Adb_Reply_Says_Phone_Lost(reply.output))
                lost = true;
        }
        if (lost) {
            r.message = kDevice_Connection_Error;
            m_ui.Show_Message(r.message);
            break;
        }
        if (!started)
            continue;
        if (reply.stopped) {
            // Killed after Stop: it may or may not have gone out.
            if (reply.started)
                ++r.not_confirmed;
            continue;
        }
        if (Start_Request_Failed(reply)) {
            ++r.start_failed;
            continue;
        }
        ++r.sent;
        if (fallback)
            ++r.sent_after_push_failed;
        ++since_pause;
        if (m_opt.save_sent_items &&
            !Append_Record_Line(m_opt.sent_item_path, Make_Sent_Item_Record(number, message, date, QString())))
            r.records_failed = true;
        if (templates)
            templates->Append(message);

        if (pause.delayed && since_pause == pause.count) {
            since_pause = 0;
            if (processed < r.rows && pause.has_unit() && pause.length_ms() > 0 && !Stop_Requested())
                Pause(v, pause.length_ms());
        }
    }

    {
        Adb_Runs_On_After_Stop late(m_grace);
        m_link.Send_DEL_File_Command_To_Phone();
    }
    m_ui.Progress(false);
    Pause_Timer_Running = 0;
    m_ui.Hide_One_By_One_Sheet();
    if (lost) {
        r.end = Android_Run_End::Phone_Lost;
    } else if (Stop_Requested()) {
        r.end = Android_Run_End::Stopped;
        if (r.not_confirmed > 0) {
            r.message = Stopped_Text(r);
            m_ui.Show_Message(r.message);
        }
    } else if (r.push_failed == 0 && r.start_failed == 0 && r.not_confirmed == 0 && r.blank == 0 &&
               !r.records_failed) {
        r.end = Android_Run_End::Completed;
        if (r.rows != 0) {
            r.message = kSending_Completed;
            m_ui.Show_Message(r.message);
        }
    } else {
        r.end = Android_Run_End::Failed;
        r.message = Failure_Text(r);
        m_ui.Show_Message(r.message);
    }
    return r;
}
