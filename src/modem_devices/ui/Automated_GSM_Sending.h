#pragma once
// The test window: tests several modem ports one after another with the
// send-mode test cases and applies a case that worked back to the port in
// the window that opened it.
#include <QList>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>

#include "core/Globals.h"
#include "core/PortRecord.h"
#include "modem_devices/Test_Cases.h"
#include "modem_devices/ui/Modem_Test_Panel.h"
#include "platform/ui/ModalRun.h"

class MFCSMS;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class Record_Table_Model;

// One row of the test window's port list.
struct TestPortRow {
    QString COM_PORT;
    QString PORT_DETAL;
    QString Setting_USE; // "Y" once a case was applied to the port
    QString History;
    QString Last_SMSC;
    QString Model;

    QString value(const QString &key) const;
    bool setValue(const QString &key, const QString &v);
};

class Automated_GSM_Sending : public platform::ModalDialog, public Test_Case_Panel {
    Q_OBJECT
public:
    explicit Automated_GSM_Sending(QWidget *parent = nullptr);
    ~Automated_GSM_Sending() override;

    static Automated_GSM_Sending *defaultInstance();

    void Open_Automated_SMS_Wnd();
    // What an opener hands over before Open_Automated_SMS_Wnd: which window
    // it is (0 the device list, 1 the settings window), its trimmed test
    // number, and one row per port with its name, path and model.
    void Hand_Over(int opener, const QString &testNumber, const QList<PortRecordRef> &rows);
    void Create_Port_List(const QString &COM_PORT, const QString &Port_Det, const QString &Setting_USE,
                          const QString &History, const QString &Last_SMSC, const QString &Model_Str);
    QString Get_Item_Text(int row, const QString &key_val);
    void Set_Item_Text(int row, const QString &chnge_port_key, const QString &new_value_change);
    QString Get_Device_Details(const QString &path);

    void Start_Case_Button_Presses();
    void Stop_Button_Presses();
    void Clear_Status_Button_Presses();
    void Use_Settings_Button_Presses();
    void Close_Button_Presses();
    void More_Info_SMSC_Pressed();
    void tableViewSelectionDidChange();
    void Select_Port_Row(int row);
    void Select_Case_Row(int row);

    void Timer_Curr_Prg_Send_Modeless() override;

    void cancelPath() override; // the close button: Close

    QList<TestPortRow> nsPassData;
    QList<TestPortRow> nsPortListData;
    QTableView *idPortList = nullptr;
    int Prev_Index = -1;
    int Ph_List_Or_Dev_Screen = 0; // 0 the device list, 1 the settings window
    QString pass_test_num;
    std::unique_ptr<MFCSMS> mfc_sms_obj;

    QLineEdit *_comport_edit = nullptr, *_port_det_edit = nullptr, *_model_edit = nullptr,
              *_def_smsc_edit = nullptr;
    QPlainTextEdit *m_info_str = nullptr;
    QPushButton *_start_button = nullptr, *_stop_button = nullptr, *_clear_button = nullptr,
                *_use_settings_button = nullptr, *_close_button = nullptr, *_smsc_more_info = nullptr;
    QProgressBar *_Progress = nullptr;
    QLabel *_st_status = nullptr;

private:
    void Build_Window();
    void Reload_Port_Table();
    void Make_Test_Run();
    void Set_Test_Controls(bool testing);
    bool Current_Row_Valid() const;

    Record_Table_Model *m_portModel = nullptr;
    bool m_inSelectionChange = false;
    int m_exit_work = -1;
};

extern Automated_GSM_Sending *Automate_SMS_var;
