// The device list's opening, its search for modems on a thread of its own,
// and the discovery's reports from that thread.
#include "modem_devices/ui/GSM_Device_List_Wnd.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QLabel>
#include <exception>

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/SetObjEnabled.h"

bool GSM_Device_List_Wnd::Open_Ph_List_Wnd()
{
    try {
        test_sms_num->clear();
        // A stopped search still ending would show its partial rows: let it
        // end, then search afresh.
        if (Search_Running() && Stop_Modem_SRCH.load() == 1)
            Wait_Until([this] { return !Search_Running(); }, QStringLiteral("modem device list"));
        Start_Search();
        Wait_Serving_Main(1000);
        const int code = platform::runModal(*this);
        hide();
        return code == 1 || code == 0;
    } catch (const std::exception &e) {
        Log_Exception("Open_Ph_List_Wnd", e);
        return false;
    }
}

bool GSM_Device_List_Wnd::Start_Search()
{
    int expected = 0;
    if (!gsm_ph_find_thread.compare_exchange_strong(expected, 1))
        return false;
    m_search_thread.join();
    Stop_Modem_SRCH = 0;
    m_search_thread.start([this] { Find_Ph_Thread(); });
    return true;
}

void GSM_Device_List_Wnd::Find_Ph_Thread()
{
    gsm_ph_find_thread = 1;
    try {
        Find_Ph_List();
    } catch (const std::exception &e) {
        Log_Exception("Find_Ph_Thread", e);
    }
    // The end of a search is one step on the main thread, so a stop request
    // is either seen by the search or finds no search running.
    On_Main([this] {
        Set_Enable_Disable_On_Device_Seraching(true);
        gsm_ph_find_thread = 0;
        Stop_Modem_SRCH = 0;
        idPortList->scrollToTop();
        if (!nsPortListData.isEmpty()) {
            Select_Row_Alone(0);
        } else {
            // Nothing to show settings of: the search is over.
            _Sel_Dev_Heading_Lbl->clear();
            SetObjEnabled(sms_mode_box, false);
            SetObjEnabled(smsc_sett_box, false);
            SetObjEnabled(test_sms_box, false);
        }
    });
}

void GSM_Device_List_Wnd::Find_Ph_List()
{
    On_Main([this] {
        Prev_Index = kNoIndex;
        Set_Enable_Disable_On_Device_Seraching(false);
        nsPortListData.clear();
        Reload_Port_Table();
        nsCaseListData.clear();
        Reload_Case_Table();
        _Progress->setRange(0, 100);
        _Progress->setValue(0);
        idPortList->setFocus();
        _comport_edit->clear();
        _port_det_edit->clear();
        Set_Details_Field(QString());
        m_info_str->clear();
        _test_sms_send_Lbl->clear();
        Clear_Value_Fields();
        _Sel_Dev_Heading_Lbl->setText(QStringLiteral("Searching Device"));
        Reset_Service_Centre();
    });
    platform::SerialPortIterator services;
    mfc_sms_obj->FindModems(services);
    char bsdPath[1024];
    mfc_sms_obj->GetModemPath(services, bsdPath, static_cast<int>(sizeof bsdPath));
}

void GSM_Device_List_Wnd::Clear_Value_Fields()
{
    for (QLineEdit *e : {_manfacturer_edit, _model_edit, _imei_edit, _imsi_edit, _battery_edit, _signal_edit,
                         _operator_edit, _revision_edit, _def_smsc_edit, _cus_smsc_edit})
        e->clear();
}

void GSM_Device_List_Wnd::Set_Enable_Disable_On_Device_Seraching(bool enable)
{
    idCaseListsclview->setVisible(enable);
    _case_list_hide_Lbl->setVisible(!enable);
    for (QWidget *w : std::initializer_list<QWidget *>{idPortList, _comport_edit, _port_det_edit, mobil_dev_sel_btn,
                                                       _Search_Btn, _Select_Btn, _Cancel_Btn, m_dev_det_str})
        w->setEnabled(enable);
    SetObjEnabled(sms_mode_box, enable);
    SetObjEnabled(smsc_sett_box, enable);
    SetObjEnabled(test_sms_box, enable);
    if (enable)
        Follow_Custom_Box();
    _Progress->setValue(0);
    stop_btn->setVisible(!enable);
    retry_btn->setVisible(enable);
    if (enable && Stop_Modem_SRCH.load() == 1)
        Hide_Destroy_Modeless();
}

// ---------------------------------------------------------------------------
// Discovery target: every call comes from the search thread.

QList<PortRecordRef> GSM_Device_List_Wnd::Listed_Port_Rows()
{
    QList<PortRecordRef> rows;
    On_Main([&] { rows = nsPortListData; });
    return rows;
}

void GSM_Device_List_Wnd::Insert_port_in_List(const QString &path)
{
    On_Main([&] { Create_Port_List(Port_Name_From_Path(path), path, QString(""), QString(""), false); });
}

bool GSM_Device_List_Wnd::Replace_Port_Row(const QString &path, const PortRecordRef &record)
{
    bool done = false;
    On_Main([&] {
        const int i = Index_Of_Path(nsPortListData, path);
        if (i < 0 || !record)
            return;
        nsPortListData[i] = record;
        Reload_Port_Table();
        done = true;
    });
    return done;
}

void GSM_Device_List_Wnd::Set_Progress_Range(int minimum, int maximum)
{
    // A range of nothing would draw the busy bar: a search with no port to
    // probe shows an empty one.
    On_Main([&] { _Progress->setRange(minimum, std::max(minimum + 1, maximum)); });
}

void GSM_Device_List_Wnd::Set_Progress_Value(int value)
{
    // The discovery ends one above its maximum: widen the range rather than lose the value.
    On_Main([&] {
        if (value > _Progress->maximum())
            _Progress->setMaximum(value);
        _Progress->setValue(value);
    });
}

void GSM_Device_List_Wnd::Show_Message(const QString &text)
{
    Show_MessageBox(text);
}

bool GSM_Device_List_Wnd::Stop_Requested()
{
    return Stop_Modem_SRCH.load() == 1;
}

