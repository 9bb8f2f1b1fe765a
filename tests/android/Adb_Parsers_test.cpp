// The command layer's pure readers of adb output, on tables of what Debian's
// adb 29 prints, and the phone command lines it builds.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "android/Adb_Phone_Link.h"
#include "android/Phone_Properties.h"

// GoogleTest finds this overload by argument-dependent lookup when a QString comparison fails.
// Without it the report falls back on a generic dump of the string's contents. The quotes make an
// empty string or a trailing space visible.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Each row feeds one complete adb reply to Parse_Device_List. Only what follows the "List of
// devices attached" header may yield phones, so a serial line without the header gives none, and
// daemon lines ahead of the header are skipped.
TEST(AdbParsers, DeviceListIsReadFromItsHeaderBlock)
{
    // This state contains spaces, colons and brackets, so a reader that split on blanks instead of
    // the tab would cut it short. The same string builds the input and the expected state.
    const QString noPerm = QStringLiteral(
        "no permissions (user in plugdev group; are your udev rules wrong?); see "
        "[http://developer.android.com/tools/device.html]");
    struct Case {
        const char *name;
        QString output;
        // Tells an answer that lists no phones from one that is no list at all: the "none" row
        // expects true with no devices, the "empty" row false with no devices.
        bool header;
        QList<Adb_Device> devices;
    } cases[] = {
        {"none", "List of devices attached\n\n", true, {}},
        {"daemon start-up lines first",
         "* daemon not running; starting now at tcp:5037\n* daemon started successfully\nList of devices "
         "attached\n0123456789ABCDEF\tdevice\n\n",
         true,
         {{"0123456789ABCDEF", "device"}}},
        {"no header: no phone", "0123456789ABCDEF\tdevice\n", false, {}},
        {"daemon failure", "* cannot start server on remote host\nerror: cannot connect to daemon at tcp:5037: "
                           "Connection refused\n",
         false,
         {}},
        {"empty", "", false, {}},
        {"two phones", "List of devices attached\nSER1\tdevice\nemulator-5554\toffline\n\n", true,
         {{"SER1", "device"}, {"emulator-5554", "offline"}}},
        {"unauthorized, CR LF", "List of devices attached\r\nR58M\tunauthorized\r\n\r\n", true,
         {{"R58M", "unauthorized"}}},
        {"no permissions", "List of devices attached\n????????????\t" + noPerm + "\n\n", true,
         {{"????????????", noPerm}}},
        {"network serial", "List of devices attached\n192.168.1.5:5555\tdevice\n", true,
         {{"192.168.1.5:5555", "device"}}},
    };
    for (const Case &c : cases) {
        const Adb_Device_List l = Parse_Device_List(c.output);
        EXPECT_EQ(l.header, c.header) << c.name;
        // The sizes must match before the loop below indexes both lists, since a shorter expected
        // list would be read past its end. A mismatch ends the whole test, later rows included.
        ASSERT_EQ(l.devices.size(), c.devices.size()) << c.name;
        for (qsizetype i = 0; i < l.devices.size(); ++i) {
            EXPECT_EQ(l.devices[i].serial, c.devices[i].serial) << c.name;
            EXPECT_EQ(l.devices[i].state, c.devices[i].state) << c.name;
        }
        if (!c.header) {
            EXPECT_TRUE(l.block.isEmpty()) << c.name;
        }
    }
    // The block is the text after the header without the closing blank lines, so two phones'
    // replies can be compared as plain text.
    EXPECT_EQ(Parse_Device_List("List of devices attached\nSER1\tdevice\n\n").block, QStringLiteral("SER1\tdevice"));

    // The serial is put in capitals, ser1 becoming SER1. The plain "device" state adds nothing,
    // while another state follows a tab, also in capitals, and a device with no serial and no
    // state gives an empty text.
    EXPECT_EQ(Device_Text({"ser1", "device"}), QStringLiteral("Android Device SER1"));
    EXPECT_EQ(Device_Text({"SER1", "unauthorized"}), QStringLiteral("Android Device SER1\tUNAUTHORIZED"));
    EXPECT_EQ(Device_Text({}), QString());
    EXPECT_TRUE(Awaiting_Authorisation("unauthorized"));
    EXPECT_TRUE(Awaiting_Authorisation("authorizing"));
    EXPECT_FALSE(Awaiting_Authorisation("device"));
}

