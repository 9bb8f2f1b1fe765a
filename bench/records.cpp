// The records windows with a million rows, beside the main window's load of
// a million-number TXT file in the same run:
//  - a sent-items file of 1,000,000 records (about 120 MB) opened in the
//    sent-items window, and a templates file of 1,000,000 distinct lines in
//    the templates window: time until the first rows show, until all rows
//    are there, the longest time the event loop went without turning, and
//    the peak memory of the load;
//  - closing without a change (nothing may be written), Clear all of the
//    million rows, and a close after one row was removed (the whole file
//    rewritten) with its own peak memory beside the load's.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Bench_Support.h"
#include "core/Batch_Load.h"
#include "core/Globals.h"
#include "platform/Paths.h"
#include "platform/ui/ModalRun.h"
#include "records/Record_Files.h"
#include "records/Record_Lists.h"
#include "records/ui/Sent_Items.h"
#include "records/ui/Templates.h"
#include "shell/Ombrix_Application.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Sets the size of each test in this program: the numbers loaded, the sent records and the
// template lines, so the timings can be compared row for row.
constexpr int kRows = 1000000;

// Freed memory goes back to the system first, so a peak is that of the step
// measured, not of the heap an earlier step left behind.
void resetPeakTrimmed()
{
    malloc_trim(0);
    // Writing 5 to clear_refs lowers VmHWM to the current resident size, so the trim has to come
    // first; otherwise freed but still resident pages would become the floor of the next peak.
    bench::resetPeak();
}

// A snapshot of a file, taken before and after a step to tell whether the step wrote it. A file
// replaced by a new one shows in the inode, one rewritten in place in the modification time. If
// stat fails all fields stay zero, so two snapshots of an absent file compare equal.
struct File_Id {
    ino_t ino = 0;
    long long mtimeNs = 0;
    long long size = 0;
    static File_Id of(const QString &path)
    {
        struct stat st {};
        File_Id id;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            id.ino = st.st_ino;
            // Seconds and nanoseconds are joined in one 64-bit figure, so two writes within the
            // same second still differ: 2 s and 5 ns become 2000000005.
            id.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
            id.size = st.st_size;
        }
        return id;
    }
    bool operator==(const File_Id &o) const { return ino == o.ino && mtimeNs == o.mtimeNs && size == o.size; }
};

// Times one load into a window opened through its button: the window's
// script waits for its rows, measures, then runs `after` and closes.
struct Load_Figures {
    long startKb = 0;
    // Stays -1 when no row was seen while the load was still running, for instance when the whole
    // load ended between two polls; report() then prints -1.0 ms.
    double firstRowsMs = -1;
    double allRowsMs = 0;
    qint64 longestGapMs = 0;
    long peakKb = 0;
    int rows = 0;
};

// The script is registered first, then the clocks start and openIt() opens the window. The script
// does its measuring while openIt() is still on the stack, so f is filled by the time it is
// returned. It holds references to the locals here, which is why it is cleared before the function
// ends.
Load_Figures timeWindowLoad(const char *className, Records_Window &window, const std::function<int()> &rowCount,
                            const std::function<void()> &openIt, const std::function<void()> &after)
{
    Load_Figures f;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    // restart() returns the milliseconds since the previous tick and starts counting again. With a
    // 5 ms interval an idle loop gives about 5, while a slot that blocks for 40 ms gives about 40.
    QObject::connect(&ticker, &QTimer::timeout, [&] { f.longestGapMs = std::max(f.longestGapMs, sinceTick.restart()); });
    QElapsedTimer t;
    platform::setModalScript(QString::fromLatin1(className), [&](QDialog &) {
        while (window.Current_Load_State() == Records_Window::Load_State::Loading) {
            if (f.firstRowsMs < 0 && rowCount() > 0)
                f.firstRowsMs = double(t.nsecsElapsed()) / 1e6;
            // Returns after about 5 ms, or sooner when nothing is pending, so the load state and
            // the first row are checked again at short intervals.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
        }
        f.allRowsMs = double(t.nsecsElapsed()) / 1e6;
        // The ticker stops and the peak is read before after() runs, so a slow close or clear does
        // not count towards the load's figures.
        ticker.stop();
        f.peakKb = bench::peakKb();
        f.rows = rowCount();
        // Calling an empty std::function throws, so a caller with nothing to do after the load may
        // pass an empty one.
        if (after)
            after();
        // Runs whatever after() did, so a window whose rows were only cleared is closed as well.
        window.reject();
    });
    resetPeakTrimmed();
    f.startKb = bench::rssKb();
    // Started before openIt(), so both row times include opening the window and not just reading
    // the file.
    t.start();
    sinceTick.start();
    ticker.start();
    openIt();
    platform::clearModalScript(QString::fromLatin1(className));
    return f;
}

