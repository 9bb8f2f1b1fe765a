// The Android-mode window's send road: the Send button's checks, the send
// thread on a snapshot of the window, the sending-mode help buttons, the
// mode test wizard and the device-status button.
#include "android/Adb_Phone_Link.h"
#include "android/Android_Run.h"
#include "android/ui/Android_TroubleShooting.h"
#include "android/ui/Android_Ui.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "shell/Android_Send_Road.h"
#include "shell/OmbrixAppDelegate.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <exception>

void OmbrixAppDelegate::Make_Android_Send_Road(QBoxLayout *modeRow)
{
    m_send_road = std::make_unique<Android_Send_Road>(*this);
    QWidget *box = modeRow->parentWidget();
    _sending_mode_help_btn = Named_Button(QStringLiteral("About Single shot"), "_sending_mode_help_btn", box);
    _sending_mode_help_btn_2 = Named_Button(QStringLiteral("About One by one"), "_sending_mode_help_btn_2", box);
    _test_sending_mode_btn = Named_Button(QStringLiteral("Test Sending Modes"), "_test_sending_mode_btn", box);
    _chk_and_dev_status_btn = Named_Button(QStringLiteral("Phone Status"), "_chk_and_dev_status_btn", box);
    for (QPushButton *b : {_sending_mode_help_btn, _sending_mode_help_btn_2, _test_sending_mode_btn,
                           _chk_and_dev_status_btn})
        modeRow->addWidget(b);
    modeRow->addStretch(1);
    connect(_sending_mode_help_btn, &QPushButton::clicked, this, [this] { Sending_Mode_Help_Pressed(); });
    connect(_sending_mode_help_btn_2, &QPushButton::clicked, this, [this] { Sending_Mode_Help_Pressed_2(); });
    connect(_test_sending_mode_btn, &QPushButton::clicked, this, [this] { Test_Sending_Mode_Pressed(); });
    connect(_chk_and_dev_status_btn, &QPushButton::clicked, this, [this] { Check_And_Dev_St_Pressed(); });
}

void OmbrixAppDelegate::Send_SMS_Btn()
{
    try {
        if (sms_thread_var_s.load() == 1)
            return;
        // The phone finder's own selection: a modem search clears the shared
        // device globals but leaves the phone the ticker shows.
        const bool noPhone = Selected_Phone_Serial().isEmpty();
        if (noPhone || _Device_Name_Ticker->text() == kNo_Device_Ticker) {
            Show_MessageBox(No_Phone_Text());
            return;
        }
        if (!Check_List_Ready_To_Send())
            return;
        const QString composed = Store_Message_IS();
        if (!Check_Delay_Choices())
            return;
        if (!Offer_Composer_Fill(composed))
            return;
        if (Blank_Msg_Chk()) {
            Show_MessageBox(QStringLiteral("\nYou have composed no text message yet for any of the contacts in the "
                                           "entire list."));
            return;
        }
        Send_SMS_BY_1_Port();
    } catch (const std::exception &e) {
        Log_Android_Exception("Send_SMS_Btn", e);
    }
}

void OmbrixAppDelegate::Send_SMS_BY_1_Port()
{
    if (m_send_road->Running())
        return;
    if (Is_On(_Exclusion_Chk))
        Fill_Exclusion_Num_List();
    Android_Run_Options o;
    Snapshot_Send_List(o);
    o.sent_item_path = Sent_Item_Path_Android;
    o.templates_path = Templates_Path;
    o.work_folder = Created_Resource_Path;
    if (o.save_sent_items || o.save_templates)
        Check_Path_And_Create_Files();
    // The radios decide the run, not AND_SMS_sending_mode.
    const bool singleShot = _single_shot_mode_rd->isChecked() && !_one_by_one_mode_rd->isChecked();
    if (!m_send_road->Send_SMS_BY_1_Port(std::move(o), singleShot))
        return;
    _numberEdit->setEnabled(false);
    if (nsListDataObject()->count() > 0) {
        idTableView()->selectRow(0);
        idTableView()->scrollTo(nsListDataObject()->index(0, 0));
    }
}

Android_Run_Result OmbrixAppDelegate::Last_Android_Run() const { return m_send_road->Last_Result(); }

bool OmbrixAppDelegate::Android_Run_Going() const { return m_send_road->Running(); }

void OmbrixAppDelegate::Sending_Mode_Help_Pressed() { Open_Android_Help_Msg_Window(); }

void OmbrixAppDelegate::Sending_Mode_Help_Pressed_2()
{
    Show_MessageBox(QStringLiteral(
        "What is One-by-One Contact Process Mode?\n\nIn this SMS sending mode, each number in the list is executed "
        "individually to send SMS. \n\nThis mode has advanced delayed delivery settings feature. This mode helps "
        "controlling and customizing the load of SMS broadcasting going out of your Phone."));
}

void OmbrixAppDelegate::Test_Sending_Mode_Pressed()
{
    try {
        Android_TroubleShooting *wizard = Automate_AND_SMS_var ? Automate_AND_SMS_var : Android_TroubleShooting::defaultInstance();
        if (wizard->Open_Android_Automated_SMS_Wnd() != 1)
            return;
        switch (AND_SMS_sending_mode.load()) {
        case 0:
            Single_Shot_Mode_Radio();
            break;
        case 1:
        case 2:
        case 3:
            One_By_One_Mode_Radio();
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        Log_Android_Exception("Test_Sending_Mode_Pressed", e);
    }
}

void OmbrixAppDelegate::Check_And_Dev_St_Pressed()
{
    if (m_send_road->Job_Running() || m_send_road->Running())
        return;
    Stop_Modem_SRCH = 0;
    // Up to three adb runs: on the job thread, behind the please-wait sheet.
    Show_Create_Modeless();
    const bool started = m_send_road->Start_Job([this] {
        const QString text = Get_Android_Device_Status();
        Hide_Destroy_Modeless();
        Show_MessageBox(text);
    });
    if (!started)
        Hide_Destroy_Modeless();
}
