#pragma once
// The Android mode test wizard: sends one test message per sending mode to a
// typed number through the chosen phone, marks each mode "Success" or "Fail"
// in a table of three cases, writes a time-stamped record of every step into
// the troubleshooting log, and lets the user choose the sending mode (OK 1
// hands it back to the Android window, Close 0 does not).
//
// The cases run on a worker thread behind the please-wait sheet; every change
// of the controls is made on the main thread. The worker registers with the
// way out, which ends its adb runs (a start request under way gets a few
// seconds to end).
#include <QList>
#include <QString>
#include <functional>

#include "android/Adb_Phone_Link.h"
#include "modem_devices/Test_Cases.h"
#include "platform/Worker.h"
#include "platform/ui/ModalRun.h"
#include "platform/ui/Progress_Ticker.h"

class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class Record_Table_Model;

class Android_TroubleShooting : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Android_TroubleShooting(QWidget *parent = nullptr);
    ~Android_TroubleShooting() override;
    // The instance recorded by the constructor; one is made on first use.
    static Android_TroubleShooting *defaultInstance();
    // The Android-mode window's device ticker text (bound at start-up; the
    // no-device text while none is bound).
    static void Bind_Device_Ticker(std::function<QString()> tickerText);

    // Prepares the three cases and runs the wizard; 1 OK, 0 Close.
    int Open_Android_Automated_SMS_Wnd();

    void Create_Case_List(const QString &Possible_Case, const QString &Description, const QString &status,
                          const QString &case_SMS, const QString &case_name);
    QString Get_Item_Text_Case_List(int row, const QString &key);
    void Set_Item_Text_Case_List(int row, const QString &key, const QString &value);

    void Start_Case_Button_Presses();
    // The three cases (the worker thread) for the test number.
    void Execute_SMS_Function();
    void Set_Enable_Disable_On_Device_Seraching(bool enable);
    void Need_Help_Presses();
    void Single_Shot_Mode_Radio();
    void obo_STD_Mode_Radio();
    void obo_CLSC_Mode_Radio();
    void OK_Button_Presses();
    void Close_Button_Presses();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();
    void startTimerThread();
    void Timer_Curr_Prg_Send_Modeless();
    void update_sending_progress_bar();
    void Execute_Run_Mode_Loop_Command();
    void controlTextDidChange(QLineEdit *field);
    // Esc and the close button: Close, unless the cases are running.
    void cancelPath() override;
    bool Testing() const { return m_worker.running(); }

    QList<TestCaseRow> nsCaseListData;
    QTableView *idCaseList = nullptr;
    QLineEdit *test_sms_num = nullptr;
    QPushButton *m_need_help = nullptr;
    QRadioButton *_single_shot_mode_rd = nullptr;
    QRadioButton *_obo_STD_mode_rd = nullptr;
    QRadioButton *_obo_CLSC_mode_rd = nullptr;
    QLabel *_st_status = nullptr;
    QProgressBar *_Progress = nullptr;
    QDialog *plz_wait_Window = nullptr;
    QPushButton *_start_btn = nullptr, *_ok_btn = nullptr, *_close_btn = nullptr;

private:
    void Set_Status_Line(const QString &text); // main thread

    Record_Table_Model *m_model = nullptr;
    platform::Worker m_worker{"Execute_SMS_Function", &Android_Stop_Modem_SRCH};
    Progress_Ticker m_ticker;
    int m_exit_work = -1;
};

// The wizard, once made.
extern Android_TroubleShooting *Automate_AND_SMS_var;
