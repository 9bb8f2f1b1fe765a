// The command layer against the stand-in adb at the scaled clock: the
// connection check's outcomes, the install and its retry, the status text,
// pushes and removals, the permission grants, the start requests with
// hostile texts compared at the phone's am, and hung commands.
#include "Adb_Link_Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "core/Text_Functions.h"
#include "platform/ChildProcess.h"
#include "platform/Paths.h"
#include "support/LogCapture.h"
#include "support/Process_Alive.h"

using namespace std::chrono_literals;

namespace {

const QString kMore =
    QStringLiteral("More than one android device detected, please use only one android device at a time.");
const QString kInstallFailed = QStringLiteral(
    "Failed to copy QOVAOMBRIX application in your mobile device.\n\nEither the storage is full or inaccessible.\n\n"
    "If it is already exists, please first uninstall QOVAOMBRIX application from your mobile device.");
const QString kInstallNoAnswer = QStringLiteral(
    "Failed to copy QOVAOMBRIX application in your mobile device.\n\nYour mobile device did not answer in time.\n\n"
    "Please unlock your mobile device and allow the installation if it asks, then reconnect your device and search "
    "again.");


} // namespace

using AdbLink = Adb_Link_Fixture;

TEST_F(AdbLink, ConnectionCheckWithoutInstall)
{
    // out is what the check must leave in its first argument. An empty device means that the
    // selected device is not looked at in that case, while an empty box is a real demand: no box
    // may be shown. The serial ser1 is listed in small letters on purpose, as the device text
    // gives it in capitals.
    struct Case {
        const char *name;
        QList<QPair<QString, QString>> phones;
        bool ok;
        QString out, device, box;
    } cases[] = {
        {"no phone", {}, false, "", "", ""},
        {"one phone", {{"ser1", "device"}}, true, "", "Android Device SER1", ""},
        {"two phones", {{"SER1", "device"}, {"SER2", "device"}}, false, "MORE", "", kMore},
        {"offline", {{"SER1", "offline"}}, false, "", "Android Device SER1\tOFFLINE",
         "Device is offline. please reconnect your device."},
        {"unauthorized", {{"SER1", "unauthorized"}}, false, "", "Android Device SER1\tUNAUTHORIZED", ""},
        {"authorizing", {{"SER1", "authorizing"}}, false, "", "Android Device SER1\tAUTHORIZING", ""},
        {"recovery", {{"SER1", "recovery"}}, false, "", "Android Device SER1\tRECOVERY",
         "Device is in recovery mode. please restart it normally and reconnect your device."},
        {"no permissions",
         {{"SER1", "no permissions (user in plugdev group; are your udev rules wrong?); see "
                   "[http://developer.android.com/tools/device.html]"}},
         false, "", "", "The Android device is attached, but this computer has no permission to use it."},
    };
    for (const Case &c : cases) {
        phone.setScenario(QString());
        phone.setDevices(c.phones);
        // Drops the phone remembered from the case before, and ui.clear its boxes, so that a
        // result or a message cannot be carried from one case into the next.
        link.Forget_Phone();
        ui.clear();
        // Starts with a value that no case expects, which shows that the check sets the text even
        // when it fails.
        QString out = "stale";
        EXPECT_EQ(link.CheckConnection(out, false), c.ok) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
        if (!c.device.isEmpty()) {
            EXPECT_EQ(link.Android_Selected_Device(), c.device) << c.name;
        }
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes().isEmpty()) << c.name;
        } else {
            // Compares the beginning only, since the table gives just the first sentence for the
            // phone without permissions. value(0) yields an empty text if no box came up, so the
            // test fails instead of reading past the end.
            EXPECT_TRUE(boxes().value(0).startsWith(c.box)) << c.name << " " << boxes().value(0).toStdString();
        }
    }
    EXPECT_TRUE(recorded.marks().isEmpty()) << "marks belong to the finder's search only";
    EXPECT_TRUE(troubleshootLog().isEmpty());

    // A run checks the chosen phone: another phone in its place is no phone.
    phone.setScenario(QString());
    phone.setDevices({{"OTHER", "device"}});
    QString out;
    EXPECT_FALSE(link.CheckConnection(out, false, QStringLiteral("SER1")));
    phone.setDevices({{"SER1", "device"}});
    EXPECT_TRUE(link.CheckConnection(out, false, QStringLiteral("SER1")));
    // The phone from the third argument is also the one remembered as chosen when the check has
    // passed.
    EXPECT_EQ(link.Phone_Serial(), QStringLiteral("SER1"));
}

