#include "core/Main_Windows.h"

#include "core/Globals.h"

Main_Window Current_Main_Window()
{
    switch (gsm_and_none.load()) {
    case 1: return Main_Window::Modem;
    case 2: return Main_Window::Android;
    default: return Main_Window::None;
    }
}
