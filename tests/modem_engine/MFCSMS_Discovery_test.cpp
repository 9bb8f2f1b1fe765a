// Discovery over several simulated modems, with the device list stood in by
// a plain recorder.
#include "EngineFixture.h"

#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "platform/SerialPortFinder.h"

#include <functional>
#include <memory>

namespace {

// Runs the engine's port search over injected paths and checks the rows, progress and messages it
// hands to its discovery target. The recorder below is that target: it gets a bare row when a port
// is listed and swaps in the full record later, both matched by path. search() injects the paths,
// runs FindModems, sets the target and then calls GetModemPath, whose result is 0 or 5 in these
// tests. Further tests read device information from one attached modem and check the path filter
// and the lookup of published records.
class FakeDeviceList : public Modem_Discovery_Target {
public:
    QList<PortRecordRef> rows;
    QList<int> progress;
    int minimum = -1, maximum = -1;
    QStringList messages;
    int stopAfterRows = -1; // stop once this many rows are listed

    QList<PortRecordRef> Listed_Port_Rows() override { return rows; }
    void Insert_port_in_List(const QString &path) override
    {
        auto r = std::make_shared<PortRecord>();
        // The cut drops the eight characters of "/dev/tty", so "/dev/ttyUSB0" is listed as "USB0".
        // The full path stays in PORT_DETAL, which Replace_Port_Row uses as the key.
        r->set("COM_PORT", Trim_Str(path.mid(8)));
        r->set("PORT_DETAL", path);
        r->set("PORT_STATUS", "");
        r->set("IMEI", "");
        r->set("State", false);
        rows << r;
    }
    // Swaps the record in place, so a row keeps its position in the list. With no row for the path
    // it returns false and adds nothing.
    bool Replace_Port_Row(const QString &path, const PortRecordRef &record) override
    {
        for (auto &r : rows)
            if (r->text("PORT_DETAL") == path) {
                r = record;
                return true;
            }
        return false;
    }
    void Set_Progress_Range(int a, int b) override { minimum = a, maximum = b; }
    void Set_Progress_Value(int v) override { progress << v; }
    void Show_Message(const QString &text) override { messages << text; }
    // A negative stopAfterRows switches the stop off; with 1 the answer turns true as soon as one
    // row is listed.
    bool Stop_Requested() override { return stopAfterRows >= 0 && rows.size() >= stopAfterRows; }
};

class Discovery : public ::testing::Test {
protected:
    platform::ClockScale fast{0.05}; // 0.5 s reads take 25 ms
    testsupport::LogCapture log;
    // The engine is handed this object's address, so it stands before the engine and is destroyed
    // after it.
    FakeDeviceList list;
    MFCSMS engine;
    char buffer[1024];

