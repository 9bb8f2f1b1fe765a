#include "modem_devices/ui/Selected_Device_Details_GSM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Sequence.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/ui/Automated_GSM_Sending.h"
#include "modem_devices/ui/Port_Settings_Controls.h"
#include "modem_engine/MFCSMS.h"
#include "platform/Clock.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"

Selected_Device_Details_GSM *SMS_Dev_Det_var = nullptr;

namespace {

Selected_Device_Details_GSM *SMS_Dev_Det_DefaultInstance = nullptr;

const QString kPath = QStringLiteral("PORT_DETAL");

} // namespace

Selected_Device_Details_GSM *Selected_Device_Details_GSM::defaultInstance()
{
    return SMS_Dev_Det_DefaultInstance;
}

Selected_Device_Details_GSM::Selected_Device_Details_GSM(QWidget *parent)
    : platform::ModalDialog(parent), Modem_Test_Panel("Send_Test_SMS_Thread", tst_sms_th_2)
{
    SMS_Dev_Det_DefaultInstance = this;
    Prev_Index = kNoIndex;
    mfc_sms_obj = std::make_unique<MFCSMS>();
    Build_Window();
    Set_Up_Port_Settings(
        this,
        Widgets{_pdu_mode_rd, _text_mode_rd, _cus_smsc_chk, _cus_smsc_edit, _def_smsc_edit, _port_det_edit,
                _smsc_help_btn},
        [this](const QString &path, const QString &key, const QVariant &value) {
            Update_Column_Value(path, key, value);
        },
        Differences{.offStoresDefaultNumber = false, .untickEmptiesField = true, .afterCommit = {}});
    SMS_Dev_Det_var = this;
    // A single test cannot be stopped; the way out waits for it to end.
    m_exit_work = Register_Exit_Work(QStringLiteral("single test message"), [] {},
                                     [this] { return !Test_Running(); });
}

Selected_Device_Details_GSM::~Selected_Device_Details_GSM()
{
    Unregister_Exit_Work(m_exit_work);
    Wait_Until([this] { return !Test_Running(); }, QStringLiteral("single test message"));
    m_test_thread.join();
    if (SMS_Dev_Det_DefaultInstance == this)
        SMS_Dev_Det_DefaultInstance = nullptr;
    if (SMS_Dev_Det_var == this)
        SMS_Dev_Det_var = nullptr;
}

void Selected_Device_Details_GSM::Build_Window()
{
    setWindowTitle(QStringLiteral("Selected USB Modems"));
    setObjectName(QStringLiteral("Selected_Device_Details_GSM"));
    auto *root = new QHBoxLayout(this);
    idPortList = new QTableView(this);
    m_portModel = Rows_Model(
        {QStringLiteral("COM_PORT"), QStringLiteral("Model"), QStringLiteral("SMSMode"), QStringLiteral("UseCusSMSC")},
        {QStringLiteral("Port"), QStringLiteral("Model"), QStringLiteral("SMS Mode"), QStringLiteral("Custom SMSC")},
        nsPortListData, this);
    Setup_Record_Table(idPortList, m_portModel, true);
    connect(idPortList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    root->addWidget(idPortList, 1);

    auto *right = new QVBoxLayout;
    root->addLayout(right, 1);
    auto *grid = new QGridLayout;
    right->addLayout(grid);
    _comport_edit = new QLineEdit(this);
    _port_det_edit = new QLineEdit(this);
    _comport_edit->setReadOnly(true);
    _port_det_edit->setReadOnly(true);
    grid->addWidget(Plain_Label(QStringLiteral("COM Port"), this), 0, 0);
    grid->addWidget(_comport_edit, 0, 1);
    grid->addWidget(Plain_Label(QStringLiteral("Device path"), this), 1, 0);
    grid->addWidget(_port_det_edit, 1, 1);

    right->addWidget(Make_SMS_Mode_Box(this, _pdu_mode_rd, _text_mode_rd));
    right->addWidget(Make_SMSC_Box(this, _def_smsc_edit, _cus_smsc_chk, _cus_smsc_edit, _smsc_help_btn));
    connect(_cus_smsc_edit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(_cus_smsc_edit); });

    auto *testRow = new QHBoxLayout;
    test_sms_num = new QLineEdit(this);
    test_sms_num->setPlaceholderText(QStringLiteral("Number to receive a test message"));
    _send_test_button = new QPushButton(QStringLiteral("Send Test SMS"), this);
    testRow->addWidget(test_sms_num);
    testRow->addWidget(_send_test_button);
    connect(test_sms_num, &QLineEdit::textChanged, this, [this] { controlTextDidChange(test_sms_num); });
    Commit_On_Return(test_sms_num);
    connect(_send_test_button, &QPushButton::clicked, this, [this] { Send_Test_SMS_Pressed(); });
    right->addLayout(testRow);

    auto *buttons = new QHBoxLayout;
    _automate_button = new QPushButton(QStringLiteral("Automate"), this);
    _ok_button = new QPushButton(QStringLiteral("OK"), this);
    _ok_button->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(_automate_button);
    buttons->addWidget(_ok_button);
    connect(_automate_button, &QPushButton::clicked, this, [this] { Automate_Button_Presses(); });
    connect(_ok_button, &QPushButton::clicked, this, [this] { OK_Button_Presses(); });
    right->addStretch(1);
    right->addLayout(buttons);

    _cus_smsc_edit->setEnabled(false);
    plz_wait_Window = Make_Please_Wait_Window(this);
    resize(760, 420);
}

