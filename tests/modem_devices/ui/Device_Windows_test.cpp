// The modem tool windows driven offscreen without a modem: port rows and
// their details, the settings controls, the case lists, the settings window,
// the test window's Use settings and Close, the report, the connection steps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/Test_Report.h"
#include "modem_devices/ui/Automated_GSM_Sending.h"
#include "modem_devices/ui/GSM_DEV_Conn_Step_Wnd.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "modem_devices/ui/Selected_Device_Details_GSM.h"
#include "modem_devices/ui/Modem_Window_Support.h"
#include "platform/ui/Devices_Ui.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"

#include "platform/Clock.h"
#include "platform/SerialPortFinder.h"
#include "platform/ui/TableColumns.h"

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using testsupport::ScriptedModal;
using testsupport::ScriptedUi;

namespace {

// Sets the same number of fields, 19, as a record made by a real search, with no modem behind it.
// Both centres start equal and the port unticked; tests change single fields afterwards to get the
// state they need.
PortRecordRef Full_Record(const QString &path, const QString &manuf = QStringLiteral("Acme"),
                          const QString &model = QStringLiteral("M100"), const QString &def = QStringLiteral("+4479"),
                          const QString &mode = QStringLiteral("PDU Mode"),
                          const QString &sup = QStringLiteral(";PDU Mode;Text Mode;"))
{
    auto r = std::make_shared<PortRecord>();
    r->set(QStringLiteral("State"), false);
    r->set(QStringLiteral("COM_PORT"), Port_Name_From_Path(path));
    r->set(QStringLiteral("PORT_DETAL"), path);
    r->set(QStringLiteral("PORT_STATUS"), QString());
    // The path's last character completes the IMEI, so "/dev/ttyUSB1" gives 356938035643801 and
    // the ports of one test count as different modems.
    r->set(QStringLiteral("IMEI"), QStringLiteral("35693803564380") + path.right(1));
    r->set(QStringLiteral("Manufacture"), manuf);
    r->set(QStringLiteral("Model"), model);
    r->set(QStringLiteral("Battery"), QStringLiteral("85%"));
    r->set(QStringLiteral("Signal"), QStringLiteral("20"));
    r->set(QStringLiteral("Operator"), QStringLiteral("Ombrix Net"));
    r->set(QStringLiteral("Revision"), QStringLiteral("R1"));
    r->set(QStringLiteral("DefSMSC"), def);
    r->set(QStringLiteral("CusSMSC"), def);
    r->set(QStringLiteral("UseCusSMSC"), QStringLiteral("N"));
    r->set(QStringLiteral("SMSMode"), mode);
    r->set(QStringLiteral("SUPSMSMode"), sup);
    r->set(QStringLiteral("SMS_CAPABLE"), QStringLiteral("Yes"));
    r->set(QStringLiteral("TEST_HISTORY"), QString());
    r->set(QStringLiteral("Last_SMSC"), QString());
    return r;
}

// Reduces the case rows to their names, so that one comparison checks both which cases are listed
// and in what order.
QStringList Case_Names(const QList<TestCaseRow> &rows)
{
    QStringList n;
    for (const auto &r : rows)
        n << r.Case_Name;
    return n;
}

// The width a field gives its text, inside its frame and margins.
int Text_Room(const QLineEdit *field)
{
    // Asks the style for the contents rectangle with an option filled in like the field's own.
    // Frame widths differ between styles, so the plain widget width would promise more room than
    // the text gets.
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = field->rect();
    opt.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field);
    opt.state |= QStyle::State_Sunken;
    const QRect r = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field)
                        .marginsRemoved(field->textMargins());
    // Two pixels go on each side: a contents rectangle 104 wide leaves 100 for the text.
    return r.width() - 4; // the line edit's own margin on each side
}

// The small screen less a window manager's frame and title bar.
constexpr int kScreenWidth = platform::smallestScreen.width() - platform::frameAllowance.width();
constexpr int kScreenHeight = platform::smallestScreen.height() - platform::frameAllowance.height();

// Every column shows its title and texts whole and the last one reaches the
// table's right edge.
void Expect_Columns_Whole(const QTableView *view)
{
    // Compares each section with the size its title asks for and with the measured width of the
    // cell texts, which would be cut off in anything narrower.
    const QHeaderView *h = view->horizontalHeader();
    const QFontMetrics fm = view->fontMetrics();
    for (int c = 0; c < h->count(); ++c) {
        EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << "title of column " << c;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(view->model()->index(r, c).data().toString()))
                << "column " << c << " row " << r;
    }
    // Left edge plus width of the last column must equal the viewport: 300 + 200 in a viewport 500
    // wide. A larger sum would mean scrolling sideways, a smaller one an empty strip.
    EXPECT_EQ(h->sectionViewportPosition(h->count() - 1) + h->sectionSize(h->count() - 1), view->viewport()->width())
        << "the last column stretches";
}

// No simulated modem has to answer in these tests, so time can run much faster than in the tests
// with modems: one second lasts 1 ms.
class DeviceWindows : public ::testing::Test {
protected:
    void SetUp() override { Clear_Selection_Globals(); }
    void TearDown() override { Clear_Selection_Globals(); }
    platform::ClockScale fast{0.001};
    ScriptedUi ui;
};

} // namespace

