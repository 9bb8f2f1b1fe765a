#pragma once
// What the records windows (sent items, the exclusion wizard) need of the
// main window of the current mode. Both main windows provide one; the shell
// binds them at start-up.
#include <QString>

#include "core/Main_Windows.h"

class RecipientList;

class Records_Target {
public:
    virtual ~Records_Target() = default;

    virtual RecipientList *nsListDataObject() const = 0;
    // The load question before rows go into a non-empty list: 1 clear the
    // list first, 0 append, anything else abandon.
    virtual int Ask_Load_Question() = 0;
    // The window's import admission check and row insertion.
    virtual QString Num_Able_To_insert(const QString &candidate) = 0;
    virtual void Create_Num_Msg_List(const QString &number, const QString &message) = 0;
    virtual void Reload_Table() = 0;
    virtual void Update_List_Count() = 0;
    // The exclusion rows again from the applied exclusion lists.
    virtual void Fill_Exclusion_Num_List() = 0;
};

inline void Set_Records_Targets(Records_Target *modemWindow, Records_Target *androidWindow)
{
    Main_Window_Targets<Records_Target>::Set(modemWindow, androidWindow);
}
// The target of the current main window, none when no mode is chosen.
inline Records_Target *Current_Records_Target() { return Main_Window_Targets<Records_Target>::Current(); }
