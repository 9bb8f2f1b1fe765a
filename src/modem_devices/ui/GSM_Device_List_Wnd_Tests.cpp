// The device list's test of the shown port: its cases, the run through the
// shared runner, the progress, the report, and the test window.
#include "modem_devices/ui/GSM_Device_List_Wnd.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <exception>

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/Test_Report.h"
#include "modem_devices/ui/Automated_GSM_Sending.h"
#include "modem_devices/ui/Test_Runner.h"
#include "platform/UiServices.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/SetObjEnabled.h"
#include "records/ui/Export_Dialogs.h"

void GSM_Device_List_Wnd::Fill_Test_case_List()
{
    nsCaseListData.clear();
    Automate_SMS_Case_Array.clear();
    int row = -1;
    const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
    if (!sel.isEmpty())
        row = sel.first().row();
    else if (Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size()))
        row = static_cast<int>(Prev_Index);
    if (row >= 0 && row < nsPortListData.size()) {
        const PortRecord &r = *nsPortListData.at(row);
        _def_smsc_edit->setText(Trim_Str(r.text(QStringLiteral("DefSMSC"))));
        const QStringList names = Device_List_Case_Names(r.text(QStringLiteral("SUPSMSMode")),
                                                         Usable_SMSC(r.text(QStringLiteral("CusSMSC"))));
        Automate_SMS_Case_Array = names;
        nsCaseListData = Build_Case_Rows(names, _model_edit->text(), r.text(QStringLiteral("TEST_HISTORY")));
    }
    Reload_Case_Table();
}

// ---------------------------------------------------------------------------
// Test runs

void GSM_Device_List_Wnd::Send_Test_SMS_Pressed()
{
    using namespace devices_text;
    try {
        // The window's engine serves one of search, Select and test at a time.
        if (Test_Running() || Select_Running() || Search_Running())
            return;
        if (nsPortListData.isEmpty()) {
            Show_Message_Focus(Device_List_Empty, idPortList);
            return;
        }
        if (Prev_Index == kNoIndex || Prev_Index >= quint64(nsPortListData.size())) {
            Show_Message_Focus(Select_Device, idPortList);
            return;
        }
        if (!Update_Custom_Smsc_Func_Call())
            return;
        const QString path = _port_det_edit->text();
        const QString defSmsc = _def_smsc_edit->text();
        if (idPortList->selectionModel()->selectedRows().isEmpty() || Index_Of_Path(nsPortListData, path) < 0) {
            Show_Message_Focus(Select_Device, idPortList);
            return;
        }
        QString typedCustom, number;
        if (!Read_Test_Numbers(_cus_smsc_chk->isChecked(), Invalid_Test_Number_Short, typedCustom, number))
            return;
        Update_Column_Value(path, QStringLiteral("Last_SMSC"), typedCustom);
        // A custom case must go through a custom centre: the row's own.
        const PortRecord &row = *nsPortListData.at(Index_Of_Path(nsPortListData, path));
        const QString caseCentre = Usable_SMSC(row.text(QStringLiteral("CusSMSC")));

        Start_Test_Run({path, defSmsc, caseCentre, number}, [this] {
            Enable_Disable_Other_Control_At_Test_MSG_Time(false);
            startTimerThread();
        });
    } catch (const std::exception &e) {
        Log_Exception("Send_Test_SMS_Pressed", e);
    }
}

void GSM_Device_List_Wnd::Make_Test_Run()
{
    Test_Run &r = New_Test_Run(mfc_sms_obj.get(), this);
    r.progress = _Progress_case;
    r.status = _st_status;
    r.storeHistory = [this](const QString &path, const QString &h) {
        Update_Column_Value(path, QStringLiteral("TEST_HISTORY"), h);
    };
    r.showTestControls = [this] { Set_Test_Controls(true); };
    r.restoreControls = [this](bool shown) {
        if (shown)
            Set_Test_Controls(false);
        Enable_Disable_Other_Control_At_Test_MSG_Time(true);
    };
    // A run through Chk_Test_Automate_SMS_fun locks the other controls first.
    m_lockForDirectRun = [this] { Enable_Disable_Other_Control_At_Test_MSG_Time(false); };
    // The Send test button starts the timer; the modem is reset once; a
    // good send waits send_time_pause seconds.
    r.resetEveryCase = false;
    r.caseLabel = QStringLiteral("Case %1 : %2");
    r.pauseAfterGoodSend = &send_time_pause;
}

