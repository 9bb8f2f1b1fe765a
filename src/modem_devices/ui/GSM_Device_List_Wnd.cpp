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
#include <exception>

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

const QString kKeyPath = QStringLiteral("PORT_DETAL");
const QString kKeyCom = QStringLiteral("COM_PORT");

void Log_Exception(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}


} // namespace

GSM_Device_List_Wnd *GSM_Device_List_Wnd::defaultInstance()
{
    return GSM_Ph_List_DefaultInstance;
}

GSM_Device_List_Wnd::GSM_Device_List_Wnd(QWidget *parent) : platform::ModalDialog(parent)
{
    GSM_Ph_List_DefaultInstance = this;
    mfc_sms_obj = std::make_unique<MFCSMS>();
    mfc_sms_obj->Set_Discovery_Target(this);
    Prev_Index = kNoIndex;
    Automate_Wnd_Open = 0;
    PDU_TEXT_MODE_SEL = 0;
    Build_Window();
    m_settings = std::make_unique<Port_Settings_Controls>(
        Port_Settings_Controls::Widgets{_pdu_mode_rd, _text_mode_rd, _cus_smsc_chk, _cus_smsc_edit, _def_smsc_edit,
                                        _port_det_edit},
        PDU_TEXT_MODE_SEL,
        [this](const QString &path, const QString &key, const QVariant &value) {
            Update_Column_Value(path, key, value);
        },
        Port_Settings_Controls::Differences{.offStoresDefaultNumber = true,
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
    idPortList = new QTableView(this);
    m_portModel = new Record_Table_Model(
        {QStringLiteral("State"), kKeyCom, QStringLiteral("Manufacture"), QStringLiteral("Model"),
         QStringLiteral("IMEI")},
        {QStringLiteral("Use"), QStringLiteral("Port"), QStringLiteral("Manufacturer"), QStringLiteral("Model"),
         QStringLiteral("IMEI")},
        [this] { return static_cast<int>(nsPortListData.size()); },
        [this](int row, const QString &key) { return nsPortListData.at(row)->value(key); }, this);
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
    searchRow->addWidget(_Search_Btn);
    searchRow->addWidget(retry_btn);
    searchRow->addWidget(stop_btn);
    left->addLayout(searchRow);
    connect(_Search_Btn, &QPushButton::clicked, this, [this] { Search_dev_Pressed(); });
    connect(retry_btn, &QPushButton::clicked, this, [this] { Search_dev_Pressed(); });
    connect(stop_btn, &QPushButton::clicked, this, [this] { Stopmodem_Searching_pressed(); });

    // Right: the selected port.
    auto *right = new QVBoxLayout;
    top->addLayout(right, 2);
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

    // Mode over service centre: beside a port table that shows every column
    // whole, the window still fits a small screen.
    auto *boxes = new QVBoxLayout;
    right->addLayout(boxes);
    sms_mode_box = Make_SMS_Mode_Box(this, _pdu_mode_rd, _text_mode_rd);
    connect(_pdu_mode_rd, &QRadioButton::clicked, this, [this] { PDU_Mode_Radio(); });
    connect(_text_mode_rd, &QRadioButton::clicked, this, [this] { Text_Mode_Radio(); });
    boxes->addWidget(sms_mode_box);
    smsc_sett_box = Make_SMSC_Box(this, _def_smsc_edit, _cus_smsc_chk, _cus_smsc_edit, _smsc_help_btn);
    connect(_cus_smsc_chk, &QCheckBox::clicked, this, [this] { Custom_SMSC_Pressed(); });
    Commit_On_Return(_cus_smsc_edit, [this] { update_custom_smsc(); });
    connect(_cus_smsc_edit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(_cus_smsc_edit); });
    connect(_smsc_help_btn, &QPushButton::clicked, this, [this] { Custom_SMSC_Help_Btn(); });
    boxes->addWidget(smsc_sett_box);

    test_sms_box = new QGroupBox(QStringLiteral("Test SMS"), this);
    {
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
        _Stop_SMS_Btn->hide();
        _Progress_case->hide();
        _st_status->hide();
        _test_sms_send_Lbl->hide();
    }
    right->addWidget(test_sms_box);

    idCaseListsclview = new QWidget(this);
    {
        auto *l = new QVBoxLayout(idCaseListsclview);
        l->setContentsMargins(0, 0, 0, 0);
        idCaseList = new QTableView(idCaseListsclview);
        m_caseModel = new Record_Table_Model(
            {QStringLiteral("Possible_Case"), QStringLiteral("Description"), QStringLiteral("Status")},
            {QStringLiteral("Case"), QStringLiteral("Description"), QStringLiteral("Status")},
            [this] { return static_cast<int>(nsCaseListData.size()); },
            [this](int row, const QString &key) { return QVariant(nsCaseListData.at(row).value(key)); }, this);
        Setup_Record_Table(idCaseList, m_caseModel, false);
        l->addWidget(idCaseList);
    }
    // The cases under the port list: the settings column keeps its room.
    left->addWidget(idCaseListsclview, 1);
    _case_list_hide_Lbl = Plain_Label(QStringLiteral("Searching connected USB Modems..."), this);
    _case_list_hide_Lbl->hide();
    left->addWidget(_case_list_hide_Lbl);
    right->addStretch(1);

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
    bottom->addWidget(mobil_dev_sel_btn);
    bottom->addWidget(_Cancel_Btn);
    bottom->addWidget(_Select_Btn);
    connect(mobil_dev_sel_btn, &QPushButton::clicked, this, [this] { Mobile_Dev_Pressed(); });
    connect(_Select_Btn, &QPushButton::clicked, this, [this] { Sel_Device_Pressed(); });
    connect(_Cancel_Btn, &QPushButton::clicked, this, [this] { ContinueOfflinePressed(); });

    plz_wait_Window = Make_Please_Wait_Window(this);
    Open_Export_Files = new Open_Export_Log(this);
    _def_smsc_edit->setEnabled(true);
    _cus_smsc_edit->setEnabled(false);
    retry_btn->show();
    stop_btn->hide();
    resize(1000, 660);
}

void GSM_Device_List_Wnd::cancelPath()
{
    ContinueOfflinePressed();
}

// ---------------------------------------------------------------------------
// Opening and search

bool GSM_Device_List_Wnd::Open_Ph_List_Wnd()
{
    try {
        test_sms_num->clear();
        // A stopped search still ending would show its partial rows: let it
        // end, then search afresh.
        if (Search_Running() && Stop_Modem_SRCH.load() == 1)
            Wait_Until([this] { return !Search_Running(); }, QStringLiteral("modem device list"));
        Start_Search();
        Wait_Serving_Main(1000);
        const int code = platform::runModal(*this);
        hide();
        return code == 1 || code == 0;
    } catch (const std::exception &e) {
        Log_Exception("Open_Ph_List_Wnd", e);
        return false;
    }
}

bool GSM_Device_List_Wnd::Start_Search()
{
    int expected = 0;
    if (!gsm_ph_find_thread.compare_exchange_strong(expected, 1))
        return false;
    m_search_thread.join();
    Stop_Modem_SRCH = 0;
    m_search_thread.start([this] { Find_Ph_Thread(); });
    return true;
}

void GSM_Device_List_Wnd::Find_Ph_Thread()
{
    gsm_ph_find_thread = 1;
    try {
        Find_Ph_List();
    } catch (const std::exception &e) {
        Log_Exception("Find_Ph_Thread", e);
    }
    // The end of a search is one step on the main thread, so a stop request
    // is either seen by the search or finds no search running.
    On_Main([this] {
        Set_Enable_Disable_On_Device_Seraching(true);
        gsm_ph_find_thread = 0;
        Stop_Modem_SRCH = 0;
        idPortList->scrollToTop();
        if (!nsPortListData.isEmpty()) {
            Select_Row_Alone(0);
        } else {
            // Nothing to show settings of: the search is over.
            _Sel_Dev_Heading_Lbl->clear();
            SetObjEnabled(sms_mode_box, false);
            SetObjEnabled(smsc_sett_box, false);
            SetObjEnabled(test_sms_box, false);
        }
    });
}

void GSM_Device_List_Wnd::Find_Ph_List()
{
    On_Main([this] {
        Prev_Index = kNoIndex;
        Set_Enable_Disable_On_Device_Seraching(false);
        nsPortListData.clear();
        Reload_Port_Table();
        nsCaseListData.clear();
        Reload_Case_Table();
        _Progress->setRange(0, 100);
        _Progress->setValue(0);
        idPortList->setFocus();
        _comport_edit->clear();
        _port_det_edit->clear();
        Set_Details_Field(QString());
        m_info_str->clear();
        _test_sms_send_Lbl->clear();
        Clear_Value_Fields();
        _Sel_Dev_Heading_Lbl->setText(QStringLiteral("Searching Device"));
        m_settings->Reset_Service_Centre();
    });
    platform::SerialPortIterator services;
    mfc_sms_obj->FindModems(services);
    char bsdPath[1024];
    mfc_sms_obj->GetModemPath(services, bsdPath, static_cast<int>(sizeof bsdPath));
}

void GSM_Device_List_Wnd::Clear_Value_Fields()
{
    for (QLineEdit *e : {_manfacturer_edit, _model_edit, _imei_edit, _imsi_edit, _battery_edit, _signal_edit,
                         _operator_edit, _revision_edit, _def_smsc_edit, _cus_smsc_edit})
        e->clear();
}

void GSM_Device_List_Wnd::Set_Enable_Disable_On_Device_Seraching(bool enable)
{
    idCaseListsclview->setVisible(enable);
    _case_list_hide_Lbl->setVisible(!enable);
    for (QWidget *w : std::initializer_list<QWidget *>{idPortList, _comport_edit, _port_det_edit, mobil_dev_sel_btn,
                                                       _Search_Btn, _Select_Btn, _Cancel_Btn, m_dev_det_str})
        w->setEnabled(enable);
    SetObjEnabled(sms_mode_box, enable);
    SetObjEnabled(smsc_sett_box, enable);
    SetObjEnabled(test_sms_box, enable);
    if (enable)
        m_settings->Follow_Custom_Box();
    _Progress->setValue(0);
    stop_btn->setVisible(!enable);
    retry_btn->setVisible(enable);
    if (enable && Stop_Modem_SRCH.load() == 1)
        Hide_Destroy_Modeless();
}

// ---------------------------------------------------------------------------
// Discovery target: every call comes from the search thread.

QList<PortRecordRef> GSM_Device_List_Wnd::Listed_Port_Rows()
{
    QList<PortRecordRef> rows;
    On_Main([&] { rows = nsPortListData; });
    return rows;
}

void GSM_Device_List_Wnd::Insert_port_in_List(const QString &path)
{
    On_Main([&] { Create_Port_List(Port_Name_From_Path(path), path, QString(""), QString(""), false); });
}

bool GSM_Device_List_Wnd::Replace_Port_Row(const QString &path, const PortRecordRef &record)
{
    bool done = false;
    On_Main([&] {
        const int i = Index_Of_Path(nsPortListData, path);
        if (i < 0 || !record)
            return;
        nsPortListData[i] = record;
        Reload_Port_Table();
        done = true;
    });
    return done;
}

void GSM_Device_List_Wnd::Set_Progress_Range(int minimum, int maximum)
{
    // A range of nothing would draw the busy bar: a search with no port to
    // probe shows an empty one.
    On_Main([&] { _Progress->setRange(minimum, std::max(minimum + 1, maximum)); });
}

void GSM_Device_List_Wnd::Set_Progress_Value(int value)
{
    // The discovery ends one above its maximum: widen the range rather than lose the value.
    On_Main([&] {
        if (value > _Progress->maximum())
            _Progress->setMaximum(value);
        _Progress->setValue(value);
    });
}

void GSM_Device_List_Wnd::Show_Message(const QString &text)
{
    Show_MessageBox(text);
}

bool GSM_Device_List_Wnd::Stop_Requested()
{
    return Stop_Modem_SRCH.load() == 1;
}

// ---------------------------------------------------------------------------
// Port rows

void GSM_Device_List_Wnd::Create_Port_List(const QString &name, const QString &Port_Det, const QString &Port_stat,
                                           const QString &Port_IMEI, bool ExtState)
{
    const QString trimmed = Trim_Str(name);
    if (trimmed.isEmpty())
        return;
    auto row = std::make_shared<PortRecord>();
    row->set(kKeyCom, trimmed);
    row->set(kKeyPath, Port_Det);
    row->set(QStringLiteral("PORT_STATUS"), Port_stat);
    row->set(QStringLiteral("IMEI"), Port_IMEI);
    row->set(QStringLiteral("State"), ExtState);
    nsPortListData.append(row);
    Reload_Port_Table();
}

bool GSM_Device_List_Wnd::Check_For_One_Extension_Selection()
{
    for (const auto &r : nsPortListData)
        if (Is_Ticked(*r))
            return true;
    return false;
}

int GSM_Device_List_Wnd::Count_For_Device_Selection()
{
    int n = 0;
    for (const auto &r : nsPortListData)
        if (Is_Ticked(*r))
            ++n;
    return n;
}

QVariant GSM_Device_List_Wnd::Get_Item_Text(int row, const QString &key_val)
{
    if (row < 0 || row >= nsPortListData.size()) {
        Show_NSLog_Message(QStringLiteral("Get_Item_Text: row %1 outside the list").arg(row));
        return QString(QLatin1String(""));
    }
    return nsPortListData.at(row)->value(key_val);
}

void GSM_Device_List_Wnd::Set_Row_State(int row, bool on)
{
    if (row < 0 || row >= nsPortListData.size())
        return;
    // The record may already be published: workers read it under this lock.
    std::lock_guard<std::mutex> lock(port_det_mutex);
    nsPortListData.at(row)->set(QStringLiteral("State"), on);
}

void GSM_Device_List_Wnd::Reload_Port_Table()
{
    m_portModel->reload();
    if (Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size()) &&
        idPortList->selectionModel()->selectedRows().isEmpty())
        Reselect_Row(idPortList, static_cast<int>(Prev_Index), m_inSelectionChange);
    idPortList->viewport()->update();
}