TEST_F(DeviceWindows, SelectedRowShowsDetailsHeadingModeAndCases)
{
    GSM_Device_List_Wnd w;
    // The window registers itself as the default instance when it is constructed.
    EXPECT_EQ(GSM_Device_List_Wnd::defaultInstance(), &w);
    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("Acme"), QStringLiteral("Acme X2"),
                           QString(), QStringLiteral("Text Mode"), QStringLiteral(";Text Mode;")));
    ASSERT_EQ(w.nsPortListData.size(), 2);

    w.Select_Port_Row(0);
    EXPECT_EQ(w.Prev_Index, 0u);
    EXPECT_EQ(w._comport_edit->text(), QStringLiteral("USB0"));
    EXPECT_EQ(w._port_det_edit->text(), QStringLiteral("/dev/ttyUSB0"));
    // Maker and model are joined without a space. When the model already begins with the maker, as
    // "Acme X2" does in the second row, the maker is not put in front again.
    EXPECT_EQ(w._Sel_Dev_Heading_Lbl->text(), QStringLiteral("SMS settings of AcmeM100 at USB0"));
    // The names come from the modem, and as plain text they cannot be taken for markup.
    EXPECT_EQ(w._Sel_Dev_Heading_Lbl->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.Details_Field_Text(), Port_Details_Text(*w.nsPortListData.at(0)));
    EXPECT_TRUE(w._pdu_mode_rd->isChecked());
    EXPECT_FALSE(w._text_mode_rd->isChecked());
    // 1 stands for PDU mode, 2 for text mode and 0 for neither.
    EXPECT_EQ(w.PDU_TEXT_MODE_SEL, 1);
    EXPECT_EQ(w._def_smsc_edit->text(), QStringLiteral("+4479"));
    EXPECT_FALSE(w._cus_smsc_chk->isChecked());
    // "CusSMSC" equals the default after discovery: custom cases come first.
    EXPECT_EQ(Case_Names(w.nsCaseListData),
              (QStringList{"PDU_CUS_SMSC", "PDU_DEF_SMSC", "TXT_CUS_SMSC", "TXT_DEF_SMSC"}));
    // The global array of case names follows the list shown, in the same order.
    EXPECT_EQ(Automate_SMS_Case_Array, Case_Names(w.nsCaseListData));

    w.Select_Port_Row(1);
    EXPECT_EQ(w._Sel_Dev_Heading_Lbl->text(), QStringLiteral("SMS settings of Acme X2 at USB1"));
    EXPECT_TRUE(w._text_mode_rd->isChecked());
    // With one supported mode and both centres empty a single case is left, the one for the
    // default centre.
    EXPECT_EQ(Case_Names(w.nsCaseListData), QStringList{"TXT_DEF_SMSC"});

    // An empty click keeps the shown row selected.
    w.idPortList->clearSelection();
    // clearSelection() empties the selection first; the window then puts the current row back, so
    // the detail fields keep belonging to a selected row.
    EXPECT_EQ(w.idPortList->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(w.Prev_Index, 1u);

    // A port whose mode is unknown clears both radios.
    auto none = Full_Record(QStringLiteral("/dev/ttyUSB2"), QString(), QStringLiteral("Z"), QString(),
                            QStringLiteral("NONE"), QStringLiteral("NONE"));
    Add_Row(w, none);
    w.Select_Port_Row(2);
    EXPECT_FALSE(w._pdu_mode_rd->isChecked());
    EXPECT_FALSE(w._text_mode_rd->isChecked());
    EXPECT_EQ(w.PDU_TEXT_MODE_SEL, 0);
    EXPECT_TRUE(w.nsCaseListData.isEmpty());
    // The record says "NONE", but the details text shows it as "None".
    EXPECT_TRUE(w.Details_Field_Text().contains(QStringLiteral("Supported SMS Mode : None")));
}

TEST_F(DeviceWindows, ShortPathsAddNoRowAndTicksCountInListOrder)
{
    GSM_Device_List_Wnd w;
    // The name is what follows "/dev/tty", as "USB0" in "/dev/ttyUSB0". This path has nothing
    // after it and so gets no row.
    w.Insert_port_in_List(QStringLiteral("/dev/tty"));
    EXPECT_TRUE(w.nsPortListData.isEmpty());
    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB1")));
    EXPECT_FALSE(w.Check_For_One_Extension_Selection());
    w.Set_Row_State(1, true);
    EXPECT_TRUE(w.Check_For_One_Extension_Selection());
    EXPECT_EQ(w.Count_For_Device_Selection(), 1);
    // The tick is stored as a bool inside a QVariant, which converts to 1.
    EXPECT_EQ(w.Get_Item_Text(1, QStringLiteral("State")).toInt(), 1);
    // A row outside the list answers with an empty text, while an unknown key in an existing row,
    // as below, answers with an invalid QVariant.
    EXPECT_EQ(w.Get_Item_Text(7, QStringLiteral("State")).toString(), QString(""));
    EXPECT_FALSE(w.Get_Item_Text(0, QStringLiteral("NoSuchKey")).isValid());
}

TEST_F(DeviceWindows, ModeRadiosAndCustomCentreInTheDeviceList)
{
    GSM_Device_List_Wnd w;
    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    w.Select_Port_Row(0);
    // Reads the list anew at each use, so a check sees the current record even if the window has
    // put a new object in its place.
    auto row = [&] { return w.nsPortListData.at(0); };

    // Box on with an empty field: both radios refuse and are restored.
    w._cus_smsc_chk->setChecked(true);
    w._cus_smsc_edit->clear();
    // setChecked() emits no clicked(), so the test calls the handler that a real click would
    // reach.
    w.Custom_SMSC_Pressed();
    EXPECT_EQ(row()->text("UseCusSMSC"), QStringLiteral("N")); // nothing stored yet
    ui.clear();
    // click() switches the radio before its handler runs. A refusal therefore has to set both
    // radios back, and this checks that it does.
    w._text_mode_rd->click();
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_SMSC});
    EXPECT_TRUE(w._pdu_mode_rd->isChecked());
    EXPECT_FALSE(w._text_mode_rd->isChecked());
    EXPECT_EQ(row()->text("SMSMode"), QStringLiteral("PDU Mode"));

    // A committed custom number is cleaned and stored; the cases are rebuilt.
    w._cus_smsc_edit->setText(QStringLiteral("+65 (9) 000-0001"));
    w.update_custom_smsc();
    // Spaces, brackets and the hyphen are dropped and the leading plus stays: "+65 (9) 000-0001"
    // becomes "+6590000001".
    EXPECT_EQ(row()->text("CusSMSC"), QStringLiteral("+6590000001"));
    EXPECT_EQ(row()->text("UseCusSMSC"), QStringLiteral("Y"));
    EXPECT_EQ(Case_Names(w.nsCaseListData).first(), QStringLiteral("PDU_CUS_SMSC"));

    // Text mode: the information box first, then the mode.
    ui.clear();
    w._text_mode_rd->click();
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Text_Mode_Info});
    // The mode number has to move together with the radios and the record, since the three are
    // kept separately.
    EXPECT_EQ(w.PDU_TEXT_MODE_SEL, 2);
    EXPECT_TRUE(w._text_mode_rd->isChecked());
    EXPECT_FALSE(w._pdu_mode_rd->isChecked());
    EXPECT_EQ(row()->text("SMSMode"), QStringLiteral("Text Mode"));
    // Clicking the radio already on does nothing, not even the box.
    ui.clear();
    w._text_mode_rd->click();
    EXPECT_TRUE(Infos(ui).isEmpty());
    EXPECT_TRUE(w._text_mode_rd->isChecked());

    // An invalid commit is refused and changes nothing.
    w._cus_smsc_edit->setText(QStringLiteral("12+34"));
    ui.clear();
    w.update_custom_smsc();
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_SMSC});
    // The number accepted before stays in the record, although the field still shows the refused
    // text.
    EXPECT_EQ(row()->text("CusSMSC"), QStringLiteral("+6590000001"));

    // Box off in the device list: the field keeps its text, the row takes the default.
    w._cus_smsc_chk->setChecked(false);
    w.Custom_SMSC_Pressed();
    EXPECT_EQ(row()->text("UseCusSMSC"), QStringLiteral("N"));
    // With the box off the device list sets the custom centre back to the port's default. The
    // settings window empties it instead.
    EXPECT_EQ(row()->text("CusSMSC"), QStringLiteral("+4479"));
    EXPECT_EQ(w._cus_smsc_edit->text(), QStringLiteral("12+34"));
    EXPECT_FALSE(w._cus_smsc_edit->isEnabled());
    EXPECT_TRUE(w._def_smsc_edit->isEnabled());

    // The fields keep 20 characters.
    w.test_sms_num->setText(QStringLiteral("123456789012345678901"));
    EXPECT_EQ(w.test_sms_num->text(), QStringLiteral("12345678901234567890"));
    // The last character takes two UTF-16 units, 21 with the 19 digits. Cutting at 20 would leave
    // half a character, so it is dropped whole and 19 remain.
    w._cus_smsc_edit->setText(QStringLiteral("1234567890123456789") + QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(w._cus_smsc_edit->text(), QStringLiteral("1234567890123456789"));
}