void Selected_Device_Details_GSM::cancelPath()
{
    OK_Button_Presses();
}

void Selected_Device_Details_GSM::Reload_Port_Table()
{
    const bool shown = Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size());
    Reload_Port_View(m_portModel, idPortList, shown ? static_cast<int>(Prev_Index) : -1, m_inSelectionChange);
}

void Selected_Device_Details_GSM::Open_Gsm_Ph_Det_List_Wnd()
{
    try {
        nsPortListData.clear();
        Prev_Index = kNoIndex;
        Reload_Port_Table();
        for (QLineEdit *e : {test_sms_num, _cus_smsc_edit, _comport_edit, _port_det_edit, _def_smsc_edit})
            e->clear();
        QList<PortRecord> records;
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            for (const auto &r : port_det_str_array)
                if (r && Is_Ticked(*r))
                    records << *r;
        }
        for (const auto &r : records)
            Create_Port_List(r.text(QStringLiteral("COM_PORT")), r.text(kPath), r.text(QStringLiteral("DefSMSC")),
                             r.text(QStringLiteral("CusSMSC")), r.text(QStringLiteral("UseCusSMSC")),
                             r.text(QStringLiteral("SMSMode")), r.text(QStringLiteral("SUPSMSMode")),
                             r.text(QStringLiteral("Model")));
        if (!nsPortListData.isEmpty())
            Select_Port_Row(0);
        platform::runModal(*this);
        hide();
    } catch (const std::exception &e) {
        Log_Exception("Open_Gsm_Ph_Det_List_Wnd", e);
    }
}

void Selected_Device_Details_GSM::Create_Port_List(const QString &com, const QString &path, const QString &defSmsc,
                                                   const QString &cusSmsc, const QString &useCus,
                                                   const QString &smsMode, const QString &supModes,
                                                   const QString &model)
{
    const QString name = Trim_Str(com);
    if (name.isEmpty())
        return;
    auto row = std::make_shared<PortRecord>();
    row->set(QStringLiteral("COM_PORT"), name);
    row->set(kPath, path);
    row->set(QStringLiteral("DefSMSC"), defSmsc);
    row->set(QStringLiteral("CusSMSC"), cusSmsc);
    row->set(QStringLiteral("UseCusSMSC"), useCus);
    row->set(QStringLiteral("SMSMode"), smsMode);
    row->set(QStringLiteral("SUPSMSMode"), supModes);
    row->set(QStringLiteral("Model"), model);
    nsPortListData.append(row);
    Reload_Port_Table();
}

