// Every window of the application, in both modes, opened in the states in
// which its contents grow (searches, long device names, loaded workbooks,
// runs, please-wait sheets): each fits a 1024x768 screen with its frame, and
// every control lies inside it.
#include "Main_Windows_Fixture.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "android/ui/And_Conn_Err.h"
#include "android/ui/Android_Mode_Help.h"
#include "android/ui/Android_TroubleShooting.h"
#include "android/ui/Connection_Info.h"
#include "android/ui/File_Creation_Fail.h"
#include "android/ui/File_Creation_Fail_SS.h"
#include "android/ui/Phone_List_Wnd.h"
#include "core/PortRecord.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "records/ui/Export_Dialogs.h"
#include "records/ui/UpdateTemp.h"
#include "sheet_import/Column_Choice_List.h"
#include "shell/Fill_Msg_In_List.h"
#include "shell/Help_Support.h"
#include "shell/Load_Num_Info.h"
#include "shell/Manually_Add_Num.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/Send_Msg_Info.h"
#include "shell/Update_Num_SMS.h"
#include "shell/Update_Sel_Num_SMS.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// The smallest screen, and what a window manager's frame takes of it
// (openbox: 2 x 1 and 20 + 5; others up to these).
const QSize kScreen(1024, 768);
// Together with kScreen this leaves 1016 x 736 for a window's own area: 1016 wide plus 8 is 1024
// and passes, 1017 does not.
const QSize kFrame(8, 32);

// Texts as long as a user meets them.
const QString kLongMaker = QStringLiteral("QUALCOMM INCORPORATED WIRELESS MODULES DIVISION");
const QString kLongModel = QStringLiteral("SIMCOM_SIM7600E-H LTE CAT4 MODULE REV 2");
const QString kLongText = QStringLiteral("Device path /dev/serial/by-id/usb-Qualcomm_Incorporated_Wireless_"
                                         "Module_0123456789ABCDEF-if02-port0 answered nothing in time");

// Builds the record of a modem with every text at its longest. The index ends the device path and
// the IMEI, so records differ, and a single digit keeps the IMEI at 15 digits: 2 gives
// /dev/ttyUSB2 and 356938035643802.
PortRecordRef Long_Record(int i)
{
    auto r = std::make_shared<PortRecord>();
    const QString path = QStringLiteral("/dev/ttyUSB%1").arg(i);
    r->set(QStringLiteral("State"), false);
    r->set(QStringLiteral("COM_PORT"), Port_Name_From_Path(path));
    r->set(QStringLiteral("PORT_DETAL"), path);
    r->set(QStringLiteral("PORT_STATUS"), QString());
    r->set(QStringLiteral("IMEI"), QStringLiteral("35693803564380%1").arg(i));
    r->set(QStringLiteral("Manufacture"), kLongMaker);
    r->set(QStringLiteral("Model"), kLongModel);
    // This value and the next two keep the form of a modem's raw reply, prefix included, so the
    // windows receive the long form and not a shortened one.
    r->set(QStringLiteral("Battery"), QStringLiteral("+CBC: 0,85,4100"));
    r->set(QStringLiteral("Signal"), QStringLiteral("+CSQ: 20,99"));
    r->set(QStringLiteral("Operator"), QStringLiteral("+COPS: 0,0,\"Ombrix Net International Roaming\""));
    r->set(QStringLiteral("Revision"), QStringLiteral("LE11B08SIM7600M22_ABCDEFGH_20260101"));
    r->set(QStringLiteral("DefSMSC"), QStringLiteral("+447802000332"));
    r->set(QStringLiteral("CusSMSC"), QStringLiteral("+447802000332"));
    r->set(QStringLiteral("UseCusSMSC"), QStringLiteral("N"));
    r->set(QStringLiteral("SMSMode"), QStringLiteral("PDU Mode"));
    r->set(QStringLiteral("SUPSMSMode"), QStringLiteral(";PDU Mode;Text Mode;"));
    r->set(QStringLiteral("SMS_CAPABLE"), QStringLiteral("Yes"));
    r->set(QStringLiteral("TEST_HISTORY"), QString());
    r->set(QStringLiteral("Last_SMSC"), QString());
    return r;
}

