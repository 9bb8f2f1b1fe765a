#include "shell/Ombrix_Main_Wnd.h"

#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/ui/Link_Style.h"
#include "platform/ui/List_Count_Label.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "platform/ui/TableColumns.h"
#include "records/Exclusion_Files.h"
#include "shell/OmbrixAppDelegate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

constexpr int kNumberCap = 20;
constexpr int kComposerCap = 1600;

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Delay lists ------------------------------------------------------------------

const QStringList &Delayed_Msg_Count_Items()
{
    static const QStringList items{
        QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("3"),   QStringLiteral("4"),
        QStringLiteral("5"),   QStringLiteral("10"),  QStringLiteral("15"),  QStringLiteral("20"),
        QStringLiteral("25"),  QStringLiteral("50"),  QStringLiteral("75"),  QStringLiteral("100"),
        QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300"),
        QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("1000")};
    return items;
}

const QStringList &Delayed_Time_Items()
{
    static const QStringList items{
        QStringLiteral("5  Seconds"),  QStringLiteral("10 Seconds"),  QStringLiteral("15 Seconds"),
        QStringLiteral("20 Seconds"),  QStringLiteral("25 Seconds"),  QStringLiteral("30 Seconds"),
        QStringLiteral("35 Seconds"),  QStringLiteral("40 Seconds"),  QStringLiteral("45 Seconds"),
        QStringLiteral("50 Seconds"),  QStringLiteral("55 Seconds"),  QStringLiteral(" 1  Minute"),
        QStringLiteral(" 2  Minutes"), QStringLiteral(" 3  Minutes"), QStringLiteral(" 4  Minutes"),
        QStringLiteral(" 5  Minutes"), QStringLiteral(" 6  Minutes"), QStringLiteral(" 7  Minutes"),
        QStringLiteral(" 8  Minutes"), QStringLiteral(" 9  Minutes"), QStringLiteral("10 Minutes"),
        QStringLiteral("20 Minutes"),  QStringLiteral("30 Minutes"),  QStringLiteral("40 Minutes"),
        QStringLiteral("50 Minutes"),  QStringLiteral(" 1  Hour"),    QStringLiteral(" 2  Hours"),
        QStringLiteral(" 4  Hours"),   QStringLiteral(" 5  Hours"),   QStringLiteral(" 8  Hours"),
        QStringLiteral("10 Hours"),    QStringLiteral("12 Hours")};
    return items;
}

qint64 Delayed_Time_Text_To_Ms(const QString &text)
{
    const QString t = Trim_Str(text);
    if (t.size() < 4)
        return 0;
    bool ok = false;
    const int n = Trim_Str(t.left(2)).toInt(&ok);
    if (!ok || n <= 0)
        return 0;
    switch (t.at(3).unicode()) {
    case u'S':
        return qint64(n) * 1000;
    case u'M':
        return qint64(n) * 60 * 1000;
    case u'H':
        return qint64(n) * 60 * 60 * 1000;
    default:
        return 0;
    }
}

// Construction -------------------------------------------------------------------

Ombrix_Main_Wnd::Ombrix_Main_Wnd(QWidget *parent) : QMainWindow(parent) {}

Ombrix_Main_Wnd::~Ombrix_Main_Wnd() = default;

bool Ombrix_Main_Wnd::Is_On(const QCheckBox *box) { return box && box->checkState() == Qt::Checked; }

QString Ombrix_Main_Wnd::prev_composer_msg() const
{
    std::lock_guard<std::mutex> lock(m_accessorMutex);
    return m_prevComposerMsg;
}

void Ombrix_Main_Wnd::setPrev_composer_msg(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_accessorMutex);
    m_prevComposerMsg = text;
}

void Ombrix_Main_Wnd::Build_Common_Controls(QWidget *deviceRow, QWidget *extraOptions)
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    m_rootLayout = new QVBoxLayout(central);
    m_rootLayout->addLayout(Build_Device_Row(central, deviceRow));

    auto *split = new QSplitter(Qt::Horizontal, central);
    m_rootLayout->addWidget(split, 1);
    Build_List_Side(split);
    Build_Message_Side(split, extraOptions);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    m_rootLayout->addLayout(Build_Bottom_Row(central));
    plz_wait_Window = new PleaseWait_Modeless(this);
    Connect_Common_Controls();
}

