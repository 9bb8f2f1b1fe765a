#include "modem_devices/ui/Automated_GSM_Sending.h"

#include <QGridLayout>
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
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Sequence.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "modem_devices/ui/Port_Settings_Controls.h"
#include "modem_devices/ui/Selected_Device_Details_GSM.h"
#include "modem_devices/ui/Test_Runner.h"
#include "modem_engine/MFCSMS.h"
#include "platform/Clock.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"

Automated_GSM_Sending *Automate_SMS_var = nullptr;

namespace {

Automated_GSM_Sending *Automate_DefaultInstance = nullptr;

// Use settings on the window that opened the test window: its row for the
// path selected, the case's mode shown and stored (and, for the device
// list, written to the shared record too), then the service centre.
template <class Opener, class Main_Write>
void Apply_Case(Opener &w, const QString &path, bool knownMode, int mode, const QString &modeText, bool isCustom,
                const QString &centre, Main_Write alsoMainArray)
{
    const int r = Index_Of_Path(w.nsPortListData, path);
    if (r >= 0)
        w.Select_Port_Row(r);
    if (knownMode) {
        w.Show_Mode(mode);
        w.Update_Column_Value(path, QStringLiteral("SMSMode"), modeText);
        alsoMainArray(path, QStringLiteral("SMSMode"), modeText);
    }
    w.Set_SMSC_Use_Status(path, isCustom, centre);
}

} // namespace

QString TestPortRow::value(const QString &key) const
{
    if (key == QLatin1String("COM_PORT"))
        return COM_PORT;
    if (key == QLatin1String("PORT_DETAL"))
        return PORT_DETAL;
    if (key == QLatin1String("Setting_USE"))
        return Setting_USE;
    if (key == QLatin1String("History"))
        return History;
    if (key == QLatin1String("Last_SMSC"))
        return Last_SMSC;
    if (key == QLatin1String("Model"))
        return Model;
    return QString();
}

bool TestPortRow::setValue(const QString &key, const QString &v)
{
    if (key == QLatin1String("COM_PORT"))
        COM_PORT = v;
    else if (key == QLatin1String("PORT_DETAL"))
        PORT_DETAL = v;
    else if (key == QLatin1String("Setting_USE"))
        Setting_USE = v;
    else if (key == QLatin1String("History"))
        History = v;
    else if (key == QLatin1String("Last_SMSC"))
        Last_SMSC = v;
    else if (key == QLatin1String("Model"))
        Model = v;
    else
        return false;
    return true;
}

Automated_GSM_Sending *Automated_GSM_Sending::defaultInstance()
{
    return Automate_DefaultInstance;
}

Automated_GSM_Sending::Automated_GSM_Sending(QWidget *parent)
    : platform::ModalDialog(parent),
      Test_Case_Panel("Send_Auto_Test_SMS_Therad", test_auto_sms_th, &stop_automate_thread)
{
    Automate_DefaultInstance = this;
    Prev_Index = -1;
    Ph_List_Or_Dev_Screen = 0;
    mfc_sms_obj = std::make_unique<MFCSMS>();
    Build_Window();
    Make_Test_Run();
    Automate_SMS_var = this;
    Automate_SMS_Case_Array.clear();
    m_exit_work = Register_Exit_Work(
        QStringLiteral("modem test window"), [] { stop_automate_thread = 1; },
        [this] { return !Test_Running(); });
}

Automated_GSM_Sending::~Automated_GSM_Sending()
{
    Unregister_Exit_Work(m_exit_work);
    stop_automate_thread = 1;
    Wait_Until([this] { return !Test_Running(); }, QStringLiteral("modem test window"));
    m_test_thread.join();
    m_ticker.stop();
    if (Automate_DefaultInstance == this)
        Automate_DefaultInstance = nullptr;
    if (Automate_SMS_var == this)
        Automate_SMS_var = nullptr;
}

