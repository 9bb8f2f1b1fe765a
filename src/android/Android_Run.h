#pragma once
// The Android sending runs, without windows. A run takes a snapshot of the
// list and the options when it starts and goes through one phone with the
// command layer; the window shows it through an Android_Run_Observer.
//
// Single-shot: every row to be sent goes into one work file, qovasms.txt,
// which is pushed once; the companion app is started once and sends it. A
// text the file cannot carry unchanged is left out and named at the end.
// One-by-one: the companion app is started for every row, with the number and
// a pushed message.txt (standard) or the message on the start request
// (classic, AND_SMS_sending_mode 3, where a blank message is not started),
// with delayed delivery and Stop.
//
// A row is recorded as sent (SentItemAnd.QOVA with an empty status, and its
// template) only once its push and its start request succeeded; single-shot
// keeps its records until the push and the start went well. A run says
// "Message Sending Process Completed." only when every push and start
// succeeded and every row went out; otherwise it names the step that failed
// and how many rows went out. A phone lost on the way ends the run with "Device Connection Error!".
// Stop (Stop_SMS_Sending_Now) acts between rows and during pauses; a start
// request under way and the clean-up get kAdbStopGrace after it, then are
// killed: a start killed so is not recorded, and the end says so.
// A row without a number is left out, as the modem run leaves it out.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>

#include "android/Adb_Phone_Link.h"
#include "core/Send_Rules.h"

// 1 while the Android send thread runs.
extern std::atomic<int> sms_thread_var_s;

// --- The phone work files ----------------------------------------------------------------

namespace Android_Work_File {
inline constexpr const char *Single_Shot = "qovasms.txt";
inline constexpr const char *Message = "message.txt";
inline constexpr const char *Separator = ",~$^'";
// Stands for a line break inside a message of qovasms.txt.
inline constexpr const char *Line_Break_Token = "S5%J7.qB~X4,9z/pT_QOVA_AP_DX/";
} // namespace Android_Work_File

// One line of qovasms.txt: the number, the separator, the message cut to 1600
// units with every line break (CR LF, LF, or a lone CR) as the token, CR LF.
QString Single_Shot_Line(const QString &number, const QString &message);
// Whether the message reaches the phone unchanged through qovasms.txt: a text
// that holds the line-break token would come out with a line break there.
bool Single_Shot_Can_Carry(const QString &message);
// Writes folder/name whole (owner-only); false when it could not be written.
bool Write_Work_File(const QString &folder, const QString &name, const QByteArray &bytes);
void Remove_Work_File(const QString &folder, const QString &name);

// A test number as the finder's send test and the mode test wizard take it:
// a "+" only first, 1 to 20 digits, "+" and "-" with at least one digit.
bool Test_Number_Is_Valid(const QString &number);
// The box for a test number that is not valid.
inline const QString kInvalid_Test_Number = QStringLiteral(
    "Phone number entered to receive test message does not seem to be valid. Please enter a valid phone number to "
    "receive test message.");

// "Either USB Modem is not connected properly or No USB Modem is selected. ..."
QString No_Phone_Text();
inline const QString kDevice_Connection_Error = QStringLiteral("Device Connection Error!");
inline const QString kSending_Completed = QStringLiteral("Message Sending Process Completed.");
inline const QString kInitializing_Phone = QStringLiteral("Initializing Mobile device to send sms...");

// --- A run ----------------------------------------------------------------------------------

// What a run reads of its window, taken on the main thread when it starts.
struct Android_Run_Options : Send_List_Options {
    QString work_folder; // where the work files are made (Created_Resource_Path)
    // The sending mode, read for every row (AND_SMS_sending_mode when unset).
    std::function<int()> mode;
};

// What the sending-progress sheet of a one-by-one run shows.
struct One_By_One_View {
    int total = 0;              // _tot_msg_cnt, and the list bar's maximum
    QString count_text;         // _curr_msg_cnt
    QString number_text;        // _current_send_msg
    bool number_shown = false;  // _current_send_msg
    bool label_shown = false;   // _current_send_label
    bool total_bar_shown = false;
    int total_bar = 0;          // _Tot_Progress
    int bar = 0;                // _Curr_Progress, as the run last set it
    int bar_set = 0;            // counts the run's settings of the bar
    QString pause_text;         // _pause_timer
    bool stop_enabled = false;  // _stop_btn
};

