// The two ways of trying the Android sending modes, against the stand-in
// adb: the mode test wizard (its three cases passing and failing, its log
// blocks, its refusals, OK and Close) and the finder's send test.
#include "Android_Window_Fixture.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include "android/Android_Mode_Test.h"
#include "android/ui/And_Conn_Err.h"
#include "android/ui/Phone_List_Wnd.h"
#include "core/Text_Functions.h"
#include "support/ScriptedModal.h"

using testsupport::pressButton;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;

namespace {

const QString kDash = QStringLiteral("---------------------------------------");
const QString kInvalid = QStringLiteral(
    "Phone number entered to receive test message does not seem to be valid. Please enter a valid phone number to "
    "receive test message.");
const QString kStarted = QStringLiteral("Starting: Intent { act=android.intent.category.MAIN cmp=com.RADAZUVOMBRIX/.SMS }");
const QString kPushRefused =
    QStringLiteral("adb: error: failed to copy 'x' to '/sdcard/x': remote couldn't create file: Permission denied\n");

class ModeTests : public Android_Window_Fixture {
protected:
    Android_TroubleShooting &wizard() { return *Android_TroubleShooting::defaultInstance(); }
    QStringList statuses()
    {
        QStringList s;
        for (const TestCaseRow &r : wizard().nsCaseListData)
            s << r.Status;
        return s;
    }
    // Opens the wizard, types the number, presses Start, waits for the
    // cases, then ends with `end`; returns the end code.
    int runWizard(const QString &number, const char *end = "_ok_btn",
                  std::function<void(Android_TroubleShooting &)> afterCases = nullptr)
    {
        ScriptedModal s("Android_TroubleShooting", [&](QDialog &d) {
            auto &w = static_cast<Android_TroubleShooting &>(d);
            w.test_sms_num->setText(number);
            pressButton(d, "_start_btn");
            EXPECT_TRUE(serveEventsUntil([&] { return !w.Testing() && !w.plz_wait_Window->isVisible(); }));
            if (afterCases)
                afterCases(w);
            pressButton(d, end);
        });
        return wizard().Open_Android_Automated_SMS_Wnd();
    }
    void addProperties() { readyPhone(); }
};

// Leaves the finder with its device-type button once `test` has run on the
// listed phone.
void Run_Finder(Phone_List_Wnd &finder, const std::function<void(Phone_List_Wnd &)> &test)
{
    ScriptedModal boxes("And_Conn_Err", [](QDialog &d) { pressButton(d, "OK"); });
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        auto &f = static_cast<Phone_List_Wnd &>(d);
        ASSERT_TRUE(serveEventsUntil([&] { return ph_find_thread.load() == 0 && !f.nsPortListData.isEmpty(); }));
        test(f);
        pressButton(d, "mobil_dev_sel_btn");
    });
    finder.Open_Ph_List_Wnd();
}

} // namespace

