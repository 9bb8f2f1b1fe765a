#include "shell/Ombrix_Application.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "records/Record_Files.h"
#include "shell/Mobile_Sel_Wnd.h"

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
    // The modem-mode window runs the connection steps of the modem tools.
    gsmWindow.connection_info_Window = &modemDevices.connSteps;
    exclusionWizard.awakeFromNib();
    templates.Bind_Composers(&gsmWindow, &delegate);
    sheetMessages.awakeFromNib();
    gsmWindow.Dyn_Per_Excel_Window = &sheetMessages;
    delegate.Dyn_Per_Excel_Window = &sheetMessages;
    Set_List_Dialog_Targets(&gsmWindow, &delegate);
    delegate.applicationDidFinishLaunching();
    // The user chooses the kind of device first.
    Mobile_Sel_Wnd::defaultInstance()->Show_Chooser();
    return true;
}

Ombrix_Application::~Ombrix_Application() { Set_List_Dialog_Targets(nullptr, nullptr); }