void GSM_Device_List_Wnd::Reload_Case_Table()
{
    m_caseModel->reload();
    idCaseList->viewport()->update();
}

void GSM_Device_List_Wnd::Select_Row_Alone(int row)
{
    idPortList->clearSelection();
    idPortList->selectRow(row);
}

void GSM_Device_List_Wnd::Select_Port_Row(int row)
{
    Select_Row_Alone(row);
}

void GSM_Device_List_Wnd::tableViewSelectionDidChange()
{
    if (m_inSelectionChange)
        return;
    try {
        if (Search_Running())
            return;
        const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
        if (sel.isEmpty()) {
            // Once a row was shown, one stays selected.
            if (Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size()))
                Reselect_Row(idPortList, static_cast<int>(Prev_Index), m_inSelectionChange);
            else
                Show_NSLog_Message(QStringLiteral("no port row to keep selected"));
            return;
        }
        int index = sel.first().row();
        for (const auto &i : sel)
            index = std::min(index, i.row());
        if (quint64(index) == Prev_Index || index >= nsPortListData.size())
            return;
        Prev_Index = quint64(index);
        const PortRecordRef row = nsPortListData.at(index);
        _comport_edit->setText(row->text(kKeyCom));
        _port_det_edit->setText(row->text(kKeyPath));
        Set_Details_Field(QString());
        m_info_str->clear();
        _Sel_Dev_Heading_Lbl->clear();
        _test_sms_send_Lbl->clear();
        Clear_Value_Fields();
        m_settings->Reset_Service_Centre();
        if (Automate_Wnd_Open != 1) {
            m_inSelectionChange = true;
            Select_Row_Alone(index);
            m_inSelectionChange = false;
            idPortList->viewport()->update();
        }
        const QString details = Get_And_Fill_Details(row->text(kKeyPath));
        Set_Details_Field(details);
        updateOutput(details);
        _Sel_Dev_Heading_Lbl->setText(
            Settings_Heading_Text(_manfacturer_edit->text(), _model_edit->text(), row->text(kKeyCom)));
        Fill_Test_case_List();
    } catch (const std::exception &e) {
        m_inSelectionChange = false;
        Log_Exception("tableViewSelectionDidChange", e);
    }
}

