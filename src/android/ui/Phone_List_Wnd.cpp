#include "android/ui/Phone_List_Wnd.h"

#include "android/Android_Job.h"
#include "android/ui/And_Conn_Err.h"
#include "android/ui/Android_Pictures.h"
#include "android/ui/Android_Ui.h"
#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/Clock.h"
#include "platform/Serve_Events.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <thread>

std::atomic<int> ph_find_thread{0};
std::atomic<int> tst_sms_th{0};

namespace {

Phone_List_Wnd *g_instance = nullptr;

const QString kFound = QStringLiteral("Android device found");
const QString kWaiting = QStringLiteral("Waiting for user permissions");

bool Stop_Requested() { return Android_Stop_Modem_SRCH.load() == 1; }

QLabel *Icon(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFixedSize(20, 20);
    QSizePolicy p = l->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    l->setSizePolicy(p);
    return l;
}

} // namespace

Phone_List_Wnd::Phone_List_Wnd(QWidget *parent) : platform::ModalDialog(parent)
{
    g_instance = this;
    arrow_img = Android_Picture(QStringLiteral("Arrow"), 20);
    tick_img = Android_Picture(QStringLiteral("Tick"), 20);
    cross_img = Android_Picture(QStringLiteral("cut_cross"), 20);
    Build_Window();
    and_ph_wzrd = this;
    m_exit_work = Register_Exit_Work(
        QStringLiteral("Android phone finder"), [] { Android_Stop_Modem_SRCH = 1; },
        [this] { return !Search_Running() && !Job_Running(); });
}

Phone_List_Wnd::~Phone_List_Wnd()
{
    Unregister_Exit_Work(m_exit_work);
    if (and_ph_wzrd.load() == this)
        and_ph_wzrd = nullptr;
    if (Search_Running() || Job_Running())
        Android_Stop_Modem_SRCH = 1;
    Wait_For_Threads();
    m_ticker.stop();
    if (g_instance == this)
        g_instance = nullptr;
}

void Phone_List_Wnd::Wait_For_Threads()
{
    Wait_Until([this] { return !Search_Running() && !Job_Running(); }, QStringLiteral("Android phone finder"));
    m_search_thread.join();
    m_job.join();
}

Phone_List_Wnd *Phone_List_Wnd::defaultInstance()
{
    if (!g_instance)
        new Phone_List_Wnd;
    return g_instance;
}

void Phone_List_Wnd::Build_Window()
{
    setObjectName(QStringLiteral("Phone_List_Wnd"));
    setWindowTitle(QStringLiteral("Android Phone"));
    auto *root = new QVBoxLayout(this);

    dev_info_label = Plain_Label(QStringLiteral("Status : "), this);
    dev_info_label->setObjectName(QStringLiteral("dev_info_label"));
    QFont bold = dev_info_label->font();
    bold.setBold(true);
    dev_info_label->setFont(bold);
    root->addWidget(dev_info_label);
    Build_Status_Lines(root);
    Build_Property_List(root);
    Build_Search_Row(root);
    Build_Test_Row(root);
    Build_Bottom_Row(root);

    plz_wait_Window = Make_Please_Wait_Window(this);
    idPortListsclview->hide();
    stop_btn->hide();
    Show_And_Refresh_All_Connection_Label();
    resize(640, 560);
}

