// The modem window's device search on the started application against
// simulated modems: its own program, so that it runs beside the other
// device tests.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "android/ui/Phone_List_Wnd.h"
#include "core/Globals.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "modem_devices/ui/Modem_Window_Support.h"
#include "modem_sending/Send_Run.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "platform/Clock.h"
#include "platform/SerialPortFinder.h"
#include "platform/ui/Devices_Ui.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/SimModem.h"
#include "support/TempDataFolder.h"

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::SimModem;

namespace {

// Two simulated modems that differ in their IMEI, the only ports the
// search finds.
void Find_Only(SimModem &a, SimModem &b)
{
    SimModem::Identity other;
    other.imei = QStringLiteral("490154203237518");
    b.setIdentity(other);
    platform::SerialPortFinder::setInjectedPaths(QStringList{a.path(), b.path()});
}

QStringList Items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

const QString kNoModemBox = QStringLiteral(
    "\nEither USB Modem is not connected properly or No USB Modem is selected.\n\n"
    "Please use USB Modem Connection Wizard for finding device or establishing connection.");

class ModemWindowSearch : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::SerialPortFinder::setInjectedPaths(std::nullopt);
        Clear_Selection_Globals();
        gsm_and_none = 0;
    }
    ScriptedUi ui;
};

} // namespace

