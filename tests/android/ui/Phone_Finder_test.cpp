// The Android device finder driven offscreen against the stand-in adb at the
// scaled clock: a search that waits for the authorisation, installs, lists
// the phone and publishes it; no phone; more than one phone; Stop during the
// read-out; Continue offline in its three situations; the status button;
// the device-type button; the way out during a hung adb.
#include "android/Adb_Link_Fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "android/ui/And_Conn_Err.h"
#include "android/ui/Phone_List_Wnd.h"
#include "core/Exit_Work.h"
#include "platform/ChildProcess.h"
#include "support/EventWait.h"
#include "support/LogCapture.h"
#include "support/ScriptedModal.h"

using testsupport::pressButton;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;

namespace {

bool passOver() { return ph_find_thread.load() == 0; }

QStringList Labels(const Phone_List_Wnd &f)
{
    QStringList l;
    for (const auto &r : f.nsPortListData)
        l << r.COM_PORT;
    return l;
}

struct Box_Seen {
    QString kind, title, message, picture;
    bool links = false;
};

// Closes every connection error box with OK, noting what it showed.
class Error_Boxes {
public:
    explicit Error_Boxes(std::function<void(int)> after = nullptr)
        : m_script("And_Conn_Err", [this, after](QDialog &d) {
              auto &box = static_cast<And_Conn_Err &>(d);
              seen << Box_Seen{box.perm_or_connection, box.windowTitle(), box.con_step_msg->text(),
                               box.con_autorize_pic->property("picture").toString(),
                               box.con_step_usb_debug->isVisibleTo(&box) && box.con_step_adb_drivers->isVisibleTo(&box)};
              pressButton(d, "OK");
              if (after)
                  after(static_cast<int>(seen.size()));
          })
    {
    }
    QList<Box_Seen> seen;

private:
    ScriptedModal m_script;
};

class PhoneFinder : public Adb_Link_Fixture {
protected:
    void SetUp() override
    {
        Adb_Link_Fixture::SetUp();
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = QStringLiteral("stale");
        sel_port_bsd_str = QStringLiteral("stale");
        AND_Sel_Dev_Details = QStringLiteral("Model Details: stale");
    }
    static QString selected()
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        return sel_port_name_str + " | " + sel_port_bsd_str + " | " + AND_Sel_Dev_Serial;
    }
    static QString details()
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        return AND_Sel_Dev_Details;
    }
};

} // namespace

