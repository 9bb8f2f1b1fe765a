// The finder's send test: one test message to the typed number in each of
// the three Android sending modes, each naming its mode and the phone's
// model, on the finder's job thread behind the please-wait sheet.
#include "android/ui/Phone_List_Wnd.h"

#include "android/Android_Mode_Test.h"
#include "android/Android_Run.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Devices_Ui.h"

#include <QLineEdit>
#include <QTableView>
#include <exception>

namespace {

// "Message Sending Process Completed." only when all three went out.
QString Outcome_Text(const QList<QPair<QString, Mode_Test_Case>> &cases)
{
    int sent = 0;
    QString failures;
    for (const auto &c : cases) {
        if (c.second.sent)
            ++sent;
        else
            failures += QStringLiteral("\n\n") + c.first + QStringLiteral(": ") + c.second.failed_step;
    }
    if (sent == cases.size())
        return kSending_Completed;
    return QStringLiteral("Message sending test ended with errors.") + failures +
           QStringLiteral("\n\n%1 of %2 test messages went out.").arg(sent).arg(cases.size());
}

} // namespace

void Phone_List_Wnd::Send_Test_SMS_Pressed()
{
    if (tst_sms_th.load() == 1)
        return;
    if (nsPortListData.isEmpty()) {
        Show_MessageBox(QStringLiteral("Device list is empty."));
        idPortList->setFocus();
        return;
    }
    Android_Stop_Modem_SRCH = 0;
    tst_sms_th = 1;
    Send_Test_SMS_Thread();
}

void Phone_List_Wnd::Send_Test_SMS_Thread()
{
    try {
        const QString number = Trim_Str(test_sms_num->text());
        // The checks need no phone: they run before the test's thread.
        if (!Test_Number_Is_Valid(number)) {
            Show_Message_Focus(kInvalid_Test_Number, test_sms_num);
            tst_sms_th = 0;
            return;
        }
        const QString model = Get_Device_name_Detail();
        const QString serial = m_listed_serial;
        Show_Create_Modeless();
        const bool started = Start_Job([this, number, model, serial] {
            try {
                Android_Send_Test_SMS_fun_With_All_Case(number, model, serial);
            } catch (const std::exception &e) {
                Show_NSLog_Message(QStringLiteral("Android_Send_Test_SMS_fun_With_All_Case: %1").arg(QString::fromUtf8(e.what())));
                On_Main([this] { Hide_Destroy_Modeless(); });
            }
            tst_sms_th = 0;
        });
        if (!started) {
            Hide_Destroy_Modeless();
            tst_sms_th = 0;
        }
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Send_Test_SMS_Thread: %1").arg(QString::fromUtf8(e.what())));
        tst_sms_th = 0;
    }
}

void Phone_List_Wnd::Android_Send_Test_SMS_fun_With_All_Case(const QString &number, const QString &model,
                                                             const QString &serial)
{
    Adb_Phone_Link &link = Phone_Link();
    QString out;
    if (!link.CheckConnection(out, false, serial)) {
        On_Main([this] { Hide_Destroy_Modeless(); });
        if (out != QLatin1String("MORE"))
            Show_MessageBox(kPhone_Not_Ready);
        return;
    }
    link.Send_DEL_File_Command_To_Phone();
    const QString folder = Created_Resource_Path;
    QList<QPair<QString, Mode_Test_Case>> cases;
    cases.append({kSingle_Shot_Mode_Name,
                  Single_Shot_Test_Case(link, folder, number, Mode_Test_Text(kSingle_Shot_Mode_Name, model), false)});
    cases.append({kStandard_Mode_Name,
                  Standard_Test_Case(link, folder, number, Mode_Test_Text(kStandard_Mode_Name, model))});
    cases.append({kClassic_Mode_Name, Classic_Test_Case(link, number, Mode_Test_Text(kClassic_Mode_Name, model))});
    On_Main([this] { Hide_Destroy_Modeless(); });
    Show_MessageBox(Outcome_Text(cases));
}