    int search(const QStringList &paths)
    {
        platform::SerialPortFinder::setInjectedPaths(paths);
        platform::SerialPortIterator it;
        // Zero is expected for an empty path list too; the lack of ports shows up in
        // GetModemPath's result.
        EXPECT_EQ(engine.FindModems(it), 0);
        engine.Set_Discovery_Target(&list);
        const int result = engine.GetModemPath(it, buffer, sizeof buffer);
        // The injected paths are static state and would otherwise carry over into later tests.
        platform::SerialPortFinder::setInjectedPaths(std::nullopt);
        return result;
    }
};

TEST_F(Discovery, ListsEachModemOnceWithItsFullRecord)
{
    // Five paths give two rows: one does not exist, notSms refuses the sending check, and second
    // reports the same IMEI as first.
    testsupport::SimModem first, second, notSms, other;
    testsupport::SimModem::Identity id;
    id.battery = "+CBC: 0,85";
    first.setIdentity(id);
    second.setIdentity(id); // a second interface of the same modem
    notSms.setReply("AT+CSMS=?", "\r\nERROR\r\n");
    id.imei = "861234567890123";
    id.op = "+COPS: 0";
    other.setIdentity(id);
    other.setCmgfSupport(""); // neither format
    other.setCsca("0171076000", 129);

    const QStringList paths = {first.path(), "/dev/ttyUSB-missing", notSms.path(), second.path(), other.path()};
    EXPECT_EQ(search(paths), 0);

    ASSERT_EQ(list.rows.size(), 2);
    const PortRecord &a = *list.rows.at(0);
    // The comparison covers the order of the keys as well as their names, so moving a field in the
    // record fails here.
    EXPECT_EQ(a.keys(), QStringList({"State", "COM_PORT", "PORT_DETAL", "PORT_STATUS", "IMEI", "Manufacture", "Model",
                                     "Battery", "Signal", "Operator", "Revision", "DefSMSC", "CusSMSC", "UseCusSMSC",
                                     "SMSMode", "SUPSMSMode", "SMS_CAPABLE", "TEST_HISTORY", "Last_SMSC"}));
    EXPECT_EQ(a.value("State").toBool(), false);
    EXPECT_EQ(a.text("COM_PORT"), Trim_Str(first.path().mid(8)));
    EXPECT_EQ(a.text("PORT_DETAL"), first.path());
    EXPECT_EQ(a.text("IMEI"), "356938035643809");
    EXPECT_EQ(a.text("Manufacture"), "SIMCOM");
    EXPECT_EQ(a.text("Model"), "SIM800");
    // The battery text is the part after the comma with a percent sign: "+CBC: 0,85" gives "85%".
    EXPECT_EQ(a.text("Battery"), "85%");
    EXPECT_EQ(a.text("Signal"), "High (20)");
    EXPECT_EQ(a.text("Operator"), "Ombrix Net");
    EXPECT_EQ(a.text("Revision"), "1418B04SIM800");
    EXPECT_EQ(a.text("DefSMSC"), "+491710760000");
    // A fresh record starts with the custom centre equal to the reported one and its use switched
    // off.
    EXPECT_EQ(a.text("CusSMSC"), "+491710760000");
    EXPECT_EQ(a.text("UseCusSMSC"), "N");
    EXPECT_EQ(a.text("SMSMode"), "PDU Mode");
    // The list of formats carries a semicolon at both ends as well as between the names.
    EXPECT_EQ(a.text("SUPSMSMode"), ";PDU Mode;Text Mode;");
    EXPECT_EQ(a.text("SMS_CAPABLE"), "Yes");
    EXPECT_EQ(a.text("TEST_HISTORY"), "");
    EXPECT_EQ(a.text("Last_SMSC"), "");

    const PortRecord &b = *list.rows.at(1);
    EXPECT_EQ(b.text("PORT_DETAL"), other.path());
    // A modem that names no message format is still listed, with NONE in both fields.
    EXPECT_EQ(b.text("SMSMode"), "NONE");
    EXPECT_EQ(b.text("SUPSMSMode"), "NONE");
    // "+COPS: 0" holds no operator name, so the bare mode figure becomes the value.
    EXPECT_EQ(b.text("Operator"), "0");
    EXPECT_EQ(b.text("DefSMSC"), "0171076000");

    EXPECT_EQ(list.minimum, 0);
    EXPECT_EQ(list.maximum, 5);
    // The missing device adds no step, so the four ports that open give 1 to 4 and the closing
    // step gives 5. That meets the maximum of five paths because one of them failed to open.
    EXPECT_EQ(list.progress, QList<int>({1, 2, 3, 4, 5})) << "four probed, then one above";
    EXPECT_TRUE(list.messages.isEmpty());
    EXPECT_TRUE(log.contains("msg sending support fail"));
    EXPECT_EQ(engine.port, nullptr) << "detached after the search";
}

// With no paths at all the user gets a message, and the progress is set once, to 0.
TEST_F(Discovery, NoModemAtAllSaysSo)
{
    EXPECT_EQ(search({}), 5);
    EXPECT_EQ(list.messages, QStringList({"USB Modem not found."}));
    EXPECT_EQ(list.progress, QList<int>({0}));
    EXPECT_TRUE(list.rows.isEmpty());
}

// Paths exist here but none answers as a modem: the result is 5 as with no paths, yet no message
// is shown.
TEST_F(Discovery, OnlyUnusablePortsListNothing)
{
    testsupport::SimModem silent;
    silent.setSilent(true);
    EXPECT_EQ(search({"/dev/ttyUSB-missing", silent.path()}), 5);
    EXPECT_TRUE(list.rows.isEmpty());
    EXPECT_TRUE(list.messages.isEmpty());
}

TEST_F(Discovery, StopIsHonouredAfterTheNextListedPort)
{
    testsupport::SimModem first, second;
    testsupport::SimModem::Identity id;
    // The IMEI must differ from the first modem's. Otherwise the duplicate rule alone would leave
    // one row and the stop would go untested.
    id.imei = "111111111111111";
    second.setIdentity(id);
    list.stopAfterRows = 1;
    EXPECT_EQ(search({first.path(), second.path()}), 0);
    EXPECT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.progress, QList<int>({1, 2}));
}

