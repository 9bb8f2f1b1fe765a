#include "shell/Intake_Wait.h"

#include <QApplication>
#include <QWidget>

void Intake_Begin_Wait(QWidget *dialog)
{
    if (dialog)
        dialog->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Intake_End_Wait(QWidget *dialog)
{
    QApplication::restoreOverrideCursor();
    if (dialog)
        dialog->setEnabled(true);
}
