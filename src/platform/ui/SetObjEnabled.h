#pragma once
// Enables or disables a control; a plain text field gets the matching text
// colour, and a group box passes the flag on to every control in its content
// area (a box inside a box included). Main thread only.
class QWidget;

void SetObjEnabled(QWidget *control, bool enabled);
