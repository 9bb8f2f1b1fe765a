#pragma once
// The Android device finder: finds the one phone attached over the debug
// bridge, waits for its authorisation, installs the companion app, grants
// its permissions, lists the phone's properties, and publishes the phone the
// user selects (sel_port_name_str, sel_port_bsd_str, AND_Sel_Dev_Details,
// AND_Sel_Dev_Serial).
//
// Threads: the search passes run one after another on one search thread
// (a pass that finds no phone, or an unauthorised one, shows the error box
// and the same thread starts the next pass); Select, Continue offline's
// check and the status button run adb on the job thread behind the
// please-wait sheet. Both are joined before they are started again and when
// the finder closes, and both stop with the way out (Exit raises the stop
// flag, which kills a running adb). Every change to the controls and the
// list is made on the main thread.
//
// The send test runs on the job thread (one at a time) while tst_sms_th
// keeps the search and the selection buttons off.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "android/Adb_Phone_Link.h"
#include "android/Phone_Properties.h"
#include "platform/Worker.h"
#include "platform/ui/ModalRun.h"
#include "platform/ui/Progress_Ticker.h"

class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;
class Record_Table_Model;

// 1 while a search pass runs; 1 while the finder's send test runs.
extern std::atomic<int> ph_find_thread;
extern std::atomic<int> tst_sms_th;

class Phone_List_Wnd : public platform::ModalDialog, public Adb_Status_Marks {
    Q_OBJECT
public:
    static constexpr int Back_Code = 2; // the device-type button

    explicit Phone_List_Wnd(QWidget *parent = nullptr);
    ~Phone_List_Wnd() override;
    // The instance recorded by the constructor; one is made on first use.
    static Phone_List_Wnd *defaultInstance();

    // Opens the finder, searches at once, and returns when it closes: YES
    // for a selection (1) or none (0), NO for the device-type button.
    bool Open_Ph_List_Wnd();

    // --- the search -------------------------------------------------------------------
    // Main thread: starts a search thread unless a pass or the test runs
    // (with the stop flag up it shows "Stopped" instead).
    void Search_Android_Device_Function();
    void Find_And_Ph_Thread();   // the search thread's body
    bool Find_Android_Ph_List(); // one pass; true: hand over to the next pass
    bool Search_Running() const { return ph_find_thread.load() == 1; }

    // --- status lines (callable from any thread; they wait for the window) -------------
    void Mark_Searching_Dev_Status(const QString &text, const QString &kind) override;
    void Mark_Wait_Permission_Status(const QString &text, const QString &kind) override;
    void Mark_Connecting_Status(const QString &text, const QString &kind) override;
    void Mark_Searching_Dev_Status_THREAD(const QStringList &text_kind);
    void Mark_Wait_Permission_Status_THREAD(const QStringList &text_kind);
    void Mark_Connecting_Status_THREAD(const QStringList &text_kind);
    void Show_And_Refresh_All_Connection_Label();
    void Hide_All_Connection_Label();
    // Main thread: the connection error box (kind, title, message).
    void Open_android_connection_err_box_Thread(const QStringList &kind_title_message);

    // --- the list (main thread) ---------------------------------------------------------
    void Create_Device_List(const QString &label, const QString &Port_Det, const QString &Port_stat,
                            const QString &Port_IMEI, bool ExtState);
    QString Get_Item_Text(int row, const QString &key);
    QString Get_Device_name_Detail();
    void Sel_Dev_Detail_String_Creation();
    QString Listed_Serial() const { return m_listed_serial; }
    QList<PhonePropertyRow> nsPortListData;

    // --- controls (main thread) -----------------------------------------------------------
    void Set_Enable_Disable_On_Device_Seraching(bool enable);
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();
    void startTimerThread();
    void Timer_Curr_Prg_Send_Modeless();
    void update_sending_progress_bar();
    void Execute_Run_Mode_Loop_Command();
    void controlTextDidChange(QLineEdit *field);

    // --- buttons ------------------------------------------------------------------------------
    void Search_dev_Pressed();
    void Retry_Searching_pressed();
    void Stopmodem_Searching_pressed();
    void Sel_Device_Pressed();
    void ContinueOfflinePressed();
    void Send_Test_SMS_Pressed(); // the finder's send test
    // Checks the test number, then runs the test on the job thread.
    void Send_Test_SMS_Thread();
    // The test (job thread): the three cases, then one box.
    void Android_Send_Test_SMS_fun_With_All_Case(const QString &number, const QString &model, const QString &serial);
    void Chk_And_Dev_Status_Pressed();
    void Mobile_Dev_Pressed();
    void Android_Phone_Selected_Func();
    void cancelPath() override { ContinueOfflinePressed(); }

    // Runs work on the job thread (false while a job runs). Main thread.
    bool Start_Job(std::function<void()> work);
    bool Job_Running() const { return m_job.running(); }

    // --- window members ---------------------------------------------------------------------
    QPushButton *email_link = nullptr, *how_connect_link = nullptr, *_chk_and_dev_status = nullptr;
    QTableView *idPortList = nullptr;
    QWidget *idPortListsclview = nullptr;
    QPushButton *_Search_Btn = nullptr, *_Select_Btn = nullptr, *_Cancel_Btn = nullptr;
    QDialog *plz_wait_Window = nullptr;
    QProgressBar *_Progress = nullptr;
    QPushButton *retry_btn = nullptr, *stop_btn = nullptr, *mobil_dev_sel_btn = nullptr;
    QLabel *rsa_perm_label = nullptr, *response_label = nullptr, *dev_info_label = nullptr;
    QLineEdit *test_sms_num = nullptr;
    QPushButton *test_sms_send = nullptr;
    QLabel *srch_dev_icn = nullptr, *wait_perm_icn = nullptr, *connecting_icn = nullptr;
    QLabel *srch_dev_label = nullptr, *wait_perm_label = nullptr, *connecting_label = nullptr;
    QPixmap arrow_img, tick_img, cross_img;

private:
    // The window group by group, top to bottom.
    void Build_Window();
    void Build_Status_Lines(QVBoxLayout *root);
    void Build_Property_List(QVBoxLayout *root);
    void Build_Search_Row(QVBoxLayout *root);
    void Build_Test_Row(QVBoxLayout *root);
    void Build_Bottom_Row(QVBoxLayout *root);
    void Reload_List();
    void Begin_Pass_Controls();
    bool Start_Search_Thread();
    // Waits for the search and the job to end, serving the main thread's
    // calls meanwhile, and joins both threads.
    void Wait_For_Threads();
    void Publish_Selection(const QString &name, const QString &serial);
    void Clear_Selection();
    // Select and Continue offline's Yes: the check on the job thread, then
    // the selection (code 1) or "Mobile device is not ready.".
    void Check_And_Select();
    void Set_Picture(QLabel *icon, const QString &kind);
    void Pause(int ms);
    // Search thread: holds the pass while the user is asked whether to stop it.
    void Wait_While_Stop_Asked() const;

    QWidget *m_status_box = nullptr; // the status lines and the hint
    Record_Table_Model *m_model = nullptr;
    platform::Worker m_search_thread{"Find_And_Ph_Thread", &Android_Stop_Modem_SRCH};
    platform::Worker m_job{"Android job", &Android_Stop_Modem_SRCH};
    Progress_Ticker m_ticker;
    QString m_listed_serial; // main thread
    std::atomic<bool> m_stop_asked{false}; // Continue offline's question is up
    int m_exit_work = -1;
};