QString GSM_Device_List_Wnd::Get_And_Fill_Details(const QString &path)
{
    const int i = Index_Of_Path(nsPortListData, path);
    if (i < 0)
        return QString(QLatin1String(""));
    const PortRecord &row = *nsPortListData.at(i);
    _manfacturer_edit->setText(row.text(QStringLiteral("Manufacture")));
    _model_edit->setText(row.text(QStringLiteral("Model")));
    const QString text = Port_Details_Text(row);
    m_settings->Show_Port_Settings(row);
    return text;
}

void GSM_Device_List_Wnd::Set_Details_Field(const QString &text)
{
    m_dev_det_text = text;
    m_dev_det_str->setPlainText(text);
}

void GSM_Device_List_Wnd::updateOutput(const QString &text)
{
    m_info_str->setPlainText(text);
}

void GSM_Device_List_Wnd::Show_Create_Modeless()
{
    Show_Wait_Sheet(plz_wait_Window, _cus_smsc_edit, test_sms_num);
}

void GSM_Device_List_Wnd::Hide_Destroy_Modeless()
{
    Hide_Wait_Sheet(plz_wait_Window, _cus_smsc_edit, test_sms_num, _cus_smsc_chk->isChecked());
}

void GSM_Device_List_Wnd::ClosePort(int descriptor)
{
    int fd = descriptor;
    End_Port(*mfc_sms_obj, fd);
}

