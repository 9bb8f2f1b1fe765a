/*
 * Leads the user from a kind of import through a workbook, a sheet and its columns to recipients
 * with a message each. The kind (EXEL_OR_DYN_SMS, 0 for two columns, 1 for a template) and the
 * captions of the two main buttons decide what OKPressed and BackPressed do. Browse loads the
 * file, a chosen sheet fills the column lists from its header, and Finish starts Insert_file_Func,
 * which has m_work read the rows as number and message pairs for m_import. Import_Ended reports
 * the result and closes the wizard. The widgets are reused, so Reset_Form must restore the first
 * screen.
 */
#include "sheet_import/ui/Excel_Dynamic_Msg.h"

#include "core/Globals.h"
#include "core/List_Import_Target.h"
#include "core/Number_Admission.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/UiServices.h"
#include "platform/ui/Link_Style.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "sheet_import/Column_Choice_List.h"
#include "sheet_import/Column_Tags.h"
#include "sheet_import/ui/Sheet_Dialog_Parts.h"
#include "sheet_import/ui/Sheet_Import_Targets.h"
#include "sheet_import/ui/Sheet_Import_Work.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <exception>

// The screen shown: 0 the kind, 1 the file and its columns, 2 the template. BackPressed reads it
// to tell screen 2 from screen 1; OKPressed sets it but goes by the button's caption.
int next_counter = 0;

namespace {

Excel_Dynamic_Msg *g_instance = nullptr;

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

// These captions double as state: OKPressed and BackPressed compare a button's text with them to
// learn the step. A caption must therefore be set from these constants, and each must stay
// different from the others on its button.
const QString kContinue = QStringLiteral("Continue");
const QString kNext = QStringLiteral("Next");
const QString kFinish = QStringLiteral("Finish");
const QString kClose = QStringLiteral("Close");
const QString kBack = QStringLiteral("Back");

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The wizard's buttons are made with the wizard as their parent; those of a
// box move into it.
QPushButton *wizardButton(QWidget *wizard, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, wizard);
    b->setObjectName(QString::fromLatin1(name));
    // A Qt dialog lets Return press an auto-default button; with this off, Return in a field does
    // not set off a wizard step.
    b->setAutoDefault(false);
    return b;
}

// The cell of a column among a row's cells; "" when empty.
QString cellAt(const SheetRowCells &cells, int column)
{
    const QString *text = Cell_Of_Column(cells, column);
    return text ? *text : QString();
}

// The end's word on the rows past the wizard's limit; "" when none was left out.
QString Rows_Left_Out_Text(qsizetype leftOut)
{
    // A sheet within the limit gives zero or less here. One row over gives "1 row was left out",
    // 1200 over give "1,200 rows were left out", grouped the English way whatever the system's
    // locale.
    if (leftOut <= 0)
        return QString();
    const QLocale english(QLocale::English);
    return QStringLiteral("Only the first %1 rows of the sheet were read: %2.")
        .arg(english.toString(Excel_Dynamic_Msg::Max_Rows),
             leftOut == 1 ? QStringLiteral("1 row was left out")
                          : QStringLiteral("%1 rows were left out").arg(english.toString(qlonglong(leftOut))));
}

} // namespace

// Example window ------------------------------------------------------------------------

