#pragma once
// The please-wait sheet of the list dialogs: the dialog's own please-wait
// window over it while it changes the rows of a list, with the busy cursor.
// Unlike the main windows' pair it disables no control.
class QWidget;

void Intake_Begin_Wait(QWidget *dialog);
void Intake_End_Wait(QWidget *dialog);
