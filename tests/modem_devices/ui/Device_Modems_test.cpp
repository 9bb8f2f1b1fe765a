// The modem tool windows against one, two and three simulated modems on
// pseudo-terminals: the search, Select, the test runs and the single test
// message. Every wait runs on the scaled clock.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <memory>

#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/ui/Automated_GSM_Sending.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "modem_devices/ui/Selected_Device_Details_GSM.h"
#include "platform/Clock.h"
#include "platform/SerialPortFinder.h"
#include "modem_devices/ui/Modem_Window_Support.h"
#include "platform/ui/Devices_Ui.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/SimModem.h"

// Plays a user working the modem windows against simulated modems, then compares the shared
// selection globals, the row records and what the simulator received. A test fills a window with
// records or lets a search find them, starts background work through a button method, and waits
// with Wait_Until on the matching running flag before it reads results. Modal windows block their
// caller, so a script registered beforehand does the clicking and checking from inside. Message
// boxes go to the scripted ui, where answers are queued before the question comes up. The
// selection globals are shared by the whole process, so they are read under port_det_mutex and
// cleared around each test.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::SimModem;

namespace {

// Builds the record of a port by hand, so a test can start at Select or the test run without
// searching first. The custom centre starts equal to the default with its switch at "N". An empty
// def gives a port with no centre at all, and mode "NONE" a port with no usable SMS mode.
PortRecordRef Sim_Record(const SimModem &sim, const QString &mode = QStringLiteral("PDU Mode"),
                         const QString &def = QStringLiteral("+491710760000"))
{
    auto r = std::make_shared<PortRecord>();
    const QString path = sim.path();
    r->set(QStringLiteral("State"), false);
    // The pseudo-terminal's path is known when the simulator runs, so the name is derived from it.
    // Expected messages call the same function and therefore match whatever path the system handed
    // out.
    r->set(QStringLiteral("COM_PORT"), Port_Name_From_Path(path));
    r->set(QStringLiteral("PORT_DETAL"), path);
    r->set(QStringLiteral("PORT_STATUS"), QString());
    r->set(QStringLiteral("IMEI"), QStringLiteral("356938035643809"));
    r->set(QStringLiteral("Manufacture"), QStringLiteral("SIMCOM"));
    r->set(QStringLiteral("Model"), QStringLiteral("SIM800"));
    r->set(QStringLiteral("DefSMSC"), def);
    r->set(QStringLiteral("CusSMSC"), def);
    r->set(QStringLiteral("UseCusSMSC"), QStringLiteral("N"));
    r->set(QStringLiteral("SMSMode"), mode);
    // Two supported modes, combined with a default and a custom centre, give the four test cases
    // that the sending tests count on.
    r->set(QStringLiteral("SUPSMSMode"), QStringLiteral(";PDU Mode;Text Mode;"));
    r->set(QStringLiteral("SMS_CAPABLE"), QStringLiteral("Yes"));
    r->set(QStringLiteral("TEST_HISTORY"), QString());
    r->set(QStringLiteral("Last_SMSC"), QString());
    return r;
}

// Returns a copy that is made before the lock is released. A caller must not hold port_det_mutex
// already: it is a plain std::mutex, which the same thread cannot lock twice.
QStringList Published_Paths()
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    return port_val_str_array;
}

// Clears the selection before the test as well as after it, so a test does not depend on what ran
// earlier in the process.
class DeviceModems : public ::testing::Test {
protected:
    void SetUp() override { Clear_Selection_Globals(); }
    void TearDown() override
    {
        // Passing nullopt ends the injection, while an empty list would mean a machine with no
        // ports. Without this a later search would be given the paths of simulators that are
        // already gone.
        platform::SerialPortFinder::setInjectedPaths(std::nullopt);
        Clear_Selection_Globals();
    }
    platform::ClockScale fast{0.03}; // 1 s reads take 30 ms: room for a loaded machine
    ScriptedUi ui;
};