Excel_SMS_Example::Excel_SMS_Example(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Excel_SMS_Example"));
    setWindowTitle(QStringLiteral("Example Sheet"));
    setCancelCode(1);
    auto *sheet = new QTableWidget(4, 3, this);
    sheet->setObjectName(QStringLiteral("example_sheet"));
    sheet->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The titles are an ordinary first row under the headings A, B and C, as they would be in a
    // real sheet.
    const char *cells[4][3] = {{"Mobile", "Name", "Message"},
                               {"+447911123456", "Anna", "Your order is ready."},
                               {"07700900123", "Ben", "See you at 10 tomorrow."},
                               {"+15555550123", "Chloe", "Thank you for your visit."}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            sheet->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
    sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sheet->horizontalHeader()->setStretchLastSection(true);
    sheet->resizeColumnsToContents();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, [this] { OKPressed(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wrapped(QStringLiteral("One row per recipient: a column of phone numbers and columns of "
                                             "messages or of data for personalised messages. A first row of "
                                             "titles names the columns."),
                              this));
    layout->addWidget(sheet);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(520, 260);
}

void Excel_SMS_Example::OKPressed()
{
    done(1);
    hide();
}

// The wizard ---------------------------------------------------------------------------------

Excel_Dynamic_Msg::Excel_Dynamic_Msg(QWidget *parent) : platform::ModalDialog(parent), m_default(g_instance, this)
{
    setObjectName(QStringLiteral("Excel_Dynamic_Msg"));
    setWindowTitle(QStringLiteral("Messages from a Spreadsheet"));
    setCancelCode(0);
    // The builders come first because Lay_Out_Screens and Connect_Controls use the widgets and
    // models they create. The wait window is made before m_work, which takes a pointer to it.
    Build_Kind_Screen();
    Build_File_Screen();
    Build_Column_Choices();
    Build_Template_Screen();
    Lay_Out_Screens();
    plz_wait_Window = new PleaseWait_Modeless(this);
    m_work = std::make_unique<Sheet_Import_Work>(plz_wait_Window);
    Example_window = new Excel_SMS_Example(this);
    Connect_Controls();
}

// Screen 0: the kind.
void Excel_Dynamic_Msg::Build_Kind_Screen()
{
    Radio_Excel_SMS = new QRadioButton(QStringLiteral("Numbers and messages from two columns"), this);
    Radio_Excel_SMS->setObjectName(QStringLiteral("Radio_Excel_SMS"));
    Radio_Dyn_Pers_SMS = new QRadioButton(QStringLiteral("Personalised messages from a template"), this);
    Radio_Dyn_Pers_SMS->setObjectName(QStringLiteral("Radio_Dyn_Pers_SMS"));
    Excel_SMS_Info = new QGroupBox(this);
    Excel_SMS_Info->setObjectName(QStringLiteral("Excel_SMS_Info"));
    {
        auto *l = new QVBoxLayout(Excel_SMS_Info);
        l->addWidget(wrapped(QStringLiteral("Every row of the sheet gives one recipient: choose the column that "
                                            "holds the phone numbers and the column that holds each number's "
                                            "message."),
                             Excel_SMS_Info));
        auto *example = wizardButton(this, QStringLiteral("Example"), "Example");
        // As a child of the box the button is shown and hidden with it.
        example->setParent(Excel_SMS_Info);
        connect(example, &QPushButton::clicked, this, [this] { ExamplePressed(); });
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(example);
        l->addLayout(row);
    }
    Dyn_Pers_SMS_Info = new QGroupBox(this);
    Dyn_Pers_SMS_Info->setObjectName(QStringLiteral("Dyn_Pers_SMS_Info"));
    {
        auto *l = new QVBoxLayout(Dyn_Pers_SMS_Info);
        l->addWidget(wrapped(QStringLiteral("Tick the columns that hold phone numbers and write one message with "
                                            "column tags such as <COL-2> in it: every number gets the message "
                                            "with each tag replaced by its row's cell of that column."),
                             Dyn_Pers_SMS_Info));
    }
}

// Screen 1: the file and the sheet.
void Excel_Dynamic_Msg::Build_File_Screen()
{
    Other_SMS_Info = new QGroupBox(this);
    Other_SMS_Info->setObjectName(QStringLiteral("Other_SMS_Info"));
    Other_SMS_Info_label = wrapped(QString(), Other_SMS_Info);
    Other_SMS_Info_label->setObjectName(QStringLiteral("Other_SMS_Info_label"));
    file_path = new QLineEdit(Other_SMS_Info);
    file_path->setObjectName(QStringLiteral("file_path"));
    Show_As_Read_Only(file_path);
    browse_btn = wizardButton(this, QStringLiteral("Browse..."), "Browse");
    browse_btn->setParent(Other_SMS_Info);
    {
        auto *l = new QVBoxLayout(Other_SMS_Info);
        l->addWidget(Other_SMS_Info_label);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Spreadsheet file:"), Other_SMS_Info));
        row->addWidget(file_path, 1);
        row->addWidget(browse_btn);
        l->addLayout(row);
    }
    // Both kinds need the sheet choice, so it belongs to the wizard and not to either kind's box;
    // the two Show_hide_2nd_screen methods switch it along with their box.
    sheet_label = wrapped(QString(), this);
    sheet_label->setObjectName(QStringLiteral("sheet_label"));
    Sheet_ComboBox = new QComboBox(this);
    Sheet_ComboBox->setObjectName(QStringLiteral("Sheet_ComboBox"));
}

// Screen 1, the kind's part: the two columns, or the columns of numbers.
void Excel_Dynamic_Msg::Build_Column_Choices()
{
    brws_page_xl_sms = new QGroupBox(this);
    brws_page_xl_sms->setObjectName(QStringLiteral("brws_page_xl_sms"));
    // The items are the sheet's titles in column order, so an item's index is the column number
    // from 0 that number_col and msg_col hold.
    Number_ComboBox = new QComboBox(brws_page_xl_sms);
    Number_ComboBox->setObjectName(QStringLiteral("Number_ComboBox"));
    Message_ComboBox = new QComboBox(brws_page_xl_sms);
    Message_ComboBox->setObjectName(QStringLiteral("Message_ComboBox"));
    {
        auto *g = new QGridLayout(brws_page_xl_sms);
        g->addWidget(new QLabel(QStringLiteral("Column of phone numbers:"), brws_page_xl_sms), 0, 0);
        g->addWidget(Number_ComboBox, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Column of messages:"), brws_page_xl_sms), 1, 0);
        g->addWidget(Message_ComboBox, 1, 1);
        g->setColumnStretch(1, 1);
    }

    brws_page_dyn_sms = new QGroupBox(this);
    brws_page_dyn_sms->setObjectName(QStringLiteral("brws_page_dyn_sms"));
    ListData = new Column_Choice_List(QStringLiteral("Numbers"), QStringLiteral("Column Title"), this);
    ColList = Make_Column_Choice_Table(ListData, brws_page_dyn_sms);
    _select_unselect_Chk = new QCheckBox(QStringLiteral("Select all"), brws_page_dyn_sms);
    _select_unselect_Chk->setObjectName(QStringLiteral("_select_unselect_Chk"));
    {
        auto *l = new QVBoxLayout(brws_page_dyn_sms);
        l->addWidget(new QLabel(QStringLiteral("Tick the columns that hold phone numbers:"), brws_page_dyn_sms));
        l->addWidget(ColList, 1);
        l->addWidget(_select_unselect_Chk);
    }
}

// Screen 2: the template.
void Excel_Dynamic_Msg::Build_Template_Screen()
{
    final_dyn_sms = new QGroupBox(this);
    final_dyn_sms->setObjectName(QStringLiteral("final_dyn_sms"));
    _messageEdit = new QPlainTextEdit(final_dyn_sms);
    // A tab would go out as "?": Tab moves on.
    _messageEdit->setTabChangesFocus(true);
    _messageEdit->setObjectName(QStringLiteral("_messageEdit"));
    DynSMSListData = new Column_Tag_List(this);
    DynSMSColList = Make_List_Table(DynSMSListData, final_dyn_sms, true);
    DynSMSColList->setObjectName(QStringLiteral("DynSMSColList"));
    // The column number and the tag are short: the title gets the rest.
    {
        QHeaderView *h = DynSMSColList->horizontalHeader();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        h->setSectionResizeMode(1, QHeaderView::Stretch);
        h->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    }
    auto *useCol = wizardButton(this, QStringLiteral("Use Column"), "Use_Col");
    useCol->setParent(final_dyn_sms);
    auto *preview = wizardButton(this, QStringLiteral("Preview"), "Preview_SMS");
    preview->setParent(final_dyn_sms);
    {
        auto *l = new QVBoxLayout(final_dyn_sms);
        l->addWidget(new QLabel(QStringLiteral("Message template:"), final_dyn_sms));
        l->addWidget(_messageEdit, 1);
        l->addWidget(new QLabel(QStringLiteral("Columns and their tags:"), final_dyn_sms));
        l->addWidget(DynSMSColList, 1);
        auto *row = new QHBoxLayout;
        row->addWidget(useCol);
        row->addStretch();
        row->addWidget(preview);
        l->addLayout(row);
    }
    connect(useCol, &QPushButton::clicked, this, [this] { Use_ColPressed(); });
    connect(preview, &QPushButton::clicked, this, [this] { Preview_SMS_Pressed(); });
}

// The buttons, and every screen in one column above them.
void Excel_Dynamic_Msg::Lay_Out_Screens()
{
    email_link = wizardButton(this, QString::fromLatin1(Ombrix_Links::Support_Address), "email_link");
    cancel_back_btn = wizardButton(this, kClose, "cancel_back_btn");
    cancel_btn = wizardButton(this, QStringLiteral("Cancel"), "cancel_btn");
    ok_btn = wizardButton(this, kContinue, "ok_btn");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Radio_Excel_SMS);
    layout->addWidget(Excel_SMS_Info);
    layout->addWidget(Radio_Dyn_Pers_SMS);
    layout->addWidget(Dyn_Pers_SMS_Info);
    layout->addWidget(Other_SMS_Info);
    layout->addWidget(sheet_label);
    layout->addWidget(Sheet_ComboBox);
    layout->addWidget(brws_page_xl_sms);
    layout->addWidget(brws_page_dyn_sms, 1);
    layout->addWidget(final_dyn_sms, 1);
    // This spacer has stretch 0 and takes the spare height only while neither box with stretch 1
    // is visible; on the first screen it keeps the controls at the top.
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(email_link);
    buttons->addStretch();
    buttons->addWidget(cancel_back_btn);
    buttons->addWidget(cancel_btn);
    buttons->addWidget(ok_btn);
    layout->addLayout(buttons);
    resize(600, 560);
}

void Excel_Dynamic_Msg::Connect_Controls()
{
    connect(Radio_Excel_SMS, &QRadioButton::clicked, this, [this] { Radio_Exl_SMS_Pressed(); });
    connect(Radio_Dyn_Pers_SMS, &QRadioButton::clicked, this, [this] { Radio_Dyn_SMS_Pressed(); });
    connect(ok_btn, &QPushButton::clicked, this, [this] { OKPressed(); });
    connect(cancel_back_btn, &QPushButton::clicked, this, [this] { BackPressed(); });
    connect(cancel_btn, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(browse_btn, &QPushButton::clicked, this, [this] { BrowsePressed(); });
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    // clicked and not toggled: clickTable, Reset_Form and others call setChecked on this box, and
    // toggled would turn that into ticking or clearing the whole list. Unticking one row of a full
    // selection, for instance, would clear the rest.
    connect(_select_unselect_Chk, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            Select_ALL_Pressed();
        else
            Clear_All_Pressed();
    });
    connect(ColList, &QTableView::clicked, this, [this] { clickTable(); });
    // Ticks changed by setAll, or by the keyboard, come without a click on the table, so the
    // model's signal also updates the box.
    connect(ListData, &QAbstractItemModel::dataChanged, this, [this] { clickTable(); });
    connect(DynSMSColList, &QTableView::doubleClicked, this, [this] { doubleClickInTable(); });
    // m_filling is handed over so that changes made while the code fills or empties a combo can be
    // told from the user's choice.
    Connect_User_Choice(Sheet_ComboBox, this, m_filling, [this](int index) { Sheet_Selection_Changed(index); });
    Connect_User_Choice(Number_ComboBox, this, m_filling, [this](int index) { number_col = index; });
    Connect_User_Choice(Message_ComboBox, this, m_filling, [this](int index) { msg_col = index; });
}

// The reader goes first, while the members its callbacks use and the wait window it was given
// still exist.
Excel_Dynamic_Msg::~Excel_Dynamic_Msg() { m_work.reset(); }

Excel_Dynamic_Msg *Excel_Dynamic_Msg::defaultInstance() { return g_instance; }

// Must run before the first use of the wizard: it sets the label and info texts that OKPressed and
// Show_Sheet_Part display, then brings the form to its first screen. The tag list is emptied here
// because Reset_Form keeps its rows.
void Excel_Dynamic_Msg::awakeFromNib()
{
    Style_Link_Button(email_link, QStringLiteral("blue"), 11);
    Style_Table_Header(ColList);
    Style_Table_Header(DynSMSColList);
    EXEL_OR_DYN_SMS = 0;
    ListData->clear();
    DynSMSListData->clear();
    sheet_label_str = QStringLiteral("Please select the sheet containing phone numbers and messages :");
    sheet_label_str_2 = QStringLiteral("Select the sheet containing phone numbers and data to create dynamic messages :");
    browse_info_msg = QStringLiteral(
        "Browse the location of Excel file to import contact numbers and their respective SMS texts.\n\nNote:\n"
        "1. Maximum of 50,000 records in a single sheet are supported at a time.\n"
        "2. Each message may be of maximum 1600 characters.");
    browse_info_msg_2 = QStringLiteral(
        "Browse the location of Excel file which you want to create dynamic and personalized message for each "
        "contact by using data of its various columns.\n\nNote:\n"
        "1. Maximum of 50,000 records in a single sheet are supported at a time.\n"
        "2. Each message may be of maximum 1600 characters.");
    Reset_Form();
}

bool Excel_Dynamic_Msg::Busy() const { return m_work->Busy(); }

// Screens --------------------------------------------------------------------------------

void Excel_Dynamic_Msg::Show_hide_1st_screen(bool hide)
{
    // The casts give the list one element type; without them the loop's braced list of different
    // pointer types does not compile.
    for (QWidget *w : {static_cast<QWidget *>(Radio_Excel_SMS), static_cast<QWidget *>(Radio_Dyn_Pers_SMS),
                       static_cast<QWidget *>(Excel_SMS_Info), static_cast<QWidget *>(Dyn_Pers_SMS_Info)})
        w->setVisible(!hide);
}

void Excel_Dynamic_Msg::Show_hide_2nd_screen_xls_sms(bool hide)
{
    sheet_label->setVisible(!hide);
    Sheet_ComboBox->setVisible(!hide);
    brws_page_xl_sms->setVisible(!hide);
}

void Excel_Dynamic_Msg::Show_hide_2nd_screen_dyn_sms(bool hide)
{
    sheet_label->setVisible(!hide);
    Sheet_ComboBox->setVisible(!hide);
    brws_page_dyn_sms->setVisible(!hide);
}

void Excel_Dynamic_Msg::Show_hide_Browse_screen(bool hide) { Other_SMS_Info->setVisible(!hide); }

// Shows or hides the sheet choice with the box of the current kind. Both boxes are hidden first,
// so the other kind's box cannot stay behind after the user went back and changed the kind. The
// helpers take true for hide, hence the negation.
void Excel_Dynamic_Msg::Show_Sheet_Part(bool show)
{
    brws_page_xl_sms->setVisible(false);
    brws_page_dyn_sms->setVisible(false);
    if (EXEL_OR_DYN_SMS == 1) {
        sheet_label->setText(sheet_label_str_2);
        Show_hide_2nd_screen_dyn_sms(!show);
    } else {
        sheet_label->setText(sheet_label_str);
        Show_hide_2nd_screen_xls_sms(!show);
    }
}

// Brings the wizard back to its first screen with nothing chosen. awakeFromNib calls it to start,
// close_form to leave the wizard ready for its next use. A failure is logged and not passed on.
void Excel_Dynamic_Msg::Reset_Form()
{
    try {
        // Work in progress is given up before m_import goes, as the callbacks given to Read_Rows
        // refer to it.
        m_work->Abandon();
        m_import.reset();
        m_importing = false;
        next_counter = 0;
        EXEL_OR_DYN_SMS = 0;
        Radio_Excel_SMS->setChecked(true);
        Radio_Dyn_Pers_SMS->setChecked(false);
        cancel_back_btn->setText(kClose);
        ok_btn->setText(kContinue);
        cancel_btn->hide();
        file_path->clear();
        sheet_label->hide();
        Sheet_ComboBox->hide();
        brws_page_xl_sms->hide();
        brws_page_dyn_sms->hide();
        final_dyn_sms->hide();
        Other_SMS_Info->hide();
        Show_hide_1st_screen(false);
        ListData->clear();
        number_col = -1;
        msg_col = -1;
        // The tag rows stay; just the view and its selection return to the first row. An empty
        // list has no row to select.
        if (DynSMSListData->count() > 0) {
            DynSMSColList->scrollToTop();
            DynSMSColList->selectRow(0);
        }
        _messageEdit->clear();
        // Clearing a combo changes its current index, and without the flag that could count as a
        // choice by the user.
        m_filling = true;
        for (QComboBox *c : {Sheet_ComboBox, Number_ComboBox, Message_ComboBox}) {
            c->clear();
            c->setCurrentText(QString());
        }
        m_filling = false;
        _select_unselect_Chk->setChecked(false);
        excel_content.clear();
        m_sheetRows = 0;
    } catch (const std::exception &e) {
        logFailure("Reset_Form", e);
    }
}

// The common way out, for Cancel, an unreadable file and a finished import alike. It resets first
// so that the next opening starts on the first screen, then ends the dialog and calls the two
// release functions. Exceptions stop here, because Insert_file_Func also calls this from its catch
// block, where a second one would escape.
void Excel_Dynamic_Msg::close_form()
{
    try {
        Reset_Form();
        done(0);
        hide();
        SpreadsheetWriter::Release_Data();
        m_work->Release();
    } catch (...) {
    }
}

void Excel_Dynamic_Msg::cancelPath()
{
    // Esc and the close button, as Close and Cancel; an import under way ends by itself.
    if (!m_importing)
        close_form();
}

void Excel_Dynamic_Msg::Radio_Exl_SMS_Pressed()
{
    EXEL_OR_DYN_SMS = 0;
    Radio_Excel_SMS->setChecked(true);
    Radio_Dyn_Pers_SMS->setChecked(false);
}

void Excel_Dynamic_Msg::Radio_Dyn_SMS_Pressed()
{
    EXEL_OR_DYN_SMS = 1;
    Radio_Excel_SMS->setChecked(false);
    Radio_Dyn_Pers_SMS->setChecked(true);
}

void Excel_Dynamic_Msg::BackPressed()
{
    try {
        if (Busy())
            return;
        if (cancel_back_btn->text() == kClose) {
            close_form();
            return;
        }
        // From the template back to the columns: file, sheet, ticks and template text are kept, so
        // Next leads on without another Browse.
        if (next_counter == 2) {
            ok_btn->setText(kNext);
            cancel_btn->show();
            Other_SMS_Info_label->setText(browse_info_msg_2);
            Show_hide_Browse_screen(false);
            Show_Sheet_Part(true);
            final_dyn_sms->hide();
            next_counter = 1;
            return;
        }
        cancel_back_btn->setText(kClose);
        ok_btn->setText(kContinue);
        Show_hide_1st_screen(false);
        // OKPressed tests the path first, so emptying it forces a new Browse after the next
        // Continue, even though the sheet combo still has its items.
        file_path->clear();
        cancel_btn->hide();
        Show_hide_Browse_screen(true);
        Show_Sheet_Part(false);
        next_counter = 0;
    } catch (const std::exception &e) {
        logFailure("BackPressed", e);
    }
}

void Excel_Dynamic_Msg::CancelPressed()
{
    // Tests m_importing and not Busy(), so that a load or a header read can be cancelled;
    // close_form has Reset_Form abandon it. An import runs to its end.
    if (!m_importing)
        close_form();
}

// Browse and load ------------------------------------------------------------------------------

void Excel_Dynamic_Msg::BrowsePressed()
{
    try {
        if (Busy())
            return;
        const QString path = platform::UiServices::current().openPanel(
            QStringLiteral("Choose a Spreadsheet"), {QStringLiteral("xlsx"), QStringLiteral("XLSX")});
        // An empty path changes nothing: the file chosen before stays in use.
        if (path.isEmpty())
            return;
        file_path->setText(path);
        Show_Sheet_Part(true);
        Excel_Sheet_Number = 1;
        // What depended on the former file goes before the new one is loaded, because the columns
        // and the tags in the template refer to the sheet they were chosen from.
        ListData->clear();
        m_filling = true;
        Sheet_ComboBox->clear();
        m_filling = false;
        if (DynSMSListData->count() > 0) {
            DynSMSColList->scrollToTop();
            DynSMSColList->selectRow(0);
        }
        _messageEdit->clear();
        excel_content.clear();
        Load_file_Func(path);
    } catch (const std::exception &e) {
        logFailure("BrowsePressed", e);
    }
}

void Excel_Dynamic_Msg::Load_file_Func(const QString &path)
{
    try {
        m_filling = true;
        Sheet_ComboBox->clear();
        // The column controls of the current kind are emptied. number_col and msg_col go back to
        // -1 with their combos, as an old index would name a column of the former sheet.
        if (EXEL_OR_DYN_SMS == 1) {
            ListData->clear();
            _select_unselect_Chk->setChecked(false);
        } else {
            Number_ComboBox->clear();
            Message_ComboBox->clear();
            number_col = msg_col = -1;
        }
        m_filling = false;
        m_sheetRows = 0;
        m_work->Load(path, [this](const Loaded_Sheets &sheets) {
            // The user chooses the sheet.
            if (!Fill_Sheet_List(Sheet_ComboBox, m_filling, sheets, -1))
                Close_Unreadable(sheets.fault);
        });
    } catch (const std::exception &e) {
        logFailure("Load_file_Func", e);
    }
}

void Excel_Dynamic_Msg::Sheet_Selection_Changed(int index)
{
    // -1 comes from a combo that has no current item; a reading under way is not disturbed by a
    // second one.
    if (index < 0 || Busy())
        return;
    try {
        const auto unreadable = [this](Workbook_Fault fault) { Close_Unreadable(fault); };
        Read_Chosen_Header(*m_work, index, unreadable, [this](const Sheet_Header &header) {
            // The row count is kept for the message at the import's end on rows past Max_Rows; the
            // titles are kept for the tag list that OKPressed fills at Next.
            m_sheetRows = header.rowCount;
            excel_content = header.titles;
            if (header.titles.isEmpty())
                return;
            const QStringList &titles = header.titles.first();
            if (EXEL_OR_DYN_SMS == 1) {
                ListData->setTitles(titles, false);
                _select_unselect_Chk->setChecked(false);
                ColList->scrollToTop();
                return;
            }
            m_filling = true;
            for (QComboBox *c : {Number_ComboBox, Message_ComboBox}) {
                c->clear();
                c->addItems(titles);
                // QComboBox makes the first item added to an empty list current. Without this the
                // combo would show the first title while number_col and msg_col still say that
                // nothing is chosen.
                c->setCurrentIndex(-1);
            }
            m_filling = false;
            number_col = msg_col = -1;
        });
    } catch (const std::exception &e) {
        logFailure("Sheet_ComboBox", e);
    }
}

void Excel_Dynamic_Msg::Close_Unreadable(Workbook_Fault fault)
{
    // The message needs the path, which close_form clears, so it must come first.
    Tell_Unreadable(file_path->text(), fault);
    close_form();
}

void Excel_Dynamic_Msg::ExamplePressed()
{
    platform::runModal(*Example_window);
    Example_window->hide();
}

// Column lists -------------------------------------------------------------------------------

void Excel_Dynamic_Msg::Select_ALL_Pressed()
{
    ListData->setAll(true);
    // On a list with rows dataChanged has set the box already. On an empty one no signal is sent,
    // and the box the user just ticked has to be unticked here.
    _select_unselect_Chk->setChecked(!ListData->isEmpty());
}

void Excel_Dynamic_Msg::Clear_All_Pressed()
{
    ListData->setAll(false);
    _select_unselect_Chk->setChecked(false);
}

// The box is ticked just when the list has rows and they are all ticked. The isEmpty test is
// needed because allTicked is true for an empty list.
void Excel_Dynamic_Msg::clickTable() { _select_unselect_Chk->setChecked(!ListData->isEmpty() && ListData->allTicked()); }

bool Excel_Dynamic_Msg::Check_For_One_Extension_Selection() const { return !ListData->tickedRows().isEmpty(); }

bool Excel_Dynamic_Msg::Get_Selection_State(int index) const { return ListData->ticked(index); }

QString Excel_Dynamic_Msg::Get_Item_Text(int row, const QString &key) const { return DynSMSListData->valueOf(row, key); }

// Puts the tag of the one selected column into the template. The tag is stored under the key
// "Date": with the second row selected "<COL-2>" is inserted.
void Excel_Dynamic_Msg::Use_ColPressed()
{
    try {
        if (DynSMSListData->isEmpty()) {
            Show_MessageBox(QStringLiteral("Column list is empty."));
            return;
        }
        const QList<int> selected = Selected_Table_Rows(DynSMSColList);
        if (selected.isEmpty()) {
            Show_MessageBox(QStringLiteral("Please select at least one record from the column list to continue."));
            DynSMSColList->setFocus();
            return;
        }
        if (selected.size() > 1) {
            Show_MessageBox(QStringLiteral("Please select only one record to continue."));
            return;
        }
        // Replaces the editor's selection; at an empty one it goes in at the caret.
        _messageEdit->textCursor().insertText(Get_Item_Text(selected.first(), QStringLiteral("Date")));
        _messageEdit->setFocus();
    } catch (const std::exception &e) {
        logFailure("Use_ColPressed", e);
    }
}

// Goes by the table's selection and not by the row that was clicked, so it shares Use_ColPressed.
// An empty selection ends quietly here, where the button would show a message.
void Excel_Dynamic_Msg::doubleClickInTable()
{
    const QList<int> selected = Selected_Table_Rows(DynSMSColList);
    if (selected.isEmpty())
        return;
    if (selected.size() > 1) {
        Show_MessageBox(QStringLiteral("Please select only one record to update."));
        return;
    }
    Use_ColPressed();
}

void Excel_Dynamic_Msg::Preview_SMS_Pressed()
{
    try {
        const QString text = Trim_Str(_messageEdit->toPlainText());
        if (text.isEmpty()) {
            Show_MessageBox(QStringLiteral("Please enter some text message."));
            return;
        }
        // Each tag shows its column's title.
        SheetRowCells titles;
        // Cells count columns from 0 and must be in column order for Fill; the loop gives both.
        // With "Name" as the second title, "Hi <COL-2>" is shown as "Hi Name".
        for (int k = 0; k < DynSMSListData->count(); ++k)
            titles.append(SheetCell{k, Trim_Str(DynSMSListData->at(k).Message)});
        Show_MessageBox(Column_Tag_Template(text, DynSMSListData->count()).Fill(titles));
    } catch (const std::exception &e) {
        logFailure("Preview_SMS_Pressed", e);
    }
}

// OK and the import ----------------------------------------------------------------------------

void Excel_Dynamic_Msg::OKPressed()
{
    try {
        if (Busy())
            return;
        // On the first screen the button still says Continue, and this branch just changes the
        // screen. The template kind has one more screen after the file, so its button then says
        // Next, while the other kind can finish from there.
        if (ok_btn->text() == kContinue) {
            cancel_back_btn->setText(kBack);
            ok_btn->setText(EXEL_OR_DYN_SMS == 1 ? kNext : kFinish);
            Show_hide_1st_screen(true);
            file_path->clear();
            cancel_btn->show();
            Other_SMS_Info_label->setText(EXEL_OR_DYN_SMS == 1 ? browse_info_msg_2 : browse_info_msg);
            Show_hide_Browse_screen(false);
            Show_Sheet_Part(false);
            next_counter = 1;
            return;
        }
        // The tests follow the order in which the user makes the choices, and the first one
        // missing ends the step with its own message.
        if (file_path->text().isEmpty()) {
            Show_MessageBox(QStringLiteral("Please select a valid file path."));
            return;
        }
        if (Sheet_ComboBox->count() == 0) {
            Show_MessageBox(QStringLiteral("Please select a valid excel file there is no sheet."));
            return;
        }
        if (Sheet_ComboBox->currentIndex() < 0 || Sheet_ComboBox->currentText().isEmpty()) {
            Show_MessageBox(QStringLiteral("Please select a sheet."));
            return;
        }
        if (EXEL_OR_DYN_SMS == 0) {
            if (Number_ComboBox->count() == 0) {
                Show_MessageBox(QStringLiteral("Please select a valid sheet there is no column."));
                return;
            }
            // A column whose title is empty is refused as well, since currentText is then empty
            // although number_col is set.
            if (number_col < 0 || Number_ComboBox->currentText().isEmpty()) {
                Show_MessageBox(QStringLiteral("Please select a column for Mobile number."));
                return;
            }
            if (msg_col < 0 || Message_ComboBox->currentText().isEmpty()) {
                Show_MessageBox(QStringLiteral("Please select a column for Message."));
                return;
            }
            Insert_file_Func(file_path->text());
            return;
        }
        if (!Column_Choice_Made(*ListData))
            return;
        if (ok_btn->text() == kNext) {
            ok_btn->setText(kFinish);
            Show_hide_Browse_screen(true);
            Show_Sheet_Part(false);
            final_dyn_sms->show();
            cancel_btn->show();
            next_counter = 2;
            // Refilled at each Next, so the tags fit the sheet chosen last even if the user went
            // back and picked another.
            if (!excel_content.isEmpty()) {
                DynSMSListData->setTitles(excel_content.first());
                DynSMSColList->scrollToTop();
            }
            _messageEdit->setFocus();
            return;
        }
        // The trimmed text serves just this test; the import takes the template with its outer
        // spaces.
        if (Trim_Str(_messageEdit->toPlainText()).isEmpty()) {
            Show_MessageBox(QStringLiteral("Please enter some text message."));
            return;
        }
        Insert_file_Func(file_path->text());
    } catch (const std::exception &e) {
        logFailure("OKPressed", e);
    }
}

void Excel_Dynamic_Msg::Insert_file_Func(const QString &path)
{
    Q_UNUSED(path); // the rows come from the workbook loaded by Browse
    try {
        // The rows go to the main window of the current mode.
        List_Import_Target *w = Current_List_Import_Target();
        if (!w) {
            close_form();
            return;
        }
        Reset_Import_Counts();
        w->Set_Prev_List_Item(w->nsListDataObject()->count());
        m_import = std::make_unique<Main_List_Import>(w, Clear_List_First == w);
        // From here until Import_Ended, Cancel, Esc and the close button are ignored. It is set
        // before Read_Rows, whose callbacks may end the import.
        m_importing = true;
        // Numbers are cleaned and tested on the reading thread.
        std::shared_ptr<Admission_Counts> counts = m_import->Counts();
        // A shape turns one row into strings given in turn as number, message, number, message,
        // the order Take_Pairs expects. It runs off the main thread, so it captures copies and
        // shared pointers and not this: the widgets and members stay untouched, and counts lives
        // as long as the shape.
        Sheet_Import_Work::Row_Shape shape;
        QList<int> columns;
        if (EXEL_OR_DYN_SMS == 0) {
            const int numberColumn = number_col, messageColumn = msg_col;
            columns = {numberColumn, messageColumn};
            shape = [numberColumn, messageColumn, counts](const SheetRowCells &cells, qsizetype,
                                                          const std::function<bool(QString &&)> &give) {
                // An empty number means it was not admitted, and the row gives nothing. The
                // message follows only when the number was accepted by give, so the pairs stay in
                // step.
                QString number = Admit_Sheet_Number(cellAt(cells, numberColumn), *counts);
                if (!number.isEmpty() && give(std::move(number)))
                    give(cellAt(cells, messageColumn));
            };
        } else {
            // The template as typed, its tags found once for all rows.
            auto templ = std::make_shared<const Column_Tag_Template>(_messageEdit->toPlainText(), int(Excel_Sheet_Columns));
            const QList<int> numberColumns = ListData->tickedRows();
            // The reader is told just the columns it needs. Ticks on columns 0 and 2 and a
            // template with <COL-2> and <COL-3> give {0, 2, 1, 2}: not sorted, and a column can
            // occur twice.
            columns = numberColumns + templ->Columns();
            shape = [numberColumns, templ, counts](const SheetRowCells &cells, qsizetype,
                                                   const std::function<bool(QString &&)> &give) {
                QStringList numbers;
                for (int c : numberColumns) {
                    QString n = Admit_Sheet_Number(cellAt(cells, c), *counts);
                    if (!n.isEmpty())
                        numbers.append(std::move(n));
                }
                // Checked before Fill, so a row without an admitted number costs no message.
                if (numbers.isEmpty())
                    return;
                // One message per row: each of its numbers gets the same text.
                const QString message = templ->Fill(cells);
                // Two admitted numbers n1 and n2 give n1, message, n2, message. give takes an
                // rvalue, so each number gets its own copy of the message; QString shares the
                // characters, which makes the copy cheap. A false from give ends the row.
                for (QString &n : numbers)
                    if (!give(std::move(n)) || !give(QString(message)))
                        return;
            };
        }
        m_work->Read_Rows(
            Excel_Sheet_Number, columns, Max_Rows, std::move(shape),
            [this](const QStringList &pairs) {
                // Pairs that come after Reset_Form or Import_Ended has dropped m_import are
                // discarded.
                if (m_import)
                    m_import->Take_Pairs(pairs);
            },
            [this](Sheet_Read result, qsizetype rows) { Import_Ended(result, rows); });
    } catch (const std::exception &e) {
        logFailure("Insert_file_Func", e);
        m_import.reset();
        m_importing = false;
        close_form();
    }
}

void Excel_Dynamic_Msg::Import_Ended(Sheet_Read result, qsizetype rows)
{
    try {
        const bool read = result == Sheet_Read::Read;
        // Taken out before m_import is reset, since the report still needs the window.
        List_Import_Target *w = m_import ? m_import->Window() : nullptr;
        if (m_import)
            m_import->Finish(read);
        m_import.reset();
        m_importing = false;
        // m_sheetRows must still hold the count from the header, so the report comes before
        // close_form, whose Reset_Form sets it to 0. A sheet within Max_Rows gives a difference of
        // zero or less and no extra text.
        Report_Main_List_Import(w, result, rows, Rows_Left_Out_Text(m_sheetRows - Max_Rows));
    } catch (const std::exception &e) {
        logFailure("Insert_file_Func", e);
    }
    // Repeated for the path through the catch block, which can skip the line above. The wizard
    // closes after a failed import as after a good one.
    m_importing = false;
    excel_content.clear();
    close_form();
}
