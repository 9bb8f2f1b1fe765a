#pragma once
// What an import of sheet rows needs of the main window whose list it fills
// (the sheet import dialog and the spreadsheet message wizard). Both main
// windows provide one; the shell binds them at start-up.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Main_Windows.h"
#include "core/Recipient_List.h"

class List_Import_Target {
public:
    virtual ~List_Import_Target() = default;

    virtual RecipientList *nsListDataObject() const = 0;
    // The list's row count noted before an import.
    virtual int Prev_List_Item() const = 0;
    virtual void Set_Prev_List_Item(int count) = 0;
    // The rest of the window's admission for numbers already cleaned and
    // tested on the reading thread, then the rows at the top of the list.
    virtual int Insert_Admitted_Rows(const QStringList &numbers, const QString &message) = 0;
    virtual int Insert_Admitted_Rows(const QList<RecipientRow> &rows) = 0;
    virtual void Reload_Table() = 0;
    virtual void Update_List_Count() = 0;
    virtual QString Composer_Text() const = 0;
};

inline void Set_List_Import_Targets(List_Import_Target *modemWindow, List_Import_Target *androidWindow)
{
    Main_Window_Targets<List_Import_Target>::Set(modemWindow, androidWindow);
}
inline List_Import_Target *List_Import_Target_Of(bool modemWindow)
{
    return Main_Window_Targets<List_Import_Target>::Of(modemWindow);
}
// The target of the current main window, none when no mode is chosen.
inline List_Import_Target *Current_List_Import_Target() { return Main_Window_Targets<List_Import_Target>::Current(); }
