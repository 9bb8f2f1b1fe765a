// The Android runs against the stand-in adb: what the companion app would
// send for each mode, compared with the list; skipped and excluded rows;
// delayed delivery; Stop; a phone lost on the way; failed pushes and starts;
// and the records files afterwards, which hold exactly the rows that went out.
#include "Adb_Link_Fixture.h"
#include "Android_Run_Test_Support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <thread>

#include "android/Android_Mode_Test.h"
#include "support/Process_Alive.h"

#include "core/Send_Rules.h"
#include "core/Text_Functions.h"

namespace {

const QString kSerial = QStringLiteral("SER1");
const QString kPushRefused = QStringLiteral(
    "adb: error: failed to copy '/x/message.txt' to '/sdcard/message.txt': remote couldn't create file: Permission "
    "denied\n");

// Each helper builds a new Android_Run from the fixture's link, serial number and window. The
// window is shared by the helper calls within a test, so its events and messages pile up from run
// to run; tests that compare them exactly after several runs use a window of their own.
class AndroidRun : public Adb_Link_Fixture {
protected:
    void SetUp() override
    {
        Adb_Link_Fixture::SetUp();
        readyPhone(kSerial);
        // The stop and pause flags are global and can outlive a run: after Cancel in a one-by-one
        // run the stop flag is still 1. Left standing, it would stop the next test's run as well.
        Stop_SMS_Sending_Now = 0;
        Pause_Timer_Running = 0;
        mode = 1;
    }
    void TearDown() override
    {
        Stop_SMS_Sending_Now = 0;
        Adb_Link_Fixture::TearDown();
    }
    Android_Run_Options options(const QList<Sent_Pair> &rows)
    {
        Android_Run_Options o;
        o.recipients = rows;
        o.save_sent_items = true;
        o.save_templates = true;
        o.sent_item_path = Sent_Item_Path_Android;
        o.templates_path = Templates_Path;
        o.work_folder = Created_Resource_Path;
        // A fixed date lets Recorded() compare the date of every record without depending on the
        // day of the test.
        o.date_text = [] { return QStringLiteral("01/02/2024"); };
        // The run gets a function and not a value, so it reads the fixture's current mode whenever
        // it asks. The function holds a pointer to the fixture, which therefore has to outlive the
        // run.
        o.mode = [this] { return mode.load(); };
        return o;
    }
    Android_Run_Result oneByOne(const Android_Run_Options &o)
    {
        Android_Run run(o, link, kSerial, window);
        return run.SMS_Sent_By_One_By_One_Mode();
    }
    Android_Run_Result singleShot(const Android_Run_Options &o)
    {
        Android_Run run(o, link, kSerial, window);
        return run.SMS_Sent_By_Single_Shot_Mode();
    }
    // Row i gets its own number and its own text, so lost or swapped rows show: rows(2) gives
    // +44770090000 with Hello0 and +44770090001 with Hello1. A shorter list is always the
    // beginning of a longer one, which is why rows(2) can stand for the first two rows of rows(4).
    static QList<Sent_Pair> rows(int n, const QString &message = QStringLiteral("Hello"))
    {
        QList<Sent_Pair> r;
        for (int i = 0; i < n; ++i)
            r.append({QStringLiteral("+4477009%1").arg(i, 4, 10, QLatin1Char('0')), message + QString::number(i)});
        return r;
    }
    // The work files left on this computer and on the phone.
    QStringList leftoverWorkFiles() const
    {
        // Lists the work files on either side with a word for the place, so that a failed
        // comparison shows where the clean-up fell short. An empty list means that both files are
        // gone from both places.
        QStringList out;
        for (const char *f : {"qovasms.txt", "message.txt"}) {
            if (QFileInfo::exists(Created_Resource_Path + u'/' + QLatin1String(f)))
                out << QStringLiteral("local ") + QLatin1String(f);
            if (QFileInfo::exists(phone.phoneFile(QStringLiteral("/sdcard/") + QLatin1String(f))))
                out << QStringLiteral("phone ") + QLatin1String(f);
        }
        return out;
    }

