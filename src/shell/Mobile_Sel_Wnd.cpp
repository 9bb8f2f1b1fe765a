#include "shell/Mobile_Sel_Wnd.h"

#include "android/ui/Connection_Info.h"
#include "core/Globals.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Link_Style.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Intake_Loader.h"
#include "shell/OmbrixAppDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

// A main window shown for the first time takes the place of the one it
// replaces (or the middle of the screen), kept whole on that screen, so the
// window manager does not put it partly out of sight.
void placeOver(QWidget *front, QWidget *back)
{
    // Only a visible window has a place worth taking over; otherwise the front window's own screen
    // is used and the window is centred on it.
    const bool overBack = back && back->isVisible();
    QScreen *screen = overBack ? back->screen() : front->screen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // The size it will show at: a layout that needs more than the window was
    // resized to widens it; the frame is taken to be as wide as the back one's.
    QSize size = (front->testAttribute(Qt::WA_Resized) ? front->size() : front->sizeHint())
                     .expandedTo(front->minimumSizeHint())
                     .expandedTo(front->minimumSize());
    // The front window has not been shown yet, so its frame size is not known. With a back window
    // framed by a 30 pixel title bar, 30 is added to the height.
    if (overBack)
        size += back->frameGeometry().size() - back->geometry().size();
    QPoint at = overBack ? back->pos() : avail.center() - QPoint(size.width() / 2, size.height() / 2);
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a window 1000
    // wide may start at 920 at most. If the window is wider than the screen, the inner max makes
    // both limits equal to the left edge, which keeps the clamp range valid and the left side in
    // view.
    at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - size.width())));
    // The same for the height, so a window that is too tall keeps its top edge on the screen.
    at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - size.height())));
    front->move(at);
}

void frontWindow(QWidget *front, QWidget *back)
{
    // The front window is placed and shown before the back one is hidden, because placeOver()
    // takes the position from the back window only while that is visible. A front window already
    // on screen keeps its place. Either pointer may be null.
    if (front) {
        if (!front->isVisible())
            placeOver(front, back);
        front->show();
        front->raise();
        front->activateWindow();
    }
    if (back)
        back->hide();
}
} // namespace

Mobile_Sel_Wnd::Mobile_Sel_Wnd(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Mobile_Sel_Wnd"));
    setWindowTitle(QStringLiteral("QOVA Ombrix"));
    // Matches the code CancelPressed() ends with.
    setCancelCode(0);
    auto *gsm = new QPushButton(QStringLiteral("USB Modem"), this);
    gsm->setObjectName(QStringLiteral("GSM_Ph"));
    auto *android = new QPushButton(QStringLiteral("Android Phone"), this);
    android->setObjectName(QStringLiteral("Android_Ph"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    email_link = new QPushButton(QString::fromLatin1(Ombrix_Links::Support_Address), this);
    email_link->setObjectName(QStringLiteral("email_link"));
    website_link = new QPushButton(QString::fromLatin1(Ombrix_Links::Maker_Site), this);
    website_link->setObjectName(QStringLiteral("website_link"));
    connect_link = new QPushButton(QStringLiteral("How to connect a device"), this);
    connect_link->setObjectName(QStringLiteral("connect_link"));
    Style_As_Link(email_link, 11);
    Style_As_Link(website_link, 11);
    Style_As_Link(connect_link, 16);
    connect(gsm, &QPushButton::clicked, this, &Mobile_Sel_Wnd::GSM_Ph_Pressed);
    connect(android, &QPushButton::clicked, this, &Mobile_Sel_Wnd::Andropid_Ph_Pressed);
    connect(cancel, &QPushButton::clicked, this, &Mobile_Sel_Wnd::CancelPressed);
    // The chooser is passed as context object, so the connection ends when it is destroyed.
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    connect(website_link, &QPushButton::clicked, this, [] { Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site)); });
    connect(connect_link, &QPushButton::clicked, this,
            [] { Open_Link(QString::fromLatin1(Ombrix_Links::How_To_Connect_Page)); });

    auto *choices = new QHBoxLayout;
    choices->addWidget(gsm);
    choices->addWidget(android);
    auto *links = new QHBoxLayout;
    links->addWidget(email_link);
    links->addStretch();
    links->addWidget(website_link);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Which device do you want to send messages with?"), this));
    layout->addLayout(choices);
    layout->addWidget(connect_link);
    layout->addLayout(links);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
}

