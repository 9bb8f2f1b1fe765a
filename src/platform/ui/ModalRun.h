#pragma once
// Modal runs with end codes. Every dialog of the program derives from
// ModalDialog and is run through runModal, so Esc and the window's close
// button take the dialog's own Cancel (or Close) path instead of ending the
// run with an accidental 0, and tests can script a dialog class.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget *parent = nullptr);

    // What Esc and the close button do: by default the run ends with
    // cancelCode() (0 unless set). Dialogs whose Cancel button does more
    // override cancelPath() and call it from that button too.
    void setCancelCode(int code) { m_cancelCode = code; }
    int cancelCode() const { return m_cancelCode; }
    virtual void cancelPath();

    // The control that has the keyboard each time the dialog opens, whichever
    // one had it when the dialog last closed (by default Qt keeps that one).
    void setOpeningFocus(QWidget *control) { m_openingFocus = control; }

    void reject() override; // Esc, close button, QDialog::reject()
    void setVisible(bool visible) override; // fitTexts and the opening focus before showing

private:
    int m_cancelCode = 0;
    QPointer<QWidget> m_openingFocus;
};

// Widens a window so that its title fits its title bar, and every field so
// that its placeholder shows whole, at the current fonts. Dialogs do it each
// time they are shown.
void fitTexts(QWidget *window);

// Runs the dialog application-modal and returns its end code (the value given
// to done()). When a test installed a script for the dialog's class, the script
// runs once the run has begun; a dialog still running after its script is
// ended through its Cancel path.
int runModal(QDialog &dialog);

// Test hook: a script for the dialog class with that class name (the C++
// class, as Q_OBJECT names it; an object name is accepted too).
using ModalScript = std::function<void(QDialog &dialog)>;
void setModalScript(const QString &className, ModalScript script);
void clearModalScript(const QString &className);
void clearModalScripts();

} // namespace platform
