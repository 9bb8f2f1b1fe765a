// The run without windows: loading marks, claims, results, pauses, stop and
// finish, with stand-in engines.
#include "core/Globals.h"
#include "modem_sending/Send_Run.h"
#include "modem_sending/Send_Run_Model.h"
#include "modem_sending/Stand_In_Engine.h"
#include "platform/Clock.h"
#include "records/Record_Files.h"
#include "support/TempDataFolder.h"

#include <QCoreApplication>
#include <QHash>
#include <gtest/gtest.h>
#include <ostream>

// gtest finds this through argument-dependent lookup, so it has to stand in the global namespace
// next to QString. With it, a failed comparison prints the text in quotes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
#include <memory>
#include <chrono>
#include <thread>
#include <functional>

namespace {

// Waits (real time, bounded only against a hang) until done() holds.
bool Wait_Until(const std::function<bool()> &done)
{
    // The bound is real time taken straight from the steady clock, so neither a change of the
    // system time nor the scaled clock of the fixture shortens it.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        // Running out of time is reported as false. The tests turn that into a failure with
        // ASSERT_TRUE, while Hold_Until_Stop ignores it, so a stop that never comes delays a send
        // by 60 seconds but cannot block it for good.
        if (std::chrono::steady_clock::now() >= bound)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A send from the engine's `from`-th row on lasts until the stop is raised,
// so a run cannot end before the test's stop comes, however slow the machine.
void Hold_Until_Stop(int index, int from)
{
    // Indexes count from 0 within one engine: with from = 3, sends 0, 1 and 2 pass at once and the
    // fourth waits inside the engine's reply.
    if (index >= from)
        Wait_Until([] { return Stop_SMS_Sending_Now.load() != 0; });
}

class SendRunTest : public ::testing::Test {
protected:
    SendRunTest()
    {
        // Both flags are process-wide, so a value left by an earlier test would otherwise reach
        // this one's run.
        Stop_SMS_Sending_Now = 0;
        Pause_Timer_Running = 0;
        for (int i = 0; i < 32; ++i)
            engines.push_back(std::make_unique<Stand_In_Engine>());
    }
    ~SendRunTest() override
    {
        // The run goes before the flags are cleared: clearing them first could withdraw a raised
        // stop from a run that still has work to do.
        run.reset();
        Stop_SMS_Sending_Now = 0;
        Pause_Timer_Running = 0;
    }

    void Ports(const QStringList &paths, const QString &mode = "PDU Mode")
    {
        opt.sending_ports = paths;
        // Two or more ports add a further "All Device" entry, so two paths give a list of three,
        // and the choice below becomes "All Device". One path stays alone and is chosen by its own
        // name; for no paths, value(0) yields an empty string instead of reading out of range.
        if (paths.size() >= 2)
            opt.sending_ports << "All Device";
        opt.sending_choice = opt.sending_ports.size() >= 2 ? "All Device" : paths.value(0);
        // These are only defaults, and insert() replaces an entry for the same path. A test that
        // needs other settings must therefore overwrite them after this call.
        for (const QString &p : paths)
            opt.port_settings.insert(p, {mode, "N", "", "Detected"});
    }
    void Numbers(const QStringList &numbers, const QString &message = "Hello")
    {
        // Rows are appended to those already in opt, which lets a test mix calls but obliges a
        // second run to clear the recipients first.
        for (const QString &n : numbers)
            opt.recipients.append({n, message});
    }
    void Numbers(int count)
    {
        // The numbers are distinct (1000000, 1000001, ...), so no row counts as a repeat and the
        // number of keys in Sends() can be compared with the row count.
        for (int i = 0; i < count; ++i)
            opt.recipients.append({QString::number(1000000 + i), QString("Message %1").arg(i)});
    }
    Send_Run &Run(bool wait = true)
    {
        // The run gets plain pointers and the fixture keeps ownership, so an engine may be
        // replaced only when no run is using it.
        std::vector<Send_Engine *> ptrs;
        for (auto &e : engines)
            ptrs.push_back(e.get());
        run = std::make_unique<Send_Run>(opt, ptrs, &obs);
        // Set before Start, because the observer reads this pointer without a lock when the run
        // reports a state change, and records no pause texts while it is null.
        obs.run = run.get();
        run->Start();
        // With wait = false the test goes on beside the workers and can press Stop or Close. It
        // then has to call Wait_Finished itself before it reads the rows.
        if (wait)
            run->Wait_Finished();
        return *run;
    }
    QStringList Column(const QString &key) const
    {
        QStringList out;
        for (const auto &r : run->Rows())
            out << r.value(key);
        return out;
    }
    QHash<QString, int> Sends() const
    {
        QHash<QString, int> count;
        for (const auto &e : engines)
            for (const QString &n : e->sent())
                ++count[n];
        return count;
    }

    // A pause of 5 seconds takes about 5 ms at this scale. The send_time of the engines and the
    // bound in Wait_Until are real time and are not scaled.
    platform::ClockScale fast{0.001};
    std::vector<std::unique_ptr<Stand_In_Engine>> engines;
    Recording_Observer obs;
    Send_Run_Options opt;
    // Declared after the engines and the observer it points to, so that it is also destroyed
    // before them.
    std::unique_ptr<Send_Run> run;
};

} // namespace

TEST(SendRunTexts, PauseSettingsAndTexts)
{
    // The count comes from the first text and the length from the second, with stray spaces
    // tolerated in both. The unit is kept as the first letter of its word: "12 Hours" gives 'H'
    // and 12 * 3600000 = 43200000 ms.
    struct {
        const char *count, *time;
        int n;
        char unit;
        qint64 ms;
        const char *first;
    } cases[] = {
        {"5", "10 Seconds", 5, 'S', 10000, "Pausing the process for 10 Seconds."},
        {"1", " 1  Hour", 1, 'H', 3600000, "Pausing the process for 1 Hour 0 Minute 0 Second."},
        {"25", " 2  Minutes", 25, 'M', 120000, "Pausing the process for 2 Minutes 0 Second."},
        {"1000", "12 Hours", 1000, 'H', 43200000, "Pausing the process for 12 Hours 0 Minute 0 Second."},
        {" 3 ", "5  Seconds", 3, 'S', 5000, "Pausing the process for 5 Seconds."},
    };
    for (const auto &c : cases) {
        const Pause_Settings p = Read_Pause_Settings(true, c.count, c.time);
        EXPECT_EQ(p.count, c.n) << c.time;
        EXPECT_EQ(p.unit, QChar(c.unit)) << c.time;
        EXPECT_EQ(p.length_ms(), c.ms) << c.time;
        EXPECT_EQ(Pause_Text(p.length_ms()), c.first) << c.time;
    }
    // Unreadable text does not fail: it leaves the settings without a unit and with a count of 0.
    EXPECT_FALSE(Read_Pause_Settings(true, "x", "abc").has_unit());
    EXPECT_EQ(Read_Pause_Settings(true, "x", "abc").count, 0);
    EXPECT_FALSE(Read_Pause_Settings(false, "5", "10 Seconds").delayed);
    // 3725000 ms is 3600 + 2 * 60 + 5 seconds. The text starts at the largest unit that is not
    // zero and then names every smaller one, even at zero; 0 and 1 both take the singular.
    EXPECT_EQ(Pause_Text(3725000), "Pausing the process for 1 Hour 2 Minutes 5 Seconds.");
    EXPECT_EQ(Pause_Text(60000), "Pausing the process for 1 Minute 0 Second.");
    EXPECT_EQ(Pause_Text(9000), "Pausing the process for 9 Seconds.");
    EXPECT_EQ(Pause_Text(1000), "Pausing the process for 1 Second.");
}

TEST(SendRunTexts, CountTextsAndProgressBar)
{
    // The percentage is cut to a whole number before it is printed with two decimals: 1 of 3 is
    // 33.33 and shows as 33.00, and 2 of 3 is 66.67 and shows as 66.00, not 67.00.
    EXPECT_EQ(Count_Text(1, 3), "1 / 3 Message or 33.00%");
    EXPECT_EQ(Count_Text(2, 3), "2 / 3 Message or 66.00%");
    EXPECT_EQ(Count_Text(3, 3), "3 / 3 Message or 100.00%");
    // The position is held between 1 and the total, so 0 reads as 1 and 9 of 3 reads as 3. A total
    // of 0 gives an empty text, as there is nothing to divide by.
    EXPECT_EQ(Count_Text(0, 3), "1 / 3 Message or 33.00%");
    EXPECT_EQ(Count_Text(9, 3), "3 / 3 Message or 100.00%");
    EXPECT_EQ(Count_Text(1, 0), "");
    // The bar moves in steps of 20 and wraps from 100 to 20, so it does not pass through 0 again.
    EXPECT_EQ(Next_Progress_Value(0), 20);
    EXPECT_EQ(Next_Progress_Value(80), 100);
    EXPECT_EQ(Next_Progress_Value(100), 20);
}

TEST_F(SendRunTest, LoadingMarksTable)
{
    struct {
        const char *name;
        bool skip, exclusion;
        QStringList numbers;
        QStringList statuses; // after the run
        // Only the first of two equal numbers is sent when skipping is on. A blank number gets no
        // row at all, so three inputs leave two statuses. Exclusion wins over skipping: both rows
        // of "333" read "Excluded.", the repeated one too.
        int sends;
    } cases[] = {
        {"skip on", true, false, {"111", "222", "111"}, {"Message sent successfully.", "Message sent successfully.", "Skipped."}, 2},
        {"skip off: sent twice", false, false, {"111", "222", "111"},
         {"Message sent successfully.", "Message sent successfully.", "Message sent successfully."}, 3},
        {"empty number left out", true, false, {"111", " ", "111"}, {"Message sent successfully.", "Skipped."}, 1},
        {"repeated and excluded", true, true, {"333", "111", "333"}, {"Excluded.", "Message sent successfully.", "Excluded."}, 1},
        {"exclusion without skip", false, true, {"333", "111", "111"},
         {"Excluded.", "Message sent successfully.", "Message sent successfully."}, 2},
    };
    for (const auto &c : cases) {
        Stop_SMS_Sending_Now = 0;
        // A fresh engine starts with an empty record, so the size of sent() below belongs to this
        // case alone.
        engines[0] = std::make_unique<Stand_In_Engine>();
        // Needed because Numbers() appends: without it, each case would also carry the rows of the
        // cases before it.
        opt = {};
        opt.skip_duplicates = c.skip;
        opt.exclusion = c.exclusion;
        opt.exclusion_numbers = {"333"};
        Ports({"/dev/ttyUSB0"});
        Numbers(c.numbers);
        Run();
        EXPECT_EQ(Column("Status"), c.statuses) << c.name;
        EXPECT_EQ(engines[0]->sent().size(), c.sends) << c.name;
        for (const auto &r : run->Rows()) {
            if (r.Status == "Skipped." || r.Status == "Excluded.") {
                EXPECT_EQ(r.Use_Port, "") << c.name; // no port handled it
                EXPECT_EQ(r.Current_Status, "Done") << c.name;
            } else {
                EXPECT_EQ(r.Current_Status, "Done (/dev/ttyUSB0)") << c.name;
            }
        }
        EXPECT_EQ(run->Closing_Message(), "SMS Sending process is finished.") << c.name;
    }
}

TEST_F(SendRunTest, EveryRowSentOnceOverThirtyTwoWorkers)
{
    QStringList ports;
    for (int i = 0; i < 32; ++i)
        ports << QString("/dev/ttyUSB%1").arg(i);
    Ports(ports);
    Numbers(3000);
    // The short real delay makes the 32 workers overlap, so that they compete for the rows instead
    // of one worker draining them.
    for (auto &e : engines)
        e->send_time = std::chrono::microseconds(50);
    Run();
    const QHash<QString, int> sends = Sends();
    // Together with the loop below this proves the claims: 3000 distinct numbers means that no row
    // was lost, and a count of 1 for each means that no two workers took the same row.
    EXPECT_EQ(sends.size(), 3000);
    for (auto it = sends.begin(); it != sends.end(); ++it)
        ASSERT_EQ(it.value(), 1) << it.key().toStdString();
    const Send_Run_View v = run->View();
    EXPECT_EQ(v.finished, 3000);
    EXPECT_EQ(v.count_text, "3000 / 3000 Message or 100.00%");
    EXPECT_EQ(v.status_label, "Finish.");
    EXPECT_TRUE(v.export_visible);
    EXPECT_FALSE(v.stop_visible);
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process is finished."});
    for (const auto &e : engines)
        EXPECT_FALSE(e->attached.load());
    for (const auto &r : run->Rows()) {
        ASSERT_TRUE(r.Current_Status.startsWith("Done (/dev/ttyUSB")) << r.Current_Status.toStdString();
        // The port in the status text must be the one in Use_Port, so both fields of a row come
        // from the same worker.
        ASSERT_EQ(r.Current_Status, "Done (" + r.Use_Port + ")");
    }
}

TEST_F(SendRunTest, NeverMorePortsThanRowsAndAFailedOpenIsSkipped)
{
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"});
    Numbers({"1", "2"});
    for (auto &e : engines)
        e->send_time = std::chrono::milliseconds(30);
    Run();
    EXPECT_EQ(engines[0]->opened().size(), 1);
    EXPECT_EQ(engines[1]->opened().size(), 1);
    EXPECT_TRUE(engines[2]->opened().isEmpty()) << "the third port is never opened for two rows";

    engines[0] = std::make_unique<Stand_In_Engine>();
    engines[1] = std::make_unique<Stand_In_Engine>();
    engines[1]->send_time = std::chrono::milliseconds(30);
    engines[0]->open_fails = true;
    opt.recipients.clear();
    Numbers({"1", "2", "3", "4"});
    Run();
    EXPECT_EQ(obs.Messages().at(1),
              "/dev/ttyUSB0\nSelected device is not working properly. Please use Mobiles Connection Wizard for finding "
              "device or establishing connection.");
    EXPECT_EQ(obs.Messages().at(2), "SMS Sending process is finished.\n\nPorts that failed:\n/dev/ttyUSB0 could not be opened.");
    EXPECT_TRUE(engines[0]->sent().isEmpty());
    EXPECT_EQ(engines[1]->sent().size() + engines[2]->sent().size(), 4);
    EXPECT_EQ(engines[1]->port_name, "/dev/ttyUSB1");
    EXPECT_EQ(engines[2]->port_name, "/dev/ttyUSB2");
}

TEST_F(SendRunTest, BrokenDialogueEndsThatWorkerOnly)
{
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    Numbers(6);
    engines[0]->reply = [](const QString &, int i) {
        return i == 1 ? std::make_pair(false, QString("Device Connection Error!"))
                      : std::make_pair(true, QString("Message sent successfully."));
    };
    engines[0]->send_time = std::chrono::microseconds(200);
    engines[1]->send_time = std::chrono::milliseconds(20); // the first worker reaches its second row
    Run();
    EXPECT_EQ(engines[0]->sent().size(), 2) << "the worker ends after its broken row";
    EXPECT_EQ(Sends().size(), 6);
    EXPECT_EQ(Column("Status").count("Device Connection Error!"), 1);
    EXPECT_EQ(Column("Status").count("Message sent successfully."), 5);
    EXPECT_FALSE(engines[0]->attached.load());

    // Alone, its remaining rows are stopped, and the run says it finished.
    engines[0] = std::make_unique<Stand_In_Engine>();
    engines[0]->reply = [](const QString &, int i) {
        return std::make_pair(i == 0, QString(i == 0 ? "+CMS ERROR: 38" : "Device Connection Error!"));
    };
    opt = {};
    Ports({"/dev/ttyUSB0"});
    Numbers(4);
    Run();
    EXPECT_EQ(Column("Status"), (QStringList{"+CMS ERROR: 38", "Device Connection Error!", "Stopped.", "Stopped."}));
    EXPECT_EQ(Column("Current Status").mid(2), (QStringList{"Stopped", "Stopped"}));
    EXPECT_EQ(obs.Messages().last(), "SMS Sending process ended. No message was sent.\n\nPorts that failed:\n"
                                     "/dev/ttyUSB0 stopped answering while sending.");
}

TEST_F(SendRunTest, PortsThatCannotSendAreNamedAndTheRunSaysSo)
{
    const QString box = "/dev/ttyUSB0\nSelected device is not working properly.Could not initialize device.\n";
    const QString end = "Selected device is not working properly.Could not initialize device.\n\nNo message was sent."
                        "\n\nPorts that failed:\n/dev/ttyUSB0 ";
    struct {
        const char *name;
        const char *mode;
        bool answers, prepares;
        QStringList messages;
    } cases[] = {
        {"unknown mode", "Unknown", true, true, {box, end + "could not be initialized."}},
        {"preparation fails", "Text Mode", true, false, {box, end + "could not be initialized."}},
        {"no answer", "PDU Mode", false, true, {end + "did not answer."}},
    };
    for (const auto &c : cases) {
        Stop_SMS_Sending_Now = 0;
        obs.answers.clear();
        Recording_Observer fresh;
        engines[0] = std::make_unique<Stand_In_Engine>();
        engines[0]->answers = c.answers;
        engines[0]->prepare_ok = c.prepares;
        opt = {};
        Ports({"/dev/ttyUSB0"}, c.mode);
        Numbers({"1", "2"});
        std::vector<Send_Engine *> ptrs;
        for (auto &e : engines)
            ptrs.push_back(e.get());
        run = std::make_unique<Send_Run>(opt, ptrs, &fresh);
        run->Start();
        run->Wait_Finished();
        EXPECT_EQ(fresh.Messages(), c.messages) << c.name;
        EXPECT_EQ(Column("Status"), (QStringList{"Stopped.", "Stopped."})) << c.name;
        EXPECT_TRUE(engines[0]->sent().isEmpty()) << c.name;
        EXPECT_FALSE(engines[0]->attached.load()) << c.name;
    }
}

TEST_F(SendRunTest, NothingToSendSaysNoMessageWasSent)
{
    opt.skip_duplicates = true;
    opt.exclusion = true;
    opt.exclusion_numbers = {"1"};
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    Numbers({"1", "1"});
    Run();
    EXPECT_TRUE(engines[0]->opened().isEmpty());
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process ended. No message was sent."});
}

// A run whose ports worked but whose rows all came back unsent does not say
// that sending finished; one sent row is enough for that.
TEST_F(SendRunTest, RunWhoseRowsAllFailedSaysNoMessageWasSent)
{
    const QString refused = "Not sent: this modem cannot send these characters in text mode.";
    struct {
        const char *name;
        QStringList results; // per send, in order
        const char *message;
    } cases[] = {
        {"every row refused in text mode", {refused, refused, refused}, "SMS Sending process ended. No message was sent."},
        {"modem errors and a refusal", {"+CMS ERROR: 38", refused, "Invalid number."},
         "SMS Sending process ended. No message was sent."},
        {"one row sent", {refused, "Message sent successfully.", refused}, "SMS Sending process is finished."},
    };
    for (const auto &c : cases) {
        Stop_SMS_Sending_Now = 0;
        Recording_Observer fresh;
        engines[0] = std::make_unique<Stand_In_Engine>();
        const QStringList results = c.results;
        engines[0]->reply = [results](const QString &, int i) { return std::make_pair(true, results.value(i)); };
        opt = {};
        Ports({"/dev/ttyUSB0"}, "Text Mode");
        Numbers({"1", "2", "3"}, QString::fromUtf8("5 \u20ac"));
        std::vector<Send_Engine *> ptrs;
        for (auto &e : engines)
            ptrs.push_back(e.get());
        run = std::make_unique<Send_Run>(opt, ptrs, &fresh);
        run->Start();
        run->Wait_Finished();
        EXPECT_EQ(Column("Status"), c.results) << c.name;
        EXPECT_EQ(fresh.Messages(), QStringList{c.message}) << c.name;
    }
}

// Every port that drops out of a run is named: in its own box where it has
// one, and all of them in the closing message, in the sending list's order.
TEST_F(SendRunTest, FailedPortsAreNamedInTheirBoxesAndInTheClosingMessage)
{
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"});
    Numbers(8);
    engines[0]->reply = [](const QString &, int i) {
        return i == 0 ? std::make_pair(true, QString("Message sent successfully."))
                      : std::make_pair(false, QString("Device Connection Error!"));
    };
    engines[1]->open_fails = true;
    engines[2]->answers = false;
    engines[3]->prepare_ok = false;
    Run();
    const QStringList messages = obs.Messages();
    ASSERT_EQ(messages.size(), 3) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages.at(0), "/dev/ttyUSB1\nSelected device is not working properly. Please use Mobiles Connection "
                              "Wizard for finding device or establishing connection.");
    EXPECT_EQ(messages.at(1), "/dev/ttyUSB3\nSelected device is not working properly.Could not initialize device.\n");
    EXPECT_EQ(messages.at(2), "SMS Sending process is finished.\n\nPorts that failed:\n"
                              "/dev/ttyUSB0 stopped answering while sending.\n"
                              "/dev/ttyUSB1 could not be opened.\n"
                              "/dev/ttyUSB2 did not answer.\n"
                              "/dev/ttyUSB3 could not be initialized.");
    EXPECT_EQ(Column("Status").mid(0, 2), (QStringList{"Message sent successfully.", "Device Connection Error!"}));
    EXPECT_EQ(Column("Status").count("Stopped."), 6);
    // The bar of the ended run stands at the row count, the stopped rows included.
    const Send_Run_View v = run->View();
    EXPECT_EQ(v.count_text, Count_Text(2, 8));
    EXPECT_EQ(v.bar1_max, 8);
    EXPECT_EQ(v.bar1_value, 8);
}