// Covers the functions that judge a reply. Some look at the text alone, while Start_Request_Failed
// and Push_Succeeded take an Adb_Reply and weigh its exit status too.
TEST(AdbParsers, ErrorMarksSuccessLinesAndStartReplies)
{
    // The error need not open the reply: in the last entry it comes on the second line, after a
    // daemon message.
    for (const char *lost : {"error: no devices/emulators found", "error: device 'SER1' not found",
                             "error: more than one device/emulator", "error: device offline",
                             "error: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set",
                             "error: insufficient permissions for device: user in plugdev group; are your udev rules wrong?",
                             "error: protocol fault (couldn't read status): Connection reset by peer",
                             "* cannot start server on remote host\nerror: cannot connect to daemon at tcp:5037"})
        EXPECT_TRUE(Adb_Reply_Says_Phone_Lost(QString::fromUtf8(lost))) << lost;
    // An empty reply and the word "null" are ordinary answers here and must not be taken for a
    // lost phone.
    for (const char *fine : {"Starting: Intent { act=android.intent.category.MAIN cmp=com.RADAZUVOMBRIX/.SMS }",
                             "Performing Streamed Install\nSuccess", "", "/sdcard", "null"})
        EXPECT_FALSE(Adb_Reply_Says_Phone_Lost(QString::fromUtf8(fine))) << fine;

    // Success must stand as a whole line, wherever it comes in the reply and with either line
    // ending. That is why "NoSuccess" is refused below.
    EXPECT_TRUE(Has_Success_Line("Performing Streamed Install\nSuccess\n"));
    EXPECT_TRUE(Has_Success_Line("Success\r\n"));
    EXPECT_FALSE(Has_Success_Line("adb: failed to install /r/QOVAOmbrix.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: "
                                  "Package com.RADAZUVOMBRIX signatures do not match]"));
    EXPECT_FALSE(Has_Success_Line("adb: failed to stat /r/QOVAOmbrix.apk: No such file or directory"));
    EXPECT_FALSE(Has_Success_Line("NoSuccess"));
    EXPECT_FALSE(Has_Success_Line(""));

    // Builds the reply of a command that was started and ended by itself. The exit status defaults
    // to 0, so a row that passes only text is judged on that text alone.
    const auto reply = [](const char *out, int exit = 0) {
        Adb_Reply r;
        r.output = QString::fromUtf8(out);
        r.started = true;
        r.exit_status = exit;
        return r;
    };
    EXPECT_FALSE(Start_Request_Failed(reply("Starting: Intent { act=android.intent.category.MAIN "
                                            "cmp=com.RADAZUVOMBRIX/.SMS (has extras) }\n")));
    // These replies all carry exit status 0, so the failure has to be recognised from the wording.
    // A warning that the activity was not started counts as a failure too.
    for (const char *bad : {"Starting: Intent { cmp=com.RADAZUVOMBRIX/.SMS }\nError type 3\nError: Activity class "
                            "{com.RADAZUVOMBRIX/com.RADAZUVOMBRIX.SMS} does not exist.",
                            "Warning: Activity not started, its current task has been brought to the front",
                            "java.lang.SecurityException: Permission Denial: starting Intent { cmp=com.RADAZUVOMBRIX/.SMS }",
                            "error: device 'SER1' not found", "/system/bin/sh: am: cannot execute"})
        EXPECT_TRUE(Start_Request_Failed(reply(bad))) << bad;
    // The reverse case: the text looks like a normal start, and only the exit status of 1 shows
    // the failure.
    EXPECT_TRUE(Start_Request_Failed(reply("Starting: Intent { }", 1)));
    // A timed-out command has no error text and exit status 0 here, so the timed_out flag alone
    // must make it a failure.
    Adb_Reply killed = reply("");
    killed.timed_out = true;
    EXPECT_TRUE(Start_Request_Failed(killed));

    Adb_Reply pushed = reply("/x/qovasms.txt: 1 file pushed, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n");
    EXPECT_TRUE(Push_Succeeded(pushed));
    EXPECT_FALSE(Push_Succeeded(reply("adb: error: failed to copy '/x/q' to '/sdcard/q': remote Read-only file system", 1)));
    // With exit status 0, the push still fails because no pushed file is reported. The next check
    // has the right text but exit status 1, so both conditions are needed.
    EXPECT_FALSE(Push_Succeeded(reply("adb: error: failed to get feature set: device offline")));
    EXPECT_FALSE(Push_Succeeded(reply("1 file pushed", 1)));
}

