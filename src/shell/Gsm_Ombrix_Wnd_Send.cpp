// The modem-mode window's send road: the send checks, the probe of the chosen
// port (or of every accepted port) on a worker behind the please-wait sheet,
// the sending-port list and the opening of the run window.
#include "shell/Gsm_Ombrix_Wnd.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_engine/MFCSMS.h"
#include "modem_sending/Engine_Table.h"
#include "modem_sending/Send_Engine.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "platform/Clock.h"
#include "platform/Serve_Events.h"
#include "platform/Worker.h"
#include "platform/ui/ModalRun.h"
#include "shell/Send_Road.h"

#include <QComboBox>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <exception>
#include <vector>

namespace {

Send_Engine *g_probe_engine = nullptr;

const QString kAllDevice = QStringLiteral("All Device");
const QString kWizard = QStringLiteral("Please use USB Modem Connection Wizard for finding device or establishing connection.");

QString Port_Label(const QString &path)
{
    return QStringLiteral("%1 Device connected on %2 ")
        .arg(MFCSMS::Get_Sel_Port_Details(path, QStringLiteral("Model")),
             MFCSMS::Get_Sel_Port_Details(path, QStringLiteral("COM_PORT")));
}

// Open, close, attach, liveness; the port is closed and detached afterwards.
bool Probe_Port(Send_Engine &e, const QString &path)
{
    const int fd = e.OpenSerialPort(path);
    if (fd == -1)
        return false;
    e.CloseSerialPort(fd);
    int handFd = -1;
    if (!e.Port_Is_Open()) {
        e.initPort_with_decp(path, handFd);
        e.Set_Read_Timeout(1.0);
    }
    const bool answered = e.Port_Is_Open() && e.Check_Connection(handFd);
    e.Close_And_Detach();
    return answered;
}

// Waits without freezing the window (the sheet keeps painting).
void Wait_Serving_Events(int ms)
{
    platform::serveEventsFor(platform::Clock::scaled(std::chrono::milliseconds(ms)), QEventLoop::AllEvents);
}

} // namespace

void Set_Send_Road_Probe_Engine(Send_Engine *engine) { g_probe_engine = engine; }

bool Gsm_Ombrix_Wnd::Blank_Msg_Chk() const
{
    if (!_messageEdit->toPlainText().isEmpty())
        return false;
    return Ombrix_Main_Wnd::Blank_Msg_Chk();
}

void Gsm_Ombrix_Wnd::Snapshot_Run_Options(Send_Run_Options &o) const
{
    Snapshot_Send_List(o);
    o.unicode = Is_On(_Unicode_SMS_Chk);
    o.flash = _Msg_TypeComboBox->currentText() == QLatin1String("Notification");
    for (int i = 0; i < _cb_ports_ComboBox_Sending->count(); ++i)
        o.sending_ports << _cb_ports_ComboBox_Sending->itemText(i);
    o.sending_choice = _cb_ports_ComboBox_Sending->currentText();
}