// The modem window's device search from end to end, on the started
// application: the connection steps, the search of the device list, Select
// on the ticked modems, then the window's ticker and device combo.
TEST_F(ModemWindowSearch, FillsTheTickerAndTheCombo)
{
    platform::ClockScale slower(0.1);
    testsupport::TempDataFolder tmp;
    SimModem a, b;
    Find_Only(a, b);
    gsm_and_none = 0;
    Ombrix_Application app;
    ASSERT_TRUE(app.start());
    Gsm_Ombrix_Wnd &gsm = app.gsmWindow;
    GSM_Device_List_Wnd &list = app.modemDevices.deviceList;

    struct Case {
        QList<int> ticked;
        QString ticker;
        QStringList combo;
        QString chosen;
    } cases[] = {
        {{0, 1}, QStringLiteral("2 USB Modem selected."), {a.path(), b.path(), QStringLiteral("All Device")},
         QStringLiteral("All Device")},
        {{1}, Port_Name_From_Path(b.path()), {b.path()}, b.path()},
    };
    for (const Case &c : cases) {
        ScriptedModal steps(QStringLiteral("GSM_DEV_Conn_Step_Wnd"),
                            [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Continue")); });
        ScriptedModal devices(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &) {
            Wait_Until([&] { return !list.Search_Running(); });
            ASSERT_EQ(list.nsPortListData.size(), 2);
            for (int i = 0; i < 2; ++i)
                list.Set_Row_State(i, c.ticked.contains(i));
            // The ticker reads "no modem" while the search runs.
            EXPECT_EQ(gsm._Device_Name_Ticker->text(), QStringLiteral("No USB Modem is selected."));
            Select_And_Wait(list);
        });
        gsm.Search_All_Modem();
        EXPECT_EQ(steps.runs(), 1);
        EXPECT_EQ(devices.runs(), 1);
        EXPECT_EQ(gsm._Device_Name_Ticker->text(), c.ticker);
        EXPECT_TRUE(gsm._NO_Device_Ticker->isHidden());
        EXPECT_EQ(Items(gsm._cb_ports_ComboBox), c.combo);
        EXPECT_EQ(gsm._cb_ports_ComboBox->currentText(), c.chosen);
        EXPECT_TRUE(ui.informations().isEmpty()) << ui.informations().join(QLatin1Char('|')).toStdString();
    }

    // Continue offline: no modem, the ticker says so and offers the search.
    {
        ScriptedModal steps(QStringLiteral("GSM_DEV_Conn_Step_Wnd"),
                            [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Continue")); });
        ScriptedModal devices(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &) {
            Wait_Until([&] { return !list.Search_Running(); });
            list.ContinueOfflinePressed();
        });
        gsm.Search_All_Modem();
    }
    EXPECT_EQ(gsm._Device_Name_Ticker->text(), QStringLiteral("No USB Modem is selected."));
    EXPECT_FALSE(gsm._NO_Device_Ticker->isHidden());
    EXPECT_EQ(gsm._cb_ports_ComboBox->count(), 0);
    // And Send agrees: no modem, not the ports the search before accepted.
    gsm.Create_Num_Msg_List(QStringLiteral("4915100000"), QStringLiteral("Hello"));
    gsm.Reload_Table();
    ui.clear();
    gsm.Send_SMS_Btn();
    EXPECT_EQ(ui.informations(), QStringList{kNoModemBox});
}

// Two modems selected, then a trip through the other mode that finds no
// phone, then back to the modem mode without a search: the ticker, the
// combo and Send all still mean the two modems, and Send probes them and
// runs.
TEST_F(ModemWindowSearch, TheOtherModeLeavesTheModemSelectionWhole)
{
    platform::ClockScale slower(0.1);
    testsupport::TempDataFolder tmp;
    SimModem a, b;
    Find_Only(a, b);
    gsm_and_none = 0;
    Ombrix_Application app;
    ASSERT_TRUE(app.start());
    Gsm_Ombrix_Wnd &gsm = app.gsmWindow;
    GSM_Device_List_Wnd &list = app.modemDevices.deviceList;
    Mobile_Sel_Wnd *chooser = Mobile_Sel_Wnd::defaultInstance();
    const QStringList both{a.path(), b.path(), QStringLiteral("All Device")};
    {
        ScriptedModal steps(QStringLiteral("GSM_DEV_Conn_Step_Wnd"),
                            [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Continue")); });
        ScriptedModal devices(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &) {
            Wait_Until([&] { return !list.Search_Running(); });
            list.Set_Row_State(0, true);
            list.Set_Row_State(1, true);
            Select_And_Wait(list);
        });
        gsm.Search_All_Modem();
    }
    ASSERT_EQ(gsm._Device_Name_Ticker->text(), QStringLiteral("2 USB Modem selected."));

    // Connect Device, Back: the chooser; Android Phone, Continue; the finder
    // stopped, then Continue Offline.
    {
        ScriptedModal steps(QStringLiteral("GSM_DEV_Conn_Step_Wnd"),
                            [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Back")); });
        gsm.Search_All_Modem();
    }
    ASSERT_TRUE(chooser->isVisible());
    {
        ScriptedModal steps(QStringLiteral("Connection_Info"),
                            [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Continue")); });
        ScriptedModal box(QStringLiteral("And_Conn_Err"), [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("OK")); });
        ScriptedModal finder(QStringLiteral("Phone_List_Wnd"), [](QDialog &d) {
            testsupport::pressButton(d, QStringLiteral("stop_btn"));
            testsupport::serveEventsUntil([] { return ph_find_thread.load() == 0; });
            testsupport::pressButton(d, QStringLiteral("_Cancel_Btn"));
        });
        chooser->Andropid_Ph_Pressed();
        EXPECT_EQ(finder.runs(), 1);
    }
    // Back to the modem mode, Cancel in its connection steps.
    {
        ScriptedModal steps(QStringLiteral("GSM_DEV_Conn_Step_Wnd"),
                            [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Cancel")); });
        chooser->GSM_Ph_Pressed();
        EXPECT_EQ(steps.runs(), 1);
    }
    EXPECT_EQ(gsm_and_none.load(), 1);
    EXPECT_EQ(gsm._Device_Name_Ticker->text(), QStringLiteral("2 USB Modem selected."));
    EXPECT_EQ(Items(gsm._cb_ports_ComboBox), both);
    EXPECT_EQ(gsm._cb_ports_ComboBox->currentText(), QStringLiteral("All Device"));
    EXPECT_EQ(Selected_Modem_Ports(), (QStringList{a.path(), b.path()}));

    gsm.Create_Num_Msg_List(QStringLiteral("4915100000"), QStringLiteral("Hello"));
    gsm.Create_Num_Msg_List(QStringLiteral("4915100001"), QStringLiteral("Hello"));
    gsm.Reload_Table();
    ui.clear();
    QStringList sendingPorts;
    ScriptedModal run(QStringLiteral("SMS_Sending"), [&](QDialog &d) {
        auto &w = static_cast<SMS_Sending &>(d);
        EXPECT_TRUE(testsupport::serveEventsUntil([&w] {
            return w.Current_Run() && !w.Current_Run()->Closing_Message().isEmpty() && w.Current_Run()->Threads_Done();
        })) << "the run ended";
        sendingPorts = Items(gsm._cb_ports_ComboBox_Sending);
        testsupport::pressButton(w, QStringLiteral("_close_btn"));
    });
    gsm.Send_SMS_Btn();
    EXPECT_FALSE(ui.informations().contains(kNoModemBox)) << ui.informations().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(run.runs(), 1) << "both modems answered their probe and the run went";
    EXPECT_EQ(sendingPorts, both);
    EXPECT_EQ(a.sendCount() + b.sendCount(), 2);
    chooser->hide();
}
