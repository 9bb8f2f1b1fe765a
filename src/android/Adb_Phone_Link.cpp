#include "android/Adb_Phone_Link.h"

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <exception>
#include <thread>

// Null while there is nothing to report progress to. Mark then does nothing, and no code here
// deletes the object.
std::atomic<Adb_Status_Marks *> and_ph_wzrd{nullptr};
// Phone_Link hands this to the shared link by reference, so a stop set here is seen by the link's
// next command and is also passed to the child process being run.
std::atomic<int> Android_Stop_Modem_SRCH{0};
// Guarded by port_det_mutex, so use the two accessor functions. CheckConnection does not read it:
// a caller that wants only this phone passes the serial as expected_serial.
QString AND_Sel_Dev_Serial;

namespace {

using namespace std::chrono_literals;

// The grace of the innermost Adb_Runs_On_After_Stop of this thread.
thread_local Adb_Stop_Grace *t_grace = nullptr;

const QString kMoreThanOne =
    QStringLiteral("More than one android device detected, please use only one android device at a time.");
const QString kOffline = QStringLiteral("Device is offline. please reconnect your device.");
const QString kInstallFailed = QStringLiteral(
    "Failed to copy QOVAOMBRIX application in your mobile device.\n\nEither the storage is full or inaccessible.\n\n"
    "If it is already exists, please first uninstall QOVAOMBRIX application from your mobile device.");
const QString kInstallNoAnswer = QStringLiteral(
    "Failed to copy QOVAOMBRIX application in your mobile device.\n\nYour mobile device did not answer in time.\n\n"
    "Please unlock your mobile device and allow the installation if it asks, then reconnect your device and search "
    "again.");
const QString kNoPermissions = QStringLiteral(
    "The Android device is attached, but this computer has no permission to use it.\n\nPlease check the udev rules "
    "for Android devices (your user must be in the plugdev group), then reconnect your device.");

void Sleep_Seconds(double s) { platform::Clock::sleepForSeconds(s); }

// Bytes that are not valid UTF-8 become replacement characters instead of an error, so the rest of
// a damaged reply can still be searched.
QString Decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    return utf8.decode(bytes);
}

QString Missing_Apk_Text(const QString &folder)
{
    // The two-argument form of arg() fills both places in one pass, so a "%1" inside the folder
    // name is left as it is.
    return QStringLiteral("The companion app %1 is not in the folder\n\n%2\n\nQOVA Ombrix does not include it. "
                          "Please copy %1 into that folder, then search again.")
        .arg(QString::fromLatin1(Companion_App::Apk_File), folder);
}

QString Not_Ready_State_Text(const QString &state)
{
    return QStringLiteral("Device is in %1 mode. please restart it normally and reconnect your device.").arg(state);
}

// Adds the slash only where it is lacking: "/sdcard" and "/sdcard/" with "message.txt" both give
// "/sdcard/message.txt".
QString Join_Phone_Path(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// An old phone's storage folder names a link: the file goes to (and is
// removed from) the folder behind it as well. "" for any other folder.
QString Second_Phone_Path(const QString &path, const QString &name)
{
    // "/storage/emulated/legacy/message.txt" gives "/storage/emulated/0/message.txt". The result
    // is built from the bare name, not from the rest of the path.
    if (path.contains(QLatin1String("/storage/emulated/legacy"), Qt::CaseInsensitive))
        return QStringLiteral("/storage/emulated/0/") + name;
    if (path.contains(QLatin1String("/mnt/sdcard"), Qt::CaseInsensitive))
        return QStringLiteral("/sdcard/") + name;
    return QString();
}

} // namespace

// --- Pure functions ------------------------------------------------------------------------

Adb_Device_List Parse_Device_List(const QString &output)
{
    // Lines before the heading, such as adb's notes about starting its daemon, are skipped. The
    // header flag is set only if the heading was found, which tells an adb run that gave no list
    // from a list with no phones in it.
    Adb_Device_List list;
    const QStringList lines = output.split(u'\n');
    qsizetype i = 0;
    for (; i < lines.size(); ++i)
        if (Trim_Str(lines[i]) == QLatin1String("List of devices attached"))
            break;
    if (i >= lines.size())
        return list;
    list.header = true;
    // The block keeps the raw text under the heading for display, including lines that the loop
    // below does not accept as a device.
    list.block = Trim_Str(lines.mid(i + 1).join(u'\n'));
    for (qsizetype k = i + 1; k < lines.size(); ++k) {
        QString line = lines[k];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The tab is tried first so that a state of several words stays whole. If there is no tab,
        // the first space divides the line, and trimming removes the padding: "AB12   offline"
        // gives "AB12" and "offline".
        qsizetype sep = line.indexOf(u'\t');
        if (sep < 0)
            sep = line.indexOf(u' ');
        // -1 means no separator, as on the empty line that ends the list; 0 means the line has
        // nothing where the serial should be.
        if (sep <= 0)
            continue;
        const QString serial = line.left(sep).trimmed();
        const QString state = line.mid(sep + 1).trimmed();
        if (!serial.isEmpty() && !state.isEmpty())
            list.devices.append({serial, state});
    }
    return list;
}

