// The building of the controls both main windows share, group by group in
// the order they are made (which is also their Tab order), their handlers,
// and the load steps that set them up.
#include "shell/Ombrix_Main_Wnd.h"

#include "core/Main_Windows.h"
#include "core/Ombrix_Links.h"
#include "platform/ui/Link_Style.h"
#include "platform/ui/List_Count_Label.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "platform/ui/TableColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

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
    // The window keeps its style's background: a see-through window has no
    // counterpart worth having on Linux desktops.
    // The link-styled buttons.
    Style_Link_Button(_NO_Device_Ticker, QStringLiteral("red"), 0);
    Style_Link_Button(_Device_Name_Ticker, QStringLiteral("blue"), 0);
    Style_Link_Button(support_email_link, QStringLiteral("blue"), 11);
    // Bold 12-point headers on the recipient table.
    Style_Table_Header(m_table);
    // Every admitted number shows whole; the message takes the rest.
    platform::sizeColumnsToTexts(m_table, {{platform::longestNumberText()}});
    // The lists exist (made with the table); they start empty.
    m_list->clear();
    m_exclusions->clear();
    // A double click opens the one-row editor.
    connect(m_table, &QTableView::doubleClicked, this, [this] { doubleClickInTable(m_table); });
    // The port combo only offers its items.
    _cb_ports_ComboBox->setEditable(false);
    _Msg_TypeComboBox->setCurrentIndex(1);
    _Fill_Msg_btn->setText(QStringLiteral("Apply this\r\nmessage to\r\nlist items").remove(QLatin1Char('\r')));
    // The delay lists, with no choice made and disabled until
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

void Ombrix_Main_Wnd::Attach_Text_Handlers()
{
    if (m_textHandlersOn)
        return;
    m_textHandlersOn = true;
    connect(_numberEdit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(_numberEdit); });
    connect(_messageEdit, &QPlainTextEdit::textChanged, this, [this] { textDidChange(_messageEdit); });
}
