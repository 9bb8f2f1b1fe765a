#include "platform/ModalRun.h"

#include "platform/Log.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
QHash<QString, ModalScript> &scripts()
{
    static QHash<QString, ModalScript> s;
    return s;
}

// Walks from the dialog's own class up to QDialog, so a script set for a base class serves its
// subclasses and the nearest class wins. The object name is tried last; with no match the result
// is an empty function, which runModal() tests for.
ModalScript scriptFor(const QDialog &dialog)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (scripts().isEmpty())
        return {};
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

} // namespace

ModalDialog::ModalDialog(QWidget *parent) : QDialog(parent) {}

// Ends the run with done(), not reject(): reject() comes back here, so an override that called it
// would recurse without end.
void ModalDialog::cancelPath() { done(m_cancelCode); }

void ModalDialog::reject() { cancelPath(); }

int runModal(QDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (ModalScript script = scriptFor(dialog)) {
        // The script may delete the dialog, hence the guard, tested again after each call that
        // could do so.
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [guard, script]() {
            if (!guard)
                return;
            script(*guard);
            if (guard && guard->isVisible()) {
                Log::write(QStringLiteral("runModal: script left %1 open; taking its Cancel path")
                               .arg(QString::fromLatin1(guard->metaObject()->className())));
                guard->reject();
                // An overridden Cancel path may leave the dialog open; done() then ends the run,
                // so exec() below returns.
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