// A control outside its window cannot be reached; one inside a scrolled
// view is reached by scrolling.
bool Inside_Scrolled_View(const QWidget *w, const QWidget *window)
{
    // The walk starts at the parent, so a table placed directly in the window is still checked
    // itself. An editor in one of its cells has the viewport and then the table above it, and
    // returns true.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

// measure() checks one window in its present state, and inRun() brings a modal dialog to the point
// where it can be measured. Sizes gather in `largest` over the whole test and go into the test
// report at the end.
class WindowSizesTest : public MainWindowsTest {
protected:
    void TearDown() override
    {
        // One property for each window class, such as "800x600". They are recorded whether or not
        // a check failed, so the report shows how much room is left.
        for (const auto &[name, size] : largest)
            RecordProperty(name, std::to_string(size.width()) + "x" + std::to_string(size.height()));
        MainWindowsTest::TearDown();
    }

    // The window as it is now, after the work its last change queued.
    void measure(QWidget &window, const std::string &what)
    {
        // Handling one event can queue another, as a changed text queues a new layout, so one
        // round may leave sizes that are about to change.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // A hidden window may not have been laid out yet, so its sizes would prove nothing. The
        // assertion leaves only this function; the calling step goes on.
        ASSERT_TRUE(window.isVisible()) << what;
        QSize min = window.minimumSize();
        if (window.layout())
            min = min.expandedTo(window.layout()->totalMinimumSize());
        // A window counts with at least the size its contents need, even if it is smaller now. At
        // 900 x 600 with a layout minimum of 1020 x 500 it counts as 1020 x 600, with the frame
        // 1028 x 632, and fails on width.
        const QSize onScreen = window.size().expandedTo(min) + kFrame;
        EXPECT_LE(onScreen.width(), kScreen.width()) << what << ": " << window.width() << " wide, at least " << min.width();
        EXPECT_LE(onScreen.height(), kScreen.height())
            << what << ": " << window.height() << " high, at least " << min.height();
        const QRect inside = window.rect();
        // The search goes through all levels, so it also finds the contents of dialogs that are
        // children of this window; the window() comparison below leaves those out.
        for (QWidget *c : window.findChildren<QWidget *>()) {
            // Only what a user clicks, types in or scrolls is checked; plain labels are not.
            // Tables, lists and multi-line edits count because they derive from
            // QAbstractScrollArea.
            const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) ||
                                 qobject_cast<QComboBox *>(c) || qobject_cast<QAbstractScrollArea *>(c);
            if (!control || c->isWindow() || !c->isVisibleTo(&window) || c->window() != &window ||
                Inside_Scrolled_View(c, &window))
                continue;
            // Positions are relative to the direct parent, so they are mapped first: a button at
            // (10, 10) in a group box at (500, 700) lies at (510, 710). A control with neither
            // width nor height gives a null rectangle, which contains() rejects.
            const QRect at(c->mapTo(&window, QPoint(0, 0)), c->size());
            EXPECT_TRUE(inside.contains(at)) << what << ": " << c->metaObject()->className() << " "
                                             << c->objectName().toStdString() << " outside the window";
        }
        // A class seen for the first time starts with an invalid size of -1 x -1, which any real
        // size replaces. Width and height grow separately: 800 x 500 and then 600 x 700 are
        // recorded as 800 x 700, a size the window itself did not have.
        QSize &seen = largest[window.metaObject()->className()];
        seen = seen.expandedTo(window.size());
    }
    // `body` runs while the dialog of that class runs modally from `open`.
    void inRun(const char *dialogClass, const std::function<void(QDialog &)> &body, const std::function<void()> &open)
    {
        // Set up before open(), which does not return while the modal dialog runs; from then on
        // the body can only be reached from inside that dialog's event loop.
        testsupport::ScriptedModal s(QString::fromLatin1(dialogClass), [&](QDialog &d) {
            EXPECT_TRUE(testsupport::waitActive(d)) << dialogClass;
            body(d);
            // A body that only measures leaves the dialog open, and open() would then keep
            // waiting.
            if (d.isVisible())
                testsupport::pressEscape(d);
        });
        open();
        // If the dialog had not opened, none of the body's checks would have run and the test
        // would pass without them.
        EXPECT_EQ(s.runs(), 1) << dialogClass;
    }
    // A workbook whose column titles are far longer than any column.
    QString wideWorkbook()
    {
        const QString staged = qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx";
        // QFile::copy does not overwrite, so a template already in the folder stays as it is; that
        // is why the result is not checked.
        QFile::copy(staged, tmp.resources() + "/Template.xlsx");
        SheetRows rows;
        QStringList titles;
        // Twelve columns: the spreadsheet message step compares its offered columns with this
        // number, so both must change together.
        for (int c = 0; c < 12; ++c)
            titles << QStringLiteral("Column %1 with a title far longer than any column ever needs").arg(c);
        rows << titles;
        for (int r = 0; r < 20; ++r) {
            QStringList row;
            // The first column holds numbers padded to two digits, so row 3 gives +447700900103;
            // the other eleven columns hold the long text.
            for (int c = 0; c < 12; ++c)
                row << (c == 0 ? QStringLiteral("+4477009001%1").arg(r, 2, 10, QLatin1Char('0')) : kLongText);
            rows << row;
        }
        const QString path = tmp.root() + "/wide.xlsx";
        // An expectation and not an assertion, since gtest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(SpreadsheetWriter::WriteWorkbook(path, rows, true));
        return path;
    }
    void fillLongRows(Ombrix_Main_Wnd &w)
    {
        // Each number is a plus and one digit repeated twenty times, so row 13 has twenty threes.
        // The digits start again after ten rows, which means the list holds every number four
        // times. W is among the widest letters, which makes the messages as wide as their length
        // allows.
        for (int i = 0; i < 40; ++i)
            w.Create_Num_Msg_List(QStringLiteral("+") + QString(20, QLatin1Char('0' + i % 10)), QString(1600, u'W'));
        w.Reload_Table();
        w._messageEdit->setPlainText(QString(1600, u'W'));
    }

    std::map<std::string, QSize> largest;
    // Holds the dialogs made for a single measurement until the test object is destroyed, which is
    // after TearDown. When the vector grows only the pointers move, so references handed out
    // earlier stay valid.
    std::vector<std::unique_ptr<QWidget>> owned;
};

} // namespace

