#include "shell/OmbrixAppDelegate.h"

#include "android/ui/Send_Modeless.h"
#include "android/ui/Single_Shot_Modeless.h"
#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Number_File_Reader.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_sending/Engine_Table.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/Android_Send_Road.h"
#include "shell/Gsm_Ombrix_Wnd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

// Stays null until awakeFromNib has got past its resource folder check, and becomes null again
// when the window is destroyed.
OmbrixAppDelegate *Main_App_wnd = nullptr;

namespace {

// Set by the constructor, so defaultInstance() answers earlier than Main_App_wnd does. The last
// window constructed wins.
OmbrixAppDelegate *Ombrix_DefaultInstance = nullptr;
// Empty unless setTerminateHook was called; Exit_App then ends the event loop itself.
std::function<void()> g_terminate;
// Set once the exit question was answered Yes: the windows then close
// without asking again.
std::atomic<bool> g_exitConfirmed{false};
// How long Exit waits for running work to finish its current row.
constexpr int kExitWaitMs = 15000;

// Both values go in with one arg() call, so a "%1" inside the exception text is not replaced in
// turn. A what() of "disk full" in Exit_App is logged as "Exit_App: disk full".
void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

} // namespace

OmbrixAppDelegate::OmbrixAppDelegate(QWidget *parent) : Ombrix_Main_Wnd(parent)
{
    Ombrix_DefaultInstance = this;
    Fill_Engine_Table();
    prev_list_item = 0;
    setPrev_composer_msg(QString());
    setObjectName(QStringLiteral("SMScontrolPanel"));
    setWindowTitle(QStringLiteral("QOVA Ombrix for Android Phones"));

    Mobile_Connection_Gif = new QPushButton(tr("Connect Phone"));
    Mobile_Connection_Gif->setObjectName(QStringLiteral("Mobile_Connection_Gif"));
    Mobile_Connection_Gif->setFlat(true);

    // Two rows, the mode radios and then the buttons about them: in one row
    // the box alone would make the window wider than a 1024-pixel screen.
    auto *modes = new QGroupBox(tr("Android sending mode"));
    auto *rows = new QVBoxLayout(modes);
    auto *lay = new QHBoxLayout;
    auto *buttons = new QHBoxLayout;
    rows->addLayout(lay);
    rows->addLayout(buttons);
    _single_shot_mode_rd = new QRadioButton(tr("Single shot"), modes);
    _single_shot_mode_rd->setObjectName(QStringLiteral("_single_shot_mode_rd"));
    _one_by_one_mode_rd = new QRadioButton(tr("One by one"), modes);
    _one_by_one_mode_rd->setObjectName(QStringLiteral("_one_by_one_mode_rd"));
    _obo_STD_mode_rd = new QRadioButton(tr("Standard"), modes);
    _obo_STD_mode_rd->setObjectName(QStringLiteral("_obo_STD_mode_rd"));
    _obo_CLSC_mode_rd = new QRadioButton(tr("Classic"), modes);
    _obo_CLSC_mode_rd->setObjectName(QStringLiteral("_obo_CLSC_mode_rd"));
    auto *main = new QButtonGroup(modes);
    main->addButton(_single_shot_mode_rd);
    main->addButton(_one_by_one_mode_rd);
    auto *sub = new QButtonGroup(modes);
    sub->addButton(_obo_STD_mode_rd);
    sub->addButton(_obo_CLSC_mode_rd);
    lay->addWidget(_single_shot_mode_rd);
    lay->addWidget(_one_by_one_mode_rd);
    lay->addSpacing(12);
    lay->addWidget(_obo_STD_mode_rd);
    lay->addWidget(_obo_CLSC_mode_rd);
    lay->addStretch(1);
    _obo_STD_mode_rd->setChecked(true);
    Make_Android_Send_Road(buttons);

    Build_Common_Controls(Mobile_Connection_Gif, modes);

    connect(_single_shot_mode_rd, &QRadioButton::clicked, this, [this] { Single_Shot_Mode_Radio(); });
    connect(_one_by_one_mode_rd, &QRadioButton::clicked, this, [this] { One_By_One_Mode_Radio(); });
    connect(_obo_STD_mode_rd, &QRadioButton::clicked, this, [this] { obo_STD_Mode_Radio(); });
    connect(_obo_CLSC_mode_rd, &QRadioButton::clicked, this, [this] { obo_CLSC_Mode_Radio(); });
    connect(Mobile_Connection_Gif, &QPushButton::clicked, this, [this] { Search_All_Modem(); });
    connect(_sent_btn, &QPushButton::clicked, this, [this] { Send_SMS_Btn(); });
    Make_Intake_Dialogs();
    resize(1000, 680);
}

OmbrixAppDelegate::~OmbrixAppDelegate()
{
    // A run still going ends first: it uses the window.
    m_send_road.reset();
    // Each global is cleared only if it still points to this window, so destroying an older
    // instance does not unregister a newer one.
    if (Ombrix_DefaultInstance == this)
        Ombrix_DefaultInstance = nullptr;
    if (Main_App_wnd == this)
        Main_App_wnd = nullptr;
}

