#pragma once
// What the sheet import dialog and the spreadsheet message wizard do alike:
// their file field, and with their workbook the sheet list they fill from
// it, the header read of the sheet the user chooses, and the box that tells
// a workbook or sheet that cannot be read.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "EXCEL_XLSX/Sheet_Read.h"
#include "sheet_import/ui/Sheet_Import_Work.h"

class Column_Choice_List;
class QComboBox;
class QLineEdit;
class QObject;
class QTableView;
class QWidget;

// A choice the user makes in the combo box goes to `chosen`; the changes the
// dialog makes while `filling` is set do not.
void Connect_User_Choice(QComboBox *combo, QObject *context, const bool &filling, std::function<void(int index)> chosen);

// The dialogs' file field: it shows the path Browse or the opener chose and
// takes no typing, so it looks like a display (the window's background, no
// Tab stop) rather than a field that ignores what is typed in it.
void Show_As_Read_Only(QLineEdit *field);

// The dialogs' column list ("ColList") over `list`, its tick column as wide
// as its title.
QTableView *Make_Column_Choice_Table(Column_Choice_List *list, QWidget *parent);

// The first sheet the workbook shows (the first one when all are hidden).
int First_Shown_Sheet(const Loaded_Sheets &sheets);
// The sheets of a loaded workbook into the sheet list, `filling` set while
// it changes, and the one at `current` shown (-1: none). False, and nothing
// listed, when the workbook holds no sheet that can be read (sheets.fault).
bool Fill_Sheet_List(QComboBox *list, bool &filling, const Loaded_Sheets &sheets, int current);

// Reads the header of sheet `index` (from 0), the chosen sheet from then on
// (Excel_Sheet_Number): `read` gets the header, `unreadable` the fault when
// the sheet cannot be read.
void Read_Chosen_Header(Sheet_Import_Work &work, int index, std::function<void(Workbook_Fault fault)> unreadable,
                        std::function<void(const Sheet_Header &header)> read);

// The user is told that the workbook at `path`, or its chosen sheet, cannot
// be read, and why; a failure to tell is logged.
void Tell_Unreadable(const QString &path, Workbook_Fault fault);
