#pragma once
// Where imported sheet cells go. Every cell passes the admission of the list
// it fills, as a typed number or template would; an import whose read fails
// takes back what it added, so the list is as it was (the caller reports the
// failure with the list's own text).
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Ombrix_Main_Wnd;

// A main window's recipient list.
class Main_List_Import {
public:
    explicit Main_List_Import(Ombrix_Main_Wnd *window);

    Ombrix_Main_Wnd *Window() const { return m_window; }
    // Each cell through the window's Num_Able_To_insert; the numbers it
    // admits go to the top of the list with `message`.
    void Take_Numbers(const QStringList &cells, const QString &message);
    // Pairs of (number cell, message): each number through the admission,
    // an admitted one to the top with its message.
    void Take_Pairs(const QStringList &pairs);
    // Takes out every row this import added.
    void Undo();

private:
    Ombrix_Main_Wnd *m_window;
    int m_before;
};

// The sheet import dialog's target of a mode: "AND" and "GSM" the main
// windows' lists (with the composer's message), "EX" the exclusion wizard's
// numbers, "TEMP" the templates window.
class Sheet_Import_Target {
public:
    virtual ~Sheet_Import_Target() = default;
    // Main thread: the next cells of the ticked columns, in sheet order.
    virtual void Take(const QStringList &cells) = 0;
    // The read has ended; when it failed, what the import added goes again.
    virtual void Finish(bool read) = 0;

    // Null for an unknown mode or a target that is not there.
    static std::unique_ptr<Sheet_Import_Target> For_Mode(const QString &mode);
};
