// The modem window's device search on the started application against
// simulated modems: its own program, so that it runs beside the other
// device tests.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "modem_devices/Devices_Ui.h"
#include "modem_devices/GSM_Device_List_Wnd.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "platform/Clock.h"
#include "platform/SerialPortFinder.h"
#include "shell/Globals.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/SimModem.h"
#include "support/TempDataFolder.h"

using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::SimModem;

namespace {

void Select_And_Wait(GSM_Device_List_Wnd &w)
{
    w.Sel_Device_Pressed();
    Wait_Until([&] { return !w.Select_Running(); });
}

class ModemWindowSearch : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::SerialPortFinder::setInjectedPaths(std::nullopt);
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_val_str_array.clear();
        port_det_str_array.clear();
        sel_port_name_str = QString();
        sel_port_bsd_str = QString();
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
    SimModem::Identity other;
    other.imei = QStringLiteral("490154203237518");
    b.setIdentity(other);
    platform::SerialPortFinder::setInjectedPaths(QStringList{a.path(), b.path()});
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
        QStringList items;
        for (int i = 0; i < gsm._cb_ports_ComboBox->count(); ++i)
            items << gsm._cb_ports_ComboBox->itemText(i);
        EXPECT_EQ(items, c.combo);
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
}
