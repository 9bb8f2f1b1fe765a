// Build tool: zips a folder of workbook parts into one package, the way the
// writer packs its work folder (entries in name order, one fixed date), and
// puts it in place by rename so a failed run leaves no half-written file.
#include "EXCEL_XLSX/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.xlsx PARTS_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]);
    const QDir parts(QFile::decodeName(argv[2]));
    QStringList paths;
    for (const QFileInfo &fi : parts.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        paths << fi.filePath();
    if (paths.isEmpty()) {
        std::fprintf(stderr, "%s: no parts in %s\n", argv[0], argv[2]);
        return 1;
    }
    QDir().mkpath(QFileInfo(out).path());
    const QString tmp = out + QStringLiteral(".part");
    QString error;
    if (!ZipArchive::create(tmp, paths, &error)) {
        QFile::remove(tmp);
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(error));
        return 1;
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(out).constData()) != 0) {
        QFile::remove(tmp);
        std::perror(argv[0]);
        return 1;
    }
    return 0;
}
