// Discovery: every USB modem port probed with the standard port sequence,
// listed once per modem (by IMEI) with its 19-key record.
#include "modem_engine/MFCSMS.h"

#include "core/Text_Functions.h"
#include "platform/SerialPortFinder.h"

#include <cstring>
#include <exception>

int MFCSMS::FindModems(platform::SerialPortIterator &matchingServices)
{
    // Zero means success, and the ports found are then in matchingServices. A failure is logged
    // and handed on, so the caller has to test the result before it starts GetModemPath.
    const int kernResult = platform::SerialPortFinder::findModems(matchingServices);
    if (kernResult != 0)
        Show_NSLog_Message(QString::asprintf("IOServiceGetMatchingServices returned %d\n", kernResult));
    return kernResult;
}

bool MFCSMS::Find_IMEI_already_listed(const QString &imei, const QString &port_name)
{
    Q_UNUSED(port_name);
    // Without a target there is no list to compare with, so nothing counts as a duplicate.
    if (!m_discovery)
        return false;
    // One modem can show up as several ports with the same IMEI; the first that passes gets the
    // row and the others are dropped. The rows are fetched anew on each call, so ports listed
    // earlier in the same search count too.
    for (const PortRecordRef &row : m_discovery->Listed_Port_Rows())
        if (row && Find_Str(imei, row->text(QStringLiteral("IMEI"))))
            return true;
    return false;
}

namespace {
// Copies the path into the caller's buffer; false when it does not fit.
bool copyPath(const QString &path, char *buffer, int size)
{
    // The size is counted in UTF-8 bytes plus the closing null: "/dev/cu.usbmodem1" has 17 bytes
    // and needs a buffer of 18. When the path does not fit, the buffer keeps its former content.
    const QByteArray bytes = path.toUtf8();
    if (!buffer || size <= 0 || bytes.size() + 1 > size)
        return false;
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return true;
}
} // namespace

