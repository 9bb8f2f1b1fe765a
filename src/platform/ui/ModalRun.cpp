/*
 * Runs dialogs application-modal, lets a test script drive one by class or object name, and widens
 * windows to fit their texts. Scripts wait in one table behind g_mutex; runModal looks its dialog
 * up there and queues the match before exec() starts the loop. However a run is cancelled, control
 * goes through reject() to the virtual cancelPath(), whose default ends the run with m_cancelCode.
 */
#include "platform/ui/ModalRun.h"

#include "platform/Log.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
// Built on first use. Callers hold g_mutex for as long as they use the reference or an iterator
// into the table.
QHash<QString, ModalScript> &scripts()
{
    static QHash<QString, ModalScript> s;
    return s;
}

// Returns a copy, so the script later runs without the lock and may itself install or clear
// scripts. An empty result means that none applies.
ModalScript scriptFor(const QDialog &dialog)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (scripts().isEmpty())
        return {};
    // Goes from the dialog's own class up to QDialog, and the nearest name wins: a script for
    // platform::ModalDialog also serves PleaseWait_Modeless unless that has its own.
    for (const QMetaObject *mo = dialog.metaObject(); mo; mo = mo->superClass()) {
        const auto it = scripts().constFind(QString::fromLatin1(mo->className()));
        if (it != scripts().constEnd())
            return it.value();
        if (mo == &QDialog::staticMetaObject)
            break;
    }
    const auto it = scripts().constFind(dialog.objectName());
    if (!dialog.objectName().isEmpty() && it != scripts().constEnd())
        return it.value();
    return {};
}

// What a title bar needs beside its text: the window's icon and its three
// buttons, as common window managers draw them.
constexpr int kTitleBarRoom = 160;

} // namespace

void fitTexts(QWidget *window)
{
    if (!window)
        return;
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (field->placeholderText().isEmpty())
            continue;
        const QMargins m = field->textMargins();
        const int frame = 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        // A placeholder 150 pixels wide with no text margins and a 2-pixel frame needs 150 + 4 +
        // 12 = 166. A larger minimum already set is kept.
        const int need = field->fontMetrics().horizontalAdvance(field->placeholderText()) + m.left() + m.right() + frame + 12;
        if (field->minimumWidth() < need)
            field->setMinimumWidth(need);
    }
    if (!window->isWindow() || window->windowTitle().isEmpty() || (window->windowFlags() & Qt::FramelessWindowHint))
        return;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
    // Only where the title asks more than the contents: a minimum set here
    // stops the layout from widening the window later.
    if (title > window->minimumSizeHint().width() && window->minimumWidth() < title)
        window->setMinimumWidth(title);
}

ModalDialog::ModalDialog(QWidget *parent) : QDialog(parent) {}

void ModalDialog::cancelPath() { done(m_cancelCode); }

void ModalDialog::setVisible(bool visible)
{
    // Only a change from hidden to shown counts, so showing an open dialog again does not move the
    // keyboard focus.
    if (visible && !isVisible()) {
        fitTexts(this);
        if (m_openingFocus)
            m_openingFocus->setFocus(Qt::OtherFocusReason);
    }
    QDialog::setVisible(visible);
}

void ModalDialog::reject() { cancelPath(); }

int runModal(QDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (ModalScript script = scriptFor(dialog)) {
        QPointer<QDialog> guard(&dialog);
        // The zero timer fires once exec() turns the event loop. The script may delete the dialog,
        // hence the guard is tested again after each call that could end it.
        QTimer::singleShot(0, &dialog, [guard, script]() {
            if (!guard)
                return;
            script(*guard);
            if (guard && guard->isVisible()) {
                Log::write(QStringLiteral("runModal: script left %1 open; taking its Cancel path")
                               .arg(QString::fromLatin1(guard->metaObject()->className())));
                guard->reject();
                // An overridden cancelPath() may leave the dialog open; done() then ends the run,
                // so exec() returns.
                if (guard && guard->isVisible())
                    guard->done(QDialog::Rejected);
            }
        });
    }
    return dialog.exec();
}

void setModalScript(const QString &className, ModalScript script)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Replaces an earlier script of that name. An empty function stored here still ends the class
    // search, so it hides a base class's script.
    scripts().insert(className, std::move(script));
}

void clearModalScript(const QString &className)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    scripts().remove(className);
}

void clearModalScripts()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    scripts().clear();
}

} // namespace platform