// ---------------------------------------------------------------------------
// Buttons

void GSM_Device_List_Wnd::Stopmodem_Searching_pressed()
{
    if (!Search_Running())
        return;
    if (!Show_YES_NO_MessageBox(devices_text::Stop_Search_Question))
        return;
    // The search may have ended while the question was up.
    if (!Search_Running())
        return;
    Show_Create_Modeless();
    Stop_Modem_SRCH = 1;
}

void GSM_Device_List_Wnd::ContinueOfflinePressed()
{
    if (Select_Running() || Test_Running())
        return;
    if (Search_Running()) {
        if (!Show_YES_NO_MessageBox(devices_text::Stop_Search_Question))
            return;
        if (Search_Running()) {
            Show_Create_Modeless();
            Stop_Modem_SRCH = 1;
        }
    }
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = QString(QLatin1String(""));
        sel_port_bsd_str = QString(QLatin1String(""));
    }
    done(0);
}

void GSM_Device_List_Wnd::Sel_Device_Pressed()
{
    Multi_Phone_Selected_Func();
}

void GSM_Device_List_Wnd::Search_dev_Pressed()
{
    if (Test_Running() || Select_Running())
        return;
    Start_Search();
}

void GSM_Device_List_Wnd::Mobile_Dev_Pressed()
{
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = QString(QLatin1String(""));
        sel_port_bsd_str = QString(QLatin1String(""));
    }
    // Hiding ends the modal run too; code 2 means "no modem, choose again".
    done(2);
}