// In both states the phone has not yet accepted this computer's key. CheckConnection treats them
// as a wait for the user, not as a broken connection.
bool Awaiting_Authorisation(const QString &state)
{
    return state.compare(QLatin1String("unauthorized"), Qt::CaseInsensitive) == 0 ||
           state.compare(QLatin1String("authorizing"), Qt::CaseInsensitive) == 0;
}

// Text for display, not for addressing a phone: commands use the serial field. The ready state is
// dropped, so "ab12" in state "device" leaves "ab12" and a tab for MakeUpper, while a state such
// as "offline" stays visible.
QString Device_Text(const Adb_Device &phone)
{
    if (phone.serial.isEmpty())
        return QString(QLatin1String(""));
    QString line = phone.serial + u'\t' + phone.state;
    line.remove(QStringLiteral("device"));
    return QStringLiteral("Android Device ") + MakeUpper(line);
}

// Recognises replies in which adb itself could not reach the phone, as opposed to a command that
// ran there and failed. The output is lower-cased first, so a new mark must be written in lower
// case.
bool Adb_Reply_Says_Phone_Lost(const QString &output)
{
    static const char *marks[] = {
        "error: no devices/emulators found", "error: device not found", "error: more than one device",
        "error: device offline", "error: device unauthorized", "error: insufficient permissions for device",
        "no permissions", "error: protocol fault", "cannot connect to daemon", "error: closed",
    };
    const QString lower = output.toLower();
    for (const char *m : marks)
        if (lower.contains(QLatin1String(m)))
            return true;
    // error: device 'SERIAL' not found
    const qsizetype at = lower.indexOf(QLatin1String("error: device '"));
    // The serial between the two halves varies, so they are looked for separately. If the second
    // half is missing the search gives -1, which is not above `at`, and the test fails.
    return at >= 0 && lower.indexOf(QLatin1String("' not found"), at) > at;
}

// The whole line must match, apart from white space around it: "Success\r" counts, a sentence
// containing the word does not.
bool Has_Success_Line(const QString &output)
{
    for (const QString &line : output.split(u'\n'))
        if (line.trimmed() == QLatin1String("Success"))
            return true;
    return false;
}

// Inside single quotes the phone's shell expands nothing, so "$", ";" and line breaks arrive as
// plain text. A value from a user must pass through here before it joins a shell line, because the
// phone's shell parses that line as a whole.
QString Quote_For_Phone_Shell(const QString &value)
{
    QString v = value;
    v.remove(QChar(u'\0')); // an argument cannot hold it
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added and the quoting opened again: it's becomes 'it'\''s'.
    v.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return u'\'' + v + u'\'';
}

QString Start_Line_Without_Extras()
{
    return QStringLiteral("am start -a android.intent.category.MAIN -n ") + QLatin1String(Companion_App::Component);
}

QString Start_Line_With_Sendparam()
{
    // The phone reads "-n" as the extra's value and the component from the end.
    return QStringLiteral("am start -a android.intent.category.MAIN -e SENDPARAM -n ") +
           QLatin1String(Companion_App::Component);
}

QString Start_Line_For_Number(const QString &number)
{
    // Quoting keeps a number with spaces in it as the one value of NUM; without it, the part after
    // the space would be read as a further argument.
    return QStringLiteral("am start -a android.intent.category.MAIN -e NUM ") + Quote_For_Phone_Shell(number) +
           QStringLiteral(" -n ") + QLatin1String(Companion_App::Component);
}

QString Start_Line_For_Number_And_Message(const QString &number, const QString &message)
{
    // "-e" and "--es" both add a string extra. The message may hold line breaks and quotes, which
    // reach the app unchanged thanks to the quoting.
    return QStringLiteral("am start -a android.intent.category.MAIN -e NUM ") + Quote_For_Phone_Shell(number) +
           QStringLiteral(" --es MSG ") + Quote_For_Phone_Shell(message) + QStringLiteral(" -n ") +
           QLatin1String(Companion_App::Component);
}