class DeviceInfo : public EngineFixture {
protected:
    // The shorter read time-out keeps the unanswered commands of these tests brief.
    void SetUp() override { attach(0.5); }
};

// A fall-back command goes out only after "Undefined", and its cleaned reply
// is the value, whatever it says.
TEST_F(DeviceInfo, FallBackCommandOnlyAfterUndefined)
{
    struct FallBackCase {
        const char *first;  // reply to AT+GMI ("" = none)
        const char *second; // reply to AT+CGMI
        bool asked;
        QString manufacturer;
    } cases[] = {
        {"\r\nUndefined\r\n\r\nOK\r\n", "\r\n+CGMI: Huawei\r\n\r\nOK\r\n", true, "Huawei"},
        {"\r\nUndefined\r\n\r\nOK\r\n", "\r\nUndefined\r\n\r\nOK\r\n", true, "Undefined"},
        {"\r\nUndefined\r\n\r\nOK\r\n", "\r\nERROR\r\n", true, ""},
        {"\r\nAcme\r\n\r\nOK\r\n", "\r\nHuawei\r\n\r\nOK\r\n", false, "Acme"},
        {"\r\nERROR\r\n", "\r\nHuawei\r\n\r\nOK\r\n", false, ""},
    };
    for (const FallBackCase &c : cases) {
        sim.clearRecords();
        sim.setReply("AT+GMI", c.first);
        sim.setReply("AT+CGMI", c.second);
        // Clears the value of the case before; "Acme" from the fourth case would otherwise still
        // stand in the fifth, which expects an empty string.
        engine.Manuf = "";
        // The read as a whole succeeds even where the manufacturer command is answered with ERROR.
        EXPECT_TRUE(engine.Read_Ph_Values_NEW(fd)) << c.first << c.second;
        EXPECT_EQ(sim.commands().contains("AT+CGMI"), c.asked) << c.first << c.second;
        EXPECT_EQ(engine.Manuf, c.manufacturer) << c.first << c.second;
    }
}

