/*
 * Makes, holds and removes one uniquely named folder per object, and sweeps up those whose process
 * has died. make() drops the folder held, has makePrivateFolder() create another and puts "ziptmp"
 * inside. m_root is the only record of what remove() must delete, so a move hands it over and
 * leaves the source empty. removeStale() parses the process id back out of the name, so the shape
 * of the name must stay the same in both places.
 */
#include "EXCEL_XLSX/Work_Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

const QString kWorkPrefix = QStringLiteral("ombrix-xlsx-");

QString makePrivateFolder()
{
    // mkdtemp replaces the six X's in place, so templ has to be a writable buffer; on success it
    // holds the real path.
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + kWorkPrefix
                                         + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(templ.data()))
        return QString();
    return QFile::decodeName(templ);
}

} // namespace

Work_Folder::Work_Folder(Work_Folder &&other) noexcept : m_root(std::exchange(other.m_root, QString())) {}

Work_Folder &Work_Folder::operator=(Work_Folder &&other) noexcept
{
    if (this != &other) {
        // Must come before the assignment, which overwrites the only record of the old folder.
        remove();
        m_root = std::exchange(other.m_root, QString());
    }
    return *this;
}

QString Work_Folder::make()
{
    remove();
    m_root = makePrivateFolder();
    if (m_root.isEmpty())
        return QString();
    const QString work = m_root + QStringLiteral("/ziptmp");
    if (::mkdir(QFile::encodeName(work).constData(), 0700) != 0)
        return QString();
    return work;
}

void Work_Folder::remove()
{
    if (!m_root.isEmpty())
        QDir(m_root).removeRecursively();
    m_root.clear();
}

bool Work_Folder::makePrivateSubfolder(const QString &path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(path).isDir());
}

int Work_Folder::removeStale()
{
    int removed = 0;
    const QString temp = QDir::tempPath();
    const QStringList names = QDir(temp).entryList({kWorkPrefix + QStringLiteral("*")},
                                                   QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // "ombrix-xlsx-<pid>-XXXXXX"
        const QStringList parts = name.mid(kWorkPrefix.size()).split(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = parts.size() == 2 ? parts[0].toLongLong(&ok) : 0;
        // The range is checked before kill() sees the id, since 0 and negative values address
        // process groups there.
        if (!ok || pid <= 0 || pid > INT_MAX)
            continue;
        const QString path = temp + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // Still ours while its process lives (this one, or a copy running now).
        if (pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Reached only on ESRCH; a process that exists but may not be signalled gives EPERM, and
        // its folder stays.
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}
