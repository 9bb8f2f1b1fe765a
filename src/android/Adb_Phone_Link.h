#pragma once
// The Android debug bridge command layer (widget-free).
//
// Every phone operation is one adb run through platform::ChildProcess: the
// adb of the resource folder when there is one, else the system's; an
// argument list, never a shell of this computer. Every command but "devices"
// names the phone with -s and its exact serial: the phone that the last
// connection check saw (Phone_Serial()); with no such phone a command is not
// run at all. Time-outs: 30 s, 300 s for install and push; the stop flag
// (OmbrixAppDelegate::Stop_Modem_SRCH) kills a running command at once, but
// for what a run must still say to the phone (Adb_Runs_On_After_Stop), which
// gets kAdbStopGrace.
// Numbers, messages and phone paths on a phone command line are single-quoted,
// so the phone's shell hands them to the tools unchanged. No log line carries
// a message or a number of the list.
//
// The operations keep the names the application delegate has for them
// (OmbrixAppDelegate forwards to Phone_Link()); they run on the calling
// thread and are meant for worker threads: the finder's search, the runs,
// the tests. What a sending run calls (next to CheckConnection):
//   Send_DEL_File_Command_To_Phone()            before the first push and at the end
//   Save_File_To_Phone_Storage(name, log)       push a work file from Created_Resource_Path
//   Start_Companion_App()                       single-shot start (reply judged by Start_Request_Failed)
//   Send_AN_MSG_Request(number, message)        one-by-one start, "" message = number only
//   Adb_Reply_Says_Phone_Lost(output)           the phone is gone: end the run
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>

// --- Fixed values ---------------------------------------------------------------------

namespace Companion_App {
inline constexpr const char *Package = "com.RADAZUVOMBRIX";
inline constexpr const char *Component = "com.RADAZUVOMBRIX/.SMS";
inline constexpr const char *Apk_File = "QOVAOmbrix.apk";
} // namespace Companion_App

// The box of a phone that is attached but cannot be used for the task.
inline const QString kPhone_Not_Ready = QStringLiteral("Mobile device is not ready.");

inline constexpr int kAdbTimeoutMs = 30000;
inline constexpr int kAdbLongTimeoutMs = 300000; // install and push

// --- What adb prints, read by pure functions -----------------------------------------

struct Adb_Device {
    QString serial;
    QString state; // "device", "offline", "unauthorized", "no permissions (...)", ...
};

// A "devices" reply: only the "List of devices attached" block counts
// (adb's own start-up lines before it are dropped); each phone is a line of
// its serial, a TAB and its state. No header: no phone.
struct Adb_Device_List {
    bool header = false;
    QString block; // the text after the header, trimmed ("" without a header)
    QList<Adb_Device> devices;
};
Adb_Device_List Parse_Device_List(const QString &output);

// The state of a phone that waits for the user to allow USB debugging.
bool Awaiting_Authorisation(const QString &state);
// The device text of a phone: "Android Device " and its line (serial, TAB,
// state) without the word "device", upper-cased; "" for none.
QString Device_Text(const Adb_Device &phone);
// adb's own texts for a phone it cannot talk to: no devices/emulators found,
// device 'SERIAL' not found, more than one device/emulator, device offline,
// unauthorized, insufficient permissions / no permissions, protocol fault,
// cannot connect to daemon.
bool Adb_Reply_Says_Phone_Lost(const QString &output);
// "Success" alone on a line (an install or uninstall that worked).
bool Has_Success_Line(const QString &output);

// A value for a phone shell command line: single-quoted, each ' as '\''.
QString Quote_For_Phone_Shell(const QString &value);

// The companion app's start requests, as the phone's shell receives them.
QString Start_Line_Without_Extras();
QString Start_Line_With_Sendparam();
QString Start_Line_For_Number(const QString &number);
QString Start_Line_For_Number_And_Message(const QString &number, const QString &message);

// --- One adb run ------------------------------------------------------------------------

struct Adb_Reply {
    QString output; // standard output and error, UTF-8 (bad bytes shown as U+FFFD)
    int exit_status = -1;
    bool started = false, timed_out = false, stopped = false;
    bool Exited_Ok() const { return started && !timed_out && !stopped && exit_status == 0; }
};

// A push that worked: adb exited 0 and reported no error.
bool Push_Succeeded(const Adb_Reply &reply);
// A start request that failed: adb did not exit 0, or the reply shows an
// error mark, an exception, a permission denial or "Activity not started".
bool Start_Request_Failed(const Adb_Reply &reply);

class Adb_Phone_Link;

// After a stop, the real time that the commands a run or test still has
// running or still to make (a start request under way, the clean-up) get in
// all before they are killed.
inline constexpr std::chrono::milliseconds kAdbStopGrace{5000};

// A run's or test's stop as its last commands see it: the command layer's
// stop flag, the run's own flag when given, and the moment one of them was
// first seen raised. Used on one thread.
class Adb_Stop_Grace {
public:
    explicit Adb_Stop_Grace(const Adb_Phone_Link &link, const std::atomic<int> *run_stop = nullptr);
    // A stop stands, or stood before (its first sighting is noted).
    bool Raised();
    // kAdbStopGrace has passed since the stop was first seen.
    bool Used_Up();
    // A fixed wait through the clock that, once a stop is seen, ends with
    // the grace at the latest.
    void Wait(double seconds);

private:
    const std::atomic<int> &m_link_stop;
    const std::atomic<int> *m_run_stop;
    std::optional<std::chrono::steady_clock::time_point> m_seen;
};