// Runs the device list modally; the script gets the window once the run has begun.
int Run_List(GSM_Device_List_Wnd &w, const std::function<void()> &script)
{
    // Has to exist before runModal, which returns only when the dialog ends. The dialog argument
    // is ignored because the scripts capture the window itself.
    ScriptedModal s(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &) { script(); });
    return platform::runModal(w);
}

} // namespace

TEST_F(DeviceModems, SelectOnePortPublishesItAndEndsWithCodeOne)
{
    SimModem sim;
    GSM_Device_List_Wnd w;
    Add_Row(w, Sim_Record(sim));
    // Selecting and ticking are separate: the selected row fills the detail fields, the tick
    // decides which ports Select takes.
    w.Select_Port_Row(0);
    w.Set_Row_State(0, true);
    // Holding the reference keeps this record alive, so the pointer comparison further down cannot
    // match another object that reuses its address.
    const PortRecordRef row = w.nsPortListData.at(0);
    const int code = Run_List(w, [&] { Select_And_Wait(w); });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(Infos(ui).isEmpty());
    // Declared last, so the lock is released before the window and the simulator are destroyed.
    std::lock_guard<std::mutex> lock(port_det_mutex);
    EXPECT_EQ(port_val_str_array, QStringList{sim.path()});
    ASSERT_EQ(port_det_str_array.size(), 1);
    EXPECT_EQ(port_det_str_array.at(0).get(), row.get()); // the row object itself
    EXPECT_EQ(sel_port_bsd_str, sim.path());
    EXPECT_EQ(sel_port_name_str, row->text("COM_PORT"));
    // QString compares null and empty as equal, so this accepts either.
    EXPECT_EQ(Cus_SMS_Num_STR, QString(""));
    // AT+CMMS=2 asks a modem to keep the message link open between messages. Finding it among the
    // commands proves that Select talked to the port and did not just copy the record.
    EXPECT_TRUE(sim.commands().contains(QStringLiteral("AT+CMMS=2")));
    EXPECT_FALSE(w.mfc_sms_obj->port); // nothing left open
}

TEST_F(DeviceModems, OnePortFailuresShowTheirMessageAndPublishNothing)
{
    SimModem sim;
    GSM_Device_List_Wnd w;
    // The record is built by a function at its turn in the loop. The last entry silences the
    // shared simulator as a side effect and nothing switches that back, so it must stay last, and
    // building the records up front would silence the first two cases as well.
    struct Case {
        const char *what;
        std::function<PortRecordRef()> rec;
        QString message;
    } cases[] = {
        {"no centre", [&] { return Sim_Record(sim, QStringLiteral("PDU Mode"), QString()); },
         devices_text::Default_SMSC_Missing_Modem},
        {"no mode", [&] { return Sim_Record(sim, QStringLiteral("NONE")); }, devices_text::Mode_Blank},
        {"silent", [&] {
             sim.setSilent(true);
             return Sim_Record(sim);
         },
         devices_text::Port_Not_Working},
    };
    for (auto &c : cases) {
        ui.clear();
        Clear_Selection_Globals();
        w.nsPortListData.clear();
        Add_Row(w, c.rec());
        // The previous round left row 0 as the current one, but that row was just removed.
        // Resetting the index makes the next selection count as a new one.
        w.Prev_Index = GSM_Device_List_Wnd::kNoIndex;
        w.Select_Port_Row(0);
        w.Set_Row_State(0, true);
        const int code = Run_List(w, [&] {
            Select_And_Wait(w);
            EXPECT_TRUE(w.isVisible()) << c.what;
            // A refused Select leaves the window open, so the script has to end it or runModal
            // would not return. 7 differs from the code 1 of a successful Select, which shows who
            // closed the window.
            w.done(7);
        });
        EXPECT_EQ(code, 7) << c.what;
        // Comparing with a one-element list also checks that exactly one box came up.
        EXPECT_EQ(Infos(ui), QStringList{Port_Name_From_Path(sim.path()) + QStringLiteral("\r\n") + c.message})
            << c.what;
        EXPECT_TRUE(Published_Paths().isEmpty()) << c.what;
    }
    EXPECT_FALSE(w.mfc_sms_obj->port);
}