TEST_F(AdbLink, UnauthorisedPhoneWaitsForTheUser)
{
    // The user never allows: the wait's marks, then the log lines.
    phone.setDevices({{"SER1", "unauthorized"}});
    QString out;
    // With true the check goes on towards the install and marks its progress; the test above calls
    // it with false and finds no marks.
    EXPECT_FALSE(link.CheckConnection(out, true));
    EXPECT_EQ(recorded.marks(), (QStringList{"1:Android device found:T", "2:Waiting for user permissions:A",
                                             "2:Still waiting for user permissions, retrying:A"}));
    // The log text ends without a newline and carries the same device text, tab included, that the
    // test above expects from Android_Selected_Device.
    EXPECT_EQ(troubleshootLog(), QStringLiteral("User permissions not found\nAndroid Device SER1\tUNAUTHORIZED"));
    EXPECT_TRUE(boxes().isEmpty());

    // Allowed during the wait: still NO (the finder searches again), no log line.
    Empty_Troubleshoot_File();
    phone.setScenarioAfresh(QString());
    phone.setDevices({{"SER1", "unauthorized"}});
    // The first listing still shows the phone as unauthorized; this entry, numbered 2, is for the
    // reading taken during the wait. The log must stay empty then, though the check itself returns
    // false again.
    phone.setDevices({{"SER1", "device"}}, 2);
    EXPECT_FALSE(link.CheckConnection(out, true));
    EXPECT_TRUE(troubleshootLog().isEmpty());

    // Stop during the wait.
    phone.setScenarioAfresh(QString());
    phone.setDevices({{"SER1", "unauthorized"}});
    // Raises the stop flag from inside the mark that opens the wait, so the stop comes at the same
    // point in each run without a second thread or a sleep. The recorder calls the hook after it
    // has released its lock.
    recorded.onMark = [](const QString &mark) {
        if (mark.startsWith("2:Waiting"))
            Android_Stop_Modem_SRCH = 1;
    };
    // The count below must cover this check alone, so the calls of the two earlier checks are
    // dropped first.
    phone.clearRecords();
    EXPECT_FALSE(link.CheckConnection(out, true));
    // Taken off again so that a later mark does not raise the flag. The flag itself stays at 1
    // until TearDown clears it.
    recorded.onMark = nullptr;
    EXPECT_EQ(recorded.marks().last(), QStringLiteral("3:Stopped:A"));
    EXPECT_EQ(phone.adbCalls().size(), 1) << "the list is not read again";
}