QHBoxLayout *Ombrix_Main_Wnd::Build_Device_Row(QWidget *central, QWidget *deviceRow)
{
    // Tickers, connection button, device combo.
    auto *devices = new QHBoxLayout;
    _NO_Device_Ticker = linkButton(tr("Find a device"), central);
    _NO_Device_Ticker->setObjectName(QStringLiteral("_NO_Device_Ticker"));
    _Device_Name_Ticker = linkButton(kNo_Device_Ticker, central);
    _Device_Name_Ticker->setObjectName(QStringLiteral("_Device_Name_Ticker"));
    Mobile_Connection_btn = new QPushButton(tr("Connect Device"), central);
    Mobile_Connection_btn->setObjectName(QStringLiteral("Mobile_Connection_btn"));
    _cb_ports_ComboBox = new QComboBox(central);
    _cb_ports_ComboBox->setObjectName(QStringLiteral("_cb_ports_ComboBox"));
    _cb_ports_ComboBox->setMinimumContentsLength(18);
    devices->addWidget(Mobile_Connection_btn);
    devices->addWidget(_Device_Name_Ticker);
    devices->addWidget(_NO_Device_Ticker);
    devices->addStretch(1);
    devices->addWidget(new QLabel(tr("Device:"), central));
    devices->addWidget(_cb_ports_ComboBox);
    if (deviceRow)
        devices->addWidget(deviceRow);
    return devices;
}

void Ombrix_Main_Wnd::Build_List_Side(QSplitter *split)
{
    // The recipient list, its count and its tools.
    auto *left = new QWidget(split);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    m_list = new RecipientList(this);
    m_exclusions = new ExclusionList(this);
    m_table = Make_List_Table(m_list, left, true);
    m_table->setObjectName(QStringLiteral("idTableView"));
    leftLay->addWidget(m_table, 1);
    _gsm_list_count = new List_Count_Label(QStringLiteral("Total Numbers : "), left);
    _gsm_list_count->setObjectName(QStringLiteral("_gsm_list_count"));
    leftLay->addWidget(_gsm_list_count);
    auto *listButtons = new QGridLayout;
    _Load_Number_btn = new QPushButton(tr("Load Numbers"), left);
    _Excel_Msg_Load_btn = new QPushButton(tr("Spreadsheet Messages"), left);
    _Export_btn = new QPushButton(tr("Export List"), left);
    _Manually_Add_btn = new QPushButton(tr("Add Numbers"), left);
    _Clear_Sel_btn = new QPushButton(tr("Clear Selected"), left);
    _Clear_All_btn = new QPushButton(tr("Clear All"), left);
    listButtons->addWidget(_Load_Number_btn, 0, 0);
    listButtons->addWidget(_Excel_Msg_Load_btn, 0, 1);
    listButtons->addWidget(_Export_btn, 0, 2);
    listButtons->addWidget(_Manually_Add_btn, 1, 0);
    listButtons->addWidget(_Clear_Sel_btn, 1, 1);
    listButtons->addWidget(_Clear_All_btn, 1, 2);
    leftLay->addLayout(listButtons);
}

