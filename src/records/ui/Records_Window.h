#pragma once
// What the sent-items and templates windows share: the please-wait sheet, the
// file load on a worker with its controls locked, the selection as a row
// mask, and the rule for writing the rows back on close.
//
// The rows are written back only after the load has read the whole file and
// only when they changed; closing during the load stops it and writes
// nothing; a file that could not be read is never rewritten. A write that
// fails says so and keeps the window open with its rows; closing once more
// tries again and, failing again, asks before the changes are dropped (every
// time it fails).
#include <QList>
#include <functional>
#include <memory>
#include <vector>

#include "core/Batch_Load.h"
#include "platform/ui/ModalRun.h"
#include "records/Record_Files.h"

class QAbstractItemModel;
class QPushButton;
class QTableView;
class PleaseWait_Modeless;

class Records_Window : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Records_Window(QWidget *parent = nullptr);
    ~Records_Window() override;

    // The please-wait sheet over this window.
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    enum class Load_State { Idle, Loading, Loaded, Failed };
    Load_State Current_Load_State() const { return m_state; }
    // True when the rows differ from the file as read.
    bool Rows_Changed() const { return m_dirty; }

    PleaseWait_Modeless *plz_wait_Window = nullptr;
    QPushButton *email_link = nullptr;

protected:
    // The current mode: 2 Android, otherwise modem (which sent-items file).
    static bool Android_Mode();

    // The list table (several rows selectable) with bold 12-point headers.
    QTableView *Make_Records_Table(QAbstractItemModel *model);
    QPushButton *Make_Button(const QString &text, const char *name);
    // The support link under the table.
    QPushButton *Make_Email_Link();

    // The steps of a load of the window's file (a read that fails is
    // Unreadable).
    template <typename Item>
    static Batch_Load_Steps<std::vector<Item>, Record_Read> Load_Steps()
    {
        Batch_Load_Steps<std::vector<Item>, Record_Read> steps;
        steps.failed = Record_Read::Unreadable;
        return steps;
    }
    // The load: the controls locked until it ends, the rows marked unchanged.
    void Begin_Load(std::shared_ptr<Running_Load> load, const QList<QPushButton *> &locked);
    void End_Load(Record_Read result);
    void Mark_Changed();
    void Mark_Written();

    // Closing through the rewrite (main thread, under the sheet); ends the
    // modal run with 0 when the window may go.
    void Close_With_Rewrite(const std::function<bool()> &rewrite);

    // The checks before an action on the selected rows: an empty list and no
    // row selected each show their message and focus the table (false). The
    // mask of the selected rows and their count otherwise.
    bool Selection_For_Action(int rows, const QString &emptyMessage, const QString &selectMessage,
                              std::vector<char> *mask, int *count);
    // Clear selected: the checks, then under the sheet `remove` takes the
    // mask, row 0 is selected and `after` refreshes. The file changes on close.
    void Clear_Selected(int rows, const QString &emptyMessage, const QString &selectMessage,
                        const std::function<void(const std::vector<char> &)> &remove,
                        const std::function<void()> &after);
    // Clear all: after the question, the file is emptied at once (when it was
    // read whole; a failed write keeps the rows) and `clearRows` empties the list.
    void Clear_All(int rows, const QString &emptyMessage, const std::function<bool()> &emptyFile,
                   const std::function<void()> &clearRows);

    // The selected rows of the table as a mask over `rows` rows; *count gets
    // how many are set.
    std::vector<char> Selected_Mask(int rows, int *count) const;
    int First_Selected_Row() const;
    // Selects exactly this row (none when out of range).
    void Select_Only(int row);

    QTableView *m_table = nullptr;

private:
    Load_State m_state = Load_State::Idle;
    bool m_dirty = false;
    bool m_closeRefused = false;
    std::shared_ptr<Running_Load> m_load;
    QList<QPushButton *> m_locked;
};