TEST_F(AdbLink, InstallSucceedsOnlyOnASuccessLine)
{
    readyPhone();
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, true));
    // The order matters as much as the commands. The list is read without -s, as no phone is
    // chosen yet. The maker and model are asked for before the install because the log names them,
    // and the two SMS settings are put only after the install has succeeded.
    EXPECT_EQ(commandsFor("SER1"),
              (QStringList{"(no -s) devices", "shell getprop ro.product.manufacturer", "shell getprop ro.product.model",
                           "install -t -r " + apk, "shell settings put global sms_outgoing_check_max_count 1000",
                           "shell settings put global sms_outgoing_check_interval 900000"}));
    const QString log = troubleshootLog();
    // Acme and X1 are the two getprop answers joined by a hyphen. The text after "at" varies, so
    // the beginning is compared alone.
    EXPECT_TRUE(log.startsWith("Install QOVAOmbrix.apk in Acme-X1 at ")) << log.toStdString();
    // The two settings commands are logged one after the other with no newline between them, hence
    // the expected texts that run together.
    EXPECT_TRUE(log.contains("Performing Streamed Install\nSuccess\n\n"
                             "shell settings put global sms_outgoing_check_max_count 1000"
                             "shell settings put global sms_outgoing_check_interval 900000"));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(recorded.marks(), QStringList{"1:Android device found:T"});

    const QString success = QStringLiteral("Performing Streamed Install\nSuccess\n");
    // A reply with a Failure code, which makes the check uninstall the old app and install once
    // more. The error replies in the table below that lack such a code end the check after one
    // try.
    const QString incompatible = QStringLiteral(
        "adb: failed to install QOVAOmbrix.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package "
        "com.RADAZUVOMBRIX signatures do not match previously installed version; ignoring!]\n");
    struct Case {
        const char *name;
        QStringList replies; // the install replies in order (exit 0 for a Success line, else 1)
        bool ok;
        // Counted from the commands sent. An incompatible reply followed by a success gives 2
        // installs and 1 uninstall; a second failure ends there with the same counts, so there is
        // no third try.
        int installs, uninstalls;
        QString box;
    } cases[] = {
        {"failure once, then reinstalled", {incompatible, success}, true, 2, 1, ""},
        {"failure twice", {incompatible, incompatible}, false, 2, 1, kInstallFailed},
        {"cannot read the package: no retry", {"adb: failed to stat QOVAOmbrix.apk: Permission denied\n"}, false, 1, 0,
         kInstallFailed},
        {"no Success line", {"Performing Streamed Install\n"}, false, 1, 0, kInstallFailed},
        {"more than one device", {"error: more than one device/emulator\n"}, false, 1, 0, kMore},
        {"phone lost during the install", {"error: device 'SER1' not found\n"}, false, 1, 0,
         "Mobile device is not ready."},
    };
    for (const Case &c : cases) {
        phone.setScenario(QString());
        readyPhone();
        // Reply i belongs to install number i + 1, so the second entry is used only if the check
        // does retry. The exit status follows the reply: 0 with a Success line, otherwise 1.
        for (int i = 0; i < c.replies.size(); ++i) {
            phone.add("install", c.replies[i], i + 1);
            phone.add("exit.install", Has_Success_Line(c.replies[i]) ? "0" : "1", i + 1);
        }
        phone.clearRecords();
        ui.clear();
        Empty_Troubleshoot_File();
        // The recorder has no reset and gathers marks over the cases. Remembering the count lets
        // mid pick out those of this case.
        const qsizetype before = recorded.marks().size();
        EXPECT_EQ(link.CheckConnection(out, true), c.ok) << c.name;
        int installs = 0, uninstalls = 0;
        for (const QString &cmd : commandsFor("SER1")) {
            // Each comparison adds 0 or 1. The blank after install and the match at the start keep
            // the uninstall command, which begins with shell pm, out of the first count.
            installs += cmd.startsWith("install ");
            uninstalls += cmd == QLatin1String("shell pm uninstall com.RADAZUVOMBRIX");
        }
        EXPECT_EQ(installs, c.installs) << c.name;
        EXPECT_EQ(uninstalls, c.uninstalls) << c.name;
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes().isEmpty()) << c.name;
        } else {
            EXPECT_EQ(boxes(), QStringList{c.box}) << c.name;
        }
        const QStringList marks = recorded.marks().mid(before);
        // The failed mark goes with the failures except one: when more than one device is
        // reported, the box alone tells the user. So four of the six cases expect the mark.
        EXPECT_EQ(marks.contains("3:Connection Failed:C"), !c.ok && c.box != kMore) << c.name;
        if (c.uninstalls) {
            EXPECT_TRUE(troubleshootLog().contains("Uninstall QOVAOmbrix.apk\nSuccess\n")) << c.name;
        }
        // The log holds the reply of the last try, which after a retry is the second one.
        if (c.box == kInstallFailed) {
            EXPECT_TRUE(troubleshootLog().contains("Connection Failed\n" + c.replies.last())) << c.name;
        }
    }
}

