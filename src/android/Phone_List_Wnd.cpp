#include "android/Phone_List_Wnd.h"

#include "shell/Globals.h"
#include "shell/Shared_Functions.h"

Phone_List_Wnd *Phone_List_Wnd::defaultInstance()
{
    static Phone_List_Wnd *instance = new Phone_List_Wnd;
    return instance;
}

bool Phone_List_Wnd::Open_Ph_List_Wnd()
{
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        AND_Sel_Dev_Details = QString();
    }
    Show_MessageBox(QStringLiteral("Searching for Android phones is not available in this version.\n\n"
                                   "Please use a USB modem to send messages."));
    return false;
}
