#pragma once
// The modem device list: searches the serial ports for modems (the engine's
// discovery reports here), shows each port's details, its SMS mode and
// service centre, tests it, and hands the ticked ports to the sending run.
//
// Threads: the search, Select's port dialogue and the test runner each run on
// a thread of their own; every change to the rows and controls is made on the
// main thread (the workers call through and wait).
//
// Its members live in files by job: the window itself (GSM_Device_List_Wnd),
// the search (_Search), the rows and their settings (_Rows), the leaving
// buttons and Select (_Select), and the tests and the report (_Tests).
#include <QList>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>

#include "core/Globals.h"
#include "core/PortRecord.h"
#include "modem_devices/Test_Cases.h"
#include "modem_devices/ui/Modem_Test_Panel.h"
#include "modem_devices/ui/Port_Settings_Controls.h"
#include "modem_engine/MFCSMS.h"
#include "platform/Worker.h"
#include "platform/ui/ModalRun.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class QWidget;
class Open_Export_Log;
class Record_Table_Model;

class GSM_Device_List_Wnd : public platform::ModalDialog,
                            public Modem_Discovery_Target,
                            public Test_Case_Panel,
                            public Port_Settings_Controls {
    Q_OBJECT
public:
    static constexpr quint64 kNoIndex = ~quint64(0);

    explicit GSM_Device_List_Wnd(QWidget *parent = nullptr);
    ~GSM_Device_List_Wnd() override;

    static GSM_Device_List_Wnd *defaultInstance();

    // --- Opening and search ---
    bool Open_Ph_List_Wnd();
    void Find_Ph_Thread();
    void Find_Ph_List();
    void Set_Enable_Disable_On_Device_Seraching(bool enable);
    // Starts a search thread when none runs; false when one was running.
    bool Start_Search();
    bool Search_Running() const { return gsm_ph_find_thread.load() == 1; }

    // --- Port rows ---
    void Create_Port_List(const QString &name, const QString &Port_Det, const QString &Port_stat,
                          const QString &Port_IMEI, bool ExtState);
    bool Check_For_One_Extension_Selection();
    int Count_For_Device_Selection();
    // The row's value; null when the row lacks the key; "" outside the list.
    QVariant Get_Item_Text(int row, const QString &key_val);
    QString Get_And_Fill_Details(const QString &path);
    void updateOutput(const QString &text);
    // The details field's text exactly as set (the report writes it).
    QString Details_Field_Text() const { return m_dev_det_text; }
    void Set_Details_Field(const QString &text);
    void ClosePort(int descriptor);
    // Ticks or unticks a row's "State" (the check box), in place under the selection lock.
    void Set_Row_State(int row, bool on);
    void Select_Port_Row(int row);

    // --- Buttons ---
    void Stopmodem_Searching_pressed();
    void ContinueOfflinePressed();
    void Sel_Device_Pressed();
    void Search_dev_Pressed();
    void Mobile_Dev_Pressed();
    void clickTable() {}
    void tableViewSelectionDidChange();

    // --- Select (device selection) ---
    void Multi_Phone_Selected_Func();
    bool Select_Running() const { return m_select_running.load() == 1; }

    // --- Port SMS settings ---
    void Update_Column_Value(const QString &path, const QString &key, const QVariant &value);
    void Set_SMSC_Use_Status(const QString &path, bool status, const QString &smsc);

    // --- Test cases, tests, report ---
    void Fill_Test_case_List();
    void Send_Test_SMS_Pressed();
    void Stop_SMS_Pressed();
    void Enable_Disable_Other_Control_At_Test_MSG_Time(bool flag);
    void Timer_Curr_Prg_Send_Modeless() override;
    void Save_SMS_Report_Pressed();
    void Automate_Button_Presses();

    // --- Discovery target (called from the search thread) ---
    QList<PortRecordRef> Listed_Port_Rows() override;
    void Insert_port_in_List(const QString &path) override;
    bool Replace_Port_Row(const QString &path, const PortRecordRef &record) override;
    void Set_Progress_Range(int minimum, int maximum) override;
    void Set_Progress_Value(int value) override;
    void Show_Message(const QString &text) override;
    bool Stop_Requested() override;

    // --- Members ---
    std::unique_ptr<MFCSMS> mfc_sms_obj;
    QList<PortRecordRef> nsPortListData;
    QTableView *idPortList = nullptr;
    quint64 Prev_Index = kNoIndex;
    std::atomic<int> Stop_Modem_SRCH{0};
    int Automate_Wnd_Open = 0;
    Open_Export_Log *Open_Export_Files = nullptr; // the open-exported-file box

    QProgressBar *_Progress = nullptr;
    QLineEdit *_comport_edit = nullptr, *_port_det_edit = nullptr;
    QLineEdit *_manfacturer_edit = nullptr, *_model_edit = nullptr;
    QLineEdit *_imei_edit = nullptr, *_imsi_edit = nullptr, *_battery_edit = nullptr, *_signal_edit = nullptr,
              *_operator_edit = nullptr, *_revision_edit = nullptr;
    QLineEdit *_def_smsc_edit = nullptr;
    QRadioButton *_pdu_mode_rd = nullptr, *_text_mode_rd = nullptr;
    QPlainTextEdit *m_dev_det_str = nullptr;
    QPlainTextEdit *m_info_str = nullptr;
    QLabel *_Sel_Dev_Heading_Lbl = nullptr;
    QLabel *_test_sms_send_Lbl = nullptr;
    QLabel *_st_status = nullptr;
    QProgressBar *_Progress_case = nullptr;
    QGroupBox *sms_mode_box = nullptr, *smsc_sett_box = nullptr, *test_sms_box = nullptr;
    QWidget *idCaseListsclview = nullptr;
    QLabel *_case_list_hide_Lbl = nullptr;
    QPushButton *_Search_Btn = nullptr, *retry_btn = nullptr, *stop_btn = nullptr, *_Select_Btn = nullptr,
                *_Cancel_Btn = nullptr, *mobil_dev_sel_btn = nullptr;
    QPushButton *test_sms_send = nullptr, *_Stop_SMS_Btn = nullptr, *_Save_Report_Btn = nullptr,
                *_Automate_Btn = nullptr, *_smsc_help_btn = nullptr;
    QPushButton *email_link = nullptr, *how_connect_link = nullptr;

    void cancelPath() override; // Esc and the close button: Continue offline

private:
    // The window group by group, in the order its controls are made.
    void Build_Window();
    void Build_Port_Column(QVBoxLayout *left);
    void Build_Port_Fields(QVBoxLayout *right);
    void Build_Settings_Boxes(QVBoxLayout *right);
    void Build_Test_Box(QVBoxLayout *right);
    void Build_Case_Table(QVBoxLayout *left);
    void Build_Bottom_Row(QVBoxLayout *root);
    void Reload_Port_Table();
    void Clear_Value_Fields();
    void Select_Row_Alone(int row);
    void Select_Worker(QList<PortRecordRef> ticked, bool customOn, QString customText);
    void Make_Test_Run();
    void Set_Test_Controls(bool testing);
    void Case_Controls_Visible(bool visible);

    QString m_dev_det_text;
    Record_Table_Model *m_portModel = nullptr;
    bool m_inSelectionChange = false;
    platform::Worker m_search_thread{"Find_Ph_Thread", &Stop_Modem_SRCH};
    platform::Worker m_select_thread{"Multi_Phone_Selected_Func"};
    std::atomic<int> m_select_running{0};
    int m_exit_work = -1;
};

// The window global that the device list stores itself in once loaded.
extern GSM_Device_List_Wnd *GSM_Ph_List_Var;