    std::atomic<int> mode{1};
    Recording_Run_Window window;
};

struct Message_Case {
    const char *name;
    QString text;
};

// Each text holds something that could change on the way: characters a shell would interpret, line
// breaks that could split a record, edge blanks that could be trimmed, and characters beyond
// ASCII.
QList<Message_Case> Hostile_Messages()
{
    // The emoji takes two UTF-16 units, here numbers 1600 and 1601. Cutting at exactly 1600 would
    // leave half a character, so the cut has to fall back to 1599.
    QString longText(1599, u'x');
    longText += QString::fromUtf8("😀tail"); // the pair straddles unit 1600
    return {
        {"plain", QStringLiteral("Hello")},
        {"edge blanks", QStringLiteral("  padded \t")},
        {"quotes", QStringLiteral("It's \"fine\" ''")},
        {"substitution", QStringLiteral("$(reboot) `id` $HOME ${PATH}")},
        {"backslashes", QStringLiteral("C:\\path\\n \\\\ end\\")},
        {"shell words", QStringLiteral("a; b | c && d > /sdcard/x < y &")},
        {"lone CR", QStringLiteral("first\rsecond")},
        {"LF", QStringLiteral("first\nsecond")},
        {"CR LF", QStringLiteral("one\r\ntwo\r\nthree")},
        {"mixed breaks", QStringLiteral("a\r\nb\nc\rd")},
        {"emoji", QString::fromUtf8("Hi 😀👍🏽 🇩🇪")},
        {"Arabic", QString::fromUtf8("مرحبا بكم في المتجر")},
        {"separator inside", QStringLiteral("a,~$^'b")},
        {"1600 units, pair at the cut", longText},
    };
}

// What arrives for a row in each mode.
QString Expected_Single_Shot(const QString &m)
{
    // The cut comes first because the limit counts the units of the original text. CR LF must be
    // replaced before the lone CR, or one break would become two. For example, a CR LF b LF c CR d
    // arrives as four lines separated by single LFs.
    QString t = Cap_Str_To_Length(m, 1600);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace

TEST_F(AndroidRun, EveryModeDeliversHostileMessagesAsTheyStand)
{
    const QList<Message_Case> cases = Hostile_Messages();
    QList<Sent_Pair> list;
    // The numbers run from +491510000 to +4915100013, one per message, so the order of arrival can
    // be checked along with the texts.
    for (int i = 0; i < cases.size(); ++i)
        list.append({QStringLiteral("+49151000%1").arg(i), cases[i].text});

    struct Mode {
        const char *name;
        int mode;
        bool single;
    } modes[] = {{"single-shot", 0, true}, {"standard", 1, false}, {"classic", 3, false}};
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.name);
        phone.clearRecords();
        // Records are appended to this file, so the rows of the mode before would be counted again
        // if it stayed.
        QFile::remove(Sent_Item_Path_Android);
        QFile::remove(Templates_Path);
        mode = m.mode;
        const Android_Run_Result r = m.single ? singleShot(options(list)) : oneByOne(options(list));
        EXPECT_EQ(r.end, Android_Run_End::Completed);
        // The window is shared by the three runs, so only its last message belongs to this one.
        // With no message at all, value() gives an empty text and the check fails without reading
        // outside the list.
        EXPECT_EQ(window.messages().value(window.messages().size() - 1), kSending_Completed);
        const QList<Sent_Pair> sent = Phone_Sent(phone);
        // Must stop the test on a mismatch, because the loop below reads sent by index.
        ASSERT_EQ(sent.size(), cases.size());
        for (int i = 0; i < cases.size(); ++i) {
            const QString capped = Cap_Str_To_Length(cases[i].text, 1600);
            // Only single-shot changes line breaks. Standard and Classic must deliver each CR and
            // LF as it was, with nothing but the cut applied.
            const QString expected = m.single ? Expected_Single_Shot(cases[i].text) : capped;
            EXPECT_EQ(sent[i].first, list[i].first) << cases[i].name;
            EXPECT_EQ(sent[i].second, expected) << cases[i].name;
        }
        // The expected texts come from the same cutting function as this one, so a wrong cut could
        // go unnoticed in the comparisons. This fixed number tests the function itself.
        EXPECT_EQ(Cap_Str_To_Length(cases.last().text, 1600).size(), 1599) << "the pair is not cut in two";
        // Recorded: every row, with its message as the list holds it (cut to 1600).
        bool format = false;
        const QList<Sent_Pair> recorded = Recorded(QStringLiteral("01/02/2024"), &format);
        EXPECT_TRUE(format);
        ASSERT_EQ(recorded.size(), list.size());
        // The record keeps the original line breaks in every mode, even after single-shot, where
        // the phone received LF only.
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ(recorded[i], Sent_Pair(list[i].first, Cap_Str_To_Length(list[i].second, 1600))) << cases[i].name;
        EXPECT_EQ(leftoverWorkFiles(), QStringList());
        // The single-shot file keeps every row on one line, even at a lone CR.
        if (m.single) {
            // The whole list goes out on a single start request, with the rows in the file that
            // was pushed before it.
            ASSERT_EQ(phone.starts().size(), 1);
            const QByteArray file = phone.starts().first().qovasms;
            // The 14 rows give 14 CR LF pairs, and the two counts below allow no further CR or LF.
            // No line break of a message may therefore stand in the file as it is, or the list
            // would be split in the middle of a row.
            EXPECT_EQ(file.count("\r\n"), cases.size());
            EXPECT_EQ(file.count('\r'), cases.size());
            EXPECT_EQ(file.count('\n'), cases.size());
        }
    }
}

TEST_F(AndroidRun, DuplicatesAndExcludedNumbersArePassedOver)
{
    // Duplicates are judged by number alone: the second 111 has the text c where the first had a,
    // and is still passed over when skipping is on.
    const QList<Sent_Pair> list = {{"111", "a"}, {"222", "b"}, {"111", "c"}, {"333", "d"}, {"222", "e"}};
    struct Case {
        bool skip, exclusion;
        QList<Sent_Pair> sent;
        QStringList texts;
    } cases[] = {
        {true, true, {{"111", "a"}, {"222", "b"}}, {"111", "222", "111", "111 is Skipped.", "333", "333 is Excluded.", "222", "222 is Skipped."}},
        {false, true, {{"111", "a"}, {"222", "b"}, {"111", "c"}, {"222", "e"}}, {"111", "222", "111", "333", "333 is Excluded.", "222"}},
        {true, false, {{"111", "a"}, {"222", "b"}, {"333", "d"}}, {"111", "222", "111", "111 is Skipped.", "333", "222", "222 is Skipped."}},
    };
    for (const Case &c : cases) {
        for (bool single : {false, true}) {
            SCOPED_TRACE(QStringLiteral("skip %1 exclusion %2 single %3").arg(c.skip).arg(c.exclusion).arg(single).toStdString());
            phone.clearRecords();
            QFile::remove(Sent_Item_Path_Android);
            // A window of its own for each run, because the number texts are compared from the
            // first view on.
            Recording_Run_Window fresh;
            Android_Run_Options o = options(list);
            o.skip_duplicates = c.skip;
            o.exclusion = c.exclusion;
            // The number 333 is listed in every case, but it must only count while the exclusion
            // switch is on: in the third case it is sent.
            o.exclusion_numbers = {QStringLiteral("333")};
            Android_Run run(o, link, kSerial, fresh);
            const Android_Run_Result r = single ? run.SMS_Sent_By_Single_Shot_Mode() : run.SMS_Sent_By_One_By_One_Mode();
            EXPECT_EQ(r.end, Android_Run_End::Completed);
            EXPECT_EQ(Phone_Sent(phone), c.sent);
            EXPECT_EQ(Recorded(), c.sent);
            if (!single) {
                // Every row shows its number first and the verdict after it, so a skipped row
                // leaves two texts. Only repeats in direct succession are merged, which is why 111
                // appears again after 222.
                EXPECT_EQ(fresh.numberTexts(), c.texts);
            }
        }
    }
}