TEST_F(AdbLink, AnInstallThePhoneDoesNotAnswerSaysSo)
{
    const QString incompatible = QStringLiteral("adb: failed to install QOVAOmbrix.apk: Failure [INSTALL_FAILED]\n");
    struct Case {
        const char *name;
        QList<QPair<QString, QString>> scenario;
        bool settingsPut; // a phone that did not answer the install is not held to two more time-outs
    } cases[] = {
        {"the install hangs", {{"hang.install", "1"}}, false},
        {"the uninstall after a failure hangs",
         {{"install", incompatible}, {"exit.install", "1"}, {"hang.pm.uninstall", "1"}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        phone.setScenarioAfresh(QString());
        readyPhone();
        for (const auto &entry : c.scenario)
            phone.add(entry.first, entry.second);
        phone.clearRecords();
        ui.clear();
        Empty_Troubleshoot_File();
        const qsizetype before = recorded.marks().size();
        QString out;
        EXPECT_FALSE(link.CheckConnection(out, true));
        EXPECT_EQ(boxes(), QStringList{kInstallNoAnswer});
        EXPECT_TRUE(recorded.marks().mid(before).contains("3:Connection Failed:C"));
        EXPECT_TRUE(troubleshootLog().contains("Connection Failed\n"));
        int installs = 0, settings = 0;
        for (const QString &cmd : commandsFor("SER1")) {
            installs += cmd.startsWith("install ");
            settings += cmd.startsWith("shell settings put");
        }
        EXPECT_EQ(installs, 1) << "no second install after no answer";
        EXPECT_EQ(settings, c.settingsPut ? 2 : 0);
    }
}

TEST_F(AdbLink, MissingCompanionAppIsNamedWithItsFolder)
{
    // SetUp wrote this file, so each other test has a package to install. Without it the check
    // must stop before an install is sent, and the box must name both the file and the folder
    // where it was expected.
    QFile::remove(apk);
    readyPhone();
    QString out;
    EXPECT_FALSE(link.CheckConnection(out, true));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].contains("QOVAOmbrix.apk"));
    EXPECT_TRUE(boxes()[0].contains(data.resources()));
    for (const QString &cmd : commandsFor("SER1"))
        EXPECT_FALSE(cmd.startsWith("install")) << cmd.toStdString();
    EXPECT_EQ(recorded.marks(), (QStringList{"1:Android device found:T", "3:Connection Failed:C"}));
}

TEST_F(AdbLink, EveryCommandNamesThePhoneAndPathsWithBlanksStayWhole)
{
    // The data folder lies under ".../QOVA Ombrix/".
    const QString support = data.root() + "/share/QOVA Ombrix";
    // The folder has to be set before Set_Data_Paths, which works out the paths from it, and both
    // before Create_Folder, which needs the new Created_Resource_Path.
    platform::Paths::setAppSupportFolder(support);
    Set_Data_Paths();
    Create_Folder(Created_Resource_Path);
    readyPhone();
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, true));
    link.Send_Permission_Command_To_Phone();
    QFile local(Created_Resource_Path + "/qovasms.txt");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("+4477,~$^'hello\r\n");
    local.close();
    // Pushed before the clean-up call below, so that its removal from the phone can be seen; a
    // file that was never there would pass that check for nothing.
    EXPECT_TRUE(link.Save_File_To_Phone_Storage("qovasms.txt", false));
    link.Send_DEL_File_Command_To_Phone();
    link.Get_Android_Device_Status();
    // Called without naming a phone, and yet the serial is expected in front of the command: the
    // command layer adds it.
    link.ExecuteExternalFile("adb", {"get-serialno"});

    const auto calls = phone.adbCalls();
    // Guards the loop below, which would pass without checking anything if few or no commands had
    // been recorded.
    ASSERT_GT(calls.size(), 10);
    bool pushed = false;
    // The devices command is left out because it lists the attached phones and addresses none of
    // them.
    for (const auto &c : calls) {
        if (c.args.value(0) == QLatin1String("devices"))
            continue;
        EXPECT_EQ(c.args.mid(0, 2), (QStringList{"-s", "SER1"})) << c.args.join(' ').toStdString();
        if (c.args.value(2) == QLatin1String("push")) {
            // The local path is one argument although it contains a blank. It must arrive whole
            // and without added quotes, since no shell on this computer splits the words.
            EXPECT_EQ(c.args, (QStringList{"-s", "SER1", "push", Created_Resource_Path + "/qovasms.txt",
                                           "/sdcard/qovasms.txt"}));
            EXPECT_TRUE(c.args[3].contains("QOVA Ombrix/"));
            pushed = true;
        }
    }
    EXPECT_TRUE(pushed);
    // The phone had the file until the clean-up removed it.
    EXPECT_FALSE(QFileInfo::exists(phone.phoneFile("/sdcard/qovasms.txt")));
    QStringList removes;
    for (const auto &c : phone.phoneCalls())
        if (c.program == QLatin1String("rm"))
            removes << c.args.join(' ');
    // Both names are removed although only qovasms.txt was pushed, so the clean-up does not depend
    // on what this run has sent.
    EXPECT_EQ(removes, (QStringList{"/sdcard/qovasms.txt", "/sdcard/message.txt"}));
    // SetUp put this to 1, so a 0 shows that one of the calls above has cleared it.
    EXPECT_EQ(file_saved_once.load(), 0);
    // The support folder is set for the whole process and not for this fixture, so it is put back
    // for the tests that follow.
    platform::Paths::setAppSupportFolder(data.appSupport());
}

