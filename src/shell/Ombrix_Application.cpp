#include "shell/Ombrix_Application.h"

bool Ombrix_Application::start()
{
    if (!delegate.awakeFromNib())
        return false;
    gsmWindow.awakeFromNib();
    modemDevices.Bind(gsmWindow);
    delegate.applicationDidFinishLaunching();
    return true;
}
