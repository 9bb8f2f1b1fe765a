#include "android/Phone_Properties.h"

#include "android/Adb_Phone_Link.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"

#include <QFile>

namespace {

const QString kCr = QStringLiteral("\r\n");

// The keys a piece of the work file is known by, in the order they are tried.
const char *const kReadKeys[] = {"ro.product.name",       "ro.product.manufacturer", "ro.product.model",
                                 "ro.build.version.release", "ro.build.version.sdk", "ro.build.PDA",
                                 "gsm.sim.state",         "gsm.operator.alpha",      "gsm.sim.operator.alpha"};

// For the key ro.product.model and the reply X1 this gives "shell getprop ro.product.model=X1" and
// a line end. The key has to stay in the line, since Parse_Build_Prop recognises a line by it.
QString Line_Of(const QString &key, const QString &reply)
{
    return QStringLiteral("shell getprop ") + key + u'=' + reply + kCr;
}

// One leading comma off, trimmed, one trailing comma off.
QString Strip_Commas(QString v)
{
    // The first comma is tested before the trim and the last one after it, so ",A, " becomes "A".
    // Commas between two values stay.
    if (v.startsWith(u','))
        v.remove(0, 1);
    v = Trim_Str(v);
    if (v.endsWith(u','))
        v.chop(1);
    return v;
}

} // namespace

QVariant PhonePropertyRow::value(const QString &key) const
{
    if (key == QLatin1String("COM_PORT"))
        return COM_PORT;
    if (key == QLatin1String("PORT_DETAL"))
        return PORT_DETAL;
    if (key == QLatin1String("PORT_STATUS"))
        return PORT_STATUS;
    if (key == QLatin1String("IMEI"))
        return IMEI;
    if (key == QLatin1String("State"))
        return State;
    return QVariant();
}

QString Build_Prop_Text(const std::function<QString(const QString &key)> &reply)
{
    QString text;
    for (const char *key : {"ro.product.manufacturer", "ro.product.model", "ro.product.name", "ro.build.version.release",
                            "ro.build.version.sdk", "ro.build.PDA"}) {
        const QString k = QLatin1String(key);
        // Line_Of has already ended the line, so this adds a blank one. The parser splits at each
        // newline and passes over pieces that hold no key.
        text += Line_Of(k, reply(k)) + u'\n';
    }
    const QString op = QStringLiteral("gsm.operator.alpha");
    const QString opReply = reply(op);
    QString line = Line_Of(op, opReply);
    // The other keys are asked only when the main reply is blank, and the first one that answers
    // wins. Its value still goes under gsm.operator.alpha, the only operator key the parser
    // stores.
    if (Trim_Str(opReply).isEmpty())
        for (const char *key : {"gsm.operator.alpha.1", "gsm.operator.alpha.2", "gsm.sim.operator.alpha",
                                "gsm.sim.operator.alpha.2"}) {
            const QString r = Trim_Str(reply(QLatin1String(key)));
            if (!r.isEmpty()) {
                // The trim takes the line end off, so that the value lands on the same line as its
                // key.
                line = Trim_Str(line) + QStringLiteral("  ") + r + kCr;
                break;
            }
        }
    // The key is upper-cased along with the value, which is why the parser must ignore case when
    // it looks for keys.
    text += MakeUpper(line) + u'\n';
    const QString sim = QStringLiteral("gsm.sim.state");
    line = Line_Of(sim, reply(sim));
    // There is no break here: both extra keys are added to the main reply. READY, blank and ABSENT
    // give "SHELL GETPROP GSM.SIM.STATE=READY  ABSENT".
    for (const char *key : {"gsm.sim.state.1", "gsm.sim.state.2"}) {
        const QString r = Trim_Str(reply(QLatin1String(key)));
        if (!r.isEmpty())
            line = Trim_Str(line) + QStringLiteral("  ") + r + kCr;
    }
    text += MakeUpper(line) + u'\n';
    return text;
}

Phone_Properties Parse_Build_Prop(const QString &text)
{
    Phone_Properties p;
    for (const QString &piece : text.split(u'\n')) {
        for (const char *key : kReadKeys) {
            const QString k = QLatin1String(key);
            if (!piece.contains(k, Qt::CaseInsensitive))
                continue;
            const QString v = Adb_Phone_Link::Android_Device_Details(piece);
            // Maker, model and name are upper-cased here because Device_Name_Of later compares
            // maker and model with regard to case.
            if (k == QLatin1String("ro.product.name"))
                p.name = MakeUpper(v);
            else if (k == QLatin1String("ro.product.manufacturer"))
                p.manufacturer = MakeUpper(v);
            else if (k == QLatin1String("ro.product.model"))
                p.model = MakeUpper(v);
            else if (k == QLatin1String("ro.build.version.release"))
                p.release = v;
            else if (k == QLatin1String("ro.build.version.sdk"))
                p.sdk = v;
            else if (k == QLatin1String("ro.build.PDA"))
                p.pda = v;
            else if (k == QLatin1String("gsm.sim.state"))
                p.sim_state = Strip_Commas(v);
            else if (k == QLatin1String("gsm.operator.alpha"))
                p.sim_operator = Strip_Commas(v);
            // A piece fills one field at most, that of the first key found in it. A piece matched
            // by gsm.sim.operator.alpha has no branch above and is dropped.
            break;
        }
    }
    return p;
}