// While in scope, the adb commands of the thread that made it start although
// a stop stands and run on when one rises, but only within the grace: once it
// is used up a running command is killed (stopped) and none starts. For a
// start request that may already be sending a message, and a run's clean-up.
class Adb_Runs_On_After_Stop {
public:
    explicit Adb_Runs_On_After_Stop(Adb_Stop_Grace &grace);
    ~Adb_Runs_On_After_Stop();
    Adb_Runs_On_After_Stop(const Adb_Runs_On_After_Stop &) = delete;
    Adb_Runs_On_After_Stop &operator=(const Adb_Runs_On_After_Stop &) = delete;

private:
    Adb_Stop_Grace *m_previous;
};

// --- The finder's status lines, marked by the connection check -------------------------

class Adb_Status_Marks {
public:
    virtual ~Adb_Status_Marks() = default;
    // kind: "A" in progress, "C" failed, "T" done. Callable from any thread.
    virtual void Mark_Searching_Dev_Status(const QString &text, const QString &kind) = 0;
    virtual void Mark_Wait_Permission_Status(const QString &text, const QString &kind) = 0;
    virtual void Mark_Connecting_Status(const QString &text, const QString &kind) = 0;
};
// The finder, once made (it marks the status lines of a search).
extern std::atomic<Adb_Status_Marks *> and_ph_wzrd;

// --- Program-wide state ---------------------------------------------------------------

// The Android windows' stop request (OmbrixAppDelegate::Stop_Modem_SRCH).
extern std::atomic<int> Android_Stop_Modem_SRCH;
// The serial of the chosen phone (set with sel_port_name_str when a phone is
// selected, "" otherwise). Read and written under port_det_mutex.
extern QString AND_Sel_Dev_Serial;
QString Selected_Phone_Serial();
void Set_Selected_Phone_Serial(const QString &serial);

// --- The command layer -----------------------------------------------------------------

class Adb_Phone_Link {
public:
    explicit Adb_Phone_Link(std::atomic<int> &stop);

    // The serial that commands go to, and the device text of that phone
    // (Android_Selected_Device), both from the last connection check.
    QString Phone_Serial() const;
    QString Android_Selected_Device() const;
    void Set_Android_Selected_Device(const QString &text);
    // No phone seen: commands are not run until the next check finds one.
    void Forget_Phone();

    // adb with -s and the phone's serial, then `args`. Not run (started
    // false) when no phone was seen. `private_text`: the arguments carry a
    // message or a number, so the log names the command only.
    Adb_Reply Run(const QStringList &args, int timeout_ms = kAdbTimeoutMs, bool private_text = false);
    // The same for a phone given by serial (the status button reads the
    // listed phone, whichever check ran before).
    Adb_Reply Run_On(const QString &serial, const QStringList &args, int timeout_ms = kAdbTimeoutMs,
                     bool private_text = false);
    // adb's output for a phone command (the file name is not used).
    QString ExecuteExternalFile(const QString &file_name, const QStringList &args);

    // "devices", parsed.
    Adb_Device_List Read_Device_List();
    QString Get_Android_Device_List();
    QString Get_Android_Device();
    bool Check_More_Than_One_Android_Device(bool unused = false);

    // Exactly one phone, online and authorised (and, with install_apk, the
    // companion app installed and the two sending settings put). `out` is
    // "MORE" when the more-than-one message was shown. With expected_serial
    // the phone must be that one (a run checks the chosen phone). Shows its
    // own boxes for several phones, an offline phone, a phone this computer
    // may not use, a failed install and a missing QOVAOmbrix.apk; marks the
    // finder's status lines (and_ph_wzrd) only with install_apk.
    bool CheckConnection(QString &out, bool install_apk, const QString &expected_serial = QString());

    QString Get_Android_Device_Status();
    // The phone of the last check is still listed, online and authorised (a
    // failed push: the storage, or the phone gone).
    bool Phone_Still_Attached();

    static QString Check_Command_Response_Is_Valid(const QString &reply);
    static QString Android_Device_Details(const QString &line);
    static bool Find_Error_In_Stat_Activity(const QString &output);
    static QString Get_Date_Time_Val();
    void Write_In_Troubleshoot_File(const QString &text);

    // The phone's external storage folder ("" unless an absolute path).
    QString Phone_Storage_Folder();
    bool Save_File_To_Phone_Storage(const QString &name, bool write_in_log);
    QString Send_DEL_File_Command_To_ADB(const QString &name);
    QString Send_DEL_File_Command_To_Phone();
    QString Send_Permission_Command_To_Phone();
    // The start request for one number: with the message as it stands, or
    // with the number only when it is blank. One try: the quoting needs none.
    Adb_Reply Send_AN_MSG_Request(const QString &number, const QString &message);
    QString Send_AN_MSG_Command(const QString &number, const QString &message, bool test_msg);
    Adb_Reply Start_Companion_App();

    // The command layer's stop flag.
    const std::atomic<int> &Stop_Flag() const { return m_stop; }

private:
    void Mark(int line, const QString &text, const QString &kind, bool on);
    bool Stop_Requested() const { return m_stop.load() == 1; }
    // The stop that refuses or kills this thread's commands now.
    bool Commands_Cut() const;
    bool Install_Companion_App();

    std::atomic<int> &m_stop;
    mutable std::mutex m_mutex;
    QString m_serial;
    QString m_device_text;
};

// The program's command layer, on Android_Stop_Modem_SRCH.
Adb_Phone_Link &Phone_Link();

// The log line of an exception caught in an Android operation: "where: what".
void Log_Android_Exception(const char *where, const std::exception &e);