TEST_F(SendRunTest, StopAnsweredNoThenYes)
{
    Ports({"/dev/ttyUSB0"});
    Numbers(50);
    std::atomic<int> sends{0};
    engines[0]->reply = [&](const QString &, int index) {
        ++sends;
        Hold_Until_Stop(index, 3);
        return std::make_pair(true, QString("Message sent successfully."));
    };
    Run(false);
    ASSERT_TRUE(Wait_Until([&] { return sends.load() >= 3; }));
    obs.answers = {false};
    run->Stop_Btn();
    EXPECT_EQ(obs.Questions().size(), 1);
    EXPECT_EQ(Stop_SMS_Sending_Now.load(), 0);
    obs.answers = {true};
    run->Stop_Btn();
    run->Wait_Finished();
    EXPECT_EQ(obs.Questions().at(1), "\nTerminating the current process will stop sending text messages to the "
                                     "remaining contact. Are you sure you want to continue?");
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process is stopped"});
    EXPECT_EQ(obs.closes.load(), 0);
    const QStringList statuses = Column("Status");
    const int sent = statuses.count("Message sent successfully.");
    EXPECT_EQ(sent, engines[0]->sent().size()) << "no row is sent after the stop is seen";
    EXPECT_EQ(statuses.count("Stopped.") + sent, 50);
    EXPECT_GT(statuses.count("Stopped."), 0);
    // The count text keeps the rows sent; the bar of the ended run stands at
    // the row count, since the stopped rows are finished too.
    const Send_Run_View v = run->View();
    EXPECT_EQ(v.count_text, Count_Text(sent, 50));
    EXPECT_EQ(v.bar1_max, 50);
    EXPECT_EQ(v.bar1_value, 50);
    EXPECT_TRUE(run->CancelPressed()) << "Close in the finished phase closes without a question";
    EXPECT_EQ(obs.Questions().size(), 2);
}