void GSM_Device_List_Wnd::Set_Test_Controls(bool testing)
{
    Show_Test_Controls(testing, {test_sms_send, _Save_Report_Btn},
                       {_Stop_SMS_Btn, _Progress_case, _st_status, _test_sms_send_Lbl},
                       !testing && _cus_smsc_chk->isChecked(), idPortList);
}

void GSM_Device_List_Wnd::Stop_SMS_Pressed()
{
    Ask_Stop_Test_Run();
}

void GSM_Device_List_Wnd::Enable_Disable_Other_Control_At_Test_MSG_Time(bool flag)
{
    SetObjEnabled(sms_mode_box, flag);
    SetObjEnabled(smsc_sett_box, flag);
    if (flag)
        Follow_Custom_Box();
    for (QWidget *w : std::initializer_list<QWidget *>{mobil_dev_sel_btn, retry_btn, _Search_Btn, _Select_Btn,
                                                       _Cancel_Btn})
        w->setEnabled(flag);
}

void GSM_Device_List_Wnd::Timer_Curr_Prg_Send_Modeless()
{
    if (!Test_Running())
        return;
    if (_Progress_case->isHidden())
        _Progress_case->show();
    const int v = _Progress_case->value();
    int k = 0;
    if (v >= 0 && v <= 100 && v % 20 == 0)
        k = v / 20 + 1;
    _test_sms_send_Lbl->setText(QString(k, QLatin1Char('\t')) + QStringLiteral(" . "));
    _Progress_case->setValue(Next_Test_Progress(v));
}

// ---------------------------------------------------------------------------
// Report and the test window

void GSM_Device_List_Wnd::Save_SMS_Report_Pressed()
{
    try {
        QString path = platform::UiServices::current().savePanel(QStringLiteral("Save Test Report"),
                                                                 {QStringLiteral("txt")},
                                                                 QStringLiteral("Modem Test Report.txt"));
        if (path.isEmpty())
            return;
        path = Report_Path_With_Extension(path);
        Export_File_Path = path;
        if (!Write_Test_Report(path, Details_Field_Text(), nsCaseListData)) {
            Show_MessageBox(QStringLiteral("Error in file accessing."));
            return;
        }
        if (Open_Export_Files) {
            platform::runModal(*Open_Export_Files);
            Open_Export_Files->hide();
        }
    } catch (const std::exception &e) {
        Log_Exception("Save_SMS_Report_Pressed", e);
    }
}

void GSM_Device_List_Wnd::Automate_Button_Presses()
{
    try {
        if (Search_Running()) {
            Show_MessageBox(QStringLiteral(
                "Scanning process for finding connected Mobile devices has not been completed yet. To perform this "
                "operation either stop the current process or wait for the process to be completed."));
            return;
        }
        if (Test_Running()) {
            Show_MessageBox(devices_text::Test_In_Progress);
            return;
        }
        if (nsPortListData.isEmpty()) {
            Show_MessageBox(QStringLiteral(
                "The scanning to find connected Mobile devices has not been performed yet.\nPlease click on "
                "\"Search USB Modem Again\" button to find connected Mobile devices to continue."));
            return;
        }
        if (!Update_Custom_Smsc_Func_Call())
            return;
        Automated_GSM_Sending *w = Automated_GSM_Sending::defaultInstance();
        if (!w) {
            Show_NSLog_Message(QStringLiteral("the test window is not loaded"));
            return;
        }
        Automate_Wnd_Open = 1;
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            port_det_str_array = nsPortListData;
        }
        w->Hand_Over(0, Trim_Str(test_sms_num->text()), nsPortListData);
        w->Open_Automated_SMS_Wnd();
        Automate_Wnd_Open = 0;
    } catch (const std::exception &e) {
        Automate_Wnd_Open = 0;
        Log_Exception("Automate_Button_Presses", e);
    }
}
