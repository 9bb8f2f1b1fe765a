#pragma once
// What the list dialogs (fill, send-time fill, selected-rows, one-row editor,
// manual add) need of the main window whose list they change. Both main
// windows provide one; the dialogs act on the one of the current mode.
#include <QList>
#include <QString>

class List_Dialog_Target {
public:
    virtual ~List_Dialog_Target() = default;

    // Rows in table order (0 is the top row).
    virtual int Row_Count() const = 0;
    virtual QString Row_Number(int row) const = 0;
    virtual QString Row_Message(int row) const = 0;
    virtual void Replace_Row(int row, const QString &number, const QString &message) = 0;
    // How many rows hold exactly this number.
    virtual int Number_Count(const QString &number) const = 0;
    // The selected rows of the window's table, ascending.
    virtual QList<int> Selected_Rows() const = 0;
    // Reloads and redraws the table (and the count label).
    virtual void Reload_Table() = 0;

    // The window's import admission check and row insertion.
    virtual QString Num_Able_To_insert(const QString &candidate) = 0;
    virtual void Create_Num_Msg_List(const QString &number, const QString &message) = 0;
    // OmbrixAppDelegate::Check_Ph_Number with the test flag off: true when invalid.
    virtual bool Number_Invalid(const QString &number) const = 0;
    virtual bool Is_Excluded(const QString &number) const = 0;

    virtual QString Composer_Text() const = 0;
    virtual bool Skip_Duplicates_On() const = 0;
    virtual bool Exclusion_On() const = 0;
};

// The targets of the two modes (set by the main windows at start-up, by tests).
void Set_List_Dialog_Targets(List_Dialog_Target *modemWindow, List_Dialog_Target *androidWindow);
void Set_List_Dialog_Target(bool modemWindow, List_Dialog_Target *target);
List_Dialog_Target *List_Dialog_Target_Of(bool modemWindow);
// The target of the current main window (Current_Main_Window), none when no
// mode is chosen.
List_Dialog_Target *Current_List_Target();