// The bytes on the line, terminators included: some commands end with a
// carriage return alone, and a modem may wait for the rest of a line.
TEST_F(DeviceInfo, CommandsGoOutWithTheirOwnTerminators)
{
    // The call is held as a function so that it runs after the records are cleared. Most cases
    // open with the liveness "AT"; the character set queries go out without it.
    struct WireCase {
        const char *label;
        std::function<void()> run;
        QByteArray bytes;
    } cases[] = {
        {"device information", [&] { engine.Read_Ph_Values_NEW(fd); },
         "AT\r\nAT+GMI\r\nAT+GMM\rAT+CGSN\rAT+CBC\rAT+CSQ\rAT+COPS?\rAT+GMR\rAT+CSCA?\r"},
        {"IMEI", [&] { engine.Get_IMEI_Number(fd); }, "AT\r\nAT+CGSN\r"},
        {"sending check", [&] { engine.Check_Msg_Sending_Supported(fd); }, "AT\r\nAT+CSMS=?\rAT+CMGS=?\r"},
        {"formats", [&] { engine.PDU_or_Text_SMS(fd); }, "AT\r\nAT+CMGF=?\r\n"},
        {"more messages", [&] { engine.More_SMS_Comnd(fd); }, "AT\r\nAT+CMMS=2\r"},
        {"reset", [&] { engine.ATZ_reset_Modem(fd); }, "AT\r\nAT&F\r\nAT+CMEE=1\r\n"},
        {"text parameters", [&] { engine.Set_Text_Mode_SMS_Param(fd, true, true); }, "AT\r\nAT+CSMP=17,255,0,24\r\n"},
        {"character sets", [&] { engine.GET_CSCS_Response(fd), engine.GET_CSCS_SUPPORTEDResponse(fd); },
         "AT+CSCS?\r\nAT+CSCS=?\r\n"},
    };
    for (const WireCase &c : cases) {
        sim.clearRecords();
        c.run();
        EXPECT_EQ(sim.received(), c.bytes) << c.label;
    }
    // The values come from the cases above: the device information case reads them, and the later
    // ones do not reset them.
    EXPECT_EQ(engine.Manuf, "SIMCOM");
    EXPECT_EQ(engine.Model, "SIM800");
    EXPECT_EQ(engine.Port_IMEI, "356938035643809");
    EXPECT_EQ(engine.battery, "85,4100%");
    EXPECT_EQ(engine.signal_str, "High (20)");
    EXPECT_EQ(engine.oprator, "Ombrix Net");
}

TEST(SerialPortFinder, KeepsUsbModemTtysOnly)
{
    for (const char *p : {"/dev/ttyUSB0", "/dev/ttyUSB12", "/dev/ttyACM3"})
        EXPECT_TRUE(platform::SerialPortFinder::isModemPath(p)) << p;
    // These fail for another driver name, a missing number, trailing text after the number, or a
    // directory other than /dev.
    for (const char *p : {"/dev/ttyS0", "/dev/ttyUSB", "/dev/tty", "/dev/ttyACM0x", "/tmp/ttyUSB0"})
        EXPECT_FALSE(platform::SerialPortFinder::isModemPath(p)) << p;
    EXPECT_EQ(QString("/dev/ttyUSB0").mid(8), "USB0");

    // The iterator takes the given paths as they are, without the filter above. reset() goes back
    // to the first, and count() is the whole list, not what remains.
    platform::SerialPortIterator it({"/dev/a", "/dev/b"});
    QString path;
    ASSERT_TRUE(it.next(path));
    EXPECT_EQ(path, "/dev/a");
    it.reset();
    ASSERT_TRUE(it.next(path));
    EXPECT_EQ(path, "/dev/a");
    EXPECT_EQ(it.count(), 2);
}

TEST(SelectedPortLookup, ReadsThePublishedRecordsUnlessALookupIsSet)
{
    auto r = std::make_shared<PortRecord>();
    r->set("PORT_DETAL", "/dev/ttyUSB7");
    r->set("DefSMSC", "+4917");
    {
        // The lock ends with this block, before the lookups below: std::mutex is not recursive, so
        // a lookup that takes it on the same thread must not find it held.
        std::lock_guard<std::mutex> guard(port_det_mutex);
        port_det_str_array = {r};
    }
    EXPECT_EQ(MFCSMS::Get_Sel_Port_Details("/dev/ttyUSB7", "DefSMSC"), "+4917");
    EXPECT_EQ(MFCSMS::Get_Sel_Port_Details("/dev/ttyUSB8", "DefSMSC"), "");
    // A lookup that is set replaces the records entirely: it answers for USB8, which has no
    // record.
    MFCSMS::Set_Port_Details_Lookup([](const QString &, const QString &key) { return "via " + key; });
    EXPECT_EQ(MFCSMS::Get_Sel_Port_Details("/dev/ttyUSB8", "DefSMSC"), "via DefSMSC");
    // The lookup is static, so it is put back to the records before the test ends.
    MFCSMS::Set_Port_Details_Lookup(nullptr);
    std::lock_guard<std::mutex> guard(port_det_mutex);
    port_det_str_array.clear();
}

} // namespace
