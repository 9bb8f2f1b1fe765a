#pragma once
// The program's shared file and message-box functions (widget-free: callable
// from the engine and from every worker thread).
#include <QString>

// The information box: one "OK" button, the text one line lower. From any
// thread; shown on the main thread, one box at a time, and the caller waits
// until it is closed.
void Show_MessageBox(const QString &text);
// The question box, text as given, "Yes" the default button: 1 for "Yes",
// 0 for "No". From any thread, like Show_MessageBox; every caller receives the
// answer of its own box. yes_no_msg_val mirrors the last answer.
bool Show_YES_NO_MessageBox(const QString &text);
// Answers every box still waiting to be shown with "No"/closed: for the way
// out, so no worker stays blocked on a box.
void Cancel_Pending_Message_Boxes();

// True, doing nothing, when anything exists at the path; otherwise creates the
// folder with its missing parents (private to the user, 0700) and returns
// whether that worked.
bool Create_Folder(const QString &path);
// Removes the item at the path (a folder with its contents; a symbolic link
// itself, never what it points to) when the user may delete it; a failed
// removal is not reported.
void Delete_File(const QString &path);

// Sets the paths of the data folder and its files below the application
// support folder (once, at start-up): Created_Resource_Path, the data folder
// "OMBRIX_DATA", its files and TRBLSHOOT_FILE_PATH.
void Set_Data_Paths();
// Creates what is missing of the data folder (0700) and its empty files
// (0600); an existing file is never changed. Safe from any thread.
void Check_Path_And_Create_Files();
// Why the data folder cannot hold the records ("" when it can): which path
// is in the way and what is wrong with it. Checked after the files were made.
QString Data_Folder_Problem();
// Empties the troubleshooting log (created when missing): at start-up only.
void Empty_Troubleshoot_File();
// Appends UTF-8 text to the troubleshooting log; nothing when it cannot be
// opened. Safe from any thread.
void Append_Troubleshoot_File(const QString &text);