void Ombrix_Main_Wnd::Build_Message_Side(QSplitter *split, QWidget *extraOptions)
{
    // Number field, composer, options, exclusion rows.
    auto *right = new QWidget(split);
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    auto *numberRow = new QHBoxLayout;
    _numberEdit = new QLineEdit(right);
    _numberEdit->setObjectName(QStringLiteral("_numberEdit"));
    _numberEdit->setPlaceholderText(tr("Phone number"));
    _Add_Number_btn = new QPushButton(tr("Add"), right);
    _Add_Number_btn->setObjectName(QStringLiteral("_Add_Number_btn"));
    numberRow->addWidget(_numberEdit, 1);
    numberRow->addWidget(_Add_Number_btn);
    rightLay->addLayout(numberRow);
    _messageEdit = new QPlainTextEdit(right);
    _messageEdit->setObjectName(QStringLiteral("_messageEdit"));
    _messageEdit->setPlaceholderText(tr("Message"));
    // A tab would go out as "?", and keyboard users would be stuck: Tab
    // moves on to the next control.
    _messageEdit->setTabChangesFocus(true);
    rightLay->addWidget(_messageEdit, 1);
    auto *composerRow = new QHBoxLayout;
    _Msg_char_count = new QLabel(QStringLiteral("0 Characters"), right);
    _Msg_char_count->setObjectName(QStringLiteral("_Msg_char_count"));
    _Fill_Msg_btn = new QPushButton(right);
    _Fill_Msg_btn->setObjectName(QStringLiteral("_Fill_Msg_btn"));
    _Update_Sel_Msgs_btn = new QPushButton(tr("Apply to\nselected\nitems"), right);
    _Update_Sel_Msgs_btn->setObjectName(QStringLiteral("_Update_Sel_Msgs_btn"));
    composerRow->addWidget(_Msg_char_count, 1);
    composerRow->addWidget(_Fill_Msg_btn);
    composerRow->addWidget(_Update_Sel_Msgs_btn);
    rightLay->addLayout(composerRow);

    rightLay->addWidget(Build_Options_Box(right, extraOptions));

    m_exclusionTable = Make_List_Table(m_exclusions, right, false);
    m_exclusionTable->setObjectName(QStringLiteral("idExclusionTableView"));
    m_exclusionTable->setMaximumHeight(120);
    rightLay->addWidget(new QLabel(tr("Excluded numbers"), right));
    rightLay->addWidget(m_exclusionTable);
}

QGroupBox *Ombrix_Main_Wnd::Build_Options_Box(QWidget *right, QWidget *extraOptions)
{
    _options_box = new QGroupBox(tr("Sending options"), right);
    auto *opt = new QGridLayout(_options_box);
    _Delayed_Delivry_Chk = new QCheckBox(tr("Delayed delivery"), _options_box);
    _Delayed_Delivry_Chk->setObjectName(QStringLiteral("_Delayed_Delivry_Chk"));
    _delayed_msg_count_combo = new QComboBox(_options_box);
    _delayed_msg_count_combo->setObjectName(QStringLiteral("_delayed_msg_count_combo"));
    _delayed_time_combo = new QComboBox(_options_box);
    _delayed_time_combo->setObjectName(QStringLiteral("_delayed_time_combo"));
    _Exclusion_Chk = new QCheckBox(tr("Exclusion lists"), _options_box);
    _Exclusion_Chk->setObjectName(QStringLiteral("_Exclusion_Chk"));
    _Skip_Duplicate_Chk = new QCheckBox(tr("Skip duplicates"), _options_box);
    _Skip_Duplicate_Chk->setObjectName(QStringLiteral("_Skip_Duplicate_Chk"));
    _Save_Sent_Item_Chk = new QCheckBox(tr("Save sent items"), _options_box);
    _Save_Sent_Item_Chk->setObjectName(QStringLiteral("_Save_Sent_Item_Chk"));
    _Save_Templates_Chk = new QCheckBox(tr("Save templates"), _options_box);
    _Save_Templates_Chk->setObjectName(QStringLiteral("_Save_Templates_Chk"));
    _Unicode_SMS_Chk = new QCheckBox(tr("Unicode"), _options_box);
    _Unicode_SMS_Chk->setObjectName(QStringLiteral("_Unicode_SMS_Chk"));
    _Msg_TypeComboBox = new QComboBox(_options_box);
    _Msg_TypeComboBox->setObjectName(QStringLiteral("_Msg_TypeComboBox"));
    _Msg_TypeComboBox->addItems({QStringLiteral("Notification"), QStringLiteral("Normal")});
    opt->addWidget(_Delayed_Delivry_Chk, 0, 0);
    opt->addWidget(new QLabel(tr("pause after"), _options_box), 0, 1);
    opt->addWidget(_delayed_msg_count_combo, 0, 2);
    opt->addWidget(new QLabel(tr("messages for"), _options_box), 0, 3);
    opt->addWidget(_delayed_time_combo, 0, 4);
    opt->addWidget(_Exclusion_Chk, 1, 0);
    opt->addWidget(_Skip_Duplicate_Chk, 1, 1, 1, 2);
    opt->addWidget(_Unicode_SMS_Chk, 1, 3);
    opt->addWidget(_Save_Sent_Item_Chk, 2, 0);
    opt->addWidget(_Save_Templates_Chk, 2, 1, 1, 2);
    opt->addWidget(new QLabel(tr("Message type"), _options_box), 3, 0);
    opt->addWidget(_Msg_TypeComboBox, 3, 1, 1, 2);
    if (extraOptions)
        opt->addWidget(extraOptions, 4, 0, 1, 5);
    return _options_box;
}