// A zero exit status alone is not accepted: the text must also be free of "error", "failed" and
// the marks of a lost phone.
bool Push_Succeeded(const Adb_Reply &reply)
{
    if (!reply.Exited_Ok())
        return false;
    const QString lower = reply.output.toLower();
    return !lower.contains(QLatin1String("error")) && !lower.contains(QLatin1String("failed")) &&
           !Adb_Reply_Says_Phone_Lost(reply.output);
}

// The am command can exit with 0 although no activity was started, so its text is searched as
// well. This takes in the marks of Find_Error_In_Stat_Activity and adds those for exceptions,
// refused permissions and a lost phone.
bool Start_Request_Failed(const Adb_Reply &reply)
{
    if (!reply.Exited_Ok())
        return true;
    const QString lower = reply.output.toLower();
    return Adb_Phone_Link::Find_Error_In_Stat_Activity(reply.output) || lower.contains(QLatin1String("exception")) ||
           lower.contains(QLatin1String("permission denial")) ||
           lower.contains(QLatin1String("activity not started")) || Adb_Reply_Says_Phone_Lost(reply.output);
}

QString Selected_Phone_Serial()
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    return AND_Sel_Dev_Serial;
}

void Set_Selected_Phone_Serial(const QString &serial)
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    AND_Sel_Dev_Serial = serial;
}

Adb_Stop_Grace::Adb_Stop_Grace(const Adb_Phone_Link &link, const std::atomic<int> *run_stop)
    : m_link_stop(link.Stop_Flag()), m_run_stop(run_stop)
{
}

bool Adb_Stop_Grace::Raised()
{
    if (!m_seen && (m_link_stop.load() != 0 || (m_run_stop && m_run_stop->load() != 0)))
        m_seen = std::chrono::steady_clock::now();
    return m_seen.has_value();
}

bool Adb_Stop_Grace::Used_Up()
{
    return Raised() && std::chrono::steady_clock::now() - *m_seen >= kAdbStopGrace;
}

void Adb_Stop_Grace::Wait(double seconds)
{
    using namespace std::chrono;
    const auto length = platform::Clock::scaled(milliseconds(static_cast<qint64>(seconds * 1000.0)));
    const auto end = steady_clock::now() + length;
    for (;;) {
        auto until = end;
        if (Raised())
            until = std::min(until, *m_seen + kAdbStopGrace);
        const auto now = steady_clock::now();
        if (now >= until)
            return;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(until - now, 20ms));
    }
}

Adb_Runs_On_After_Stop::Adb_Runs_On_After_Stop(Adb_Stop_Grace &grace) : m_previous(t_grace) { t_grace = &grace; }

Adb_Runs_On_After_Stop::~Adb_Runs_On_After_Stop() { t_grace = m_previous; }

// Where the methods below catch an exception, they log it here and then return their empty or
// false result, so their callers see a failure and not a throw.
void Log_Android_Exception(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

// The one link is built on the first call, which C++ makes thread-safe for a local static. Its
// users therefore share one recorded phone.
Adb_Phone_Link &Phone_Link()
{
    static Adb_Phone_Link link(Android_Stop_Modem_SRCH);
    return link;
}

// --- The command layer ---------------------------------------------------------------------

Adb_Phone_Link::Adb_Phone_Link(std::atomic<int> &stop) : m_stop(stop) {}

// Empty until CheckConnection has seen a single acceptable phone, and again after Forget_Phone. A
// serial here does not mean that the phone is ready.
QString Adb_Phone_Link::Phone_Serial() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serial;
}

QString Adb_Phone_Link::Android_Selected_Device() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_device_text;
}

// Changes the display text only; commands still go to the phone in m_serial.
void Adb_Phone_Link::Set_Android_Selected_Device(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_device_text = text;
}

// After this, Run refuses commands other than "devices" until CheckConnection records a phone
// again.
void Adb_Phone_Link::Forget_Phone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_device_text = QString(QLatin1String(""));
    m_serial.clear();
}

