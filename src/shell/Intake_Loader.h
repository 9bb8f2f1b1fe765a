#pragma once
// The main windows' file loader and the helpers their list tools share.
//
// A load reads, decodes, splits and cleans the file on a worker thread; the
// numbers that pass the validity rule go to the main thread in batches, where
// the duplicate and exclusion tests and the row insertion run in file order
// and the table and count label are refreshed once per batch. At most a few
// batches are in flight, so the window repaints between them.
#include <QList>
#include <QString>

#include "core/Batch_Load.h"

class Ombrix_Main_Wnd;

// The answers of the common start of the loading buttons.
enum { Intake_Stop = -1, Intake_Append = 0, Intake_Clear_First = 1 };
// A pending typed number stops; the number field is emptied; a non-empty
// list asks the load question.
int Intake_Common_Start(Ombrix_Main_Wnd *w);

// Starts loading a TXT, CSV or RTF file into the window's list (main thread).
// With clearFirst the list is emptied only once the file has been read, so a
// file that fails leaves it as it was.
void Intake_Start_Load(Ombrix_Main_Wnd *w, const QString &path, bool clearFirst);
bool Intake_Load_Running(const Ombrix_Main_Wnd *w);

QList<int> Intake_Selected_Rows(const Ombrix_Main_Wnd *w);
void Set_Ticker_Title(Ombrix_Main_Wnd *w, const QString &title);

// Device search steps shared with the mode chooser.
void Intake_Clear_Device_Selection(Ombrix_Main_Wnd *w);
bool Intake_Run_Device_Window(Ombrix_Main_Wnd *w);
void Intake_Show_Modem_Search_Outcome(Ombrix_Main_Wnd *w);
void Intake_Show_Android_Search_Outcome(Ombrix_Main_Wnd *w);
