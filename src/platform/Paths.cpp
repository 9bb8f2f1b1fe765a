/*
 * Works out the program's folders and the adb path afresh at each call. An override set through
 * one of the setters is looked at under a shared mutex; without one, the answer comes from the
 * environment, the build paths or a fixed path. No folder is created here.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
QString g_appSupportOverride;
QString g_resourceOverride;
QString g_systemAdbOverride;
} // namespace

QString Paths::applicationName() { return QStringLiteral("QOVA Ombrix"); }

QString Paths::appSupportFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_appSupportOverride.isEmpty())
            return g_appSupportOverride;
    }
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset. "/data/" is cleaned to "/data" before the name is
    // joined on.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base) + QLatin1Char('/') + applicationName();
}

QString Paths::resourceFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_resourceOverride.isEmpty())
            return g_resourceOverride;
    }
    const QString buildDir = QDir::cleanPath(QStringLiteral(OMBRIX_BUILD_DIR));
    QString exeDir;
    if (QCoreApplication::instance())
        exeDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    // The added slash keeps a sibling such as /src/build2 from passing as inside /src/build.
    // Without an application object exeDir stays empty and the installed folder is used.
    if (!exeDir.isEmpty() && (exeDir == buildDir || exeDir.startsWith(buildDir + QLatin1Char('/'))))
        return QStringLiteral(OMBRIX_STAGED_RESOURCES);
    return QStringLiteral(OMBRIX_INSTALLED_RESOURCES);
}

QString Paths::adbExecutable()
{
    // isFile() is needed because a directory can carry execute permission too.
    const QFileInfo bundled(resourceFolder() + QStringLiteral("/adb"));
    if (bundled.isFile() && bundled.isExecutable())
        return bundled.filePath();
    // Locked only now: resourceFolder() above takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_systemAdbOverride.isEmpty() ? QStringLiteral("/usr/bin/adb") : g_systemAdbOverride;
}

void Paths::setSystemAdb(const QString &path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_systemAdbOverride = path;
}

void Paths::setAppSupportFolder(const QString &path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_appSupportOverride = path;
}

void Paths::setResourceFolder(const QString &path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_resourceOverride = path;
}

} // namespace platform