Adb_Reply Adb_Phone_Link::Run_On(const QString &serial, const QStringList &args, int timeout_ms, bool private_text)
{
    Adb_Reply reply;
    const QString what = args.value(0);
    if (serial.isEmpty() && what != QLatin1String("devices")) {
        Show_NSLog_Message(QStringLiteral("adb %1 not run: no phone was seen").arg(what));
        return reply;
    }
    Adb_Stop_Grace *grace = t_grace;
    if (grace ? grace->Used_Up() : Stop_Requested()) {
        reply.stopped = true;
        return reply;
    }
    QStringList full;
    if (what != QLatin1String("devices"))
        full << QStringLiteral("-s") << serial;
    full << args;
    const std::chrono::milliseconds timeout(timeout_ms);
    const platform::ChildResult r =
        grace ? platform::ChildProcess::run(platform::Paths::adbExecutable(), full, timeout,
                                            [grace] { return grace->Used_Up(); })
              : platform::ChildProcess::run(platform::Paths::adbExecutable(), full, timeout, &m_stop);
    reply.output = Decode(r.output);
    reply.exit_status = r.exitStatus;
    reply.started = r.started;
    reply.timed_out = r.timedOut;
    reply.stopped = r.stopped;
    QString state;
    if (!r.started)
        state = QStringLiteral("could not be started");
    else if (r.timedOut)
        state = QStringLiteral("timed out");
    else if (r.stopped)
        state = QStringLiteral("stopped");
    else
        state = QStringLiteral("exit %1").arg(r.exitStatus);
    // A command that carries list text is named, never shown.
    const QString shown = private_text ? QStringLiteral("adb shell am start (request for one number)")
                                       : QStringLiteral("adb ") + args.join(u' ');
    Show_NSLog_Message(shown + QStringLiteral(": ") + state +
                       (private_text || reply.output.isEmpty() ? QString() : QStringLiteral("\n") + reply.output));
    return reply;
}

bool Adb_Phone_Link::Commands_Cut() const { return t_grace ? t_grace->Used_Up() : Stop_Requested(); }

// Takes a copy of the serial and releases the lock before adb runs, so a long push does not hold
// up other users of the serial, and a change of phone affects only later commands.
Adb_Reply Adb_Phone_Link::Run(const QStringList &args, int timeout_ms, bool private_text)
{
    return Run_On(Phone_Serial(), args, timeout_ms, private_text);
}

// The first argument is ignored: the program is the adb that platform::Paths names. Only text
// comes back, so an adb error looks like any other output and callers filter it with
// Check_Command_Response_Is_Valid.
QString Adb_Phone_Link::ExecuteExternalFile(const QString &, const QStringList &args)
{
    try {
        return Run(args).output;
    } catch (const std::exception &e) {
        Log_Android_Exception("ExecuteExternalFile", e);
        return QString(QLatin1String(""));
    }
}

// Passes an empty serial, so it works before any phone has been recorded.
Adb_Device_List Adb_Phone_Link::Read_Device_List()
{
    return Parse_Device_List(Run_On(QString(), {QStringLiteral("devices")}).output);
}

QString Adb_Phone_Link::Get_Android_Device_List()
{
    return Read_Device_List().block;
}

// Describes the first phone listed, whatever its state, and records nothing.
QString Adb_Phone_Link::Get_Android_Device()
{
    const Adb_Device_List list = Read_Device_List();
    return list.devices.isEmpty() ? QString(QLatin1String("")) : Device_Text(list.devices.first());
}

// Phones that are offline or not authorised count too, since the parser keeps entries of every
// state.
bool Adb_Phone_Link::Check_More_Than_One_Android_Device(bool)
{
    return Read_Device_List().devices.size() >= 2;
}

void Adb_Phone_Link::Mark(int line, const QString &text, const QString &kind, bool on)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // changes the global in between.
    Adb_Status_Marks *marks = and_ph_wzrd.load();
    if (!on || !marks)
        return;
    if (line == 1)
        marks->Mark_Searching_Dev_Status(text, kind);
    else if (line == 2)
        marks->Mark_Wait_Permission_Status(text, kind);
    else
        marks->Mark_Connecting_Status(text, kind);
}