TEST_F(AdbLink, PermissionGrantsFollowTheSdkLevelAndResetNothing)
{
    // The level is a text because the phone's answer may not be a number. Level 30 gets the
    // runtime grants and the storage access; 22 comes before runtime permissions, which Android
    // has had since 23. An answer such as "error: closed" is treated like the old level, and the
    // app is started all the same.
    struct Case {
        const char *sdk;
        QStringList tools;
    } cases[] = {
        {"30",
         {"pm grant com.RADAZUVOMBRIX android.permission.RECEIVE_SMS",
          "pm grant com.RADAZUVOMBRIX android.permission.SEND_SMS",
          "pm grant com.RADAZUVOMBRIX android.permission.READ_EXTERNAL_STORAGE",
          "pm grant com.RADAZUVOMBRIX android.permission.WRITE_EXTERNAL_STORAGE",
          "pm grant com.RADAZUVOMBRIX android.permission.READ_PHONE_STATE",
          "appops set --uid com.RADAZUVOMBRIX MANAGE_EXTERNAL_STORAGE allow", "am clear-debug-app",
          "am start -a android.intent.category.MAIN -e SENDPARAM -n com.RADAZUVOMBRIX/.SMS"}},
        {"22", {"am clear-debug-app", "am start -a android.intent.category.MAIN -e SENDPARAM -n com.RADAZUVOMBRIX/.SMS"}},
        {"error: closed", {"am clear-debug-app", "am start -a android.intent.category.MAIN -e SENDPARAM -n com.RADAZUVOMBRIX/.SMS"}},
    };
    for (const Case &c : cases) {
        phone.setScenario(QString());
        phone.setReadyPhone("SER1", {{"ro.build.version.sdk", c.sdk}});
        QString out;
        ASSERT_TRUE(link.CheckConnection(out, false));
        // Drops what the connection check ran, so the list below holds the calls of the permission
        // command alone.
        phone.clearRecords();
        link.Send_Permission_Command_To_Phone();
        QStringList tools;
        for (const auto &call : phone.phoneCalls())
            if (call.program != QLatin1String("getprop"))
                tools << call.program + ' ' + call.args.join(' ');
        // The whole list is compared, not searched, so an added command that resets or revokes
        // something would fail here as surely as a lost grant.
        EXPECT_EQ(tools, c.tools) << c.sdk;
        const auto starts = phone.starts();
        ASSERT_EQ(starts.size(), 1);
        // am takes the word after the key as its value, so in "-e SENDPARAM -n
        // com.RADAZUVOMBRIX/.SMS" the -n becomes the value of SENDPARAM. The last word then stands
        // alone, and am reads it as the component because of its slash.
        EXPECT_EQ(starts[0].extras.value("SENDPARAM"), QStringLiteral("-n"));
        EXPECT_EQ(starts[0].component, QStringLiteral("com.RADAZUVOMBRIX/.SMS"));
        EXPECT_TRUE(starts[0].messages().isEmpty());
    }
}