QHBoxLayout *Ombrix_Main_Wnd::Build_Bottom_Row(QWidget *central)
{
    // Records, help, reset, send, exit.
    auto *bottom = new QHBoxLayout;
    _Sent_Item_btn = new QPushButton(tr("Sent Items"), central);
    _View_Templates_btn = new QPushButton(tr("Templates"), central);
    _View_Exclusion_btn = new QPushButton(tr("Exclusion Lists"), central);
    _Help_btn = new QPushButton(tr("Help"), central);
    _Contact_btn = new QPushButton(tr("Contact"), central);
    support_email_link = linkButton(QString::fromLatin1(Ombrix_Links::Support_Address), central);
    support_email_link->setObjectName(QStringLiteral("support_email_link"));
    _Reset_btn = new QPushButton(tr("Reset"), central);
    _sent_btn = new QPushButton(tr("Send"), central);
    _sent_btn->setObjectName(QStringLiteral("_sent_btn"));
    _Exit_btn = new QPushButton(tr("Exit"), central);
    _Exit_btn->setObjectName(QStringLiteral("_Exit_btn"));
    for (QPushButton *b : {_Sent_Item_btn, _View_Templates_btn, _View_Exclusion_btn, _Help_btn, _Contact_btn})
        bottom->addWidget(b);
    bottom->addWidget(support_email_link);
    bottom->addStretch(1);
    bottom->addWidget(_Reset_btn);
    bottom->addWidget(_sent_btn);
    bottom->addWidget(_Exit_btn);
    return bottom;
}

