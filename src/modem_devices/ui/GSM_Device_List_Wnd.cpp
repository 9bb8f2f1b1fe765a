#include "modem_devices/ui/GSM_Device_List_Wnd.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Sequence.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/Test_Report.h"
#include "modem_devices/ui/Automated_GSM_Sending.h"
#include "modem_devices/ui/Port_Settings_Controls.h"
#include "modem_devices/ui/Test_Runner.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"
#include "platform/ui/SetObjEnabled.h"
#include "records/ui/Export_Dialogs.h"

GSM_Device_List_Wnd *GSM_Ph_List_Var = nullptr;

namespace {

GSM_Device_List_Wnd *GSM_Ph_List_DefaultInstance = nullptr;

const QString kKeyCom = QStringLiteral("COM_PORT");

} // namespace

GSM_Device_List_Wnd *GSM_Device_List_Wnd::defaultInstance()
{
    return GSM_Ph_List_DefaultInstance;
}

GSM_Device_List_Wnd::GSM_Device_List_Wnd(QWidget *parent)
    : platform::ModalDialog(parent),
      Test_Case_Panel("Send_Auto_Test_SMS_Therad", test_auto_sms_th_gsm, &stop_automate_thread_gsm)
{
    GSM_Ph_List_DefaultInstance = this;
    mfc_sms_obj = std::make_unique<MFCSMS>();
    mfc_sms_obj->Set_Discovery_Target(this);
    Prev_Index = kNoIndex;
    Automate_Wnd_Open = 0;
    PDU_TEXT_MODE_SEL = 0;
    Build_Window();
    Set_Up_Port_Settings(
        this,
        Widgets{_pdu_mode_rd, _text_mode_rd, _cus_smsc_chk, _cus_smsc_edit, _def_smsc_edit, _port_det_edit,
                _smsc_help_btn},
        [this](const QString &path, const QString &key, const QVariant &value) {
            Update_Column_Value(path, key, value);
        },
        Differences{.offStoresDefaultNumber = true,
                    .untickEmptiesField = false,
                    .afterCommit = [this] { Fill_Test_case_List(); }});
    Make_Test_Run();
    GSM_Ph_List_Var = this;
    // The way out stops a search, a Select or a test and waits for it.
    m_exit_work = Register_Exit_Work(
        QStringLiteral("modem device list"),
        [this] {
            Stop_Modem_SRCH = 1;
            stop_automate_thread_gsm = 1;
        },
        [this] { return !Search_Running() && !Select_Running() && !Test_Running(); });
}

GSM_Device_List_Wnd::~GSM_Device_List_Wnd()
{
    Unregister_Exit_Work(m_exit_work);
    Stop_Modem_SRCH = 1;
    stop_automate_thread_gsm = 1;
    Wait_Until([this] { return !Search_Running() && !Select_Running() && !Test_Running(); },
               QStringLiteral("modem device list"));
    m_search_thread.join();
    m_select_thread.join();
    m_test_thread.join();
    m_ticker.stop();
    if (mfc_sms_obj)
        mfc_sms_obj->Set_Discovery_Target(nullptr);
    if (GSM_Ph_List_DefaultInstance == this)
        GSM_Ph_List_DefaultInstance = nullptr;
    if (GSM_Ph_List_Var == this)
        GSM_Ph_List_Var = nullptr;
}

void GSM_Device_List_Wnd::Build_Window()
{
    setWindowTitle(QStringLiteral("USB Modem Devices"));
    setObjectName(QStringLiteral("GSM_Device_List_Wnd"));

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    root->addLayout(top, 1);

    // Left: the port table, the search controls and the test cases.
    auto *left = new QVBoxLayout;
    top->addLayout(left, 1);
    Build_Port_Column(left);

    // Right: the selected port.
    auto *right = new QVBoxLayout;
    top->addLayout(right, 2);
    Build_Port_Fields(right);
    Build_Settings_Boxes(right);
    Build_Test_Box(right);
    Build_Case_Table(left);
    right->addStretch(1);

    Build_Bottom_Row(root);

    plz_wait_Window = Make_Please_Wait_Window(this);
    Open_Export_Files = new Open_Export_Log(this);
    _def_smsc_edit->setEnabled(true);
    _cus_smsc_edit->setEnabled(false);
    retry_btn->show();
    stop_btn->hide();
    resize(1000, 660);
}

