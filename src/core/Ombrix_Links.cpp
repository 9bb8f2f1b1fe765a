#include "core/Ombrix_Links.h"

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"

#include <QFileInfo>

QString Support_Mail_Url(const QString &supportAddress, const QString &productName)
{
    QString url = QStringLiteral("mailto:") + supportAddress + QStringLiteral("?subject= Support Question: ") + productName
        + QStringLiteral("&body=Dear Customer Support,%0d%0a%0d%0aI am having Difficulties in using ") + productName
        + QStringLiteral(".%0d%0a%0d%0aMy order ID is (required):%0d%0a%0d%0aOperating system of my Computer is:"
                         "%0d%0a%0d%0aI am trying to use following Mobile device with QOVA Software:%0d%0a%0d%0a"
                         "Manufacturer:%0d%0aModel:%0d%0a%0d%0aMore Details of problem with screenshot (if any):");
    url = Trim_Str(url);
    url.replace(QStringLiteral("\r\n"), QStringLiteral("%0A"));
    url.replace(QStringLiteral("\n"), QStringLiteral("%0A"));
    url.replace(QStringLiteral(" "), QStringLiteral("%20"));
    url.replace(QStringLiteral("\""), QStringLiteral("%22"));
    return url;
}

void Open_Link(const QString &url)
{
    const auto logged = [url] { Show_NSLog_Message(QStringLiteral("The desktop did not open %1").arg(url)); };
    if (!platform::UiServices::current().openWithDesktopWatched(url, logged))
        logged();
}

void Open_File_With_Desktop(const QString &path)
{
    const auto tell = [path] {
        Show_MessageBox(QStringLiteral("No program on this computer could open the file:\n%1").arg(path));
    };
    if (!platform::UiServices::current().openWithDesktopWatched(path, tell))
        tell();
}

void Open_Help_Document()
{
    const QString folder = Resource_Path.isEmpty() ? platform::Paths::resourceFolder() : Resource_Path;
    const QString path = folder + QStringLiteral("/") + QStringLiteral("Help.pdf");
    if (QFileInfo(path).isFile())
        Open_File_With_Desktop(path);
    else
        Show_MessageBox(QStringLiteral("Help file does not exist!")); // shown one line lower
}

void Open_Support_Mail_Program()
{
    // Without a mail program the link would do nothing visible: the user is
    // told, with the address to write to.
    const QString address = QString::fromLatin1(Ombrix_Links::Support_Address);
    const QString url = Support_Mail_Url(address, SW_Name);
    const auto tell = [url, address] {
        Show_NSLog_Message(QStringLiteral("The desktop did not open %1").arg(url));
        Show_MessageBox(QStringLiteral("No program on this computer could open a new mail to:\n%1").arg(address));
    };
    if (!platform::UiServices::current().openWithDesktopWatched(url, tell))
        tell();
}

void Copy_To_Clipboard_And_Tell(const QString &text)
{
    platform::UiServices::current().setClipboardText(text);
    Show_MessageBox(QStringLiteral("Text copied successfully."));
}
