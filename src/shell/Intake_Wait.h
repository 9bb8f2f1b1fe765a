#pragma once
// The please-wait state of the list dialogs: their work runs on the main
// thread in one go, so the dialog is disabled and shows the busy cursor.
class QWidget;

void Intake_Begin_Wait(QWidget *dialog);
void Intake_End_Wait(QWidget *dialog);