void Ombrix_Main_Wnd::Connect_Common_Controls()
{
    connect(_numberEdit, &QLineEdit::returnPressed, this, [this] { controlTextDidEndEditing(_numberEdit, 16); });
    connect(_Add_Number_btn, &QPushButton::clicked, this, [this] { Add_Number(); });
    connect(_Unicode_SMS_Chk, &QCheckBox::clicked, this, [this] { Unicode_Chk(); });
    connect(_Delayed_Delivry_Chk, &QCheckBox::clicked, this, [this] { Delayed_Delivery_Chk(); });
    connect(_Exclusion_Chk, &QCheckBox::clicked, this, [this] { Exclusion_Chk(); });
    connect(_Save_Templates_Chk, &QCheckBox::clicked, this, [this] { Save_Templates_Chk(); });
    connect(_Load_Number_btn, &QPushButton::clicked, this, [this] { Load_Number(); });
    connect(_Excel_Msg_Load_btn, &QPushButton::clicked, this, [this] { Excel_Msg_Load_Btn(); });
    connect(_Export_btn, &QPushButton::clicked, this, [this] { Export_Btn(); });
    connect(_Manually_Add_btn, &QPushButton::clicked, this, [this] { Manually_Add_Btn(); });
    connect(_Clear_Sel_btn, &QPushButton::clicked, this, [this] { Clear_Sel_Btn(); });
    connect(_Clear_All_btn, &QPushButton::clicked, this, [this] { Clear_All_Btn(); });
    connect(_Reset_btn, &QPushButton::clicked, this, [this] { Reset_Btn(); });
    connect(_Fill_Msg_btn, &QPushButton::clicked, this, [this] { Fill_Msg_Btn(); });
    connect(_Update_Sel_Msgs_btn, &QPushButton::clicked, this, [this] { Update_Sel_Msgs_Btn(); });
    connect(_Sent_Item_btn, &QPushButton::clicked, this, [this] { Sent_Item_Btn(); });
    connect(_View_Templates_btn, &QPushButton::clicked, this, [this] { View_Templates_Btn(); });
    connect(_View_Exclusion_btn, &QPushButton::clicked, this, [this] { View_ExclusionWizrd_Btn(); });
    connect(_Help_btn, &QPushButton::clicked, this, [this] { Help_Btn(); });
    connect(_Contact_btn, &QPushButton::clicked, this, [this] { Contact_Btn(); });
    connect(Mobile_Connection_btn, &QPushButton::clicked, this, [this] { Search_All_Modem(); });
    connect(_NO_Device_Ticker, &QPushButton::clicked, this, [this] { No_Device_Ticker_Click(); });
    connect(_Device_Name_Ticker, &QPushButton::clicked, this, [this] { Open_Sel_Dev_Details_Window(); });
    connect(_Exit_btn, &QPushButton::clicked, this, [this] { Exit_Btn(); });
    connect(support_email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
}

void Ombrix_Main_Wnd::Load_Common_Controls()
{
    // A1 (a non-opaque window) has no counterpart worth having on Linux
    // desktops: the window keeps its style's background.
    // A2, A3: the link-styled buttons.
    Style_Link_Button(_NO_Device_Ticker, QStringLiteral("red"), 0);
    Style_Link_Button(_Device_Name_Ticker, QStringLiteral("blue"), 0);
    Style_Link_Button(support_email_link, QStringLiteral("blue"), 11);
    // A4: bold 12-point headers on the recipient table.
    Style_Table_Header(m_table);
    // Every admitted number shows whole; the message takes the rest.
    platform::sizeColumnsToTexts(m_table, {{platform::longestNumberText()}});
    // A5: the lists exist (made with the table); start empty.
    m_list->clear();
    m_exclusions->clear();
    // A6: double click opens the one-row editor.
    connect(m_table, &QTableView::doubleClicked, this, [this] { doubleClickInTable(m_table); });
    // A7: the port combos only offer their items.
    _cb_ports_ComboBox->setEditable(false);
    // A8.
    _Msg_TypeComboBox->setCurrentIndex(1);
    // A9.
    _Fill_Msg_btn->setText(QStringLiteral("Apply this\r\nmessage to\r\nlist items").remove(QLatin1Char('\r')));
    // A10, A11: the delay lists, with no choice made and disabled until
    // delayed delivery is ticked.
    _delayed_msg_count_combo->clear();
    _delayed_msg_count_combo->addItems(Delayed_Msg_Count_Items());
    _delayed_msg_count_combo->setCurrentIndex(-1);
    _delayed_time_combo->clear();
    _delayed_time_combo->addItems(Delayed_Time_Items());
    _delayed_time_combo->setCurrentIndex(-1);
    const bool delayed = Is_On(_Delayed_Delivry_Chk);
    _delayed_msg_count_combo->setEnabled(delayed);
    _delayed_time_combo->setEnabled(delayed);
    Update_List_Count();
}

// Recipient list ------------------------------------------------------------------

void Ombrix_Main_Wnd::Reload_Table()
{
    m_list->reloadData();
    m_table->viewport()->update();
}

void Ombrix_Main_Wnd::Create_Num_Msg_List(const QString &number, const QString &message_val)
{
    try {
        QString n = Trim_Str(number);
        if (n.isEmpty())
            return;
        m_list->addAtTop(RecipientRow{std::move(n), message_val});
        Update_List_Count();
        // Remember the composer text the first rows took.
        if (!prev_composer_msg().isEmpty() || _messageEdit->document()->isEmpty())
            return;
        setPrev_composer_msg(_messageEdit->toPlainText());
    } catch (const std::exception &e) {
        logFailure("Create_Num_Msg_List", e);
    }
}

namespace {

// The rows `count` numbers and their messages make (numberAt, messageAt).
template <typename NumberAt, typename MessageAt>
int insertAdmitted(Ombrix_Main_Wnd &w, qsizetype count, NumberAt numberAt, MessageAt messageAt)
{
    RecipientList *list = w.nsListDataObject();
    const int before = list->count();
    try {
        const bool skip = Ombrix_Main_Wnd::Is_On(w._Skip_Duplicate_Chk);
        const bool exclude = Ombrix_Main_Wnd::Is_On(w._Exclusion_Chk);
        int skipped = 0, excluded = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const QString &n = numberAt(i);
            if (skip && list->containsNumber(n)) {
                ++skipped;
                continue;
            }
            if (exclude && w.Check_Exclusion_Number(n)) {
                ++excluded;
                continue;
            }
            list->addAtTop(RecipientRow{n, messageAt(i)});
        }
        SKPD += skipped;
        EXLD += excluded;
        // As each added row does: the composer text the first rows took is remembered.
        if (list->count() > before && w.prev_composer_msg().isEmpty() && !w._messageEdit->document()->isEmpty())
            w.setPrev_composer_msg(w._messageEdit->toPlainText());
    } catch (const std::exception &e) {
        logFailure("Create_Num_Msg_List", e);
    }
    w.Reload_Table();
    w.Update_List_Count();
    return list->count() - before;
}

} // namespace

