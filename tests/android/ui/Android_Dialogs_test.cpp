// The Android dialogs: the connection steps' links, the connection error box
// in its two kinds, the run sheets and the two storage questions as the
// runs will use them from their thread, and the whole way from the device
// chooser to a published phone on the Android window's ticker.
#include "android/Adb_Link_Fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QWindow>
#include <thread>

#include "android/ui/And_Conn_Err.h"
#include "android/ui/Connection_Info.h"
#include "android/ui/File_Creation_Fail.h"
#include "android/ui/File_Creation_Fail_SS.h"
#include "android/ui/Phone_List_Wnd.h"
#include "android/ui/Send_Modeless.h"
#include "android/ui/Single_Shot_Modeless.h"
#include "core/Ombrix_Links.h"
#include "platform/MainThread.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"

using testsupport::pressButton;
using testsupport::pressEscape;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;

namespace {

class AndroidDialogs : public Adb_Link_Fixture {
protected:
    void SetUp() override
    {
        Adb_Link_Fixture::SetUp();
        app = std::make_unique<Ombrix_Application>();
        ASSERT_TRUE(app->start());
        Mobile_Sel_Wnd::defaultInstance()->hide();
    }
    void TearDown() override
    {
        app.reset();
        gsm_and_none = 0;
        Adb_Link_Fixture::TearDown();
    }
    OmbrixAppDelegate &android() { return app->delegate; }
    // Runs fn on a worker thread, as a run would, serving the main thread meanwhile.
    template <typename Fn> void fromWorker(Fn fn)
    {
        std::atomic<bool> done{false};
        std::thread t([&] {
            fn();
            done = true;
        });
        EXPECT_TRUE(serveEventsUntil([&] { return done.load(); }));
        t.join();
    }
    std::unique_ptr<Ombrix_Application> app;
};

} // namespace

TEST_F(AndroidDialogs, ConnectionStepsShowTheStepsAndOpenTheHelpPages)
{
    Connection_Info &steps = *Connection_Info::defaultInstance();
    EXPECT_EQ(and_con_steo_def_inst, &steps);
    steps.rsa_image->show();
    bool stepsShown = false;
    ScriptedModal s("Connection_Info", [&](QDialog &d) {
        stepsShown = steps.con_step_1->isVisible() && steps.con_step_2->isVisible() && !steps.rsa_image->isVisible();
        pressButton(d, "_follow_steps_1");
        pressButton(d, "_follow_steps_2");
        pressButton(d, "how_connect_link");
        pressButton(d, "Back");
    });
    EXPECT_EQ(steps.Open_Android_Conn_Step_Dialog(), Connection_Info::Back_Code);
    EXPECT_TRUE(stepsShown);
    EXPECT_FALSE(steps.isVisible());
    EXPECT_EQ(ui.opened(), (QStringList{QString::fromLatin1(Ombrix_Links::Adb_Drivers_Help_Page),
                                        QString::fromLatin1(Ombrix_Links::USB_Debugging_Help_Page),
                                        QString::fromLatin1(Ombrix_Links::USB_Debugging_Help_Page)}));
    EXPECT_EQ(steps._follow_steps_3->text(), steps._follow_steps_1->text());
    EXPECT_TRUE(steps._follow_steps_1->font().underline());
}

TEST_F(AndroidDialogs, ConnectionErrorBoxKinds)
{
    And_Conn_Err &box = *And_Conn_Err::defaultInstance();
    struct Seen {
        bool links;
        QString picture, title, heading, message;
    };
    QList<Seen> seen;
    ScriptedModal s("And_Conn_Err", [&](QDialog &d) {
        seen << Seen{box.con_step_usb_debug->isVisible() && box.con_step_adb_drivers->isVisible(),
                     box.con_autorize_pic->property("picture").toString(), box.windowTitle(),
                     box.con_title_heading->text(), box.con_step_msg->text()};
        pressButton(d, "con_step_usb_debug");
        pressEscape(d); // the same as OK
    });
    for (const char *kind : {"P", "C", "P"}) {
        box.perm_or_connection = QString::fromLatin1(kind);
        box.box_title = QStringLiteral("Title ") + kind;
        box.err_message_info = QStringLiteral("Message <b>") + kind;
        box.Open_And_Conn_Error_Dialog();
        EXPECT_FALSE(box.isVisible());
    }
    ASSERT_EQ(seen.size(), 3);
    EXPECT_FALSE(seen[0].links);
    EXPECT_EQ(seen[0].picture, QStringLiteral("rsa"));
    EXPECT_TRUE(seen[1].links) << "a C box after a P box shows both links again";
    EXPECT_EQ(seen[1].picture, QStringLiteral("no_android"));
    EXPECT_EQ(seen[1].title, QStringLiteral("Title C"));
    EXPECT_EQ(seen[1].heading, QStringLiteral("Title C"));
    EXPECT_EQ(seen[1].message, QStringLiteral("Message <b>C"));
    EXPECT_EQ(box.con_step_msg->textFormat(), Qt::PlainText);
    EXPECT_FALSE(seen[2].links);
    EXPECT_EQ(ui.opened().value(0), QString::fromLatin1(Ombrix_Links::USB_Debugging_Help_Page));
}

