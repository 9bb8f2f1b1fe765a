#pragma once
// Shared pieces of the fuzz targets: a private folder for the files a target
// writes (also the temporary folder of the code under test), and a check that
// reports a broken property as a finding.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// A folder of this process's own, made once inside TMPDIR and then made the
// temporary folder of the code under test; removed at exit.
inline const QString &privateFolder()
{
    static const QString folder = [] {
        QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/ombrix-fuzz-XXXXXX"));
        if (!::mkdtemp(templ.data()))
            std::abort();
        const QString path = QFile::decodeName(templ);
        qputenv("TMPDIR", templ);
        std::atexit([] { QDir(privateFolder()).removeRecursively(); });
        return path;
    }();
    return folder;
}

inline QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = privateFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

// A broken property is a finding: say which and stop.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

} // namespace fuzzsupport
