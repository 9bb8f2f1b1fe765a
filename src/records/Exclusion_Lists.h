#pragma once
// The exclusion wizard's list work that needs no window: the reading behind
// a number load (a list's file or an imported file), renaming and deleting
// saved lists, and the export of a list's numbers. The rules of the files
// themselves, and the order of their steps, are in records/Exclusion_Files.h.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "records/Exclusion_Files.h"

class ExclusionList;

// The outcomes of a number load's reading, as the load hands them on.
enum Exclusion_Load_Result {
    Exclusion_Load_Failed = 0,
    Exclusion_Load_Read = 1,
    Exclusion_Load_No_Text = 2,
    Exclusion_Load_Unreadable = 3
};

// The worker side of a number load: every number of a list file, or every
// admitted number of an imported TXT, CSV or RTF file, handed to keep() in
// order until it answers false. An empty path is Unreadable.
int Read_Exclusion_Load(const QString &path, bool import, const std::function<bool(QString &&)> &keep);

// The first entry named `from` takes the name `to`; false when none is.
bool Rename_First_Name(QStringList &names, const QString &from, const QString &to);

// Renames a saved list over its files. `index` is every list as the window
// holds it; the applied-lists file keeps what it holds, only the name
// changes there. On success `renamed` is the index with the new name. False,
// with nothing changed, when either name has no number file path, the old
// list has no file or the new name's is taken, or a name file could not be
// written.
bool Rename_Exclusion_List(const QString &oldName, const QString &newName, const QStringList &index,
                           QStringList &renamed);

// Deletes the lists at the rows of `index` (ascending, as a selection gives
// them): each leaves the index and the first entry of its name in `applied`,
// and both lists are changed to what is left; then the files follow (see
// Delete_Exclusion_List_Files).
Exclusion_Delete Delete_Exclusion_Lists(QStringList &index, QStringList &applied, const QList<int> &rows);

// The file an export of a list's numbers writes: the confirmed name as it is
// for a workbook (".xlsx"), otherwise with ".txt" unless it ends so.
QString Exclusion_Export_Path(const QString &confirmed);
// Writes the numbers to that file, a workbook or the text export, replacing
// an old file by rename. False when writing failed.
bool Write_Exclusion_Export(const QString &path, const ExclusionList &numbers);
