// Loading 1,000,000 numbers (a third of them duplicates, mixed formats) from a
// TXT file and from a CSV of the same numbers into the modem-mode window, with
// "skip duplicates" on and an applied exclusion list of 100,000 numbers: from
// the file chosen to the count label showing the final total. Side by side in
// the same run with awk '!seen[$0]++' on the same file. Also reports the
// peak memory of each load, the longest time the window's event loop went
// without turning during the load, and the time of Clear all and Reset of the
// million-row list.
//
// The CSV is what a spreadsheet saves: two quoted fields a row (the number and
// a message holding commas, some with doubled quotes), CRLF line ends.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <malloc.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Bench_Support.h"
#include "core/Globals.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/Intake_Loader.h"
#include "shell/Ombrix_Application.h"

namespace {

using bench::awkSeconds;
using bench::Bench_Ui;
using bench::peakKb;
using bench::resetPeak;

constexpr int kLines = 1000000;
constexpr int kUnique = 666667;
constexpr int kExcluded = 100000;

std::string numberLine(int id)
{
    char buf[40];
    switch (id % 3) {
    case 0: std::snprintf(buf, sizeof buf, "+44 7911 %06d", id); break;
    case 1: std::snprintf(buf, sizeof buf, "07911%06d", id); break;
    default: std::snprintf(buf, sizeof buf, "(0791) 2%03d-%03d", id / 1000, id % 1000); break;
    }
    return buf;
}

std::string cleanedNumber(int id)
{
    char buf[40];
    switch (id % 3) {
    case 0: std::snprintf(buf, sizeof buf, "+447911%06d", id); break;
    case 1: std::snprintf(buf, sizeof buf, "07911%06d", id); break;
    default: std::snprintf(buf, sizeof buf, "07912%06d", id); break;
    }
    return buf;
}

// The messages of the CSV's second field, as they stand in the file: commas
// inside the quotes, and doubled quotes.
const char *const kCsvMessages[] = {
    "Hello, your parcel is ready",
    "Reply \"\"STOP\"\" to end, thanks",
    "Dear customer, your order has shipped",
    "Offer ends Friday, don't miss it",
    "Say \"\"yes\"\" to confirm, or \"\"no\"\" to cancel",
};

// The ids of the file's lines: every distinct one, then exact repeats of
// earlier ones, shuffled.
std::vector<int> makeIds()
{
    std::vector<int> ids(kLines);
    std::mt19937 rng(4242);
    for (int i = 0; i < kUnique; ++i)
        ids[size_t(i)] = i;
    for (int i = kUnique; i < kLines; ++i)
        ids[size_t(i)] = int(rng() % unsigned(kUnique));
    std::shuffle(ids.begin(), ids.end(), rng);
    return ids;
}

// One number a line, LF line ends.
QByteArray makeTxt(const std::vector<int> &ids)
{
    QByteArray all;
    all.reserve(kLines * 17);
    for (int id : ids) {
        all += numberLine(id).c_str();
        all += '\n';
    }
    return all;
}

// "number","message" rows with CRLF line ends; a repeated number repeats
// its whole row.
QByteArray makeCsv(const std::vector<int> &ids)
{
    QByteArray all;
    all.reserve(kLines * 60);
    for (int id : ids) {
        all += '"';
        all += numberLine(id).c_str();
        all += "\",\"";
        all += kCsvMessages[size_t(id) % std::size(kCsvMessages)];
        all += "\"\r\n";
    }
    return all;
}

// Writes the bytes to path: their size.
qint64 writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return f.write(bytes);
}

struct Load_Figures {
    double seconds = 0;
    long peakKb = 0;
    long startKb = 0;
    qint64 longestGapMs = 0;
    int rows = 0;
    QString label;
};