OmbrixAppDelegate *OmbrixAppDelegate::defaultInstance() { return Ombrix_DefaultInstance; }

// The hook is static and outlives the window. Passing an empty function brings back the default
// ending.
void OmbrixAppDelegate::setTerminateHook(std::function<void()> hook) { g_terminate = std::move(hook); }

// Start-up ----------------------------------------------------------------------

bool OmbrixAppDelegate::awakeFromNib()
{
    // The flag belongs to the process, not the window. Left true from an earlier exit in the same
    // process, it would make Exit_App return at once.
    g_exitConfirmed = false;
    Load_Common_Controls();
    {
        // Both port arrays are emptied under one lock, so a thread holding port_det_mutex never
        // finds just one of them cleared. The block ends the lock before any message box can open
        // below.
        std::lock_guard<std::mutex> lock(port_det_mutex);
        port_val_str_array.clear();
        port_det_str_array.clear();
    }
    // The resource folder is installed read-only: it must be there and readable.
    const QFileInfo resources(platform::Paths::resourceFolder());
    // On Unix a folder needs the read right to be listed and the execute right to be entered, so
    // both are tested. Returning here leaves Main_App_wnd unset.
    if (!resources.isDir() || !resources.isReadable() || !resources.isExecutable()) {
        Show_MessageBox(QStringLiteral("Can not access Ombrix Data file."));
        return false;
    }
    Set_Data_Paths();
    Create_Folder(Created_Resource_Path);
    _Msg_TypeComboBox->setCurrentIndex(1);
    Check_Path_And_Create_Files();
    // Records written to a folder that cannot take them would be lost
    // without a word.
    if (const QString problem = Data_Folder_Problem(); !problem.isEmpty()) {
        // The log entry gets the problem on one line, the message box keeps its line breaks.
        // Start-up goes on after the warning; only the resource folder check ends it.
        Show_NSLog_Message(QString(problem).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        Show_MessageBox(problem);
    }
    Empty_Troubleshoot_File();
    send_modls_wnd = Send_Modeless::defaultInstance();
    single_shot_send_modls_wnd = Single_Shot_Modeless::defaultInstance();
    Main_App_wnd = defaultInstance();
    // One-by-one standard, as AND_SMS_sending_mode starts.
    _single_shot_mode_rd->setChecked(false);
    // No handler runs for these calls, so AND_SMS_sending_mode keeps the value it already had.
    _one_by_one_mode_rd->setChecked(true);
    _Delayed_Delivry_Chk->setEnabled(true);
    return true;
}

void OmbrixAppDelegate::applicationDidFinishLaunching()
{
    Set_Text_Change_Notification();
    // With no modem window there is nothing to show, yet this window is still hidden;
    // Ombrix_Application::start() opens the device chooser next.
    if (GSM_App_wnd) {
        GSM_App_wnd->show();
        GSM_App_wnd->raise();
        GSM_App_wnd->activateWindow();
    }
    hide();
    gsm_and_none = 1;
}

void OmbrixAppDelegate::Set_Text_Change_Notification() { Attach_Text_Handlers(); }

// Exit ------------------------------------------------------------------------------

void OmbrixAppDelegate::Exit_App()
{
    try {
        // Once confirmed, the way out is under way: an Exit pressed or a
        // window closed while running work winds down asks nothing.
        if (g_exitConfirmed)
            return;
        if (!Show_YES_NO_MessageBox(QStringLiteral("\nDo you really want to exit from 'QOVA Ombrix for USB Modems'?")))
            return;
        g_exitConfirmed = true;
        // Running work stops after its current row and closes its ports.
        Stop_Modem_SRCH = 1;
        // The stop flag is raised before this wait so that adb runs, which poll it through
        // Android_Stop_Modem_SRCH, can end within the 15000 ms allowed.
        Stop_All_Work(kExitWaitMs);
        Kill_ADB_Server();
        if (g_terminate)
            g_terminate();
        else
            // Not quit(): that closes every window first, and a window or
            // sheet that refuses its close would cancel an exit already
            // confirmed.
            QCoreApplication::exit(0);
    } catch (const std::exception &e) {
        logFailure("Exit_App", e);
    }
}

bool OmbrixAppDelegate::Exit_Confirmed() { return g_exitConfirmed; }

// Before confirmation the event is ignored and true tells the caller to ask. Even after a Yes,
// that first close stays refused: the window goes away because the application ends, not because
// of this event.
bool OmbrixAppDelegate::Close_Asks_Exit(QCloseEvent *event)
{
    if (g_exitConfirmed) {
        event->accept();
        return false;
    }
    // Closing asks the exit question; No keeps the window open.
    event->ignore();
    return true;
}

void OmbrixAppDelegate::Exit_Btn() { Exit_App(); }

void OmbrixAppDelegate::windowWillClose() { Exit_App(); }

void OmbrixAppDelegate::closeEvent(QCloseEvent *event)
{
    if (Close_Asks_Exit(event))
        windowWillClose();
}

void OmbrixAppDelegate::Kill_ADB_Server() {}

void OmbrixAppDelegate::Write_In_Troubleshoot_File(const QString &text)
{
    // A failed write is logged and goes no further, so callers need not guard against exceptions
    // derived from std::exception.
    try {
        Append_Troubleshoot_File(text);
    } catch (const std::exception &e) {
        logFailure("Write_In_Troubleshoot_File", e);
    }
}

// Services ---------------------------------------------------------------------------

void OmbrixAppDelegate::Main_Thread_Messgae(const QString &text)
{
    platform::UiServices::current().information(text);
}

void OmbrixAppDelegate::Main_Thread_Messgae_Yes_No(const QString &text)
{
    // The answer is handed over in yes_no_msg_val, not returned. Clearing it first keeps an
    // earlier Yes from standing in for this question's answer.
    yes_no_msg_val = 0;
    if (platform::UiServices::current().question(text))
        yes_no_msg_val = 1;
}

// A file URL gives its local path, and a URL without a scheme, such as one holding just
// /tmp/a.csv, gives that path. Any other scheme gives a null string, which callers have to expect.
QString OmbrixAppDelegate::Convert_Path_From_URL(const QUrl &url) const
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.path();
    return QString();
}

