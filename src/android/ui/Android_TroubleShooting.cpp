#include "android/ui/Android_TroubleShooting.h"

#include "android/Adb_Phone_Link.h"
#include "android/Android_Mode_Test.h"
#include "android/Android_Run.h"
#include "android/ui/Android_Ui.h"
#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Main_Windows.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/Serve_Events.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

Android_TroubleShooting *Automate_AND_SMS_var = nullptr;

namespace {

Android_TroubleShooting *g_instance = nullptr;

const QString kDash = QStringLiteral("---------------------------------------");
const QString kClassicInfo = QStringLiteral(
    "Information:\n\nYou have selected 'Classic Mode' for sending Messages.\n\nSome Devices may not support "
    "non-English (Unicode) or Special character based SMS using this mode.\n\nIf you are facing difficulties in "
    "sending SMS using 'Classic Mode', please select 'Standard Mode'.");

void Log(const QString &text) { Phone_Link().Write_In_Troubleshoot_File(text); }

std::function<QString()> &tickerSource()
{
    static std::function<QString()> source;
    return source;
}

QString Ticker_Text() { return tickerSource() ? tickerSource()() : kNo_Device_Ticker; }

QString Selected_Details()
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    return AND_Sel_Dev_Details;
}

QString Status_Of(const Mode_Test_Case &c) { return c.sent ? QStringLiteral("Success") : QStringLiteral("Fail"); }

} // namespace

void Android_TroubleShooting::Bind_Device_Ticker(std::function<QString()> tickerText)
{
    tickerSource() = std::move(tickerText);
}

Android_TroubleShooting::Android_TroubleShooting(QWidget *parent) : platform::ModalDialog(parent)
{
    g_instance = this;
    Automate_AND_SMS_var = this;
    setObjectName(QStringLiteral("Android_TroubleShooting"));
    setWindowTitle(QStringLiteral("Test Android Sending Modes"));
    auto *root = new QVBoxLayout(this);

    auto *phoneRow = new QHBoxLayout;
    phoneRow->addWidget(Plain_Label(QStringLiteral("Phone:"), this));
    m_need_help = Named_Link(kNo_Device_Ticker, "m_need_help", 0, this);
    phoneRow->addWidget(m_need_help);
    phoneRow->addStretch(1);
    root->addLayout(phoneRow);
    connect(m_need_help, &QPushButton::clicked, this, [this] { Need_Help_Presses(); });

    idCaseList = new QTableView(this);
    idCaseList->setObjectName(QStringLiteral("idCaseList"));
    m_model = new Record_Table_Model(
        {QStringLiteral("Possible_Case"), QStringLiteral("Description"), QStringLiteral("Status")},
        {QStringLiteral("Case"), QStringLiteral("Sending Mode"), QStringLiteral("Status")},
        [this] { return static_cast<int>(nsCaseListData.size()); },
        [this](int row, const QString &key) {
            if (row < 0 || row >= nsCaseListData.size())
                return QVariant();
            return QVariant(nsCaseListData.at(row).value(key));
        },
        this);
    Setup_Record_Table(idCaseList, m_model, true);
    QFont header = idCaseList->horizontalHeader()->font();
    header.setBold(true);
    header.setPointSize(12);
    idCaseList->horizontalHeader()->setFont(header);
    root->addWidget(idCaseList, 1);

    auto *numberRow = new QHBoxLayout;
    test_sms_num = new QLineEdit(this);
    test_sms_num->setObjectName(QStringLiteral("test_sms_num"));
    test_sms_num->setPlaceholderText(QStringLiteral("Number to receive test messages"));
    _start_btn = Named_Button(QStringLiteral("Start Test"), "_start_btn", this);
    numberRow->addWidget(test_sms_num, 1);
    numberRow->addWidget(_start_btn);
    root->addLayout(numberRow);
    connect(test_sms_num, &QLineEdit::textChanged, this, [this] { controlTextDidChange(test_sms_num); });
    Commit_On_Return(test_sms_num);
    connect(_start_btn, &QPushButton::clicked, this, [this] { Start_Case_Button_Presses(); });

    _st_status = Plain_Label(QString(), this);
    _st_status->setObjectName(QStringLiteral("_st_status"));
    _Progress = new QProgressBar(this);
    _Progress->setObjectName(QStringLiteral("_Progress"));
    _Progress->setTextVisible(false);
    root->addWidget(_st_status);
    root->addWidget(_Progress);

    auto *modes = new QGroupBox(QStringLiteral("Sending mode to use"), this);
    auto *modesLay = new QVBoxLayout(modes);
    _single_shot_mode_rd = new QRadioButton(kSingle_Shot_Mode_Name, modes);
    _single_shot_mode_rd->setObjectName(QStringLiteral("_single_shot_mode_rd"));
    _obo_STD_mode_rd = new QRadioButton(kStandard_Mode_Name, modes);
    _obo_STD_mode_rd->setObjectName(QStringLiteral("_obo_STD_mode_rd"));
    _obo_CLSC_mode_rd = new QRadioButton(kClassic_Mode_Name, modes);
    _obo_CLSC_mode_rd->setObjectName(QStringLiteral("_obo_CLSC_mode_rd"));
    auto *group = new QButtonGroup(modes);
    for (QRadioButton *r : {_single_shot_mode_rd, _obo_STD_mode_rd, _obo_CLSC_mode_rd}) {
        group->addButton(r);
        modesLay->addWidget(r);
    }
    root->addWidget(modes);
    connect(_single_shot_mode_rd, &QRadioButton::clicked, this, [this] { Single_Shot_Mode_Radio(); });
    connect(_obo_STD_mode_rd, &QRadioButton::clicked, this, [this] { obo_STD_Mode_Radio(); });
    connect(_obo_CLSC_mode_rd, &QRadioButton::clicked, this, [this] { obo_CLSC_Mode_Radio(); });

    auto *bottom = new QHBoxLayout;
    _close_btn = Named_Button(QStringLiteral("Close"), "_close_btn", this);
    _ok_btn = Named_Button(QStringLiteral("OK"), "_ok_btn", this);
    _ok_btn->setDefault(true);
    bottom->addStretch(1);
    bottom->addWidget(_close_btn);
    bottom->addWidget(_ok_btn);
    root->addLayout(bottom);
    connect(_close_btn, &QPushButton::clicked, this, [this] { Close_Button_Presses(); });
    connect(_ok_btn, &QPushButton::clicked, this, [this] { OK_Button_Presses(); });

    plz_wait_Window = Make_Please_Wait_Window(this);
    _st_status->hide();
    _Progress->hide();
    resize(620, 440);

    m_exit_work = Register_Exit_Work(
        QStringLiteral("Android mode test"), [] { Android_Stop_Modem_SRCH = 1; }, [this] { return !Testing(); });
}

