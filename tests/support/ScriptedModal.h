#pragma once
// Test helpers for modal runs: a script for a dialog class while in scope, and
// small drivers to press buttons and fill fields of a dialog.
#include <QString>
#include <memory>

#include "platform/ui/ModalRun.h"

class QDialog;
class QWidget;

namespace testsupport {

class ScriptedModal {
public:
    ScriptedModal(const QString &className, platform::ModalScript script);
    ~ScriptedModal();
    ScriptedModal(const ScriptedModal &) = delete;
    ScriptedModal &operator=(const ScriptedModal &) = delete;
    int runs() const { return *m_runs; }

private:
    QString m_className;
    std::shared_ptr<int> m_runs;
};

// Clicks the button found by object name, else by its text (mnemonic '&'
// ignored). Returns false when there is none.
bool pressButton(QWidget &root, const QString &nameOrText);
// Clicks the button as the mouse would: it takes the keyboard focus first.
// Returns false when there is none.
bool clickButton(QWidget &root, const QString &nameOrText);
// Serves events until the window is the active one (false after 5 s).
bool waitActive(QWidget &window);
// Types the text, key by key, into whatever control has the keyboard focus
// (nothing when none has it).
void typeText(const QString &text);
// Sends Esc to the dialog, as the keyboard would.
void pressEscape(QDialog &dialog);
// Closes the dialog as its window's close button would.
void pressCloseButton(QDialog &dialog);

} // namespace testsupport