TEST_F(SendRunTest, CloseWhileSendingStopsAndCloses)
{
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    Numbers(40);
    std::atomic<int> sends{0};
    for (int i = 0; i < 2; ++i)
        engines[i]->reply = [&](const QString &, int index) {
            ++sends;
            // Each engine lets its first send through and holds the second, so at most four of the
            // 40 rows can be under way before the stop.
            Hold_Until_Stop(index, 1);
            return std::make_pair(true, QString("Message sent successfully."));
        };
    Run(false);
    ASSERT_TRUE(Wait_Until([&] { return sends.load() >= 2; }));
    obs.answers = {false};
    EXPECT_FALSE(run->CancelPressed());
    EXPECT_EQ(Stop_SMS_Sending_Now.load(), 0) << "No: the run goes on";
    // The queued No is used up, and the observer answers Yes when its queue is empty. The result
    // is still false, since the window has to stay until the workers are done; the run then closes
    // it through Close_Window, counted once below.
    EXPECT_FALSE(run->CancelPressed());
    run->Wait_Finished();
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process is stopped."});
    EXPECT_EQ(obs.closes.load(), 1);
}

TEST_F(SendRunTest, CloseDuringLoadingStops)
{
    Ports({"/dev/ttyUSB0"});
    // So many rows keep the run loading long enough for the close to arrive early. It may still
    // land after the first sends, so the check at the end only demands that not every row went
    // out.
    Numbers(200000);
    Run(false);
    EXPECT_FALSE(run->CancelPressed());
    run->Wait_Finished();
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process is stopped."});
    EXPECT_EQ(obs.closes.load(), 1);
    EXPECT_LT(engines[0]->sent().size(), 200000);
}