TEST_F(DeviceModems, SeveralPortsAskToSkipAFailureAndPublishInListOrder)
{
    SimModem a, b, c;
    b.setSilent(true);
    GSM_Device_List_Wnd w;
    Add_Row(w, Sim_Record(a));
    Add_Row(w, Sim_Record(b));
    Add_Row(w, Sim_Record(c));
    w.Select_Port_Row(1);
    // Ticked in another order than listed.
    w.Set_Row_State(2, true);
    w.Set_Row_State(1, true);
    w.Set_Row_State(0, true);
    const QString question = Port_Name_From_Path(b.path()) + QStringLiteral("\r\n") + devices_text::Port_Not_Working +
                             devices_text::Continue_Without;

    // No: the first port stays published and the list stays open.
    ui.queueAnswer(false);
    int code = Run_List(w, [&] {
        Select_And_Wait(w);
        EXPECT_TRUE(w.isVisible());
        w.done(7);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(ui.questions(), QStringList{question});
    // Ports are tried in list order: a was accepted before b failed, and c was not reached after
    // the No.
    EXPECT_EQ(Published_Paths(), QStringList{a.path()});

    // Yes: the silent port is skipped, the others published in list order.
    ui.clear();
    ui.queueAnswer(true);
    code = Run_List(w, [&] { Select_And_Wait(w); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(ui.questions(), QStringList{question});
    // Expecting a and c, not a, a and c, shows that the second Select replaces what the first one
    // published. The ticks are still in place from the first run.
    EXPECT_EQ(Published_Paths(), (QStringList{a.path(), c.path()}));
    std::lock_guard<std::mutex> lock(port_det_mutex);
    EXPECT_EQ(sel_port_bsd_str, c.path()); // the last accepted port
    EXPECT_EQ(port_det_str_array.size(), 2);
}

TEST_F(DeviceModems, FirstPortFailingAndNoAnsweredPublishesNothing)
{
    SimModem a, b;
    a.setSilent(true);
    GSM_Device_List_Wnd w;
    Add_Row(w, Sim_Record(a));
    Add_Row(w, Sim_Record(b));
    w.Select_Port_Row(0);
    w.Set_Row_State(0, true);
    w.Set_Row_State(1, true);
    // The same No as in the test with three ports, but here nothing was accepted before the
    // failing port, so nothing may remain published.
    ui.queueAnswer(false);
    const int code = Run_List(w, [&] {
        Select_And_Wait(w);
        w.done(7);
    });
    EXPECT_EQ(code, 7);
    // Comes before the lock below, because Published_Paths takes the same mutex.
    EXPECT_TRUE(Published_Paths().isEmpty());
    std::lock_guard<std::mutex> lock(port_det_mutex);
    EXPECT_TRUE(port_det_str_array.isEmpty());
}

TEST_F(DeviceModems, SendTestRunsEveryCaseAndStoresTheHistory)
{
    SimModem sim;
    GSM_Device_List_Wnd w;
    Add_Row(w, Sim_Record(sim));
    w.Select_Port_Row(0);
    ASSERT_EQ(w.nsCaseListData.size(), 4);
    w.test_sms_num->setText(QStringLiteral("+44 7911-123456"));
    w.Send_Test_SMS_Pressed();
    EXPECT_TRUE(w.Test_Running());
    EXPECT_FALSE(w._Select_Btn->isEnabled()); // locked before the runner starts
    w.Send_Test_SMS_Pressed();                // a second press starts nothing
    Wait_Until([&] { return !w.Test_Running(); });
    for (const auto &c : w.nsCaseListData)
        EXPECT_EQ(c.Status, QStringLiteral("Message sent successfully.")) << c.Case_Name.toStdString();
    // Four sends for four cases. A second run started by the second press would have raised the
    // count.
    EXPECT_EQ(sim.sendCount(), 4);
    ASSERT_EQ(sim.bodies().size(), 4);
    const QString history = w.nsPortListData.at(0)->text("TEST_HISTORY");
    EXPECT_EQ(history, Make_History(w.nsCaseListData));
    EXPECT_TRUE(w._Select_Btn->isEnabled());
    // The window is not shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the button would appear if the window were shown.
    EXPECT_TRUE(w.test_sms_send->isVisibleTo(&w));
    EXPECT_FALSE(w._Stop_SMS_Btn->isVisibleTo(&w));
    EXPECT_FALSE(w.mfc_sms_obj->port);
    // The number went out cleaned (the text-mode cases show it in the command).
    EXPECT_TRUE(sim.received().contains("AT+CMGS=\"+447911123456\""));
}

TEST_F(DeviceModems, SendTestAgainstASilentModemMarksEveryCase)
{
    SimModem sim;
    sim.setSilent(true);
    GSM_Device_List_Wnd w;
    Add_Row(w, Sim_Record(sim));
    w.Select_Port_Row(0);
    w.test_sms_num->setText(QStringLiteral("07911123456"));
    w.Send_Test_SMS_Pressed();
    Wait_Until([&] { return !w.Test_Running(); });
    // A modem that does not answer fails the cases one by one. The run goes through the whole list
    // instead of ending at the first failure.
    for (const auto &c : w.nsCaseListData)
        EXPECT_EQ(c.Status, QStringLiteral("Device Connection Error"));
    EXPECT_TRUE(Find_Str(w.nsPortListData.at(0)->text("TEST_HISTORY"), QStringLiteral("Device Connection Error")));
    EXPECT_FALSE(w.mfc_sms_obj->port);
}

TEST_F(DeviceModems, SendTestStopMidCaseLetsTheCaseFinish)
{
    SimModem sim;
    // Holds the send result back after the message body has arrived, which leaves time to press
    // Stop while the first case is still under way.
    sim.setSendResultDelayMs(300);
    GSM_Device_List_Wnd w;
    Add_Row(w, Sim_Record(sim));
    w.Select_Port_Row(0);
    w.test_sms_num->setText(QStringLiteral("07911123456"));
    w.Send_Test_SMS_Pressed();
    Wait_Until([&] { return !sim.bodies().isEmpty(); }); // the first case is being sent
    w.Automate_Button_Presses(); // refused while the test runs
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Test_In_Progress});
    ui.queueAnswer(true);
    w.Stop_SMS_Pressed();
    EXPECT_EQ(ui.questions(), QStringList{devices_text::Stop_Test_Question});
    Wait_Until([&] { return !w.Test_Running(); });
    EXPECT_EQ(w.nsCaseListData.at(0).Status, QStringLiteral("Message sent successfully."));
    // Starts at 1 because case 0 was already being sent and keeps its real result.
    for (int i = 1; i < w.nsCaseListData.size(); ++i)
        EXPECT_EQ(w.nsCaseListData.at(i).Status, QStringLiteral("Stopped"));
    EXPECT_EQ(sim.sendCount(), 1);
    // The history is a chain of name||status|| entries, so the bars on both sides match a whole
    // status and not a part of one.
    EXPECT_TRUE(Find_Str(w.nsPortListData.at(0)->text("TEST_HISTORY"), QStringLiteral("||Stopped||")));
    EXPECT_FALSE(w.plz_wait_Window->isVisible());
}

TEST_F(DeviceModems, SendTestChecksAndAMissingPort)
{
    GSM_Device_List_Wnd w;
    // The temporary simulator is gone at the end of this statement. The record is a copy of its
    // own, and its path is replaced by one that does not exist.
    auto rec = std::make_shared<PortRecord>(*Sim_Record(SimModem()));
    rec->set(QStringLiteral("PORT_DETAL"), QStringLiteral("/dev/ttyUSB_missing_port"));
    Add_Row(w, rec);
    w.Select_Port_Row(0);
    // Nothing at all, a plus without digits, a plus that is not in front, and a letter.
    for (const char *bad : {"", "+", "07+911", "12a"}) {
        ui.clear();
        w.test_sms_num->setText(QString::fromUtf8(bad));
        w.Send_Test_SMS_Pressed();
        EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_Test_Number_Short}) << bad;
        EXPECT_FALSE(w.Test_Running());
    }
    ui.clear();
    w.test_sms_num->setText(QStringLiteral("07911123456"));
    w.Send_Test_SMS_Pressed();
    Wait_Until([&] { return !w.Test_Running(); });
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Port_Open_Failed_Test});
    // A port that cannot be opened ends the run before the first case, so statuses and history
    // stay blank. A port that opens but stays silent marks its cases instead.
    for (const auto &c : w.nsCaseListData)
        EXPECT_EQ(c.Status, QString());
    EXPECT_EQ(w.nsPortListData.at(0)->text("TEST_HISTORY"), QString());
}

