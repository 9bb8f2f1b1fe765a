#pragma once
// The Android phone finder. This build has no debug-bridge search: opening
// the finder says so and reports that no phone could be searched for.
#include <QObject>

class Phone_List_Wnd : public QObject {
    Q_OBJECT
public:
    static Phone_List_Wnd *defaultInstance();

    // Resets the chosen phone's details (AND_Sel_Dev_Details becomes ""), then
    // tells the user the search is not available; NO: no phone was chosen and
    // the finder did not run, so the caller lets the user choose again.
    bool Open_Ph_List_Wnd();
};