TEST_F(PhoneFinder, FindsAuthorisesInstallsListsAndPublishesThePhone)
{
    // Unauthorised for the first pass (and its second look), then allowed.
    readyPhone();
    phone.setDevices({{"SER1", "unauthorized"}});
    phone.setDevices({{"SER1", "device"}}, 3);
    phone.add("getprop.gsm.sim.state", "READY");
    phone.add("getprop.gsm.operator.alpha", "Ombrix Net");
    Phone_List_Wnd finder;
    Error_Boxes boxes;
    QStringList seenStatus;
    bool listShown = false, testEnabled = false;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return passOver() && !finder.nsPortListData.isEmpty(); }));
        seenStatus << finder.dev_info_label->text();
        listShown = finder.idPortListsclview->isVisibleTo(&finder);
        testEnabled = finder.test_sms_send->isEnabled() && finder.test_sms_num->isEnabled();
        EXPECT_TRUE(finder.retry_btn->isVisibleTo(&finder));
        EXPECT_FALSE(finder.stop_btn->isVisibleTo(&finder));
        EXPECT_FALSE(finder.srch_dev_label->isVisibleTo(&finder));
        EXPECT_EQ(finder.idPortList->selectionModel()->selectedRows().value(0).row(), 0);
        pressButton(d, "_Select_Btn");
        serveEventsUntil([&] { return !d.isVisible(); });
    });
    EXPECT_TRUE(finder.Open_Ph_List_Wnd());

    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].kind, QStringLiteral("P"));
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Allow USB permissions on your mobile"));
    EXPECT_TRUE(boxes.seen[0].message.startsWith("Allow USB permissions from Pop-up message on your mobile screen."));
    EXPECT_EQ(boxes.seen[0].picture, QStringLiteral("rsa"));
    EXPECT_FALSE(boxes.seen[0].links);
    EXPECT_EQ(troubleshootLog().left(66), QStringLiteral("User permissions not found\nAndroid Device SER1\tUNAUTHORIZEDInstall"));

    EXPECT_EQ(Labels(finder), (QStringList{"Device", "Manufacturer", "Model Number", "Device Name", "Android Version",
                                           "SDK (API) Version", "Sim Status", "Sim Operator", "Serial Number"}));
    EXPECT_EQ(finder.Get_Item_Text(0, "PORT_DETAL"), QStringLiteral("Android Device SER1"));
    EXPECT_EQ(finder.Get_Item_Text(1, "PORT_DETAL"), QStringLiteral("ACME"));
    EXPECT_EQ(finder.Get_Item_Text(6, "PORT_DETAL"), QStringLiteral("READY"));
    EXPECT_EQ(finder.Get_Item_Text(7, "PORT_DETAL"), QStringLiteral("OMBRIX NET"));
    EXPECT_EQ(finder.Get_Item_Text(8, "PORT_DETAL"), QStringLiteral("SER1"));
    EXPECT_EQ(finder.Get_Item_Text(9, "PORT_DETAL"), QString());
    EXPECT_EQ(seenStatus, QStringList{"Device Information : "});
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(testEnabled);

    EXPECT_EQ(selected(), QStringLiteral("ACME X1 | ACME X1 | SER1"));
    EXPECT_EQ(details(), QStringLiteral("Model Details:\n---------------------------------------\n"
                                        "Manufacturer : ACME, Android Device SER1\nModel Number : X1\n"
                                        "Device Name : X1_EEA\nAndroid Version : 11\nSDK (API) Version : 30\n"
                                        "Sim Status : READY\nSim Operator : OMBRIX NET\n"));
    EXPECT_TRUE(boxes.seen.size() == 1 && ui.informations().isEmpty());
    // The companion app was installed, allowed and started once.
    QStringList tools;
    for (const auto &c : phone.phoneCalls())
        if (c.program == "pm" || c.program == "appops")
            tools << c.args.value(0);
    EXPECT_EQ(tools, (QStringList{"grant", "grant", "grant", "grant", "grant", "set"}));
    EXPECT_EQ(phone.starts().size(), 1);
    EXPECT_FALSE(QFile::exists(Created_Resource_Path + "/build.prop"));
}

TEST_F(PhoneFinder, NoPhoneSearchesAgainUntilStopped)
{
    Phone_List_Wnd finder;
    // After the second box the user presses Stop: no third pass.
    Error_Boxes boxes([&](int n) {
        if (n == 2)
            finder.stop_btn->click();
    });
    QString line3, line1;
    QString line3Picture;
    bool hidden = false;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return boxes.seen.size() >= 2 && passOver(); }));
        line1 = finder.srch_dev_label->text();
        line3 = finder.connecting_label->text();
        line3Picture = finder.connecting_icn->property("picture").toString();
        hidden = !finder.idPortListsclview->isVisibleTo(&finder);
        pressButton(d, "_Cancel_Btn"); // Continue offline, nothing listed
    });
    EXPECT_TRUE(finder.Open_Ph_List_Wnd());
    ASSERT_EQ(boxes.seen.size(), 2);
    for (const Box_Seen &b : boxes.seen) {
        EXPECT_EQ(b.kind, QStringLiteral("C"));
        EXPECT_EQ(b.title, QStringLiteral("Android device not found"));
        EXPECT_EQ(b.message, QStringLiteral("1. Either USB Modem is not connected properly or,\n\n2. USB Debugging is "
                                            "not enabled or,\n\n3. ADB Drivers are not installed properly."));
        EXPECT_EQ(b.picture, QStringLiteral("no_android"));
        EXPECT_TRUE(b.links);
    }
    EXPECT_EQ(line1, QStringLiteral("Android Device "));
    EXPECT_EQ(line3, QStringLiteral("Stopped"));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(selected(), QStringLiteral(" |  | "));
    EXPECT_EQ(details(), QString());
    EXPECT_TRUE(finder.nsPortListData.isEmpty());
    EXPECT_FALSE(finder.test_sms_send->isEnabled());
}

TEST_F(PhoneFinder, MoreThanOnePhoneEndsTheSearchWithItsMessage)
{
    phone.setDevices({{"SER1", "device"}, {"SER2", "device"}});
    Phone_List_Wnd finder;
    bool retryShown = false;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return passOver(); }));
        retryShown = finder.retry_btn->isVisibleTo(&finder);
        pressButton(d, "_Select_Btn"); // nothing listed
        pressButton(d, "mobil_dev_sel_btn");
    });
    EXPECT_FALSE(finder.Open_Ph_List_Wnd());
    EXPECT_TRUE(retryShown);
    EXPECT_EQ(boxes(), (QStringList{"More than one android device detected, please use only one android device at a time.",
                                    "Mobile device is not ready."}));
    EXPECT_EQ(finder.srch_dev_label->text(), QStringLiteral("Android Device Found"));
    EXPECT_EQ(selected(), QStringLiteral(" |  | "));
}