void Automated_GSM_Sending::Build_Window()
{
    setWindowTitle(QStringLiteral("USB Modem Connection Test"));
    setObjectName(QStringLiteral("Automated_GSM_Sending"));
    auto *root = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);
    idPortList = new QTableView(this);
    m_portModel = Rows_Model({QStringLiteral("COM_PORT"), QStringLiteral("Model"), QStringLiteral("Setting_USE")},
                             {QStringLiteral("Port"), QStringLiteral("Model"), QStringLiteral("Applied")},
                             nsPortListData, this);
    Setup_Record_Table(idPortList, m_portModel, true);
    connect(idPortList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    left->addWidget(idPortList, 1);

    auto *right = new QVBoxLayout;
    root->addLayout(right, 2);
    auto *grid = new QGridLayout;
    right->addLayout(grid);
    auto ro = [this](QLineEdit *&e) {
        e = new QLineEdit(this);
        e->setReadOnly(true);
        return e;
    };
    grid->addWidget(Plain_Label(QStringLiteral("COM Port"), this), 0, 0);
    grid->addWidget(ro(_comport_edit), 0, 1);
    grid->addWidget(Plain_Label(QStringLiteral("Device path"), this), 0, 2);
    grid->addWidget(ro(_port_det_edit), 0, 3);
    grid->addWidget(Plain_Label(QStringLiteral("Model"), this), 1, 0);
    grid->addWidget(ro(_model_edit), 1, 1);
    grid->addWidget(Plain_Label(QStringLiteral("Default SMSC no."), this), 1, 2);
    grid->addWidget(ro(_def_smsc_edit), 1, 3);
    _cus_smsc_edit = new QLineEdit(this);
    test_sms_num = new QLineEdit(this);
    _smsc_more_info = new QPushButton(QStringLiteral("More info"), this);
    Style_As_Link(_smsc_more_info, 0, false);
    grid->addWidget(Plain_Label(QStringLiteral("Custom SMSC no."), this), 2, 0);
    grid->addWidget(_cus_smsc_edit, 2, 1);
    grid->addWidget(_smsc_more_info, 2, 2);
    grid->addWidget(Plain_Label(QStringLiteral("Test number"), this), 3, 0);
    grid->addWidget(test_sms_num, 3, 1);
    connect(_cus_smsc_edit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(_cus_smsc_edit); });
    connect(test_sms_num, &QLineEdit::textChanged, this, [this] { controlTextDidChange(test_sms_num); });
    // Return in a field does not press a button of the window.
    Commit_On_Return(_cus_smsc_edit);
    Commit_On_Return(test_sms_num);
    connect(_smsc_more_info, &QPushButton::clicked, this, [this] { More_Info_SMSC_Pressed(); });

    m_info_str = new QPlainTextEdit(this);
    m_info_str->setReadOnly(true);
    m_info_str->setMaximumHeight(150);
    right->addWidget(m_info_str);

    right->addWidget(Make_Case_Table(this, this, true), 1);

    _Progress = new QProgressBar(this);
    _Progress->setRange(0, 100);
    _st_status = Plain_Label(QString(), this);
    right->addWidget(_Progress);
    right->addWidget(_st_status);
    _Progress->hide();
    _st_status->hide();

    auto *buttons = new QHBoxLayout;
    right->addLayout(buttons);
    _start_button = new QPushButton(QStringLiteral("Start Test"), this);
    _stop_button = new QPushButton(QStringLiteral("Stop"), this);
    _clear_button = new QPushButton(QStringLiteral("Clear"), this);
    _use_settings_button = new QPushButton(QStringLiteral("Use Settings"), this);
    _close_button = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton *b : {_start_button, _stop_button, _clear_button, _use_settings_button, _close_button})
        buttons->addWidget(b);
    _stop_button->hide();
    connect(_start_button, &QPushButton::clicked, this, [this] { Start_Case_Button_Presses(); });
    connect(_stop_button, &QPushButton::clicked, this, [this] { Stop_Button_Presses(); });
    connect(_clear_button, &QPushButton::clicked, this, [this] { Clear_Status_Button_Presses(); });
    connect(_use_settings_button, &QPushButton::clicked, this, [this] { Use_Settings_Button_Presses(); });
    connect(_close_button, &QPushButton::clicked, this, [this] { Close_Button_Presses(); });

    plz_wait_Window = Make_Please_Wait_Window(this);
    resize(900, 600);
}

void Automated_GSM_Sending::cancelPath()
{
    Close_Button_Presses();
}

void Automated_GSM_Sending::Reload_Port_Table()
{
    Reload_Port_View(m_portModel, idPortList, Current_Row_Valid() ? Prev_Index : -1, m_inSelectionChange);
}

bool Automated_GSM_Sending::Current_Row_Valid() const
{
    return Prev_Index >= 0 && Prev_Index < nsPortListData.size();
}

