/*
 * Stands in for the UI services: requests are recorded as events and answered from queues and
 * defaults set beforehand, with nothing shown. Construction installs the object and destruction
 * puts back the one before it, so nested objects must end in reverse order. One mutex guards the
 * script and the records; it is released while the callback of a shown box runs.
 */
#include "support/ScriptedUi.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace testsupport {

ScriptedUi::ScriptedUi() { m_previous = platform::UiServices::install(this); }

ScriptedUi::~ScriptedUi() { platform::UiServices::install(m_previous); }

void ScriptedUi::queueAnswer(bool yes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(yes);
}

void ScriptedUi::answerWhen(const QString &textPart, bool yes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerWhen.append({textPart, yes});
}

void ScriptedUi::setDefaultAnswer(bool yes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = yes;
}

void ScriptedUi::queueOpenPath(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openPaths.push_back(path);
}

void ScriptedUi::queueSavePath(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_savePaths.push_back(path);
}

void ScriptedUi::setWhileShown(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_whileShown = std::move(fn);
}

QList<ScriptedUi::Event> ScriptedUi::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

QStringList ScriptedUi::informations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList out;
    for (const Event &e : m_events)
        if (e.kind == QLatin1String("information"))
            out << e.text;
    return out;
}

QStringList ScriptedUi::questions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList out;
    for (const Event &e : m_events)
        if (e.kind == QLatin1String("question"))
            out << e.text;
    return out;
}

QStringList ScriptedUi::opened() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList out;
    for (const Event &e : m_events)
        if (e.kind == QLatin1String("desktop"))
            out << e.text;
    return out;
}

QStringList ScriptedUi::panelTypes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_panelTypes;
}

int ScriptedUi::maxBoxDepth() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxDepth;
}

void ScriptedUi::clear()
{
    // Only the records go. Queued answers and paths, the defaults, the clipboard and the depth of
    // boxes now open stay.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
    m_panelTypes.clear();
    m_maxDepth = 0;
}

void ScriptedUi::record(const QString &kind, const QString &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.append({kind, text});
}

void ScriptedUi::boxShown()
{
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The depth rises before the callback and falls after it, so a box opened from within the
        // callback raises it to 2, and m_maxDepth keeps that 2.
        ++m_depth;
        m_maxDepth = std::max(m_maxDepth, m_depth);
        // Copied under the lock but called without it: std::mutex is not recursive, so a callback
        // that reads events() or opens a box would otherwise block on itself.
        fn = m_whileShown;
    }
    if (fn)
        fn();
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_depth;
}

void ScriptedUi::information(const QString &text)
{
    record(QStringLiteral("information"), text);
    boxShown();
}

bool ScriptedUi::question(const QString &text)
{
    record(QStringLiteral("question"), text);
    boxShown();
    // The answer is looked up after boxShown(), so the callback can still queue one for this very
    // question.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Entries are tried in the order they were added and the first match wins: after ("file", yes)
    // and ("file lost", no), the text "file lost" gets yes. A match leaves the queued answers
    // untouched.
    for (const auto &w : m_answerWhen)
        if (text.contains(w.first))
            return w.second;
    if (!m_answers.empty()) {
        const bool a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return m_default;
}

QString ScriptedUi::openPanel(const QString &title, const QStringList &allowedTypes)
{
    record(QStringLiteral("open"), title);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Noted before the queue is checked, so a cancelled panel is listed too.
    m_panelTypes << allowedTypes.join(QLatin1Char(','));
    if (m_openPaths.empty())
        return {};
    const QString p = m_openPaths.front();
    m_openPaths.pop_front();
    return p;
}

QString ScriptedUi::savePanel(const QString &title, const QStringList &allowedTypes, const QString &)
{
    record(QStringLiteral("save"), title);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_panelTypes << allowedTypes.join(QLatin1Char(','));
    if (m_savePaths.empty())
        return {};
    const QString p = m_savePaths.front();
    m_savePaths.pop_front();
    // A queued save path goes through the suffix rule for the allowed types, while openPanel()
    // returns its path exactly as queued.
    return platform::withDefaultSuffix(p, allowedTypes);
}

bool ScriptedUi::openWithDesktop(const QString &pathOrUrl) { return openWithDesktopWatched(pathOrUrl, {}); }

bool ScriptedUi::openWithDesktopWatched(const QString &pathOrUrl, std::function<void()> lateFailure)
{
    record(QStringLiteral("desktop"), pathOrUrl);
    DesktopOpen answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        answer = m_desktop;
    }
    if (answer == DesktopOpen::FailsAtOnce)
        return false;
    // Queued on the application object, so the failure comes from the event loop of its thread and
    // not from within this call. Without a callback, FailsLater looks the same as Opens.
    if (answer == DesktopOpen::FailsLater && lateFailure)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(lateFailure), Qt::QueuedConnection);
    return true;
}

void ScriptedUi::setDesktopOpen(DesktopOpen answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_desktop = answer;
}

void ScriptedUi::setClipboardText(const QString &text)
{
    // record() takes the mutex itself, so it has to run before the lock below.
    record(QStringLiteral("clipboard"), text);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clipboard = text;
}

QString ScriptedUi::clipboardText()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clipboard;
}

} // namespace testsupport