TEST_F(DeviceWindows, SelectRefusesBeforeTouchingAnyPort)
{
    GSM_Device_List_Wnd w;
    // The checks run in a fixed order: an empty list first, then no ticked port, then the custom
    // centre.
    w.Multi_Phone_Selected_Func();
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Device_List_Empty});

    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    w.Select_Port_Row(0);
    ui.clear();
    w.Multi_Phone_Selected_Func(); // nothing ticked
    EXPECT_EQ(Infos(ui), QStringList{devices_text::Select_Device});

    w.Set_Row_State(0, true);
    w._cus_smsc_chk->setChecked(true);
    // A plus in the middle, a plus alone, nothing, a letter, and brackets around a plus, which
    // leave a plus alone once they are removed.
    for (const char *bad : {"44+79", "+", "", "12a3", "(+)"}) {
        w._cus_smsc_edit->setText(QString::fromUtf8(bad));
        ui.clear();
        w.Multi_Phone_Selected_Func();
        EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_SMSC}) << bad;
        // The refusal comes before the background run starts, so there is nothing to wait for.
        EXPECT_FALSE(w.Select_Running());
    }
    std::lock_guard<std::mutex> lock(port_det_mutex);
    EXPECT_TRUE(port_val_str_array.isEmpty());
    // isNull() is stricter than a comparison with "": it would notice even an empty text written
    // by a refused Select.
    EXPECT_TRUE(sel_port_bsd_str.isNull());
}

TEST_F(DeviceWindows, TestHistoryComesBackAsStatuses)
{
    GSM_Device_List_Wnd w;
    auto rec = Full_Record(QStringLiteral("/dev/ttyUSB0"));
    // Name and status alternate, with two bars after each. Only two of the four cases have an
    // entry, so the other two must come back without a status.
    rec->set(QStringLiteral("TEST_HISTORY"),
             QStringLiteral("PDU_CUS_SMSC||Message sent successfully.||PDU_DEF_SMSC||+CMS ERROR: 38||"));
    Add_Row(w, rec);
    w.Select_Port_Row(0);
    ASSERT_EQ(w.nsCaseListData.size(), 4);
    EXPECT_EQ(w.Get_Item_Text_Case_List(0, "Status"), QStringLiteral("Message sent successfully."));
    EXPECT_EQ(w.Get_Item_Text_Case_List(1, "Status"), QStringLiteral("+CMS ERROR: 38"));
    EXPECT_EQ(w.Get_Item_Text_Case_List(2, "Status"), QString());
    EXPECT_EQ(w.Get_Item_Text_Case_List(9, "Status"), QString(""));
    // The message text is made from the case and the port's model: PDU_CUS_SMSC with M100 gives
    // this sentence.
    EXPECT_EQ(w.Get_Item_Text_Case_List(0, "Case_SMS"),
              QStringLiteral("PDU Mode with Custom SMSC is working for Device Model: M100"));
}

