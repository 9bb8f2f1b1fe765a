// The modem-mode window's send road. Placeholder until the sending run lands:
// the Send button only says so in the log.
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Text_Functions.h"

void Gsm_Ombrix_Wnd::Send_SMS_Btn() { Send_SMS_BY_Multi_Port(); }

void Gsm_Ombrix_Wnd::Send_SMS_BY_Multi_Port()
{
    Show_NSLog_Message(QStringLiteral("Modem sending is not available in this build"));
}

void Gsm_Ombrix_Wnd::GSM_Chk_Port_And_Send_Msg() {}

void Gsm_Ombrix_Wnd::close_all_ports() {}