TEST_F(SendRunTest, PauseEveryNMessagesOfTheWholeRun)
{
    opt.delayed = true;
    opt.delay_count_text = "3";
    opt.delay_time_text = "5  Seconds";
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    Numbers(9);
    Run();
    const QStringList texts = obs.Pause_Texts();
    // One whole pause as the observer keeps it: a text is stored only when it differs from the
    // last, so the countdown gives five entries and the cleared text a sixth. They must follow
    // each other without a gap.
    const QStringList one{"Pausing the process for 5 Seconds.", "Pausing the process for 4 Seconds.",
                          "Pausing the process for 3 Seconds.", "Pausing the process for 2 Seconds.",
                          "Pausing the process for 1 Second.", ""};
    EXPECT_EQ(texts.count("Pausing the process for 5 Seconds."), 2) << "after the 3rd and 6th, not after the 9th";
    const int at = texts.indexOf(one.first());
    ASSERT_GE(at, 0);
    EXPECT_EQ(texts.mid(at, one.size()), one);
    EXPECT_EQ(Sends().size(), 9);
    EXPECT_EQ(Pause_Timer_Running.load(), 0);
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process is finished."});
}

TEST_F(SendRunTest, StopDuringAPauseEndsItAtOnce)
{
    opt.delayed = true;
    opt.delay_count_text = "1";
    opt.delay_time_text = "12 Hours"; // 43 s even at this scale
    Ports({"/dev/ttyUSB0"});
    Numbers(5);
    Run(false);
    // The pause text proves that the first send is over and the pause is under way, so the stop is
    // sure to hit the pause and not a send.
    ASSERT_TRUE(Wait_Until([&] { return obs.Pause_Texts().contains("Pausing the process for 12 Hours 0 Minute 0 Second."); }));
    EXPECT_TRUE(run->View().pause_running);
    run->Stop_Btn();
    run->Wait_Finished();
    EXPECT_EQ(run->View().pause_text, "");
    EXPECT_EQ(Pause_Timer_Running.load(), 0);
    EXPECT_EQ(engines[0]->sent().size(), 1);
    EXPECT_EQ(Column("Status").count("Stopped."), 4);
    EXPECT_EQ(obs.Messages(), QStringList{"SMS Sending process is stopped"});
}