TEST_F(AndroidDialogs, StorageQuestionsFromTheRunThread)
{
    struct Case {
        const char *press;
        bool clearBox;
        int code, skip;
    } cases[] = {{"OK", false, 1, 1}, {"OK", true, 1, 0}, {"Cancel", false, 0, 0}, {nullptr, false, 0, 0}};
    for (const Case &c : cases) {
        bool tickedWhenShown = false;
        ScriptedModal s("File_Creation_Fail", [&](QDialog &d) {
            auto *box = d.findChild<QCheckBox *>("_skip_msg_all");
            tickedWhenShown = box->isChecked();
            if (c.clearBox)
                box->setChecked(false);
            if (c.press)
                pressButton(d, c.press);
            else
                pressEscape(d);
        });
        skip_msg_in_one_by_one = 7;
        int code = -1;
        fromWorker([&] { code = android().Open_One_By_One_Error_Msg_Window(); });
        EXPECT_EQ(code, c.code) << (c.press ? c.press : "Esc");
        EXPECT_EQ(O_B_O_Error_Rerult.load(), c.code);
        EXPECT_EQ(skip_msg_in_one_by_one.load(), c.skip);
        EXPECT_TRUE(tickedWhenShown) << "ticked whenever it is shown";
    }
    for (const Case &c : cases) {
        ScriptedModal s("File_Creation_Fail_SS", [&](QDialog &d) {
            if (c.press)
                pressButton(d, c.press);
            else
                pressEscape(d);
        });
        int code = -1;
        fromWorker([&] { code = android().Open_ss_Error_Msg_Window(); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(SS_Error_Rerult.load(), c.code);
    }
    ScriptedModal help("Android_Mode_Help", [](QDialog &d) { pressButton(d, "OK"); });
    fromWorker([&] { android().Open_Android_Help_Msg_Window(); });
    EXPECT_EQ(help.runs(), 1);
}

TEST_F(AndroidDialogs, RunSheetsShowWithoutWaitingAndResetWhenClosed)
{
    Send_Modeless *sheet = android().send_modls_wnd;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet, Send_Modeless::defaultInstance());
    android().show();
    fromWorker([&] {
        android().Show_One_By_One_Modeless();
        platform::runOnMainThread(
            [&] {
                sheet->_current_send_label->show();
                sheet->_Tot_Progress->show();
                sheet->_curr_msg_cnt->setText("3 / 9 Message");
                sheet->_current_send_msg->setText("+4477");
            },
            false);
    });
    // Posted, not waited for: shown once the main thread gets to it.
    EXPECT_TRUE(serveEventsUntil([&] { return sheet->isVisible() && sheet->_current_send_msg->text() == "+4477"; }));
    ASSERT_NE(sheet->windowHandle(), nullptr);
    ASSERT_NE(android().windowHandle(), nullptr);
    EXPECT_EQ(sheet->windowHandle()->transientParent(), android().windowHandle());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    fromWorker([&] { android().Hide_One_By_One_Modeless(); });
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(sheet->_current_send_label->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->_Tot_Progress->isVisibleTo(sheet));
    EXPECT_EQ(sheet->_curr_msg_cnt->text(), QStringLiteral("Initializing Mobile device to send sms..."));
    EXPECT_EQ(sheet->_current_send_msg->text(), QString());

    Single_Shot_Modeless *single = android().single_shot_send_modls_wnd;
    ASSERT_NE(single, nullptr);
    fromWorker([&] { android().Show_Single_Shot_Modeless(); });
    EXPECT_TRUE(serveEventsUntil([&] { return single->isVisible(); }));
    fromWorker([&] { android().Hide_Single_Shot_Modeless(); });
    EXPECT_FALSE(single->isVisible());

    // Stop asks first; No leaves the run alone.
    Stop_SMS_Sending_Now = 0;
    ui.queueAnswer(false);
    sheet->_stop_btn->click();
    EXPECT_EQ(Stop_SMS_Sending_Now.load(), 0);
    ui.queueAnswer(true);
    sheet->_stop_btn->click();
    EXPECT_EQ(Stop_SMS_Sending_Now.load(), 1);
    EXPECT_TRUE(ui.questions().value(0).contains("stop sending text messages to the remaining contact"));
    Stop_SMS_Sending_Now = 0;
}

TEST_F(AndroidDialogs, ChooserPublishesTheFoundPhoneOnTheTicker)
{
    readyPhone();
    ScriptedModal steps("Connection_Info", [](QDialog &d) { pressButton(d, "Continue"); });
    ScriptedModal finder("Phone_List_Wnd", [&](QDialog &d) {
        auto &f = static_cast<Phone_List_Wnd &>(d);
        ASSERT_TRUE(serveEventsUntil([&] { return ph_find_thread.load() == 0 && !f.nsPortListData.isEmpty(); }));
        pressButton(d, "_Select_Btn");
        serveEventsUntil([&] { return !d.isVisible(); });
    });
    Mobile_Sel_Wnd &chooser = *Mobile_Sel_Wnd::defaultInstance();
    chooser.Show_Chooser();
    chooser.Andropid_Ph_Pressed();
    EXPECT_FALSE(chooser.isVisible()) << "a phone was selected";
    EXPECT_EQ(Android_Stop_Modem_SRCH.load(), 0) << "commands are not refused after the finder";
    EXPECT_EQ(gsm_and_none.load(), 2);
    EXPECT_EQ(android()._Device_Name_Ticker->text(), QStringLiteral("ACME X1"));
    EXPECT_TRUE(android()._NO_Device_Ticker->isHidden());
    EXPECT_EQ(Selected_Phone_Serial(), QStringLiteral("SER1"));
    android().Open_Sel_Dev_Details_Window();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith("Model Details:\n"));
    EXPECT_TRUE(boxes()[0].contains("Manufacturer : ACME, Android Device SER1\n"));

    // A run's check goes to the chosen phone; another phone in its place fails it.
    QString out;
    EXPECT_TRUE(android().CheckConnection(out, false));
    phone.setScenarioAfresh(QString());
    phone.setReadyPhone("OTHER");
    EXPECT_FALSE(android().CheckConnection(out, false));
}
