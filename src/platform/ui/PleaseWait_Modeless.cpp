#include "platform/ui/PleaseWait_Modeless.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

PleaseWait_Modeless::PleaseWait_Modeless(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("plz_wait_Window"));
    // Not left to the window manager: a sheet shown and hidden within one
    // turn of the event loop (a quick clear) would be mapped by it after it
    // was hidden, and keep the keyboard on a window that is gone.
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setWindowModality(Qt::WindowModal);
    auto *lay = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Please wait..."), this);
    label->setAlignment(Qt::AlignCenter);
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy indicator
    lay->addWidget(label);
    lay->addWidget(bar);
    setMinimumWidth(260);
}

void PleaseWait_Modeless::Begin_Sheet()
{
    if (!isVisible()) {
        QWidget *under = parentWidget() ? parentWidget()->window() : nullptr;
        m_focus = under ? under->focusWidget() : nullptr;
    }
    setWindowModality(Qt::WindowModal);
    show();
    raise();
}

void PleaseWait_Modeless::End_Sheet()
{
    const bool wasVisible = isVisible();
    hide();
    if (!wasVisible)
        return;
    Give_Focus_Back();
    // Once more when the window system has seen the sheet go.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            Give_Focus_Back();
    });
}

void PleaseWait_Modeless::Give_Focus_Back()
{
    QWidget *under = parentWidget() ? parentWidget()->window() : nullptr;
    if (!under || !under->isVisible())
        return;
    // A box or dialog opened right after the work keeps the keyboard.
    QWidget *active = QApplication::activeWindow();
    if (active && active != under && active != this)
        return;
    under->activateWindow();
    if (m_focus && m_focus->window() == under && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::OtherFocusReason);
}
