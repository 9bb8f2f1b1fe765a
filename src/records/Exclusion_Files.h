#pragma once
// The exclusion list files, without windows: the two name files
// (AppExclusion.QOVA, the applied lists; Exclusion/ExListIndex.QOVA, every
// list) and one number file Exclusion/<name>.QOVA per list. UTF-8, one item
// per line, every line ended by a line feed.
//
// Every reader and writer of a list name goes through the one name check
// here, so a name read back from a name file ("../../x", a control
// character, "ExListIndex") never reaches a file operation, and every
// number-file path stays inside the Exclusion folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class ExclusionList;

// --- names ---------------------------------------------------------------------

// The longest list name, in UTF-16 units: typed names are cut to it, and a
// longer name read back from a name file is no list name.
inline constexpr int Exclusion_Name_Cap = 50;

// The character rule of list names: no UTF-16 unit below 32 or from 128 to
// 255, none of / \ ? % * | " < > :.
bool Exclusion_Name_Chars_Valid(const QString &name);

enum class Exclusion_Name_Fault { None, Empty, Invalid, Reserved };
// The name rules that need no list: not empty, at most 50 units, the
// character rule, not "ExListIndex", and a number file inside the Exclusion
// folder. The name is taken as given (callers trim first: a name with edge
// blanks is Invalid).
Exclusion_Name_Fault Check_Exclusion_Name(const QString &name);
// "Please enter exclusion list name.", "Please enter a valid name.",
// "Please enter the another name."; "" for None.
QString Exclusion_Name_Fault_Text(Exclusion_Name_Fault fault);
inline const char *const Exclusion_Name_Taken_Text = "Entered exclusion list name already exists.";

// The number file of a list; "" when the name fails Check_Exclusion_Name.
QString Exclusion_List_File_Path(const QString &name);

// The names of a name file in file order: each line trimmed; blank lines,
// names that fail the name check and repeats are left out. Invalid UTF-8
// reads as replacement characters. *ok is false when a file exists at the
// path but cannot be read (a missing file is an empty list).
QStringList Read_Exclusion_Names(const QString &path, bool *ok = nullptr);
// Each name and a line feed, UTF-8.
QByteArray Exclusion_Lines_Bytes(const QStringList &lines);
// Rewrites a name file whole (temporary file renamed over it, only when the
// content changed). False when it could not be written.
bool Write_Exclusion_Names(const QString &path, const QStringList &names);
// Appends one name and a line feed, first adding the missing final line feed.
bool Append_Exclusion_Name(const QString &path, const QString &name);

// --- number files ----------------------------------------------------------------
//
// A number file is only ever read, written, linked or unlinked when it is a
// regular file: a link at its place is neither followed nor replaced, so no
// list operation reaches a file outside the Exclusion folder. It is never
// written in place either: a save replaces it whole by rename, so two names
// that share one file (the moment of a rename) never see a half-written list.

enum class Exclusion_File_Read { Read, Missing, Unreadable };
// Calls each() with every trimmed, non-empty line of the file, in order,
// until it returns false. Missing: nothing at the path. Unreadable: a link,
// not a regular file, over the file-size cap, or a read error; nothing is
// handed over then.
Exclusion_File_Read Read_Exclusion_Numbers(const QString &path, const std::function<bool(QString &&)> &each);
// The bytes of a number file: each number and a line feed.
QByteArray Exclusion_Number_File_Bytes(const ExclusionList &numbers);
// Writes a number file whole (temporary file renamed over it, only when the
// content changed); false when a link or anything but a regular file is there.
bool Write_Exclusion_Numbers(const QString &path, const ExclusionList &numbers);

// True when a regular file is at the path (a link or a folder is not one).
bool Is_Exclusion_List_File(const QString &path);
// Creates the file empty (0600) when nothing is there; true when a regular
// file is there afterwards. An existing file is not changed; a link is not
// followed.
bool Create_Exclusion_List_File(const QString &path);
// Removes the file when it is a regular file; anything else at the path (a
// folder named like a list file, a link) is left alone. True when nothing
// regular is left there.
bool Remove_Exclusion_List_File(const QString &path);
// Gives the regular file at `from` the second name `to` as well (a hard link;
// a complete copy where the file system has none), never replacing what is
// there, unless what is there already holds the same bytes (the link of a
// rename that was cut short). False when the source is no regular file or
// `to` is taken.
bool Link_Exclusion_List_File(const QString &from, const QString &to);

// --- the operations of the wizard that change files ------------------------------
//
// Each keeps the rule that at every instant, a kill included, every name in
// the name files names a number file that holds its list.

// Saving a new list: its number file first, then its name appended to the
// index. False when either failed (a number file made for it goes again).
bool Save_New_Exclusion_List(const QString &name, const ExclusionList &numbers);

// A name file's content before and after an operation.
struct Exclusion_Name_File_Change {
    QString path;
    QStringList before;
    QStringList after;
};
// Renaming a saved list: its number file linked under the new name, then the
// name files rewritten in the order given, and only then the old name
// unlinked. A name file that cannot be written undoes the earlier ones and
// the link. False (nothing changed) when the old file is no regular file,
// the new name is taken or a write failed.
bool Rename_Exclusion_List_Files(const QString &from, const QString &to,
                                 const QList<Exclusion_Name_File_Change> &nameFiles);

enum class Exclusion_Delete { Done, Applied_Not_Written, Index_Not_Written };
// Deleting lists: the applied-lists file, then the index written with what
// is left, and only then the number files of the deleted lists unlinked
// (those that neither file still names).
Exclusion_Delete Delete_Exclusion_List_Files(const QStringList &applied, const QStringList &index,
                                             const QStringList &deleted);