TEST_F(DeviceWindows, ReportIsSavedAsUtf16PiecesAndReplacesAnOldFile)
{
    QTemporaryDir dir;
    GSM_Device_List_Wnd w;
    Add_Row(w, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    w.Select_Port_Row(0);
    // Chosen without a suffix, so that the window has to add ".txt" itself.
    const QString path = dir.filePath(QStringLiteral("report"));
    {
        QFile old(path + ".txt");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Old contents let the byte comparison below show that the file was replaced and not
        // appended to.
        old.write("old contents that must go");
    }
    ui.queueSavePath(path);
    int asked = 0;
    ScriptedModal open(QStringLiteral("Open_Export_Log"), [&](QDialog &d) {
        ++asked;
        d.done(0);
    });
    w.Save_SMS_Report_Pressed();
    EXPECT_EQ(asked, 1); // the open-the-file question follows the write
    EXPECT_EQ(Export_File_Path, path + ".txt");
    QFile f(path + ".txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Compares with the bytes built from what the window shows now, so the saved report has to
    // match the details and case list on screen.
    EXPECT_EQ(bytes, Test_Report_Bytes(w.Details_Field_Text(), w.nsCaseListData));
    // FF FE is the byte order mark of little-endian UTF-16. It is found five times, so the report
    // is a row of marked pieces and not one text with a single mark in front.
    EXPECT_EQ(bytes.count(QByteArray("\xFF\xFE", 2)), 5);

    // Cancelled: nothing written.
    const QString other = dir.filePath(QStringLiteral("none.txt"));
    // No path is queued this time, which counts as cancelling the save dialog.
    w.Save_SMS_Report_Pressed();
    EXPECT_FALSE(QFile::exists(other));

    // A folder that cannot hold the file: the one error box.
    ui.clear();
    ui.queueSavePath(dir.filePath(QStringLiteral("missing/r.txt")));
    w.Save_SMS_Report_Pressed();
    EXPECT_EQ(Infos(ui), QStringList{QStringLiteral("Error in file accessing.")});
    EXPECT_EQ(asked, 1); // no question after a failed write
}

TEST_F(DeviceWindows, ConnectionStepsEndCodes)
{
    GSM_DEV_Conn_Step_Wnd w;
    // An entry without a button name stands for Esc, which has to end with the same code as
    // Cancel. The window is reused for the four runs, so an old end code must not carry over.
    struct Case {
        const char *button;
        int code;
    } cases[] = {{"Continue", 1}, {"Cancel", 0}, {"Back", 2}, {nullptr, 0}};
    for (const auto &c : cases) {
        ScriptedModal script(QStringLiteral("GSM_DEV_Conn_Step_Wnd"), [&](QDialog &d) {
            if (c.button)
                testsupport::pressButton(d, QString::fromUtf8(c.button));
            else
                testsupport::pressEscape(d);
        });
        EXPECT_EQ(platform::runModal(w), c.code) << (c.button ? c.button : "Esc");
    }
}

// A search that finds no port at all ends idle: an empty bar (not Qt's
// busy bar, which a range of nothing draws), not even while its box is up,
// and no "Searching Device" heading left over.
TEST_F(DeviceWindows, SearchFindingNoModemEndsIdle)
{
    platform::SerialPortFinder::setInjectedPaths(QStringList{});
    GSM_Device_List_Wnd w;
    // Starts as true, so the check fails if the box never came up and the callback did not run.
    bool busyUnderTheBox = true;
    // Runs while the box is on screen. Qt draws a moving busy bar when minimum and maximum are
    // equal, which is the state this looks for.
    ui.setWhileShown([&] { busyUnderTheBox = w._Progress->maximum() <= w._Progress->minimum(); });
    ASSERT_TRUE(w.Start_Search());
    Wait_Until([&] { return !w.Search_Running(); });
    // This fixture's TearDown does not end the injection, so the test does it itself.
    platform::SerialPortFinder::setInjectedPaths(std::nullopt);
    EXPECT_EQ(Infos(ui), QStringList{QStringLiteral("USB Modem not found.")});
    EXPECT_FALSE(busyUnderTheBox);
    // A real range with the value at its start is what Qt draws as an empty bar.
    EXPECT_GT(w._Progress->maximum(), w._Progress->minimum());
    EXPECT_EQ(w._Progress->value(), w._Progress->minimum());
    EXPECT_EQ(w._Sel_Dev_Heading_Lbl->text(), QString());
    EXPECT_TRUE(w.nsPortListData.isEmpty());
    EXPECT_FALSE(w.stop_btn->isVisibleTo(&w));
    // Stop gives way to Retry once the search is over.
    EXPECT_TRUE(w.retry_btn->isVisibleTo(&w));
}

// Return goes to Continue on every opening, whichever button the user
// pressed (and so focused) the time before.
TEST_F(DeviceWindows, ConnectionStepsReturnContinuesEachOpening)
{
    GSM_DEV_Conn_Step_Wnd w;
    // Delivers the key straight to the widget, press and release as a keyboard would, so the
    // result does not depend on which window the system treats as active.
    const auto returnKey = [](QWidget *to) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(to, &release);
    };
    // Continue is in the list too, to cover the case where the focus does not have to move between
    // openings.
    for (QPushButton *pressed : {w._cancel_button, w._back_button, w._continue_button}) {
        // A click focuses the button it presses.
        ScriptedModal click(QStringLiteral("GSM_DEV_Conn_Step_Wnd"), [pressed](QDialog &d) {
            d.activateWindow();
            QCoreApplication::processEvents();
            // click() does not move the focus, so the test does what a mouse press would have done
            // first.
            pressed->setFocus(Qt::MouseFocusReason);
            pressed->click();
        });
        // The end code is of no interest here, because it differs with the button. This run only
        // leaves the focus on that button.
        platform::runModal(w);
        ScriptedModal enter(QStringLiteral("GSM_DEV_Conn_Step_Wnd"), [&](QDialog &d) {
            d.activateWindow();
            QCoreApplication::processEvents();
            EXPECT_EQ(d.focusWidget(), w._continue_button) << qPrintable(pressed->text());
            EXPECT_TRUE(w._continue_button->isDefault());
            // Falls back to the dialog, which handles Return itself by pressing its default
            // button.
            returnKey(d.focusWidget() ? d.focusWidget() : &d);
        });
        EXPECT_EQ(platform::runModal(w), 1) << "after " << qPrintable(pressed->text());
    }
}

TEST_F(DeviceWindows, SettingsWindowListsTickedPortsAndWritesThroughAtOnce)
{
    auto a = Full_Record(QStringLiteral("/dev/ttyUSB0"));
    // Made without a default centre, which is what OK refuses further down.
    auto b = Full_Record(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("Acme"), QStringLiteral("M2"), QString());
    auto c = Full_Record(QStringLiteral("/dev/ttyUSB2"));
    a->set("State", true);
    b->set("State", true);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {a, b, c};
    }
    Selected_Device_Details_GSM w;
    // The constructor publishes the window through this global pointer.
    EXPECT_EQ(SMS_Dev_Det_var, &w);
    ScriptedModal script(QStringLiteral("Selected_Device_Details_GSM"), [&](QDialog &) {
        ASSERT_EQ(w.nsPortListData.size(), 2); // the unticked port is not listed
        EXPECT_EQ(w._comport_edit->text(), QStringLiteral("USB0"));
        EXPECT_TRUE(w._pdu_mode_rd->isChecked());

        // Text mode and a custom centre reach the shared record at once.
        w._text_mode_rd->click();
        w._cus_smsc_chk->setChecked(true);
        w.Custom_SMSC_Pressed();
        w._cus_smsc_edit->setText(QStringLiteral("0044 7911"));
        // "0044 7911" is stored as "00447911": the space goes, but leading zeros are not turned
        // into a plus.
        w.update_custom_smsc();
        // Looks the value up by device path in the shared list, so a match shows that the change
        // went beyond the window's own row.
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "SMSMode"), QStringLiteral("Text Mode"));
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "CusSMSC"), QStringLiteral("00447911"));
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "UseCusSMSC"), QStringLiteral("Y"));
        // Box off in the settings window empties the field and the centre.
        w._cus_smsc_chk->setChecked(false);
        w.Custom_SMSC_Pressed();
        EXPECT_EQ(w._cus_smsc_edit->text(), QString());
        // The centre becomes empty here, where the device list would have gone back to the
        // default.
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "CusSMSC"), QString(""));
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "UseCusSMSC"), QStringLiteral("N"));

        // OK refuses the second port: no centre at all.
        ui.clear();
        w.OK_Button_Presses();
        // The first port passes with its default centre, so the message names the second, with the
        // port name on a line of its own.
        EXPECT_EQ(Infos(ui),
                  QStringList{QStringLiteral("USB1\r\n") + devices_text::Default_SMSC_Missing_Modem});
        EXPECT_TRUE(w.isVisible());
        // A custom centre for it lets OK through.
        w.Select_Port_Row(1);
        w._cus_smsc_chk->setChecked(true);
        w.Custom_SMSC_Pressed();
        w._cus_smsc_edit->setText(QStringLiteral("+4479"));
        // No commit is called for the number just typed. OK takes over the field itself, as the
        // values read after closing show.
        w.OK_Button_Presses();
    });
    w.Open_Gsm_Ph_Det_List_Wnd();
    EXPECT_EQ(script.runs(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB1", "CusSMSC"), QStringLiteral("+4479"));
    EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB1", "UseCusSMSC"), QStringLiteral("Y"));
    EXPECT_EQ(a->text("SMSMode"), QStringLiteral("PDU Mode")); // records change by copy
}

TEST_F(DeviceWindows, SettingsWindowOkNamesTheFirstPortWithoutACentre)
{
    auto a = Full_Record(QStringLiteral("/dev/ttyUSB0"));
    a->set("State", true);
    // "Y" with an empty number is a contradictory record. The port still has a default centre, but
    // OK insists on the custom one it claims to use.
    a->set("UseCusSMSC", "Y");
    a->set("CusSMSC", "");
    auto b = Full_Record(QStringLiteral("/dev/ttyUSB1"), "A", "B", QString());
    b->set("State", true);
    b->set("UseCusSMSC", "Y");
    b->set("CusSMSC", "");
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {a, b};
    }
    Selected_Device_Details_GSM w;
    ScriptedModal script(QStringLiteral("Selected_Device_Details_GSM"), [&](QDialog &) {
        // The box shows off for "Y" with an empty centre.
        EXPECT_FALSE(w._cus_smsc_chk->isChecked());
        w.OK_Button_Presses();
        // Both ports would fail; the check stops at the first, so the box is about USB0.
        EXPECT_EQ(Infos(ui).value(0), QStringLiteral("USB0\r\n") + devices_text::Custom_SMSC_Missing_Modem);
        {
            // Locked in a block of its own, because the window calls that follow work on the same
            // shared list.
            std::lock_guard<std::mutex> lock(port_det_mutex);
            port_det_str_array[0] = Full_Record(QStringLiteral("/dev/ttyUSB0"));
        }
        w.Update_Column_Value("/dev/ttyUSB0", "UseCusSMSC", "N");
        ui.clear();
        w.OK_Button_Presses();
        // USB1 also claims a custom centre and has none. Since its default is empty too, the
        // message is about the default.
        EXPECT_EQ(Infos(ui).value(0), QStringLiteral("USB1\r\n") + devices_text::Default_SMSC_Missing_Modem);
        // A custom centre is enough to pass, even for a port without a default.
        w.Update_Column_Value("/dev/ttyUSB1", "CusSMSC", "+1");
        w.OK_Button_Presses();
    });
    w.Open_Gsm_Ph_Det_List_Wnd();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DeviceWindows, TestWindowCasesUseSettingsAndClose)
{
    // The test window writes its chosen settings back into the device list, so both windows have
    // to exist.
    GSM_Device_List_Wnd list;
    Automated_GSM_Sending tw;
    EXPECT_EQ(Automate_SMS_var, &tw);
    Add_Row(list, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    Add_Row(list, Full_Record(QStringLiteral("/dev/ttyUSB1"), "Acme", "M2", QString()));
    Add_Row(list, Full_Record(QStringLiteral("/dev/ttyUSB2")));
    list.Select_Port_Row(0);
    // The blanks around the number are there to be trimmed on the way to the test window.
    list.test_sms_num->setText(QStringLiteral(" +447911 "));

    ScriptedModal script(QStringLiteral("Automated_GSM_Sending"), [&](QDialog &) {
        EXPECT_EQ(list.Automate_Wnd_Open, 1);
        ASSERT_EQ(tw.nsPortListData.size(), 3);
        EXPECT_EQ(tw.test_sms_num->text(), QStringLiteral("+447911"));
        EXPECT_EQ(tw._model_edit->text(), QStringLiteral("M100"));
        EXPECT_EQ(tw._start_button->text(), QStringLiteral("Start Test for Device Connected at : \nUSB0"));
        // The default cases come first here, while the device list puts the custom ones first for
        // the same record.
        EXPECT_EQ(Case_Names(tw.nsCaseListData),
                  (QStringList{"PDU_DEF_SMSC", "PDU_CUS_SMSC", "TXT_DEF_SMSC", "TXT_CUS_SMSC"}));
        // A port without a default centre lists the custom cases only.
        tw.Select_Port_Row(1);
        // Without a default centre the two default cases are left out, one for each mode.
        EXPECT_EQ(Case_Names(tw.nsCaseListData), (QStringList{"PDU_CUS_SMSC", "TXT_CUS_SMSC"}));

        // Use settings needs a valid custom centre even for default cases.
        tw.Select_Port_Row(0);
        tw.Select_Case_Row(2); // TXT_DEF_SMSC
        // Row 2 is a default case that would not use this number, and still a plus alone blocks
        // the whole action.
        tw._cus_smsc_edit->setText(QStringLiteral("+"));
        ui.clear();
        tw.Use_Settings_Button_Presses();
        EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_SMSC});

        // A text case with a custom centre, applied to the device list.
        tw._cus_smsc_edit->setText(QStringLiteral("+65 900"));
        tw.Select_Case_Row(3); // TXT_CUS_SMSC
        ui.clear();
        ui.queueAnswer(true);
        tw.Use_Settings_Button_Presses();
        EXPECT_EQ(ui.questions(),
                  QStringList{QStringLiteral("You have selected 'Text Mode with Custom SMSC' settings for sending SMS "
                                             "using 'M100' connected at USB0.\n\nDo you want to continue with "
                                             "selected settings?")});
        EXPECT_EQ(Infos(ui).value(0),
                  QStringLiteral("Selected connection settings 'Text Mode with Custom SMSC' for device 'M100' have "
                                 "been applied successfully."));
        // The chosen case is split into mode, switch and number. These must show up in the list's
        // record, in its controls and in the shared list, which the next checks go through.
        EXPECT_EQ(list.nsPortListData.at(0)->text("SMSMode"), QStringLiteral("Text Mode"));
        EXPECT_EQ(list.nsPortListData.at(0)->text("UseCusSMSC"), QStringLiteral("Y"));
        EXPECT_EQ(list.nsPortListData.at(0)->text("CusSMSC"), QStringLiteral("+65900"));
        EXPECT_TRUE(list._text_mode_rd->isChecked());
        EXPECT_TRUE(list._cus_smsc_chk->isChecked());
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "SMSMode"), QStringLiteral("Text Mode"));
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "CusSMSC"), QStringLiteral("+65900"));
        // This mark makes the port count as settled, so Close does not ask about it.
        EXPECT_EQ(tw.Get_Item_Text(0, "Setting_USE"), QStringLiteral("Y"));
        EXPECT_EQ(tw.Get_Item_Text(0, "Last_SMSC"), QStringLiteral("+65900"));

        // A default case switches the custom centre off again.
        tw.Select_Case_Row(0); // PDU_DEF_SMSC
        ui.queueAnswer(true);
        tw.Use_Settings_Button_Presses();
        EXPECT_EQ(list.nsPortListData.at(0)->text("SMSMode"), QStringLiteral("PDU Mode"));
        EXPECT_EQ(list.nsPortListData.at(0)->text("UseCusSMSC"), QStringLiteral("N"));
        // Applying a default case clears the custom number in the shared list as well, so it
        // cannot be used by accident later.
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "CusSMSC"), QString(""));

        // Close names the ports left without settings; No keeps the window.
        ui.clear();
        ui.queueAnswer(false);
        tw.Close_Button_Presses();
        // USB0 has applied settings and is left out. The other two are named in list order, joined
        // by a comma without a space.
        EXPECT_EQ(ui.questions(),
                  QStringList{QStringLiteral("You have not selected any connection settings yet for device connected "
                                             "at USB1,USB2.\nAre you sure to continue?")});
        EXPECT_TRUE(tw.isVisible());
        ui.queueAnswer(true);
        tw.Close_Button_Presses();
    });
    // Blocks until the script has closed the test window, so the lines after it see the state left
    // behind.
    list.Automate_Button_Presses();
    EXPECT_EQ(script.runs(), 1);
    EXPECT_EQ(list.Automate_Wnd_Open, 0);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        EXPECT_EQ(port_det_str_array.size(), 3); // every listed port, for the look-ups
    }

    // A new opening starts without history or applied settings.
    ScriptedModal again(QStringLiteral("Automated_GSM_Sending"), [&](QDialog &) {
        // The mark set on the first opening must be gone, because the rows are built again from
        // the device list.
        EXPECT_EQ(tw.Get_Item_Text(0, "Setting_USE"), QString());
        ui.clear();
        tw.Close_Button_Presses(); // every port unapplied: asked; No by default
        EXPECT_EQ(ui.questions().size(), 1);
    });
    list.Automate_Button_Presses();
}