TEST_F(ModeTests, TheWizardSendsThreeCasesAndLogsEveryStep)
{
    bool sheetAndTimerDuringCases = false;
    int code = 0;
    {
        ScriptedModal s("Android_TroubleShooting", [&](QDialog &d) {
            auto &w = static_cast<Android_TroubleShooting &>(d);
            EXPECT_EQ(w.m_need_help->text(), kPhoneName);
            EXPECT_EQ(statuses(), (QStringList{"", "", ""}));
            EXPECT_TRUE(w._obo_STD_mode_rd->isChecked());
            w.test_sms_num->setText(QStringLiteral("+4915112345678901234567")); // 23 characters
            EXPECT_EQ(w.test_sms_num->text(), QStringLiteral("+4915112345678901234")) << "cut to 20";
            w.test_sms_num->setText(QStringLiteral(" +4915112345 "));
            phone.add("delay.am.start", "150");
            pressButton(d, "_start_btn");
            sheetAndTimerDuringCases = serveEventsUntil([&] {
                return w.plz_wait_Window->isVisible() && w._Progress->isVisible() && !w.test_sms_num->isEnabled() &&
                       !w._single_shot_mode_rd->isEnabled();
            });
            EXPECT_TRUE(serveEventsUntil([&] { return !w.Testing() && !w.plz_wait_Window->isVisible(); }));
            EXPECT_TRUE(w.test_sms_num->isEnabled());
            EXPECT_TRUE(w._single_shot_mode_rd->isEnabled());
            EXPECT_FALSE(w._Progress->isVisible());
            EXPECT_FALSE(w._st_status->isVisible());
            pressButton(d, "_ok_btn");
        });
        code = wizard().Open_Android_Automated_SMS_Wnd();
    }
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(sheetAndTimerDuringCases);
    EXPECT_EQ(statuses(), (QStringList{"Success", "Success", "Success"}));
    EXPECT_EQ(AND_SMS_sending_mode.load(), 1);
    const QString model = QStringLiteral(" is working for Device Model: ") + kPhoneName;
    EXPECT_EQ(Phone_Sent(phone), (QList<Sent_Pair>{{"+4915112345", kSingle_Shot_Mode_Name + model},
                                                   {"+4915112345", kStandard_Mode_Name + model},
                                                   {"+4915112345", kClassic_Mode_Name + model}}));
    EXPECT_TRUE(phone.starts()[2].extras.contains("MSG"));
    EXPECT_FALSE(phone.starts()[1].extras.contains("MSG"));

    const QString log = troubleshootLog();
    static const QRegularExpression opening(QStringLiteral("^-{39}\nTimestamp:\t\\d\\d-[A-Z][a-z][a-z]-\\d{4}  "
                                                           "\\d\\d:\\d\\d:\\d\\d [AP]M\n-{39}\n"));
    EXPECT_TRUE(opening.match(log).hasMatch()) << log.left(120).toStdString();
    const QString expectedAfterDate =
        kDash + u'\n' + QStringLiteral("Model Details:\nManufacturer : ACME, Android Device SER1\n") + kDash +
        QStringLiteral("\nTest Number : +4915112345\n") + kDash +
        QStringLiteral("\nMode 1: Single-shot Execution Mode\n\n/sdcard/qovasms.txt\n");
    EXPECT_TRUE(log.contains(expectedAfterDate)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\nLaunch Case 1 : ") + kStarted + QStringLiteral("Success\n") + kDash +
                             QStringLiteral("\nMode 2: One-by-One Contact Process - Standard Mode\nLaunch Case 2 : ") +
                             kStarted + QStringLiteral("Success\n") + kDash +
                             QStringLiteral("\nMode 3: One-by-One Contact Process - Classic Mode\nLaunch Case 3 : ") +
                             kStarted + QStringLiteral("Success\n") + kDash + u'\n'))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Success\n") + kDash + u'\n'));
}

TEST_F(ModeTests, TheWizardMarksFailedCasesAndRunsTheOthers)
{
    // The phone's storage refuses every push: cases 1 and 2 fail, 3 goes out.
    phone.add("push", kPushRefused);
    phone.add("exit.push", "1");
    runWizard("4915112345");
    EXPECT_EQ(statuses(), (QStringList{"Fail", "Fail", "Success"}));
    QString log = troubleshootLog();
    EXPECT_TRUE(log.contains("\n\nCase 1 Failed \n" + kDash + "\nMode 2: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Standard Mode\nCase 2 Failed \n" + kDash + "\nMode 3: ")) << log.toStdString();
    EXPECT_EQ(Phone_Sent(phone).size(), 1);

    // Only the filled list file refused (the empty one was stored): case 1 fails.
    Empty_Troubleshoot_File();
    phone.setScenarioAfresh(QString());
    readyPhone();
    phone.add("push", kPushRefused, 2);
    phone.add("exit.push", "1", 2);
    phone.add("push", "<as usual>", 3);
    phone.add("exit.push", "0", 3);
    phone.clearRecords();
    runWizard("4915112345");
    EXPECT_EQ(statuses(), (QStringList{"Fail", "Success", "Success"}));
    log = troubleshootLog();
    EXPECT_TRUE(log.contains("Failed to access storageCase 1 Failed \n")) << log.toStdString();

    // Every start answers with an error: all three fail, the answer in the log.
    Empty_Troubleshoot_File();
    phone.setScenarioAfresh(QString());
    readyPhone();
    phone.add("am.start", "Error: Activity class {com.RADAZUVOMBRIX/.SMS} does not exist.\n");
    phone.add("exit.am.start", "1");
    phone.clearRecords();
    runWizard("4915112345");
    EXPECT_EQ(statuses(), (QStringList{"Fail", "Fail", "Fail"}));
    log = troubleshootLog();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(log.contains(QStringLiteral("Launch Case %1 : Error: Activity class {com.RADAZUVOMBRIX/.SMS} does "
                                                "not exist.Fail\n")
                                     .arg(n)))
            << n;
}

