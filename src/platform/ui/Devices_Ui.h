#pragma once
// Small window helpers shared by the modem tool windows.
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/Link_Style.h" // the tool windows' links

class QAbstractItemModel;
class QDialog;
class QLineEdit;
class QObject;
#include <QLabel>
class QPushButton;
class QTableView;
class QWidget;

// Runs fn on the main thread and waits for it (at once on the main thread).
void On_Main(const std::function<void()> &fn);
// Hands fn to the main thread without waiting; dropped when `context` is
// gone by the time it would run.
void Post_Main(QObject *context, std::function<void()> fn);
// Waits `ms` (scaled by the clock) while the main thread keeps serving the
// calls that workers make to it; user input waits.
void Wait_Serving_Main(int ms);
// Waits until `done` holds, serving main-thread calls meanwhile (user input
// waits); false, logged under `what`, when the window's workers took longer
// than Work_End_Limit.
bool Wait_Until(const std::function<bool()> &done, const QString &what = QStringLiteral("window"));

// The please-wait sheet over a window: shown window-modal, never blocking.
QDialog *Make_Please_Wait_Window(QWidget *owner);
void Show_Sheet(QDialog *sheet);
void Hide_Sheet(QDialog *sheet);

// A message box (it waits for OK), then the keyboard focus to `focus`.
void Show_Message_Focus(const QString &text, QWidget *focus);

// A modem tool table: whole rows, read-only, no row numbers, columns sized
// to their texts, the last one stretched.
void Setup_Record_Table(QTableView *view, QAbstractItemModel *model, bool singleSelection);
// Selects `row` with the window's selection handling held off by its flag.
void Reselect_Row(QTableView *view, int row, bool &inSelectionChange);

// Return (or Enter) in the field runs `commit` (when given) and goes no
// further: the window's default button is not pressed with it.
void Commit_On_Return(QLineEdit *field, std::function<void()> commit = {});

// Keeps the field at least as wide as `longest` needs to show whole.
void Fit_Field_To(QLineEdit *field, const QString &longest);

// A label that never interprets its text as rich text.
QLabel *Plain_Label(const QString &text = QString(), QWidget *parent = nullptr);