TEST_F(DeviceModems, TestWindowRunsItsCasesWithTheTypedCentre)
{
    SimModem sim;
    auto rec = Sim_Record(sim);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        // The lock ends with this block, before the window opens and needs the shared list itself.
        port_det_str_array = {rec};
    }
    Automated_GSM_Sending tw;
    // The row carries the port name first, the device path second and the model last.
    tw.nsPassData = {TestPortRow{rec->text("COM_PORT"), sim.path(), "", "", "", "SIM800"}};
    tw.pass_test_num = QStringLiteral("07911123456");
    ScriptedModal script(QStringLiteral("Automated_GSM_Sending"), [&](QDialog &d) {
        ASSERT_EQ(tw.nsCaseListData.size(), 4);
        tw._cus_smsc_edit->setText(QStringLiteral("+44 7785 016005"));
        tw.Start_Case_Button_Presses();
        Wait_Until([&] { return !tw.Test_Running(); });
        for (const auto &c : tw.nsCaseListData)
            EXPECT_EQ(c.Status, QStringLiteral("Message sent successfully.")) << c.Case_Name.toStdString();
        // "+44 7785 016005" was typed; the row keeps the number without its spaces.
        EXPECT_EQ(tw.Get_Item_Text(0, "Last_SMSC"), QStringLiteral("+447785016005"));
        EXPECT_EQ(tw.Get_Item_Text(0, "History"), Make_History(tw.nsCaseListData));
        // Clear asks, then empties the statuses and the history.
        ui.queueAnswer(true);
        tw.Clear_Status_Button_Presses();
        EXPECT_EQ(ui.questions().value(0),
                  QStringLiteral("Are you sure you want to clear the last connection test results performed on \" "
                                 "SIM800 \""));
        EXPECT_EQ(tw.Get_Item_Text(0, "History"), QString());
        EXPECT_EQ(tw.nsCaseListData.at(0).Status, QString());
        d.done(0);
    });
    tw.Open_Automated_SMS_Wnd();
    EXPECT_EQ(sim.sendCount(), 4);
    EXPECT_FALSE(tw.mfc_sms_obj->port);
}

