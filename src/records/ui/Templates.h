#pragma once
// The templates window: the templates of Templates.QOVA, the editor to add
// or change one, Clear selected, Clear all, imports from TXT, CSV, RTF and
// XLSX files, Export, and Use template (into the current main window's
// composer).
#include <QString>
#include <vector>

#include "records/ui/Records_Window.h"

class QLabel;
class QPlainTextEdit;
class Export_Option;
class Open_Export_Log;
class Template_List;
class UpdateTemp;

class Templates : public Records_Window {
    Q_OBJECT
public:
    explicit Templates(QWidget *parent = nullptr);
    ~Templates() override;

    // The instance made at start-up; never creates one.
    static Templates *defaultInstance();

    // Loads the templates file and runs the window modally; returns when it
    // has been closed.
    void Open_Template_Wnd();

    void AddNew_Btn();
    void Update_Btn();
    void Clear_Sel_Btn();
    void Clear_All_Btn();
    void Use_template_Btn();
    void Import_Btn();
    void Export_Btn();
    void Cancel_Btn();
    void doubleClickInTable();
    void clickTable() {}
    void cancelPath() override { Cancel_Btn(); }

    // The row maker: the template rules (trimmed, banner lines and empty texts
    // refused, cut to 1600 units), then the row at the end. No duplicate test.
    void Create_Template_List(const QString &text);
    // True when the trimmed text equals some row exactly.
    bool Check_Duplicate_Template(const QString &text) const;
    // What an import does with each candidate text: added through the row
    // maker unless it is a duplicate. The sheet import dialog hands the cells
    // it imports in mode "TEMP" to the window this way. True when a row was
    // added.
    bool Add_Imported_Template(const QString &text);

    // Starts reading the templates file (the loader thread runs Load_Thread).
    void LoadItems_templates();
    static Record_Read Load_Thread(const QString &path, const std::atomic<int> &stop,
                                   const std::function<bool(std::vector<QString> &&)> &give);
    // Rewrites Templates.QOVA from the rows; false when it could not be written.
    bool Write_Template_file();
    // Opens the editor on the selected row.
    void OnGetSelected();
    void Update_Template_List_Count();
    // Replaces row i by the editor's text, as typed (main thread).
    void Replace_Template(int index, const QString &text);

    Template_List *nsTemplateListData() const { return m_rows; }
    QTableView *idTemplateList() const { return m_table; }
    // The composer and its count label of the current mode's main window.
    QPlainTextEdit *Composer_Of_Mode() const;
    QLabel *Composer_Count_Of_Mode() const;
    // The main windows' composers and their count labels (bound at start-up).
    void Bind_Composers(QPlainTextEdit *modemComposer, QLabel *modemCount, QPlainTextEdit *androidComposer,
                        QLabel *androidCount);

    QLabel *_templ_list_count = nullptr;
    int prev_list_item = 0;
    QPushButton *m_add_btn = nullptr;
    QPushButton *m_update_btn = nullptr;
    QPushButton *m_clear_sel_btn = nullptr;
    QPushButton *m_clear_all_btn = nullptr;
    QPushButton *m_use_temp_btn = nullptr;
    QPushButton *m_import_btn = nullptr;
    QPushButton *m_export_btn = nullptr;
    QPushButton *m_cancel_btn = nullptr;
    Export_Option *Export_Opt_Wnd = nullptr;
    Open_Export_Log *Open_Export_Files = nullptr;
    UpdateTemp *Update_temp_Window = nullptr;
    QPlainTextEdit *GSM_Update_Composer_Msg = nullptr;
    QLabel *GSM_Update_Composer_Msg_Count = nullptr;
    QPlainTextEdit *Update_Composer_Msg = nullptr;
    QLabel *Update_Composer_Msg_Count = nullptr;

private:
    void Run_Editor(const QString &title);
    void Import_File(const QString &path);
    void Import_Finished(Record_Read result);
    void Take_Templates(std::vector<QString> &texts);

    Template_List *m_rows = nullptr;
    std::shared_ptr<Running_Load> m_import;
};

// The templates window, through which the editor and the sheet import reach it.
extern Templates *Template_Window;