// Returns true only for a single phone in state "device" and, with install_apk, only after the app
// was installed. `out` is "MORE" for several phones and otherwise empty. Without install_apk the
// status marks are suppressed, but the message boxes still appear.
bool Adb_Phone_Link::CheckConnection(QString &out, bool install_apk, const QString &expected_serial)
{
    try {
        out = QString(QLatin1String(""));
        Show_NSLog_Message(QStringLiteral("start check connection of android device"));
        const Adb_Device_List list = Read_Device_List();
        if (list.devices.isEmpty()) {
            // Slows down a caller that asks again in a loop while no phone is attached.
            Sleep_Seconds(1.0);
            return false;
        }
        const QString found = QStringLiteral("Android device found");
        if (list.devices.size() >= 2) {
            out = QStringLiteral("MORE");
            Mark(1, found, QStringLiteral("T"), install_apk);
            Show_MessageBox(kMoreThanOne);
            return false;
        }
        const Adb_Device phone = list.devices.first();
        // Tested before anything is stored, so another phone does not replace the recorded one. An
        // empty expected serial accepts any phone.
        if (!expected_serial.isEmpty() && phone.serial != expected_serial) {
            Show_NSLog_Message(QStringLiteral("the attached phone is not the chosen one"));
            return false;
        }
        const QString line = Device_Text(phone);
        {
            // Stored before the state is examined, so an offline or unauthorised phone is recorded
            // too. The lock must end with this block: the adb calls below take the same mutex
            // through Phone_Serial and would deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_device_text = line;
            m_serial = phone.serial;
        }
        if (phone.state == QLatin1String("offline")) {
            Mark(1, found, QStringLiteral("T"), install_apk);
            Show_MessageBox(kOffline);
            return false;
        }
        if (Awaiting_Authorisation(phone.state)) {
            // A plain check answers at once; the waiting and its marks belong to the connect with
            // install.
            if (!install_apk)
                return false;
            // Tested between the pauses below, because Sleep_Seconds is not given the stop flag.
            const auto stopped = [&] {
                if (!Stop_Requested())
                    return false;
                Mark(3, QStringLiteral("Stopped"), QStringLiteral("A"), true);
                return true;
            };
            Mark(1, found, QStringLiteral("T"), true);
            Sleep_Seconds(1.0);
            Mark(2, QStringLiteral("Waiting for user permissions"), QStringLiteral("A"), true);
            Sleep_Seconds(1.0);
            if (stopped())
                return false;
            Sleep_Seconds(1.0);
            Mark(2, QStringLiteral("Still waiting for user permissions, retrying"), QStringLiteral("A"), true);
            if (stopped())
                return false;
            Sleep_Seconds(1.0);
            const Adb_Device_List again = Read_Device_List();
            if (stopped())
                return false;
            Sleep_Seconds(1.0);
            // The phone may have been unplugged during the pauses, so the list is tested for being
            // empty before first() is used.
            const bool still = !again.devices.isEmpty() && Awaiting_Authorisation(again.devices.first().state);
            if (still)
                Write_In_Troubleshoot_File(QStringLiteral("User permissions not found\n") +
                                           Device_Text(again.devices.first()));
            // False even if the user has accepted in the meantime: the second reading only decides
            // whether the refusal is logged. The caller has to call again to connect.
            return false;
        }
        // adb adds an explanation after these words, so only the start is compared. This must
        // stand before the general test below, which would present the text as a device mode.
        if (phone.state.startsWith(QLatin1String("no permissions"))) {
            Mark(1, found, QStringLiteral("T"), install_apk);
            Show_MessageBox(kNoPermissions);
            return false;
        }
        // Catches the other states: "recovery" gives "Device is in recovery mode...".
        if (phone.state != QLatin1String("device")) {
            Mark(1, found, QStringLiteral("T"), install_apk);
            Show_MessageBox(Not_Ready_State_Text(phone.state));
            return false;
        }
        if (!install_apk)
            return true;
        return Install_Companion_App();
    } catch (const std::exception &e) {
        Log_Android_Exception("CheckConnection", e);
        return false;
    }
}