void Automated_GSM_Sending::Hand_Over(int opener, const QString &testNumber, const QList<PortRecordRef> &rows)
{
    Ph_List_Or_Dev_Screen = opener;
    pass_test_num = testNumber;
    nsPassData.clear();
    for (const auto &r : rows)
        nsPassData.append(TestPortRow{r->text(QStringLiteral("COM_PORT")), r->text(QStringLiteral("PORT_DETAL")),
                                      QString(""), QString(""), QString(""), r->text(QStringLiteral("Model"))});
}

void Automated_GSM_Sending::Open_Automated_SMS_Wnd()
{
    try {
        nsPortListData.clear();
        nsCaseListData.clear();
        Prev_Index = -1;
        Reload_Port_Table();
        Reload_Case_Table();
        for (const auto &r : nsPassData)
            Create_Port_List(r.COM_PORT, r.PORT_DETAL, QString(""), QString(""), QString(""), r.Model);
        if (!nsPortListData.isEmpty())
            Select_Port_Row(0);
        test_sms_num->setText(pass_test_num);
        Wait_Serving_Main(1000);
        platform::runModal(*this);
        hide();
    } catch (const std::exception &e) {
        Log_Exception("Open_Automated_SMS_Wnd", e);
    }
}

void Automated_GSM_Sending::Create_Port_List(const QString &COM_PORT, const QString &Port_Det,
                                             const QString &Setting_USE, const QString &History,
                                             const QString &Last_SMSC, const QString &Model_Str)
{
    const QString name = Trim_Str(COM_PORT);
    if (name.isEmpty())
        return;
    nsPortListData.append(TestPortRow{name, Port_Det, Setting_USE, History, Last_SMSC, Model_Str});
    Reload_Port_Table();
}

QString Automated_GSM_Sending::Get_Item_Text(int row, const QString &key_val)
{
    if (row < 0 || row >= nsPortListData.size()) {
        Show_NSLog_Message(QStringLiteral("Get_Item_Text: row %1 outside the list").arg(row));
        return QString(QLatin1String(""));
    }
    return nsPortListData.at(row).value(key_val);
}

void Automated_GSM_Sending::Set_Item_Text(int row, const QString &chnge_port_key, const QString &new_value_change)
{
    if (row < 0 || row >= nsPortListData.size())
        return;
    TestPortRow copy = nsPortListData.at(row);
    if (copy.setValue(chnge_port_key, new_value_change))
        nsPortListData[row] = copy;
    Reload_Port_Table();
}

QString Automated_GSM_Sending::Get_Device_Details(const QString &path)
{
    const PortRecordRef rec = Get_Sel_Port_Record(path);
    return rec ? Port_Details_Text(*rec) : QString(QLatin1String(""));
}

void Automated_GSM_Sending::Select_Port_Row(int row)
{
    idPortList->clearSelection();
    idPortList->selectRow(row);
}

void Automated_GSM_Sending::Select_Case_Row(int row)
{
    idCaseList->clearSelection();
    idCaseList->selectRow(row);
}

void Automated_GSM_Sending::tableViewSelectionDidChange()
{
    if (m_inSelectionChange)
        return;
    try {
        const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
        if (sel.isEmpty()) {
            if (Current_Row_Valid())
                Reselect_Row(idPortList, Prev_Index, m_inSelectionChange);
            return;
        }
        const int index = sel.first().row();
        if (index == Prev_Index || index >= nsPortListData.size())
            return;
        Prev_Index = index;
        const TestPortRow row = nsPortListData.at(index);
        _comport_edit->setText(row.COM_PORT);
        _port_det_edit->setText(row.PORT_DETAL);
        m_info_str->setPlainText(Get_Device_Details(row.PORT_DETAL));
        _start_button->setText(QStringLiteral("Start Test for Device Connected at : \n%1").arg(row.COM_PORT));
        _cus_smsc_edit->setText(row.Last_SMSC);
        const QString model = Trim_Str(Get_Sel_Port_Value(row.PORT_DETAL, QStringLiteral("Model")));
        const QString defSmsc = Trim_Str(Get_Sel_Port_Value(row.PORT_DETAL, QStringLiteral("DefSMSC")));
        _model_edit->setText(model);
        _def_smsc_edit->setText(defSmsc);
        const QStringList names = Test_Window_Case_Names(
            Get_Sel_Port_Value(row.PORT_DETAL, QStringLiteral("SUPSMSMode")), Usable_SMSC(defSmsc));
        Automate_SMS_Case_Array = names;
        nsCaseListData = Build_Case_Rows(names, model, row.History);
        Reload_Case_Table();
    } catch (const std::exception &e) {
        m_inSelectionChange = false;
        Log_Exception("tableViewSelectionDidChange", e);
    }
}

