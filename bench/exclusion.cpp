// A list of 1,000,000 distinct numbers in mixed formats (blanks, brackets,
// dashes, a leading "+"), imported from a TXT file into the exclusion
// wizard's numbers screen, from the Load button to the last number in the
// table; side by side in the same run with awk '!seen[$0]++' on the same file.
// Also the peak memory of the import, the longest time the event loop went
// without turning during it, the time Finish takes to save the list, the
// time the modem window's Exclusion box takes to apply it, and the time to
// open the saved list again.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Bench_Support.h"
#include "core/Globals.h"
#include "core/Recipient_List.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "records/ui/Exclusion_Wizard.h"
#include "shell/Ombrix_Application.h"

namespace {

using bench::awkSeconds;
using bench::Bench_Ui;
using bench::peakKb;
using bench::resetPeak;

constexpr int kNumbers = 1000000;

std::string numberLine(int id)
{
    char buf[40];
    switch (id % 3) {
    case 0: std::snprintf(buf, sizeof buf, "+44 7911 %06d", id); break;
    case 1: std::snprintf(buf, sizeof buf, "07911%06d", id); break;
    default: std::snprintf(buf, sizeof buf, "(0791) 2%03d-%03d", (id / 1000) % 1000, id % 1000); break;
    }
    return buf;
}

QByteArray makeFile()
{
    // Distinct after cleaning: the id picks the digits, the id's class the prefix.
    std::vector<int> ids(kNumbers);
    for (int i = 0; i < kNumbers; ++i)
        ids[size_t(i)] = i;
    std::mt19937 rng(4242);
    std::shuffle(ids.begin(), ids.end(), rng);
    QByteArray all;
    all.reserve(qsizetype(kNumbers) * 17);
    for (int id : ids) {
        all += numberLine(id).c_str();
        all += '\n';
    }
    return all;
}

// Runs work, then turns the event loop until done() holds; the seconds it
// took and the longest time the loop went without turning.
struct Timed {
    double seconds = 0;
    qint64 longestGapMs = 0;
};

template <typename Work, typename Done>
Timed timeWithGaps(Work work, Done done)
{
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    QElapsedTimer t;
    t.start();
    sinceTick.start();
    ticker.start();
    work();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Timed r;
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    ticker.stop();
    r.longestGapMs = std::max(longest, sinceTick.elapsed());
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    Bench_Ui ui;
    auto app = bench::Start_Bench_App(dir, ui);
    gsm_and_none = 1;
    Gsm_Ombrix_Wnd &gsm = app->gsmWindow;
    Exclusion_Wizard &w = app->exclusionWizard;

    const QByteArray bytes = makeFile();
    const QString txt = dir.path() + QStringLiteral("/numbers.txt");
    {
        QFile f(txt);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::printf("file: %d distinct numbers, %lld bytes\n", kNumbers, static_cast<long long>(bytes.size()));

    // The wizard shown (not modal, so the benchmark keeps the event loop) on
    // the numbers screen of a new list.
    w.LoadItems_Ex_Numbers({}, {});
    w.show();
    w.AddNew_Btn();
    w.m_ex_list_name_edit->setText(QStringLiteral("Bench"));
    w.Next_Btn();
    w.m_loadfile_edit->setText(txt);
    QCoreApplication::processEvents();

    const double awk = awkSeconds(txt);
    resetPeak();
    const Timed import = timeWithGaps([&] { w.Load_File_Btn(); }, [&] { return !w.Numbers_Loading(); });
    const long importPeak = peakKb();
    std::printf("import: %.3f s  awk '!seen[$0]++': %.3f s  ratio import/awk: %.2f  peak RSS: %.1f MB  "
                "longest event-loop gap: %lld ms  rows: %d  label: \"%s\"  boxes: %d\n",
                import.seconds, awk, import.seconds / awk, double(importPeak) / 1024.0,
                static_cast<long long>(import.longestGapMs), w.m_ex_num_list_Data->count(),
                qPrintable(w.m_st_num_count->text()), ui.boxes);

    // Finish: the number file written whole and the name appended.
    QElapsedTimer t;
    t.start();
    w.Finish_Btn();
    const double saveS = double(t.nsecsElapsed()) / 1e9;
    const qint64 saved = QFileInfo(Exclusion_Folder_Path + QStringLiteral("/Bench.QOVA")).size();
    std::printf("save (Finish): %.3f s  number file: %lld bytes  lists: %d\n", saveS, static_cast<long long>(saved),
                w.m_exclusion_list_Data->count());

    // Applied from the modem window's Exclusion box.
    {
        QFile a(Applied_Exclusion_Path);
        a.open(QIODevice::WriteOnly);
        a.write("Bench\n");
    }
    resetPeak();
    t.restart();
    gsm._Exclusion_Chk->click();
    const double applyS = double(t.nsecsElapsed()) / 1e9;
    std::printf("apply (Exclusion box): %.3f s  exclusion rows: %d  peak RSS: %.1f MB\n", applyS,
                gsm.nsExclusionListDataObject()->count(), double(peakKb()) / 1024.0);

    // The saved list opened again from the available table.
    w.m_exclusion_list->selectRow(0);
    const Timed open = timeWithGaps([&] { w.Update_Btn(); }, [&] { return !w.Numbers_Loading(); });
    std::printf("open the saved list: %.3f s  longest event-loop gap: %lld ms  rows: %d\n", open.seconds,
                static_cast<long long>(open.longestGapMs), w.m_ex_num_list_Data->count());

    w.hide();
    app.reset();
    platform::UiServices::install(nullptr);
    return 0;
}
