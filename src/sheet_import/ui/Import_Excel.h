#pragma once
// The sheet import dialog: the cells of the columns the user ticks in one
// sheet of a workbook go, row by row and left to right, to the admission of
// one list, named by the opener's mode: "AND" and "GSM" the Android-mode and
// modem-mode recipient lists (with the composer's message), "EX" the
// exclusion wizard's numbers, "TEMP" the templates. The dialog adds nothing
// itself: every cell passes the target's own check and insert, and the
// opener reloads its table.
//
// The workbook is loaded, a sheet's header read and its rows imported on a
// worker thread under the please-wait sheet (Sheet_Import_Work); an import
// whose read fails adds nothing and is reported with the target's failure
// text. A workbook, or a chosen sheet, that cannot be read is told in a box
// naming the file and the reason, and the dialog closes. The dialog's work
// folder goes when it closes.
#include <QString>
#include <memory>

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "platform/ui/Default_Instance.h"
#include "platform/ui/ModalRun.h"

class Column_Choice_List;
class PleaseWait_Modeless;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class Sheet_Import_Target;
class Sheet_Import_Work;
enum class Sheet_Read;

class Import_Excel : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Import_Excel(QWidget *parent = nullptr);
    ~Import_Excel() override;

    // The instance made at start-up; never creates one.
    static Import_Excel *defaultInstance();

    // path: the workbook; mode: "AND", "GSM", "EX" or "TEMP". Runs the
    // dialog modally: 1 after OK has imported (also when the import failed),
    // 0 after Cancel, and when the workbook or its sheet could not be read
    // (the user is told why and the dialog closes). clearFirst: a main
    // window's list is cleared once rows of the sheet arrive.
    int Open_excel_Wnd(const QString &path, const QString &mode, bool clearFirst = false);

    void OKPressed();
    void CancelPressed();
    void Select_ALL_Pressed();
    void Clear_All_Pressed();
    void cancelPath() override { CancelPressed(); }

    void Load_file_Func(const QString &path);
    void Insert_file_Func(const QString &path);
    bool Check_For_One_Extension_Selection() const;
    bool Get_Selection_State(int index) const;

    // True while the workbook, a header or the rows are being read.
    bool Busy() const;

    QLineEdit *file_path = nullptr;
    QCheckBox *contains_header = nullptr;
    QComboBox *Sheet_ComboBox = nullptr;
    QTableView *ColList = nullptr;
    Column_Choice_List *ListData = nullptr;
    QString Load_Mode_str;
    SheetRows excel_content;
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    QPushButton *ok_btn = nullptr;
    QPushButton *cancel_btn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Sheet_Selection_Changed(int index);
    void Import_Ended(Sheet_Read result, qsizetype rows);
    // The workbook or the chosen sheet cannot be read: the user is told why
    // and the dialog closes.
    void Close_Unreadable(Workbook_Fault fault);

    std::unique_ptr<Sheet_Import_Work> m_work;
    std::unique_ptr<Sheet_Import_Target> m_target;
    QString m_pendingLoad; // loaded once the dialog shows
    bool m_importing = false;
    bool m_fillingSheets = false;
    bool m_clearFirst = false;
    Default_Instance<Import_Excel> m_default;
};
