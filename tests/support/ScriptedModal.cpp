#include "support/ScriptedModal.h"

#include "support/EventWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>

namespace testsupport {

ScriptedModal::ScriptedModal(const QString &className, platform::ModalScript script)
    : m_className(className), m_runs(std::make_shared<int>(0))
{
    // The script shares the counter and holds no pointer to this object, so counting does not
    // depend on the object's lifetime.
    auto runs = m_runs;
    platform::setModalScript(className, [runs, script](QDialog &d) {
        ++*runs;
        script(d);
    });
}

ScriptedModal::~ScriptedModal() { platform::clearModalScript(m_className); }

bool pressButton(QWidget &root, const QString &nameOrText)
{
    // All object names are tried before any text, so a name match wins over an earlier button
    // whose text matches.
    const auto buttons = root.findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        if (b->objectName() == nameOrText) {
            b->click();
            return true;
        }
    for (QAbstractButton *b : buttons)
        if (b->text().remove(QLatin1Char('&')) == nameOrText) {
            b->click();
            return true;
        }
    return false;
}

bool clickButton(QWidget &root, const QString &nameOrText)
{
    for (QAbstractButton *b : root.findChildren<QAbstractButton *>())
        if (b->objectName() == nameOrText || b->text().remove(QLatin1Char('&')) == nameOrText) {
            b->setFocus(Qt::MouseFocusReason);
            b->click();
            return true;
        }
    return false;
}

bool waitActive(QWidget &window)
{
    return serveEventsUntil([&] { return QApplication::activeWindow() == &window; }, std::chrono::seconds(5));
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
}

void pressEscape(QDialog &dialog)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
}

void pressCloseButton(QDialog &dialog) { dialog.close(); }

} // namespace testsupport
