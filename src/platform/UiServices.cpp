#include "platform/UiServices.h"

#include "platform/Log.h"

#include <QFileInfo>
#include <atomic>

namespace platform {
namespace {

class LoggingUiServices final : public UiServices {
public:
    void information(const QString &text) override { Log::write(QStringLiteral("UI information: ") + text); }
    bool question(const QString &text) override
    {
        Log::write(QStringLiteral("UI question (answered No): ") + text);
        return false;
    }
    QString openPanel(const QString &, const QStringList &) override { return {}; }
    QString savePanel(const QString &, const QStringList &, const QString &) override { return {}; }
    bool openWithDesktop(const QString &) override { return false; }
    void setClipboardText(const QString &text) override { m_clip = text; }
    QString clipboardText() override { return m_clip; }

private:
    QString m_clip;
};

LoggingUiServices &fallback()
{
    static LoggingUiServices s;
    return s;
}

std::atomic<UiServices *> g_current{nullptr};

} // namespace

UiServices &UiServices::current()
{
    UiServices *s = g_current.load();
    return s ? *s : fallback();
}

UiServices *UiServices::install(UiServices *services)
{
    return g_current.exchange(services);
}

QString withDefaultSuffix(const QString &path, const QStringList &allowedTypes, const QString &chosenType)
{
    if (path.isEmpty() || allowedTypes.isEmpty())
        return path;
    // Only the part after the last dot counts: with "txt" allowed, "list.TXT" stays as it is,
    // while "list.v2" becomes "list.v2.txt".
    const QString suffix = QFileInfo(path).suffix();
    for (const QString &t : allowedTypes)
        if (!suffix.isEmpty() && suffix.compare(t, Qt::CaseInsensitive) == 0)
            return path;
    const QString type = chosenType.isEmpty() ? allowedTypes.first() : chosenType;
    return path + QLatin1Char('.') + type;
}

} // namespace platform
