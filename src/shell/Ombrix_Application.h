#pragma once
// The application's windows and its start-up order: the shared progress
// windows, the Android-mode window (the application delegate) and the
// modem-mode window are made, loaded, and launched.
#include "android/ui/Send_Modeless.h"
#include "android/ui/Single_Shot_Modeless.h"
#include "modem_devices/ui/Modem_Device_Windows.h"
#include "records/ui/Exclusion_Wizard.h"
#include "records/ui/Sent_Items.h"
#include "records/ui/Templates.h"
#include "sheet_import/ui/Excel_Dynamic_Msg.h"
#include "sheet_import/ui/Import_Excel.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/OmbrixAppDelegate.h"

class Ombrix_Application {
public:
    Ombrix_Application() = default;
    ~Ombrix_Application();
    Ombrix_Application(const Ombrix_Application &) = delete;
    Ombrix_Application &operator=(const Ombrix_Application &) = delete;

    // The load steps and the launch. False when the application must end
    // (the resource folder cannot be read; the user has been told).
    bool start();

    Send_Modeless sendProgress;
    Single_Shot_Modeless singleShotProgress;
    OmbrixAppDelegate delegate;
    Gsm_Ombrix_Wnd gsmWindow;
    Modem_Device_Windows modemDevices;
    Exclusion_Wizard exclusionWizard;
    Sent_Items sentItems;
    Templates templates;
    Import_Excel sheetImport;
    Excel_Dynamic_Msg sheetMessages;
};
