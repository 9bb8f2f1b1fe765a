#pragma once
// The application delegate: the Android-mode main window, and the host of the
// services the whole program reaches through Main_App_wnd (message boxes'
// main-thread halves, number check, import summary, template test, exit).
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

#include "shell/Ombrix_Main_Wnd.h"

class Android_Send_Road;
struct Android_Run_Result;
class QBoxLayout;
class QCloseEvent;
class QRadioButton;
class Single_Shot_Modeless;

// The Android stop request (defined with the command layer).
extern std::atomic<int> Android_Stop_Modem_SRCH;

class OmbrixAppDelegate : public Ombrix_Main_Wnd {
    Q_OBJECT
public:
    explicit OmbrixAppDelegate(QWidget *parent = nullptr);
    ~OmbrixAppDelegate() override;

    // The instance recorded by the constructor; never creates one.
    static OmbrixAppDelegate *defaultInstance();

    bool Is_Modem_Window() const override { return false; }

    // --- start-up and exit ----------------------------------------------------
    // The load step; false when the resource folder cannot be reached (the
    // application then ends).
    bool awakeFromNib();
    void applicationDidFinishLaunching();
    void Set_Text_Change_Notification();
    void Exit_App();
    // Whether the exit question was answered Yes (the application is ending).
    static bool Exit_Confirmed();
    // A main window's close: accepted without a question once the exit is
    // confirmed (false); otherwise refused for now, the caller then asks (true).
    static bool Close_Asks_Exit(QCloseEvent *event);
    void Exit_Btn();
    void windowWillClose();
    void Kill_ADB_Server();
    void Write_In_Troubleshoot_File(const QString &text);

    // --- program-wide services ------------------------------------------------
    void Main_Thread_Messgae(const QString &text);
    void Main_Thread_Messgae_Yes_No(const QString &text);
    QString Convert_Path_From_URL(const QUrl &url) const;
    int Get_OS_Version() const;
    // 1 when the number is INVALID, 0 when valid.
    int Check_Ph_Number(const QString &number, bool test_flag) const;
    void assign_format_skip_exclude_var();
    QString format_skip_exclude_str() const;
    bool Check_Duplicate_Template(const QString &message) const;

    // --- for the modem tools: src/shell/OmbrixAppDelegate_Devices.cpp
    // The selected port's value under the key: "" when no selected record has
    // the path, a null text when the record lacks the key. From any thread.
    QString Get_Sel_Port_Details(const QString &path, const QString &det_title) const;

    // --- for the modem engine: src/shell/OmbrixAppDelegate_Engine.cpp
    // 1 when some UTF-16 unit of the text is outside the GSM alphabet, else 0.
    int Check_UNICODE_Message(const QString &text) const;

    // --- Android sending mode radios ------------------------------------------
    void Single_Shot_Mode_Radio();
    void One_By_One_Mode_Radio();
    void obo_STD_Mode_Radio();
    void obo_CLSC_Mode_Radio();

    // --- defined by the list tools: src/shell/OmbrixAppDelegate_Intake.cpp ----
    void Open_QOVA_Site();
    void Open_Kestrune_Site();
    void Open_Website_1();
    void Open_Website_2();
    void Open_Website_3();
    void Open_Website_4();
    void Open_Video_Help();
    void Open_Support_Mail();
    void Copy_Email();
    void Copy_URL();

    // --- the Android send road: src/shell/OmbrixAppDelegate_Android_Send.cpp
    // The Send button: the checks, then Send_SMS_BY_1_Port.
    void Send_SMS_Btn();
    // Starts the send thread on a snapshot of the window (nothing while a run goes).
    void Send_SMS_BY_1_Port();
    void Sending_Mode_Help_Pressed();
    void Sending_Mode_Help_Pressed_2();
    void Test_Sending_Mode_Pressed();
    void Check_And_Dev_St_Pressed();
    // The last Android run's result, once it has ended (tests).
    Android_Run_Result Last_Android_Run() const;
    bool Android_Run_Going() const;
    QPushButton *_sending_mode_help_btn = nullptr;
    QPushButton *_sending_mode_help_btn_2 = nullptr;
    QPushButton *_test_sending_mode_btn = nullptr;
    QPushButton *_chk_and_dev_status_btn = nullptr;

    // --- for the Android windows: src/shell/OmbrixAppDelegate_Android.cpp
    void Show_Create_Modeless_With_Handle(QWidget *window, QWidget *parent);
    void Hide_Destroy_Modeless_With_Handle(QWidget *window, QWidget *parent = nullptr);
    // The run sheets on this window, from any thread: showing does not wait,
    // closing does (Hide_One_By_One_Modeless first resets the sheet).
    void Show_Single_Shot_Modeless();
    void Hide_Single_Shot_Modeless();
    void Show_One_By_One_Modeless();
    void Hide_One_By_One_Modeless();
    void Execute_Run_Mode_Loop_Command();
    // The modal boxes, from any thread (the caller waits): the sending-mode
    // help, and the two storage questions whose end code is returned and
    // stored in SS_Error_Rerult / O_B_O_Error_Rerult.
    void Open_Android_Help_Msg_Window();
    int Open_ss_Error_Msg_Window();
    int Open_One_By_One_Error_Msg_Window();
    // The debug bridge command layer (android/Adb_Phone_Link.h, Phone_Link()).
    QString ExecuteExternalFile(const QString &file_name, const QStringList &args);
    QString Get_Android_Device_List();
    QString Get_Android_Device();
    bool Check_More_Than_One_Android_Device(bool unused);
    bool CheckConnection(QString &out, bool install_apk);
    QString Get_Android_Device_Status();
    QString Check_Command_Response_Is_Valid(const QString &reply) const;
    QString Android_Device_Details(const QString &line) const;
    bool Save_File_To_Phone_Storage(const QString &name, bool write_in_log);
    QString Send_DEL_File_Command_To_ADB(const QString &name);
    QString Send_DEL_File_Command_To_Phone();
    QString Send_Permission_Command_To_Phone();
    QString Send_AN_MSG_Command(const QString &number, const QString &message, bool test_msg);
    bool Find_Error_In_Stat_Activity(const QString &output) const;
    QString Get_Date_Time_Val() const;

    // --- members ----------------------------------------------------------------
    QRadioButton *_single_shot_mode_rd = nullptr;
    QRadioButton *_one_by_one_mode_rd = nullptr;
    QRadioButton *_obo_STD_mode_rd = nullptr;
    QRadioButton *_obo_CLSC_mode_rd = nullptr;
    QPushButton *Mobile_Connection_Gif = nullptr;
    Single_Shot_Modeless *single_shot_send_modls_wnd = nullptr;
    // The Android windows' stop request (one flag for the program: every
    // adb run polls it); this window itself never reads it.
    std::atomic<int> &Stop_Modem_SRCH = Android_Stop_Modem_SRCH;
    QDialog *File_Creat_Fail_SS_wnd = nullptr;
    QDialog *File_Creat_Fail_wnd = nullptr;
    QDialog *Android_Mode_Help_Wnd = nullptr;
    // Test hook: how the application ends (default: QCoreApplication::quit).
    static void setTerminateHook(std::function<void()> hook);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The mode help, mode test and device-status buttons (the row under the
    // mode radios), and the send thread (src/shell/OmbrixAppDelegate_Android_Send.cpp).
    void Make_Android_Send_Road(QBoxLayout *modeRow);
    std::unique_ptr<Android_Send_Road> m_send_road;
};

// The Android-mode main window (the application delegate), set at its load.
extern OmbrixAppDelegate *Main_App_wnd;
