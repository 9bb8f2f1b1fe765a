#include "shell/Intake_Loader.h"

#include "core/Globals.h"
#include "core/Number_File_Reader.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "shell/Ombrix_Main_Wnd.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>

#include <exception>
#include <memory>

namespace {

QSet<const Ombrix_Main_Wnd *> g_busy; // main thread only

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

struct Load_Job {
    QPointer<Ombrix_Main_Wnd> window; // main thread only
    QString message;
    bool clearFirst = false;
    bool cleared = false;            // main thread only
    RecipientList::Taken_Rows saved; // the rows cleared, main thread only
};

// Main thread: "clear the list first" takes effect once the file was read.
void clearIfAsked(Load_Job &job, Ombrix_Main_Wnd &w)
{
    if (job.clearFirst && !job.cleared) {
        job.saved = w.nsListDataObject()->takeAll();
        job.cleared = true;
    }
}

// Main thread: the duplicate and exclusion tests and the insertion of one batch.
void applyBatch(Load_Job &job, const QStringList &numbers)
{
    Ombrix_Main_Wnd *w = job.window.data();
    if (!w)
        return;
    try {
        clearIfAsked(job, *w);
        w->Insert_Admitted_Rows(numbers, job.message);
    } catch (const std::exception &e) {
        logFailure("Load_Num_Func", e);
    }
}

void finishLoad(Load_Job &job, bool readOk)
{
    Ombrix_Main_Wnd *w = job.window.data();
    if (!w)
        return;
    try {
        if (readOk)
            clearIfAsked(job, *w);
        const int n = w->nsListDataObject()->count();
        // A file that brought no number leaves the list as it was.
        if (n == 0 && !job.saved.empty())
            w->nsListDataObject()->restore(std::move(job.saved));
        job.saved = {};
        w->Hide_Destroy_Modeless();
        if (!readOk)
            Show_MessageBox(Load_Failure_Text());
        else if (n == 0 || n == w->prev_list_item)
            Show_MessageBox(Import_Summary_Text(TOT_PROC, TOT, SKPD, EXLD));
    } catch (const std::exception &e) {
        logFailure("Load_Num_Func", e);
    }
    // Load_NUM_Thread's end: the table reloaded, Send enabled again.
    w->Reload_Table();
    w->Update_List_Count();
    w->_sent_btn->setEnabled(true);
    g_busy.remove(w);
}

// The loader thread's reading: the admitted numbers and the counters.
int readNumbers(const QString &path, const std::function<bool(QString &&)> &keep)
{
    Number_File_Counts counts;
    if (Read_Admissible_Numbers(path, keep, &counts) != Number_File_Read::Read)
        return 0;
    TOT_PROC += counts.readable;
    TOT += counts.admitted;
    return 1;
}

} // namespace

void Intake_Start_Load(Ombrix_Main_Wnd *w, const QString &path, bool clearFirst)
{
    auto job = std::make_shared<Load_Job>();
    job->window = w;
    // Every row of this load gets the composer text as it is now.
    job->message = w->_messageEdit->toPlainText();
    job->clearFirst = clearFirst;
    g_busy.insert(w);
    w->_sent_btn->setEnabled(false);
    w->prev_list_item = clearFirst ? 0 : w->nsListDataObject()->count();
    TOT_PROC = 0;
    TOT = 0;
    SKPD = 0;
    EXLD = 0;
    w->Show_Create_Modeless();
    Batch_Load load;
    load.read = [path](const std::function<bool(QString &&)> &keep) { return readNumbers(path, keep); };
    load.batch = [job](const QStringList &numbers) { applyBatch(*job, numbers); };
    load.done = [job](int result) { finishLoad(*job, result == 1); };
    Start_Batch_Load(std::move(load));
}

bool Intake_Load_Running(const Ombrix_Main_Wnd *w) { return g_busy.contains(w); }