QVariant Selected_Device_Details_GSM::Get_Item_Text(int row, const QString &key)
{
    if (row < 0 || row >= nsPortListData.size())
        return QString(QLatin1String(""));
    return nsPortListData.at(row)->value(key);
}

void Selected_Device_Details_GSM::Select_Port_Row(int row)
{
    idPortList->clearSelection();
    idPortList->selectRow(row);
}

void Selected_Device_Details_GSM::tableViewSelectionDidChange()
{
    if (m_inSelectionChange)
        return;
    const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
    if (sel.isEmpty()) {
        if (Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size()))
            Reselect_Row(idPortList, static_cast<int>(Prev_Index), m_inSelectionChange);
        return;
    }
    const int index = sel.first().row();
    if (quint64(index) == Prev_Index || index >= nsPortListData.size())
        return;
    Prev_Index = quint64(index);
    const PortRecord &row = *nsPortListData.at(index);
    _comport_edit->setText(row.text(QStringLiteral("COM_PORT")));
    _port_det_edit->setText(row.text(kPath));
    _def_smsc_edit->clear();
    _cus_smsc_edit->clear();
    Reset_Service_Centre();
    Get_And_Fill_Details(row.text(kPath));
}

QString Selected_Device_Details_GSM::Get_And_Fill_Details(const QString &path)
{
    const int i = Index_Of_Path(nsPortListData, path);
    if (i < 0)
        return QString(QLatin1String(""));
    const PortRecord &row = *nsPortListData.at(i);
    _comport_edit->setText(row.text(QStringLiteral("COM_PORT")));
    _port_det_edit->setText(path);
    Show_Port_Settings(row);
    return QString(QLatin1String(""));
}

void Selected_Device_Details_GSM::OK_Button_Presses()
{
    if (Test_Running())
        return;
    if (!Update_Custom_Smsc_Func_Call())
        return;
    for (const auto &r : nsPortListData) {
        const bool useCus = r->text(QStringLiteral("UseCusSMSC")) == QLatin1String("Y");
        const bool cusEmpty = r->text(QStringLiteral("CusSMSC")).isEmpty();
        const bool defEmpty = Usable_SMSC(r->text(QStringLiteral("DefSMSC"))).isEmpty();
        QString text;
        if (useCus && cusEmpty)
            text = defEmpty ? devices_text::Default_SMSC_Missing_Modem : devices_text::Custom_SMSC_Missing_Modem;
        else if (!useCus && defEmpty)
            text = devices_text::Default_SMSC_Missing_Modem;
        if (!text.isEmpty()) {
            Show_MessageBox(r->text(QStringLiteral("COM_PORT")) + QStringLiteral("\r\n") + text);
            return;
        }
    }
    done(1);
}

void Selected_Device_Details_GSM::Automate_Button_Presses()
{
    if (Test_Running())
        return;
    const QString number = Trim_Str(test_sms_num->text());
    if (!Update_Custom_Smsc_Func_Call())
        return;
    Automated_GSM_Sending *w = Automate_SMS_var;
    if (!w) {
        Show_NSLog_Message(QStringLiteral("the test window is not loaded"));
        return;
    }
    w->Hand_Over(1, number, nsPortListData);
    w->Open_Automated_SMS_Wnd();
}

// ---------------------------------------------------------------------------
// Port SMS settings (changes reach the shared records at once)

void Selected_Device_Details_GSM::Update_Column_Value(const QString &path, const QString &key, const QVariant &value)
{
    Replace_By_Path(nsPortListData, path, key, value);
    Reload_Port_Table();
    Update_Column_Value_For_Main_array(path, key, value);
}

// ---------------------------------------------------------------------------
// The single test message

void Selected_Device_Details_GSM::Send_Test_SMS_Pressed()
{
    if (Test_Running())
        return;
    if (nsPortListData.isEmpty()) {
        Show_Message_Focus(devices_text::Device_List_Empty, idPortList);
        return;
    }
    if (Prev_Index == kNoIndex || Prev_Index >= quint64(nsPortListData.size())) {
        Show_Message_Focus(devices_text::Select_Device, idPortList);
        return;
    }
    if (!Update_Custom_Smsc_Func_Call())
        return;
    int expected = 0;
    if (!tst_sms_th_2.compare_exchange_strong(expected, 1))
        return;
    m_test_thread.start([this] { Send_Test_SMS_Thread(); });
}

