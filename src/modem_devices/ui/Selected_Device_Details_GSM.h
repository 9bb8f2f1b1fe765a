#pragma once
// The settings window of the selected ports: reviews and changes each
// selected port's message mode and service centre (every change reaches the
// shared records at once), sends one test message, opens the test window.
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "core/PortRecord.h"
#include "platform/Worker.h"
#include "platform/ui/ModalRun.h"

class MFCSMS;
class Port_Settings_Controls;
class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Record_Table_Model;

class Selected_Device_Details_GSM : public platform::ModalDialog {
    Q_OBJECT
public:
    static constexpr quint64 kNoIndex = ~quint64(0);

    explicit Selected_Device_Details_GSM(QWidget *parent = nullptr);
    ~Selected_Device_Details_GSM() override;

    static Selected_Device_Details_GSM *defaultInstance();

    void Open_Gsm_Ph_Det_List_Wnd();
    void Create_Port_List(const QString &com, const QString &path, const QString &defSmsc, const QString &cusSmsc,
                          const QString &useCus, const QString &smsMode, const QString &supModes,
                          const QString &model);
    QVariant Get_Item_Text(int row, const QString &key);
    QString Get_And_Fill_Details(const QString &path);
    void tableViewSelectionDidChange();
    void Select_Port_Row(int row);
    void OK_Button_Presses();
    void Automate_Button_Presses();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    // The port SMS settings controls.
    void Custom_SMSC_Pressed();
    void PDU_Mode_Radio();
    void Text_Mode_Radio();
    void update_custom_smsc();
    void Custom_SMSC_Help_Btn();
    void controlTextDidChange(QLineEdit *field);
    bool Update_Custom_Smsc_Func_Call();
    void Update_custom_smsc_val_in_list(const QString &number);
    void Update_Column_Value(const QString &path, const QString &key, const QVariant &value);
    void Update_Column_Value_For_Main_array(const QString &path, const QString &key, const QVariant &value);
    void Set_SMSC_Use_Status(const QString &path, bool status, const QString &smsc);
    void Show_Mode(int mode);

    // The single test message.
    void Send_Test_SMS_Pressed();
    void Send_Test_SMS_Thread();
    void Send_Test_SMS_fun();
    bool Test_Running() const;

    void cancelPath() override; // Esc and the close button go through OK

    std::unique_ptr<MFCSMS> mfc_sms_obj;
    QList<PortRecordRef> nsPortListData; // the PortSettingsRow rows
    QTableView *idPortList = nullptr;
    quint64 Prev_Index = kNoIndex;
    QPointer<QDialog> plz_wait_Window;
    QLineEdit *_comport_edit = nullptr, *_port_det_edit = nullptr, *_def_smsc_edit = nullptr,
              *_cus_smsc_edit = nullptr, *test_sms_num = nullptr;
    QCheckBox *_cus_smsc_chk = nullptr;
    QRadioButton *_pdu_mode_rd = nullptr, *_text_mode_rd = nullptr;
    int PDU_TEXT_MODE_SEL = 0;
    QPushButton *_ok_button = nullptr, *_automate_button = nullptr, *_send_test_button = nullptr,
                *_smsc_help_btn = nullptr;

private:
    void Build_Window();
    void Reload_Port_Table();

    Record_Table_Model *m_portModel = nullptr;
    std::unique_ptr<Port_Settings_Controls> m_settings;
    bool m_inSelectionChange = false;
    platform::Worker m_test_thread{"Send_Test_SMS_Thread"};
    int m_exit_work = -1;
};

extern Selected_Device_Details_GSM *SMS_Dev_Det_var;