Load_Figures loadOnce(Gsm_Ombrix_Wnd &w, Bench_Ui &ui, const QString &path)
{
    w.nsListDataObject()->clear();
    w.Reload_Table();
    w.Update_List_Count();
    QCoreApplication::processEvents();
    // What an earlier load freed goes back to the system, so this load's peak
    // is its own.
    malloc_trim(0);
    const long startKb = bench::rssKb();
    resetPeak();
    ui.path = path;

    // How long the event loop goes without turning while the load runs.
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });

    QElapsedTimer t;
    t.start();
    sinceTick.start();
    ticker.start();
    w.Load_Number();
    while (Loads_Running() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Load_Figures f;
    f.seconds = double(t.nsecsElapsed()) / 1e9;
    ticker.stop();
    f.peakKb = peakKb();
    f.startKb = startKb;
    f.longestGapMs = longest;
    f.rows = w.nsListDataObject()->count();
    f.label = w._gsm_list_count->text();
    return f;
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
    Gsm_Ombrix_Wnd &w = app->gsmWindow;
    gsm_and_none = 1;

    // The file bytes are dropped once written, so they do not count in a load's peak.
    const QString txt = dir.path() + QStringLiteral("/numbers.txt");
    const QString csv = dir.path() + QStringLiteral("/numbers.csv");
    qint64 txtBytes = 0;
    qint64 csvBytes = 0;
    {
        const std::vector<int> ids = makeIds();
        txtBytes = writeFile(txt, makeTxt(ids));
        csvBytes = writeFile(csv, makeCsv(ids));
    }
    // The applied exclusion list: 100,000 numbers of the file.
    {
        QByteArray list;
        for (int i = 0; i < kExcluded; ++i)
            list += QByteArray(cleanedNumber(i * 6).c_str()) + '\n';
        QFile f(Exclusion_Folder_Path + QStringLiteral("/Bench.QOVA"));
        f.open(QIODevice::WriteOnly);
        f.write(list);
        QFile a(Applied_Exclusion_Path);
        a.open(QIODevice::WriteOnly);
        a.write("Bench\n");
    }
    w._Skip_Duplicate_Chk->setChecked(true);
    w._Exclusion_Chk->setChecked(true);
    w.Fill_Exclusion_Num_List();
    w.show();

    std::printf("file: %d lines, %d distinct; TXT %lld bytes, CSV %lld bytes; exclusion rows: %d\n", kLines, kUnique,
                static_cast<long long>(txtBytes), static_cast<long long>(csvBytes),
                w.nsExclusionListDataObject()->count());
    for (const auto &[name, path] : {std::pair{"TXT", txt}, std::pair{"CSV", csv}}) {
        const double awk = awkSeconds(path);
        const Load_Figures f = loadOnce(w, ui, path);
        std::printf("%s load: %.3f s  awk '!seen[$0]++': %.3f s  ratio load/awk: %.2f  peak RSS: %.1f MB "
                    "(%.1f MB before)  longest event-loop gap: %lld ms  rows: %d  label: \"%s\"\n",
                    name, f.seconds, awk, f.seconds / awk, double(f.peakKb) / 1024.0, double(f.startKb) / 1024.0,
                    static_cast<long long>(f.longestGapMs), f.rows, qPrintable(f.label));
    }

    // Clear all and Reset of a million-row list (questions answered Yes): the
    // same file with both options off keeps every line.
    w._Skip_Duplicate_Chk->setChecked(false);
    w._Exclusion_Chk->setChecked(false);
    loadOnce(w, ui, txt);
    const int rows = w.nsListDataObject()->count();
    QElapsedTimer t;
    t.start();
    w.Clear_All_Btn();
    const double clearMs = double(t.nsecsElapsed()) / 1e6;
    w._Skip_Duplicate_Chk->setChecked(false);
    loadOnce(w, ui, txt);
    const int resetRows = w.nsListDataObject()->count();
    t.restart();
    w.Reset_Btn();
    const double resetMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("Clear all of %d rows: %.1f ms  Reset of %d rows: %.1f ms\n", rows, clearMs, resetRows, resetMs);

    app.reset();
    platform::UiServices::install(nullptr);
    return 0;
}