// ---------------------------------------------------------------------------
// Select

void GSM_Device_List_Wnd::Multi_Phone_Selected_Func()
{
    try {
        if (Select_Running() || Search_Running() || Test_Running())
            return;
        if (nsPortListData.isEmpty()) {
            Show_Message_Focus(devices_text::Device_List_Empty, idPortList);
            return;
        }
        if (!Check_For_One_Extension_Selection() || Prev_Index == kNoIndex ||
            Prev_Index >= quint64(nsPortListData.size())) {
            Show_Message_Focus(devices_text::Select_Device, idPortList);
            return;
        }
        if (!Update_Custom_Smsc_Func_Call())
            return;
        QList<PortRecordRef> ticked;
        for (const auto &r : nsPortListData)
            if (Is_Ticked(*r))
                ticked << r;
        if (ticked.size() > 32) {
            Show_MessageBox(QStringLiteral("At most 32 USB Modems can be used for sending. Please untick %1 of "
                                           "the ticked devices.")
                                .arg(ticked.size() - 32));
            return;
        }
        Show_Create_Modeless();
        m_select_thread.join();
        m_select_running = 1;
        // The port dialogue runs on a worker so the sheet paints and the window stays alive.
        m_select_thread.start([this, ticked, on = _cus_smsc_chk->isChecked(), text = _cus_smsc_edit->text()] {
            Select_Worker(ticked, on, text);
        });
    } catch (const std::exception &e) {
        Log_Exception("Multi_Phone_Selected_Func", e);
    }
}

void GSM_Device_List_Wnd::Select_Worker(QList<PortRecordRef> ticked, bool customOn, QString customText)
{
    using namespace devices_text;
    bool accepted = false;
    bool completed = false;
    try {
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            port_val_str_array.clear();
            port_det_str_array = QList<PortRecordRef>();
        }
        const int n = static_cast<int>(ticked.size());
        MFCSMS &engine = *mfc_sms_obj;
        completed = true;
        for (const PortRecordRef &rowRef : ticked) {
            PortRecord row;
            {
                std::lock_guard<std::mutex> lock(port_det_mutex);
                row = *rowRef;
            }
            const QString prefix = row.text(kKeyCom) + QStringLiteral("\r\n");
            const QString path = row.text(kKeyPath);
            const bool useCus = row.text(QStringLiteral("UseCusSMSC")) == QLatin1String("Y");
            const QString smsc = useCus ? Trim_Str(row.text(QStringLiteral("CusSMSC"))) : QString();
            QString failure, question;
            if (smsc.isEmpty() && Usable_SMSC(row.text(QStringLiteral("DefSMSC"))).isEmpty()) {
                failure = Default_SMSC_Missing_Modem;
            } else if (Mode_Number(row.text(QStringLiteral("SMSMode"))) == 0) {
                failure = Mode_Blank;
            } else if (!Probe_Port(engine, path)) {
                failure = Port_Not_Working;
            } else {
                int fd = -1;
                Attach_Port(engine, path, fd, 1.0);
                engine.ATZ_reset_Modem(fd);
                if (!engine.Check_Connection(fd)) {
                    ClosePort(fd);
                    failure = Port_Not_Working;
                } else if (useCus && row.text(QStringLiteral("CusSMSC")).isEmpty()) {
                    ClosePort(fd);
                    failure = Custom_SMSC_Missing_Modem;
                } else {
                    engine.More_SMS_Comnd(fd);
                    {
                        std::lock_guard<std::mutex> lock(port_det_mutex);
                        sel_port_name_str = row.text(kKeyCom);
                        sel_port_bsd_str = path;
                        port_val_str_array.append(path);
                        port_det_str_array.append(rowRef);
                        Cus_SMS_Num_STR = customOn ? customText : QString(QLatin1String(""));
                    }
                    accepted = true;
                    ClosePort(fd);
                }
            }
            if (failure.isEmpty())
                continue;
            if (n == 1) {
                Show_MessageBox(prefix + failure);
                completed = false;
                break;
            }
            if (!Show_YES_NO_MessageBox(prefix + failure + Continue_Without)) {
                completed = false;
                break;
            }
        }
    } catch (const std::exception &e) {
        completed = false;
        Log_Exception("Multi_Phone_Selected_Func", e);
    }
    bool published = false;
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        published = completed && accepted && !port_val_str_array.isEmpty();
    }
    // Only a run through every ticked port (failures skipped on Yes) closes
    // the window; No keeps it open with the ports accepted so far.
    Post_Main(this, [this, published] {
        Hide_Destroy_Modeless();
        m_select_running = 0;
        if (published)
            done(1);
    });
}