PhonePropertyRow Phone_Row(const QString &label, const QString &value)
{
    PhonePropertyRow r;
    r.COM_PORT = Trim_Str(label);
    r.PORT_DETAL = value;
    r.PORT_STATUS = QString(QLatin1String(""));
    r.IMEI = QString(QLatin1String(""));
    return r;
}

QList<PhonePropertyRow> Property_Rows(const Phone_Properties &p)
{
    // The order matters: Device_Name_Of and Model_Details_Text go by position. The pda value is
    // parsed but gets no row.
    return {Phone_Row(QStringLiteral("Manufacturer"), p.manufacturer),
            Phone_Row(QStringLiteral("Model Number"), p.model),
            Phone_Row(QStringLiteral("Device Name"), p.name),
            Phone_Row(QStringLiteral("Android Version"), p.release),
            Phone_Row(QStringLiteral("SDK (API) Version"), p.sdk),
            Phone_Row(QStringLiteral("Sim Status"), p.sim_state),
            Phone_Row(QStringLiteral("Sim Operator"), p.sim_operator)};
}

QString Serial_Number_Value(const QString &reply)
{
    QString s = Trim_Str(Adb_Phone_Link::Check_Command_Response_Is_Valid(reply));
    if (s.isEmpty())
        s = QStringLiteral("unknown");
    return MakeUpper(s);
}

QString Device_Name_Of(const QList<PhonePropertyRow> &rows)
{
    QString name;
    if (rows.size() > 1 && rows[1].COM_PORT == QLatin1String("Manufacturer"))
        name = rows[1].PORT_DETAL;
    if (rows.size() > 2 && rows[2].COM_PORT == QLatin1String("Model Number")) {
        // An empty model must not reach the contains test, because every string contains the empty
        // one and the maker would be lost. ACME and X1 give "ACME X1"; ACME with no model gives
        // "ACME" after the final trim.
        const QString model = Trim_Str(rows[2].PORT_DETAL);
        if (!model.isEmpty() && name.contains(model))
            name = model;
        else
            name = name + u' ' + model;
    }
    return Trim_Str(name);
}

QString Selection_Name(const QString &display_name, const QString &device_text)
{
    if (display_name.isEmpty() || display_name.contains(QLatin1String("unknown"), Qt::CaseInsensitive))
        return device_text;
    return display_name;
}

QString Model_Details_Text(const QList<PhonePropertyRow> &rows)
{
    QString text = QStringLiteral("Model Details:\n") + QString(39, u'-') + u'\n';
    // The first and last rows are left out, so nine rows print indexes 1 to 7 and fewer than three
    // print the header alone. The value of row 0 joins the first printed line.
    for (qsizetype i = 1; i + 1 < rows.size(); ++i) {
        text += rows[i].COM_PORT + QStringLiteral(" : ") + rows[i].PORT_DETAL;
        if (i == 1 && !Trim_Str(rows[0].PORT_DETAL).isEmpty())
            text += QStringLiteral(", ") + rows[0].PORT_DETAL;
        text += u'\n';
    }
    return text;
}

QString Capitalised_Words(const QString &text)
{
    QString r = text;
    bool start = true;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r[i];
        // Only white space starts a new word: "usb-modem READY" becomes "Usb-modem Ready".
        if (c.isSpace()) {
            start = true;
            continue;
        }
        r[i] = start ? c.toUpper() : c.toLower();
        start = false;
    }
    return r;
}

Readout_Result Read_Phone_Properties(Adb_Phone_Link &link, const std::atomic<int> &stop,
                                     QList<PhonePropertyRow> &rows)
{
    const QString path = Created_Resource_Path + QStringLiteral("/build.prop");
    Delete_File(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        Show_NSLog_Message(QStringLiteral("the phone's work file could not be made"));
        return Readout_Result::No_Work_File;
    }
    // Set while the file is still empty, before the replies are written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString text = Build_Prop_Text([&](const QString &key) {
        return Adb_Phone_Link::Check_Command_Response_Is_Valid(
            link.ExecuteExternalFile(QString(), {QStringLiteral("shell"), QStringLiteral("getprop ") + key}));
    });
    const bool written = file.write(text.toUtf8()) >= 0;
    file.close();
    QString back;
    if (written && file.open(QIODevice::ReadOnly)) {
        back = QString::fromUtf8(file.readAll());
        file.close();
    }
    // One test covers a failed write, a failed reopening and an empty read.
    if (back.isEmpty())
        return Readout_Result::No_Work_File;
    // The stop is looked at once, after all the keys have been asked. The caller's rows are
    // replaced only below, so every other result leaves them as they were.
    if (stop.load() == 1)
        return Readout_Result::Stopped;
    rows = Property_Rows(Parse_Build_Prop(back));
    Delete_File(path);
    return Readout_Result::Rows;
}
