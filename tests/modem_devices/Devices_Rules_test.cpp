/*
 * Checks the plain rules behind the modem device windows: cleaning of service centre and test
 * numbers, texts built from port records, replacing and reading those records, choosing and
 * numbering test cases, the test history string, and the bytes of a saved report. The tests mostly
 * build small local inputs and compare whole results, so a change in spacing, order or line
 * endings shows up as a failure. History strings and case rows are tested in both directions,
 * since a status written by one function must be found again by another. The last test works on
 * the shared port_det_str_array, which it fills and empties while holding port_det_mutex.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/Test_Cases.h"
#include "modem_devices/Test_Report.h"

namespace {

// Builds an unticked record whose COM_PORT is derived from its path, as with "/dev/ttyUSB0" giving
// "USB0". The extra key is set only when it is named, so a record made from a path alone really
// lacks keys such as "Model", which the missing-key checks below rely on.
PortRecordRef Rec(const QString &path, const QString &key = QString(), const QString &value = QString())
{
    auto r = std::make_shared<PortRecord>();
    r->set(QStringLiteral("State"), false);
    r->set(QStringLiteral("COM_PORT"), Port_Name_From_Path(path));
    r->set(QStringLiteral("PORT_DETAL"), path);
    if (!key.isEmpty())
        r->set(key, value);
    return r;
}

} // namespace

// Separators such as spaces, brackets, hyphens, dots and commas are dropped before the number is
// judged, but a tab or a letter rejects it. The limit is 20 characters after cleaning, with the
// "+" counted: "+" and 19 digits pass, "+" and 20 digits do not.
TEST(ServiceCentreCheck, TableOfNumbers)
{
    struct Case {
        const char *typed;
        bool valid;
        const char *stored;
    } cases[] = {
        {"+4479 1234 5678", true, "+447912345678"},
        {"0044 (79) 12-34.56,78", true, "00447912345678"},
        {"[+65] 9000 0001", true, "+6590000001"}, // the bracket goes, so the "+" is first
        {"12345678901234567890", true, "12345678901234567890"},
        {"123456789012345678901", false, ""},
        {"+1234567890123456789", true, "+1234567890123456789"},
        {"+12345678901234567890", false, ""}, // 21 characters
        {"12+34", false, ""},
        {"++12", false, ""},
        {"+", false, ""},   // a lone "+" is no service centre
        {"   ", false, ""},
        {"", false, ""},
        {"12a3", false, ""},
        {"12\t3", false, ""},
        {" 1234 ", true, "1234"},
        {"00", true, "00"},
    };
    for (const auto &c : cases) {
        // The marker text proves that a rejected number leaves the caller's string alone: a failed
        // check must neither empty it nor store a half-cleaned value.
        QString cleaned = QStringLiteral("untouched");
        EXPECT_EQ(Check_SMSC_Number(QString::fromUtf8(c.typed), &cleaned), c.valid) << c.typed;
        EXPECT_EQ(cleaned, c.valid ? QString::fromUtf8(c.stored) : QStringLiteral("untouched")) << c.typed;
    }
}

TEST(ServiceCentreCheck, TestNumbersAreCleanedLikeRecipients)
{
    QString cleaned;
    ASSERT_TRUE(Check_Test_Number(QStringLiteral(" +44 7911-123 456 "), &cleaned));
    EXPECT_EQ(cleaned, QStringLiteral("+447911123456"));
    // The output pointer may be left out when just the verdict is wanted.
    EXPECT_FALSE(Check_Test_Number(QStringLiteral("")));
    EXPECT_FALSE(Check_Test_Number(QStringLiteral("+")));
    EXPECT_FALSE(Check_Test_Number(QStringLiteral("07+911")));
}

// The supported modes arrive as a list with semicolons around each name. Two modes are joined with
// " & ", while "NONE" and a null string both read "None".
TEST(PortDetails, SupportedModeTextAndDetails)
{
    EXPECT_EQ(Supported_Mode_Text(QStringLiteral(";PDU Mode;Text Mode;")), QStringLiteral("PDU Mode & Text Mode"));
    EXPECT_EQ(Supported_Mode_Text(QStringLiteral(";PDU Mode;")), QStringLiteral("PDU Mode"));
    EXPECT_EQ(Supported_Mode_Text(QStringLiteral(";Text Mode;")), QStringLiteral("Text Mode"));
    EXPECT_EQ(Supported_Mode_Text(QStringLiteral("NONE")), QStringLiteral("None"));
    EXPECT_EQ(Supported_Mode_Text(QString()), QStringLiteral("None"));

    PortRecord r;
    r.set(QStringLiteral("COM_PORT"), QStringLiteral("USB0"));
    r.set(QStringLiteral("Manufacture"), QStringLiteral("Acme"));
    r.set(QStringLiteral("Model"), QStringLiteral("M100"));
    r.set(QStringLiteral("Revision"), QStringLiteral("1.2"));
    r.set(QStringLiteral("SUPSMSMode"), QStringLiteral(";PDU Mode;"));
    r.set(QStringLiteral("Battery"), QStringLiteral("80%"));
    r.set(QStringLiteral("DefSMSC"), QStringLiteral("+4479"));
    r.set(QStringLiteral("Operator"), QStringLiteral("23410"));
    r.set(QStringLiteral("Signal"), QStringLiteral("-71 dBm"));
    // Every line, the last included, ends in "\r\n", and the order is fixed by the text rather
    // than by the order in which the keys were set. The raw mode list ";PDU Mode;" appears here in
    // its readable form.
    EXPECT_EQ(Port_Details_Text(r),
              QStringLiteral("COM Port : USB0\r\nManufacturer : Acme\r\nModel : M100\r\nRevision : 1.2\r\n"
                             "Supported SMS Mode : PDU Mode\r\nBattery : 80%\r\nDefault SMSC No. : +4479\r\n"
                             "Operator Code : 23410\r\nSignal Quality : -71 dBm\r\n"));
}

TEST(PortDetails, HeadingJoinsManufacturerUnlessModelHoldsIt)
{
    EXPECT_EQ(Settings_Heading_Text(QStringLiteral("Acme"), QStringLiteral("M100"), QStringLiteral("USB0")),
              QStringLiteral("SMS settings of AcmeM100 at USB0"));
    // The model already contains "Acme", so the manufacturer is not put in front a second time.
    EXPECT_EQ(Settings_Heading_Text(QStringLiteral("Acme"), QStringLiteral("Acme M100"), QStringLiteral("USB0")),
              QStringLiteral("SMS settings of Acme M100 at USB0"));
    EXPECT_EQ(Settings_Heading_Text(QString(), QStringLiteral("M100"), QStringLiteral("USB0")),
              QStringLiteral("SMS settings of M100 at USB0"));
    // The comparison is case-sensitive: "acme" is not found in "Acme M1", so both are joined, with
    // no space between them.
    EXPECT_EQ(Settings_Heading_Text(QStringLiteral("acme"), QStringLiteral("Acme M1"), QStringLiteral("3")),
              QStringLiteral("SMS settings of acmeAcme M1 at 3"));
}

TEST(PortDetails, PortNameFromPath)
{
    EXPECT_EQ(Port_Name_From_Path(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("USB0"));
    // With nothing after "/dev/tty" there is no name to take, and a shorter path gives an empty
    // name too.
    EXPECT_EQ(Port_Name_From_Path(QStringLiteral("/dev/tty")), QString());
    EXPECT_EQ(Port_Name_From_Path(QStringLiteral("/dev")), QString());
}

TEST(PortRecords, UpdatesReplaceByCopyAndLookUpsFollowTheRules)
{
    QList<PortRecordRef> list{Rec(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("SMSMode"), QStringLiteral("PDU Mode")),
                              Rec(QStringLiteral("/dev/ttyUSB1")),
                              Rec(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("SMSMode"), QStringLiteral("Other"))};
    // Keeps the first record alive after the list has moved on to its replacement, so the old and
    // new objects can be compared.
    const PortRecordRef before = list.at(0);
    const QList<PortRecordRef> shared = list; // a second holder of the same records

    // An update puts a changed copy in the list instead of altering the record in place. Another
    // holder of the old record therefore keeps seeing "PDU Mode" while the list reads "Text Mode".
    ASSERT_TRUE(Replace_By_Path(list, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("SMSMode"),
                                QStringLiteral("Text Mode")));
    EXPECT_EQ(list.at(0)->text(QStringLiteral("SMSMode")), QStringLiteral("Text Mode"));
    EXPECT_EQ(list.at(0)->keys(), before->keys()); // key order kept
    EXPECT_EQ(before->text(QStringLiteral("SMSMode")), QStringLiteral("PDU Mode")); // old object untouched
    EXPECT_EQ(shared.at(0), before);
    EXPECT_EQ(list.at(2)->text(QStringLiteral("SMSMode")), QStringLiteral("Other")); // only the first match
    EXPECT_FALSE(Replace_By_Path(list, QStringLiteral("/dev/none"), QStringLiteral("SMSMode"), QString()));

    EXPECT_EQ(Port_Value_By_Path(list, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("SMSMode")).toString(),
              QStringLiteral("Text Mode"));
    // Two kinds of miss are kept apart: an unknown path gives a valid QVariant with an empty
    // string, whereas a known path without the key gives an invalid QVariant.
    const QVariant unknownPath = Port_Value_By_Path(list, QStringLiteral("/dev/ttyUSB9"), QStringLiteral("SMSMode"));
    EXPECT_TRUE(unknownPath.isValid());
    EXPECT_EQ(unknownPath.toString(), QString());
    EXPECT_FALSE(Port_Value_By_Path(list, QStringLiteral("/dev/ttyUSB1"), QStringLiteral("Model")).isValid());
    EXPECT_EQ(Port_Value_By_Path(list, QStringLiteral("/DEV/TTYUSB1"), QStringLiteral("COM_PORT")).toString(),
              QString()); // exact, case-sensitive paths
}

// A record without "State" counts as unticked, and the value may be a bool or a number.
TEST(PortRecords, TickAndModeNumbers)
{
    PortRecord r;
    EXPECT_FALSE(Is_Ticked(r));
    r.set(QStringLiteral("State"), true);
    EXPECT_TRUE(Is_Ticked(r));
    r.set(QStringLiteral("State"), 0);
    EXPECT_FALSE(Is_Ticked(r));
    EXPECT_EQ(Mode_Number(QStringLiteral("PDU Mode")), 1);
    EXPECT_EQ(Mode_Number(QStringLiteral("Text Mode")), 2);
    EXPECT_EQ(Mode_Number(QStringLiteral("NONE")), 0);
    EXPECT_EQ(Mode_Number(QString()), 0);
}

TEST(TestCaseLists, BothWindowsOrders)
{
    using namespace test_cases;
    // One input with the case names expected from both windows. PDU cases come before text cases
    // in each, but the order inside a mode is reversed: custom first in the device list, default
    // first in the test window.
    struct Case {
        const char *sup;
        const char *smsc;
        QStringList deviceList; // smsc as the row's "CusSMSC"
        QStringList testWindow; // smsc as the port's "DefSMSC"
    } cases[] = {
        {";PDU Mode;Text Mode;", "+4479",
         {PDU_CUS_SMSC, PDU_DEF_SMSC, TXT_CUS_SMSC, TXT_DEF_SMSC},
         {PDU_DEF_SMSC, PDU_CUS_SMSC, TXT_DEF_SMSC, TXT_CUS_SMSC}},
        {";PDU Mode;Text Mode;", "", {PDU_DEF_SMSC, TXT_DEF_SMSC}, {PDU_CUS_SMSC, TXT_CUS_SMSC}},
        {";PDU Mode;", "+1", {PDU_CUS_SMSC, PDU_DEF_SMSC}, {PDU_DEF_SMSC, PDU_CUS_SMSC}},
        {";Text Mode;", "", {TXT_DEF_SMSC}, {TXT_CUS_SMSC}},
        {"NONE", "+1", {}, {}},
        {";pdu mode;", "+1", {}, {}}, // case-sensitive
    };
    // With an empty centre each window drops a different case: the device list keeps the default
    // ones, the test window keeps the custom ones, because the number passed stands for a
    // different key in each.
    for (const auto &c : cases) {
        EXPECT_EQ(Device_List_Case_Names(QString::fromUtf8(c.sup), QString::fromUtf8(c.smsc)), c.deviceList)
            << c.sup << " / " << c.smsc;
        EXPECT_EQ(Test_Window_Case_Names(QString::fromUtf8(c.sup), QString::fromUtf8(c.smsc)), c.testWindow)
            << c.sup << " / " << c.smsc;
    }
}

TEST(TestCaseLists, RowsCarryNumberDescriptionMessageAndHistoryStatus)
{
    using namespace test_cases;
    // A history is a run of name and status, each closed by "||". PDU_CUS_SMSC is absent from this
    // one, so the first row must come out with an empty status.
    const QString history = QStringLiteral("PDU_DEF_SMSC||Message sent successfully.||TXT_DEF_SMSC||+CMS ERROR: 500||");
    const auto rows = Build_Case_Rows({PDU_CUS_SMSC, PDU_DEF_SMSC, TXT_DEF_SMSC}, QStringLiteral("E173"), history);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].Possible_Case, QStringLiteral("Case 1:"));
    EXPECT_EQ(rows[0].Description, QStringLiteral("PDU Mode with Custom SMSC"));
    EXPECT_EQ(rows[0].Status, QString());
    EXPECT_EQ(rows[0].Case_SMS, QStringLiteral("PDU Mode with Custom SMSC is working for Device Model: E173"));
    EXPECT_EQ(rows[1].Possible_Case, QStringLiteral("Case 2:"));
    EXPECT_EQ(rows[1].Status, QStringLiteral("Message sent successfully."));
    EXPECT_EQ(rows[2].Description, QStringLiteral("Text Mode with Default SMSC"));
    EXPECT_EQ(rows[2].Status, QStringLiteral("+CMS ERROR: 500"));
    EXPECT_EQ(rows[2].Case_Name, TXT_DEF_SMSC);
    EXPECT_EQ(rows[2].value(QStringLiteral("Case_SMS")), rows[2].Case_SMS);
}

TEST(TestHistory, MadeAndParsedBack)
{
    using namespace test_cases;
    QList<TestCaseRow> rows = Build_Case_Rows({PDU_CUS_SMSC, PDU_DEF_SMSC, TXT_CUS_SMSC, TXT_DEF_SMSC},
                                              QStringLiteral("M"), QString());
    rows[0].Status = QStringLiteral("Message sent successfully.");
    rows[1].Status = QStringLiteral("Device Connection Error");
    rows[2].Status = QString();
    rows[3].Status = QStringLiteral("Stopped");
    const QString h = Make_History(rows);
    // An empty status still gets its closing mark, which gives four bars in a row after
    // TXT_CUS_SMSC. Without it the next case name would be read as that status.
    EXPECT_EQ(h, QStringLiteral("PDU_CUS_SMSC||Message sent successfully.||PDU_DEF_SMSC||Device Connection "
                                "Error||TXT_CUS_SMSC||||TXT_DEF_SMSC||Stopped||"));
    for (const auto &r : rows)
        EXPECT_EQ(Status_From_History(h, r.Case_Name), r.Status) << r.Case_Name.toStdString();
    EXPECT_EQ(Make_History({}), QString());
}

TEST(TestHistory, IncompleteHistoriesGiveEmptyStatuses)
{
    using namespace test_cases;
    EXPECT_EQ(Status_From_History(QString(), PDU_DEF_SMSC), QString());
    EXPECT_EQ(Status_From_History(QStringLiteral("TXT_DEF_SMSC||OK||"), PDU_DEF_SMSC), QString());
    // A status counts only once its closing "||" is there, so a history cut off at any point
    // yields an empty status instead of a partial one.
    EXPECT_EQ(Status_From_History(QStringLiteral("PDU_DEF_SMSC||no closing mark"), PDU_DEF_SMSC), QString());
    EXPECT_EQ(Status_From_History(QStringLiteral("PDU_DEF_SMSC"), PDU_DEF_SMSC), QString());
    EXPECT_EQ(Status_From_History(QStringLiteral("PDU_DEF_SMSC|"), PDU_DEF_SMSC), QString());
    // The first occurrence of the name counts.
    EXPECT_EQ(Status_From_History(QStringLiteral("PDU_DEF_SMSC||A||PDU_DEF_SMSC||B||"), PDU_DEF_SMSC),
              QStringLiteral("A"));
}

TEST(TestCaseNames, ModesAndCentres)
{
    using namespace test_cases;
    EXPECT_EQ(Case_Mode(PDU_DEF_SMSC), 1);
    EXPECT_EQ(Case_Mode(PDU_CUS_SMSC), 1);
    EXPECT_EQ(Case_Mode(TXT_DEF_SMSC), 2);
    EXPECT_EQ(Case_Mode(TXT_CUS_SMSC), 2);
    // An unknown prefix gives mode 0, the same number Mode_Number gives for no mode.
    EXPECT_EQ(Case_Mode(QStringLiteral("XYZ_DEF_SMSC")), 0);
    EXPECT_TRUE(Case_Is_Custom(TXT_CUS_SMSC));
    EXPECT_FALSE(Case_Is_Custom(TXT_DEF_SMSC));
    for (const QString &n : {PDU_DEF_SMSC, PDU_CUS_SMSC, TXT_DEF_SMSC, TXT_CUS_SMSC})
        EXPECT_EQ(n.size(), 12);
}

TEST(TestReport, ExactBytesOnePiecePerPart)
{
    const QString details = QStringLiteral("COM Port : USB0\r\n");
    TestCaseRow a{QStringLiteral("Case 1:"), QStringLiteral("d"), QStringLiteral("Message sent successfully."),
                  QStringLiteral("PDU Mode with Default SMSC is working for Device Model: Ü"),
                  test_cases::PDU_DEF_SMSC};
    TestCaseRow b{QStringLiteral("Case 2:"), QStringLiteral("d"), QString(), QStringLiteral("x"),
                  test_cases::TXT_DEF_SMSC};
    const QByteArray bytes = Test_Report_Bytes(details, {a, b});

    // Builds the expected bytes independently of the report code: the mark FF FE, then each UTF-16
    // unit with its low byte first. "Ü" (U+00DC) becomes DC 00.
    auto piece = [](const QString &s) {
        QByteArray p("\xFF\xFE", 2);
        for (QChar c : s) {
            p.append(char(c.unicode() & 0xFF));
            p.append(char(c.unicode() >> 8));
        }
        return p;
    };
    // The details are followed by two line feeds. A case gives its number, message and status on
    // separate lines and then a blank line; the empty status of the second case still takes up its
    // line, hence three line feeds after "x".
    const QByteArray expected = piece(QStringLiteral("COM Port : USB0\r\n\n\n")) +
                                piece(QStringLiteral("Case 1:\nPDU Mode with Default SMSC is working for Device "
                                                     "Model: Ü\nMessage sent successfully.\n\n")) +
                                piece(QStringLiteral("Case 2:\nx\n\n\n"));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.count(QByteArray("\xFF\xFE", 2)), 3);
    // An empty report still holds one mark and the two line feeds after the details. The length 6
    // is passed because the literal contains zero bytes, at which a plain C string would end.
    EXPECT_EQ(Test_Report_Bytes(QString(), {}), QByteArray("\xFF\xFE\n\0\n\0", 6));

    // Four cases: five byte-order marks; a surrogate pair stays a pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    TestCaseRow e{QStringLiteral("Case 1:"), QString(), QString(), emoji, QString()};
    const QByteArray four = Test_Report_Bytes(details, {e, e, e, e});
    EXPECT_EQ(four.count(QByteArray("\xFF\xFE", 2)), 5);
    // U+1F600 is the pair D83D DE00, so low byte first it must appear as 3D D8 00 DE.
    EXPECT_TRUE(four.contains(QByteArray("\x3D\xD8\x00\xDE", 4)));
}

// ".txt" is recognised in any case and left as typed; another extension is kept and ".txt" is
// added after it.
TEST(TestReport, ExtensionRuleAndReplacingAFile)
{
    EXPECT_EQ(Report_Path_With_Extension(QStringLiteral("/tmp/report")), QStringLiteral("/tmp/report.txt"));
    EXPECT_EQ(Report_Path_With_Extension(QStringLiteral("/tmp/report.TXT")), QStringLiteral("/tmp/report.TXT"));
    EXPECT_EQ(Report_Path_With_Extension(QStringLiteral("/tmp/report.txt")), QStringLiteral("/tmp/report.txt"));
    EXPECT_EQ(Report_Path_With_Extension(QStringLiteral("/tmp/r.csv")), QStringLiteral("/tmp/r.csv.txt"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    {
        // The old file is made much longer than the new report, so leftover bytes at its end would
        // break the comparison below. The inner scope closes it before the report is written.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(Write_Test_Report(path, QStringLiteral("D"), {}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Test_Report_Bytes(QStringLiteral("D"), {}));
    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(Write_Test_Report(dir.filePath(QStringLiteral("missing/folder/r.txt")), QStringLiteral("D"), {}));
}

TEST(PortRecords, SelectedPortLookUpReadsTheSharedRecords)
{
    auto rec = Rec(QStringLiteral("/dev/ttyUSB3"), QStringLiteral("SMSMode"), QStringLiteral("Text Mode"));
    {
        // The lock is held just for the assignment and released before the look-ups. A std::mutex
        // cannot be locked twice by one thread, so a look-up that takes it would hang if it were
        // still held here.
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {rec};
    }
    EXPECT_EQ(Get_Sel_Port_Value(QStringLiteral("/dev/ttyUSB3"), QStringLiteral("SMSMode")),
              QStringLiteral("Text Mode"));
    const QString none = Get_Sel_Port_Value(QStringLiteral("/dev/ttyUSB9"), QStringLiteral("SMSMode"));
    // isNull is tested apart from isEmpty because QString's == treats null and empty as equal. An
    // unknown path gives an empty, non-null string; a missing key gives a null one.
    EXPECT_FALSE(none.isNull());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(Get_Sel_Port_Value(QStringLiteral("/dev/ttyUSB3"), QStringLiteral("Model")).isNull());
    auto copy = Get_Sel_Port_Record(QStringLiteral("/dev/ttyUSB3"));
    ASSERT_TRUE(copy);
    // The caller gets a record of its own, not the shared object.
    EXPECT_NE(copy.get(), rec.get());
    EXPECT_FALSE(Get_Sel_Port_Record(QStringLiteral("/dev/none")));
    EXPECT_EQ(Usable_SMSC(QStringLiteral(" +49 171 ")), QStringLiteral("+49171"));
    // A number that fails the centre check comes back empty, not as typed.
    EXPECT_EQ(Usable_SMSC(QStringLiteral("+")), QString());
    // Empties the shared list so that later tests in this program do not find this port. The lock
    // lasts to the end of the test, so look-ups belong above it.
    std::lock_guard<std::mutex> lock(port_det_mutex);
    port_det_str_array.clear();
}
