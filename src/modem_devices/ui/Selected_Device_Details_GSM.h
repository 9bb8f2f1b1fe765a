#pragma once
// The settings window of the selected ports: reviews and changes each
// selected port's message mode and service centre (every change reaches the
// shared records at once), sends one test message, opens the test window.
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "core/Globals.h"
#include "core/PortRecord.h"
#include "modem_devices/ui/Modem_Test_Panel.h"
#include "modem_devices/ui/Port_Settings_Controls.h"
#include "platform/ui/ModalRun.h"

class MFCSMS;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class Record_Table_Model;

class Selected_Device_Details_GSM : public platform::ModalDialog,
                                    public Modem_Test_Panel,
                                    public Port_Settings_Controls {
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

    // The port SMS settings: its row update also reaches the shared records.
    void Update_Column_Value(const QString &path, const QString &key, const QVariant &value);

    // The single test message.
    void Send_Test_SMS_Pressed();
    void Send_Test_SMS_Thread();
    void Send_Test_SMS_fun();

    void cancelPath() override; // Esc and the close button go through OK

    std::unique_ptr<MFCSMS> mfc_sms_obj;
    QList<PortRecordRef> nsPortListData; // the PortSettingsRow rows
    QTableView *idPortList = nullptr;
    quint64 Prev_Index = kNoIndex;
    QLineEdit *_comport_edit = nullptr, *_port_det_edit = nullptr, *_def_smsc_edit = nullptr;
    QRadioButton *_pdu_mode_rd = nullptr, *_text_mode_rd = nullptr;
    QPushButton *_ok_button = nullptr, *_automate_button = nullptr, *_send_test_button = nullptr,
                *_smsc_help_btn = nullptr;

private:
    void Build_Window();
    void Reload_Port_Table();

    Record_Table_Model *m_portModel = nullptr;
    bool m_inSelectionChange = false;
    int m_exit_work = -1;
};

extern Selected_Device_Details_GSM *SMS_Dev_Det_var;