TEST_F(SendRunTest, RecordsSentItemsAndTemplatesOnce)
{
    testsupport::TempDataFolder tmp;
    opt.save_sent_items = true;
    opt.save_templates = true;
    opt.sent_item_path = tmp.root() + "/SentItem.QOVA";
    // The file starts with one entry, so the comparison below also shows that new templates are
    // appended and old ones kept.
    opt.templates_path = tmp.writeFile("Templates.QOVA", "Old\n");
    opt.date_text = [] { return QString("05/06/2026"); };
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    Numbers({"11", "22", "33", "44"}, "Hi\nthere\n");
    opt.recipients.append({"55", QString(1700, 'x')});
    Run();
    const auto items = Read_Sent_Items_File(opt.sent_item_path);
    ASSERT_EQ(items.size(), 5);
    QStringList numbers;
    for (const auto &i : items) {
        numbers << i.Number;
        EXPECT_EQ(i.Date, "05/06/2026");
        EXPECT_EQ(i.Status, "Message sent successfully.");
    }
    numbers.sort();
    // Two workers finish in no fixed order, so the numbers are sorted before they are compared.
    EXPECT_EQ(numbers, (QStringList{"11", "22", "33", "44", "55"}));
    // Line breaks in a message are stored as "|AP*|DX/", which keeps a record on one line. The
    // literals are split because a hex escape takes in every hex digit after it: "\x07" directly
    // followed by 11 would be read as one number.
    EXPECT_TRUE(testsupport::TempDataFolder::readFile(opt.sent_item_path).contains(QByteArray("\x07" "11\x0B" "Hi|AP*|DX/there|AP*|DX/\x07" "05/06/2026\x0B" "Message sent successfully.\n")));
    // The text sent to four numbers is stored once, without its trailing line break, which the
    // sent item does keep. The message of 1700 characters is cut to 1600 here and, as checked
    // below, in the send itself.
    EXPECT_EQ(testsupport::TempDataFolder::readFile(opt.templates_path),
              "Old\nHi|AP*|DX/there\n" + QByteArray(1600, 'x') + "\n");
    EXPECT_EQ(Column("Sent item"), QStringList(5, "1"));
    QStringList longMessages;
    for (const auto &e : engines)
        for (const QString &m : e->messages())
            if (m.startsWith('x'))
                longMessages << m;
    EXPECT_EQ(longMessages, QStringList{QString(1600, 'x')});
}