TEST_F(PhoneFinder, StopDuringTheReadOutListsTheDeviceRowOnly)
{
    readyPhone();
    phone.add("hang.getprop.ro.product.name", "1");
    Phone_List_Wnd finder;
    bool listHidden = false;
    testsupport::LogCapture log;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] {
            for (const auto &c : phone.adbCalls())
                if (c.args.join(' ').contains("ro.product.name"))
                    return true;
            return false;
        }));
        pressButton(d, "stop_btn");
        ASSERT_TRUE(serveEventsUntil(passOver));
        listHidden = !finder.idPortListsclview->isVisibleTo(&finder);
        pressButton(d, "mobil_dev_sel_btn");
    });
    EXPECT_FALSE(finder.Open_Ph_List_Wnd());
    EXPECT_TRUE(log.contains("adb shell getprop ro.product.name: stopped")) << "Stop killed it, not its time-out";
    EXPECT_EQ(Labels(finder), QStringList{"Device"});
    EXPECT_TRUE(listHidden);
    EXPECT_EQ(finder.connecting_label->text(), QStringLiteral("Stopped"));
    for (const auto &c : phone.adbCalls())
        EXPECT_TRUE(c.ended() || c.args.join(' ').contains("ro.product.name")) << c.args.join(' ').toStdString();
}

TEST_F(PhoneFinder, ContinueOfflineWhileSearching)
{
    readyPhone();
    phone.add("hang.install", "1");
    Phone_List_Wnd finder;
    bool stillRunning = false;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] {
            const auto calls = phone.adbCalls();
            return !calls.isEmpty() && calls.last().args.contains("install");
        }));
        // Continue offline is disabled during a pass; Esc and the close
        // button take its path.
        EXPECT_FALSE(finder._Cancel_Btn->isEnabled());
        ui.queueAnswer(false); // keep searching
        testsupport::pressEscape(d);
        stillRunning = d.isVisible() && !passOver();
        ui.queueAnswer(true);
        testsupport::pressCloseButton(d);
    });
    EXPECT_TRUE(finder.Open_Ph_List_Wnd());
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(ui.questions().size(), 2);
    EXPECT_TRUE(ui.questions().value(0).contains("stop scanning connected device"));
    EXPECT_TRUE(passOver());
    EXPECT_EQ(selected(), QStringLiteral(" |  | "));
    EXPECT_FALSE(phone.adbCalls().last().ended()) << "the install was killed";
    EXPECT_EQ(Android_Stop_Modem_SRCH.load(), 0) << "the search's stop ends with the finder";
}

TEST_F(PhoneFinder, ContinueOfflinesQuestionHoldsTheSearchUntilAnswered)
{
    // No phone: every pass ends with a box and hands over to the next. While
    // the stop question is up no box comes over it and no pass follows; Yes
    // ends the search and the finder.
    Phone_List_Wnd finder;
    Error_Boxes boxes;
    int boxesDuringQuestion = -1, callsDuringQuestion = -1;
    ui.setWhileShown([&] {
        const int boxesBefore = int(boxes.seen.size());
        const int callsBefore = int(phone.adbCalls().size());
        serveEventsUntil([&] { return int(boxes.seen.size()) > boxesBefore + 1; }, std::chrono::milliseconds(1500));
        boxesDuringQuestion = int(boxes.seen.size()) - boxesBefore;
        callsDuringQuestion = int(phone.adbCalls().size()) - callsBefore;
    });
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return !phone.adbCalls().isEmpty(); }));
        ui.queueAnswer(true);
        testsupport::pressEscape(d);
    });
    EXPECT_TRUE(finder.Open_Ph_List_Wnd());
    ui.setWhileShown(nullptr);
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(boxesDuringQuestion, 0);
    EXPECT_LE(callsDuringQuestion, 1) << "at most the call under way when the question came";
    EXPECT_TRUE(passOver());
    EXPECT_EQ(selected(), QStringLiteral(" |  | "));
}

