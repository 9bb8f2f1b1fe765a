#pragma once
// The modem tool windows as the application loads them: one of each, alive
// as long as the application. The modem-mode window runs the connection
// steps through its connection_info_Window.
#include "modem_devices/ui/Automated_GSM_Sending.h"
#include "modem_devices/ui/GSM_DEV_Conn_Step_Wnd.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "modem_devices/ui/Selected_Device_Details_GSM.h"

struct Modem_Device_Windows {
    GSM_DEV_Conn_Step_Wnd connSteps;
    GSM_Device_List_Wnd deviceList;
    Selected_Device_Details_GSM settingsWindow;
    Automated_GSM_Sending testWindow;
};