void Phone_List_Wnd::Build_Status_Lines(QVBoxLayout *root)
{
    // The three status lines and the authorisation hint, kept together at the top.
    m_status_box = new QWidget(this);
    auto *status = new QVBoxLayout(m_status_box);
    status->setContentsMargins(0, 0, 0, 0);
    const auto line = [&](QLabel *&icon, QLabel *&label, const char *iconName, const char *labelName) {
        auto *row = new QHBoxLayout;
        icon = Icon(m_status_box);
        icon->setObjectName(QLatin1String(iconName));
        label = Plain_Label(QString(), m_status_box);
        label->setObjectName(QLatin1String(labelName));
        row->addWidget(icon);
        row->addWidget(label, 1);
        status->addLayout(row);
    };
    line(srch_dev_icn, srch_dev_label, "srch_dev_icn", "srch_dev_label");
    line(wait_perm_icn, wait_perm_label, "wait_perm_icn", "wait_perm_label");
    line(connecting_icn, connecting_label, "connecting_icn", "connecting_label");
    rsa_perm_label = Plain_Label(QStringLiteral("Unlock your phone. When it asks \"Allow USB debugging?\", tick "
                                                "\"Always allow from this computer\" and tap Allow."),
                                 m_status_box);
    rsa_perm_label->setObjectName(QStringLiteral("rsa_perm_label"));
    rsa_perm_label->setWordWrap(true);
    status->addSpacing(8);
    status->addWidget(rsa_perm_label);
    response_label = Plain_Label(QString(), m_status_box);
    response_label->setObjectName(QStringLiteral("response_label"));
    response_label->hide();
    status->addWidget(response_label);
    root->addWidget(m_status_box);
}

void Phone_List_Wnd::Build_Property_List(QVBoxLayout *root)
{
    // The list of the phone's properties.
    idPortListsclview = new QWidget(this);
    idPortListsclview->setObjectName(QStringLiteral("idPortListsclview"));
    auto *listLayout = new QVBoxLayout(idPortListsclview);
    listLayout->setContentsMargins(0, 0, 0, 0);
    idPortList = new QTableView(idPortListsclview);
    idPortList->setObjectName(QStringLiteral("idPortList"));
    m_model = new Record_Table_Model(
        {QStringLiteral("COM_PORT"), QStringLiteral("PORT_DETAL")}, {QStringLiteral("Property"), QStringLiteral("Value")},
        [this] { return static_cast<int>(nsPortListData.size()); },
        [this](int row, const QString &key) {
            if (row < 0 || row >= nsPortListData.size()) {
                Show_NSLog_Message(QStringLiteral("phone list: row %1 outside the list").arg(row));
                return QVariant();
            }
            return nsPortListData.at(row).value(key);
        },
        this);
    Setup_Record_Table(idPortList, m_model, true);
    QFont header = idPortList->horizontalHeader()->font();
    header.setBold(true);
    header.setPointSize(12);
    idPortList->horizontalHeader()->setFont(header);
    listLayout->addWidget(idPortList);
    root->addWidget(idPortListsclview, 10);
    root->addStretch(1);
}

void Phone_List_Wnd::Build_Search_Row(QVBoxLayout *root)
{
    // The search controls.
    auto *searchRow = new QHBoxLayout;
    _Progress = new QProgressBar(this);
    _Progress->setObjectName(QStringLiteral("_Progress"));
    _Progress->setTextVisible(false);
    retry_btn = Named_Button(QStringLiteral("Retry"), "retry_btn", this);
    stop_btn = Named_Button(QStringLiteral("Stop"), "stop_btn", this);
    _Search_Btn = Named_Button(QStringLiteral("Search Again"), "_Search_Btn", this);
    searchRow->addWidget(_Progress, 1);
    searchRow->addWidget(stop_btn);
    searchRow->addWidget(retry_btn);
    searchRow->addWidget(_Search_Btn);
    root->addLayout(searchRow);
    connect(_Search_Btn, &QPushButton::clicked, this, [this] { Search_dev_Pressed(); });
    connect(retry_btn, &QPushButton::clicked, this, [this] { Retry_Searching_pressed(); });
    connect(stop_btn, &QPushButton::clicked, this, [this] { Stopmodem_Searching_pressed(); });
}