TEST_F(DeviceWindows, TestWindowWithNoPortsAnswersDeviceListEmpty)
{
    Automated_GSM_Sending tw;
    // The name is two spaces and not empty, so the check has to trim it before deciding.
    tw.nsPassData = {TestPortRow{QStringLiteral("  "), QStringLiteral("/dev/x"), "", "", "", ""}};
    ScriptedModal script(QStringLiteral("Automated_GSM_Sending"), [&](QDialog &d) {
        EXPECT_TRUE(tw.nsPortListData.isEmpty()); // a blank name is not listed
        tw.Start_Case_Button_Presses();
        tw.Clear_Status_Button_Presses();
        tw.Use_Settings_Button_Presses();
        // Builds a list of three equal texts, one box for each of the three buttons.
        EXPECT_EQ(Infos(ui), QStringList(3, devices_text::Device_List_Empty));
        d.done(0);
    });
    tw.Open_Automated_SMS_Wnd();
    // The checks above ran only if the window did.
    EXPECT_EQ(script.runs(), 1);
    EXPECT_EQ(Infos(ui), QStringList(3, devices_text::Device_List_Empty));
}

TEST_F(DeviceWindows, ProgressTicksMoveTheBarAndTheDot)
{
    GSM_Device_List_Wnd w;
    Automated_GSM_Sending tw;
    // Both flags stand at 1 while the ticks are called by hand. They are global, so they go back
    // to 0 at the end.
    test_auto_sms_th_gsm = 1;
    test_auto_sms_th = 1;
    // A tick adds 20 and starts over at 20 once the bar is full. The dot moves by tabs, the old
    // value divided by 20 plus one: 0 gives 1, 80 gives 5 and 100 gives 6. 50 is no multiple of 20
    // and gives no tab.
    struct Case {
        int before;
        int after;
        int tabs; // device list's moving dot; -1 for none
    } cases[] = {{0, 20, 1}, {20, 40, 2}, {80, 100, 5}, {100, 20, 6}, {50, 70, 0}};
    for (const auto &c : cases) {
        w._Progress_case->setValue(c.before);
        // Called directly and not through a timer, so exactly one step happens between setting the
        // bar and reading it.
        w.Timer_Curr_Prg_Send_Modeless();
        EXPECT_EQ(w._Progress_case->value(), c.after) << c.before;
        EXPECT_EQ(w._test_sms_send_Lbl->text(), QString(c.tabs, QLatin1Char('\t')) + QStringLiteral(" . "))
            << c.before;
        tw._Progress->setValue(c.before);
        tw.Timer_Curr_Prg_Send_Modeless();
        EXPECT_EQ(tw._Progress->value(), c.after) << c.before;
    }
    test_auto_sms_th_gsm = 0;
    test_auto_sms_th = 0;
}

