#pragma once
// What the list dialogs (the row editors, the manual add, the fill dialog)
// build and run alike: their closing buttons and row, the capped message
// field of the row editors, and the please-wait sheet over a change of rows.
// Each dialog keeps its own texts and names.
#include <QPushButton>
#include <QString>

#include <exception>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QWidget;

// The message editor of the row editors ("m_msg_str"). A tab would go out
// as "?": Tab moves on.
QPlainTextEdit *Make_Message_Editor(QWidget *dialog);
// Its count ("m_st_msg_cnt"), "0 Characters" while the editor is empty.
QLabel *Make_Message_Count(QWidget *dialog);
// The editor's text, at most 1600 characters.
QString Capped_Message(const QPlainTextEdit *editor);
// After a change of the text: a text past 1600 characters is cut (the caret
// at its end) and the count shows its length.
void Cap_And_Count_Message(QPlainTextEdit *editor, QLabel *count);
// The editor emptied with its undo history, without a change signal, and
// the count back at "0 Characters".
void Clear_Message(QPlainTextEdit *editor, QLabel *count);

struct Closing_Buttons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

QPushButton *Make_Named_Button(const QString &text, const QString &name, QWidget *dialog);

// OK (named okText) and then Cancel, each with its object name, bound to the
// dialog's OKPressed and CancelPressed.
template <typename Dialog>
Closing_Buttons Make_Closing_Buttons(Dialog *dialog, const QString &okText, const QString &okName,
                                     const QString &cancelName)
{
    Closing_Buttons b;
    b.ok = Make_Named_Button(okText, okName, dialog);
    b.cancel = Make_Named_Button(QStringLiteral("Cancel"), cancelName, dialog);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &Dialog::OKPressed);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &Dialog::CancelPressed);
    return b;
}

// The closing row: `lead` at the left, Cancel and OK at the right.
QHBoxLayout *Make_Closing_Row(std::initializer_list<QWidget *> lead, const Closing_Buttons &buttons);

// Runs `change` (the rows of a list change) under the dialog's please-wait
// sheet; the sheet goes also when the change fails, and the failure goes on
// to the caller.
template <typename Dialog, typename Change>
void Change_Rows_Under_Wait(Dialog &dialog, Change &&change)
{
    dialog.Show_Create_Modeless();
    try {
        change();
    } catch (const std::exception &) {
        dialog.Hide_Destroy_Modeless();
        throw;
    }
    dialog.Hide_Destroy_Modeless();
}