void GSM_Device_List_Wnd::Build_Port_Column(QVBoxLayout *left)
{
    idPortList = new QTableView(this);
    m_portModel = Rows_Model({QStringLiteral("State"), kKeyCom, QStringLiteral("Manufacture"), QStringLiteral("Model"),
                              QStringLiteral("IMEI")},
                             {QStringLiteral("Use"), QStringLiteral("Port"), QStringLiteral("Manufacturer"),
                              QStringLiteral("Model"), QStringLiteral("IMEI")},
                             nsPortListData, this);
    m_portModel->setCheckColumn(QStringLiteral("State"), [this](int row, bool on) { Set_Row_State(row, on); });
    Setup_Record_Table(idPortList, m_portModel, true);
    connect(idPortList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    connect(idPortList, &QTableView::clicked, this, [this] { clickTable(); });
    left->addWidget(idPortList, 1);
    _Progress = new QProgressBar(this);
    _Progress->setRange(0, 100);
    _Progress->setValue(0);
    left->addWidget(_Progress);
    auto *searchRow = new QHBoxLayout;
    _Search_Btn = new QPushButton(QStringLiteral("Search USB Modem Again"), this);
    retry_btn = new QPushButton(QStringLiteral("Retry"), this);
    stop_btn = new QPushButton(QStringLiteral("Stop Searching"), this);
    for (QPushButton *b : {_Search_Btn, retry_btn, stop_btn})
        searchRow->addWidget(b);
    left->addLayout(searchRow);
    connect(_Search_Btn, &QPushButton::clicked, this, [this] { Search_dev_Pressed(); });
    connect(retry_btn, &QPushButton::clicked, this, [this] { Search_dev_Pressed(); });
    connect(stop_btn, &QPushButton::clicked, this, [this] { Stopmodem_Searching_pressed(); });
}

void GSM_Device_List_Wnd::Build_Port_Fields(QVBoxLayout *right)
{
    _Sel_Dev_Heading_Lbl = Plain_Label(QString(), this);
    // A modem's long maker and model names wrap instead of widening the window.
    _Sel_Dev_Heading_Lbl->setWordWrap(true);
    QFont hf = _Sel_Dev_Heading_Lbl->font();
    hf.setBold(true);
    _Sel_Dev_Heading_Lbl->setFont(hf);
    right->addWidget(_Sel_Dev_Heading_Lbl);

    auto *fields = new QGridLayout;
    right->addLayout(fields);
    auto field = [this](QLineEdit *&e) {
        e = new QLineEdit(this);
        e->setReadOnly(true);
        return e;
    };
    // Two fields a row; the manufacturer and the model, whose names run
    // long ("QUALCOMM INCORPORATED"), a row each.
    int r = 0;
    auto addField = [&](const QString &title, QLineEdit *&e) {
        fields->addWidget(Plain_Label(title, this), r / 2, (r % 2) * 2);
        fields->addWidget(field(e), r / 2, (r % 2) * 2 + 1);
        ++r;
    };
    auto addWideField = [&](const QString &title, QLineEdit *&e) {
        fields->addWidget(Plain_Label(title, this), r / 2, 0);
        fields->addWidget(field(e), r / 2, 1, 1, 3);
        r += 2;
    };
    addField(QStringLiteral("COM Port"), _comport_edit);
    addField(QStringLiteral("Device path"), _port_det_edit);
    addWideField(QStringLiteral("Manufacturer"), _manfacturer_edit);
    addWideField(QStringLiteral("Model"), _model_edit);
    addField(QStringLiteral("IMEI"), _imei_edit);
    addField(QStringLiteral("IMSI"), _imsi_edit);
    addField(QStringLiteral("Battery"), _battery_edit);
    addField(QStringLiteral("Signal"), _signal_edit);
    addField(QStringLiteral("Operator"), _operator_edit);
    addField(QStringLiteral("Revision"), _revision_edit);

    m_dev_det_str = new QPlainTextEdit(this);
    m_dev_det_str->setReadOnly(true);
    m_dev_det_str->hide(); // the details as the report writes them; m_info_str shows them
    m_info_str = new QPlainTextEdit(this);
    m_info_str->setReadOnly(true);
    m_info_str->setMaximumHeight(150);
    right->addWidget(m_info_str);
}

void GSM_Device_List_Wnd::Build_Settings_Boxes(QVBoxLayout *right)
{
    // Mode over service centre: beside a port table that shows every column
    // whole, the window still fits a small screen.
    auto *boxes = new QVBoxLayout;
    right->addLayout(boxes);
    sms_mode_box = Make_SMS_Mode_Box(this, _pdu_mode_rd, _text_mode_rd);
    boxes->addWidget(sms_mode_box);
    smsc_sett_box = Make_SMSC_Box(this, _def_smsc_edit, _cus_smsc_chk, _cus_smsc_edit, _smsc_help_btn);
    boxes->addWidget(smsc_sett_box);
    connect(_cus_smsc_edit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(_cus_smsc_edit); });
}