TEST_F(DeviceWindows, SettingsWindowRadiosAndCustomBox)
{
    auto a = Full_Record(QStringLiteral("/dev/ttyUSB0"), "Acme", "M1", "+4479", "Text Mode");
    a->set("State", true);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {a};
    }
    Selected_Device_Details_GSM w;
    ScriptedModal script(QStringLiteral("Selected_Device_Details_GSM"), [&](QDialog &) {
        EXPECT_TRUE(w._text_mode_rd->isChecked());
        EXPECT_EQ(w.PDU_TEXT_MODE_SEL, 2);
        // The field shows the port's centre; box on with it emptied: nothing
        // stored, the PDU radio refuses.
        EXPECT_EQ(w._cus_smsc_edit->text(), QStringLiteral("+4479"));
        w._cus_smsc_edit->clear();
        w._cus_smsc_chk->setChecked(true);
        w.Custom_SMSC_Pressed();
        // An empty custom number is not stored, so the switch in the shared record stays at "N"
        // although the box is on.
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "UseCusSMSC"), QStringLiteral("N"));
        ui.clear();
        w._pdu_mode_rd->click();
        EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_SMSC});
        // The text radio was on when the window opened, so that is the state the refusal has to
        // bring back.
        EXPECT_TRUE(w._text_mode_rd->isChecked());
        EXPECT_FALSE(w._pdu_mode_rd->isChecked());
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "SMSMode"), QStringLiteral("Text Mode"));
        // OK and Automate stop at the same gate.
        ui.clear();
        w.OK_Button_Presses();
        EXPECT_EQ(Infos(ui), QStringList{devices_text::Invalid_SMSC});
        EXPECT_TRUE(w.isVisible());
        // A valid number lets the radio through and is stored cleaned.
        w._cus_smsc_edit->setText(QStringLiteral("+1 (555) 0100"));
        ui.clear();
        w._pdu_mode_rd->click();
        // Changing to PDU mode shows no information box, unlike changing to text mode.
        EXPECT_TRUE(Infos(ui).isEmpty());
        EXPECT_TRUE(w._pdu_mode_rd->isChecked());
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "SMSMode"), QStringLiteral("PDU Mode"));
        // The radio commits the typed number on its way: "+1 (555) 0100" is stored as "+15550100"
        // without a separate commit.
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "CusSMSC"), QStringLiteral("+15550100"));
        EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "UseCusSMSC"), QStringLiteral("Y"));
        w.test_sms_num->setText(QStringLiteral("123456789012345678901"));
        // 21 digits were entered; the last one is cut off.
        EXPECT_EQ(w.test_sms_num->text().size(), 20);
        testsupport::pressEscape(w); // Esc goes through OK, which now passes
    });
    w.Open_Gsm_Ph_Det_List_Wnd();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DeviceWindows, LinkButtonsOpenTheConfiguredPages)
{
    GSM_DEV_Conn_Step_Wnd steps;
    steps.how_connect_link->click();
    steps.website_link->click();
    GSM_Device_List_Wnd w;
    w.how_connect_link->click();
    ASSERT_EQ(ui.opened().size(), 3);
    EXPECT_TRUE(ui.opened().at(0).startsWith(QStringLiteral("https://")));
    // Entries 0 and 2 come from the connection help buttons of two different windows, which must
    // lead to the same page. Entry 1 is the website button.
    EXPECT_EQ(ui.opened().at(0), ui.opened().at(2));
    w.email_link->click();
    ASSERT_EQ(ui.opened().size(), 4);
    EXPECT_TRUE(ui.opened().at(3).startsWith(QStringLiteral("mailto:")));
}

