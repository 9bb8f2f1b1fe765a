#include "core/List_Dialog_Target.h"

#include "core/Main_Windows.h"

using Targets = Main_Window_Targets<List_Dialog_Target>;

void Set_List_Dialog_Targets(List_Dialog_Target *modemWindow, List_Dialog_Target *androidWindow)
{
    Targets::Set(modemWindow, androidWindow);
}

void Set_List_Dialog_Target(bool modemWindow, List_Dialog_Target *target) { Targets::Set(modemWindow, target); }

List_Dialog_Target *List_Dialog_Target_Of(bool modemWindow) { return Targets::Of(modemWindow); }

List_Dialog_Target *Current_List_Target() { return Targets::Current(); }
