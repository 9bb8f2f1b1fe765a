#pragma once
// A private temporary folder that stands in for the application support folder
// and the resource folder while a test runs; both are restored afterwards.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder &) = delete;
    TempDataFolder &operator=(const TempDataFolder &) = delete;

    QString root() const { return m_dir.path(); }
    QString appSupport() const { return m_dir.path() + QStringLiteral("/support"); }
    QString resources() const { return m_dir.path() + QStringLiteral("/resources"); }
    // Writes a file under the root (folders created as needed); returns its path.
    QString writeFile(const QString &relative, const QByteArray &bytes) const;
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