int OmbrixAppDelegate::Get_OS_Version() const { return 1404; }

int OmbrixAppDelegate::Check_Ph_Number(const QString &number, bool test_flag) const
{
    try {
        return Check_Ph_Number_Rule(number, test_flag);
    } catch (const std::exception &e) {
        logFailure("Check_Ph_Number", e);
        // A number whose check failed counts as invalid, since 1 means invalid here.
        return 1;
    }
}

void OmbrixAppDelegate::assign_format_skip_exclude_var() { Reset_Import_Counts(); }

QString OmbrixAppDelegate::format_skip_exclude_str() const { return Import_Counts_Summary(); }

// Reads the templates file anew on each call and compares line by line, with case counting. A file
// that cannot be opened holds no duplicates, so the answer is false.
bool OmbrixAppDelegate::Check_Duplicate_Template(const QString &message) const
{
    try {
        const QString wanted = Trim_Str(message);
        QFile f(Templates_Path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QString t = Replace_Sent_Item_and_Template_Seprator_With_New_Line(line);
            // A file ending in a line break splits into one extra empty piece: "a\nb\n" gives "a",
            // "b" and "". Skipping empty lines keeps an empty message from matching it.
            if (!t.isEmpty() && t == wanted)
                return true;
        }
        return false;
    } catch (const std::exception &e) {
        logFailure("Check_Duplicate_Template", e);
        return false;
    }
}

// Sending-mode radios -------------------------------------------------------------------

void OmbrixAppDelegate::Single_Shot_Mode_Radio()
{
    // The values are 0 for single shot, 1 for one by one standard and 3 for one by one classic.
    AND_SMS_sending_mode = 0;
    _single_shot_mode_rd->setChecked(true);
    _one_by_one_mode_rd->setChecked(false);
    // Delayed delivery is not offered in single shot mode, so it is switched off as well as
    // disabled. Index -1 leaves both combos with no selection.
    _Delayed_Delivry_Chk->setChecked(false);
    _Delayed_Delivry_Chk->setEnabled(false);
    _delayed_time_combo->setEnabled(false);
    _delayed_msg_count_combo->setEnabled(false);
    _delayed_time_combo->setCurrentIndex(-1);
    _delayed_msg_count_combo->setCurrentIndex(-1);
    _obo_STD_mode_rd->setEnabled(false);
    _obo_CLSC_mode_rd->setEnabled(false);
}

void OmbrixAppDelegate::One_By_One_Mode_Radio()
{
    if (!_obo_CLSC_mode_rd->isChecked() && AND_SMS_sending_mode != 3)
        AND_SMS_sending_mode = 1;
    _single_shot_mode_rd->setChecked(false);
    _one_by_one_mode_rd->setChecked(true);
    if (AND_SMS_sending_mode != 3)
        _obo_STD_mode_rd->setChecked(true);
    else
        _obo_CLSC_mode_rd->setChecked(true);
    _obo_STD_mode_rd->setEnabled(true);
    _obo_CLSC_mode_rd->setEnabled(true);
    // Undoes only the disabling done by Single_Shot_Mode_Radio: the box stays unchecked and its
    // two combos are left as they are.
    _Delayed_Delivry_Chk->setEnabled(true);
}

void OmbrixAppDelegate::obo_STD_Mode_Radio()
{
    AND_SMS_sending_mode = 1;
    _obo_STD_mode_rd->setChecked(true);
}

void OmbrixAppDelegate::obo_CLSC_Mode_Radio()
{
    // The mode is stored before the message appears, so the box only informs and offers no way
    // back; the user has to pick Standard to return.
    AND_SMS_sending_mode = 3;
    _obo_CLSC_mode_rd->setChecked(true);
    Show_MessageBox(QStringLiteral(
        "Information:\n\nYou have selected 'Classic Mode' for sending Messages.\n\nSome Devices may not support "
        "non-English (Unicode) or Special character based SMS using this mode.\n\nIf you are facing difficulties in "
        "sending SMS using 'Classic Mode', please select 'Standard Mode'."));
}