TEST_F(AdbLink, HostileTextsReachTheCompanionAppUnchanged)
{
    readyPhone();
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, false));
    // The texts pass through the phone's shell and then through am, so they try both: quotes,
    // substitutions, separators and backslashes for the shell, and words shaped like options for
    // am. If "-n com.other/.App" were not kept as one value, it would start a different app.
    const QStringList messages{
        "Tom & Jerry (2)", "it's \"quoted\"", "$(reboot) `reboot` $HOME ${PATH}", "a; rm -rf / | cat < x > y &",
        "C:\\path\\to\\file \\n \\\\", "5$ each", "line one\nline two\r\nline three", "emoji \xF0\x9F\x98\x80 \xE2\x9C\x93",
        "'", "''", "-n com.other/.App", "--es MSG injected", "* ? [a-z] ~ #comment", "tab\there", "\xD0\x9F\xD1\x80\xD0\xB8", "  edge blanks \n",
    };
    // The numbers are used in turn, so the 16 texts meet each of them four times. They hold quotes
    // and substitutions too, and must arrive just as unchanged as the message.
    const QStringList numbers{"+447700900123", "0044 (7700) 900-123", "12'3;id", "$(id)"};
    // Begun after the connection check, so the search at the end covers the lines logged while the
    // texts were sent.
    testsupport::LogCapture log;
    int k = 0;
    for (const QString &m : messages) {
        const QString number = numbers[k++ % numbers.size()];
        const Adb_Reply r = link.Send_AN_MSG_Request(number, m);
        EXPECT_FALSE(Start_Request_Failed(r)) << m.toStdString();
        const auto starts = phone.starts();
        ASSERT_FALSE(starts.isEmpty());
        const auto sent = starts.last().messages();
        // Exactly one pair of number and text; a message split at a line break or a quote would
        // show here as a different count.
        ASSERT_EQ(sent.size(), 1) << m.toStdString();
        EXPECT_EQ(sent[0].first, number);
        EXPECT_EQ(sent[0].second, m) << m.toStdString();
        EXPECT_EQ(starts.last().component, QStringLiteral("com.RADAZUVOMBRIX/.SMS"));
    }
    // The connection check without an install starts nothing, so the number of starts equals the
    // number of texts if none was sent twice.
    EXPECT_EQ(phone.starts().size(), messages.size()) << "one try each";
    // A message of blanks only: the number alone (the app reads message.txt).
    link.Send_AN_MSG_Command("+4477", "   \n ", false);
    const testsupport::App_Start last = phone.starts().last();
    EXPECT_EQ(last.extras.keys(), QStringList{"NUM"});
    // The contents of messages must stay out of the log. One of the texts is a single quote mark,
    // so not even a lone quote may appear in a line logged during the sends.
    for (const QString &line : log.lines())
        for (const QString &m : messages)
            EXPECT_FALSE(line.contains(Trim_Str(m))) << line.toStdString();
}

TEST_F(AdbLink, StatusText)
{
    EXPECT_EQ(link.Get_Android_Device_Status(), QStringLiteral("Android device status:\n\nNo device found."));
    readyPhone("ser1");
    // No settings line yet, because nothing has put the two values on the phone. The serial is
    // shown in capitals here as well.
    EXPECT_EQ(link.Get_Android_Device_Status(), QStringLiteral("Android device status:\n\nConnected:\nSER1"));
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, true)); // puts both settings
    // The numbers are the two settings that the install step has just put, read back from the
    // phone: 1000 for the count and 900000 for the interval.
    EXPECT_EQ(link.Get_Android_Device_Status(),
              QStringLiteral("Android device status:\n\nConnected:\nSER1\n(1000 / 900000)"));
    phone.setScenario(QString());
    phone.setDevices({{"SER1", "unauthorized"}});
    EXPECT_EQ(link.Get_Android_Device_Status(),
              QStringLiteral("Android device status:\n\nSER1\tUNAUTHORIZED\nNot connected properly, Please reconnect your device."));
    // One ready phone beside an offline one still gives the settings line, whose values outlast
    // the cleared scenario. The offline one counts as a second device, so the warning follows.
    phone.setDevices({{"SER1", "device"}, {"SER2", "offline"}});
    EXPECT_EQ(link.Get_Android_Device_Status(),
              "Android device status:\n\nConnected:\nSER1\nSER2\tOFFLINE\n(1000 / 900000)\n\n" + kMore);
}