void Phone_List_Wnd::Build_Test_Row(QVBoxLayout *root)
{
    // Test messages.
    auto *testRow = new QHBoxLayout;
    test_sms_num = new QLineEdit(this);
    test_sms_num->setObjectName(QStringLiteral("test_sms_num"));
    test_sms_num->setPlaceholderText(QStringLiteral("Number to receive test messages"));
    test_sms_send = Named_Button(QStringLiteral("Send Test"), "test_sms_send", this);
    _chk_and_dev_status = Named_Link(QStringLiteral("Check device status"), "_chk_and_dev_status", 0, this);
    _chk_and_dev_status->setStyleSheet(_chk_and_dev_status->styleSheet() +
                                       QStringLiteral(" QPushButton:disabled { color: gray; }"));
    testRow->addWidget(test_sms_num, 1);
    testRow->addWidget(test_sms_send);
    testRow->addWidget(_chk_and_dev_status);
    root->addLayout(testRow);
    connect(test_sms_num, &QLineEdit::textChanged, this, [this] { controlTextDidChange(test_sms_num); });
    connect(test_sms_send, &QPushButton::clicked, this, [this] { Send_Test_SMS_Pressed(); });
    connect(_chk_and_dev_status, &QPushButton::clicked, this, [this] { Chk_And_Dev_Status_Pressed(); });
}

void Phone_List_Wnd::Build_Bottom_Row(QVBoxLayout *root)
{
    // Links and the ways out.
    auto *bottom = new QHBoxLayout;
    email_link = Named_Link(QString::fromLatin1(Ombrix_Links::Support_Address), "email_link", 11, this);
    how_connect_link = Named_Link(QStringLiteral("How to connect an Android phone"), "how_connect_link", 16, this);
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(how_connect_link, &QPushButton::clicked, this,
            [] { Open_Link(QString::fromLatin1(Ombrix_Links::USB_Debugging_Help_Page)); });
    mobil_dev_sel_btn = Named_Button(QStringLiteral("Device Type"), "mobil_dev_sel_btn", this);
    _Cancel_Btn = Named_Button(QStringLiteral("Continue Offline"), "_Cancel_Btn", this);
    _Select_Btn = Named_Button(QStringLiteral("Select"), "_Select_Btn", this);
    _Select_Btn->setDefault(true);
    bottom->addWidget(email_link);
    bottom->addWidget(how_connect_link);
    bottom->addStretch(1);
    bottom->addWidget(mobil_dev_sel_btn);
    bottom->addWidget(_Cancel_Btn);
    bottom->addWidget(_Select_Btn);
    root->addLayout(bottom);
    connect(mobil_dev_sel_btn, &QPushButton::clicked, this, [this] { Mobile_Dev_Pressed(); });
    connect(_Cancel_Btn, &QPushButton::clicked, this, [this] { ContinueOfflinePressed(); });
    connect(_Select_Btn, &QPushButton::clicked, this, [this] { Sel_Device_Pressed(); });
}

// ---------------------------------------------------------------------------------------------
// Opening and the search

bool Phone_List_Wnd::Open_Ph_List_Wnd()
{
    try {
        idPortListsclview->hide();
        test_sms_num->clear();
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            AND_Sel_Dev_Details = QString(QLatin1String(""));
            AND_Sel_Dev_Serial.clear();
        }
        // A search or job still ending from before is waited for.
        Wait_For_Threads();
        Android_Stop_Modem_SRCH = 0;
        Begin_Pass_Controls();
        // The search starts once the finder's own modal run has begun: its
        // boxes come up over the finder, and what the run handles first (a
        // test's script) is not run inside one of them.
        QTimer::singleShot(0, this, [this] { Start_Search_Thread(); });
        const int code = platform::runModal(*this);
        hide();
        // Closing ends a search still running; a Select that ended the run
        // is only finishing.
        if (Search_Running())
            Android_Stop_Modem_SRCH = 1;
        Wait_For_Threads();
        m_ticker.stop();
        Hide_Destroy_Modeless();
        // The finder's stop requests end with it: the next command layer user
        // (a run) must not find every command refused.
        Android_Stop_Modem_SRCH = 0;
        return code == 1 || code == 0;
    } catch (const std::exception &e) {
        Log_Android_Exception("Open_Ph_List_Wnd", e);
        return false;
    }
}

