#pragma once
// What the two main windows share: the recipient list with its table, the
// exclusion rows, the number field, the composer and the sending options.
// OmbrixAppDelegate (Android mode) and Gsm_Ombrix_Wnd (modem mode) derive
// from it; each window keeps its own lists, controls and labels.
//
// Operations that other parts of the program specify are declared in the
// blocks below, each with the file that defines it.
#include <QMainWindow>
#include <QString>
#include <mutex>

#include "core/List_Dialog_Target.h"
#include "core/List_Import_Target.h"
#include "core/Main_Windows.h"
#include "core/Recipient_List.h"
#include "core/Records_Target.h"
#include "platform/ui/List_Count_Label.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QVBoxLayout;
class QWidget;
class PleaseWait_Modeless;
class Send_Modeless;
struct Send_List_Options;

class QAbstractItemModel;

// The 19 pause counts and the 32 pause lengths of delayed delivery, as shown.
const QStringList &Delayed_Msg_Count_Items();
const QStringList &Delayed_Time_Items();
// A pause length text read by the layout rule: trimmed, the number in its
// first two characters, the unit's initial at index 3 ("S", "M", "H").
// Milliseconds; 0 when the text follows no such rule.
qint64 Delayed_Time_Text_To_Ms(const QString &text);

class Ombrix_Main_Wnd : public QMainWindow,
                        public List_Dialog_Target,
                        public List_Import_Target,
                        public Records_Target {
    Q_OBJECT
public:
    explicit Ombrix_Main_Wnd(QWidget *parent = nullptr);
    ~Ombrix_Main_Wnd() override;

    // True for the modem-mode window.
    virtual bool Is_Modem_Window() const = 0;

    // --- accessors ------------------------------------------------------------
    RecipientList *nsListDataObject() const override { return m_list; }
    void setNsListDataObject(RecipientList *list) { m_list = list; }
    QTableView *idTableView() const { return m_table; }
    void setIdTableView(QTableView *t) { m_table = t; }
    ExclusionList *nsExclusionListDataObject() const { return m_exclusions; }
    void setNsExclusionListDataObject(ExclusionList *list) { m_exclusions = list; }
    QTableView *idExclusionTableView() const { return m_exclusionTable; }
    void setIdExclusionTableView(QTableView *t) { m_exclusionTable = t; }
    QString prev_composer_msg() const;
    void setPrev_composer_msg(const QString &text);

    // --- recipient list and exclusion rows -----------------------------------
    void Create_Num_Msg_List(const QString &number, const QString &message_val) override;
    // The rest of Num_Able_To_insert for a batch of a load or an import whose
    // numbers were cleaned and passed the validity rule on the loader's
    // thread: "skip duplicates" (each row tested against the rows before it,
    // counted in SKPD) and the exclusion list (EXLD), then each number at the
    // top with its message as Create_Num_Msg_List adds it. The table and count
    // label are refreshed once. Returns how many rows were added.
    int Insert_Admitted_Rows(const QStringList &numbers, const QString &message) override;
    int Insert_Admitted_Rows(const QList<RecipientRow> &rows) override;
    void Create_Exclusion_List(const QString &number);
    void Fill_Exclusion_Num_List() override;
    void Update_List_Count() override;
    bool Add_Number_In_List_First();
    void doubleClickInTable(QTableView *table);
    void OnGetSelected();
    bool Blank_Msg_Chk() const;
    // The table's reload (and redraw) after a batch of changes.
    void Reload_Table() override;

    // --- number admission ----------------------------------------------------
    void Add_number_To_List();
    void Add_Number();
    QString Num_Able_To_insert(const QString &candidate) override;
    bool Check_Duplicate_Number(const QString &number) const;
    bool Check_Exclusion_Number(const QString &number) const;

    // --- composer and options -------------------------------------------------
    void controlTextDidChange(QObject *control);
    // Return (movement 16) in the number field adds the typed number.
    void controlTextDidEndEditing(QObject *control, int textMovement);
    void textDidChange(QObject *view);
    void Unicode_Chk();
    void Delayed_Delivery_Chk();
    void Exclusion_Chk();
    void Save_Templates_Chk();
    QString Long_SMS_Calculation(int length, const QString &msg_char_value, bool open_dlg) const;
    // The please-wait sheet over the window (from any thread).
    virtual void Show_Create_Modeless();
    virtual void Hide_Destroy_Modeless();
    // A check box counts as on when its state is 1.
    static bool Is_On(const QCheckBox *box);

    // --- the send checks both windows make: src/shell/Ombrix_Main_Wnd_Send_Checks.cpp
    // Each shows its message and returns false when sending is not to go on.
    // No typed number waits to be added, and the list is not empty.
    bool Check_List_Ready_To_Send();
    // Stores the composer text in Message_IS and returns it.
    QString Store_Message_IS();
    // With delayed delivery on, both delay choices are made.
    bool Check_Delay_Choices();
    // The fill question for a composer text not yet offered to the list: 1
    // fills and redraws, 0 sends the rows as they are; only those two mark
    // the text as handled, any other answer ends the send.
    bool Offer_Composer_Fill(const QString &composed);
    // A run's copy of the list (in the table's order), the applied exclusion
    // numbers (with exclusion on), the delay choices and the save boxes.
    void Snapshot_Send_List(Send_List_Options &o) const;

    // Exit and closing: both ask the exit question of the application delegate.
    void Exit_Btn();

    // --- what the list dialogs use (List_Dialog_Target) ----------------------
    int Row_Count() const override;
    QString Row_Number(int row) const override;
    QString Row_Message(int row) const override;
    void Replace_Row(int row, const QString &number, const QString &message) override;
    int Number_Count(const QString &number) const override;
    QList<int> Selected_Rows() const override;
    bool Number_Invalid(const QString &number) const override;
    bool Is_Excluded(const QString &number) const override;
    QString Composer_Text() const override;
    bool Skip_Duplicates_On() const override;
    bool Exclusion_On() const override;

    // --- what the sheet imports and the records windows use besides ---------
    // (List_Import_Target, Records_Target)
    int Prev_List_Item() const override { return prev_list_item; }
    void Set_Prev_List_Item(int count) override { prev_list_item = count; }
    // The load question of Load_Number_Window (abandon when there is none).
    int Ask_Load_Question() override;

    // --- the list tools: src/shell/Ombrix_Main_Wnd_Intake.cpp ------------------
    void Load_Number();
    void Excel_Msg_Load_Btn();
    void Export_Btn();
    void Clear_Sel_Btn();
    void Clear_All_Btn();
    void Reset_Btn();
    void Fill_Msg_Btn();
    void Update_Sel_Msgs_Btn();
    void Manually_Add_Btn();
    void Sent_Item_Btn();
    void View_Templates_Btn();
    void View_ExclusionWizrd_Btn();
    void Help_Btn();
    void Contact_Btn();
    void Search_All_Modem();
    void No_Device_Ticker_Click();
    void Open_Sel_Dev_Details_Window();
    void Set_Attributed_String_for_dev_sel_ticker();
    // Runs the one-row editor on the row at index (OnGetSelected opens it).
    void Edit_One_Row(int index);
    // Creates the dialogs of the list tools that this window holds (below).
    void Make_Intake_Dialogs();

    // --- members ---------------------------------------------------------------
    // Controls (owned by the window's widget tree).
    QPushButton *_NO_Device_Ticker = nullptr;
    QPushButton *_Device_Name_Ticker = nullptr;
    QPushButton *support_email_link = nullptr;
    QPushButton *Mobile_Connection_btn = nullptr;
    QComboBox *_cb_ports_ComboBox = nullptr;
    QLineEdit *_numberEdit = nullptr;
    QPushButton *_Add_Number_btn = nullptr;
    QPlainTextEdit *_messageEdit = nullptr;
    QLabel *_Msg_char_count = nullptr;
    List_Count_Label *_gsm_list_count = nullptr;
    QPushButton *_Fill_Msg_btn = nullptr;
    QPushButton *_Update_Sel_Msgs_btn = nullptr;
    QGroupBox *_options_box = nullptr;
    QCheckBox *_Delayed_Delivry_Chk = nullptr;
    QComboBox *_delayed_msg_count_combo = nullptr;
    QComboBox *_delayed_time_combo = nullptr;
    QCheckBox *_Exclusion_Chk = nullptr;
    QCheckBox *_Skip_Duplicate_Chk = nullptr;
    QCheckBox *_Save_Sent_Item_Chk = nullptr;
    QCheckBox *_Save_Templates_Chk = nullptr;
    QCheckBox *_Unicode_SMS_Chk = nullptr;
    QComboBox *_Msg_TypeComboBox = nullptr;
    QPushButton *_sent_btn = nullptr;
    QPushButton *_Load_Number_btn = nullptr;
    QPushButton *_Excel_Msg_Load_btn = nullptr;
    QPushButton *_Export_btn = nullptr;
    QPushButton *_Manually_Add_btn = nullptr;
    QPushButton *_Clear_Sel_btn = nullptr;
    QPushButton *_Clear_All_btn = nullptr;
    QPushButton *_Reset_btn = nullptr;
    QPushButton *_Sent_Item_btn = nullptr;
    QPushButton *_View_Templates_btn = nullptr;
    QPushButton *_View_Exclusion_btn = nullptr;
    QPushButton *_Help_btn = nullptr;
    QPushButton *_Contact_btn = nullptr;
    QPushButton *_Exit_btn = nullptr;

    // The please-wait sheet and the shared progress window.
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    Send_Modeless *send_modls_wnd = nullptr;

    // Dialogs held for the list tools (created by Make_Intake_Dialogs; QDialog
    // subclasses of that code, kept here as their outlets).
    QDialog *Load_Number_Window = nullptr;
    QDialog *Send_Msg_Window = nullptr;
    QDialog *Dyn_Per_Excel_Window = nullptr;
    QDialog *Open_Export_Files = nullptr;
    QDialog *connection_info_Window = nullptr;

    // The list's row count noted before an import.
    int prev_list_item = 0;

protected:
    // --- building: src/shell/Ombrix_Main_Wnd_Build.cpp ------------------------
    // Builds the controls shared by both windows into the central widget; the
    // windows add their own parts around them: deviceRow joins the device row,
    // extraOptions the options box (either may be null).
    void Build_Common_Controls(QWidget *deviceRow, QWidget *extraOptions);
    // The shared controls' styles, lists and first values.
    void Load_Common_Controls();
    // Connects the number field's and the composer's text handlers (once).
    void Attach_Text_Handlers();
    void closeEvent(QCloseEvent *event) override;

    QVBoxLayout *m_rootLayout = nullptr;

private:
    // The groups of the shared controls, in the order they are made
    // (src/shell/Ombrix_Main_Wnd_Build.cpp).
    QHBoxLayout *Build_Device_Row(QWidget *central, QWidget *deviceRow);
    void Build_List_Side(QSplitter *split);
    void Build_Message_Side(QSplitter *split, QWidget *extraOptions);
    QGroupBox *Build_Options_Box(QWidget *right, QWidget *extraOptions);
    QHBoxLayout *Build_Bottom_Row(QWidget *central);
    void Connect_Common_Controls();

    void Cap_Composer();

    RecipientList *m_list = nullptr;
    ExclusionList *m_exclusions = nullptr;
    QTableView *m_table = nullptr;
    QTableView *m_exclusionTable = nullptr;
    mutable std::mutex m_accessorMutex; // prev_composer_msg
    QString m_prevComposerMsg;
    bool m_capping = false;
    bool m_textHandlersOn = false;
};