TEST_F(ModeTests, TheWizardRefusesBeforeAnythingRuns)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString number;
        QStringList boxes;
        bool focusNumber;
    } cases[] = {
        {"no phone chosen",
         [] {
             std::lock_guard<std::mutex> lock(port_det_mutex);
             sel_port_bsd_str.clear();
             AND_Sel_Dev_Serial.clear();
         },
         "4915112345", {No_Phone_Text()}, false},
        {"ticker says none", [&] { android()._Device_Name_Ticker->setText("No USB Modem is selected."); }, "4915112345",
         {No_Phone_Text()}, false},
        {"empty number", [] {}, "", {kInvalid}, true},
        {"plus inside", [] {}, "4915+112345", {kInvalid}, true},
        {"two plus signs", [] {}, "++4915112345", {kInvalid}, true},
        {"a plus alone", [] {}, "+", {kInvalid}, true},
        {"a letter", [] {}, "49151a2345", {kInvalid}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        choosePhone();
        c.arrange();
        ui.clear();
        phone.clearRecords();
        bool focused = false;
        runWizard(c.number, "_close_btn", [&](Android_TroubleShooting &w) { focused = w.test_sms_num->hasFocus(); });
        QStringList shown;
        for (const QString &t : ui.informations())
            shown << t.mid(1);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_TRUE(phone.adbCalls().isEmpty());
        EXPECT_EQ(statuses(), (QStringList{"", "", ""}));
        if (c.focusNumber) {
            EXPECT_TRUE(focused);
        }
    }
}

// The shared device globals a modem search clears do not unchoose the phone.
TEST_F(ModeTests, TheWizardTestsThePhoneAfterAModemSearchEndedWithoutAModem)
{
    choosePhone();
    addProperties();
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str.clear();
        sel_port_bsd_str.clear();
    }
    ui.clear();
    phone.clearRecords();
    runWizard("4915112345");
    for (const QString &t : ui.informations())
        EXPECT_NE(t.mid(1), No_Phone_Text());
    EXPECT_FALSE(phone.starts().isEmpty()) << "the cases ran on the phone";
}