bool Adb_Phone_Link::Install_Companion_App()
{
    // The phone is there; what follows may still fail.
    Mark(1, QStringLiteral("Android device found"), QStringLiteral("T"), true);
    const QString folder = platform::Paths::resourceFolder();
    const QString apk = folder + u'/' + QLatin1String(Companion_App::Apk_File);
    const QFileInfo apkInfo(apk);
    if (!apkInfo.isFile() || !apkInfo.isReadable()) {
        Mark(3, QStringLiteral("Connection Failed"), QStringLiteral("C"), true);
        Write_In_Troubleshoot_File(QStringLiteral("Connection Failed\n") + QLatin1String(Companion_App::Apk_File) +
                                   QStringLiteral(" not found in ") + folder + u'\n');
        Show_MessageBox(Missing_Apk_Text(folder));
        return false;
    }
    const QString date = Get_Date_Time_Val();
    const QString manufacturer =
        Trim_Str(Check_Command_Response_Is_Valid(ExecuteExternalFile(QString(), {QStringLiteral("shell"),
                                                                                  QStringLiteral("getprop ro.product.manufacturer")})));
    const QString model = Trim_Str(Check_Command_Response_Is_Valid(
        ExecuteExternalFile(QString(), {QStringLiteral("shell"), QStringLiteral("getprop ro.product.model")})));

    const auto install = [&]() {
        const Adb_Reply r = Run({QStringLiteral("install"), QStringLiteral("-t"), QStringLiteral("-r"), apk},
                                kAdbLongTimeoutMs);
        Write_In_Troubleshoot_File(QStringLiteral("Install QOVAOmbrix.apk in ") + manufacturer + u'-' + model +
                                   QStringLiteral(" at ") + date + u'\n');
        Write_In_Troubleshoot_File(r.output + u'\n');
        // A phone that did not answer the install would hold each setting
        // to its own time-out as well.
        if (r.timed_out || r.stopped)
            return r;
        for (const char *setting : {"sms_outgoing_check_max_count 1000", "sms_outgoing_check_interval 900000"}) {
            const QString line = QStringLiteral("settings put global ") + QLatin1String(setting);
            const QString put = Run({QStringLiteral("shell"), line}).output;
            Write_In_Troubleshoot_File(QStringLiteral("shell ") + line);
            Write_In_Troubleshoot_File(put);
        }
        return r;
    };

    Adb_Reply reply;
    bool no_answer = false;
    for (int attempt = 1;; ++attempt) {
        reply = install();
        if (Has_Success_Line(reply.output) && reply.Exited_Ok())
            return true;
        if (reply.stopped)
            return false;
        if (reply.timed_out) {
            no_answer = true;
            break;
        }
        if (reply.output.contains(QLatin1String("more than one device"))) {
            Show_MessageBox(kMoreThanOne);
            return false;
        }
        if (Adb_Reply_Says_Phone_Lost(reply.output)) {
            Mark(3, QStringLiteral("Connection Failed"), QStringLiteral("C"), true);
            Write_In_Troubleshoot_File(QStringLiteral("Connection Failed\n") + reply.output + u'\n');
            Show_MessageBox(kPhone_Not_Ready);
            return false;
        }
        // A replaced copy that cannot be updated: remove the companion app
        // and install it again, once.
        if (attempt > 1 || !reply.output.contains(QLatin1String("Failure")))
            break;
        const Adb_Reply u =
            Run({QStringLiteral("shell"), QStringLiteral("pm uninstall ") + QLatin1String(Companion_App::Package)});
        Write_In_Troubleshoot_File(QStringLiteral("Uninstall QOVAOmbrix.apk\n"));
        Write_In_Troubleshoot_File(u.output);
        if (u.stopped)
            return false;
        if (u.timed_out)
            no_answer = true;
        if (!Has_Success_Line(u.output))
            break;
    }
    Mark(3, QStringLiteral("Connection Failed"), QStringLiteral("C"), true);
    Write_In_Troubleshoot_File(QStringLiteral("Connection Failed\n"));
    Write_In_Troubleshoot_File(reply.output + u'\n');
    Show_MessageBox(no_answer ? kInstallNoAnswer : kInstallFailed);
    return false;
}

QString Adb_Phone_Link::Get_Android_Device_Status()
{
    try {
        const Adb_Device_List list = Read_Device_List();
        if (list.devices.isEmpty())
            return QStringLiteral("Android device status:\n\nNo device found.");
        const bool more = list.devices.size() >= 2;
        QString serial;
        // Takes the first ready phone, even among several. The queries below go to this serial
        // through Run_On, so the status works before CheckConnection and leaves the recorded phone
        // alone.
        for (const Adb_Device &d : list.devices)
            if (d.state == QLatin1String("device")) {
                serial = d.serial;
                break;
            }
        QString text;
        if (!serial.isEmpty()) {
            QStringList lines = list.block.split(u'\n');
            // Removing the word hides the ready state, while other phones in the list keep theirs,
            // such as "offline".
            for (QString &l : lines)
                l = Trim_Str(l.remove(QStringLiteral("device")));
            text = QStringLiteral("Connected:\n") + MakeUpper(lines.join(u'\n'));
            const auto setting = [&](const char *name) {
                return Trim_Str(Check_Command_Response_Is_Valid(
                    Run_On(serial, {QStringLiteral("shell"), QStringLiteral("settings get global ") + QLatin1String(name)})
                        .output));
            };
            // "settings get" prints "null" for a setting that was never made. An empty or "not
            // found" reply is treated the same, and the bracket is then left out; otherwise it
            // reads "(1000 / 900000)".
            QString count = MakeLower(setting("sms_outgoing_check_max_count"));
            if (count.isEmpty() || count.contains(QLatin1String("not found")))
                count = QStringLiteral("null");
            if (count != QLatin1String("null"))
                text += QStringLiteral("\n(") + count + QStringLiteral(" / ") + setting("sms_outgoing_check_interval") +
                        u')';
        } else {
            text = MakeUpper(list.block) + QStringLiteral("\nNot connected properly, Please reconnect your device.");
        }
        if (more)
            text += QStringLiteral("\n\n") + kMoreThanOne;
        return QStringLiteral("Android device status:\n\n") + text;
    } catch (const std::exception &e) {
        Log_Android_Exception("Get_Android_Device_Status", e);
        return QString(QLatin1String(""));
    }
}

// Asks adb afresh, and a phone that is listed but not in state "device" counts as gone. With no
// recorded serial it answers without running adb.
bool Adb_Phone_Link::Phone_Still_Attached()
{
    const QString serial = Phone_Serial();
    if (serial.isEmpty())
        return false;
    for (const Adb_Device &d : Read_Device_List().devices)
        if (d.serial == serial)
            return d.state == QLatin1String("device");
    return false;
}