TEST(AdbParsers, ReplyFilters)
{
    using L = Adb_Phone_Link;
    // A good reply comes back unchanged, its line end included. An error reply becomes an empty
    // string, whatever the case of the word "error".
    EXPECT_EQ(L::Check_Command_Response_Is_Valid("Acme\n"), QStringLiteral("Acme\n"));
    EXPECT_EQ(L::Check_Command_Response_Is_Valid("error: device offline"), QString());
    EXPECT_EQ(L::Check_Command_Response_Is_Valid("ERROR"), QString());
    EXPECT_EQ(L::Check_Command_Response_Is_Valid("No device connected"), QString());
    EXPECT_EQ(L::Check_Command_Response_Is_Valid("error: no devices/emulators found"), QString());

    // The value is what follows the first equals sign, less the trailing carriage return. Later
    // equals signs belong to the value, so "a=b=c" gives "b=c", and a value that is itself an
    // error message gives nothing.
    EXPECT_EQ(L::Android_Device_Details("shell getprop ro.product.model=X1\r"), QStringLiteral("X1"));
    EXPECT_EQ(L::Android_Device_Details("a=b=c"), QStringLiteral("b=c"));
    EXPECT_EQ(L::Android_Device_Details("no equals sign"), QString());
    EXPECT_EQ(L::Android_Device_Details("key=Error: x"), QString());

    EXPECT_TRUE(L::Find_Error_In_Stat_Activity("Error: Activity class {x} does not exist."));
    EXPECT_TRUE(L::Find_Error_In_Stat_Activity("/system/bin/sh: -n: permission denied"));
    EXPECT_TRUE(L::Find_Error_In_Stat_Activity("cannot bind"));
    EXPECT_FALSE(L::Find_Error_In_Stat_Activity("Starting: Intent { cmp=com.RADAZUVOMBRIX/.SMS }"));

    // Only the shape is checked: two-digit day, three-letter English-style month, four-digit year,
    // two spaces, then the time with AM or PM.
    const QString date = L::Get_Date_Time_Val();
    EXPECT_TRUE(QRegularExpression("^\\d\\d-[A-Z][a-z]{2}-\\d{4}  \\d\\d:\\d\\d:\\d\\d (AM|PM)$").match(date).hasMatch())
        << date.toStdString();
}

TEST(AdbParsers, PhoneCommandLinesQuoteEveryValue)
{
    EXPECT_EQ(Quote_For_Phone_Shell("abc"), QStringLiteral("'abc'"));
    // A single quote cannot be escaped inside a single-quoted shell string, so the text is closed,
    // an escaped quote added and the quoting opened again.
    EXPECT_EQ(Quote_For_Phone_Shell("it's"), QStringLiteral("'it'\\''s'"));
    // An empty value must still be an argument of its own; with no quotes the shell would drop it
    // and the next option would be taken as the value.
    EXPECT_EQ(Quote_For_Phone_Shell(""), QStringLiteral("''"));
    // The NUL is left out, since it would end the command line early wherever that is handled as a
    // C string.
    EXPECT_EQ(Quote_For_Phone_Shell(QStringLiteral("a") + QChar(u'\0') + "b"), QStringLiteral("'ab'"));
    EXPECT_EQ(Start_Line_Without_Extras(), QStringLiteral("am start -a android.intent.category.MAIN -n com.RADAZUVOMBRIX/.SMS"));
    EXPECT_EQ(Start_Line_With_Sendparam(),
              QStringLiteral("am start -a android.intent.category.MAIN -e SENDPARAM -n com.RADAZUVOMBRIX/.SMS"));
    EXPECT_EQ(Start_Line_For_Number("+4477"),
              QStringLiteral("am start -a android.intent.category.MAIN -e NUM '+4477' -n com.RADAZUVOMBRIX/.SMS"));
    // Unquoted, the ampersand would make the phone's shell run the first part in the background
    // and treat Jerry as a second command.
    EXPECT_EQ(Start_Line_For_Number_And_Message("+4477", "Tom & Jerry"),
              QStringLiteral("am start -a android.intent.category.MAIN -e NUM '+4477' --es MSG 'Tom & Jerry' -n "
                             "com.RADAZUVOMBRIX/.SMS"));
}
