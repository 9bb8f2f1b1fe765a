#include "platform/ui/Intake_Wait.h"

#include "core/Text_Functions.h"
#include "platform/ui/PleaseWait_Modeless.h"

#include <QApplication>
#include <QWidget>

#include <exception>

namespace {

// The dialog's plz_wait_Window, made with the dialog's first wait.
PleaseWait_Modeless *sheetOf(QWidget *dialog, bool make)
{
    auto *sheet = dialog->findChild<PleaseWait_Modeless *>(QStringLiteral("plz_wait_Window"), Qt::FindDirectChildrenOnly);
    if (!sheet && make)
        sheet = new PleaseWait_Modeless(dialog);
    return sheet;
}

} // namespace

void Intake_Begin_Wait(QWidget *dialog)
{
    try {
        if (!dialog)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sheetOf(dialog, true)->Begin_Sheet();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Intake_End_Wait(QWidget *dialog)
{
    try {
        if (!dialog)
            return;
        Show_NSLog_Message(QStringLiteral("Hide and destroy call"));
        if (PleaseWait_Modeless *sheet = sheetOf(dialog, false))
            sheet->End_Sheet();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}