// Returns the reply unchanged, or "" if it looks like an error, so that adb's error text is not
// taken for a value such as a model name.
QString Adb_Phone_Link::Check_Command_Response_Is_Valid(const QString &reply)
{
    if (reply.contains(QLatin1String("error"), Qt::CaseInsensitive) ||
        reply.contains(QLatin1String("No device"), Qt::CaseInsensitive) || Adb_Reply_Says_Phone_Lost(reply))
        return QString(QLatin1String(""));
    return reply;
}

QString Adb_Phone_Link::Android_Device_Details(const QString &line)
{
    // Only the first "=" divides the line: "a=b=c" gives "b=c". A line without one has no value
    // and gives "".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return QString(QLatin1String(""));
    const QString value = Trim_Str(line.mid(eq + 1));
    if (value.contains(QLatin1String("error:"), Qt::CaseInsensitive))
        return QString(QLatin1String(""));
    return value;
}

// The output is lower-cased first, so these marks must be in lower case. A hit anywhere in the
// text counts.
bool Adb_Phone_Link::Find_Error_In_Stat_Activity(const QString &output)
{
    const QString o = MakeLower(output);
    for (const char *m : {"error:", "-n: permission denied", "cannot", ": permission denied", "-n:"})
        if (o.contains(QLatin1String(m)))
            return true;
    return false;
}

// The C locale keeps the month name and AM/PM in English whatever the computer's language. With AP
// the hours run to 12, so 14:07 is written 02:07 PM.
QString Adb_Phone_Link::Get_Date_Time_Val()
{
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("dd-MMM-yyyy  hh:mm:ss AP"));
}

void Adb_Phone_Link::Write_In_Troubleshoot_File(const QString &text)
{
    Append_Troubleshoot_File(text);
}

// The phone's own shell expands the variable, so the answer fits the phone in use. Callers must
// treat "" as no storage and neither push nor delete.
QString Adb_Phone_Link::Phone_Storage_Folder()
{
    const Adb_Reply r = Run({QStringLiteral("shell"), QStringLiteral("echo $EXTERNAL_STORAGE")});
    QString folder = r.output;
    // Some phones end lines with "\r\n"; a leftover "\r" would become part of every path built
    // from the folder.
    folder.remove(u'\r');
    folder.remove(u'\n');
    folder = Trim_Str(folder);
    // An error text does not begin with "/", so it is not taken for a folder.
    if (!r.Exited_Ok() || !folder.startsWith(u'/')) {
        Show_NSLog_Message(QStringLiteral("the phone named no usable storage folder"));
        return QString(QLatin1String(""));
    }
    return folder;
}

// Pushes a file that must already be in Created_Resource_Path. On old phones it is pushed a second
// time to the folder behind the link, but only the first push decides the result; the second is
// just logged.
bool Adb_Phone_Link::Save_File_To_Phone_Storage(const QString &name, bool write_in_log)
{
    try {
        const QString local = Created_Resource_Path + u'/' + name;
        const QString folder = Phone_Storage_Folder();
        // Set before the folder is known and before the push, so that even a push that broke off
        // is followed by the deletion in Send_DEL_File_Command_To_Phone.
        file_saved_once = 1;
        if (folder.isEmpty()) {
            if (write_in_log)
                Write_In_Troubleshoot_File(QStringLiteral("Failed to access storage"));
            return false;
        }
        const QString phonePath = Join_Phone_Path(folder, name);
        const Adb_Reply first = Run({QStringLiteral("push"), local, phonePath}, kAdbLongTimeoutMs);
        QString log = phonePath + u'\n' + first.output + u'\n';
        const QString second = Second_Phone_Path(phonePath, name);
        if (!second.isEmpty()) {
            Sleep_Seconds(1.0);
            const Adb_Reply again = Run({QStringLiteral("push"), local, second}, kAdbLongTimeoutMs);
            log += second + u'\n' + again.output + u'\n';
        }
        Sleep_Seconds(1.0);
        const bool failed = !Push_Succeeded(first);
        if (failed)
            log += QStringLiteral("Failed to access storage");
        if (write_in_log)
            Write_In_Troubleshoot_File(log);
        return !failed;
    } catch (const std::exception &e) {
        Log_Android_Exception("Save_File_To_Phone_Storage", e);
        return false;
    }
}

