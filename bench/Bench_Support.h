#pragma once
// What the side-by-side benchmarks share: scripted desktop services, the
// peak memory of the process, and the awk run they are compared with.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/Ombrix_Application.h"

#include <memory>

namespace bench {

// Answers the open panel with `path`, every question with Yes; counts boxes.
class Bench_Ui final : public platform::UiServices {
public:
    QString path;
    int boxes = 0;
    void information(const QString &) override { ++boxes; }
    bool question(const QString &) override { return true; }
    QString openPanel(const QString &, const QStringList &) override { return path; }
    QString savePanel(const QString &, const QStringList &, const QString &) override { return {}; }
    bool openWithDesktop(const QString &) override { return true; }
    void setClipboardText(const QString &) override {}
    QString clipboardText() override { return {}; }
};

// A figure of /proc/self/status in kB ("VmHWM", "VmRSS").
inline long statusKb(const char *key)
{
    long kb = 0;
    char format[64];
    std::snprintf(format, sizeof format, "%s: %%ld kB", key);
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, format, &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb;
}

// The peak resident size (kB) since the last resetPeak().
inline long peakKb() { return statusKb("VmHWM"); }
// The resident size (kB) now.
inline long rssKb() { return statusKb("VmRSS"); }

inline void resetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// awk '!seen[$0]++' over the file, output dropped: seconds.
inline double awkSeconds(const QString &path)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("awk"), {QStringLiteral("!seen[$0]++"), path});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

// The application started on a data folder inside dir with ui installed.
inline std::unique_ptr<Ombrix_Application> Start_Bench_App(const QTemporaryDir &dir, Bench_Ui &ui)
{
    QDir().mkpath(dir.path() + QStringLiteral("/resources"));
    platform::Paths::setAppSupportFolder(dir.path() + QStringLiteral("/support"));
    platform::Paths::setResourceFolder(dir.path() + QStringLiteral("/resources"));
    platform::UiServices::install(&ui);
    auto app = std::make_unique<Ombrix_Application>();
    app->start();
    return app;
}

} // namespace bench
