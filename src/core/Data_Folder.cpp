#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_troubleshootMutex;

QString join(const QString &folder, const QString &name) { return folder + QLatin1Char('/') + name; }

// Creates an empty private file unless something exists at the path; never
// truncates.
void createEmptyFileIfMissing(const QString &path)
{
    if (path.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    } else if (errno != EEXIST) {
        Show_NSLog_Message(QStringLiteral("Can not create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

bool createFolderIfMissing(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    if (fi.exists() || fi.isSymLink())
        return fi.isDir();
    return Create_Folder(path);
}

} // namespace

void Set_Data_Paths()
{
    std::lock_guard<std::mutex> lock(g_state_mutex);
    Resource_Path = platform::Paths::resourceFolder();
    Created_Resource_Path = platform::Paths::appSupportFolder();
    Ombrix_Data_Folder_Path = join(Created_Resource_Path, QStringLiteral("OMBRIX_DATA"));
    Sent_Item_Path = join(Ombrix_Data_Folder_Path, QStringLiteral("SentItem.QOVA"));
    Sent_Item_Path_Android = join(Ombrix_Data_Folder_Path, QStringLiteral("SentItemAnd.QOVA"));
    Templates_Path = join(Ombrix_Data_Folder_Path, QStringLiteral("Templates.QOVA"));
    Applied_Exclusion_Path = join(Ombrix_Data_Folder_Path, QStringLiteral("AppExclusion.QOVA"));
    Exclusion_Folder_Path = join(Ombrix_Data_Folder_Path, QStringLiteral("Exclusion"));
    Exclusion_Index_Path = join(Exclusion_Folder_Path, QStringLiteral("ExListIndex.QOVA"));
    // The log lives beside the data, not in the read-only resource folder.
    TRBLSHOOT_FILE_PATH = join(Created_Resource_Path, QStringLiteral("Troubleshooting_Log.txt"));
}

void Check_Path_And_Create_Files()
{
    // The paths are set once at start-up, before any worker exists.
    if (Ombrix_Data_Folder_Path.isEmpty())
        return;
    if (!createFolderIfMissing(Ombrix_Data_Folder_Path))
        return; // a file in its place is left alone
    createEmptyFileIfMissing(Sent_Item_Path);
    createEmptyFileIfMissing(Sent_Item_Path_Android);
    createEmptyFileIfMissing(Templates_Path);
    createEmptyFileIfMissing(Applied_Exclusion_Path);
    if (!createFolderIfMissing(Exclusion_Folder_Path))
        return;
    createEmptyFileIfMissing(Exclusion_Index_Path);
}

QString Data_Folder_Problem()
{
    const QString data = Ombrix_Data_Folder_Path;
    if (data.isEmpty())
        return QString();
    const auto usable = [](const QFileInfo &fi) { return fi.isDir() && fi.isWritable() && fi.isExecutable(); };
    const auto problem = [](const QString &path, const QString &why) {
        return QStringLiteral("The data folder cannot be used:\n%1\n%2\n\nSent items, templates and exclusion lists "
                              "cannot be saved until this is put right.")
            .arg(path, why);
    };
    const auto why = [](const QFileInfo &fi) {
        if (fi.isSymLink() && !fi.exists())
            return QStringLiteral("It is a link to a place that does not exist.");
        if (fi.exists() && !fi.isDir())
            return QStringLiteral("It is a file, not a folder.");
        if (fi.isDir() && !(fi.isWritable() && fi.isExecutable()))
            return QStringLiteral("You may not write in it.");
        return QString();
    };
    QFileInfo fi(data);
    if (!usable(fi)) {
        // Name the first path on the way that is in the way.
        for (QString p = data; !p.isEmpty(); p = QFileInfo(p).path()) {
            const QFileInfo step(p);
            if (const QString reason = why(step); !reason.isEmpty())
                return problem(p, reason);
            if (step.exists() || QFileInfo(p).path() == p)
                break;
        }
        return problem(data, QStringLiteral("It could not be created."));
    }
    for (const QString &file : {Sent_Item_Path, Sent_Item_Path_Android, Templates_Path, Applied_Exclusion_Path})
        if (!QFileInfo(file).isFile() || !QFileInfo(file).isWritable())
            return problem(file, QStringLiteral("It is missing or may not be written."));
    if (!usable(QFileInfo(Exclusion_Folder_Path)))
        return problem(Exclusion_Folder_Path, why(QFileInfo(Exclusion_Folder_Path)).isEmpty()
                                                  ? QStringLiteral("It could not be created.")
                                                  : why(QFileInfo(Exclusion_Folder_Path)));
    return QString();
}

void Empty_Troubleshoot_File()
{
    std::lock_guard<std::mutex> lock(g_troubleshootMutex);
    if (TRBLSHOOT_FILE_PATH.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(TRBLSHOOT_FILE_PATH);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);
}

void Append_Troubleshoot_File(const QString &text)
{
    std::lock_guard<std::mutex> lock(g_troubleshootMutex);
    if (TRBLSHOOT_FILE_PATH.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(TRBLSHOOT_FILE_PATH);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    const QByteArray bytes = text.toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Show_NSLog_Message(QStringLiteral("Troubleshooting log write failed: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
            break;
        }
        done += n;
    }
    ::close(fd);
}