void Phone_List_Wnd::Begin_Pass_Controls()
{
    stop_btn->setEnabled(true);
    stop_btn->show();
    retry_btn->setEnabled(false);
    retry_btn->hide();
    _Progress->setRange(0, 100);
    _Progress->setValue(0);
    rsa_perm_label->show();
    response_label->hide();
    Show_And_Refresh_All_Connection_Label();
    startTimerThread();
}

bool Phone_List_Wnd::Start_Search_Thread()
{
    int expected = 0;
    if (tst_sms_th.load() == 1 || !ph_find_thread.compare_exchange_strong(expected, 1))
        return false;
    // The last search has handed back ph_find_thread: its end is near, and
    // the start waits for it.
    m_search_thread.start([this] { Find_And_Ph_Thread(); });
    return true;
}

void Phone_List_Wnd::Search_Android_Device_Function()
{
    if (Stop_Requested()) {
        Mark_Connecting_Status(QStringLiteral("Stopped"), QStringLiteral("A"));
        Set_Enable_Disable_On_Device_Seraching(true);
        return;
    }
    if (tst_sms_th.load() == 1 || Search_Running())
        return;
    Begin_Pass_Controls();
    if (!Start_Search_Thread())
        Set_Enable_Disable_On_Device_Seraching(true);
}

void Phone_List_Wnd::Find_And_Ph_Thread()
{
    try {
        while (Find_Android_Ph_List()) {
            // The hand-over: the next pass runs on this thread.
            Wait_While_Stop_Asked();
            bool again = false;
            On_Main([&] {
                if (Stop_Requested()) {
                    Mark_Connecting_Status(QStringLiteral("Stopped"), QStringLiteral("A"));
                    Set_Enable_Disable_On_Device_Seraching(true);
                    return;
                }
                Begin_Pass_Controls();
                again = true;
            });
            if (!again)
                break;
        }
    } catch (const std::exception &e) {
        Log_Android_Exception("Find_And_Ph_Thread", e);
        On_Main([this] { Set_Enable_Disable_On_Device_Seraching(true); });
    }
    On_Main([this] {
        Reload_List();
        ph_find_thread = 0;
        idPortList->scrollToTop();
        if (nsPortListData.isEmpty()) {
            test_sms_num->setEnabled(false);
            test_sms_send->setEnabled(false);
        } else {
            idPortList->selectRow(0);
        }
    });
}

void Phone_List_Wnd::Pause(int ms)
{
    platform::Clock::sleepForUnless(std::chrono::milliseconds(ms), Android_Stop_Modem_SRCH);
}

