#pragma once
// Small window helpers of the Android dialogs.
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// A button known by its object name (tests and scripts press it by name).
QPushButton *Named_Button(const QString &text, const char *name, QWidget *parent);
// The same, drawn as a link (bold, blue, underlined; the system size when 0).
QPushButton *Named_Link(const QString &text, const char *name, int pointSize, QWidget *parent);
// Plain text that wraps; never read as rich text.
QLabel *Wrapped_Text(const QString &text, QWidget *parent);
// A question box's body: the text, an optional widget under it, then Cancel
// and OK (the default), named "Cancel" and "OK".
void Build_Question(QDialog *dialog, const QString &title, const QString &text, QWidget *extra, QPushButton *&ok,
                    QPushButton *&cancel);
// The moving bar's step at each tick (100 goes back to 0 before adding 20).
void Advance_Progress_Bar(QProgressBar *bar);
// A test-number field keeps at most its first 20 characters.
void Cap_Test_Number_Field(QLineEdit *field);
