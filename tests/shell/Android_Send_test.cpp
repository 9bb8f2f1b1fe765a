// The Android window's send road on the started application against the
// stand-in adb: the Send button's checks, the fill question, a list going
// out in all three modes with its sheets, the radios, the hand-over, the
// sheet's Stop button, Exit during a run, the help, status and mode test
// buttons.
#include "android/ui/Android_Window_Fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "android/ui/Android_TroubleShooting.h"
#include "android/ui/File_Creation_Fail_SS.h"
#include "android/ui/Send_Modeless.h"
#include "android/ui/Single_Shot_Modeless.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"

using testsupport::pressButton;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;

namespace {

class AndroidSend : public Android_Window_Fixture {};

} // namespace

TEST_F(AndroidSend, TheSendButtonsChecksStopBeforeAnythingRuns)
{
    const QString noPhone = No_Phone_Text();
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString box;
        std::function<QWidget *()> focus;
    } cases[] = {
        {"no phone chosen",
         [&] {
             std::lock_guard<std::mutex> lock(port_det_mutex);
             sel_port_bsd_str.clear();
             AND_Sel_Dev_Serial.clear();
         },
         noPhone, nullptr},
        {"ticker says none", [&] { android()._Device_Name_Ticker->setText("No USB Modem is selected."); }, noPhone,
         nullptr},
        {"typed number waiting", [&] { android()._numberEdit->setText(" 0171 "); },
         "Please insert entered number to the list.", [&] { return android()._numberEdit; }},
        {"empty list", [&] { clearRows(); }, "Phone numbers-Messages list is empty.",
         [&] { return android()._numberEdit; }},
        {"delay time missing",
         [&] {
             android()._Delayed_Delivry_Chk->click();
             android()._delayed_msg_count_combo->setCurrentIndex(2);
             android()._delayed_time_combo->setCurrentIndex(-1);
         },
         "No values have been selected in 'Delayed Delivery Options'.", [&] { return android()._delayed_time_combo; }},
        {"no message anywhere",
         [&] {
             clearRows();
             setRows({{"111", ""}, {"222", ""}});
         },
         "\nYou have composed no text message yet for any of the contacts in the entire list.", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRows();
        setRows({{"111", "Hi"}});
        choosePhone();
        android()._numberEdit->clear();
        if (android()._Delayed_Delivry_Chk->isChecked())
            android()._Delayed_Delivry_Chk->click();
        ui.clear();
        phone.clearRecords();
        c.arrange();
        android().Send_SMS_Btn();
        EXPECT_FALSE(android().Android_Run_Going());
        EXPECT_EQ(ui.informations(), QStringList{u'\n' + c.box});
        EXPECT_TRUE(phone.adbCalls().isEmpty()) << "nothing ran";
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus());
        }
    }
}

// A modem search that ends without a modem clears the device globals both
// windows share; the phone the Android ticker still shows stays chosen.
TEST_F(AndroidSend, AModemSearchEndedWithoutAModemLeavesThePhoneChosen)
{
    setRows({{"111", "Hi"}});
    choosePhone();
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str.clear();
        sel_port_bsd_str.clear();
    }
    ASSERT_EQ(android()._Device_Name_Ticker->text(), kPhoneName);
    ui.clear();
    phone.clearRecords();
    readyPhone();
    android().Send_SMS_Btn();
    EXPECT_FALSE(ui.informations().contains(u'\n' + No_Phone_Text()));
    ASSERT_TRUE(android().Android_Run_Going());
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(Phone_Sent(phone), (QList<Sent_Pair>{{"111", "Hi"}}));
}