void report(const char *what, const Load_Figures &f)
{
    std::printf("%s: first rows %.1f ms  all %d rows %.3f s  longest event-loop gap %lld ms  peak RSS %.1f MB "
                "(%.1f MB before it)\n",
                what, f.firstRowsMs, f.rows, f.allRowsMs / 1000.0, static_cast<long long>(f.longestGapMs),
                double(f.peakKb) / 1024.0, double(f.startKb) / 1024.0);
}

// Timed from a quiet disk: what earlier steps wrote is flushed first.
double timeMs(const std::function<void()> &fn)
{
    ::sync();
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The local QFile closes on return, which hands its buffered bytes to the system before the
    // caller takes a File_Id or starts a load.
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Builds the records by index, so every call gives the same bytes. Record 3 has the number
// +447900000003, the date 01/03/2026 and the status "+CMS ERROR: 38". The day moves on every
// 50,000 records and reaches 20 at the last one. Half the records carry the first status text, a
// quarter each of the other two.
QByteArray sentItemsFile()
{
    static const char *statuses[] = {"Message sent successfully.", "Message sent successfully.",
                                     "Message sent to device.", "+CMS ERROR: 38"};
    QByteArray all;
    // A record takes 107 to 119 bytes, about 115 MB in all, so the array does not have to grow and
    // copy itself.
    all.reserve(125 * 1000 * 1000);
    char buf[256];
    for (int i = 0; i < kRows; ++i) {
        const int n = std::snprintf(buf, sizeof buf,
                                    "\x07+4479%08d\x0BHello customer %07d, your order is ready for collection "
                                    "today.\x07%02d/03/2026\x0B%s\n",
                                    i, i, 1 + (i / 50000) % 28, statuses[i % 4]);
        all.append(buf, n);
    }
    return all;
}

// The seven-digit index makes each line distinct and all of them 72 bytes long, about 72 MB
// together.
QByteArray templatesFile()
{
    QByteArray all;
    all.reserve(70 * 1000 * 1000);
    char buf[160];
    for (int i = 0; i < kRows; ++i) {
        const int n = std::snprintf(buf, sizeof buf,
                                    "Template %07d: please confirm your appointment for tomorrow morning.\n", i);
        all.append(buf, n);
    }
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    bench::Bench_Ui ui;
    auto app = bench::Start_Bench_App(dir, ui);
    gsm_and_none = 1;
    Gsm_Ombrix_Wnd &w = app->gsmWindow;
    w.show();

    // The main window's 1M-number TXT load, as bench/intake measures it.
    {
        QByteArray numbers;
        for (int i = 0; i < kRows; ++i)
            numbers += "+44 7911 " + QByteArray::number(100000 + i) + "\n";
        const QString txt = dir.path() + QStringLiteral("/numbers.txt");
        writeFile(txt, numbers);
        numbers = QByteArray();
        ui.path = txt;
        resetPeakTrimmed();
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        QElapsedTimer t;
        t.start();
        sinceTick.start();
        ticker.start();
        w.Load_Number();
        while (Loads_Running() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double s = double(t.nsecsElapsed()) / 1e9;
        ticker.stop();
        std::printf("main window TXT load: %d numbers %.3f s  longest event-loop gap %lld ms  peak RSS %.1f MB\n",
                    w.nsListDataObject()->count(), s, static_cast<long long>(longest), double(bench::peakKb()) / 1024.0);
        w.nsListDataObject()->clear();
        w.Reload_Table();
        w.Update_List_Count();
    }

    Sent_Items &sent = app->sentItems;
    {
        const QByteArray bytes = sentItemsFile();
        writeFile(Sent_Item_Path, bytes);
        std::printf("sent-items file: %d records, %.1f MB\n", kRows, double(bytes.size()) / 1e6);
    }
    {
        qsizetype n = 0;
        const double ms = timeMs([&] {
            Read_Sent_Items_Batches(Sent_Item_Path, nullptr, [&](std::vector<Sent_Item_Entry> &&b) {
                n += qsizetype(b.size());
                return true;
            });
        });
        std::printf("sent-items reader alone (worker side, rows dropped): %lld rows %.3f s\n", (long long)n, ms / 1000);
    }
    const File_Id before = File_Id::of(Sent_Item_Path);
    double closeMs = 0;
    Load_Figures f = timeWindowLoad(
        "Sent_Items", sent, [&] { return sent.nsSendListData()->count(); }, [&] { sent.Open_Sent_Item_Wnd(); },
        [&] { closeMs = timeMs([&] { sent.Cancel_Btn(); }); });
    report("sent items window load", f);
    std::printf("sent items close without a change: %.1f ms, file %s\n", closeMs,
                File_Id::of(Sent_Item_Path) == before ? "untouched" : "WRITTEN");

    double clearMs = 0;
    int clearedRows = 0;
    f = timeWindowLoad(
        "Sent_Items", sent, [&] { return sent.nsSendListData()->count(); }, [&] { sent.Open_Sent_Item_Wnd(); },
        [&] {
            clearedRows = sent.nsSendListData()->count();
            clearMs = timeMs([&] { sent.Clear_All_Btn(); });
        });
    std::printf("sent items Clear all of %d rows: %.1f ms (file now %lld bytes)\n", clearedRows, clearMs,
                File_Id::of(Sent_Item_Path).size);

    {
        const QByteArray bytes = sentItemsFile();
        writeFile(Sent_Item_Path, bytes);
    }
    double rewriteMs = 0;
    int kept = 0;
    long closeStartKb = 0, closePeakKb = 0;
    f = timeWindowLoad(
        "Sent_Items", sent, [&] { return sent.nsSendListData()->count(); }, [&] { sent.Open_Sent_Item_Wnd(); },
        [&] {
            sent.idSendList()->selectRow(0);
            sent.Clear_Sel_Btn();
            kept = sent.nsSendListData()->count();
            // The close's own peak, from the loaded window's resident size.
            resetPeakTrimmed();
            closeStartKb = bench::rssKb();
            rewriteMs = timeMs([&] { sent.Cancel_Btn(); });
            closePeakKb = bench::peakKb();
        });
    std::printf("sent items close after one row removed (whole file rewritten, %d rows, %lld bytes): %.1f ms, "
                "peak RSS %.1f MB (%.1f MB before it; the load peaked at %.1f MB)\n",
                kept, File_Id::of(Sent_Item_Path).size, rewriteMs, double(closePeakKb) / 1024.0,
                double(closeStartKb) / 1024.0, double(f.peakKb) / 1024.0);

    Templates &templates = app->templates;
    {
        const QByteArray bytes = templatesFile();
        writeFile(Templates_Path, bytes);
        std::printf("templates file: %d distinct lines, %.1f MB\n", kRows, double(bytes.size()) / 1e6);
    }
    {
        qsizetype n = 0;
        const double ms = timeMs([&] {
            Read_Template_Batches(Templates_Path, nullptr, [&](std::vector<QString> &&b) {
                n += qsizetype(b.size());
                return true;
            });
        });
        std::printf("templates reader alone (worker side, rows dropped): %lld rows %.3f s\n", (long long)n, ms / 1000);
    }
    const File_Id tBefore = File_Id::of(Templates_Path);
    f = timeWindowLoad(
        "Templates", templates, [&] { return templates.nsTemplateListData()->count(); },
        [&] { templates.Open_Template_Wnd(); }, [&] { closeMs = timeMs([&] { templates.Cancel_Btn(); }); });
    report("templates window load", f);
    std::printf("templates close without a change: %.1f ms, file %s\n", closeMs,
                File_Id::of(Templates_Path) == tBefore ? "untouched" : "WRITTEN");
    f = timeWindowLoad(
        "Templates", templates, [&] { return templates.nsTemplateListData()->count(); },
        [&] { templates.Open_Template_Wnd(); },
        [&] {
            clearedRows = templates.nsTemplateListData()->count();
            clearMs = timeMs([&] { templates.Clear_All_Btn(); });
        });
    std::printf("templates Clear all of %d rows: %.1f ms (file now %lld bytes)\n", clearedRows, clearMs,
                File_Id::of(Templates_Path).size);

    {
        const QByteArray bytes = templatesFile();
        writeFile(Templates_Path, bytes);
    }
    f = timeWindowLoad(
        "Templates", templates, [&] { return templates.nsTemplateListData()->count(); },
        [&] { templates.Open_Template_Wnd(); },
        [&] {
            templates.idTemplateList()->selectRow(0);
            templates.Clear_Sel_Btn();
            kept = templates.nsTemplateListData()->count();
            resetPeakTrimmed();
            closeStartKb = bench::rssKb();
            rewriteMs = timeMs([&] { templates.Cancel_Btn(); });
            closePeakKb = bench::peakKb();
        });
    std::printf("templates close after one row removed (whole file rewritten, %d rows, %lld bytes): %.1f ms, "
                "peak RSS %.1f MB (%.1f MB before it; the load peaked at %.1f MB)\n",
                kept, File_Id::of(Templates_Path).size, rewriteMs, double(closePeakKb) / 1024.0,
                double(closeStartKb) / 1024.0, double(f.peakKb) / 1024.0);

    Wait_For_Loads(10000);
    app.reset();
    platform::UiServices::install(nullptr);
    return 0;
}