void Automated_GSM_Sending::More_Info_SMSC_Pressed()
{
    Show_MessageBox(devices_text::SMSC_Help);
}

// ---------------------------------------------------------------------------
// Tests

void Automated_GSM_Sending::Start_Case_Button_Presses()
{
    using namespace devices_text;
    try {
        if (Test_Running())
            return;
        if (nsPortListData.isEmpty()) {
            Show_Message_Focus(Device_List_Empty, idPortList);
            return;
        }
        if (idPortList->selectionModel()->selectedRows().isEmpty() || !Current_Row_Valid()) {
            Show_Message_Focus(Select_Device, idPortList);
            return;
        }
        QString custom, number;
        if (!Read_Test_Numbers(true, Invalid_Test_Number_Long, custom, number))
            return;
        Set_Item_Text(Prev_Index, QStringLiteral("Last_SMSC"), custom);
        // Taken on the main thread: the port table and the fields stay put
        // from here until the runner has ended.
        Start_Test_Run({_port_det_edit->text(), _def_smsc_edit->text(), custom, number}, [this] {
            _cus_smsc_edit->setEnabled(false);
            test_sms_num->setEnabled(false);
            idPortList->setEnabled(false);
            _start_button->setEnabled(false);
        });
    } catch (const std::exception &e) {
        Log_Exception("Start_Case_Button_Presses", e);
    }
}

void Automated_GSM_Sending::Set_Test_Controls(bool testing)
{
    Show_Test_Controls(testing, {_start_button, _clear_button}, {_stop_button, _Progress, _st_status}, !testing,
                       idPortList);
    _start_button->setEnabled(true);
}

void Automated_GSM_Sending::Make_Test_Run()
{
    Test_Run &r = New_Test_Run(mfc_sms_obj.get(), this);
    r.progress = _Progress;
    r.status = _st_status;
    r.storeHistory = [this](const QString &path, const QString &h) {
        int row = -1;
        for (int i = 0; i < nsPortListData.size() && row < 0; ++i)
            if (nsPortListData.at(i).PORT_DETAL == path)
                row = i;
        Set_Item_Text(row, QStringLiteral("History"), h);
    };
    r.showTestControls = [this] { Set_Test_Controls(true); };
    // Start locked the fields and the table: they come back on every way out.
    r.restoreControls = [this](bool) { Set_Test_Controls(false); };
    // The timer starts after a good probe; the modem is reset before every
    // case; 2 s after each send and 2 s more before its status is written.
    r.startTimerAfterProbe = [this] { startTimerThread(); };
    r.resetEveryCase = true;
    r.caseLabel = QStringLiteral("Execute Case %1 : %2");
    r.pauseAfterSend = 2.0;
    r.pauseBeforeStatus = 2.0;
}

void Automated_GSM_Sending::Stop_Button_Presses()
{
    Ask_Stop_Test_Run();
}

void Automated_GSM_Sending::Timer_Curr_Prg_Send_Modeless()
{
    if (!Test_Running())
        return;
    const int v = _Progress->value();
    _Progress->setValue(Next_Test_Progress(v));
}

// ---------------------------------------------------------------------------
// Clear, Use settings, Close

void Automated_GSM_Sending::Clear_Status_Button_Presses()
{
    if (Test_Running())
        return;
    if (nsPortListData.isEmpty()) {
        Show_Message_Focus(devices_text::Device_List_Empty, idPortList);
        return;
    }
    if (idPortList->selectionModel()->selectedRows().isEmpty() || !Current_Row_Valid()) {
        Show_Message_Focus(devices_text::Select_Device, idPortList);
        return;
    }
    bool any = false;
    for (const auto &c : nsCaseListData)
        any = any || !c.Status.isEmpty();
    if (!any)
        return;
    if (!Show_YES_NO_MessageBox(
            QStringLiteral("Are you sure you want to clear the last connection test results performed on ") +
            QStringLiteral("\" %1 \"").arg(_model_edit->text())))
        return;
    Set_Item_Text(Prev_Index, QStringLiteral("History"), QString(QLatin1String("")));
    for (auto &c : nsCaseListData)
        c.Status = QString(QLatin1String(""));
    Reload_Case_Table();
}