TEST_F(AdbLink, PushesNeedAnAbsoluteFolderAndACleanReply)
{
    readyPhone();
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, false));
    QFile local(Created_Resource_Path + "/message.txt");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("body");
    local.close();
    EXPECT_TRUE(link.Save_File_To_Phone_Storage("message.txt", true));
    EXPECT_EQ(testsupport::TempDataFolder::readFile(phone.phoneFile("/sdcard/message.txt")), QByteArray("body"));
    EXPECT_TRUE(troubleshootLog().startsWith("/sdcard/message.txt\n"));

    // key and value are one entry of the phone's script, and a filled exit adds the status of the
    // push. The third case pairs a reply that sounds like success with status 1, so the text alone
    // must not decide. The last two give a storage folder without a leading slash, and an empty
    // one.
    struct Case {
        const char *name, *key, *value, *exit;
    } failures[] = {
        {"failed to copy", "push", "adb: error: failed to copy 'm' to '/sdcard/message.txt': remote Read-only file system\n", "1"},
        {"feature set", "push", "adb: error: failed to get feature set: device offline\n", "1"},
        {"exit status alone", "exit.push", "", ""},
        {"relative storage", "storage", "sdcard", ""},
        {"no storage", "storage", "", ""},
    };
    for (const Case &c : failures) {
        phone.setScenario(QString());
        readyPhone();
        if (QLatin1String(c.key) == QLatin1String("exit.push")) {
            phone.add("push", "1 file pushed\n");
            phone.add("exit.push", "1");
        } else {
            phone.add(c.key, c.value);
            if (*c.exit)
                phone.add("exit.push", c.exit);
        }
        Empty_Troubleshoot_File();
        phone.clearRecords();
        EXPECT_FALSE(link.Save_File_To_Phone_Storage("message.txt", true)) << c.name;
        EXPECT_TRUE(troubleshootLog().endsWith("Failed to access storage")) << c.name;
        // With no absolute folder the push must not even be tried; an error from a push sent to a
        // wrong place would not be enough.
        if (QLatin1String(c.key) == QLatin1String("storage")) {
            for (const QString &cmd : commandsFor("SER1"))
                EXPECT_FALSE(cmd.startsWith("push")) << c.name;
        }
    }

    // Legacy storage: pushed and removed twice; the first push decides.
    phone.setScenario(QString());
    readyPhone();
    phone.setStorage("/storage/emulated/legacy");
    // The second folder is created first so that the copy pushed to it has somewhere to land.
    QDir().mkpath(phone.phoneFile("/storage/emulated/0"));
    phone.clearRecords();
    EXPECT_TRUE(link.Save_File_To_Phone_Storage("message.txt", false));
    EXPECT_TRUE(QFileInfo::exists(phone.phoneFile("/storage/emulated/0/message.txt")));
    link.Send_DEL_File_Command_To_ADB("message.txt");
    QStringList pushesAndRemoves;
    for (const QString &cmd : commandsFor("SER1"))
        if (cmd.startsWith("push") || cmd.startsWith("shell rm"))
            pushesAndRemoves << cmd.section(' ', -1);
    // The last word of each command is its target on the phone. Those of rm carry quotes because
    // adb shell hands the line to the phone's shell, while push takes the path as a plain
    // argument.
    EXPECT_EQ(pushesAndRemoves, (QStringList{"/storage/emulated/legacy/message.txt", "/storage/emulated/0/message.txt",
                                             "'/storage/emulated/legacy/message.txt'", "'/storage/emulated/0/message.txt'"}));
}

