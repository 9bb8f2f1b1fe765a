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
#include <QStringList>
#include <functional>

class Ombrix_Main_Wnd;

// One file read on a worker thread whose values reach the main thread in
// batches of Intake_Batch_Size (at most two waiting, so the window repaints
// between them). Every file load of the program runs this way and counts in
// Intake_Loads_Running(); Exit stops them.
struct Batch_Load {
    // Worker thread: reads the file and hands every value, in order, to
    // keep(), which answers false once the load must stop. Its result goes to
    // done (an exception gives 0).
    std::function<int(const std::function<bool(QString &&)> &keep)> read;
    // Main thread: the next values, in order.
    std::function<void(const QStringList &values)> batch;
    // Main thread, after the last batch: read's result.
    std::function<void(int result)> done;
};
void Start_Batch_Load(Batch_Load load);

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
int Intake_Loads_Running();
// Serves main-thread calls until no load runs or the time (real ms) is up.
bool Intake_Wait_For_Loads(int timeoutMs);
// Exit raises the loaders' stop and waits for them (registered once).
void Register_Intake_Loader_Exit_Work();

// Numbers handed to the main thread per batch.
inline constexpr int Intake_Batch_Size = 50000;

QList<int> Intake_Selected_Rows(const Ombrix_Main_Wnd *w);
void Set_Ticker_Title(Ombrix_Main_Wnd *w, const QString &title);

// Device search steps shared with the mode chooser.
void Intake_Clear_Device_Selection(Ombrix_Main_Wnd *w);
bool Intake_Run_Device_Window(Ombrix_Main_Wnd *w);
void Intake_Show_Modem_Search_Outcome(Ombrix_Main_Wnd *w);
void Intake_Show_Android_Search_Outcome(Ombrix_Main_Wnd *w);