// Return in a field of the modem windows commits that field and nothing
// else: the window's default button (Select, OK) or first button is not
// pressed with it.
TEST_F(DeviceWindows, ReturnInAFieldPressesNoButton)
{
    // Sent to the field itself. A key press that a field leaves unhandled travels on to its
    // parent, and there QDialog would press the default button, which is what this test watches
    // for.
    const auto pressReturn = [](QLineEdit *field) {
        field->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(field, &press);
    };
    auto rec = Full_Record(QStringLiteral("/dev/ttyUSB0"));
    rec->set("State", true);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {rec};
    }

    GSM_Device_List_Wnd list;
    // A record of its own, separate from the ticked one in the shared list that the settings
    // window reads later.
    Add_Row(list, Full_Record(QStringLiteral("/dev/ttyUSB0")));
    list.Set_Row_State(0, false); // Select would refuse: nothing ticked
    list.Select_Port_Row(0);
    bool stillOpen = false;
    {
        ScriptedModal script(QStringLiteral("GSM_Device_List_Wnd"), [&](QDialog &d) {
            list._cus_smsc_chk->setChecked(true);
            list.Custom_SMSC_Pressed();
            list._cus_smsc_edit->setText(QStringLiteral("+6590000001"));
            pressReturn(list._cus_smsc_edit);
            pressReturn(list.test_sms_num);
            // Noted before the script ends the window itself; afterwards an early close could not
            // be told from the intended one.
            stillOpen = d.isVisible();
            list.ContinueOfflinePressed();
        });
        EXPECT_EQ(platform::runModal(list), 0);
        EXPECT_EQ(script.runs(), 1);
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(Infos(ui).isEmpty()) << qPrintable(Infos(ui).join('|')); // no "Please select device from list."
    // The test did not call the commit, so a stored number shows that Return did it.
    EXPECT_EQ(list.nsPortListData.at(0)->text("CusSMSC"), QStringLiteral("+6590000001"));
    EXPECT_EQ(list.nsPortListData.at(0)->text("UseCusSMSC"), QStringLiteral("Y"));

    Selected_Device_Details_GSM settings;
    stillOpen = false;
    {
        ScriptedModal script(QStringLiteral("Selected_Device_Details_GSM"), [&](QDialog &d) {
            settings._cus_smsc_chk->setChecked(true);
            settings.Custom_SMSC_Pressed();
            settings._cus_smsc_edit->setText(QStringLiteral("+4479000"));
            pressReturn(settings._cus_smsc_edit);
            pressReturn(settings.test_sms_num);
            stillOpen = d.isVisible();
            settings.OK_Button_Presses();
        });
        settings.Open_Gsm_Ph_Det_List_Wnd();
        EXPECT_EQ(script.runs(), 1);
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Get_Sel_Port_Value("/dev/ttyUSB0", "CusSMSC"), QStringLiteral("+4479000"));

    Automated_GSM_Sending tests;
    // Gives the test window its port directly, without going through the device list's Automate
    // button.
    tests.Hand_Over(0, QString(), {Full_Record(QStringLiteral("/dev/ttyUSB0"))});
    stillOpen = false;
    {
        ScriptedModal script(QStringLiteral("Automated_GSM_Sending"), [&](QDialog &d) {
            pressReturn(tests._cus_smsc_edit);
            pressReturn(tests.test_sms_num);
            stillOpen = d.isVisible();
            tests.Close_Button_Presses();
        });
        tests.Open_Automated_SMS_Wnd();
        EXPECT_EQ(script.runs(), 1);
    }
    EXPECT_TRUE(stillOpen);
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        // Drops the records this test put into the shared list.
        port_det_str_array.clear();
    }
}