TEST_F(AdbLink, AHungAdbIsKilledAtItsTimeOutAndAtStop)
{
    readyPhone();
    QString out;
    ASSERT_TRUE(link.CheckConnection(out, false));
    // Time-out: 30 s through the scaled clock, its real-time floor here.
    testsupport::LogCapture log;
    phone.add("hang.get-serialno", "term");
    // A command that runs out of time gives an empty text, the same as one without output; the log
    // is where the difference can be seen.
    EXPECT_EQ(link.ExecuteExternalFile("adb", {"get-serialno"}), QString());
    EXPECT_TRUE(log.contains("adb get-serialno: timed out"));
    auto calls = phone.adbCalls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_FALSE(calls.last().ended()) << "killed before it could answer";
    // Looks at the process itself, as returning early while the hung adb lived on would satisfy
    // the checks before this one.
    EXPECT_FALSE(testsupport::processAlive(calls.last().pid));

    // Stop: an install (300 s) ends at once.
    phone.add("hang.install", "1");
    // The pause is real time and not scaled, to let the install start and hang before the flag
    // goes up. From here to the join only EXPECT is used: an ASSERT that returned early would
    // destroy a joinable thread, which ends the program.
    std::thread stopper([] {
        std::this_thread::sleep_for(300ms);
        Android_Stop_Modem_SRCH = 1;
    });
    EXPECT_FALSE(link.CheckConnection(out, true));
    stopper.join();
    EXPECT_TRUE(log.contains(QStringLiteral("adb install -t -r %1: stopped").arg(apk)));
    calls = phone.adbCalls();
    // The install is still the last command, so the stop has led neither to an uninstall nor to a
    // second try. No box is shown either, as a stop is the user's own wish and not a failure.
    ASSERT_TRUE(calls.last().args.contains("install"));
    EXPECT_FALSE(calls.last().ended());
    EXPECT_FALSE(testsupport::processAlive(calls.last().pid));
    EXPECT_TRUE(boxes().isEmpty());
    // While the stop flag stands, commands return at once without output.
    EXPECT_EQ(link.Get_Android_Device_List(), QString());
}

TEST_F(AdbLink, NoAdbMeansNoPhone)
{
    // With no program to run, the check must end quietly like one that finds no phone: no box and
    // no recorded command.
    QFile::remove(data.resources() + "/adb");
    QString out;
    EXPECT_EQ(link.Get_Android_Device_List(), QString());
    EXPECT_FALSE(link.CheckConnection(out, true));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(phone.adbCalls().isEmpty());
}

TEST(RealAdb, VersionNeedsNoPhone)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/adb")).isExecutable())
        GTEST_SKIP() << "Debian's adb is not installed";
    testsupport::TempDataFolder data;
    platform::Paths::setSystemAdb(QStringLiteral("/usr/bin/adb"));
    // The new data folder has no adb of its own, so the system path is the one chosen. Asserted,
    // since the commands below would otherwise run a different program.
    ASSERT_EQ(platform::Paths::adbExecutable(), QStringLiteral("/usr/bin/adb"));
    // A private server port, and no server left behind.
    const QString port = QString::number(20000 + (QCoreApplication::applicationPid() % 20000));
    // The port lies between 20000 and 39999 and follows from the pid: 41234 gives 20000 + 1234 =
    // 21234. This keeps the test away from a server that the user may be running on the usual
    // port.
    const platform::ChildResult v =
        platform::ChildProcess::run(platform::Paths::adbExecutable(), {"-P", port, "version"}, 30s);
    platform::ChildProcess::run(platform::Paths::adbExecutable(), {"-P", port, "kill-server"}, 30s);
    // Points the system path at nothing again, so that later tests in this process do not pick up
    // the installed adb. The result is judged after this, with the server already told to end.
    platform::Paths::setSystemAdb(QStringLiteral("/nonexistent/system-adb"));
    EXPECT_TRUE(v.exitedOk());
    EXPECT_TRUE(v.output.startsWith("Android Debug Bridge version")) << v.output.toStdString();
}