// A box or a new pass over the question would hide it, and the user could not
// answer it while passes go on.
void Phone_List_Wnd::Wait_While_Stop_Asked() const
{
    while (m_stop_asked.load() && !Stop_Requested())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool Phone_List_Wnd::Find_Android_Ph_List()
{
    Adb_Phone_Link &link = Phone_Link();
    const auto stoppedEnd = [this] {
        Mark_Connecting_Status(QStringLiteral("Stopped"), QStringLiteral("A"));
        On_Main([this] { Set_Enable_Disable_On_Device_Seraching(true); });
        return false;
    };
    const auto normalEnd = [this] {
        On_Main([this] {
            _Progress->setValue(0);
            rsa_perm_label->hide();
            Set_Enable_Disable_On_Device_Seraching(true);
        });
        return false;
    };
    if (Stop_Requested())
        return stoppedEnd();
    On_Main([this] {
        Set_Enable_Disable_On_Device_Seraching(false);
        nsPortListData.clear();
        m_listed_serial.clear();
        Reload_List();
        dev_info_label->setText(QStringLiteral("Status : "));
        idPortListsclview->hide();
    });
    link.Forget_Phone();
    QString out;
    if (!link.CheckConnection(out, true)) {
        if (Stop_Requested())
            return stoppedEnd();
        Pause(1000);
        On_Main([this] {
            m_ticker.stop();
            _Progress->setValue(0);
            rsa_perm_label->hide();
        });
        if (out == QLatin1String("MORE")) {
            Mark_Searching_Dev_Status(kFound, QStringLiteral("T"));
            return normalEnd();
        }
        if (Stop_Requested())
            return stoppedEnd();
        const QString device = Trim_Str(link.Android_Selected_Device());
        if (device.isEmpty()) {
            Mark_Searching_Dev_Status(QStringLiteral("Android Device "), QStringLiteral("C"));
            Pause(1000);
            Wait_While_Stop_Asked();
            if (Stop_Requested())
                return stoppedEnd();
            On_Main([this] {
                Open_android_connection_err_box_Thread(
                    {QStringLiteral("C"), QStringLiteral("Android device not found"),
                     QStringLiteral("1. Either USB Modem is not connected properly or,\n\n2. USB Debugging is not "
                                    "enabled or,\n\n3. ADB Drivers are not installed properly.")});
            });
            Pause(1000);
            return true;
        }
        if (device.contains(QLatin1String("unauthorized"), Qt::CaseInsensitive) ||
            device.contains(QLatin1String("authorizing"), Qt::CaseInsensitive)) {
            Mark_Searching_Dev_Status(kFound, QStringLiteral("T"));
            Mark_Wait_Permission_Status(QStringLiteral("User permissions"), QStringLiteral("C"));
            Pause(1000);
            Wait_While_Stop_Asked();
            if (Stop_Requested())
                return stoppedEnd();
            On_Main([this] {
                Open_android_connection_err_box_Thread(
                    {QStringLiteral("P"), QStringLiteral("Allow USB permissions on your mobile"),
                     QStringLiteral("Allow USB permissions from Pop-up message on your mobile screen.\n\nQOVA Software "
                                    "app may not connect until you allow required permissions.\n\nNote: Make sure "
                                    "your mobile screen is unlocked. If you do not see Permission message after "
                                    "several retries, try rebooting your mobile device.")});
            });
            Pause(1000);
            return true;
        }
        // An offline phone, one this computer may not use, a failed install:
        // the check has said so; no new pass.
        return normalEnd();
    }
    if (Stop_Requested())
        return stoppedEnd();
    Pause(1000);
    Mark_Searching_Dev_Status(kFound, QStringLiteral("T"));
    if (Stop_Requested())
        return stoppedEnd();
    Pause(2000);
    if (Stop_Requested())
        return stoppedEnd();
    Mark_Wait_Permission_Status(kWaiting, QStringLiteral("A"));
    const QString device = Trim_Str(link.Android_Selected_Device());
    link.Set_Android_Selected_Device(device);
    const QString serial = link.Phone_Serial();
    On_Main([&] {
        m_listed_serial = serial;
        Create_Device_List(QStringLiteral("Device"), device, QString(), QString(), false);
    });
    link.Send_Permission_Command_To_Phone();
    Mark_Wait_Permission_Status(QStringLiteral("User permissions done"), QStringLiteral("T"));
    Mark_Connecting_Status(QStringLiteral("Connecting"), QStringLiteral("A"));
    QList<PhonePropertyRow> properties;
    const Readout_Result read = Read_Phone_Properties(link, Android_Stop_Modem_SRCH, properties);
    if (read == Readout_Result::Stopped)
        return stoppedEnd();
    const QString serialNumber =
        Serial_Number_Value(link.ExecuteExternalFile(QStringLiteral("adb"), {QStringLiteral("get-serialno")}));
    On_Main([&] {
        for (const PhonePropertyRow &r : properties)
            Create_Device_List(r.COM_PORT, r.PORT_DETAL, r.PORT_STATUS, r.IMEI, r.State);
        Create_Device_List(QStringLiteral("Serial Number"), serialNumber, QString(), QString(), false);
    });
    Mark_Connecting_Status(QStringLiteral("Connected"), QStringLiteral("T"));
    Pause(1000);
    On_Main([this] {
        Hide_All_Connection_Label();
        dev_info_label->setText(QStringLiteral("Device Information : "));
        idPortListsclview->show();
    });
    return normalEnd();
}

// ---------------------------------------------------------------------------------------------
// Status lines

void Phone_List_Wnd::Mark_Searching_Dev_Status(const QString &text, const QString &kind)
{
    On_Main([&] { Mark_Searching_Dev_Status_THREAD({text, kind}); });
}

void Phone_List_Wnd::Mark_Wait_Permission_Status(const QString &text, const QString &kind)
{
    On_Main([&] { Mark_Wait_Permission_Status_THREAD({text, kind}); });
}

void Phone_List_Wnd::Mark_Connecting_Status(const QString &text, const QString &kind)
{
    On_Main([&] { Mark_Connecting_Status_THREAD({text, kind}); });
}

void Phone_List_Wnd::Set_Picture(QLabel *icon, const QString &kind)
{
    if (kind == QLatin1String("A"))
        Show_Android_Picture(icon, QStringLiteral("Arrow"), arrow_img);
    else if (kind == QLatin1String("C"))
        Show_Android_Picture(icon, QStringLiteral("cut_cross"), cross_img);
    else
        Show_Android_Picture(icon, QStringLiteral("Tick"), tick_img);
}

void Phone_List_Wnd::Mark_Searching_Dev_Status_THREAD(const QStringList &text_kind)
{
    m_status_box->show();
    const QString kind = text_kind.value(1);
    for (QLabel *l : {srch_dev_label, wait_perm_label, connecting_label})
        l->show();
    srch_dev_label->setEnabled(true);
    srch_dev_label->setText(Capitalised_Words(text_kind.value(0)));
    Set_Picture(srch_dev_icn, kind);
    srch_dev_icn->show();
    if (kind == QLatin1String("A")) {
        wait_perm_label->setText(kWaiting);
        wait_perm_label->setEnabled(false);
        wait_perm_icn->hide();
        connecting_label->setText(QStringLiteral("Connecting"));
        connecting_label->setEnabled(false);
        connecting_icn->hide();
    }
}

void Phone_List_Wnd::Mark_Wait_Permission_Status_THREAD(const QStringList &text_kind)
{
    m_status_box->show();
    wait_perm_label->show();
    wait_perm_icn->show();
    wait_perm_label->setEnabled(true);
    wait_perm_label->setText(Capitalised_Words(text_kind.value(0)));
    Set_Picture(wait_perm_icn, text_kind.value(1));
}

void Phone_List_Wnd::Mark_Connecting_Status_THREAD(const QStringList &text_kind)
{
    m_status_box->show();
    connecting_label->show();
    connecting_icn->setVisible(wait_perm_icn->isVisibleTo(this));
    connecting_label->setEnabled(true);
    connecting_label->setText(Capitalised_Words(text_kind.value(0)));
    Set_Picture(connecting_icn, text_kind.value(1));
}

void Phone_List_Wnd::Show_And_Refresh_All_Connection_Label()
{
    // The first line under way resets the two after it.
    Mark_Searching_Dev_Status_THREAD({QStringLiteral("Searching Android Device"), QStringLiteral("A")});
}

void Phone_List_Wnd::Hide_All_Connection_Label()
{
    for (QLabel *l : {srch_dev_icn, wait_perm_icn, connecting_icn, srch_dev_label, wait_perm_label, connecting_label})
        l->hide();
    response_label->hide();
    response_label->clear();
    m_status_box->hide();
}

void Phone_List_Wnd::Open_android_connection_err_box_Thread(const QStringList &kind_title_message)
{
    // A stop that came while the pass went here closes no window behind a box.
    if (Stop_Requested())
        return;
    And_Conn_Err *box = And_Conn_Err::defaultInstance();
    box->perm_or_connection = kind_title_message.value(0);
    box->box_title = kind_title_message.value(1);
    box->err_message_info = kind_title_message.value(2);
    box->Open_And_Conn_Error_Dialog();
}

// ---------------------------------------------------------------------------------------------
// The list

void Phone_List_Wnd::Create_Device_List(const QString &label, const QString &Port_Det, const QString &Port_stat,
                                        const QString &Port_IMEI, bool ExtState)
{
    if (Trim_Str(label).isEmpty())
        return;
    PhonePropertyRow r = Phone_Row(label, Port_Det);
    r.PORT_STATUS = Port_stat;
    r.IMEI = Port_IMEI;
    r.State = ExtState;
    nsPortListData.append(r);
    Reload_List();
}

void Phone_List_Wnd::Reload_List()
{
    m_model->reload();
    idPortList->viewport()->update();
}

QString Phone_List_Wnd::Get_Item_Text(int row, const QString &key)
{
    if (row < 0 || row >= nsPortListData.size())
        return QString(QLatin1String(""));
    return nsPortListData.at(row).value(key).toString();
}

QString Phone_List_Wnd::Get_Device_name_Detail() { return Device_Name_Of(nsPortListData); }

void Phone_List_Wnd::Sel_Dev_Detail_String_Creation()
{
    const QString text = Model_Details_Text(nsPortListData);
    std::lock_guard<std::mutex> lock(port_det_mutex);
    AND_Sel_Dev_Details = text;
}

// ---------------------------------------------------------------------------------------------
// Controls

void Phone_List_Wnd::Set_Enable_Disable_On_Device_Seraching(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{idPortList, _Search_Btn, _Select_Btn, _Cancel_Btn, test_sms_num,
                                                       test_sms_send, _chk_and_dev_status, mobil_dev_sel_btn})
        w->setEnabled(enable);
    _Progress->setValue(0);
    if (enable) {
        stop_btn->setEnabled(false);
        stop_btn->hide();
        retry_btn->show();
        retry_btn->setEnabled(true);
        m_ticker.stop();
    } else {
        stop_btn->setEnabled(true);
        stop_btn->show();
        retry_btn->hide();
    }
}

