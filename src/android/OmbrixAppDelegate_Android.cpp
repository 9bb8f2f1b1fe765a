// The Android-mode window's send road. Placeholder until the Android run
// lands: the Send button only says so in the log.
#include "shell/OmbrixAppDelegate.h"
#include "shell/Text_Functions.h"

#include <QWidget>

void OmbrixAppDelegate::Send_SMS_Btn() { Send_SMS_Func_Android(); }

void OmbrixAppDelegate::Send_SMS_Func_Android()
{
    Show_NSLog_Message(QStringLiteral("Android sending is not available in this build"));
}

void OmbrixAppDelegate::Show_Create_Modeless_With_Handle(QWidget *window, QWidget *parent)
{
    if (!window)
        return;
    if (parent && window->parentWidget() != parent)
        window->setParent(parent, window->windowFlags() | Qt::Sheet);
    window->setWindowModality(Qt::WindowModal);
    window->show();
}

void OmbrixAppDelegate::Hide_Destroy_Modeless_With_Handle(QWidget *window, QWidget *)
{
    // The window is kept for the next showing, and the second parameter is not used.
    if (window)
        window->hide();
}