TEST_F(AndroidRun, OneByOneShowsEveryRowAndClosesItsSheet)
{
    const Android_Run_Result r = oneByOne(options(rows(3)));
    EXPECT_EQ(r.sent, 3);
    // One selection per row in list order, counted from 0, so the user can follow the run in the
    // table.
    EXPECT_EQ(window.selected(), (QList<int>{0, 1, 2}));
    const QList<One_By_One_View> v = window.views();
    ASSERT_FALSE(v.isEmpty());
    EXPECT_EQ(v.first().count_text, kInitializing_Phone);
    EXPECT_FALSE(v.first().stop_enabled) << "Stop waits for the connection check";
    EXPECT_FALSE(v.first().total_bar_shown);
    EXPECT_EQ(v.last().count_text, QStringLiteral("3 / 3 Message"));
    EXPECT_EQ(v.last().total_bar, 3);
    EXPECT_TRUE(v.last().stop_enabled);
    const QStringList e = window.events();
    EXPECT_EQ(e.first(), QStringLiteral("one-by-one sheet 3"));
    EXPECT_EQ(e.last(), QStringLiteral("one-by-one sheet closed"));
    // The progress bar has to stop before the sheet closes. On a list that is too short, value()
    // gives an empty text, so the check fails cleanly.
    EXPECT_EQ(e.value(e.size() - 2), QStringLiteral("progress off"));
    EXPECT_EQ(window.messages(), QStringList{kSending_Completed});
}

TEST_F(AndroidRun, DelayedDeliveryPausesAfterEveryNSentRowsButNotAfterTheLast)
{
    struct Case {
        const char *time;
        qint64 ms;
    } cases[] = {{"5  Seconds", 5000}, {" 1  Minute", 60000}, {" 2  Hours", 7200000}};
    // The time texts come with extra blanks inside and in front, as does the count below, and must
    // still be read as 5 seconds, 1 minute and 2 hours.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        // An hour of countdown steps takes no time at a clock scaled to zero.
        std::unique_ptr<platform::ClockScale> zero;
        // Only the two-hour case gets the zero clock. The shorter ones keep the fixture's scale so
        // that their length can be measured below.
        if (c.ms > 60000)
            zero = std::make_unique<platform::ClockScale>(0.0);
        phone.clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        Recording_Run_Window fresh;
        std::atomic<int> pausesSeen{0};
        int sentAtPause = -1;
        fresh.onView = [&](const One_By_One_View &v) {
            // The full-length text marks the first step of a pause, so counting it counts pauses
            // and not countdown steps. The number of starts is noted at the first one only; the
            // counter is not touched for other texts.
            if (v.pause_text == Pause_Text(c.ms) && pausesSeen++ == 0)
                sentAtPause = static_cast<int>(phone.starts().size());
        };
        // Row 2 repeats 111 and is skipped, so the second message sent is row 3. Two starts are
        // therefore expected at the pause; if skipped rows counted, it would come after row 2 with
        // only one.
        Android_Run_Options o = options({{"111", "a"}, {"111", "dup"}, {"222", "b"}, {"333", "c"}, {"444", "d"}});
        o.skip_duplicates = true;
        o.delayed = true;
        o.delay_count_text = QStringLiteral(" 2");
        o.delay_time_text = QString::fromLatin1(c.time);
        Android_Run run(o, link, kSerial, fresh);
        QElapsedTimer t;
        t.start();
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        EXPECT_EQ(r.sent, 4);
        // Pauses after the 2nd and 4th sent rows; the 4th is the list's last.
        EXPECT_EQ(pausesSeen.load(), 1) << "the skipped row does not count";
        EXPECT_EQ(sentAtPause, 2);
        const QStringList texts = fresh.pauseTexts();
        // The countdown shows one text per second and the zero at the end: 6 texts for 5 seconds,
        // 61 for a minute and 7201 for two hours.
        ASSERT_EQ(texts.size(), c.ms / 1000 + 1);
        EXPECT_EQ(texts.first(), Pause_Text(c.ms));
        EXPECT_EQ(texts.last(), QStringLiteral("Pausing the process for 0 Second."));
        if (!zero) {
            // The fixture's clock runs a thousand times faster, so 5 seconds last 5 ms and a
            // minute 60 ms. With a tenth allowed for rounding, the limits are 4 ms and 54 ms.
            EXPECT_GE(t.elapsed(), c.ms / 1000 * 9 / 10) << "the pause lasts its length at the scaled clock";
        }
        EXPECT_EQ(Pause_Timer_Running.load(), 0);
    }
    // Units after the first one shown are written even when they are 0, whereas the last countdown
    // text starts directly with its seconds.
    EXPECT_EQ(Pause_Text(7200000), QStringLiteral("Pausing the process for 2 Hours 0 Minute 0 Second."));
}

