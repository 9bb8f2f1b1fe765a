#pragma once
// The sent-items window: the sent items of the current mode (modem mode
// SentItem.QOVA with its Status column, Android mode SentItemAnd.QOVA), the
// fields of the selected row, Clear selected, Clear all, Export and Send to
// composer (the selected rows back into the current main window's list).
#include <QString>
#include <vector>

#include "records/ui/Records_Window.h"

class QLabel;
class QPlainTextEdit;
class Export_Option;
class Status_Export_Option;
class Open_Export_Log;
class Sent_Item_List;

class Sent_Items : public Records_Window {
    Q_OBJECT
public:
    explicit Sent_Items(QWidget *parent = nullptr);
    ~Sent_Items() override;

    // The instance made at start-up; never creates one.
    static Sent_Items *defaultInstance();

    // Loads the current mode's file and runs the window modally; returns when
    // it has been closed.
    void Open_Sent_Item_Wnd();

    void Export_Btn();
    void Export_Items_Th();
    void Export_Item_Function();
    void Clear_Sel_Btn();
    void Clear_All_Btn();
    void Send_To_Main_Wnd_Btn();
    void Cancel_Btn();
    void clickTable() {}
    void OnGetSelected() {}
    void cancelPath() override { Cancel_Btn(); }

    // Starts reading the current mode's file (the loader thread runs Load_Thread).
    void LoadItems_Sent_Items();
    static Record_Read Load_Thread(const QString &path, const std::atomic<int> &stop,
                                   const std::function<bool(std::vector<Sent_Item_Entry> &&)> &give);
    // Takes one batch of parsed rows at the end of the list (main thread).
    void Create_Sent_Item_List(std::vector<Sent_Item_Entry> &rows);
    void Update_Send_List_Count();
    void ListreloadData();
    // The detail pane follows the selection.
    void tableViewSelectionDidChange();

    Sent_Item_List *nsSendListData() const { return m_rows; }
    QTableView *idSendList() const { return m_table; }
    // The file the window reads and writes: that of the current mode.
    static QString Sent_Items_File();
    // The detail pane's text as composed (the pane shows its line breaks).
    QString Detail_Text() const { return m_detail; }

    QPlainTextEdit *_Mess_det_edit = nullptr;
    QLabel *_sent_list_count = nullptr;
    int Prev_Index = -1;
    QPushButton *m_export_btn = nullptr;
    QPushButton *m_cancel_btn = nullptr;
    QPushButton *m_clear_sel_btn = nullptr;
    QPushButton *m_clear_all_btn = nullptr;
    QPushButton *m_send_to_btn = nullptr;
    Export_Option *Export_Opt_Wnd = nullptr;
    Status_Export_Option *Status_Export_Opt_Wnd = nullptr;
    Open_Export_Log *Open_Export_Files = nullptr;

private:
    void Set_Columns_For_Mode();
    void Set_Detail(const QString &text);
    bool Rewrite(qsizetype count);

    Sent_Item_List *m_rows = nullptr;
    QString m_path; // the file of the current load
    bool m_android = false;
    QString m_detail;
};

// The sent-items window, through which the main windows open it.
extern Sent_Items *SENT_WND;
