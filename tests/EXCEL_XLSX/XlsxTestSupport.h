#pragma once
// Shared pieces of the workbook tests: a private temp folder that also serves
// as TMPDIR (so the work folders land where the test can see them), the
// staged Template.xlsx, package building from parts, and Debian's python3 as
// an independent reader and writer of workbooks.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include "support/TempDataFolder.h"

namespace xlsxtest {

class Env {
public:
    Env();
    ~Env();
    QString root() const { return m_data.root(); }
    QString path(const QString &name) const { return m_data.root() + QLatin1Char('/') + name; }
    // Every file under root, relative, sorted.
    QStringList allFiles() const;

private:
    testsupport::TempDataFolder m_data;
    QByteArray m_oldTmp;
};

// Zips the given parts (name -> bytes) into an archive with our own writer.
QString makePackage(const QString &path, const QMap<QString, QByteArray> &parts);
// The parts of a one-sheet workbook around the given sheet XML body (the
// children of <worksheet>), shared strings and optional styles.
QMap<QString, QByteArray> workbookParts(const QByteArray &sheetChildren, const QStringList &sharedStrings,
                                        const QByteArray &styles = QByteArray());

// Runs /usr/bin/python3 with the script; returns stdout, fails the test on a
// non-zero exit.
QByteArray runPython(const QString &script, const QStringList &args = {});
bool havePython();

QByteArray readFile(const QString &path);

} // namespace xlsxtest