TEST_F(AndroidSend, TheComposerIsHandledOnlyWhenTheFillQuestionEndedWithFillOrSend)
{
    setRows({{"111", ""}, {"222", "Own"}});
    android()._messageEdit->setPlainText("Fresh text");
    {
        ScriptedModal fill("Send_Msg_Info", [](QDialog &d) { pressButton(d, "Cancel"); });
        android().Send_SMS_Btn();
        EXPECT_EQ(fill.runs(), 1);
        EXPECT_FALSE(android().Android_Run_Going());
    }
    EXPECT_NE(android().prev_composer_msg(), "Fresh text");
    ScriptedModal fill("Send_Msg_Info", [](QDialog &d) {
        pressButton(d, "_fill_msg_blank");
        pressButton(d, "OK");
    });
    android().Send_SMS_Btn();
    EXPECT_EQ(fill.runs(), 1) << "offered again";
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(android().prev_composer_msg(), "Fresh text");
    EXPECT_EQ(Phone_Sent(phone), (QList<Sent_Pair>{{"111", "Fresh text"}, {"222", "Own"}}));
    {
        std::lock_guard<std::mutex> lk(g_state_mutex);
        EXPECT_EQ(Message_IS, "Fresh text");
    }
}

TEST_F(AndroidSend, AListGoesOutInEveryModeWithItsRecordsAndSheets)
{
    struct Mode {
        const char *name;
        std::function<void()> choose;
        bool classic;
    } modes[] = {
        {"single-shot", [&] { android().Single_Shot_Mode_Radio(); }, false},
        {"standard",
         [&] {
             android().One_By_One_Mode_Radio();
             android().obo_STD_Mode_Radio();
         },
         false},
        {"classic",
         [&] {
             android().One_By_One_Mode_Radio();
             android().obo_CLSC_Mode_Radio();
         },
         true},
    };
    setRows(list3());
    saveRecords(true);
    Send_Modeless *sheet = android().send_modls_wnd;
    Single_Shot_Modeless *single = android().single_shot_send_modls_wnd;
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.name);
        QFile::remove(Sent_Item_Path_Android);
        phone.clearRecords();
        m.choose();
        ui.clear();
        // The first start takes a while: the sheet shows the run meanwhile.
        phone.setScenarioAfresh(QString()); // counts again from here
        readyPhone();
        phone.add("delay.am.start", "300");
        phone.add("delay.am.start", "0", 2);
        android().Send_SMS_Btn();
        ASSERT_TRUE(android().Android_Run_Going());
        EXPECT_FALSE(android()._numberEdit->isEnabled());
        const bool isSingle = QString::fromLatin1(m.name) == QLatin1String("single-shot");
        if (isSingle) {
            EXPECT_TRUE(serveEventsUntil([&] {
                return single->isVisible() && single->_st_msg_status->text() == "Message sending is in progress...";
            }));
            EXPECT_EQ(single->_tot_msg_cnt->text(), "3");
        } else {
            EXPECT_TRUE(serveEventsUntil([&] {
                return sheet->isVisible() && sheet->_current_send_msg->text() == "+491510001" &&
                       sheet->_curr_msg_cnt->text() == "1 / 3 Message";
            }));
            EXPECT_TRUE(sheet->_stop_btn->isEnabled());
            EXPECT_EQ(sheet->_tot_msg_cnt->text(), "3");
        }
        ASSERT_TRUE(runToEnd());
        serveEventsUntil([&] { return android()._numberEdit->isEnabled(); });
        EXPECT_TRUE(android()._numberEdit->isEnabled());
        EXPECT_FALSE(single->isVisible());
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(sheet->_curr_msg_cnt->text(), kInitializing_Phone) << "reset for the next run";
        EXPECT_EQ(ui.informations(), QStringList{u'\n' + kSending_Completed});
        EXPECT_EQ(Phone_Sent(phone), list3());
        for (const testsupport::App_Start &s : phone.starts())
            EXPECT_EQ(s.extras.contains("MSG"), m.classic);
        EXPECT_EQ(Recorded(QDate::currentDate().toString("dd/MM/yyyy")), list3());
        if (!isSingle) {
            EXPECT_EQ(android().idTableView()->selectionModel()->selectedRows().value(0).row(), 2);
        }
        EXPECT_EQ(Android_Stop_Modem_SRCH.load(), 0);
    }
    EXPECT_EQ(Parse_Templates(Read_Record_File_Text(Templates_Path)), (QStringList{"One", "Two\nlines", "Three"}));
}