// Returns what the first rm printed. An rm that succeeds prints nothing, and an unknown storage
// folder gives "" as well, so an empty result does not prove that the file was deleted.
QString Adb_Phone_Link::Send_DEL_File_Command_To_ADB(const QString &name)
{
    try {
        const QString folder = Phone_Storage_Folder();
        if (folder.isEmpty())
            return QString(QLatin1String(""));
        const QString path = Join_Phone_Path(folder, name);
        const QString first = Run({QStringLiteral("shell"), QStringLiteral("rm ") + Quote_For_Phone_Shell(path)}).output;
        const QString second = Second_Phone_Path(path, name);
        if (!second.isEmpty())
            Run({QStringLiteral("shell"), QStringLiteral("rm ") + Quote_For_Phone_Shell(second)});
        return first;
    } catch (const std::exception &e) {
        Log_Android_Exception("Send_DEL_File_Command_To_ADB", e);
        return QString(QLatin1String(""));
    }
}

QString Adb_Phone_Link::Send_DEL_File_Command_To_Phone()
{
    bool cut = false;
    try {
        if (file_saved_once.load() == 1) {
            Send_DEL_File_Command_To_ADB(QStringLiteral("qovasms.txt"));
            Send_DEL_File_Command_To_ADB(QStringLiteral("message.txt"));
            // A removal that a stop refused or cut short is made again by
            // the next run before its first push.
            cut = Commands_Cut();
        }
    } catch (const std::exception &e) {
        Log_Android_Exception("Send_DEL_File_Command_To_Phone", e);
    }
    file_saved_once = cut ? 1 : 0;
    return QString(QLatin1String(""));
}

// Grants the permissions before the app is started, so that it starts with them. Each reply
// replaces the one before, so the caller normally gets only that of the final start.
QString Adb_Phone_Link::Send_Permission_Command_To_Phone()
{
    QString last;
    try {
        const QString sdk = Trim_Str(Check_Command_Response_Is_Valid(
            ExecuteExternalFile(QString(), {QStringLiteral("shell"), QStringLiteral("getprop ro.build.version.sdk")})));
        bool ok = false;
        int level = sdk.toInt(&ok);
        // An unreadable level counts as 0: both groups of grants are skipped and the app is still
        // started. Permissions granted at run time exist from level 23, hence the test for more
        // than 22.
        if (!ok)
            level = 0;
        const QString pkg = QLatin1String(Companion_App::Package);
        // Only the companion app's own permissions change: no reset of them.
        if (level > 22)
            for (const char *perm : {"RECEIVE_SMS", "SEND_SMS", "READ_EXTERNAL_STORAGE", "WRITE_EXTERNAL_STORAGE",
                                     "READ_PHONE_STATE"})
                last = ExecuteExternalFile(QString(), {QStringLiteral("shell"), QStringLiteral("pm grant ") + pkg +
                                                                                  QStringLiteral(" android.permission.") +
                                                                                  QLatin1String(perm)});
        // Access to all files exists from level 30 and is switched through appops, not through "pm
        // grant".
        if (level > 29)
            last = ExecuteExternalFile(QString(), {QStringLiteral("shell"), QStringLiteral("appops set --uid ") + pkg +
                                                                              QStringLiteral(" MANAGE_EXTERNAL_STORAGE allow")});
        last = ExecuteExternalFile(QString(), {QStringLiteral("shell"), QStringLiteral("am clear-debug-app")});
        last = ExecuteExternalFile(QString(), {QStringLiteral("shell"), Start_Line_With_Sendparam()});
    } catch (const std::exception &e) {
        Log_Android_Exception("Send_Permission_Command_To_Phone", e);
    }
    return last;
}

Adb_Reply Adb_Phone_Link::Send_AN_MSG_Request(const QString &number, const QString &message)
{
    // A blank message means "read message.txt"; any other goes as it stands.
    const QString line = Trim_Str(message).isEmpty() ? Start_Line_For_Number(number)
                                                     : Start_Line_For_Number_And_Message(number, message);
    // The last argument keeps the number and the message out of the log.
    return Run({QStringLiteral("shell"), line}, kAdbTimeoutMs, true);
}

// Gives only the text, and the last argument is ignored. A caller that needs the exit status or
// the stopped mark uses Send_AN_MSG_Request.
QString Adb_Phone_Link::Send_AN_MSG_Command(const QString &number, const QString &message, bool)
{
    try {
        return Send_AN_MSG_Request(number, message).output;
    } catch (const std::exception &e) {
        Log_Android_Exception("Send_AN_MSG_Command", e);
        return QString(QLatin1String(""));
    }
}

// Returns the whole reply, so that Start_Request_Failed can judge it.
Adb_Reply Adb_Phone_Link::Start_Companion_App()
{
    return Run({QStringLiteral("shell"), Start_Line_Without_Extras()});
}
