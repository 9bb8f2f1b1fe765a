// The finder's send test. Stand-in until the Android runs land: it says that
// test messages cannot be sent yet.
#include "android/Phone_List_Wnd.h"

#include "shell/Shared_Functions.h"

#include <QTableView>

void Phone_List_Wnd::Send_Test_SMS_Pressed()
{
    if (tst_sms_th.load() == 1)
        return;
    if (nsPortListData.isEmpty()) {
        Show_MessageBox(QStringLiteral("Device list is empty."));
        idPortList->setFocus();
        return;
    }
    Show_MessageBox(QStringLiteral("Sending test messages is not available in this version."));
}