// ---------------------------------------------------------------------------
// Port SMS settings

void GSM_Device_List_Wnd::Show_Mode(int mode)
{
    m_settings->Show_Mode(mode);
}

bool GSM_Device_List_Wnd::Update_Custom_Smsc_Func_Call()
{
    return m_settings->Update_Custom_Smsc_Func_Call();
}

void GSM_Device_List_Wnd::Update_custom_smsc_val_in_list(const QString &number)
{
    m_settings->Update_custom_smsc_val_in_list(number);
}

void GSM_Device_List_Wnd::update_custom_smsc()
{
    m_settings->update_custom_smsc();
}

void GSM_Device_List_Wnd::Custom_SMSC_Pressed()
{
    m_settings->Custom_SMSC_Pressed();
}

void GSM_Device_List_Wnd::PDU_Mode_Radio()
{
    m_settings->PDU_Mode_Radio();
}

void GSM_Device_List_Wnd::Text_Mode_Radio()
{
    m_settings->Text_Mode_Radio();
}

void GSM_Device_List_Wnd::Custom_SMSC_Help_Btn()
{
    m_settings->Custom_SMSC_Help_Btn();
}

void GSM_Device_List_Wnd::controlTextDidChange(QLineEdit *field)
{
    Cap_Number_Field(field, {_cus_smsc_edit, test_sms_num});
}

void GSM_Device_List_Wnd::Update_Column_Value(const QString &path, const QString &key, const QVariant &value)
{
    Replace_By_Path(nsPortListData, path, key, value);
    Reload_Port_Table();
}

void GSM_Device_List_Wnd::Update_Column_Value_For_Main_array(const QString &path, const QString &key,
                                                             const QVariant &value)
{
    Replace_Sel_Port_Value(path, key, value);
}

void GSM_Device_List_Wnd::Set_SMSC_Use_Status(const QString &path, bool status, const QString &smsc)
{
    m_settings->Set_SMSC_Use_Status(path, status, smsc);
    // The device list's rows reach the shared records only on Select or
    // Automate, so the test window's choice is written to both here.
    Update_Column_Value_For_Main_array(path, QStringLiteral("UseCusSMSC"),
                                       status ? QStringLiteral("Y") : QStringLiteral("N"));
    Update_Column_Value_For_Main_array(path, QStringLiteral("CusSMSC"), status ? smsc : QString(QLatin1String("")));
    if (status)
        Fill_Test_case_List();
}

// ---------------------------------------------------------------------------
// Test cases

void GSM_Device_List_Wnd::Fill_Test_case_List()
{
    nsCaseListData.clear();
    Automate_SMS_Case_Array.clear();
    int row = -1;
    const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
    if (!sel.isEmpty())
        row = sel.first().row();
    else if (Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size()))
        row = static_cast<int>(Prev_Index);
    if (row >= 0 && row < nsPortListData.size()) {
        const PortRecord &r = *nsPortListData.at(row);
        _def_smsc_edit->setText(Trim_Str(r.text(QStringLiteral("DefSMSC"))));
        const QStringList names = Device_List_Case_Names(r.text(QStringLiteral("SUPSMSMode")),
                                                         Usable_SMSC(r.text(QStringLiteral("CusSMSC"))));
        Automate_SMS_Case_Array = names;
        nsCaseListData = Build_Case_Rows(names, _model_edit->text(), r.text(QStringLiteral("TEST_HISTORY")));
    }
    Reload_Case_Table();
}

void GSM_Device_List_Wnd::Create_Case_List(const QString &Possible_Case, const QString &Description,
                                           const QString &status, const QString &case_SMS, const QString &case_name)
{
    nsCaseListData.append(TestCaseRow{Possible_Case, Description, status, case_SMS, case_name});
    Reload_Case_Table();
}

QString GSM_Device_List_Wnd::Get_Item_Text_Case_List(int row, const QString &key_val)
{
    return Case_List_Value(nsCaseListData, row, key_val);
}

