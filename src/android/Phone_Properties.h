#pragma once
// The found phone's properties as the finder lists them (widget-free): the
// work file build.prop that the read-out writes and reads back, its parse,
// the nine rows, the display name and the "Model Details:" text.
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>

class Adb_Phone_Link;

// One row of the finder's list: the label under "COM_PORT", the value under
// "PORT_DETAL" (the key names of the modem device list).
struct PhonePropertyRow {
    QString COM_PORT;
    QString PORT_DETAL;
    QString PORT_STATUS;
    QString IMEI;
    bool State = false;
    // The value under a column key; an invalid variant for an unknown key.
    QVariant value(const QString &key) const;
};

struct Phone_Properties {
    QString manufacturer, model, name, release, sdk, pda, sim_state, sim_operator;
};

// The eight lines of build.prop; reply(key) is the getprop reply for key as
// the command layer's filter left it ("" for an error).
QString Build_Prop_Text(const std::function<QString(const QString &key)> &reply);
// The values read back from build.prop, cleaned up as listed.
Phone_Properties Parse_Build_Prop(const QString &text);
// Rows 1 to 7: Manufacturer to Sim Operator.
QList<PhonePropertyRow> Property_Rows(const Phone_Properties &p);
// The "Serial Number" value from get-serialno's filtered reply.
QString Serial_Number_Value(const QString &reply);
PhonePropertyRow Phone_Row(const QString &label, const QString &value);

// The display name: upper-cased manufacturer and model joined by a blank, or
// the model alone when the manufacturer contains it; "" for a short list.
QString Device_Name_Of(const QList<PhonePropertyRow> &rows);
// The name a selection publishes: the display name, or the device text when
// that is empty or holds "unknown".
QString Selection_Name(const QString &display_name, const QString &device_text);
// AND_Sel_Dev_Details: the header, then rows 2 to the second-to-last.
QString Model_Details_Text(const QList<PhonePropertyRow> &rows);
// Every word capitalised, the rest of it in lower case (status-line marks).
QString Capitalised_Words(const QString &text);

enum class Readout_Result { Rows, No_Work_File, Stopped };
// The read-out through the work file build.prop in Created_Resource_Path
// (owner-only): rows 1 to 7 on success; the work file is deleted afterwards.
Readout_Result Read_Phone_Properties(Adb_Phone_Link &link, const std::atomic<int> &stop,
                                     QList<PhonePropertyRow> &rows);