void Automated_GSM_Sending::Use_Settings_Button_Presses()
{
    using namespace devices_text;
    try {
        if (Test_Running()) {
            Show_MessageBox(Test_In_Progress);
            return;
        }
        if (nsPortListData.isEmpty()) {
            Show_Message_Focus(Device_List_Empty, idPortList);
            return;
        }
        if (idPortList->selectionModel()->selectedRows().isEmpty() || _comport_edit->text().isEmpty() ||
            _port_det_edit->text().isEmpty() || !Current_Row_Valid()) {
            Show_Message_Focus(Select_Device, idPortList);
            return;
        }
        QString custom;
        if (!Check_SMSC_Number(_cus_smsc_edit->text(), &custom)) {
            Show_Message_Focus(Invalid_SMSC, _cus_smsc_edit);
            return;
        }
        if (nsCaseListData.isEmpty()) {
            Show_Message_Focus(QStringLiteral("Case list is empty."), idCaseList);
            return;
        }
        const QModelIndexList cs = idCaseList->selectionModel()->selectedRows();
        if (cs.isEmpty() || cs.first().row() >= nsCaseListData.size()) {
            Show_Message_Focus(QStringLiteral("Please select at least one connection settings for sending SMS."),
                               idCaseList);
            return;
        }
        const TestCaseRow c = nsCaseListData.at(cs.first().row());
        if (!Show_YES_NO_MessageBox(
                QStringLiteral("You have selected '") +
                QStringLiteral("%1' settings for sending SMS using '%2' connected at %3.\n\nDo you want to "
                               "continue with selected settings?")
                    .arg(c.Description, _model_edit->text(), _comport_edit->text())))
            return;

        const bool isCustom = Find_Str(c.Case_Name, QStringLiteral("CUS_SMSC"));
        const bool isPdu = Find_Str(c.Case_Name, QStringLiteral("PDU"));
        const bool isText = Find_Str(c.Case_Name, QStringLiteral("TXT"));
        const QString path = _port_det_edit->text();
        const QString modeText = isPdu ? QStringLiteral("PDU Mode") : QStringLiteral("Text Mode");
        const int mode = isPdu ? 1 : 2;
        const QString centre = isCustom ? custom : _def_smsc_edit->text();
        if (Ph_List_Or_Dev_Screen == 1) {
            // The settings window's row update reaches the shared record itself.
            if (Selected_Device_Details_GSM *w = SMS_Dev_Det_var)
                Apply_Case(*w, path, isPdu || isText, mode, modeText, isCustom, centre, [](auto &&...) {});
        } else if (GSM_Device_List_Wnd *w = GSM_Ph_List_Var) {
            Apply_Case(*w, path, isPdu || isText, mode, modeText, isCustom, centre,
                       [w](const QString &p, const QString &k, const QString &v) {
                           w->Update_Column_Value_For_Main_array(p, k, v);
                       });
        }
        Set_Item_Text(Prev_Index, QStringLiteral("Setting_USE"), QStringLiteral("Y"));
        Set_Item_Text(Prev_Index, QStringLiteral("Last_SMSC"), custom);
        Show_MessageBox(QStringLiteral("Selected connection settings '%1' for device '%2' have been applied "
                                       "successfully.")
                            .arg(c.Description, _model_edit->text()));
    } catch (const std::exception &e) {
        Log_Exception("Use_Settings_Button_Presses", e);
    }
}

void Automated_GSM_Sending::Close_Button_Presses()
{
    if (Test_Running()) {
        Show_MessageBox(devices_text::Test_In_Progress);
        return;
    }
    QString gathered = QStringLiteral("for device connected at ");
    bool any = false;
    for (const auto &r : nsPortListData) {
        if (r.Setting_USE != QLatin1String("Y")) {
            gathered += QStringLiteral("%1,").arg(r.COM_PORT);
            any = true;
        }
    }
    if (any) {
        gathered = Trim_Str(gathered);
        gathered.chop(1);
        if (!Show_YES_NO_MessageBox(QStringLiteral("You have not selected any connection settings yet ") +
                                    QStringLiteral("%1.\nAre you sure to continue?").arg(gathered)))
            return;
    }
    done(0);
}