int Ombrix_Main_Wnd::Insert_Admitted_Rows(const QStringList &numbers, const QString &message)
{
    return insertAdmitted(
        *this, numbers.size(), [&](qsizetype i) -> const QString & { return numbers.at(i); },
        [&](qsizetype) -> const QString & { return message; });
}

int Ombrix_Main_Wnd::Insert_Admitted_Rows(const QList<RecipientRow> &rows)
{
    return insertAdmitted(
        *this, rows.size(), [&](qsizetype i) -> const QString & { return rows.at(i).Number; },
        [&](qsizetype i) -> const QString & { return rows.at(i).Message; });
}

void Ombrix_Main_Wnd::Create_Exclusion_List(const QString &number)
{
    const QString n = Trim_Str(number);
    if (n.isEmpty())
        return;
    m_exclusions->append(ExclusionRow{n});
    m_exclusions->reloadData();
}

void Ombrix_Main_Wnd::Fill_Exclusion_Num_List()
{
    try {
        if (!Is_On(_Exclusion_Chk))
            return;
        m_exclusions->clear();
        m_exclusions->reloadData();
        Check_Path_And_Create_Files();
        // Only names that pass the list-name check name a file, and only a
        // file inside the Exclusion folder.
        const QStringList names = Read_Exclusion_Names(Applied_Exclusion_Path);
        for (const QString &name : names)
            Read_Exclusion_Numbers(Exclusion_List_File_Path(name), [this](QString &&number) {
                m_exclusions->append(ExclusionRow{std::move(number)});
                return true;
            });
        m_exclusions->reloadData();
    } catch (const std::exception &e) {
        logFailure("Fill_Exclusion_Num_List", e);
        m_exclusions->reloadData();
    }
}

void Ombrix_Main_Wnd::Update_List_Count()
{
    const int n = m_list->count();
    _gsm_list_count->setCount(n);
    if (n == 10)
        Reload_Table();
}

bool Ombrix_Main_Wnd::Add_Number_In_List_First()
{
    if (Trim_Str(_numberEdit->text()).isEmpty())
        return false;
    Show_MessageBox(QStringLiteral("Please insert entered number to the list."));
    _numberEdit->setFocus();
    return true;
}

void Ombrix_Main_Wnd::doubleClickInTable(QTableView *table)
{
    try {
        if (!table || !table->selectionModel())
            return;
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        if (rows.size() > 1) {
            Show_MessageBox(QStringLiteral("Please select only one record to update."));
            return;
        }
        OnGetSelected();
    } catch (const std::exception &e) {
        logFailure("doubleClickInTable", e);
    }
}

