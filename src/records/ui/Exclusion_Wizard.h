#pragma once
// The exclusion wizard: every exclusion list and the applied ones side by
// side, a new list made in two steps (a name, then its numbers), an existing
// list opened to change its numbers or its name, lists deleted. Three screens
// in one application-modal window: lists, name (new list only) and numbers.
//
// The files are written only by Finish (the list's numbers), Save (the
// applied lists), rename and delete; see records/Exclusion_Files.h for their
// rules and records/Exclusion_Lists.h for the wizard's work on them. Number
// files are read, and files imported, on a worker thread whose numbers reach
// the table in batches under the please-wait sheet.
//
// Its files: the window and its screen changes here, its controls in
// Exclusion_Wizard_Build.cpp, the lists screen in Exclusion_Wizard_Lists.cpp,
// the steps through the name and numbers screens (saving, going back,
// renaming) in Exclusion_Wizard_Steps.cpp and the number table's loads and
// buttons in Exclusion_Wizard_Numbers.cpp.
//
// The sheet import dialog hands spreadsheet cells to the numbers screen
// through Exclusion_wnd: chk_and_insert_validation() for one value or
// Add_Imported_Numbers() for many, with the admission rule and duplicate set
// of a file import.
#include <QString>
#include <QStringList>

#include "platform/Worker.h"
#include "platform/ui/ModalRun.h"
#include "records/ui/Exclusion_Name_Table.h"
#include "records/ui/Update_Ex_Num.h"

class ExclusionList;
class Open_Export_Log;
class PleaseWait_Modeless;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

class Exclusion_Wizard : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Exclusion_Wizard(QWidget *parent = nullptr);
    ~Exclusion_Wizard() override;

    // The instance made at start-up (nothing is created on demand).
    static Exclusion_Wizard *defaultInstance();
    // Window set-up after construction; publishes Exclusion_wnd.
    void awakeFromNib();
    // Resets to the lists screen, loads both list tables on a loader thread
    // and runs the window until it is cancelled.
    void Open_Exclusion_Wnd();

    // --- lists screen -----------------------------------------------------------
    void Add_List_Btn();
    void Add_All_List_Btn();
    void Remove_List_Btn();
    void Remove_All_List_Btn();
    void AddNew_Btn();
    void Update_Btn();
    void Delete_Btn();
    void Save_Applied_Btn();
    void Cancel_Btn();
    // --- name and numbers screens ---------------------------------------------
    void Back_Btn();
    void Next_Btn();
    void Finish_Btn();
    void Cancel_2_Btn();
    void Update_ex_list_Name_Btn();
    void Browse_Btn();
    void Load_File_Btn();
    void Add_Number_Btn();
    void Update_Number_Btn();
    void Remove_Number_Btn();
    void Export_Number_Btn();

    // --- the operations behind them --------------------------------------------
    // Both list tables filled anew from what the loader thread read of the
    // name files.
    void LoadItems_Ex_Numbers(const QStringList &avail, const QStringList &applied);
    void OnUpdate();
    void Update_By_Applied_List();
    void OnContinue();
    void OnGetSelected();
    bool Save_Applied_List();
    void Check_and_update_file_name(bool show_msg);
    bool Update_Exclusion_List_Name_Fun(const QString &oldName, const QString &newName, bool show_msg);
    bool Update_Exclusion_List_Name_Fun_Just_Name(const QString &oldName, const QString &newName, bool show_msg);
    static bool IsValidFileName(const QString &name);
    void doubleClickInTable(QTableView *table);
    void controlTextDidChange(QObject *control);
    void controlTextDidEndEditing(QObject *control, int textMovement);

    // Row makers: trimmed, nothing for an empty text, appended at the end.
    void Create_Avail_List(const QString &name);
    void Create_Exclude_List(const QString &name);
    void Create_Ex_Num_List(const QString &number);

    // --- numbers ------------------------------------------------------------------
    void Add_number_To_List();
    // One imported value (file or sheet cell), admitted silently: true when
    // it was added.
    bool chk_and_insert_validation(const QString &text);
    // Many imported values at once, the table redrawn once: how many were added.
    int Add_Imported_Numbers(const QStringList &values);
    bool Skip_Duplicate_Number(const QString &number) const;
    void Update_Exclusion_Num_Count();
    // The number editor's accepted change of the row at index.
    void Replace_Ex_Num(int index, const QString &number);

    // Control groups: hide YES hides, NO shows.
    void Show_Hide_First_Screen(bool hide);
    void Show_Hide_Add_Screen_1(bool hide);
    void Show_Hide_Add_Screen_2(bool hide);
    void Show_Hide_Finish_Screen(bool hide);
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    // True while a number file is read or a file imported into the table.
    bool Numbers_Loading() const { return m_loading; }
    // True once the lists of this opening have been read.
    bool Lists_Loaded() const { return m_namesLoaded; }

    // --- members --------------------------------------------------------------------
    QTableView *m_exclusion_list = nullptr;
    Exclusion_Name_Table *m_exclusion_list_Data = nullptr;
    QTableView *m_applied_axclusion_list = nullptr;
    Exclusion_Name_Table *m_applied_axclusion_list_Data = nullptr;
    QTableView *m_ex_num_list = nullptr;
    ExclusionList *m_ex_num_list_Data = nullptr;

    bool back_flag = false;     // the number table holds unsaved changes
    bool update_app_ex = false; // the applied table holds unsaved changes
    int add_count = 0;          // new list: 1 name screen, 2 numbers screen
    int update_count = 0;       // existing list: 3 numbers screen
    int prev_list_item = 0;     // row count before a file import

    static const QString message_info1;
    static const QString message_info2;

    QLineEdit *m_ex_list_name_edit = nullptr;
    QLineEdit *m_ex_list_name_edit_2 = nullptr;
    QLineEdit *m_loadnum_edit = nullptr;
    QLineEdit *m_loadfile_edit = nullptr;
    QLabel *m_st_msg = nullptr;
    QGroupBox *m_st_msg_gp_box = nullptr;
    QLabel *m_st_num_count = nullptr;
    QLabel *m_st_curr_use_ex_list = nullptr;

    QPushButton *m_addlist_btn = nullptr;
    QPushButton *m_addAll_list_btn = nullptr;
    QPushButton *m_dellist_btn = nullptr;
    QPushButton *m_delall_list_btn = nullptr;
    QPushButton *m_addnew_btn = nullptr;
    QPushButton *m_update_btn = nullptr;
    QPushButton *m_delete_btn = nullptr;
    QPushButton *m_saveapplied_btn = nullptr;
    QPushButton *m_cancel_btn = nullptr;
    QLabel *m_ex_list_name = nullptr;
    QLabel *m_ex_list_name_eg = nullptr;
    QLabel *m_ex_list_name_eg_val = nullptr;
    QPushButton *m_back_btn = nullptr;
    QPushButton *m_next_btn = nullptr;
    QPushButton *m_finish_btn = nullptr;
    QPushButton *m_cancel2_btn = nullptr;
    QPushButton *m_update_list_name_btn = nullptr;
    QGroupBox *ex_list_name_gp_box = nullptr;
    QLabel *st_update_ex_list_name = nullptr;
    QLabel *m_loadfile_label = nullptr;
    QLabel *m_OR_label = nullptr;
    QPushButton *m_browse_btn = nullptr;
    QPushButton *m_load_btn = nullptr;
    QPushButton *m_add_num_btn = nullptr;
    QPushButton *m_update_num_btn = nullptr;
    QPushButton *m_del_num_btn = nullptr;
    QPushButton *m_export_num_btn = nullptr;
    QGroupBox *m_final_screen_box = nullptr;
    QLabel *m_loadnum_label = nullptr;
    QPushButton *email_link = nullptr;

    PleaseWait_Modeless *plz_wait_Window = nullptr;
    Open_Export_Log *Open_Export_Files = nullptr;
    // The number editor and its fields.
    Update_Ex_Num *Update_Excl_Num_Window = nullptr;
    QLineEdit *Update_m_ex_num_str = nullptr;
    QLineEdit *Update_m_s_number = nullptr;
    QLineEdit *Update_m_ex_num_index = nullptr;