// The steps run in the order of the array within one application. Each step that depends on the
// mode sets gsm_and_none itself, because an earlier one may have left another value.
TEST_F(WindowSizesTest, EveryWindowFitsTheSmallestScreenInEachOfItsStates)
{
    const auto shown = [&](QWidget &w, const std::string &name) {
        w.show();
        measure(w, name);
    };
    const auto made = [&](QWidget *w) -> QWidget & {
        owned.emplace_back(w);
        return *w;
    };
    const std::function<void()> windows[] = {
        // The two main windows, idle, under their please-wait sheets, with long rows.
        [&] {
            for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(&gsm()), static_cast<Ombrix_Main_Wnd *>(&android())}) {
                const std::string name = w->Is_Modem_Window() ? "modem main window" : "Android main window";
                shown(*w, name);
                // The sheet is a window of its own, so it is measured apart from the window it
                // covers. Both measurements belong between this call and Hide_Destroy_Modeless,
                // while plz_wait_Window is there to be dereferenced.
                w->Show_Create_Modeless();
                measure(*w, name + " under its please-wait sheet");
                measure(*w->plz_wait_Window, name + "'s please-wait sheet");
                w->Hide_Destroy_Modeless();
                fillLongRows(*w);
                w->_Device_Name_Ticker->setText(QStringLiteral("32 USB Modem selected."));
                measure(*w, name + " with long rows");
                w->hide();
            }
            // click() needs an enabled button and not a visible one, so the mode changes while the
            // window is hidden and the window then opens in its new state.
            android()._single_shot_mode_rd->click();
            android().show();
            measure(android(), "Android main window, single shot");
            android().hide();
        },
        [&] {
            Mobile_Sel_Wnd::defaultInstance()->Show_Chooser();
            measure(*Mobile_Sel_Wnd::defaultInstance(), "device chooser");
            Mobile_Sel_Wnd::defaultInstance()->hide();
        },
        // List dialogs.
        [&] { shown(made(new Load_Num_Info), "load question"); },
        [&] { shown(made(new Send_Msg_Info), "send question"); },
        [&] { shown(made(new Fill_Msg_In_List), "fill question"); },
        [&] { shown(made(new Manually_Add_Num), "manual add"); },
        [&] {
            gsm_and_none = 1;
            fillLongRows(gsm());
            // The row editor opens for the selection, so rows are filled in and one is selected
            // first; for the second dialog the selection grows to all rows.
            gsm().idTableView()->selectRow(0);
            inRun("Update_Num_SMS", [&](QDialog &d) { measure(d, "row editor with a long row"); },
                  [&] { gsm().OnGetSelected(); });
            gsm().idTableView()->selectAll();
            inRun("Update_Sel_Num_SMS", [&](QDialog &d) { measure(d, "selected rows' editor"); },
                  [&] { gsm().Update_Sel_Msgs_Btn(); });
        },
        [&] { shown(made(new Help_Support), "contact box"); },
        [&] { shown(made(new Share_It_Dlg), "share box"); },
        // Records windows, in both modes, and their dialogs.
        [&] {
            for (int mode : {1, 2}) {
                gsm_and_none = mode;
                // One arm is cast to the common base class, which gives the conditional a single
                // type and lets the same steps run on both windows.
                Ombrix_Main_Wnd &w = mode == 1 ? static_cast<Ombrix_Main_Wnd &>(gsm()) : android();
                inRun("Sent_Items", [&](QDialog &d) { measure(d, "sent items, mode " + std::to_string(mode)); },
                      [&] { w._Sent_Item_btn->click(); });
                inRun("Templates",
                      [&](QDialog &d) {
                          measure(d, "templates, mode " + std::to_string(mode));
                          // Add waits for the window's load; on a busy machine it may still run.
                          ASSERT_TRUE(testsupport::serveEventsUntil(
                              [&] { return app->templates.Current_Load_State() != Records_Window::Load_State::Loading; }));
                          // A modal run inside another: the editor opens from the running
                          // templates window and must end before that one can go on.
                          inRun("UpdateTemp", [&](QDialog &e) { measure(e, "template editor"); },
                                [&] { app->templates.AddNew_Btn(); });
                      },
                      [&] { w._View_Templates_btn->click(); });
            }
        },
        [&] { shown(made(new Export_Option), "export formats"); },
        [&] { shown(made(new Status_Export_Option), "export filter"); },
        [&] { shown(made(new Open_Export_Log), "open exported file"); },
        // The exclusion wizard through its screens, and its number editor.
        [&] {
            gsm_and_none = 1;
            inRun("Exclusion_Wizard",
                  [&](QDialog &d) {
                      // The cast holds because inRun calls the body for a dialog of the class
                      // named in the call.
                      auto &w = static_cast<Exclusion_Wizard &>(d);
                      measure(w, "exclusion wizard, lists");
                      testsupport::pressButton(w, "m_addnew_btn");
                      measure(w, "exclusion wizard, name");
                      w.m_ex_list_name_edit->setText(QStringLiteral("A list name of fifty characters, most a list has"));
                      testsupport::pressButton(w, "m_next_btn");
                      w.m_loadfile_edit->setText(kLongText + kLongText);
                      // Thirty different numbers, from +447700900100 to +447700900129, so none
                      // repeats another.
                      for (int i = 0; i < 30; ++i)
                          w.chk_and_insert_validation(QStringLiteral("+4477009001%1").arg(i, 2, 10, QLatin1Char('0')));
                      measure(w, "exclusion wizard, numbers");
                      // The last screen is brought up directly, so the list is measured there
                      // without going through the wizard's own button.
                      w.Show_Hide_Finish_Screen(false);
                      measure(w, "exclusion wizard, finish");
                      // A default answer in place of a queued one: the step holds however many
                      // questions Cancel asks.
                      ui.setDefaultAnswer(false);
                      testsupport::pressButton(w, "m_cancel2_btn");
                  },
                  [&] { gsm()._View_Exclusion_btn->click(); });
            shown(*app->exclusionWizard.Update_Excl_Num_Window, "exclusion number editor");
        },
        // The modem windows: searching, with long device names, testing.
        [&] { shown(app->modemDevices.connSteps, "modem connection steps"); },
        [&] {
            GSM_Device_List_Wnd &w = app->modemDevices.deviceList;
            shown(w, "modem device list");
            // With false the window goes into its searching state, in which the ports are then
            // added; the call with true after the loop ends it.
            w.Set_Enable_Disable_On_Device_Seraching(false);
            measure(w, "modem device list, searching");
            for (int i = 0; i < 4; ++i) {
                const PortRecordRef r = Long_Record(i);
                // A port first gets a row by its path alone, and the full record then replaces
                // that row under the same path. Both states are measured, since the long maker and
                // model names arrive only with the second.
                w.Insert_port_in_List(r->text(QStringLiteral("PORT_DETAL")));
                measure(w, "modem device list, a port found");
                w.Replace_Port_Row(r->text(QStringLiteral("PORT_DETAL")), r);
                measure(w, "modem device list, a modem with long names");
            }
            w.Set_Enable_Disable_On_Device_Seraching(true);
            w.Select_Port_Row(0);
            w.updateOutput(kLongText);
            measure(w, "modem device list, a modem selected");
            w.Enable_Disable_Other_Control_At_Test_MSG_Time(false);
            measure(w, "modem device list, testing");
            // Puts the controls back, because this window belongs to the application and not to
            // this step.
            w.Enable_Disable_Other_Control_At_Test_MSG_Time(true);
        },
        [&] {
            Selected_Device_Details_GSM &w = app->modemDevices.settingsWindow;
            shown(w, "selected modems' settings");
            for (int i = 0; i < 4; ++i)
                w.Create_Port_List(QStringLiteral("USB%1").arg(i), QStringLiteral("/dev/ttyUSB%1").arg(i),
                                   QStringLiteral("+447802000332"), QStringLiteral("+447802000332"),
                                   QStringLiteral("N"), QStringLiteral("PDU Mode"),
                                   QStringLiteral(";PDU Mode;Text Mode;"), kLongModel);
            w.Select_Port_Row(0);
            measure(w, "selected modems' settings with long names");
        },
        [&] {
            Automated_GSM_Sending &w = app->modemDevices.testWindow;
            QList<PortRecordRef> rows;
            for (int i = 0; i < 4; ++i)
                rows << Long_Record(i);
            // The rows are handed over before the window is shown, so its first measurement
            // already includes four modems with long names.
            w.Hand_Over(0, QStringLiteral("+447700900123"), rows);
            shown(w, "modem test window");
            for (int i = 0; i < 6; ++i)
                w.Create_Case_List(QStringLiteral("Case %1").arg(i), kLongText, QStringLiteral("+CMS ERROR: 38"),
                                   QStringLiteral("Test"), QStringLiteral("C%1").arg(i));
            measure(w, "modem test window with long cases");
        },
        [&] {
            gsm_and_none = 1;
            shown(*SMS_Sending::defaultInstance(), "run window");
        },
        // The Android windows.
        [&] { shown(*Connection_Info::defaultInstance(), "Android connection steps"); },
        [&] {
            Phone_List_Wnd &w = *Phone_List_Wnd::defaultInstance();
            shown(w, "Android finder");
            // Search state first, then one text for each status line, so that all of them are
            // filled when the window is measured.
            w.Set_Enable_Disable_On_Device_Seraching(false);
            w.Mark_Searching_Dev_Status(QStringLiteral("Android device found"), QStringLiteral("T"));
            w.Mark_Wait_Permission_Status(QStringLiteral("Still waiting for user permissions, retrying"),
                                          QStringLiteral("C"));
            w.Mark_Connecting_Status(QStringLiteral("Connection Failed"), QStringLiteral("C"));
            measure(w, "Android finder, searching");
            w.Set_Enable_Disable_On_Device_Seraching(true);
            const QString props[][2] = {
                {"Device", "Android Device 0123456789ABCDEF0123456789ABCDEF"},
                {"Manufacturer", kLongMaker},
                {"Model Number", kLongModel},
                {"Device Name", "SM-G998B/DS GALAXY S21 ULTRA 5G EUROPE"},
                {"Android Version", "14"},
                {"SDK (API) Version", "34"},
                {"Sim Status", "LOADED  ABSENT  NETWORK_LOCKED"},
                {"Sim Operator", "OMBRIX NET INTERNATIONAL  OMBRIX ROAMING PARTNER"},
                {"Serial Number", "0123456789ABCDEF0123456789ABCDEF"},
            };
            for (const auto &p : props)
                w.Create_Device_List(p[0], p[1], QString(), QString(), false);
            // Shown by hand, because measure() skips hidden controls and the list would otherwise
            // go unchecked.
            w.idPortListsclview->show();
            measure(w, "Android finder, a phone listed");
        },
        [&] {
            And_Conn_Err &w = *And_Conn_Err::defaultInstance();
            for (const char *kind : {"C", "P"}) {
                // The dialog's fields are set before it opens, so each kind is measured with its
                // title and two long paragraphs in place.
                w.perm_or_connection = QString::fromLatin1(kind);
                w.box_title = QStringLiteral("Allow USB permissions on your mobile");
                w.err_message_info = kLongText + QStringLiteral("\n\n") + kLongText;
                inRun("And_Conn_Err", [&](QDialog &d) { measure(d, std::string("Android connection error ") + kind); },
                      [&] { w.Open_And_Conn_Error_Dialog(); });
            }
        },
        [&] { shown(*Android_TroubleShooting::defaultInstance(), "Android mode test"); },
        [&] { shown(made(new Android_Mode_Help), "sending mode help"); },
        [&] { shown(made(new File_Creation_Fail), "storage question, one by one"); },
        [&] { shown(made(new File_Creation_Fail_SS), "storage question, single shot"); },
        [&] {
            Send_Modeless &w = app->sendProgress;
            shown(w, "Android progress");
            // Counts of seven digits, a number of twenty digits and the longest pause text, so
            // every line of the window is at its widest together.
            w._tot_msg_cnt->setText(QStringLiteral("1000000"));
            w._curr_msg_cnt->setText(QStringLiteral("1000000 / 1000000 Message"));
            w._current_send_msg->setText(QStringLiteral("+") + QString(20, u'0'));
            w._pause_timer->setText(QStringLiteral("Sending will resume after 12 Hours 59 Minutes 59 Seconds"));
            measure(w, "Android progress, sending");
        },
        [&] { shown(app->singleShotProgress, "Android single shot progress"); },
        // The sheet import dialogs with a workbook of long titles.
        [&] {
            const QString book = wideWorkbook();
            gsm_and_none = 1;
            gsm().nsListDataObject()->clear();
            // Queued before the import starts, since the file question is answered from this queue
            // while the dialog runs.
            ui.queueOpenPath(book);
            inRun("Import_Excel",
                  [&](QDialog &d) {
                      auto &w = static_cast<Import_Excel &>(d);
                      // Loading goes on while the dialog is already open; measured too early, it
                      // would still lack the long titles.
                      ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !w.Busy(); }));
                      measure(w, "sheet import with long titles");
                  },
                  [&] { gsm().Load_Number(); });
            inRun("Excel_Dynamic_Msg",
                  [&](QDialog &d) {
                      auto &w = static_cast<Excel_Dynamic_Msg &>(d);
                      measure(w, "spreadsheet messages, kind");
                      // Both kinds go through the same dialog one after the other, and Reset_Form
                      // at the end of a round makes the kind choice available again. Every round
                      // needs its own queued path for Browse.
                      for (const char *kind : {"Radio_Excel_SMS", "Radio_Dyn_Pers_SMS"}) {
                          testsupport::pressButton(w, kind);
                          testsupport::pressButton(w, "ok_btn");
                          ui.queueOpenPath(book);
                          testsupport::pressButton(w, "Browse");
                          ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !w.Busy(); }));
                          // Choosing the sheet can start more work, so the wait is repeated before
                          // the columns are counted.
                          w.Sheet_ComboBox->setCurrentIndex(0);
                          ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !w.Busy(); }));
                          // The two kinds offer the columns in different controls, a combo box and
                          // a list. Either must hold the twelve columns of the workbook; an empty
                          // control would fit any screen and prove nothing.
                          const bool columns = kind == std::string("Radio_Excel_SMS") ? w.Number_ComboBox->count() == 12
                                                                                       : w.ListData->count() == 12;
                          EXPECT_TRUE(columns) << kind << ": the sheet's columns are offered";
                          measure(w, std::string("spreadsheet messages, long titles, ") + kind);
                          if (kind == std::string("Radio_Dyn_Pers_SMS")) {
                              // The columns are ticked before OK is pressed, so the template
                              // screen opens with all the long titles chosen.
                              testsupport::pressButton(w, "_select_unselect_Chk");
                              testsupport::pressButton(w, "ok_btn");
                              EXPECT_TRUE(w.final_dyn_sms->isVisible());
                              measure(w, "spreadsheet messages, template with long titles");
                          }
                          w.Reset_Form();
                      }
                  },
                  [&] { gsm().Excel_Msg_Load_Btn(); });
        },
        [&] { shown(made(new Excel_SMS_Example), "spreadsheet message example"); },
    };
    for (const auto &window : windows) {
        window();
        // Windows left visible by one step are hidden before the next. hide() is used because
        // closing a main window would ask the exit question.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
    }
}