TEST_F(DeviceModems, SingleTestMessageFromTheSettingsWindow)
{
    SimModem sim;
    auto rec = Sim_Record(sim);
    // The settings window lists ticked ports only.
    rec->set(QStringLiteral("State"), true);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {rec};
    }
    Selected_Device_Details_GSM w;
    ScriptedModal script(QStringLiteral("Selected_Device_Details_GSM"), [&](QDialog &) {
        w.test_sms_num->setText(QStringLiteral("+44 7911 123456"));
        w.Send_Test_SMS_Pressed();
        w.Send_Test_SMS_Pressed(); // twice quickly: one test
        Wait_Until([&] { return !w.Test_Running(); });
        EXPECT_EQ(Infos(ui), QStringList{QStringLiteral("Message sent successfully.")});
        // Two sends here would mean that the second quick press had started a test of its own.
        EXPECT_EQ(sim.sendCount(), 1);
        EXPECT_FALSE(w.plz_wait_Window->isVisible());

        // A silent modem: the port is closed again and the next test opens it normally.
        ui.clear();
        sim.setSilent(true);
        w.Send_Test_SMS_Pressed();
        Wait_Until([&] { return !w.Test_Running(); });
        EXPECT_EQ(Infos(ui), QStringList{QStringLiteral("Selected device is not working properly.")});
        sim.setSilent(false);
        ui.clear();
        w.Send_Test_SMS_Pressed();
        Wait_Until([&] { return !w.Test_Running(); });
        EXPECT_EQ(Infos(ui), QStringList{QStringLiteral("Message sent successfully.")});
        w.OK_Button_Presses();
    });
    w.Open_Gsm_Ph_Det_List_Wnd();
    EXPECT_FALSE(w.mfc_sms_obj->port);
    ASSERT_FALSE(sim.bodies().isEmpty());
}