void GSM_Device_List_Wnd::Set_Item_Text_Case_List(int row, const QString &chnge_port_key,
                                                  const QString &new_value_change)
{
    if (Set_Case_List_Value(nsCaseListData, row, chnge_port_key, new_value_change))
        Reload_Case_Table();
}

// ---------------------------------------------------------------------------
// Test runs

void GSM_Device_List_Wnd::Send_Test_SMS_Pressed()
{
    using namespace devices_text;
    try {
        // The window's engine serves one of search, Select and test at a time.
        if (Test_Running() || Select_Running() || Search_Running())
            return;
        if (nsPortListData.isEmpty()) {
            Show_Message_Focus(Device_List_Empty, idPortList);
            return;
        }
        if (Prev_Index == kNoIndex || Prev_Index >= quint64(nsPortListData.size())) {
            Show_Message_Focus(Select_Device, idPortList);
            return;
        }
        if (!Update_Custom_Smsc_Func_Call())
            return;
        const QString path = _port_det_edit->text();
        const QString defSmsc = _def_smsc_edit->text();
        if (idPortList->selectionModel()->selectedRows().isEmpty() || Index_Of_Path(nsPortListData, path) < 0) {
            Show_Message_Focus(Select_Device, idPortList);
            return;
        }
        QString typedCustom(QLatin1String(""));
        if (_cus_smsc_chk->isChecked() && !Check_SMSC_Number(_cus_smsc_edit->text(), &typedCustom)) {
            Show_Message_Focus(Invalid_SMSC, _cus_smsc_edit);
            return;
        }
        QString number;
        if (!Check_Test_Number(test_sms_num->text(), &number)) {
            Show_Message_Focus(Invalid_Test_Number_Short, test_sms_num);
            return;
        }
        Update_Column_Value(path, QStringLiteral("Last_SMSC"), typedCustom);
        // A custom case must go through a custom centre: the row's own.
        const PortRecord &row = *nsPortListData.at(Index_Of_Path(nsPortListData, path));
        const QString caseCentre = Usable_SMSC(row.text(QStringLiteral("CusSMSC")));

        // The busy flag is taken and the controls locked here, before the
        // runner starts, so a second press finds the test running.
        int expected = 0;
        if (!test_auto_sms_th_gsm.compare_exchange_strong(expected, 1))
            return;
        Enable_Disable_Other_Control_At_Test_MSG_Time(false);
        startTimerThread();
        const QStringList args{path, defSmsc, caseCentre, number};
        m_test_thread.start([this, args] { Send_Auto_Test_SMS_Therad(args); });
    } catch (const std::exception &e) {
        Log_Exception("Send_Test_SMS_Pressed", e);
    }
}

void GSM_Device_List_Wnd::Send_Auto_Test_SMS_Therad(const QStringList &args)
{
    if (args.size() < 4)
        return;
    Run_Test_Cases(*m_run, args.at(0), args.at(2), args.at(3));
}

bool GSM_Device_List_Wnd::Chk_Test_Automate_SMS_fun(const QString &path, const QString & /*def_smsc*/,
                                                   const QString &cus_smsc, const QString &test_num)
{
    int expected = 0;
    if (!test_auto_sms_th_gsm.compare_exchange_strong(expected, 1))
        return false;
    On_Main([this] { Enable_Disable_Other_Control_At_Test_MSG_Time(false); });
    return Run_Test_Cases(*m_run, path, cus_smsc, test_num);
}

void GSM_Device_List_Wnd::Make_Test_Run()
{
    m_run = std::make_unique<Test_Run>();
    Test_Run &r = *m_run;
    r.engine = mfc_sms_obj.get();
    r.running = &test_auto_sms_th_gsm;
    r.stop = &stop_automate_thread_gsm;
    r.portOpen = &m_port_open;
    r.context = this;
    r.progress = _Progress_case;
    r.status = _st_status;
    r.cases = &nsCaseListData;
    r.ticker = &m_ticker;
    r.reloadCases = [this] { Reload_Case_Table(); };
    r.setCaseStatus = [this](int row, const QString &s) { Set_Item_Text_Case_List(row, QStringLiteral("Status"), s); };
    r.storeHistory = [this](const QString &path, const QString &h) {
        Update_Column_Value(path, QStringLiteral("TEST_HISTORY"), h);
    };
    r.showTestControls = [this] { Set_Test_Controls(true); };
    r.restoreControls = [this](bool shown) {
        if (shown)
            Set_Test_Controls(false);
        Enable_Disable_Other_Control_At_Test_MSG_Time(true);
    };
    r.hideSheet = [this] { Hide_Destroy_Modeless(); };
    // The Send test button starts the timer; the modem is reset once; a
    // good send waits send_time_pause seconds.
    r.resetEveryCase = false;
    r.caseLabel = QStringLiteral("Case %1 : %2");
    r.pauseAfterGoodSend = &send_time_pause;
}