TEST_F(AndroidSend, TheRadiosAndTheHandOver)
{
    setRows(list3());
    // Classic, then single-shot, then one-by-one again: standard is shown and used.
    android().One_By_One_Mode_Radio();
    android().obo_CLSC_Mode_Radio();
    android().Single_Shot_Mode_Radio();
    EXPECT_FALSE(android()._Delayed_Delivry_Chk->isEnabled());
    EXPECT_FALSE(android()._obo_STD_mode_rd->isEnabled());
    EXPECT_EQ(AND_SMS_sending_mode.load(), 0);
    android().One_By_One_Mode_Radio();
    EXPECT_TRUE(android()._obo_STD_mode_rd->isChecked());
    EXPECT_EQ(AND_SMS_sending_mode.load(), 0) << "left as single-shot set it; sent as standard";
    android().Send_SMS_Btn();
    ASSERT_TRUE(runToEnd());
    for (const testsupport::App_Start &s : phone.starts())
        EXPECT_FALSE(s.extras.contains("MSG"));

    // Single-shot whose empty list file the phone refuses, handed over with OK.
    phone.clearRecords();
    phone.add("push", "adb: error: failed to copy 'qovasms.txt': remote couldn't create file: Permission denied\n");
    phone.add("exit.push", "1");
    phone.add("push", "<as usual>", 2);
    phone.add("exit.push", "0", 2);
    android().Single_Shot_Mode_Radio();
    ScriptedModal ok("File_Creation_Fail_SS", [](QDialog &d) { pressButton(d, "OK"); });
    android().Send_SMS_Btn();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(ok.runs(), 1);
    EXPECT_FALSE(android()._single_shot_mode_rd->isChecked());
    EXPECT_TRUE(android()._one_by_one_mode_rd->isChecked());
    EXPECT_TRUE(android()._Delayed_Delivry_Chk->isEnabled());
    EXPECT_TRUE(android()._obo_STD_mode_rd->isChecked());
    EXPECT_EQ(AND_SMS_sending_mode.load(), 0) << "the mode stays; it goes out as standard";
    EXPECT_EQ(Phone_Sent(phone), list3());
    EXPECT_TRUE(android().Last_Android_Run().handed_over);
}

TEST_F(AndroidSend, StopOnTheSheetEndsAPushUnderWayAndSendsNoMore)
{
    setRows(list3());
    saveRecords(true);
    QFile::remove(Sent_Item_Path_Android);
    phone.add("hang.push", "1", 2); // the second row's message file never arrives
    Send_Modeless *sheet = android().send_modls_wnd;
    android().Send_SMS_Btn();
    ASSERT_TRUE(serveEventsUntil([&] { return sheet->_current_send_msg->text() == "+491510002"; }));
    // Stop answered No first: nothing changes.
    ui.queueAnswer(false);
    sheet->_stop_btn->click();
    EXPECT_EQ(Stop_SMS_Sending_Now.load(), 0);
    EXPECT_TRUE(android().Android_Run_Going());
    ui.answerWhen("stop sending text messages to the remaining contact", true);
    sheet->_stop_btn->click();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(Phone_Sent(phone), list3().mid(0, 1));
    EXPECT_EQ(Recorded(QDate::currentDate().toString("dd/MM/yyyy")), list3().mid(0, 1));
    EXPECT_EQ(ui.informations(), QStringList()) << "no completion message";
    EXPECT_EQ(android().Last_Android_Run().end, Android_Run_End::Stopped);
    EXPECT_EQ(Android_Stop_Modem_SRCH.load(), 0) << "later commands run again";
    EXPECT_FALSE(sheet->isVisible());
    // The next run goes out whole.
    phone.setScenarioAfresh(QString());
    readyPhone();
    phone.clearRecords();
    android().Send_SMS_Btn();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(Phone_Sent(phone), list3());
}