// Identical modems differ in their IMEI: the device list shows it whole,
// with every other column and title, and asks the window for the room.
TEST_F(DeviceWindows, PortTableShowsEveryColumnWhole)
{
    GSM_Device_List_Wnd w;
    for (int i = 0; i < 3; ++i) {
        auto r = Full_Record(QStringLiteral("/dev/ttyUSB1%1").arg(i), QStringLiteral("QUALCOMM INCORPORATED"),
                             QStringLiteral("E1550"));
        Add_Row(w, r);
    }
    w.show();
    // The first size leaves plenty of room. The second is small enough that the window's own
    // minimum has to keep the columns whole.
    for (const QSize size : {QSize(1000, 640), QSize(600, 400)}) {
        w.resize(size);
        // Laying out a window can post further events, so the queue is run several times before
        // anything is measured.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QHeaderView *h = w.idPortList->horizontalHeader();
        const QFontMetrics fm = w.idPortList->fontMetrics();
        for (int c = 0; c < h->count(); ++c) {
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << "title of column " << c;
            // Column 0 is left out of the text check; its title is still measured above.
            if (c > 0) {
                EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(w.idPortList->model()->index(0, c).data().toString()))
                    << "column " << c;
            }
        }
        // The last column must have room for a long number even though the cells here hold shorter
        // texts.
        EXPECT_GE(h->sectionSize(h->count() - 1), fm.horizontalAdvance(QStringLiteral("+00000000000000000000")));
        // The right edge of the last column has to lie inside the viewport, so nothing is hidden
        // behind a sideways scroll.
        EXPECT_LE(h->sectionViewportPosition(h->count() - 1) + h->sectionSize(h->count() - 1),
                  w.idPortList->viewport()->width());
    }
    w.hide();
}

// The selected-modems window at the smallest size its layout allows: the
// service centre numbers (the longest a field takes too) and every column
// show whole, and the window fits the small screen.
TEST_F(DeviceWindows, SettingsWindowShowsNumbersWholeAndFitsTheScreen)
{
    auto a = Full_Record(QStringLiteral("/dev/ttyUSB10"), QStringLiteral("QUALCOMM INCORPORATED"),
                         QStringLiteral("QUALCOMM E1550 HSDPA USB Stick"), QStringLiteral("+447802000332"));
    a->set("State", true);
    a->set("UseCusSMSC", "Y");
    a->set("CusSMSC", "+447802000332");
    // The second port has the longer number and the other mode, so going from row to row changes
    // what the fields must hold.
    auto b = Full_Record(QStringLiteral("/dev/ttyUSB11"), QStringLiteral("Acme"), QStringLiteral("M100"),
                         QStringLiteral("+4479020000000000000"), QStringLiteral("Text Mode"));
    b->set("State", true);
    b->set("UseCusSMSC", "Y");
    b->set("CusSMSC", "+4479020000000000000");
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_det_str_array = {a, b};
    }
    Selected_Device_Details_GSM w;
    ScriptedModal script(QStringLiteral("Selected_Device_Details_GSM"), [&](QDialog &d) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The minimum is checked apart from the actual size: a window may open small enough and
        // still have a layout that demands more than the screen offers.
        EXPECT_LE(d.minimumSizeHint().width(), kScreenWidth);
        EXPECT_LE(d.minimumSizeHint().height(), kScreenHeight);
        EXPECT_LE(d.width(), kScreenWidth);
        EXPECT_LE(d.height(), kScreenHeight);
        // Shrinks the dialog to the tightest size its layout accepts, where a number would be cut
        // off first.
        d.resize(d.minimumSizeHint());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        for (int row : {0, 1}) {
            w.Select_Port_Row(row);
            QCoreApplication::processEvents();
            for (QLineEdit *f : {w._cus_smsc_edit, w._def_smsc_edit}) {
                const QFontMetrics fm = f->fontMetrics();
                EXPECT_GE(Text_Room(f), fm.horizontalAdvance(f->text())) << qPrintable(f->text());
                // Measured with the longest number as well, since the text in the field now may be
                // shorter than what a user can type.
                EXPECT_GE(Text_Room(f), fm.horizontalAdvance(platform::longestNumberText()));
            }
            EXPECT_GE(Text_Room(w._port_det_edit), w._port_det_edit->fontMetrics().horizontalAdvance(w._port_det_edit->text()));
        }
        // The loop ended on row 1, so the field must hold that port's number. This also shows that
        // the measured fields really followed the selection.
        EXPECT_EQ(w._cus_smsc_edit->text(), QStringLiteral("+4479020000000000000"));
        Expect_Columns_Whole(w.idPortList);
        w.OK_Button_Presses();
    });
    w.Open_Gsm_Ph_Det_List_Wnd();
    EXPECT_EQ(script.runs(), 1);
}

// The device list the same way, with the names real modems report.
TEST_F(DeviceWindows, DeviceListShowsNumbersWholeAndFitsTheScreen)
{
    GSM_Device_List_Wnd w;
    for (int i = 0; i < 4; ++i) {
        auto r = Full_Record(QStringLiteral("/dev/ttyUSB1%1").arg(i), QStringLiteral("QUALCOMM INCORPORATED"),
                             QStringLiteral("E1550"), QStringLiteral("+4479020000000000000"));
        // With the switch at "Y" both centre fields carry the long number at the same time.
        r->set("UseCusSMSC", "Y");
        r->set("CusSMSC", "+4479020000000000000");
        Add_Row(w, r);
    }
    // Shown without a modal run, because nothing is clicked here and the size can be read
    // directly.
    w.show();
    w.Select_Port_Row(0);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(w.minimumSizeHint().width(), kScreenWidth);
    EXPECT_LE(w.minimumSizeHint().height(), kScreenHeight);
    EXPECT_LE(w.width(), kScreenWidth);
    EXPECT_LE(w.height(), kScreenHeight);
    // From here on the checks apply to the smallest layout, with the long maker name competing for
    // the same width.
    w.resize(w.minimumSizeHint());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (QLineEdit *f : {w._cus_smsc_edit, w._def_smsc_edit}) {
        EXPECT_EQ(f->text(), QStringLiteral("+4479020000000000000"));
        EXPECT_GE(Text_Room(f), f->fontMetrics().horizontalAdvance(platform::longestNumberText()));
    }
    for (QLineEdit *f : {w._port_det_edit, w._manfacturer_edit, w._model_edit})
        EXPECT_GE(Text_Room(f), f->fontMetrics().horizontalAdvance(f->text())) << qPrintable(f->text());
    // Port list and case list sit in the same window, so room given to one must not cut the
    // columns of the other.
    Expect_Columns_Whole(w.idPortList);
    Expect_Columns_Whole(w.idCaseList);
    w.hide();
}