Android_TroubleShooting::~Android_TroubleShooting()
{
    Unregister_Exit_Work(m_exit_work);
    if (Testing()) {
        Android_Stop_Modem_SRCH = 1;
        Wait_Until([this] { return !Testing(); }, QStringLiteral("Android mode test"));
        Android_Stop_Modem_SRCH = 0;
    }
    m_worker.join();
    m_ticker.stop();
    if (g_instance == this)
        g_instance = nullptr;
    if (Automate_AND_SMS_var == this)
        Automate_AND_SMS_var = nullptr;
}

Android_TroubleShooting *Android_TroubleShooting::defaultInstance()
{
    if (!g_instance)
        new Android_TroubleShooting;
    return g_instance;
}

// --- Opening and the case list --------------------------------------------------------------

int Android_TroubleShooting::Open_Android_Automated_SMS_Wnd()
{
    try {
        // A test still ending from before is waited for.
        if (Testing())
            Wait_Until([this] { return !Testing(); }, QStringLiteral("Android mode test"));
        m_worker.join();
        switch (AND_SMS_sending_mode.load()) {
        case 0:
            _single_shot_mode_rd->setChecked(true);
            break;
        case 1:
        case 2:
            _obo_STD_mode_rd->setChecked(true);
            break;
        case 3:
            _obo_CLSC_mode_rd->setChecked(true);
            break;
        default:
            break;
        }
        test_sms_num->clear();
        nsCaseListData.clear();
        m_model->reload();
        const QString phone = Ticker_Text();
        m_need_help->setText(phone);
        Create_Case_List(QStringLiteral("Case 1:"), kSingle_Shot_Mode_Name, QString(),
                         Mode_Test_Text(kSingle_Shot_Mode_Name, phone), QStringLiteral("SS"));
        Create_Case_List(QStringLiteral("Case 2:"), kStandard_Mode_Name, QString(),
                         Mode_Test_Text(kStandard_Mode_Name, phone), QStringLiteral("OBOS"));
        Create_Case_List(QStringLiteral("Case 3:"), kClassic_Mode_Name, QString(),
                         Mode_Test_Text(kClassic_Mode_Name, phone), QStringLiteral("OBOC"));
        Wait_Serving_Main(1000);
        const int code = platform::runModal(*this);
        hide();
        return code;
    } catch (const std::exception &e) {
        Log_Android_Exception("Open_Android_Automated_SMS_Wnd", e);
        return 1;
    }
}

