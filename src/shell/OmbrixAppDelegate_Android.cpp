// The Android-mode window's Android operations: the run sheets and the
// failure questions, and the command layer under the names the windows use.
#include "android/Adb_Phone_Link.h"
#include "android/ui/Android_Mode_Help.h"
#include "android/ui/File_Creation_Fail.h"
#include "android/ui/File_Creation_Fail_SS.h"
#include "android/ui/Send_Modeless.h"
#include "android/ui/Single_Shot_Modeless.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/Serve_Events.h"
#include "shell/OmbrixAppDelegate.h"

#include <QWidget>
#include <QWindow>
#include <exception>

// Sheets ----------------------------------------------------------------------------------------

void OmbrixAppDelegate::Show_Create_Modeless_With_Handle(QWidget *window, QWidget *parent)
{
    try {
        if (!window)
            return;
        // Modal to the parent window without becoming its child: the sheets
        // live as long as the application, not as long as that window.
        window->setWindowModality(Qt::WindowModal);
        if (parent && !window->parentWidget()) {
            window->winId();
            if (QWindow *handle = window->windowHandle())
                handle->setTransientParent(parent->window()->windowHandle());
        }
        if (parent && !window->isVisible()) {
            // Over the middle of the window it belongs to, as a sheet would be.
            window->adjustSize();
            window->move(parent->window()->frameGeometry().center() - window->rect().center());
        }
        window->show();
        window->raise();
    } catch (const std::exception &e) {
        Show_MessageBox(QString::fromUtf8(e.what()));
    }
}

void OmbrixAppDelegate::Hide_Destroy_Modeless_With_Handle(QWidget *window, QWidget *)
{
    if (window)
        window->hide();
}

void OmbrixAppDelegate::Show_Single_Shot_Modeless()
{
    platform::runOnMainThread([this] { Show_Create_Modeless_With_Handle(single_shot_send_modls_wnd, this); }, false);
}

void OmbrixAppDelegate::Hide_Single_Shot_Modeless()
{
    platform::runOnMainThread([this] { Hide_Destroy_Modeless_With_Handle(single_shot_send_modls_wnd); }, true);
}

void OmbrixAppDelegate::Show_One_By_One_Modeless()
{
    platform::runOnMainThread([this] { Show_Create_Modeless_With_Handle(send_modls_wnd, this); }, false);
}

void OmbrixAppDelegate::Hide_One_By_One_Modeless()
{
    platform::runOnMainThread(
        [this] {
            try {
                if (send_modls_wnd)
                    send_modls_wnd->Reset_For_Next_Run();
            } catch (const std::exception &e) {
                Show_NSLog_Message(QStringLiteral("Hide_One_By_One_Modeless: %1").arg(QString::fromUtf8(e.what())));
            }
            Hide_Destroy_Modeless_With_Handle(send_modls_wnd);
        },
        true);
}

void OmbrixAppDelegate::Execute_Run_Mode_Loop_Command()
{
    if (platform::isMainThread())
        platform::serveEventsOnce(QEventLoop::ExcludeUserInputEvents);
}

// Modal boxes ------------------------------------------------------------------------------------

namespace {
// Runs the box modally on the main thread, the caller waiting; returns its code.
int Run_Box(QDialog *box)
{
    int code = 0;
    platform::runOnMainThread(
        [&] {
            code = platform::runModal(*box);
            box->hide();
        },
        true);
    return code;
}
} // namespace

void OmbrixAppDelegate::Open_Android_Help_Msg_Window()
{
    platform::runOnMainThread([this] { if (!Android_Mode_Help_Wnd) Android_Mode_Help_Wnd = new Android_Mode_Help(this); },
                              true);
    Run_Box(Android_Mode_Help_Wnd);
}

int OmbrixAppDelegate::Open_ss_Error_Msg_Window()
{
    platform::runOnMainThread(
        [this] { if (!File_Creat_Fail_SS_wnd) File_Creat_Fail_SS_wnd = new File_Creation_Fail_SS(this); }, true);
    SS_Error_Rerult = Run_Box(File_Creat_Fail_SS_wnd);
    return SS_Error_Rerult;
}

int OmbrixAppDelegate::Open_One_By_One_Error_Msg_Window()
{
    platform::runOnMainThread([this] { if (!File_Creat_Fail_wnd) File_Creat_Fail_wnd = new File_Creation_Fail(this); },
                              true);
    O_B_O_Error_Rerult = Run_Box(File_Creat_Fail_wnd);
    return O_B_O_Error_Rerult;
}

// The command layer ------------------------------------------------------------------------------

QString OmbrixAppDelegate::ExecuteExternalFile(const QString &file_name, const QStringList &args)
{
    return Phone_Link().ExecuteExternalFile(file_name, args);
}

QString OmbrixAppDelegate::Get_Android_Device_List() { return Phone_Link().Get_Android_Device_List(); }

QString OmbrixAppDelegate::Get_Android_Device() { return Phone_Link().Get_Android_Device(); }

bool OmbrixAppDelegate::Check_More_Than_One_Android_Device(bool unused)
{
    return Phone_Link().Check_More_Than_One_Android_Device(unused);
}

bool OmbrixAppDelegate::CheckConnection(QString &out, bool install_apk)
{
    // Without install (a run, a selection) the phone must be the chosen one.
    return Phone_Link().CheckConnection(out, install_apk, install_apk ? QString() : Selected_Phone_Serial());
}

QString OmbrixAppDelegate::Get_Android_Device_Status() { return Phone_Link().Get_Android_Device_Status(); }

QString OmbrixAppDelegate::Check_Command_Response_Is_Valid(const QString &reply) const
{
    return Adb_Phone_Link::Check_Command_Response_Is_Valid(reply);
}

QString OmbrixAppDelegate::Android_Device_Details(const QString &line) const
{
    return Adb_Phone_Link::Android_Device_Details(line);
}

bool OmbrixAppDelegate::Save_File_To_Phone_Storage(const QString &name, bool write_in_log)
{
    return Phone_Link().Save_File_To_Phone_Storage(name, write_in_log);
}

QString OmbrixAppDelegate::Send_DEL_File_Command_To_ADB(const QString &name)
{
    return Phone_Link().Send_DEL_File_Command_To_ADB(name);
}

QString OmbrixAppDelegate::Send_DEL_File_Command_To_Phone() { return Phone_Link().Send_DEL_File_Command_To_Phone(); }

QString OmbrixAppDelegate::Send_Permission_Command_To_Phone() { return Phone_Link().Send_Permission_Command_To_Phone(); }

QString OmbrixAppDelegate::Send_AN_MSG_Command(const QString &number, const QString &message, bool test_msg)
{
    return Phone_Link().Send_AN_MSG_Command(number, message, test_msg);
}

bool OmbrixAppDelegate::Find_Error_In_Stat_Activity(const QString &output) const
{
    return Adb_Phone_Link::Find_Error_In_Stat_Activity(output);
}

QString OmbrixAppDelegate::Get_Date_Time_Val() const { return Adb_Phone_Link::Get_Date_Time_Val(); }