TEST_F(AndroidSend, ExitDuringARunLetsTheRowInFlightFinish)
{
    setRows(list3());
    saveRecords(true);
    QFile::remove(Sent_Item_Path_Android);
    // Exit waits 15 s for running work: 1.5 s here, longer than the start.
    platform::ClockScale slower(0.1);
    phone.add("delay.am.start", "400");
    bool ended = false;
    OmbrixAppDelegate::setTerminateHook([&] { ended = true; });
    android().Send_SMS_Btn();
    ASSERT_TRUE(serveEventsUntil([&] {
        for (const testsupport::Adb_Call &c : phone.phoneCalls())
            if (c.program == "am")
                return true;
        return false;
    }));
    ui.answerWhen("Do you really want to exit", true);
    android().Exit_App();
    OmbrixAppDelegate::setTerminateHook(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(android().Android_Run_Going()) << "Exit waited for the run";
    EXPECT_EQ(Recorded(QDate::currentDate().toString("dd/MM/yyyy")), list3().mid(0, 1));
    for (const testsupport::Adb_Call &c : phone.phoneCalls()) {
        if (c.program == "am") {
            EXPECT_TRUE(c.ended()) << "the start request was not cut off";
        }
    }
    Android_Stop_Modem_SRCH = 0;
}

TEST_F(AndroidSend, HelpStatusAndModeTestButtons)
{
    ScriptedModal help("Android_Mode_Help", [](QDialog &d) { pressButton(d, "OK"); });
    android()._sending_mode_help_btn->click();
    EXPECT_EQ(help.runs(), 1);
    android()._sending_mode_help_btn_2->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith("What is One-by-One Contact Process Mode?\n\nIn this SMS sending mode, each "
                                      "number in the list is executed individually to send SMS. \n\n"));

    ui.clear();
    phone.add("settings.get.sms_outgoing_check_max_count", "1000");
    phone.add("settings.get.sms_outgoing_check_interval", "900000");
    Android_Stop_Modem_SRCH = 1; // left up by an earlier window: the button clears it
    android()._chk_and_dev_status_btn->click();
    ASSERT_TRUE(serveEventsUntil([&] { return !boxes().isEmpty(); }));
    EXPECT_EQ(boxes(), QStringList{"Android device status:\n\nConnected:\nSER1\n(1000 / 900000)"});
    EXPECT_FALSE(android().plz_wait_Window->isVisible());

    // The mode test wizard: Close leaves the radios, OK applies its mode.
    struct Case {
        const char *radio, *button;
        int mode;
        bool single, classic;
    } cases[] = {{"_obo_CLSC_mode_rd", "_close_btn", 3, false, false},
                 {"_single_shot_mode_rd", "_ok_btn", 0, true, false},
                 {"_obo_CLSC_mode_rd", "_ok_btn", 3, false, true}};
    android().One_By_One_Mode_Radio();
    android().obo_STD_Mode_Radio();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radio);
        const bool singleBefore = android()._single_shot_mode_rd->isChecked();
        const bool classicBefore = android()._obo_CLSC_mode_rd->isChecked();
        ScriptedModal wizard("Android_TroubleShooting", [&](QDialog &d) {
            d.findChild<QRadioButton *>(c.radio)->click();
            pressButton(d, c.button);
        });
        android()._test_sending_mode_btn->click();
        EXPECT_EQ(wizard.runs(), 1);
        EXPECT_EQ(AND_SMS_sending_mode.load(), c.mode);
        if (QLatin1String(c.button) == QLatin1String("_close_btn")) {
            EXPECT_EQ(android()._single_shot_mode_rd->isChecked(), singleBefore);
            EXPECT_EQ(android()._obo_CLSC_mode_rd->isChecked(), classicBefore);
        } else {
            EXPECT_EQ(android()._single_shot_mode_rd->isChecked(), c.single);
            EXPECT_EQ(android()._obo_CLSC_mode_rd->isChecked(), c.classic);
        }
    }
}