TEST_F(SendRunTest, PortSettingsReachTheSends)
{
    Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    opt.port_settings["/dev/ttyUSB0"] = {"Text Mode", "Y", "+491710760000", "Not Detected"};
    opt.port_settings["/dev/ttyUSB1"] = {"PDU Mode", "N", "+499999", ""};
    Numbers(4);
    // Sends of 20 ms leave rows for the second port. Had it sent nothing, its checks for text mode
    // and an empty centre would pass without proving anything.
    for (auto &e : engines)
        e->send_time = std::chrono::milliseconds(20);
    Run();
    EXPECT_FALSE(engines[1]->sent().isEmpty());
    EXPECT_TRUE(engines[0]->text_mode.load());
    EXPECT_FALSE(engines[1]->text_mode.load());
    EXPECT_EQ(engines[0]->last_smsc, "+491710760000");
    EXPECT_EQ(engines[1]->last_smsc, "") << "\"N\" sends through the modem's own centre";
}

TEST_F(SendRunTest, ModelCoalescesRefreshesIntoOneDataChanged)
{
    Ports({"/dev/ttyUSB0"});
    Numbers(10);
    Run();
    Send_Run_Model model;
    // The model gets its run before the signals are connected, yet the ten insertions are still
    // counted below, so the rows are inserted at the flush and not in this call.
    model.Set_Run(run.get());
    int inserted = 0, changed = 0, states = 0;
    QPair<int, int> range;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        inserted += last - first + 1;
    });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &b) {
        ++changed;
        range = {a.row(), b.row()};
    });
    QObject::connect(&model, &Send_Run_Model::stateRefreshed, [&] { ++states; });
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) {
            model.Rows_Changed(2, 3);
            model.Rows_Changed(7, 7);
            model.State_Changed();
        }
    });
    // The thread is joined before any event is processed, so all 300 notices are waiting when the
    // event loop first runs, and one flush has to cover them.
    t.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.Flushes(), 1);
    EXPECT_EQ(inserted, 10);
    EXPECT_EQ(changed, 1);
    // The changed ranges 2 to 3 and 7 to 7 merge into the one span that holds both, so the
    // untouched rows 4 to 6 are refreshed as well.
    EXPECT_EQ(range, qMakePair(2, 7));
    EXPECT_EQ(states, 1);
    EXPECT_EQ(model.data(model.index(9, 4)).toString(), "Message sent successfully.");
    EXPECT_FALSE(model.data(model.index(10, 0)).isValid());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}