Mobile_Sel_Wnd *Mobile_Sel_Wnd::defaultInstance()
{
    // Made at the first call, which must therefore come after the QApplication exists. It has no
    // parent and lives until the program ends.
    static Mobile_Sel_Wnd *instance = new Mobile_Sel_Wnd;
    return instance;
}

void Mobile_Sel_Wnd::Show_Chooser() { Bring_To_Front(); }

void Mobile_Sel_Wnd::Bring_To_Front()
{
    show();
    raise();
    activateWindow();
}

// Serves both ways of showing the chooser. The visibility test keeps done() from running again on
// a chooser that is already hidden, so repeated calls do no harm.
void Mobile_Sel_Wnd::End_Sheet()
{
    // Run modally, the run ends; shown as a window, it goes away.
    if (isVisible())
        done(1);
    hide();
}

void Mobile_Sel_Wnd::GSM_Ph_Pressed()
{
    try {
        gsm_and_none = 1;
        frontWindow(GSM_App_wnd, Main_App_wnd);
        // Chosen: the chooser leaves the screen while that mode's connection
        // steps and search run; it comes back only to choose again.
        End_Sheet();
        if (!GSM_App_wnd)
            return;
        int code = 0;
        if (QDialog *steps = GSM_App_wnd->connection_info_Window) {
            code = platform::runModal(*steps);
            steps->hide();
        } else {
            Show_NSLog_Message(QStringLiteral("GSM_Ph_Pressed: the modem connection steps were not bound"));
        }
        if (code == 0) {
            End_Sheet();
            return;
        }
        if (code != 1) {
            Bring_To_Front();
            return;
        }
        Intake_Clear_Device_Selection(GSM_App_wnd);
        const bool found = Intake_Run_Device_Window(GSM_App_wnd);
        Intake_Show_Modem_Search_Outcome(GSM_App_wnd);
        if (found)
            End_Sheet();
        else
            Bring_To_Front();
    } catch (const std::exception &e) {
        logFailure("GSM_Ph_Pressed", e);
    }
}

// The Android counterpart of GSM_Ph_Pressed(), with the windows swapped and the steps taken from
// the shared Connection_Info. A change to the order or the end codes in one slot usually belongs
// in both.
void Mobile_Sel_Wnd::Andropid_Ph_Pressed()
{
    try {
        gsm_and_none = 2;
        frontWindow(Main_App_wnd, GSM_App_wnd);
        // Chosen: the chooser leaves the screen while that mode's connection
        // steps and search run; it comes back only to choose again.
        End_Sheet();
        if (!Main_App_wnd)
            return;
        const int code = Connection_Info::defaultInstance()->Open_Android_Conn_Step_Dialog();
        if (code == 0) {
            End_Sheet();
            return;
        }
        if (code != 1) {
            Bring_To_Front();
            return;
        }
        Intake_Clear_Device_Selection(Main_App_wnd);
        const bool found = Intake_Run_Device_Window(Main_App_wnd);
        Intake_Show_Android_Search_Outcome(Main_App_wnd);
        if (found)
            End_Sheet();
        else
            Bring_To_Front();
    } catch (const std::exception &e) {
        logFailure("Andropid_Ph_Pressed", e);
    }
}

// Ends with 0, while End_Sheet() ends with 1, so a modal caller can tell a cancel from a choice.
// Cancelling through cancelPath() comes here too.
void Mobile_Sel_Wnd::CancelPressed()
{
    hide();
    done(0);
}

// Does nothing while there is no Android-mode main window, since that window carries out the
// request.
void Mobile_Sel_Wnd::Contact_Us_Pressed()
{
    if (Main_App_wnd)
        Main_App_wnd->Contact_Btn();
}