TEST_F(PhoneFinder, ContinueOfflineAfterAPassAsksAboutTheListedPhone)
{
    // A phone without manufacturer and model: it is named by its device text.
    phone.setReadyPhone("SER1");
    Phone_List_Wnd finder;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return passOver() && !finder.nsPortListData.isEmpty(); }));
        // Unplugged meanwhile: the finder stays open.
        phone.setScenarioAfresh("devices = List of devices attached\\n\\n");
        ui.queueAnswer(true);
        pressButton(d, "_Cancel_Btn");
        serveEventsUntil([&] { return !finder.Job_Running() && ui.informations().size() == 1; });
        EXPECT_TRUE(d.isVisible());
        // Plugged in again.
        phone.setScenarioAfresh(QString());
        phone.setReadyPhone("SER1");
        ui.queueAnswer(true);
        pressButton(d, "_Cancel_Btn");
        serveEventsUntil([&] { return !d.isVisible(); });
    });
    EXPECT_TRUE(finder.Open_Ph_List_Wnd());
    ASSERT_EQ(ui.questions().size(), 2);
    EXPECT_EQ(ui.questions()[0], QStringLiteral("Found Android Device [ Android Device SER1 ] connected to your "
                                                "computer.\n\nDo you want to select this device for sending SMS?"));
    EXPECT_EQ(boxes(), QStringList{"Mobile device is not ready."});
    EXPECT_EQ(selected(), QStringLiteral("Android Device SER1 | Android Device SER1 | SER1"));

    // Declined: no selection, code 0.
    ui.clear();
    ScriptedModal decline("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return passOver() && !finder.nsPortListData.isEmpty(); }));
        ui.queueAnswer(false);
        pressButton(d, "_Cancel_Btn");
    });
    EXPECT_TRUE(finder.Open_Ph_List_Wnd());
    EXPECT_EQ(selected(), QStringLiteral(" |  | "));
    EXPECT_EQ(details(), QString());
}

TEST_F(PhoneFinder, StatusButtonTestNumberAndDeviceType)
{
    readyPhone();
    Phone_List_Wnd finder;
    bool sheetDuringStatus = false;
    ui.setWhileShown([&] { sheetDuringStatus = sheetDuringStatus || finder.plz_wait_Window->isVisible(); });
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return passOver() && !finder.nsPortListData.isEmpty(); }));
        pressButton(d, "_chk_and_dev_status");
        ASSERT_TRUE(serveEventsUntil([&] { return !finder.Job_Running() && !ui.informations().isEmpty(); }));
        finder.test_sms_num->setText("+44770090012345678901234");
        pressButton(d, "mobil_dev_sel_btn");
    });
    EXPECT_FALSE(finder.Open_Ph_List_Wnd());
    EXPECT_EQ(boxes(), QStringList{"Android device status:\n\nConnected:\nSER1\n(1000 / 900000)"});
    EXPECT_FALSE(sheetDuringStatus) << "the sheet is gone before the box shows";
    EXPECT_EQ(finder.test_sms_num->text(), QStringLiteral("+4477009001234567890"));
    EXPECT_EQ(selected(), QStringLiteral(" |  | "));
    // The opening starts with an empty number field.
    ScriptedModal again("Phone_List_Wnd", [&](QDialog &d) {
        EXPECT_TRUE(finder.test_sms_num->text().isEmpty());
        serveEventsUntil(passOver);
        pressButton(d, "mobil_dev_sel_btn");
    });
    EXPECT_FALSE(finder.Open_Ph_List_Wnd());
}

TEST_F(PhoneFinder, TheWayOutKillsAHungAdb)
{
    phone.add("hang.devices", "term");
    Phone_List_Wnd finder;
    bool allEnded = false;
    testsupport::LogCapture log;
    ScriptedModal script("Phone_List_Wnd", [&](QDialog &d) {
        ASSERT_TRUE(serveEventsUntil([&] { return !phone.adbCalls().isEmpty(); }));
        {
            platform::ClockScale real(1.0); // the way out's own bounded wait
            allEnded = Stop_All_Work(15000);
        }
        serveEventsUntil(passOver);
        pressButton(d, "mobil_dev_sel_btn");
    });
    EXPECT_FALSE(finder.Open_Ph_List_Wnd());
    EXPECT_TRUE(allEnded);
    EXPECT_TRUE(log.contains("adb devices: stopped")) << "killed, not timed out";
    const auto calls = phone.adbCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_FALSE(calls[0].ended());
    EXPECT_EQ(finder.connecting_label->text(), QStringLiteral("Stopped"));
    Stop_SMS_Sending_Now = 0;
}