void Ombrix_Main_Wnd::OnGetSelected()
{
    try {
        if (m_list->isEmpty() || !m_table->selectionModel())
            return;
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        const int index = rows.first().row();
        if (index < 0 || index >= m_list->count())
            return;
        Edit_One_Row(index);
        Reload_Table();
    } catch (const std::exception &e) {
        logFailure("OnGetSelected", e);
    }
}

bool Ombrix_Main_Wnd::Blank_Msg_Chk() const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->at(i).Message.isEmpty())
            return false;
    return true;
}

// Number admission ----------------------------------------------------------------

void Ombrix_Main_Wnd::Add_number_To_List()
{
    try {
        const QString cleaned = Clean_Number_Candidate(_numberEdit->text(), false);
        QString refusal;
        if (!Is_Admissible_Number(cleaned))
            refusal = QStringLiteral("Please enter a valid phone number.");
        else if (Is_On(_Skip_Duplicate_Chk) && Check_Duplicate_Number(cleaned))
            refusal = QStringLiteral("Entered number already exists.");
        else if (Is_On(_Exclusion_Chk) && Check_Exclusion_Number(cleaned))
            refusal = QStringLiteral("Entered number is in exclusion list.");
        if (!refusal.isEmpty()) {
            Show_MessageBox(refusal);
            _numberEdit->setFocus();
            return;
        }
        Create_Num_Msg_List(cleaned, _messageEdit->toPlainText());
        Reload_Table();
        _numberEdit->clear();
        _numberEdit->setFocus();
    } catch (const std::exception &e) {
        logFailure("Add_number_To_List", e);
    }
}

void Ombrix_Main_Wnd::Add_Number() { Add_number_To_List(); }

QString Ombrix_Main_Wnd::Num_Able_To_insert(const QString &candidate)
{
    try {
        const QString cleaned = Clean_Number_Candidate(candidate, false);
        if (cleaned.isEmpty())
            return QString();
        ++TOT_PROC;
        if (!Is_Admissible_Number(cleaned))
            return QString();
        ++TOT;
        if (Is_On(_Skip_Duplicate_Chk) && Check_Duplicate_Number(cleaned)) {
            ++SKPD;
            return QString();
        }
        if (Is_On(_Exclusion_Chk) && Check_Exclusion_Number(cleaned)) {
            ++EXLD;
            return QString();
        }
        return cleaned;
    } catch (const std::exception &e) {
        logFailure("Num_Able_To_insert", e);
        return QString();
    }
}

bool Ombrix_Main_Wnd::Check_Duplicate_Number(const QString &number) const
{
    return m_list->containsNumber(number);
}

bool Ombrix_Main_Wnd::Check_Exclusion_Number(const QString &number) const
{
    return m_exclusions->containsNumber(number);
}

// Composer and options --------------------------------------------------------------

void Ombrix_Main_Wnd::controlTextDidChange(QObject *control)
{
    if (control != _numberEdit)
        return;
    const QString text = _numberEdit->text();
    if (text.size() > kNumberCap)
        _numberEdit->setText(Cap_Str_To_Length(text, kNumberCap));
}

void Ombrix_Main_Wnd::controlTextDidEndEditing(QObject *control, int textMovement)
{
    if (control != _numberEdit || textMovement != 16)
        return;
    if (Trim_Str(_numberEdit->text()).isEmpty())
        return;
    Add_number_To_List();
}

void Ombrix_Main_Wnd::Attach_Text_Handlers()
{
    if (m_textHandlersOn)
        return;
    m_textHandlersOn = true;
    connect(_numberEdit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(_numberEdit); });
    connect(_messageEdit, &QPlainTextEdit::textChanged, this, [this] { textDidChange(_messageEdit); });
}

void Ombrix_Main_Wnd::Cap_Composer()
{
    if (m_capping)
        return;
    try {
        // The document's character count holds one paragraph end more than
        // its plain text.
        int length = _messageEdit->document()->characterCount() - 1;
        if (length > kComposerCap) {
            const QString cut = Cap_Str_To_Length(_messageEdit->toPlainText(), kComposerCap);
            {
                std::lock_guard<std::mutex> lock(g_state_mutex);
                Message_IS = cut;
            }
            m_capping = true;
            _messageEdit->setPlainText(cut);
            _messageEdit->moveCursor(QTextCursor::End);
            m_capping = false;
            length = static_cast<int>(cut.size());
        }
        _Msg_char_count->setText(Long_SMS_Calculation(length, QString(), false));
    } catch (const std::exception &e) {
        m_capping = false;
        logFailure("textDidChange", e);
    }
}