protected:
    void cancelPath() override { Cancel_Btn(); }

private:
    enum class Finish_Result { Saved, Declined, Failed };
    enum class Rename_Check { Go, Same, Refused };
    Finish_Result Finish();
    bool Save_New_List();
    bool Save_Existing_List();
    void Return_To_Lists_After_Save();
    // The number table emptied, the views and the count told.
    void Clear_Numbers();
    void Show_Name_Screen_Again();
    void Show_Lists_Screen();
    void Show_Numbers_Screen(const QString &name);
    void Show_Renamed(const QString &newName);
    Rename_Check Check_New_Name(const QString &oldName, QString &newName, bool show_msg);
    // Opening's checks on a list table: the one selected name, or "" after
    // the message.
    QString Pick_One_List(QTableView *table, const Exclusion_Name_Table *names, const QString &emptyText,
                          const QString &selectText);
    void Open_List(const QString &name);
    // The moves to the applied table: the names not applied yet are added,
    // unless every one of them is (then the message).
    void Apply_Lists(const QStringList &names, const QString &allAppliedText);
    void Start_Number_Load(const QString &path, bool import);
    void Finish_Number_Load(int result, bool import, const QString &name);
    int Append_Numbers(const QStringList &numbers, bool unique);
    void Delete_Selected_Lists();
    void Reload_Active_Main_Window();
    void Message(const QString &text, QWidget *focus = nullptr);
    QList<int> Selected(QTableView *table) const;
    // True when the table holds a name; otherwise the message.
    bool Has_Names(const Exclusion_Name_Table *names, const QString &emptyText);
    // The selected rows, or none after the message for an empty table or a
    // missing (or blank) selection.
    QList<int> Checked_Selection(QTableView *table, const Exclusion_Name_Table *names, const QString &emptyText,
                                 const QString &selectText);
    QList<int> Checked_Number_Selection();
    // A number load runs, or the lists of this opening are not in yet.
    bool Busy() const { return m_loading || !m_namesLoaded; }
    void Build_Window();
    // Build_Window's groups, in the window's order.
    void Build_Message_Box(QVBoxLayout *root);
    void Build_Name_Screen(QVBoxLayout *root);
    void Build_Lists_Screen(QVBoxLayout *root);
    void Build_Numbers_Screen(QVBoxLayout *root);
    void Build_Steps(QVBoxLayout *root);
    void Connect_Controls();

    QWidget *m_listsPane = nullptr;
    QLabel *m_currentCaption = nullptr;
    bool m_loading = false;
    bool m_opening = false;
    int m_loadGeneration = 0;
    int m_namesGeneration = 0;
    bool m_namesLoaded = false;
    platform::Worker m_names_thread{"Load_Thread"}; // reads the name files for an opening
};

// The wizard once loaded (the editor and the sheet import dialog reach it here).
extern Exclusion_Wizard *Exclusion_wnd;
extern Exclusion_Wizard *Exclusion_DefaultInstance;