void GSM_Device_List_Wnd::Set_Test_Controls(bool testing)
{
    test_sms_send->setVisible(!testing);
    _Save_Report_Btn->setVisible(!testing);
    _Stop_SMS_Btn->setVisible(testing);
    _Progress_case->setVisible(testing);
    _st_status->setVisible(testing);
    _test_sms_send_Lbl->setVisible(testing);
    _cus_smsc_edit->setEnabled(!testing && _cus_smsc_chk->isChecked());
    test_sms_num->setEnabled(!testing);
    idPortList->setEnabled(!testing);
}

void GSM_Device_List_Wnd::Stop_SMS_Pressed()
{
    Ask_Stop_Test(test_auto_sms_th_gsm, stop_automate_thread_gsm, m_port_open, [this] { Show_Create_Modeless(); });
}

void GSM_Device_List_Wnd::Enable_Disable_Other_Control_At_Test_MSG_Time(bool flag)
{
    SetObjEnabled(sms_mode_box, flag);
    SetObjEnabled(smsc_sett_box, flag);
    if (flag)
        m_settings->Follow_Custom_Box();
    for (QWidget *w : std::initializer_list<QWidget *>{mobil_dev_sel_btn, retry_btn, _Search_Btn, _Select_Btn,
                                                       _Cancel_Btn})
        w->setEnabled(flag);
}

void GSM_Device_List_Wnd::startTimerThread()
{
    m_ticker.start(this, [this] { Timer_Curr_Prg_Send_Modeless(); });
}

void GSM_Device_List_Wnd::Timer_Curr_Prg_Send_Modeless()
{
    if (!Test_Running())
        return;
    if (_Progress_case->isHidden())
        _Progress_case->show();
    const int v = _Progress_case->value();
    int k = 0;
    if (v >= 0 && v <= 100 && v % 20 == 0)
        k = v / 20 + 1;
    _test_sms_send_Lbl->setText(QString(k, QLatin1Char('\t')) + QStringLiteral(" . "));
    _Progress_case->setValue(Next_Test_Progress(v));
}

// ---------------------------------------------------------------------------
// Report and the test window

void GSM_Device_List_Wnd::Save_SMS_Report_Pressed()
{
    try {
        QString path = platform::UiServices::current().savePanel(QStringLiteral("Save Test Report"),
                                                                 {QStringLiteral("txt")},
                                                                 QStringLiteral("Modem Test Report.txt"));
        if (path.isEmpty())
            return;
        path = Report_Path_With_Extension(path);
        Export_File_Path = path;
        if (!Write_Test_Report(path, Details_Field_Text(), nsCaseListData)) {
            Show_MessageBox(QStringLiteral("Error in file accessing."));
            return;
        }
        if (Open_Export_Files) {
            platform::runModal(*Open_Export_Files);
            Open_Export_Files->hide();
        }
    } catch (const std::exception &e) {
        Log_Exception("Save_SMS_Report_Pressed", e);
    }
}

void GSM_Device_List_Wnd::Automate_Button_Presses()
{
    try {
        if (Search_Running()) {
            Show_MessageBox(QStringLiteral(
                "Scanning process for finding connected Mobile devices has not been completed yet. To perform this "
                "operation either stop the current process or wait for the process to be completed."));
            return;
        }
        if (Test_Running()) {
            Show_MessageBox(devices_text::Test_In_Progress);
            return;
        }
        if (nsPortListData.isEmpty()) {
            Show_MessageBox(QStringLiteral(
                "The scanning to find connected Mobile devices has not been performed yet.\nPlease click on "
                "\"Search USB Modem Again\" button to find connected Mobile devices to continue."));
            return;
        }
        if (!Update_Custom_Smsc_Func_Call())
            return;
        Automated_GSM_Sending *w = Automated_GSM_Sending::defaultInstance();
        if (!w) {
            Show_NSLog_Message(QStringLiteral("the test window is not loaded"));
            return;
        }
        Automate_Wnd_Open = 1;
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            port_det_str_array = nsPortListData;
        }
        w->Hand_Over(0, Trim_Str(test_sms_num->text()), nsPortListData);
        w->Open_Automated_SMS_Wnd();
        Automate_Wnd_Open = 0;
    } catch (const std::exception &e) {
        Automate_Wnd_Open = 0;
        Log_Exception("Automate_Button_Presses", e);
    }
}
