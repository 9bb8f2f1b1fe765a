#include "core/List_Dialog_Target.h"

#include "core/Globals.h"

namespace {
List_Dialog_Target *g_modem = nullptr;
List_Dialog_Target *g_android = nullptr;
} // namespace

void Set_List_Dialog_Targets(List_Dialog_Target *modemWindow, List_Dialog_Target *androidWindow)
{
    g_modem = modemWindow;
    g_android = androidWindow;
}

void Set_List_Dialog_Target(bool modemWindow, List_Dialog_Target *target)
{
    (modemWindow ? g_modem : g_android) = target;
}

List_Dialog_Target *List_Dialog_Target_Of(bool modemWindow) { return modemWindow ? g_modem : g_android; }

List_Dialog_Target *Current_List_Target()
{
    switch (gsm_and_none.load()) {
    case 1: return g_modem;
    case 2: return g_android;
    default: return nullptr;
    }
}