int MFCSMS::GetModemPath(platform::SerialPortIterator &serialPortIterator, char *bsdPath, int maxPathSize)
{
    // Stays 5 until one port has gone through the full reading, then becomes 0. The first pass
    // over the iterator counts the ports for the progress range, the second probes them. bsdPath
    // ends up with the last path copied, which need not belong to a modem.
    int result = 5;
    int probed = 0;
    if (bsdPath && maxPathSize > 0)
        bsdPath[0] = 0;
    Modem_Discovery_Target *target = m_discovery;
    try {
        int count = 0;
        QString path;
        serialPortIterator.reset();
        while (serialPortIterator.next(path)) {
            if (copyPath(path, bsdPath, maxPathSize)) {
                ++count;
                Show_NSLog_Message(QString::asprintf("modem %d: %s\n", count, bsdPath));
            } else {
                Show_NSLog_Message(QString::asprintf("error CFStringGetCString: %s\n", path.toUtf8().constData()));
            }
        }
        Show_NSLog_Message(QString::asprintf("tot modem: %d\n", count));

        // The search attaches each candidate to the same `port` member, so whatever the engine
        // held before is closed and released first.
        if (port && port->isOpen())
            port->close();
        setPort(nullptr);
        if (target)
            target->Set_Progress_Range(0, count);
        if (count == 0) {
            if (target) {
                target->Show_Message(QStringLiteral("USB Modem not found."));
                target->Set_Progress_Value(0);
            }
            return result;
        }

        // Each way out of an attached port below goes through this, so the device is not held open
        // while the next one is tried.
        auto endPort = [&](int d) {
            if (port && port->isOpen())
                port->close();
            setPort(nullptr);
            CloseSerialPort(d);
        };
        // The counting pass has used up the iterator, so without this reset no port would be
        // probed.
        serialPortIterator.reset();
        while (serialPortIterator.next(path)) {
            if (!copyPath(path, bsdPath, maxPathSize)) {
                Show_NSLog_Message(QString::asprintf("error CFStringGetCString: %s\n", path.toUtf8().constData()));
            } else {
                int d = OpenSerialPort(bsdPath);
                if (d == -1)
                    continue;
                // The first opening just finds out whether the port can be opened. It is closed
                // before initPort_with_decp attaches the port for the dialogue, and d goes back to
                // -1 so that the old number cannot be mistaken for a new one.
                CloseSerialPort(d);
                d = -1;
                ++probed;
                if (target)
                    target->Set_Progress_Value(probed);
                initPort_with_decp(path, d);
                // A short timeout keeps silent ports from holding up the search. If nothing was
                // attached, the check below fails at its first write and the port is dropped.
                if (port)
                    port->setReadTimeout(0.5);
                if (!Check_Msg_Sending_Supported(d)) {
                    Show_NSLog_Message(QStringLiteral("msg sending support fail"));
                    endPort(d);
                    continue;
                }
                Port_IMEI = Get_IMEI_Number(d);
                Show_NSLog_Message(Port_IMEI);
                if (Port_IMEI.isEmpty() || Find_IMEI_already_listed(Port_IMEI, path)) {
                    endPort(d);
                    continue;
                }
                // Skips the eight characters of "/dev/cu.", so "/dev/cu.usbmodem1" gives
                // "usbmodem1".
                const QString comPort = Trim_Str(path.mid(8));
                // A path too short for a port name gets no row.
                if (target && !comPort.isEmpty())
                    target->Insert_port_in_List(path);
                Show_NSLog_Message(QString::asprintf("Modem found with BSD path: %s\n", bsdPath));

                // Read_Ph_Values_NEW leaves most fields alone when a query fails, so without this
                // clearing the previous modem's values would end up in this record. The IMEI found
                // above is cleared as well and read again there.
                Com_Port = Port_Det = Port_stat = Port_IMEI = QStringLiteral("");
                Manuf = Model = battery = signal_str = oprator = revision = def_smsc = cus_smsc = QStringLiteral("");
                sms_mode = sup_sms_mode = QStringLiteral("");
                use_cus_smsc = QStringLiteral("N");
                sms_capblts = QStringLiteral("Yes");
                Com_Port = comPort;
                Port_Det = path;

                // The result is not tested: a modem that stops answering halfway still gets its
                // record, with the fields read so far.
                Read_Ph_Values_NEW(d);
                switch (PDU_or_Text_SMS(d)) {
                case 1: sms_mode = "PDU Mode"; sup_sms_mode = ";PDU Mode;"; break;
                case 2: sms_mode = "Text Mode"; sup_sms_mode = ";Text Mode;"; break;
                // A modem that can do both starts in PDU mode. Each name has a semicolon on both
                // sides, so a search for ";Text Mode;" finds it alone or in the combined list.
                case 3: sms_mode = "PDU Mode"; sup_sms_mode = ";PDU Mode;Text Mode;"; break;
                case 0: sms_mode = "NONE"; sup_sms_mode = "NONE"; break;
                default: break;
                }

                // A new object for each port, because the target receives a shared reference and a
                // reused record would change the rows already listed.
                auto record = std::make_shared<PortRecord>();
                record->set("State", false);
                record->set("COM_PORT", Com_Port);
                record->set("PORT_DETAL", Port_Det);
                record->set("PORT_STATUS", Port_stat);
                record->set("IMEI", Port_IMEI);
                record->set("Manufacture", Manuf);
                record->set("Model", Model);
                record->set("Battery", battery);
                record->set("Signal", signal_str);
                record->set("Operator", oprator);
                record->set("Revision", revision);
                record->set("DefSMSC", def_smsc);
                // The custom centre starts out equal to the modem's own, while "UseCusSMSC" is
                // "N".
                record->set("CusSMSC", def_smsc);
                record->set("UseCusSMSC", use_cus_smsc);
                record->set("SMSMode", sms_mode);
                record->set("SUPSMSMode", sup_sms_mode);
                record->set("SMS_CAPABLE", sms_capblts);
                record->set("TEST_HISTORY", QStringLiteral(""));
                record->set("Last_SMSC", QStringLiteral(""));
                if (target && !comPort.isEmpty())
                    target->Replace_Port_Row(path, record);
                endPort(d);
                result = 0;
            }
            if (target && target->Stop_Requested())
                break;
        }
        if (target)
            target->Set_Progress_Value(probed + 1);
    } catch (const std::exception &e) {
        // An exception ends the whole search, not just the current port. Rows already listed stay,
        // and the result keeps the value it had reached.
        Show_NSLog_Message(QString::fromLocal8Bit(e.what()));
    }
    return result;
}