void Phone_List_Wnd::Show_Create_Modeless()
{
    test_sms_num->setEnabled(false);
    Show_Sheet(plz_wait_Window);
}

void Phone_List_Wnd::Hide_Destroy_Modeless()
{
    test_sms_num->setEnabled(!nsPortListData.isEmpty());
    Hide_Sheet(plz_wait_Window);
}

void Phone_List_Wnd::startTimerThread()
{
    m_ticker.start(this, [this] { Timer_Curr_Prg_Send_Modeless(); });
}

void Phone_List_Wnd::Timer_Curr_Prg_Send_Modeless() { update_sending_progress_bar(); }

void Phone_List_Wnd::update_sending_progress_bar() { Advance_Progress_Bar(_Progress); }

void Phone_List_Wnd::Execute_Run_Mode_Loop_Command()
{
    platform::serveEventsOnce(QEventLoop::ExcludeUserInputEvents);
}

void Phone_List_Wnd::controlTextDidChange(QLineEdit *field)
{
    if (field == test_sms_num)
        Cap_Test_Number_Field(test_sms_num);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void Phone_List_Wnd::Search_dev_Pressed()
{
    idPortListsclview->hide();
    if (tst_sms_th.load() == 1)
        return;
    Android_Stop_Modem_SRCH = 0;
    Search_Android_Device_Function();
}

void Phone_List_Wnd::Retry_Searching_pressed() { Search_dev_Pressed(); }

void Phone_List_Wnd::Stopmodem_Searching_pressed() { Android_Stop_Modem_SRCH = 1; }

void Phone_List_Wnd::Sel_Device_Pressed()
{
    if (tst_sms_th.load() == 1 || Job_Running())
        return;
    Android_Phone_Selected_Func();
}

void Phone_List_Wnd::Android_Phone_Selected_Func()
{
    try {
        if (nsPortListData.isEmpty()) {
            Show_MessageBox(kPhone_Not_Ready);
            idPortList->setFocus();
            return;
        }
        Check_And_Select();
    } catch (const std::exception &e) {
        Log_Android_Exception("Android_Phone_Selected_Func", e);
    }
}

void Phone_List_Wnd::Check_And_Select()
{
    Show_Create_Modeless();
    Android_Stop_Modem_SRCH = 0;
    const QString serial = m_listed_serial;
    const bool started = Start_Job([this, serial] {
        QString out;
        const bool ok = Phone_Link().CheckConnection(out, false, serial);
        if (!ok) {
            On_Main([this] { Hide_Destroy_Modeless(); });
            if (out != QLatin1String("MORE"))
                Show_MessageBox(kPhone_Not_Ready);
            return;
        }
        On_Main([this] {
            Publish_Selection(Selection_Name(Get_Device_name_Detail(), Phone_Link().Android_Selected_Device()),
                              Phone_Link().Phone_Serial());
            Hide_Destroy_Modeless();
            done(1);
        });
    });
    if (!started)
        Hide_Destroy_Modeless();
}

void Phone_List_Wnd::Publish_Selection(const QString &name, const QString &serial)
{
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = name;
        sel_port_bsd_str = name;
        AND_Sel_Dev_Serial = serial;
    }
    Sel_Dev_Detail_String_Creation();
}

