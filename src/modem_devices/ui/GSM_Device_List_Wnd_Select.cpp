// The device list's buttons that leave it or search again, and Select: the
// ticked ports tried on a worker and handed to the sending run.
#include "modem_devices/ui/GSM_Device_List_Wnd.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <exception>

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Sequence.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "platform/ui/Devices_Ui.h"

namespace {

const QString kKeyPath = QStringLiteral("PORT_DETAL");
const QString kKeyCom = QStringLiteral("COM_PORT");

} // namespace

void GSM_Device_List_Wnd::Stopmodem_Searching_pressed()
{
    if (!Search_Running())
        return;
    if (!Show_YES_NO_MessageBox(devices_text::Stop_Search_Question))
        return;
    // The search may have ended while the question was up.
    if (!Search_Running())
        return;
    Show_Create_Modeless();
    Stop_Modem_SRCH = 1;
}

void GSM_Device_List_Wnd::ContinueOfflinePressed()
{
    if (Select_Running() || Test_Running())
        return;
    if (Search_Running()) {
        if (!Show_YES_NO_MessageBox(devices_text::Stop_Search_Question))
            return;
        if (Search_Running()) {
            Show_Create_Modeless();
            Stop_Modem_SRCH = 1;
        }
    }
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = QString(QLatin1String(""));
        sel_port_bsd_str = QString(QLatin1String(""));
    }
    done(0);
}

void GSM_Device_List_Wnd::Sel_Device_Pressed()
{
    Multi_Phone_Selected_Func();
}

void GSM_Device_List_Wnd::Search_dev_Pressed()
{
    if (Test_Running() || Select_Running())
        return;
    Start_Search();
}

void GSM_Device_List_Wnd::Mobile_Dev_Pressed()
{
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str = QString(QLatin1String(""));
        sel_port_bsd_str = QString(QLatin1String(""));
    }
    // Hiding ends the modal run too; code 2 means "no modem, choose again".
    done(2);
}

// ---------------------------------------------------------------------------
// Select

void GSM_Device_List_Wnd::Multi_Phone_Selected_Func()
{
    try {
        if (Select_Running() || Search_Running() || Test_Running())
            return;
        if (nsPortListData.isEmpty()) {
            Show_Message_Focus(devices_text::Device_List_Empty, idPortList);
            return;
        }
        if (!Check_For_One_Extension_Selection() || Prev_Index == kNoIndex ||
            Prev_Index >= quint64(nsPortListData.size())) {
            Show_Message_Focus(devices_text::Select_Device, idPortList);
            return;
        }
        if (!Update_Custom_Smsc_Func_Call())
            return;
        QList<PortRecordRef> ticked;
        for (const auto &r : nsPortListData)
            if (Is_Ticked(*r))
                ticked << r;
        if (ticked.size() > 32) {
            Show_MessageBox(QStringLiteral("At most 32 USB Modems can be used for sending. Please untick %1 of "
                                           "the ticked devices.")
                                .arg(ticked.size() - 32));
            return;
        }
        Show_Create_Modeless();
        m_select_thread.join();
        m_select_running = 1;
        // The port dialogue runs on a worker so the sheet paints and the window stays alive.
        m_select_thread.start([this, ticked, on = _cus_smsc_chk->isChecked(), text = _cus_smsc_edit->text()] {
            Select_Worker(ticked, on, text);
        });
    } catch (const std::exception &e) {
        Log_Exception("Multi_Phone_Selected_Func", e);
    }
}

void GSM_Device_List_Wnd::Select_Worker(QList<PortRecordRef> ticked, bool customOn, QString customText)
{
    using namespace devices_text;
    bool accepted = false;
    bool completed = false;
    try {
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            port_val_str_array.clear();
            port_det_str_array = QList<PortRecordRef>();
        }
        const int n = static_cast<int>(ticked.size());
        MFCSMS &engine = *mfc_sms_obj;
        completed = true;
        for (const PortRecordRef &rowRef : ticked) {
            PortRecord row;
            {
                std::lock_guard<std::mutex> lock(port_det_mutex);
                row = *rowRef;
            }
            const QString prefix = row.text(kKeyCom) + QStringLiteral("\r\n");
            const QString path = row.text(kKeyPath);
            const bool useCus = row.text(QStringLiteral("UseCusSMSC")) == QLatin1String("Y");
            const QString smsc = useCus ? Trim_Str(row.text(QStringLiteral("CusSMSC"))) : QString();
            QString failure, question;
            if (smsc.isEmpty() && Usable_SMSC(row.text(QStringLiteral("DefSMSC"))).isEmpty()) {
                failure = Default_SMSC_Missing_Modem;
            } else if (Mode_Number(row.text(QStringLiteral("SMSMode"))) == 0) {
                failure = Mode_Blank;
            } else if (!Probe_Port(engine, path)) {
                failure = Port_Not_Working;
            } else {
                int fd = -1;
                Attach_Port(engine, path, fd, 1.0);
                engine.ATZ_reset_Modem(fd);
                if (!engine.Check_Connection(fd)) {
                    ClosePort(fd);
                    failure = Port_Not_Working;
                } else if (useCus && row.text(QStringLiteral("CusSMSC")).isEmpty()) {
                    ClosePort(fd);
                    failure = Custom_SMSC_Missing_Modem;
                } else {
                    engine.More_SMS_Comnd(fd);
                    {
                        std::lock_guard<std::mutex> lock(port_det_mutex);
                        sel_port_name_str = row.text(kKeyCom);
                        sel_port_bsd_str = path;
                        port_val_str_array.append(path);
                        port_det_str_array.append(rowRef);
                        Cus_SMS_Num_STR = customOn ? customText : QString(QLatin1String(""));
                    }
                    accepted = true;
                    ClosePort(fd);
                }
            }
            if (failure.isEmpty())
                continue;
            if (n == 1) {
                Show_MessageBox(prefix + failure);
                completed = false;
                break;
            }
            if (!Show_YES_NO_MessageBox(prefix + failure + Continue_Without)) {
                completed = false;
                break;
            }
        }
    } catch (const std::exception &e) {
        completed = false;
        Log_Exception("Multi_Phone_Selected_Func", e);
    }
    bool published = false;
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        published = completed && accepted && !port_val_str_array.isEmpty();
    }
    // Only a run through every ticked port (failures skipped on Yes) closes
    // the window; No keeps it open with the ports accepted so far.
    Post_Main(this, [this, published] {
        Hide_Destroy_Modeless();
        m_select_running = 0;
        if (published)
            done(1);
    });
}