void Selected_Device_Details_GSM::Send_Test_SMS_Thread()
{
    try {
        Send_Test_SMS_fun();
    } catch (const std::exception &e) {
        Log_Exception("Send_Test_SMS_fun", e);
    }
    tst_sms_th_2 = 0;
}

void Selected_Device_Details_GSM::Send_Test_SMS_fun()
{
    using namespace devices_text;
    // What the worker needs of the window, read on the main thread.
    QString typedNumber, customText;
    bool customOn = false, haveRows = false, haveRow = false;
    PortRecord row;
    On_Main([&] {
        typedNumber = test_sms_num->text();
        customOn = _cus_smsc_chk->isChecked();
        customText = _cus_smsc_edit->text();
        haveRows = !nsPortListData.isEmpty();
        const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
        if (!sel.isEmpty() && sel.first().row() < nsPortListData.size()) {
            row = *nsPortListData.at(sel.first().row());
            haveRow = true;
        }
    });
    if (!haveRows)
        return;
    if (!haveRow) {
        Show_MessageBox(Select_Device);
        On_Main([this] { idPortList->setFocus(); });
        return;
    }
    if (customOn && !Check_SMSC_Number(customText)) {
        Show_MessageBox(Invalid_SMSC);
        return;
    }
    // Test numbers are cleaned like recipient numbers before the check.
    QString number;
    if (!Check_Test_Number(typedNumber, &number)) {
        Show_MessageBox(Invalid_Test_Number_Long);
        On_Main([this] { test_sms_num->setFocus(); });
        return;
    }
    const QString smsc = row.text(QStringLiteral("UseCusSMSC")) == QLatin1String("Y")
                             ? Trim_Str(row.text(QStringLiteral("CusSMSC")))
                             : QString(QLatin1String(""));
    if (smsc.isEmpty() && Usable_SMSC(row.text(QStringLiteral("DefSMSC"))).isEmpty()) {
        Show_MessageBox(QStringLiteral(
            "Default SMSC Number could not be located for this device.\nPlease enter SMSC number manually in "
            "'Custom SMSC No.' Field for this Device.\n\nYou can find SMSC Number in 'SMS Service Center' Details "
            "in the SMS Settings of your Device."));
        return;
    }
    const int mode = Mode_Number(row.text(QStringLiteral("SMSMode")));
    if (mode == 0) {
        Show_MessageBox(Mode_Blank);
        return;
    }
    const QString path = row.text(kPath);
    const QString capable = Get_Sel_Port_Value(path, QStringLiteral("SMS_CAPABLE"));
    On_Main([this] { Show_Create_Modeless(); });
    MFCSMS &engine = *mfc_sms_obj;
    if (!Probe_Port(engine, path)) {
        On_Main([this] { Hide_Destroy_Modeless(); });
        Show_MessageBox(QStringLiteral("\nSelected device is not working properly. Please use USB Modem "
                                       "Connection Wizard for finding device or establishing connection."));
        return;
    }
    int fd = -1;
    Attach_Port(engine, path, fd, 1.0);
    if (!engine.Check_Connection(fd)) {
        End_Port(engine, fd);
        On_Main([this] { Hide_Destroy_Modeless(); });
        Show_MessageBox(QStringLiteral("Selected device is not working properly."));
        return;
    }
    engine.ATZ_reset_Modem(fd);
    Prepare_For_Mode(engine, fd, mode);
    QString status(QLatin1String(""));
    try {
        Send_By_Mode(engine, fd, mode, number, Test_MSG_Str, smsc, path, status, capable);
    } catch (const std::exception &e) {
        Log_Exception("Send_Test_SMS_fun", e);
    }
    platform::Clock::sleepForSeconds(1.0);
    End_Port(engine, fd);
    On_Main([this] { Hide_Destroy_Modeless(); });
    Show_MessageBox(status);
}
