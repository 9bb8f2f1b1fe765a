/*
 * Moves a workbook between its zip file and a work folder. Unpacking fills a table from
 * lower-cased clean names to the names on disk, and partPath() searches it with a key folded the
 * same way, so the two foldings must match. Writing goes the other way, through a temporary
 * archive renamed over the target.
 */
#include "EXCEL_XLSX/Workbook_Package.h"

#include "EXCEL_XLSX/Work_Folder.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace xlsxparts {

QString partPath(const QString &work, const Package_Files &files, const QString &relative)
{
    const QString clean = QDir::cleanPath(relative);
    // "XL/./Workbook.xml" is looked up as "xl/workbook.xml", and the path is then built from the
    // spelling stored, which a case-sensitive file system needs.
    auto it = files.find(clean.toLower());
    if (it == files.end())
        return QString();
    return work + QLatin1Char('/') + it.value();
}

ZipArchive::UnpackResult unpackWorkbook(const QString &path, const QString &work, Package_Files *files)
{
    ZipArchive::UnpackResult r = ZipArchive::unpack(path, work);
    if (!r.ok) {
        QDir(work).removeRecursively();
        // Made again, empty, so that the caller's work path still exists after a refusal.
        Work_Folder::makePrivateSubfolder(work);
        return r;
    }
    for (const QString &f : r.files)
        files->insert(QDir::cleanPath(f).toLower(), QDir::cleanPath(f));
    return r;
}

bool unpackTemplate(const QString &work, QString *error)
{
    const QString templ = platform::Paths::resourceFolder() + QStringLiteral("/Template.xlsx");
    const ZipArchive::UnpackResult unpacked = ZipArchive::unpack(templ, work);
    *error = unpacked.error;
    return unpacked.ok;
}

bool writePackage(const QString &work, const QString &path, const std::function<void()> &zipped, QString *error)
{
    QStringList entries;
    for (const QFileInfo &fi : QDir(work).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        entries << fi.filePath();
    if (entries.isEmpty()) {
        *error = QStringLiteral("Cannot list the work folder %1").arg(work);
        return false;
    }
    const QFileInfo target(path);
    QByteArray tmp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp gives the file to its owner alone and rename keeps the mode, so it is widened while
    // the descriptor is open.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    // An empty *error after create() is how the code below knows that it still has to describe the
    // failure itself.
    error->clear();
    const bool ok = ZipArchive::create(QFile::decodeName(tmp), entries, error);
    // Runs before the rename, so the callback does not mean that the workbook is in place.
    zipped();
    if (!ok || ::rename(tmp.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        if (error->isEmpty())
            *error = QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(tmp.constData());
        return false;
    }
    return true;
}

} // namespace xlsxparts
