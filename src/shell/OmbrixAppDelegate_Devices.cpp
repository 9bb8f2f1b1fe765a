// The delegate's operation that the modem tools define.
#include "shell/OmbrixAppDelegate.h"

#include "core/Text_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"

#include <exception>

QString OmbrixAppDelegate::Get_Sel_Port_Details(const QString &path, const QString &det_title) const
{
    try {
        return Get_Sel_Port_Value(path, det_title);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Get_Sel_Port_Details: %1").arg(QString::fromUtf8(e.what())));
        return QString(QLatin1String(""));
    }
}