void Android_TroubleShooting::Create_Case_List(const QString &Possible_Case, const QString &Description,
                                               const QString &status, const QString &case_SMS,
                                               const QString &case_name)
{
    nsCaseListData.append({Possible_Case, Description, status, case_SMS, case_name});
    m_model->reload();
}

QString Android_TroubleShooting::Get_Item_Text_Case_List(int row, const QString &key)
{
    return Case_List_Value(nsCaseListData, row, key);
}

void Android_TroubleShooting::Set_Item_Text_Case_List(int row, const QString &key, const QString &value)
{
    if (Set_Case_List_Value(nsCaseListData, row, key, value))
        m_model->reload();
}

// --- Start and the cases ----------------------------------------------------------------------

void Android_TroubleShooting::Set_Status_Line(const QString &text)
{
    _st_status->setText(text);
    _st_status->show();
}

void Android_TroubleShooting::Start_Case_Button_Presses()
{
    try {
        if (Testing())
            return;
        const bool noPhone = Selected_Phone_Serial().isEmpty();
        if (noPhone || Ticker_Text() == kNo_Device_Ticker) {
            Show_MessageBox(No_Phone_Text());
            return;
        }
        const QString number = Trim_Str(test_sms_num->text());
        if (!Test_Number_Is_Valid(number)) {
            Show_Message_Focus(kInvalid_Test_Number, test_sms_num);
            return;
        }
        Set_Status_Line(QStringLiteral("Execute Case 1: ") + Get_Item_Text_Case_List(0, QStringLiteral("Description")));
        Execute_Run_Mode_Loop_Command();
        for (int i = 0; i < nsCaseListData.size(); ++i)
            Set_Item_Text_Case_List(i, QStringLiteral("Status"), QString());
        Show_Create_Modeless();
        _Progress->setRange(0, 100);
        _Progress->setValue(0);
        _Progress->show();
        startTimerThread();
        Android_Stop_Modem_SRCH = 0;
        m_worker.start([this] {
            try {
                Execute_SMS_Function();
            } catch (const std::exception &e) {
                Log_Android_Exception("Execute_SMS_Function", e);
            }
        });
    } catch (const std::exception &e) {
        Log_Android_Exception("Start_Case_Button_Presses", e);
    }
}

void Android_TroubleShooting::Execute_SMS_Function()
{
    Adb_Phone_Link &link = Phone_Link();
    QString out;
    if (!link.CheckConnection(out, false, Selected_Phone_Serial())) {
        On_Main([this] { Hide_Destroy_Modeless(); });
        m_ticker.stop();
        if (out != QLatin1String("MORE"))
            Show_MessageBox(No_Phone_Text());
        return;
    }
    QString number;
    QList<TestCaseRow> cases;
    On_Main([&] {
        _Progress->show();
        Set_Enable_Disable_On_Device_Seraching(false);
        number = Trim_Str(test_sms_num->text());
        cases = nsCaseListData;
    });
    const auto caseText = [&](int row, const QString &key) { return Case_List_Value(cases, row, key); };
    const QString folder = Created_Resource_Path;
    try {
        // Case 1: single-shot.
        QString line = QStringLiteral("Execute Case 1: ") + caseText(0, QStringLiteral("Description"));
        On_Main([&] { Set_Status_Line(line); });
        link.Send_DEL_File_Command_To_Phone();
        Log(kDash + u'\n' + QStringLiteral("Timestamp:\t") + link.Get_Date_Time_Val() + u'\n' + kDash + u'\n' +
            Trim_Str(Selected_Details()) + u'\n' + kDash + u'\n' + QStringLiteral("Test Number : ") + number + u'\n' +
            kDash + u'\n' + QString(line).replace(QStringLiteral("Execute Case"), QStringLiteral("Mode")) + u'\n' +
            u'\n');
        Mode_Test_Case c = Single_Shot_Test_Case(link, folder, number, caseText(0, QStringLiteral("Case_SMS")), true);
        Log(c.started ? QStringLiteral("Launch Case 1 : ") + c.answer + Status_Of(c) + u'\n'
                      : QStringLiteral("Case 1 Failed \n"));
        On_Main([&] { Set_Item_Text_Case_List(0, QStringLiteral("Status"), Status_Of(c)); });

        // Case 2: one-by-one standard.
        line = QStringLiteral("Execute Case 2: ") + caseText(1, QStringLiteral("Description"));
        On_Main([&] { Set_Status_Line(line); });
        Log(kDash + u'\n' + QString(line).replace(QStringLiteral("Execute Case"), QStringLiteral("Mode")) + u'\n');
        c = Standard_Test_Case(link, folder, number, caseText(1, QStringLiteral("Case_SMS")));
        Log(c.started ? QStringLiteral("Launch Case 2 : ") + c.answer + Status_Of(c) + u'\n'
                      : QStringLiteral("Case 2 Failed \n"));
        On_Main([&] { Set_Item_Text_Case_List(1, QStringLiteral("Status"), Status_Of(c)); });

        // Case 3: one-by-one classic.
        line = QStringLiteral("Execute Case 3: ") + caseText(2, QStringLiteral("Description"));
        On_Main([&] { Set_Status_Line(line); });
        Log(kDash + u'\n' + QString(line).replace(QStringLiteral("Execute Case"), QStringLiteral("Mode")) + u'\n');
        c = Classic_Test_Case(link, number, caseText(2, QStringLiteral("Case_SMS")));
        Log(QStringLiteral("Launch Case 3 : ") + c.answer + Status_Of(c) + u'\n' + kDash + u'\n');
        On_Main([&] { Set_Item_Text_Case_List(2, QStringLiteral("Status"), Status_Of(c)); });
    } catch (const std::exception &e) {
        Log_Android_Exception("Execute_SMS_Function", e);
    }
    m_ticker.stop();
    On_Main([this] {
        _Progress->setValue(0);
        Set_Enable_Disable_On_Device_Seraching(true);
        Hide_Destroy_Modeless();
    });
}