TEST_F(DeviceModems, SearchListsEachModemOnceAndSelectsTheFirst)
{
    // Discovery reads with a 0.5 s time-out: keep it well above a loaded
    // machine's reply time.
    platform::ClockScale slower(0.1);
    SimModem a, b, c, silent;
    // The IMEI is what sets modems apart. a and b keep the simulator's own identity and so count
    // as one modem, while c becomes a second one.
    SimModem::Identity other;
    other.imei = QStringLiteral("490154203237518");
    other.model = QStringLiteral("E173");
    other.manufacturer = QStringLiteral("Acme");
    c.setIdentity(other);
    silent.setSilent(true);
    // a and b are two interfaces of one modem (same IMEI).
    platform::SerialPortFinder::setInjectedPaths(QStringList{a.path(), b.path(), silent.path(), c.path()});
    GSM_Device_List_Wnd w;
    ASSERT_TRUE(w.Start_Search());
    EXPECT_FALSE(w.Start_Search()); // one search at a time
    Wait_Until([&] { return !w.Search_Running(); });
    // Four paths give two rows: b repeats the IMEI of a, and the silent port never identifies
    // itself.
    ASSERT_EQ(w.nsPortListData.size(), 2);
    EXPECT_EQ(w.nsPortListData.at(0)->text("PORT_DETAL"), a.path());
    EXPECT_EQ(w.nsPortListData.at(1)->text("PORT_DETAL"), c.path());
    EXPECT_EQ(w.nsPortListData.at(0)->size(), 19);
    EXPECT_EQ(w.Prev_Index, 0u);
    EXPECT_EQ(w._comport_edit->text(), Port_Name_From_Path(a.path()));
    EXPECT_TRUE(w._Select_Btn->isEnabled());
    EXPECT_FALSE(w.stop_btn->isVisibleTo(&w));
    EXPECT_FALSE(w.nsCaseListData.isEmpty());
    EXPECT_FALSE(w.mfc_sms_obj->port);

    // Nothing plugged in.
    platform::SerialPortFinder::setInjectedPaths(QStringList{});
    ui.clear();
    ASSERT_TRUE(w.Start_Search());
    Wait_Until([&] { return !w.Search_Running(); });
    EXPECT_TRUE(w.nsPortListData.isEmpty());
    EXPECT_EQ(Infos(ui), QStringList{QStringLiteral("USB Modem not found.")});
    EXPECT_FALSE(w._pdu_mode_rd->isEnabled());
    ui.clear();
    w.Multi_Phone_Selected_Func();
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Device_List_Empty});
}

TEST_F(DeviceModems, OpeningSearchesAndContinueOfflineEndsWithCodeZero)
{
    // Replaces the fixture's 0.03 for this test, so a 0.5 s read lasts 50 ms instead of 15 ms.
    platform::ClockScale slower(0.1);
    SimModem a;
    platform::SerialPortFinder::setInjectedPaths(QStringList{a.path()});
    GSM_Device_List_Wnd w;
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        // A leftover value, there to show that continuing offline really empties the selected
        // port.
        sel_port_bsd_str = QStringLiteral("x");
    }
    ScriptedModal script(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &) {
        Wait_Until([&] { return !w.Search_Running(); });
        EXPECT_EQ(w.nsPortListData.size(), 1);
        w.ContinueOfflinePressed();
    });
    // Opening starts the search itself, which is why the script waits for one without calling
    // Start_Search.
    EXPECT_TRUE(w.Open_Ph_List_Wnd());
    std::lock_guard<std::mutex> lock(port_det_mutex);
    EXPECT_EQ(sel_port_bsd_str, QString(""));
}