TEST_F(ModeTests, TheWizardWhenThePhoneDoesNotAnswer)
{
    struct Case {
        const char *name;
        QList<QPair<QString, QString>> devices;
        QStringList boxes;
    } cases[] = {
        {"two phones", {{"SER1", "device"}, {"SER2", "device"}},
         {"More than one android device detected, please use only one android device at a time."}},
        {"offline", {{"SER1", "offline"}}, {"Device is offline. please reconnect your device.", No_Phone_Text()}},
        {"unauthorised", {{"SER1", "unauthorized"}}, {No_Phone_Text()}},
        {"absent", {}, {No_Phone_Text()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        phone.setScenarioAfresh(QString());
        phone.setDevices(c.devices);
        phone.clearRecords();
        ui.clear();
        bool statusShown = false;
        runWizard("4915112345", "_close_btn",
                  [&](Android_TroubleShooting &w) { statusShown = w._st_status->isVisible(); });
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(statuses(), (QStringList{"", "", ""}));
        EXPECT_TRUE(phone.starts().isEmpty());
        EXPECT_TRUE(statusShown) << "the status line stays as it was";
    }
}

TEST_F(ModeTests, TheWizardsRadiosOkAndClose)
{
    AND_SMS_sending_mode = 2;
    bool standardOn = false;
    ScriptedModal s("Android_TroubleShooting", [&](QDialog &d) {
        auto &w = static_cast<Android_TroubleShooting &>(d);
        standardOn = w._obo_STD_mode_rd->isChecked();
        w._obo_CLSC_mode_rd->click();
        pressButton(d, "_close_btn");
    });
    EXPECT_EQ(wizard().Open_Android_Automated_SMS_Wnd(), 0);
    EXPECT_TRUE(standardOn) << "mode 2 counts as standard";
    EXPECT_EQ(AND_SMS_sending_mode.load(), 3) << "the last radio click stays";
    EXPECT_TRUE(boxes().value(0).startsWith("Information:\n\nYou have selected 'Classic Mode'"));
    // The phone name link shows the details of the chosen phone.
    ui.clear();
    wizard().Need_Help_Presses();
    EXPECT_EQ(boxes(), QStringList{"Model Details:\nManufacturer : ACME, Android Device SER1\n"});
    // A later change of the phone shows at the next opening only.
    android()._Device_Name_Ticker->setText("OTHER Y2");
    ScriptedModal again("Android_TroubleShooting", [&](QDialog &d) { pressButton(d, "_ok_btn"); });
    EXPECT_EQ(wizard().Open_Android_Automated_SMS_Wnd(), 1);
    EXPECT_EQ(wizard().Get_Item_Text_Case_List(2, "Case_SMS"), kClassic_Mode_Name + " is working for Device Model: OTHER Y2");
    EXPECT_EQ(AND_SMS_sending_mode.load(), 3);
    EXPECT_EQ(wizard().idCaseList->horizontalHeader()->font().pointSize(), 12);
}

TEST_F(ModeTests, TheFinderSendsOneTestMessagePerMode)
{
    Phone_List_Wnd finder;
    struct Case {
        const char *name;
        QString number;
        std::function<void()> arrange;
        QStringList modes; // the modes whose message arrives
        QString box;
    } cases[] = {
        {"all three", " +4915112345 ", [] {}, {kSingle_Shot_Mode_Name, kStandard_Mode_Name, kClassic_Mode_Name},
         kSending_Completed},
        {"storage refused", "4915112345",
         [&] {
             phone.add("push", kPushRefused);
             phone.add("exit.push", "1");
         },
         {kClassic_Mode_Name},
         "Message sending test ended with errors.\n\nSingle-shot Execution Mode: the work file could not be stored on "
         "your mobile device.\n\nOne-by-One Contact Process - Standard Mode: the work file could not be stored on "
         "your mobile device.\n\n1 of 3 test messages went out."},
        {"invalid number", "4915+112345", [] {}, {}, kInvalid},
        {"empty number", "", [] {}, {}, kInvalid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        phone.setScenarioAfresh(QString());
        readyPhone();
        c.arrange();
        phone.clearRecords();
        ui.clear();
        QString model;
        bool focusedNumber = false;
        Run_Finder(finder, [&](Phone_List_Wnd &f) {
            model = f.Get_Device_name_Detail();
            f.test_sms_num->setText(c.number);
            pressButton(f, "test_sms_send");
            if (c.box != kInvalid)
                pressButton(f, "test_sms_send"); // a second press starts no second test
            EXPECT_TRUE(serveEventsUntil([&] { return tst_sms_th.load() == 0 && !f.Job_Running(); }));
            focusedNumber = f.test_sms_num->hasFocus();
        });
        EXPECT_EQ(boxes(), QStringList{c.box});
        QList<Sent_Pair> expected;
        for (const QString &m : c.modes)
            expected.append({Trim_Str(c.number), Mode_Test_Text(m, model)});
        QList<Sent_Pair> sent;
        for (const testsupport::App_Start &s : phone.starts())
            if (!s.extras.contains("SENDPARAM"))
                sent += s.messages();
        EXPECT_EQ(sent, expected);
        if (c.box == kInvalid) {
            EXPECT_TRUE(focusedNumber);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Created_Resource_Path + "/qovasms.txt"));
    EXPECT_FALSE(QFileInfo::exists(Created_Resource_Path + "/message.txt"));
}

TEST_F(ModeTests, TheFinderTestWithoutAModelName)
{
    phone.setScenarioAfresh(QString());
    phone.setReadyPhone("SER1"); // no properties: no display name
    Phone_List_Wnd finder;
    Run_Finder(finder, [&](Phone_List_Wnd &f) {
        EXPECT_EQ(f.Get_Device_name_Detail(), QString());
        f.test_sms_num->setText("4915112345");
        pressButton(f, "test_sms_send");
        EXPECT_TRUE(serveEventsUntil([&] { return tst_sms_th.load() == 0 && !f.Job_Running(); }));
    });
    QStringList texts;
    for (const testsupport::App_Start &s : phone.starts())
        for (const Sent_Pair &m : s.messages())
            texts << m.second;
    EXPECT_EQ(texts, (QStringList{kSingle_Shot_Mode_Name + " is working for Device Model: ",
                                  kStandard_Mode_Name + " is working for Device Model: ",
                                  kClassic_Mode_Name + " is working for Device Model: "}));
}