void Android_TroubleShooting::Set_Enable_Disable_On_Device_Seraching(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{idCaseList, test_sms_num, _single_shot_mode_rd,
                                                       _obo_STD_mode_rd, _obo_CLSC_mode_rd})
        w->setEnabled(enable);
    _st_status->setVisible(!enable);
    _Progress->setVisible(!enable);
    _Progress->setValue(0);
}

// --- Controls -------------------------------------------------------------------------------------

void Android_TroubleShooting::Need_Help_Presses()
{
    if (Ticker_Text() == kNo_Device_Ticker)
        Show_MessageBox(QStringLiteral("Either USB Modem is not connected properly or No USB Modem is selected."));
    else
        Show_MessageBox(Selected_Details());
}

void Android_TroubleShooting::Single_Shot_Mode_Radio()
{
    AND_SMS_sending_mode = 0;
    _single_shot_mode_rd->setChecked(true);
}

void Android_TroubleShooting::obo_STD_Mode_Radio()
{
    AND_SMS_sending_mode = 1;
    _obo_STD_mode_rd->setChecked(true);
}

void Android_TroubleShooting::obo_CLSC_Mode_Radio()
{
    AND_SMS_sending_mode = 3;
    _obo_CLSC_mode_rd->setChecked(true);
    Show_MessageBox(kClassicInfo);
}

void Android_TroubleShooting::OK_Button_Presses()
{
    if (Testing())
        return;
    if (_single_shot_mode_rd->isChecked())
        AND_SMS_sending_mode = 0;
    else if (_obo_STD_mode_rd->isChecked())
        AND_SMS_sending_mode = 1;
    else if (_obo_CLSC_mode_rd->isChecked())
        AND_SMS_sending_mode = 3;
    done(1);
}

void Android_TroubleShooting::Close_Button_Presses()
{
    if (Testing())
        return;
    done(0);
}

void Android_TroubleShooting::cancelPath() { Close_Button_Presses(); }

void Android_TroubleShooting::Show_Create_Modeless()
{
    test_sms_num->setEnabled(false);
    Show_Sheet(plz_wait_Window);
}

void Android_TroubleShooting::Hide_Destroy_Modeless()
{
    Show_NSLog_Message(QStringLiteral("Hide and destroy call"));
    test_sms_num->setEnabled(true);
    Hide_Sheet(plz_wait_Window);
}

void Android_TroubleShooting::startTimerThread()
{
    m_ticker.start(this, [this] { Timer_Curr_Prg_Send_Modeless(); });
}

void Android_TroubleShooting::Timer_Curr_Prg_Send_Modeless() { update_sending_progress_bar(); }

void Android_TroubleShooting::update_sending_progress_bar() { Advance_Progress_Bar(_Progress); }

void Android_TroubleShooting::Execute_Run_Mode_Loop_Command()
{
    platform::serveEventsOnce(QEventLoop::ExcludeUserInputEvents);
}

void Android_TroubleShooting::controlTextDidChange(QLineEdit *field)
{
    if (field == test_sms_num)
        Cap_Test_Number_Field(test_sms_num);
}
