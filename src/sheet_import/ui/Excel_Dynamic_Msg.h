#pragma once
// The spreadsheet message wizard: fills the recipient list of the current
// mode's main window from one sheet of a workbook, every row with its own
// message. Kind 0 takes a column of numbers and a column of messages; kind 1
// takes one or more number columns and a template whose column tags
// ("<COL-k>", column k from 1) stand for the row's cells.
//
// Screens (next_counter): 0 the kind, 1 the file and sheet with the kind's
// column choice, 2 the template (kind 1). The main windows run it through
// their outlet Dyn_Per_Excel_Window; it resets itself after every run and
// ends its modal run itself. The workbook is read on a worker thread under
// the please-wait sheet (Sheet_Import_Work), at most 50,000 rows of it (the
// end tells how many were left out); an import whose read fails adds nothing
// and says so. A workbook or sheet that cannot be read is told in a box and
// closes the wizard. Messages are taken whole.
#include <QString>
#include <memory>

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "platform/ui/Default_Instance.h"
#include "platform/ui/ModalRun.h"

class Column_Choice_List;
class Column_Tag_List;
class Main_List_Import;
class List_Import_Target;
class PleaseWait_Modeless;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Sheet_Import_Work;
enum class Sheet_Read;

// The example window: what a suitable sheet looks like.
class Excel_SMS_Example : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Excel_SMS_Example(QWidget *parent = nullptr);
    void OKPressed();
    void cancelPath() override { OKPressed(); }
};

class Excel_Dynamic_Msg : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Excel_Dynamic_Msg(QWidget *parent = nullptr);
    ~Excel_Dynamic_Msg() override;

    // The instance made at start-up; never creates one.
    static Excel_Dynamic_Msg *defaultInstance();
    // Window set-up after construction: the texts, the kind, the reset.
    void awakeFromNib();

    // Rows read for an import at most.
    static constexpr int Max_Rows = 50000;

    void Radio_Exl_SMS_Pressed();
    void Radio_Dyn_SMS_Pressed();
    void OKPressed();
    void BackPressed();
    void CancelPressed();
    void BrowsePressed();
    void ExamplePressed();
    void Select_ALL_Pressed();
    void Clear_All_Pressed();
    void Use_ColPressed();
    void Preview_SMS_Pressed();
    void clickTable();
    void doubleClickInTable();
    void cancelPath() override;

    void Reset_Form();
    void close_form();
    void Load_file_Func(const QString &path);
    void Insert_file_Func(const QString &path);
    bool Check_For_One_Extension_Selection() const;
    bool Get_Selection_State(int index) const;
    QString Get_Item_Text(int row, const QString &key) const;
    void Show_hide_1st_screen(bool hide);
    void Show_hide_2nd_screen_xls_sms(bool hide);
    void Show_hide_2nd_screen_dyn_sms(bool hide);
    void Show_hide_Browse_screen(bool hide);

    // True while the workbook, a header or the rows are being read.
    bool Busy() const;

    // Set by the opener for one run: that window's list is to be cleared
    // first. The clear takes effect when the sheet's rows arrive, and only
    // when they go to that window.
    List_Import_Target *Clear_List_First = nullptr;

    int EXEL_OR_DYN_SMS = 0;
    QRadioButton *Radio_Excel_SMS = nullptr;
    QRadioButton *Radio_Dyn_Pers_SMS = nullptr;
    QGroupBox *Excel_SMS_Info = nullptr;
    QGroupBox *Dyn_Pers_SMS_Info = nullptr;
    QGroupBox *Other_SMS_Info = nullptr;
    QLabel *Other_SMS_Info_label = nullptr;
    QLineEdit *file_path = nullptr;
    QLabel *sheet_label = nullptr;
    QComboBox *Sheet_ComboBox = nullptr;
    QGroupBox *brws_page_xl_sms = nullptr;
    QComboBox *Number_ComboBox = nullptr;
    QComboBox *Message_ComboBox = nullptr;
    int number_col = -1;
    int msg_col = -1;
    QGroupBox *brws_page_dyn_sms = nullptr;
    QTableView *ColList = nullptr;
    Column_Choice_List *ListData = nullptr;
    QCheckBox *_select_unselect_Chk = nullptr;
    QGroupBox *final_dyn_sms = nullptr;
    QPlainTextEdit *_messageEdit = nullptr;
    QTableView *DynSMSColList = nullptr;
    Column_Tag_List *DynSMSListData = nullptr;
    QPushButton *ok_btn = nullptr;
    QPushButton *cancel_back_btn = nullptr;
    QPushButton *cancel_btn = nullptr;
    QPushButton *browse_btn = nullptr;
    QPushButton *email_link = nullptr;
    SheetRows excel_content;
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    Excel_SMS_Example *Example_window = nullptr;

    QString sheet_label_str;
    QString sheet_label_str_2;
    QString browse_info_msg;
    QString browse_info_msg_2;

private:
    // The construction, in the order the controls are made.
    void Build_Kind_Screen();
    void Build_File_Screen();
    void Build_Column_Choices();
    void Build_Template_Screen();
    void Lay_Out_Screens();
    void Connect_Controls();

    void Show_Sheet_Part(bool show);
    void Sheet_Selection_Changed(int index);
    void Import_Ended(Sheet_Read result, qsizetype rows);
    // The workbook or the chosen sheet cannot be read: the user is told why
    // and the wizard closes.
    void Close_Unreadable(Workbook_Fault fault);

    std::unique_ptr<Sheet_Import_Work> m_work;
    std::unique_ptr<Main_List_Import> m_import;
    bool m_importing = false;
    bool m_filling = false; // combo boxes filled by the wizard, not chosen
    qsizetype m_sheetRows = 0; // the rows of the chosen sheet, as its header read counted them
    Default_Instance<Excel_Dynamic_Msg> m_default;
};

// The screen of the spreadsheet message wizard: 0 kind, 1 file and sheet,
// 2 template.
extern int next_counter;