TEST_F(DeviceModems, StopSearchKeepsTheRowsFoundSoFar)
{
    platform::ClockScale slower(0.1);
    SimModem a, b, c;
    SimModem::Identity second, third;
    second.imei = QStringLiteral("490154203237518");
    third.imei = QStringLiteral("358240051111110");
    b.setIdentity(second);
    c.setIdentity(third);
    platform::SerialPortFinder::setInjectedPaths(QStringList{a.path(), b.path(), c.path()});
    GSM_Device_List_Wnd w;

    // Answered No: the search goes on.
    ASSERT_TRUE(w.Start_Search());
    // Also ends when the search is over, so a search that finds nothing fails at the next line
    // instead of waiting on.
    Wait_Until([&] { return !w.nsPortListData.isEmpty() || !w.Search_Running(); });
    ASSERT_TRUE(w.Search_Running());
    ui.queueAnswer(false);
    w.Stopmodem_Searching_pressed();
    EXPECT_EQ(ui.questions(), QStringList{devices_text::Stop_Search_Question});
    EXPECT_EQ(w.Stop_Modem_SRCH.load(), 0);
    Wait_Until([&] { return !w.Search_Running(); });
    EXPECT_EQ(w.nsPortListData.size(), 3);

    // Answered Yes: the sheet stays until the search has ended after its next port.
    ASSERT_TRUE(w.Start_Search());
    // Relies on Start_Search emptying the list. With the three old rows still there this wait
    // would end at once, and the final count could not fall below three.
    Wait_Until([&] { return !w.nsPortListData.isEmpty() || !w.Search_Running(); });
    ASSERT_TRUE(w.Search_Running());
    ui.queueAnswer(true);
    w.Stopmodem_Searching_pressed();
    EXPECT_TRUE(w.plz_wait_Window->isVisible());
    Wait_Until([&] { return !w.Search_Running(); });
    // How many ports were read before the stop depends on timing, so only the upper bound is
    // fixed.
    EXPECT_LT(w.nsPortListData.size(), 3);
    EXPECT_FALSE(w.plz_wait_Window->isVisible());
    EXPECT_EQ(w.Prev_Index, 0u);
    // The stop request is withdrawn once the search has ended, otherwise the next search would
    // stop too.
    EXPECT_EQ(w.Stop_Modem_SRCH.load(), 0);
    EXPECT_TRUE(w._Select_Btn->isEnabled());
    EXPECT_FALSE(w.mfc_sms_obj->port);
}

TEST_F(DeviceModems, ReopeningWhileAStoppedSearchEndsSearchesAfresh)
{
    platform::ClockScale slower(0.1);
    SimModem a, b;
    SimModem::Identity second;
    second.imei = QStringLiteral("490154203237518");
    b.setIdentity(second);
    platform::SerialPortFinder::setInjectedPaths(QStringList{a.path(), b.path()});
    GSM_Device_List_Wnd w;
    ASSERT_TRUE(w.Start_Search());
    Wait_Until([&] { return !w.nsPortListData.isEmpty() || !w.Search_Running(); });
    ASSERT_TRUE(w.Search_Running());
    ui.queueAnswer(true);
    w.ContinueOfflinePressed(); // stops the search; the window would close
    ScriptedModal script(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &) {
        // Covers both the stopped search running out and the new one that follows it.
        Wait_Until([&] { return !w.Search_Running(); });
        EXPECT_EQ(w.nsPortListData.size(), 2); // a whole new search, not the stopped one's rows
        w.ContinueOfflinePressed();
    });
    EXPECT_TRUE(w.Open_Ph_List_Wnd());
}
