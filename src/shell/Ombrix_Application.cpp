#include "shell/Ombrix_Application.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "android/ui/Android_TroubleShooting.h"
#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/List_Import_Target.h"
#include "core/Records_Target.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "records/Record_Files.h"
#include "records/ui/Records_Import_Targets.h"
#include "shell/Mobile_Sel_Wnd.h"

#include <QPushButton>

bool Ombrix_Application::start()
{
    if (!delegate.awakeFromNib())
        return false;
    // What a killed copy of the application left behind: spreadsheet work
    // folders, and half-done rewrites of the data files.
    SpreadsheetWriter::Remove_Stale_Work_Folders();
    Remove_Stale_Rewrite_Copies(Ombrix_Data_Folder_Path);
    Remove_Stale_Rewrite_Copies(Exclusion_Folder_Path);
    gsmWindow.awakeFromNib();
    // The windows beneath the shell reach the two main windows only through
    // what is bound here.
    Set_List_Import_Targets(&gsmWindow, &delegate);
    Set_Records_Targets(&gsmWindow, &delegate);
    SMS_Sending::Bind_Modem_Window(&gsmWindow, &gsmWindow);
    Android_TroubleShooting::Bind_Device_Ticker([this] {
        return delegate._Device_Name_Ticker ? delegate._Device_Name_Ticker->text() : kNo_Device_Ticker;
    });
    Bind_Records_Import_Targets();
    // The modem-mode window runs the connection steps of the modem tools.
    gsmWindow.connection_info_Window = &modemDevices.connSteps;
    exclusionWizard.awakeFromNib();
    templates.Bind_Composers(gsmWindow._messageEdit, gsmWindow._Msg_char_count, delegate._messageEdit,
                             delegate._Msg_char_count);
    sheetMessages.awakeFromNib();
    gsmWindow.Dyn_Per_Excel_Window = &sheetMessages;
    delegate.Dyn_Per_Excel_Window = &sheetMessages;
    Set_List_Dialog_Targets(&gsmWindow, &delegate);
    delegate.applicationDidFinishLaunching();
    // The user chooses the kind of device first.
    Mobile_Sel_Wnd::defaultInstance()->Show_Chooser();
    return true;
}

Ombrix_Application::~Ombrix_Application()
{
    Set_List_Dialog_Targets(nullptr, nullptr);
    Set_List_Import_Targets(nullptr, nullptr);
    Set_Records_Targets(nullptr, nullptr);
    SMS_Sending::Bind_Modem_Window(nullptr, nullptr);
    Android_TroubleShooting::Bind_Device_Ticker(nullptr);
}