void GSM_Device_List_Wnd::Build_Test_Box(QVBoxLayout *right)
{
    test_sms_box = new QGroupBox(QStringLiteral("Test SMS"), this);
    auto *l = new QGridLayout(test_sms_box);
    test_sms_num = new QLineEdit(test_sms_box);
    test_sms_num->setPlaceholderText(QStringLiteral("Number to receive test messages"));
    test_sms_send = new QPushButton(QStringLiteral("Send Test"), test_sms_box);
    _Stop_SMS_Btn = new QPushButton(QStringLiteral("Stop"), test_sms_box);
    _Save_Report_Btn = new QPushButton(QStringLiteral("Save Report"), test_sms_box);
    _Automate_Btn = new QPushButton(QStringLiteral("Automate"), test_sms_box);
    _Progress_case = new QProgressBar(test_sms_box);
    _st_status = Plain_Label(QString(), test_sms_box);
    _test_sms_send_Lbl = Plain_Label(QString(), test_sms_box);
    // The buttons in two rows: in one, the box leaves the port table too
    // little of a 1024-pixel screen for its columns.
    l->addWidget(test_sms_num, 0, 0, 1, 2);
    l->addWidget(test_sms_send, 0, 2);
    l->addWidget(_Stop_SMS_Btn, 0, 3);
    l->addWidget(_Progress_case, 1, 0);
    l->addWidget(_st_status, 1, 1);
    l->addWidget(_Save_Report_Btn, 1, 2);
    l->addWidget(_Automate_Btn, 1, 3);
    l->addWidget(_test_sms_send_Lbl, 2, 0, 1, 4);
    l->setColumnStretch(1, 1);
    connect(test_sms_num, &QLineEdit::textChanged, this, [this] { controlTextDidChange(test_sms_num); });
    Commit_On_Return(test_sms_num);
    connect(test_sms_send, &QPushButton::clicked, this, [this] { Send_Test_SMS_Pressed(); });
    connect(_Stop_SMS_Btn, &QPushButton::clicked, this, [this] { Stop_SMS_Pressed(); });
    connect(_Save_Report_Btn, &QPushButton::clicked, this, [this] { Save_SMS_Report_Pressed(); });
    connect(_Automate_Btn, &QPushButton::clicked, this, [this] { Automate_Button_Presses(); });
    for (QWidget *w : std::initializer_list<QWidget *>{_Stop_SMS_Btn, _Progress_case, _st_status, _test_sms_send_Lbl})
        w->hide();
    right->addWidget(test_sms_box);
}

void GSM_Device_List_Wnd::Build_Case_Table(QVBoxLayout *left)
{
    idCaseListsclview = new QWidget(this);
    auto *l = new QVBoxLayout(idCaseListsclview);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Make_Case_Table(idCaseListsclview, this, false));
    // The cases under the port list: the settings column keeps its room.
    left->addWidget(idCaseListsclview, 1);
    _case_list_hide_Lbl = Plain_Label(QStringLiteral("Searching connected USB Modems..."), this);
    _case_list_hide_Lbl->hide();
    left->addWidget(_case_list_hide_Lbl);
}

void GSM_Device_List_Wnd::Build_Bottom_Row(QVBoxLayout *root)
{
    // Bottom: leaving the window.
    auto *bottom = new QHBoxLayout;
    root->addLayout(bottom);
    email_link = new QPushButton(QStringLiteral("Email support"), this);
    email_link->setObjectName(QStringLiteral("email_link"));
    how_connect_link = new QPushButton(QStringLiteral("How to connect a USB Modem"), this);
    how_connect_link->setObjectName(QStringLiteral("how_connect_link"));
    Style_As_Link(email_link, 11, false);
    Style_As_Link(how_connect_link, 16, true);
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(how_connect_link, &QPushButton::clicked, this,
            [] { Open_Link(QString::fromLatin1(Ombrix_Links::How_To_Connect_Page)); });
    bottom->addWidget(email_link);
    bottom->addWidget(how_connect_link);
    bottom->addStretch(1);
    mobil_dev_sel_btn = new QPushButton(QStringLiteral("Mobile Device"), this);
    _Select_Btn = new QPushButton(QStringLiteral("Select"), this);
    _Cancel_Btn = new QPushButton(QStringLiteral("Continue Offline"), this);
    _Select_Btn->setDefault(true);
    // Made Mobile, Select, Continue; laid out Mobile, Continue, Select.
    for (QPushButton *b : {mobil_dev_sel_btn, _Cancel_Btn, _Select_Btn})
        bottom->addWidget(b);
    connect(mobil_dev_sel_btn, &QPushButton::clicked, this, [this] { Mobile_Dev_Pressed(); });
    connect(_Select_Btn, &QPushButton::clicked, this, [this] { Sel_Device_Pressed(); });
    connect(_Cancel_Btn, &QPushButton::clicked, this, [this] { ContinueOfflinePressed(); });
}

void GSM_Device_List_Wnd::cancelPath()
{
    ContinueOfflinePressed();
}