void Gsm_Ombrix_Wnd::Send_SMS_Btn()
{
    try {
        Send_SMS_BY_Multi_Port();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Gsm_Ombrix_Wnd::Send_SMS_BY_Multi_Port()
{
    try {
        // The ports the ticker and the combo show, not the last device
        // window's hand-over, which the phone finder writes too.
        if (Selected_Modem_Ports().isEmpty()) {
            Show_MessageBox(QStringLiteral("Either USB Modem is not connected properly or No USB Modem is selected.\n\n") +
                            kWizard);
            return;
        }
        if (_cb_ports_ComboBox->currentText().isEmpty()) {
            Show_MessageBox(QStringLiteral("Please select a device for sms sending."));
            return;
        }
        if (!Check_List_Ready_To_Send())
            return;
        const QString composed = Store_Message_IS();
        if (!Check_Delay_Choices())
            return;
        if (Blank_Msg_Chk() &&
            !Show_YES_NO_MessageBox(QStringLiteral(
                "\nYou have composed no text message yet for any of the contacts in the entire list. This action "
                "will send blank message to all the contacts in list.\n\nAre you sure you want to continue?")))
            return;
        if (!Offer_Composer_Fill(composed))
            return;
        if (Is_On(_Exclusion_Chk))
            Fill_Exclusion_Num_List();
        Stop_SMS_Sending_Now = 0;
        GSM_Chk_Port_And_Send_Msg();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
        Hide_Destroy_Modeless();
    }
}

void Gsm_Ombrix_Wnd::GSM_Chk_Port_And_Send_Msg()
{
    bool sheet = false;
    try {
        const QString choice = _cb_ports_ComboBox->currentText();
        Show_Create_Modeless();
        sheet = true;
        _cb_ports_ComboBox_Sending->clear();
        close_all_ports();

        const QStringList accepted = Selected_Modem_Ports();
        QStringList toProbe;
        if (choice == kAllDevice) {
            toProbe = accepted;
        } else {
            for (const QString &p : accepted)
                if (p == choice) {
                    toProbe << p;
                    break;
                }
            if (toProbe.isEmpty())
                toProbe << choice; // not among the accepted ports: it fails its probe
        }

        // The AT dialogues take seconds per port: they run on a worker while
        // the sheet paints.
        std::unique_ptr<MFCSMS_Send_Engine> own;
        Send_Engine *engine = g_probe_engine;
        if (!engine) {
            if (!mfc_sms_obj)
                mfc_sms_obj = std::make_unique<MFCSMS>();
            own = std::make_unique<MFCSMS_Send_Engine>(*mfc_sms_obj);
            engine = own.get();
        }
        std::vector<char> answered(static_cast<size_t>(toProbe.size()), 0);
        platform::Worker prober("Probe_Port");
        prober.start([&] {
            try {
                for (int i = 0; i < toProbe.size(); ++i)
                    answered[static_cast<size_t>(i)] =
                        (choice == kAllDevice || accepted.contains(toProbe.at(i))) && Probe_Port(*engine, toProbe.at(i));
            } catch (const std::exception &e) {
                Show_NSLog_Message(QString::fromUtf8(e.what()));
            }
        });
        platform::serveEventsUntil([&] { return !prober.running(); }, Work_End_Limit, QEventLoop::AllEvents,
                                   QStringLiteral("port probe"));
        prober.join();

        QStringList ok;
        QString failures;
        int failed = 0;
        for (int i = 0; i < toProbe.size(); ++i) {
            if (answered[static_cast<size_t>(i)]) {
                ok << toProbe.at(i);
            } else {
                failures += Port_Label(toProbe.at(i)) + QLatin1Char('\n');
                ++failed;
            }
        }
        Hide_Destroy_Modeless();
        sheet = false;

        if (choice != kAllDevice) {
            if (ok.isEmpty()) {
                Show_MessageBox(Port_Label(toProbe.value(0)) +
                                QStringLiteral("\nDevice is not connected properly or Device is not functioning.\n\n") +
                                kWizard);
                return;
            }
        } else if (failed > 0) {
            if (ok.isEmpty()) {
                Show_MessageBox(failures +
                                QStringLiteral("\n All Device not connected properly or Device is not functioning.\n\n") +
                                kWizard);
                return;
            }
            if (!Show_YES_NO_MessageBox(failures +
                                        QStringLiteral("\nDevice not connected properly or Device is not functioning.\n\n") +
                                        kWizard +
                                        QStringLiteral("\n\nOR\n\nDo you want to continue sending process with other "
                                                       "connected device?")))
                return;
        }

        _cb_ports_ComboBox_Sending->addItems(ok);
        if (ok.size() >= 2) {
            _cb_ports_ComboBox_Sending->addItem(kAllDevice);
            _cb_ports_ComboBox_Sending->setCurrentIndex(_cb_ports_ComboBox_Sending->count() - 1);
        } else {
            _cb_ports_ComboBox_Sending->setCurrentIndex(0);
        }
        Wait_Serving_Events(1000);
        try {
            SMS_Sending::defaultInstance()->Open_SMS_Sending_Dialog();
        } catch (const std::exception &e) {
            Show_NSLog_Message(QStringLiteral("sms sending Open_SMS_Sending_Dialog exception \n") +
                               QString::fromUtf8(e.what()));
            Show_NSLog_Message(QString::fromUtf8(e.what()));
        }
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
        if (sheet)
            Hide_Destroy_Modeless();
    }
}

void Gsm_Ombrix_Wnd::close_all_ports()
{
    for (const auto &engine : mfc_sms_obj_arr) {
        if (!engine)
            continue;
        auto port = engine->port;
        if (port && port->isOpen()) {
            port->close();
            engine->setPort(nullptr);
        }
    }
}
