// The main windows' list tools (loading, export, clearing, the fill and edit
// dialogs, device tickers, help). Placeholders until those tools land: each
// button only says so in the log.
#include "shell/Ombrix_Main_Wnd.h"
#include "shell/Text_Functions.h"

namespace {
void notYet(const char *what)
{
    Show_NSLog_Message(QStringLiteral("%1 is not available in this build").arg(QLatin1String(what)));
}
} // namespace

void Ombrix_Main_Wnd::Load_Number() { notYet("Load_Number"); }
void Ombrix_Main_Wnd::Excel_Msg_Load_Btn() { notYet("Excel_Msg_Load_Btn"); }
void Ombrix_Main_Wnd::Export_Btn() { notYet("Export_Btn"); }
void Ombrix_Main_Wnd::Clear_Sel_Btn() { notYet("Clear_Sel_Btn"); }
void Ombrix_Main_Wnd::Clear_All_Btn() { notYet("Clear_All_Btn"); }
void Ombrix_Main_Wnd::Reset_Btn() { notYet("Reset_Btn"); }
void Ombrix_Main_Wnd::Fill_Msg_Btn() { notYet("Fill_Msg_Btn"); }
void Ombrix_Main_Wnd::Update_Sel_Msgs_Btn() { notYet("Update_Sel_Msgs_Btn"); }
void Ombrix_Main_Wnd::Manually_Add_Btn() { notYet("Manually_Add_Btn"); }
void Ombrix_Main_Wnd::Sent_Item_Btn() { notYet("Sent_Item_Btn"); }
void Ombrix_Main_Wnd::View_Templates_Btn() { notYet("View_Templates_Btn"); }
void Ombrix_Main_Wnd::View_ExclusionWizrd_Btn() { notYet("View_ExclusionWizrd_Btn"); }
void Ombrix_Main_Wnd::Help_Btn() { notYet("Help_Btn"); }
void Ombrix_Main_Wnd::Contact_Btn() { notYet("Contact_Btn"); }
void Ombrix_Main_Wnd::Search_All_Modem() { notYet("Search_All_Modem"); }
void Ombrix_Main_Wnd::No_Device_Ticker_Click() { notYet("No_Device_Ticker_Click"); }
void Ombrix_Main_Wnd::Open_Sel_Dev_Details_Window() { notYet("Open_Sel_Dev_Details_Window"); }

void Ombrix_Main_Wnd::Set_Attributed_String_for_dev_sel_ticker() {}

void Ombrix_Main_Wnd::Edit_One_Row(int) { notYet("Edit_One_Row"); }

void Ombrix_Main_Wnd::Make_Intake_Dialogs() {}
