/*
 * Redirects the static folder paths to a temporary directory for the object's lifetime, so
 * instances should not overlap.
 */
#include "support/TempDataFolder.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempDataFolder::TempDataFolder()
{
    QDir().mkpath(resources());
    platform::Paths::setAppSupportFolder(appSupport());
    platform::Paths::setResourceFolder(resources());
}

TempDataFolder::~TempDataFolder()
{
    // Runs before m_dir is destroyed, so the paths are dropped while the folder still exists.
    platform::Paths::setAppSupportFolder(QString());
    platform::Paths::setResourceFolder(QString());
}

QString TempDataFolder::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString path = m_dir.path() + QLatin1Char('/') + relative;
    // QFile creates no folders: "a/b.txt" needs "a" made under the root first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray TempDataFolder::readFile(const QString &path)
{
    QFile f(path);
    // An unopenable file reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