TEST_F(AndroidRun, StopActsDuringAPauseAndBetweenRowsButNeverCutsOffAStart)
{
    // During a 12-hour pause (43 s at this clock).
    {
        Recording_Run_Window w;
        // Called on the run's own thread at each sheet change, so Stop is set during the first
        // countdown step. The pause must notice it there and not only when its time is up.
        w.onView = [](const One_By_One_View &v) {
            if (!v.pause_text.isEmpty())
                Stop_SMS_Sending_Now = 1;
        };
        Android_Run_Options o = options(rows(4));
        o.delayed = true;
        // A count of 1 puts a pause after the very first message, so exactly one row has gone out
        // when Stop arrives.
        o.delay_count_text = QStringLiteral("1");
        o.delay_time_text = QStringLiteral("12 Hours");
        Android_Run run(o, link, kSerial, w);
        QElapsedTimer t;
        t.start();
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        // The limit is well below the full pause but leaves a slow machine enough time for the
        // rest of the run.
        EXPECT_LT(t.elapsed(), 20000) << "not the pause's 43 s";
        EXPECT_EQ(r.end, Android_Run_End::Stopped);
        EXPECT_EQ(r.sent, 1);
        EXPECT_EQ(Recorded().size(), 1);
        EXPECT_EQ(w.messages(), QStringList()) << "no completion message";
        EXPECT_EQ(Pause_Timer_Running.load(), 0);
        EXPECT_EQ(leftoverWorkFiles(), QStringList());
    }
    // While a start request runs, as the sheet's Stop button would: the
    // request ends, its row is recorded, the next row is not sent.
    Stop_SMS_Sending_Now = 0;
    // The helper thread counts the am calls on record. The start from the first part would make it
    // count one too many and stop during the first request.
    phone.clearRecords();
    QFile::remove(Sent_Item_Path_Android);
    // Only the second start is held back, which gives the helper thread time to set Stop while
    // that request is still running. From the third on there is no delay.
    phone.add(QStringLiteral("delay.am.start"), QStringLiteral("300"), 2);
    phone.add(QStringLiteral("delay.am.start"), QStringLiteral("0"), 3);
    // Stop as the sheet's button gives it, once the second start is under way.
    std::atomic<bool> done{false};
    // Watches the recorded calls from outside while the run blocks the test's own thread. A call
    // is on record as soon as it begins, so the second am entry means that the request is under
    // way. The done flag ends the loop if a second start never comes, so that join() cannot wait
    // forever.
    std::thread stopper([&] {
        while (!done.load()) {
            int starts = 0;
            for (const testsupport::Adb_Call &c : phone.phoneCalls())
                starts += c.program == QLatin1String("am") ? 1 : 0;
            if (starts >= 2) {
                Stop_SMS_Sending_Now = 1;
                // The button sets this flag too. It must not cut off the start request already
                // under way, which the ended() check below confirms for every call.
                Android_Stop_Modem_SRCH = 1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    Recording_Run_Window w;
    const Android_Run_Result r = [&] {
        Android_Run run(options(rows(4)), link, kSerial, w);
        return run.SMS_Sent_By_One_By_One_Mode();
    }();
    done = true;
    stopper.join();
    // Reset only after join(), because until then the helper thread could still set it again.
    Android_Stop_Modem_SRCH = 0;
    EXPECT_EQ(r.end, Android_Run_End::Stopped);
    // The second row counts as sent, since its request was allowed to finish. Stop takes effect
    // before row 3.
    EXPECT_EQ(r.sent, 2);
    EXPECT_EQ(Recorded(), rows(2));
    EXPECT_EQ(Phone_Sent(phone), rows(2));
    for (const testsupport::Adb_Call &c : phone.phoneCalls())
        EXPECT_TRUE(c.ended()) << c.args.join(u' ').toStdString() << " was cut off";
    EXPECT_EQ(w.messages(), QStringList());
    EXPECT_EQ(leftoverWorkFiles(), QStringList()) << "the clean-up runs after Stop";
}

// Five different adb errors must all count as a lost phone, in both one-by-one modes. The failure
// hits the start of row 3, so two rows are recorded, the third is selected but not recorded, and
// the fourth is never reached.
TEST_F(AndroidRun, APhoneLostOnTheWayEndsTheRunAndItsRowIsNotRecorded)
{
    const QStringList lostReplies = {
        "error: no devices/emulators found\n",
        "error: device 'SER1' not found\n",
        "error: device offline\n",
        "error: closed\n",
        "error: insufficient permissions for device: user in plugdev group\n",
    };
    for (const QString &reply : lostReplies) {
        for (int m : {3, 1}) {
            SCOPED_TRACE((reply.trimmed() + QStringLiteral(" mode %1").arg(m)).toStdString());
            phone.setScenarioAfresh(QString());
            readyPhone(kSerial);
            phone.clearRecords();
            QFile::remove(Sent_Item_Path_Android);
            file_saved_once = 0; // no clean-up before the first row
            mode = m;
            // Classic: one shell run per row; standard: storage, then the start.
            const int at = m == 3 ? 3 : 6;
            // Classic makes one shell call per row, so call 3 is the start of row 3. Standard
            // makes two, so rows 1 and 2 use calls 1 to 4, and row 3 uses 5 for storage and 6 for
            // its start. No later entry follows, so the phone stays lost.
            phone.add(QStringLiteral("shell"), reply, at);
            phone.add(QStringLiteral("exit.shell"), QStringLiteral("1"), at);
            Recording_Run_Window w;
            Android_Run run(options(rows(4)), link, kSerial, w);
            const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
            EXPECT_EQ(r.end, Android_Run_End::Phone_Lost);
            // The lost phone is the only message: no summary of sent and failed rows follows it.
            EXPECT_EQ(w.messages(), QStringList{QStringLiteral("Device Connection Error!")});
            EXPECT_EQ(Recorded(), rows(2));
            EXPECT_EQ(w.selected(), (QList<int>{0, 1, 2})) << "the 4th row is not tried";
            EXPECT_EQ(w.events().last(), QStringLiteral("one-by-one sheet closed"));
        }
    }
    // The phone gone from the device list before a push: the same end.
    phone.setScenarioAfresh(QString());
    readyPhone(kSerial);
    phone.clearRecords();
    QFile::remove(Sent_Item_Path_Android);
    mode = 1;
    phone.setDevices({}, 2); // the check sees the phone, row 1's "still there?" none
    // The push fails as it would on a phone without storage access. The run has to look for the
    // phone first and report it as lost, so the storage question must not appear.
    phone.add(QStringLiteral("push"), kPushRefused);
    phone.add(QStringLiteral("exit.push"), QStringLiteral("1"));
    Recording_Run_Window w;
    Android_Run run(options(rows(3)), link, kSerial, w);
    const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
    EXPECT_EQ(r.end, Android_Run_End::Phone_Lost);
    EXPECT_FALSE(w.events().contains(QStringLiteral("one-by-one question")));
    EXPECT_EQ(w.messages(), QStringList{QStringLiteral("Device Connection Error!")});
    EXPECT_EQ(Recorded(), QList<Sent_Pair>());
}

TEST_F(AndroidRun, OneByOneWhenThePhoneCannotStoreTheMessageFile)
{
    // Both entries stay in force for all three parts below, as the scenario is not renewed between
    // them.
    phone.add(QStringLiteral("push"), kPushRefused);
    phone.add(QStringLiteral("exit.push"), QStringLiteral("1"));
    const QList<Sent_Pair> list = rows(4);

    // OK with the box cleared: asked for every row, each goes out on the start request.
    {
        Recording_Run_Window w;
        w.oneByOneAnswer = [](bool &skip) {
            skip = false;
            return 1;
        };
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        EXPECT_EQ(w.events().count(QStringLiteral("one-by-one question")), 4);
        EXPECT_EQ(Phone_Sent(phone), list);
        // The mode is still Standard, which normally leaves MSG out. The extra shows that the text
        // moved to the start request because the file could not be stored.
        for (const testsupport::App_Start &s : phone.starts())
            EXPECT_TRUE(s.extras.contains(QStringLiteral("MSG")));
        EXPECT_EQ(Recorded(), list);
        // The run ends as Failed although all four messages arrived, because a refused push counts
        // as an error even when the message found another way.
        EXPECT_EQ(r.end, Android_Run_End::Failed);
        ASSERT_EQ(w.messages().size(), 1);
        EXPECT_FALSE(w.messages().first().contains(kSending_Completed)) << "a push failed";
        EXPECT_EQ(w.messages().first(),
                  QStringLiteral("Message sending ended with errors.\n\n4 of 4 messages went out.\n\nThe message file "
                                 "could not be stored on your mobile device for 4 messages; 4 of them went out with "
                                 "the message on the start request instead."));
    }
    // OK with the box ticked on row 2: later rows pass over unsent and unrecorded.
    phone.clearRecords();
    QFile::remove(Sent_Item_Path_Android);
    {
        Recording_Run_Window w;
        int asked = 0;
        w.oneByOneAnswer = [&](bool &skip) {
            // The answer is 1 each time, so the asked row still goes out. On row 2 skip becomes
            // true, which affects only the rows after it: rows 1 and 2 are sent, while 3 and 4 are
            // passed over without a question.
            skip = ++asked == 2;
            return 1;
        };
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(Phone_Sent(phone), list.mid(0, 2));
        EXPECT_EQ(Recorded(), list.mid(0, 2));
        EXPECT_EQ(r.passed_over, 2);
        EXPECT_EQ(w.messages().value(0),
                  QStringLiteral("Message sending ended with errors.\n\n2 of 4 messages went out.\n\nThe message file "
                                 "could not be stored on your mobile device for 4 messages; 2 of them went out with "
                                 "the message on the start request instead; 2 of them were passed over unsent."));
    }
    // Cancel on row 3: rows before are recorded, that row is not; no message.
    phone.clearRecords();
    QFile::remove(Sent_Item_Path_Android);
    {
        Recording_Run_Window w;
        int asked = 0;
        w.oneByOneAnswer = [&](bool &skip) {
            skip = false;
            // The third question is answered with 0, which means Cancel. Rows 1 and 2 were
            // answered with 1 and have already gone out.
            return ++asked == 3 ? 0 : 1;
        };
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        EXPECT_EQ(r.end, Android_Run_End::Stopped);
        EXPECT_EQ(Recorded(), list.mid(0, 2));
        EXPECT_EQ(Phone_Sent(phone), list.mid(0, 2));
        EXPECT_EQ(w.messages(), QStringList());
        EXPECT_EQ(Stop_SMS_Sending_Now.load(), 1);
        EXPECT_EQ(leftoverWorkFiles(), QStringList());
    }
}

TEST_F(AndroidRun, AFailedStartIsNeitherCountedNorRecorded)
{
    // The answer begins like a successful start and only then reports the error, so the first line
    // must not be taken as proof that the message went out.
    phone.add(QStringLiteral("am.start"), QStringLiteral("Starting: Intent { cmp=com.RADAZUVOMBRIX/.SMS }\n"
                                                         "Error: Activity not started, unable to resolve Intent\n"),
              2);
    phone.add(QStringLiteral("exit.am.start"), QStringLiteral("1"), 2);
    // From the third start on the phone answers normally again. Without these two entries the
    // failure of start 2 would also hold for row 3.
    phone.add(QStringLiteral("am.start"), QStringLiteral("<as usual>"), 3);
    phone.add(QStringLiteral("exit.am.start"), QStringLiteral("0"), 3);
    for (int m : {1, 3}) {
        SCOPED_TRACE(m);
        // This also starts the numbering of calls again: the second start fails in both modes,
        // although the first mode has already used three.
        phone.clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        mode = m;
        Recording_Run_Window w;
        Android_Run run(options(rows(3)), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_One_By_One_Mode();
        const QList<Sent_Pair> all = rows(3);
        EXPECT_EQ(Recorded(), (QList<Sent_Pair>{all[0], all[2]}));
        EXPECT_EQ(r.start_failed, 1);
        EXPECT_EQ(w.messages(), QStringList{QStringLiteral("Message sending ended with errors.\n\n2 of 3 messages went "
                                                           "out.\n\nThe companion app could not be started for 1 message.")});
    }
}

TEST_F(AndroidRun, SingleShotWhenThePhoneCannotStoreTheList)
{
    const QList<Sent_Pair> list = rows(3);
    // The empty probe refused, OK: the list goes out one by one.
    phone.add(QStringLiteral("push"), kPushRefused);
    phone.add(QStringLiteral("exit.push"), QStringLiteral("1"));
    // Push 1 is the empty probe. From push 2 on everything is stored, so the one-by-one run that
    // takes over can push its message files.
    phone.add(QStringLiteral("push"), QStringLiteral("<as usual>"), 2);
    phone.add(QStringLiteral("exit.push"), QStringLiteral("0"), 2);
    {
        Recording_Run_Window w;
        w.singleShotAnswer = [] { return 1; };
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_Single_Shot_Mode();
        EXPECT_TRUE(r.handed_over);
        EXPECT_EQ(r.end, Android_Run_End::Completed);
        const QStringList e = w.events();
        // indexOf gives -1 if the question was never asked. The ASSERT stops there, before that
        // value is used as a position.
        const qsizetype q = e.indexOf(QStringLiteral("single-shot question"));
        ASSERT_GE(q, 0);
        // The single-shot sheet must be closed before the one-by-one sheet opens, so that the user
        // never has two sheets at once.
        EXPECT_EQ(e.mid(q, 5), (QStringList{"single-shot question", "progress off", "single-shot sheet closed",
                                            "hand over", "one-by-one sheet 3"}));
        EXPECT_EQ(Phone_Sent(phone), list);
        for (const testsupport::App_Start &s : phone.starts())
            EXPECT_FALSE(s.extras.contains(QStringLiteral("MSG"))) << "standard: message.txt";
        EXPECT_EQ(Recorded(), list);
        EXPECT_EQ(w.messages(), QStringList{kSending_Completed});
    }
    // Refused again, Cancel: nothing sent or recorded, no message.
    phone.setScenarioAfresh(QString());
    readyPhone(kSerial);
    phone.add(QStringLiteral("push"), kPushRefused);
    phone.add(QStringLiteral("exit.push"), QStringLiteral("1"));
    phone.clearRecords();
    QFile::remove(Sent_Item_Path_Android);
    {
        Recording_Run_Window w;
        // No answer is set for this window, so the question gets its default of 0, which is
        // Cancel.
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_Single_Shot_Mode();
        EXPECT_EQ(r.end, Android_Run_End::Stopped);
        EXPECT_FALSE(r.handed_over);
        EXPECT_EQ(phone.starts().size(), 0);
        EXPECT_EQ(Recorded(), QList<Sent_Pair>());
        EXPECT_EQ(w.messages(), QStringList());
        EXPECT_EQ(leftoverWorkFiles(), QStringList());
    }
    // The probe stored, the full list refused: no start, no records, the step named.
    phone.setScenarioAfresh(QString());
    readyPhone(kSerial);
    // The probe is push 1 and passes, the list itself is push 2. The phone accepted files a moment
    // ago, so the run reports the failed step and does not start the app without its list.
    phone.add(QStringLiteral("push"), kPushRefused, 2);
    phone.add(QStringLiteral("exit.push"), QStringLiteral("1"), 2);
    phone.clearRecords();
    {
        Recording_Run_Window w;
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_Single_Shot_Mode();
        EXPECT_EQ(r.end, Android_Run_End::Failed);
        EXPECT_EQ(phone.starts().size(), 0);
        EXPECT_EQ(Recorded(), QList<Sent_Pair>());
        EXPECT_EQ(w.messages(), QStringList{QStringLiteral("Message sending ended with errors.\n\nThe message list could "
                                                           "not be stored on your mobile device.\n\nNo message went out.")});
    }
    // The companion app does not start: nothing recorded.
    phone.setScenarioAfresh(QString());
    readyPhone(kSerial);
    phone.add(QStringLiteral("am.start"), QStringLiteral("Error: Activity class {com.RADAZUVOMBRIX/.SMS} does not exist.\n"));
    phone.add(QStringLiteral("exit.am.start"), QStringLiteral("1"));
    phone.clearRecords();
    {
        Recording_Run_Window w;
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = run.SMS_Sent_By_Single_Shot_Mode();
        EXPECT_EQ(r.end, Android_Run_End::Failed);
        EXPECT_EQ(Recorded(), QList<Sent_Pair>());
        EXPECT_EQ(w.messages(), QStringList{QStringLiteral("Message sending ended with errors.\n\nThe companion app could "
                                                           "not be started on your mobile device.\n\nNo message went out.")});
        // The list had already been pushed when the start failed, so it has to be removed from the
        // phone as well as from this computer.
        EXPECT_EQ(leftoverWorkFiles(), QStringList());
    }
}

// The wait after the start gives the companion app time to read the list before it is deleted. Its
// length goes by the rows of the list, not by the messages sent: eleven rows with the same number
// send one message and still wait the long time.
TEST_F(AndroidRun, SingleShotWaitsLongerForMoreThanTenRowsAndWritesAnEmptyFileForNone)
{
    // 10 rows: 1 s after the start; 11 rows (skipped ones counted): 5 s.
    platform::ClockScale slower(0.01);
    struct Case {
        int rows;
        bool allDuplicates;
        qint64 waitMs;
    } cases[] = {{10, false, 1000}, {11, true, 5000}};
    for (const Case &c : cases) {
        phone.clearRecords();
        QList<Sent_Pair> list = c.allDuplicates ? QList<Sent_Pair>() : rows(c.rows);
        if (c.allDuplicates) {
            list.append({QStringLiteral("999"), QStringLiteral("once")});
            for (int i = 1; i < c.rows; ++i)
                list.append({QStringLiteral("999"), QStringLiteral("again")});
        }
        Android_Run_Options o = options(list);
        o.skip_duplicates = true;
        Recording_Run_Window w;
        Android_Run run(o, link, kSerial, w);
        run.SMS_Sent_By_Single_Shot_Mode();
        // The removal of qovasms.txt follows the start by the wait.
        qint64 startEnd = 0, rmStart = 0;
        // Removals before the start do not count, since startEnd is still 0 then. Of those after
        // it only the first is taken, so the difference is the wait itself.
        for (const testsupport::Adb_Call &call : phone.phoneCalls()) {
            if (call.program == QLatin1String("am"))
                startEnd = call.end_ns;
            if (call.program == QLatin1String("rm") && startEnd && !rmStart)
                rmStart = call.start_ns;
        }
        ASSERT_GT(rmStart, startEnd);
        // At this scale 1 s becomes 10 ms and 5 s becomes 50 ms. With a tenth allowed for
        // rounding, the lower limits are 9 ms and 45 ms.
        EXPECT_GE((rmStart - startEnd) / 1000000, c.waitMs / 100 * 9 / 10) << c.rows; // scale 0.01
        EXPECT_EQ(Phone_Sent(phone).size(), c.allDuplicates ? 1 : c.rows);
    }
    // Every row excluded: an empty file is still pushed and started, and it completes.
    phone.clearRecords();
    Android_Run_Options o = options(rows(2));
    o.exclusion = true;
    o.exclusion_numbers = {rows(2)[0].first, rows(2)[1].first};
    Recording_Run_Window w;
    Android_Run run(o, link, kSerial, w);
    EXPECT_EQ(run.SMS_Sent_By_Single_Shot_Mode().end, Android_Run_End::Completed);
    ASSERT_EQ(phone.starts().size(), 1);
    // An absent file would also read as empty content, so this flag is needed to show that a file
    // was really there.
    EXPECT_TRUE(phone.starts().first().has_qovasms);
    EXPECT_EQ(phone.starts().first().qovasms, QByteArray());
    EXPECT_EQ(w.messages(), QStringList{kSending_Completed});
}

// A ready phone with another serial number counts as no phone, and two phones are refused even
// though the chosen one is among them.
TEST_F(AndroidRun, NoPhoneOrTwoPhones)
{
    struct Case {
        QList<QPair<QString, QString>> devices;
        QStringList messages;
    } cases[] = {
        {{}, {No_Phone_Text()}},
        {{{"OTHER", "device"}}, {No_Phone_Text()}},
        {{{"SER1", "device"}, {"SER2", "device"}},
         {"More than one android device detected, please use only one android device at a time."}},
    };
    for (const Case &c : cases) {
        for (bool single : {true, false}) {
            phone.setScenarioAfresh(QString());
            phone.setDevices(c.devices);
            phone.clearRecords();
            ui.clear();
            Recording_Run_Window w;
            Android_Run run(options(rows(2)), link, kSerial, w);
            const Android_Run_Result r = single ? run.SMS_Sent_By_Single_Shot_Mode() : run.SMS_Sent_By_One_By_One_Mode();
            EXPECT_EQ(r.end, Android_Run_End::Not_Connected);
            // The notice may come as a box or through the run's window. Joining both lists
            // requires it exactly once in total.
            QStringList all = boxes();
            all += w.messages();
            EXPECT_EQ(all, c.messages);
            EXPECT_EQ(phone.starts().size(), 0);
            // The sheet opens before the connection check, so it has to be closed on this early
            // end too.
            EXPECT_EQ(w.events().last(), single ? "single-shot sheet closed" : "one-by-one sheet closed");
        }
    }
}

TEST_F(AndroidRun, SentItemsThatCannotBeWrittenAreReported)
{
    // The sent-items path is a folder: the append fails.
    QFile::remove(Sent_Item_Path_Android);
    // A folder under the file's name cannot be opened for writing, which makes the append fail in
    // the same way on every system.
    ASSERT_TRUE(QDir().mkpath(Sent_Item_Path_Android));
    for (bool single : {true, false}) {
        Recording_Run_Window w;
        Android_Run run(options(rows(2)), link, kSerial, w);
        const Android_Run_Result r = single ? run.SMS_Sent_By_Single_Shot_Mode() : run.SMS_Sent_By_One_By_One_Mode();
        EXPECT_EQ(r.end, Android_Run_End::Failed);
        EXPECT_EQ(w.messages(), QStringList{QStringLiteral("Message sending ended with errors.\n\n2 of 2 messages went "
                                                           "out.\n\nThe sent items could not be saved.")});
    }
    // QFile::remove does not delete folders, so the clean-up in the other tests would leave this
    // one standing.
    QDir(Sent_Item_Path_Android).removeRecursively();
}

TEST_F(AndroidRun, TemplatesOfTheSentRowsOnly)
{
    phone.add(QStringLiteral("am.start"), QStringLiteral("Error: Activity not started\n"), 2);
    phone.add(QStringLiteral("exit.am.start"), QStringLiteral("1"), 2);
    phone.add(QStringLiteral("am.start"), QStringLiteral("<as usual>"), 3);
    phone.add(QStringLiteral("exit.am.start"), QStringLiteral("0"), 3);
    QFile::remove(Templates_Path);
    // Five rows leave two templates. Row 1 is stored without its edge blanks, row 2 is left out
    // because its start failed, row 3 then equals the first and is not stored twice, row 4 keeps
    // its line break, and the empty text of row 5 gives no template.
    oneByOne(options({{"1", " Hello "}, {"2", "Not sent"}, {"3", "Hello"}, {"4", "Two\nlines"}, {"5", ""}}));
    EXPECT_EQ(Parse_Templates(Read_Record_File_Text(Templates_Path)), (QStringList{"Hello", "Two\nlines"}));
}

TEST_F(AndroidRun, AfterStopAHungStartAndTheCleanUpGetFiveSecondsInAll)
{
    // Time-outs of 12 s, so a command left to its time-out shows.
    platform::ClockScale slower(0.4);
    const QString oneNotConfirmed = QStringLiteral(
        "Message sending was stopped.\n\n1 of 2 messages went out.\n\n1 message was not confirmed: your mobile device "
        "did not answer in time after Stop, so it is not recorded as sent.");
    struct Case {
        const char *name;
        int mode; // 0: single-shot
        QList<QPair<QString, QString>> scenario;
        bool adbLevel;   // the hang is adb's own (every later shell), not the companion app's start
        int hungAt;      // the start under way when Stop comes: the n-th am start, or the n-th adb shell
        bool runFlagOnly; // Stop as the way out gives it to a run, else as the sheet's button
        QList<Sent_Pair> recorded;
        QString message;
    } cases[] = {
        {"standard, the start hangs", 1, {{"hang.am.start@2", "term"}}, false, 2, false, rows(1), oneNotConfirmed},
        // Four removals before the first row, then one start per row.
        {"classic, the phone's shell hangs", 3, {{"hang.shell@6", "1"}}, true, 6, false, rows(1), oneNotConfirmed},
        {"single-shot, the start hangs", 0, {{"hang.am.start", "1"}}, false, 1, true, {},
         QStringLiteral("Message sending was stopped.\n\n0 of 3 messages went out.\n\n3 messages were not confirmed: "
                        "your mobile device did not answer in time after Stop, so they are not recorded as sent.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        phone.setScenarioAfresh(QString());
        readyPhone(kSerial);
        for (const auto &e : c.scenario) {
            const qsizetype at = e.first.indexOf(u'@');
            phone.add(e.first.left(at), e.second, at < 0 ? 1 : e.first.mid(at + 1).toInt());
        }
        phone.clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        file_saved_once = 1;
        Stop_SMS_Sending_Now = 0;
        Android_Stop_Modem_SRCH = 0;
        mode = c.mode;
        const auto hungCall = [&]() -> std::optional<testsupport::Adb_Call> {
            int n = 0;
            for (const testsupport::Adb_Call &call : c.adbLevel ? phone.adbCalls() : phone.phoneCalls())
                if ((c.adbLevel ? call.args.contains(QStringLiteral("shell")) : call.program == QLatin1String("am")) &&
                    ++n == c.hungAt)
                    return call;
            return std::nullopt;
        };
        std::atomic<bool> done{false};
        std::atomic<qint64> stoppedAt{0};
        QElapsedTimer clock;
        clock.start();
        std::thread stopper([&] {
            while (!done.load()) {
                if (hungCall()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    stoppedAt = clock.elapsed();
                    Stop_SMS_Sending_Now = 1;
                    if (!c.runFlagOnly)
                        Android_Stop_Modem_SRCH = 1;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        Recording_Run_Window w;
        Android_Run run(options(rows(3)), link, kSerial, w);
        const Android_Run_Result r = c.mode == 0 ? run.SMS_Sent_By_Single_Shot_Mode() : run.SMS_Sent_By_One_By_One_Mode();
        const qint64 endedAt = clock.elapsed();
        done = true;
        stopper.join();
        ASSERT_GT(stoppedAt.load(), 0) << "the hung start was never reached";
        EXPECT_LT(endedAt - stoppedAt.load(), 8000) << "not the 12 s time-outs";
        EXPECT_GE(endedAt - stoppedAt.load(), 4500) << "the start under way had its grace";
        EXPECT_EQ(r.end, Android_Run_End::Stopped);
        EXPECT_EQ(Recorded(), c.recorded);
        EXPECT_EQ(r.sent, static_cast<int>(c.recorded.size()));
        EXPECT_EQ(w.messages(), QStringList{c.message});
        const std::optional<testsupport::Adb_Call> hung = hungCall();
        ASSERT_TRUE(hung.has_value());
        EXPECT_FALSE(hung->ended());
        // The group was sent its kill; a grandchild of ours (the phone's
        // tool under its shell) dies as soon as it is next scheduled.
        QElapsedTimer dying;
        dying.start();
        while (testsupport::processAlive(hung->pid) && dying.elapsed() < 2000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(testsupport::processAlive(hung->pid)) << "killed, not left behind";
        EXPECT_EQ(w.events().last(), c.mode == 0 ? "single-shot sheet closed" : "one-by-one sheet closed");
        // The clean-up had no time left: the next run removes what a push
        // left (classic pushes nothing).
        EXPECT_EQ(file_saved_once.load(), c.mode == 3 ? 0 : 1);
    }
    Android_Stop_Modem_SRCH = 0;
}

TEST_F(AndroidRun, TheModeTestsGiveAHungStartFiveSecondsAfterStopAndStartNoneAfterIt)
{
    platform::ClockScale slower(0.4);
    phone.add(QStringLiteral("hang.am.start"), QStringLiteral("1"));
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, false, kSerial));
    std::thread stopper([&] {
        while (phone.phoneCalls().isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Android_Stop_Modem_SRCH = 1;
    });
    QElapsedTimer t;
    t.start();
    const Mode_Test_Case hung = Classic_Test_Case(link, QStringLiteral("+4915112345"), QStringLiteral("test"));
    const qint64 elapsed = t.elapsed();
    stopper.join();
    EXPECT_LT(elapsed, 8000) << "not the 12 s time-out";
    EXPECT_FALSE(hung.sent);
    EXPECT_EQ(hung.failed_step,
              QStringLiteral("your mobile device did not answer the start request in time after Stop; the test was "
                             "stopped."));
    // The next case after Stop sends nothing.
    phone.clearRecords();
    const Mode_Test_Case next = Classic_Test_Case(link, QStringLiteral("+4915112345"), QStringLiteral("test"));
    EXPECT_FALSE(next.started);
    EXPECT_EQ(next.failed_step, QStringLiteral("the test was stopped."));
    EXPECT_TRUE(phone.adbCalls().isEmpty());
    Android_Stop_Modem_SRCH = 0;
}

TEST_F(AndroidRun, SingleShotLeavesOutTextsHoldingTheLineBreakToken)
{
    const QString token = QLatin1String(Android_Work_File::Line_Break_Token);
    const QList<Sent_Pair> list = {{"111", "plain"},
                                   {"222", token},
                                   {"333", "before " + token + " after"},
                                   {"444", "two\nlines"},
                                   {"555", QString(1600, u'x') + token}}; // the token past the cut: carried
    const Android_Run_Result r = singleShot(options(list));
    const QList<Sent_Pair> carried = {list[0], list[3], {"555", QString(1600, u'x')}};
    EXPECT_EQ(Phone_Sent(phone), carried);
    EXPECT_EQ(Recorded(), carried);
    EXPECT_EQ(Parse_Templates(Read_Record_File_Text(Templates_Path)),
              (QStringList{"plain", "two\nlines", QString(1600, u'x')}));
    ASSERT_EQ(phone.starts().size(), 1);
    EXPECT_EQ(phone.starts().first().qovasms.count(token.toUtf8()), 1) << "only the line break of row 4";
    EXPECT_EQ(r.end, Android_Run_End::Failed);
    EXPECT_EQ(window.messages(),
              QStringList{QStringLiteral("Message sending ended with errors.\n\n3 of 5 messages went out.\n\n2 messages "
                                         "hold text the single-shot file cannot carry and were not sent.")});
    {
        Recording_Run_Window w;
        Android_Run run(options(list.mid(0, 2)), link, kSerial, w);
        run.SMS_Sent_By_Single_Shot_Mode();
        EXPECT_EQ(w.messages(),
                  QStringList{QStringLiteral("Message sending ended with errors.\n\n1 of 2 messages went out.\n\n1 "
                                             "message holds text the single-shot file cannot carry and was not sent.")});
    }
    // One by one, the same texts go out as they stand.
    for (int m : {1, 3}) {
        SCOPED_TRACE(m);
        phone.clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        mode = m;
        Recording_Run_Window w;
        Android_Run run(options(list), link, kSerial, w);
        EXPECT_EQ(run.SMS_Sent_By_One_By_One_Mode().end, Android_Run_End::Completed);
        QList<Sent_Pair> capped = list;
        capped.last().second = QString(1600, u'x');
        EXPECT_EQ(Phone_Sent(phone), capped);
        EXPECT_EQ(Recorded(), capped);
    }
}

TEST_F(AndroidRun, BlankMessagesInClassicModeAndBlankNumbersInEveryModeAreNotSent)
{
    const QList<Sent_Pair> list = {{"111", "a"}, {"222", "   "}, {"333", ""}, {"  ", "no number"}, {"", "none"}, {"444", "d"}};
    struct Case {
        const char *name;
        int mode; // 0: single-shot
        QList<Sent_Pair> sent;
        QString message;
    } cases[] = {
        {"classic", 3, {{"111", "a"}, {"444", "d"}},
         QStringLiteral("Message sending ended with errors.\n\n2 of 4 messages went out.\n\n2 messages were blank and "
                        "were not sent.")},
        // message.txt carries the blank text to the phone as it stands.
        {"standard", 1, {{"111", "a"}, {"222", "   "}, {"333", ""}, {"444", "d"}}, kSending_Completed},
        {"single-shot", 0, {{"111", "a"}, {"222", "   "}, {"333", ""}, {"444", "d"}}, kSending_Completed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        phone.clearRecords();
        QFile::remove(Sent_Item_Path_Android);
        mode = c.mode;
        Recording_Run_Window w;
        Android_Run run(options(list), link, kSerial, w);
        const Android_Run_Result r = c.mode == 0 ? run.SMS_Sent_By_Single_Shot_Mode() : run.SMS_Sent_By_One_By_One_Mode();
        EXPECT_EQ(Phone_Sent(phone), c.sent);
        EXPECT_EQ(Recorded(), c.sent);
        EXPECT_EQ(r.to_send, 4) << "rows without a number are left out";
        EXPECT_EQ(w.messages(), QStringList{c.message});
        if (c.mode == 3) {
            EXPECT_EQ(phone.starts().size(), 2) << "no start for a blank message";
        }
        if (c.mode != 0) {
            EXPECT_FALSE(w.selected().contains(3));
            EXPECT_FALSE(w.selected().contains(4));
        }
    }
}
