#include "modem_devices/Port_Settings_Rules.h"

#include "core/Globals.h"
#include "core/Text_Functions.h"

namespace {

bool Check_Number_Rule(const QString &text, QString *cleaned)
{
    const QString num = Replace_Char_For_Valid_Number(text);
    // The length is taken after cleaning, and a leading "+" counts: "+" with 19 digits passes, "+"
    // with 20 digits is 21 characters and fails.
    if (num.isEmpty() || num.size() > 20)
        return false;
    bool digit = false;
    for (int i = 0; i < num.size(); ++i) {
        const QChar c = num.at(i);
        if (c == QLatin1Char('+')) {
            if (i != 0)
                return false;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else {
            return false;
        }
    }
    if (!digit)
        return false;
    // Written only on success, so after a failed check the caller's string still holds whatever it
    // held before.
    if (cleaned)
        *cleaned = num;
    return true;
}

} // namespace

bool Check_SMSC_Number(const QString &text, QString *cleaned)
{
    return Check_Number_Rule(text, cleaned);
}

bool Check_Test_Number(const QString &text, QString *cleaned)
{
    return Check_Number_Rule(text, cleaned);
}

QString Supported_Mode_Text(const QString &supModes)
{
    const bool pdu = Find_Str(supModes, QStringLiteral("PDU"));
    const bool text = Find_Str(supModes, QStringLiteral("Text"));
    if (pdu && text)
        return QStringLiteral("PDU Mode & Text Mode");
    if (pdu)
        return QStringLiteral("PDU Mode");
    if (text)
        return QStringLiteral("Text Mode");
    return QStringLiteral("None");
}

QString Port_Details_Text(const PortRecord &rec)
{
    // The nine-argument arg() fills all places in one pass. Chained single calls would also
    // replace a "%2" that happened to stand inside a value read from a modem.
    return QStringLiteral("COM Port : %1\r\nManufacturer : %2\r\nModel : %3\r\nRevision : %4\r\n"
                          "Supported SMS Mode : %5\r\nBattery : %6\r\nDefault SMSC No. : %7\r\n"
                          "Operator Code : %8\r\nSignal Quality : %9\r\n")
        .arg(rec.text(QStringLiteral("COM_PORT")), rec.text(QStringLiteral("Manufacture")),
             rec.text(QStringLiteral("Model")), rec.text(QStringLiteral("Revision")),
             Supported_Mode_Text(rec.text(QStringLiteral("SUPSMSMode"))), rec.text(QStringLiteral("Battery")),
             rec.text(QStringLiteral("DefSMSC")), rec.text(QStringLiteral("Operator")),
             rec.text(QStringLiteral("Signal")));
}

QString Settings_Heading_Text(const QString &manufacturer, const QString &model, const QString &comPort)
{
    // A model that already contains the manufacturer is used alone, so the name does not appear
    // twice. Otherwise the two are joined with no space between them.
    const QString x = Find_Str(model, manufacturer) ? model : manufacturer + model;
    return QStringLiteral("SMS settings of ") + x + QStringLiteral(" at ") + comPort;
}

QString Port_Name_From_Path(const QString &path)
{
    // For example "/dev/cu.modem1" gives "modem1", as "/dev/cu." is eight characters long.
    return Trim_Str(Read_Str_FromIndex(path, 8));
}

int Index_Of_Path(const QList<PortRecordRef> &list, const QString &path)
{
    // Null entries are skipped, so an index returned from here refers to a real record. Callers
    // rely on that when they dereference the entry after testing only for -1.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) && list.at(i)->text(QStringLiteral("PORT_DETAL")) == path)
            return i;
    return -1;
}

PortRecordRef Updated_Copy(const PortRecord &rec, const QString &key, const QVariant &value)
{
    auto copy = std::make_shared<PortRecord>(rec);
    copy->set(key, value);
    return copy;
}

bool Replace_By_Path(QList<PortRecordRef> &list, const QString &path, const QString &key, const QVariant &value)
{
    const int i = Index_Of_Path(list, path);
    if (i < 0)
        return false;
    list[i] = Updated_Copy(*list.at(i), key, value);
    return true;
}

QVariant Port_Value_By_Path(const QList<PortRecordRef> &list, const QString &path, const QString &key)
{
    const int i = Index_Of_Path(list, path);
    if (i < 0)
        return QString(QLatin1String(""));
    return list.at(i)->value(key);
}

bool Is_Ticked(const PortRecord &rec)
{
    const QVariant v = rec.value(QStringLiteral("State"));
    // A missing "State" or one that is not a number counts as not ticked; the text "1" counts as
    // ticked, since toInt converts it.
    return v.isValid() && v.toInt() == 1;
}

int Mode_Number(const QString &smsMode)
{
    if (smsMode == QLatin1String("PDU Mode"))
        return 1;
    if (smsMode == QLatin1String("Text Mode"))
        return 2;
    return 0;
}

QString Get_Sel_Port_Value(const QString &path, const QString &key)
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    const QVariant v = Port_Value_By_Path(port_det_str_array, path, key);
    if (!v.isValid())
        return QString();
    // A value that converts to null text is turned into an empty one, so that a null result keeps
    // its single meaning: the record lacks the key.
    return v.toString().isNull() ? QString(QLatin1String("")) : v.toString();
}

void Replace_Sel_Port_Value(const QString &path, const QString &key, const QVariant &value)
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    Replace_By_Path(port_det_str_array, path, key, value);
}

PortRecordRef Get_Sel_Port_Record(const QString &path)
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    const int i = Index_Of_Path(port_det_str_array, path);
    if (i < 0)
        return nullptr;
    // The copy is made while the lock is held, so the caller can read it later without locking.
    return std::make_shared<PortRecord>(*port_det_str_array.at(i));
}

QString Usable_SMSC(const QString &text)
{
    QString cleaned;
    return Check_SMSC_Number(Trim_Str(text), &cleaned) ? cleaned : QString(QLatin1String(""));
}