// How a run reaches its window; calls come from the run's thread.
class Android_Run_Observer {
public:
    virtual ~Android_Run_Observer() = default;
    // The single-shot sheet: shown (no wait), its state text (no wait),
    // closed (waits).
    virtual void Show_Single_Shot_Sheet(int total) = 0;
    virtual void Single_Shot_Status(const QString &text) = 0;
    virtual void Hide_Single_Shot_Sheet() = 0;
    // The one-by-one sheet: shown (no wait), changed (no wait), reset and
    // closed (waits).
    virtual void Show_One_By_One_Sheet(const One_By_One_View &view) = 0;
    virtual void One_By_One_Sheet(const One_By_One_View &view) = 0;
    virtual void Hide_One_By_One_Sheet() = 0;
    // The moving bar of the sheet shown (0.5 s ticks) runs or stops.
    virtual void Progress(bool running) = 0;
    // The main window's table selects and shows a row (no wait).
    virtual void Select_Row(int row) = 0;
    // The storage questions (wait): 1 OK, 0 Cancel. The one-by-one question
    // also says whether later rows whose file cannot be stored are passed over.
    virtual int Ask_Single_Shot_Storage() = 0;
    virtual int Ask_One_By_One_Storage(bool &skip_later) = 0;
    // The window's radios show one-by-one (single-shot handing over; waits).
    virtual void Hand_Over_To_One_By_One() = 0;
    // An information box (waits).
    virtual void Show_Message(const QString &text) = 0;
};

enum class Android_Run_End {
    Not_Connected, // the connection check failed
    Completed,     // every push and start went well
    Failed,        // a push, a start, a work file or a record write failed
    Stopped,       // Stop, Cancel on a question, or the way out
    Phone_Lost,
};

struct Android_Run_Result {
    Android_Run_End end = Android_Run_End::Not_Connected;
    bool handed_over = false;     // single-shot handed the list to one-by-one
    int rows = 0;                 // the list's rows
    int to_send = 0;              // rows the skip rules let through
    int skipped = 0, excluded = 0;
    int sent = 0;                 // rows that went out (recorded)
    int push_failed = 0;          // rows whose message.txt could not be stored
    int sent_after_push_failed = 0; // ...of them sent with the message on the start request
    int passed_over = 0;          // ...of them passed over unsent ("do not ask again")
    int start_failed = 0;         // rows whose start request failed
    int not_confirmed = 0;        // rows whose start request was killed after Stop (not recorded)
    int blank = 0;                // classic: rows whose message is blank (not started)
    int not_carried = 0;          // single-shot: rows whose text the file cannot carry (not sent)
    bool records_failed = false;  // a sent item could not be written
    QString failed_step;          // single-shot: what failed
    QString message;              // the closing box shown ("" for none)
};

class Android_Run {
public:
    // serial: the phone the run must find (the chosen one).
    Android_Run(Android_Run_Options options, Adb_Phone_Link &link, QString serial, Android_Run_Observer &ui);

    Android_Run_Result SMS_Sent_By_Single_Shot_Mode();
    Android_Run_Result SMS_Sent_By_One_By_One_Mode();

    // The closing text of a run that did not complete.
    static QString Failure_Text(const Android_Run_Result &r);
    // The closing text of a stopped run whose last start was not confirmed.
    static QString Stopped_Text(const Android_Run_Result &r);

private:
    bool Stop_Requested() const;
    QString Message_Of(int row) const;
    void Pause(One_By_One_View &view, qint64 length_ms);
    // The sheet's bar starts, then the connection check: false (the bar
    // stopped, the sheet closed, the box shown) when the phone does not answer.
    bool Phone_Answers(Android_Run_Result &r, const std::function<void()> &hide_sheet);

    Android_Run_Options m_opt;
    Adb_Phone_Link &m_link;
    Adb_Stop_Grace m_grace; // on the link's stop and Stop_SMS_Sending_Now
    QString m_serial;
    Android_Run_Observer &m_ui;
};
