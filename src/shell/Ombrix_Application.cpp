#include "shell/Ombrix_Application.h"

#include "shell/List_Dialog_Target.h"

bool Ombrix_Application::start()
{
    if (!delegate.awakeFromNib())
        return false;
    gsmWindow.awakeFromNib();
    modemDevices.Bind(gsmWindow);
    Set_List_Dialog_Targets(&gsmWindow, &delegate);
    delegate.applicationDidFinishLaunching();
    return true;
}

Ombrix_Application::~Ombrix_Application() { Set_List_Dialog_Targets(nullptr, nullptr); }