void Ombrix_Main_Wnd::textDidChange(QObject *view)
{
    if (view != _messageEdit)
        return;
    Cap_Composer();
}

void Ombrix_Main_Wnd::Unicode_Chk() { Cap_Composer(); }

void Ombrix_Main_Wnd::Delayed_Delivery_Chk()
{
    if (Is_On(_Delayed_Delivry_Chk)) {
        _delayed_time_combo->setEnabled(true);
        _delayed_msg_count_combo->setEnabled(true);
        _delayed_time_combo->setCurrentIndex(12);
        _delayed_msg_count_combo->setCurrentIndex(6);
    } else {
        _delayed_time_combo->setEnabled(false);
        _delayed_msg_count_combo->setEnabled(false);
        _delayed_time_combo->setCurrentIndex(-1);
        _delayed_msg_count_combo->setCurrentIndex(-1);
    }
}

void Ombrix_Main_Wnd::Exclusion_Chk()
{
    if (Is_On(_Exclusion_Chk))
        Fill_Exclusion_Num_List();
}

void Ombrix_Main_Wnd::Save_Templates_Chk() {}

QString Ombrix_Main_Wnd::Long_SMS_Calculation(int length, const QString &, bool) const
{
    return QStringLiteral("%1 Characters").arg(length);
}

void Ombrix_Main_Wnd::Show_Create_Modeless()
{
    platform::runOnMainThread(
        [this] {
            // The sheet notes the focused control before the number field,
            // which may be it, is disabled.
            plz_wait_Window->Begin_Sheet();
            _numberEdit->setEnabled(false);
            _messageEdit->setReadOnly(true);
        },
        false);
}

void Ombrix_Main_Wnd::Hide_Destroy_Modeless()
{
    platform::runOnMainThread(
        [this] {
            _numberEdit->setEnabled(true);
            _messageEdit->setReadOnly(false);
            plz_wait_Window->End_Sheet();
        },
        false);
}

// What the list dialogs use ----------------------------------------------------------

int Ombrix_Main_Wnd::Row_Count() const { return m_list->count(); }

QString Ombrix_Main_Wnd::Row_Number(int row) const
{
    return row >= 0 && row < m_list->count() ? m_list->at(row).Number : QString();
}

QString Ombrix_Main_Wnd::Row_Message(int row) const
{
    return row >= 0 && row < m_list->count() ? m_list->at(row).Message : QString();
}

void Ombrix_Main_Wnd::Replace_Row(int row, const QString &number, const QString &message)
{
    m_list->replaceAt(row, RecipientRow{number, message});
}

int Ombrix_Main_Wnd::Number_Count(const QString &number) const { return m_list->numberCount(number); }

QList<int> Ombrix_Main_Wnd::Selected_Rows() const { return Selected_Table_Rows(m_table); }

bool Ombrix_Main_Wnd::Number_Invalid(const QString &number) const { return Check_Ph_Number_Rule(number, false) == 1; }

bool Ombrix_Main_Wnd::Is_Excluded(const QString &number) const { return Check_Exclusion_Number(number); }

QString Ombrix_Main_Wnd::Composer_Text() const { return _messageEdit->toPlainText(); }

bool Ombrix_Main_Wnd::Skip_Duplicates_On() const { return Is_On(_Skip_Duplicate_Chk); }

bool Ombrix_Main_Wnd::Exclusion_On() const { return Is_On(_Exclusion_Chk); }

// Exit ---------------------------------------------------------------------------

void Ombrix_Main_Wnd::Exit_Btn()
{
    try {
        if (Main_App_wnd)
            Main_App_wnd->Exit_App();
    } catch (const std::exception &e) {
        logFailure("Exit_Btn", e);
    }
}

void Ombrix_Main_Wnd::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
}