void Phone_List_Wnd::Clear_Selection()
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    sel_port_name_str = QString(QLatin1String(""));
    sel_port_bsd_str = QString(QLatin1String(""));
    AND_Sel_Dev_Serial.clear();
    AND_Sel_Dev_Details = QString(QLatin1String(""));
}

void Phone_List_Wnd::ContinueOfflinePressed()
{
    try {
        if (tst_sms_th.load() == 1 || Job_Running())
            return;
        if (Search_Running()) {
            m_stop_asked = true;
            bool yes = false;
            try {
                yes = Show_YES_NO_MessageBox(QStringLiteral("\nTerminating the current process will stop scanning "
                                                            "connected device. Are you sure you want to continue?"));
            } catch (...) {
                m_stop_asked = false;
                throw;
            }
            // The stop is asked for before the held pass is let go.
            if (yes)
                Android_Stop_Modem_SRCH = 1;
            m_stop_asked = false;
            if (!yes)
                return;
            Show_Create_Modeless();
            // The pass ends at its next step (a running adb is killed).
            Wait_Until([this] { return !Search_Running(); }, QStringLiteral("Android phone finder"));
            Hide_Destroy_Modeless();
        }
        if (nsPortListData.isEmpty()) {
            Clear_Selection();
            done(0);
            return;
        }
        Android_Stop_Modem_SRCH = 0;
        const QString name = Selection_Name(Get_Device_name_Detail(), Get_Item_Text(0, QStringLiteral("PORT_DETAL")));
        if (!Show_YES_NO_MessageBox(QStringLiteral("Found Android Device [ ") + name +
                                    QStringLiteral(" ] connected to your computer.\n\nDo you want to select this "
                                                   "device for sending SMS?"))) {
            Clear_Selection();
            done(0);
            return;
        }
        Check_And_Select();
    } catch (const std::exception &e) {
        Log_Android_Exception("ContinueOfflinePressed", e);
    }
}

void Phone_List_Wnd::Chk_And_Dev_Status_Pressed()
{
    if (Job_Running())
        return;
    Android_Stop_Modem_SRCH = 0;
    Show_Create_Modeless();
    const bool started = Start_Job([this] {
        const QString text = Phone_Link().Get_Android_Device_Status();
        On_Main([this] { Hide_Destroy_Modeless(); });
        Show_MessageBox(text);
    });
    if (!started)
        Hide_Destroy_Modeless();
}

void Phone_List_Wnd::Mobile_Dev_Pressed()
{
    Clear_Selection();
    done(Back_Code);
}

bool Phone_List_Wnd::Start_Job(std::function<void()> work) { return Start_Android_Job(m_job, std::move(work)); }
