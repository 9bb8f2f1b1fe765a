#pragma once
// Rules of the modem tools that need no window: number checks, the port
// details text, the settings heading, and the value-copy updates of port
// records. The windows call these; tests call them directly.
#include <QList>
#include <QString>

#include "core/PortRecord.h"

// Messages shared by the device list, the settings window and the test window.
namespace devices_text {
inline const QString Invalid_SMSC =
    QStringLiteral("The SMSC number does not seem to be valid. Please enter a valid SMSC number.");
inline const QString Device_List_Empty = QStringLiteral("Device list is empty.");
inline const QString Select_Device = QStringLiteral("Please select device from list.");
inline const QString Mode_Blank = QStringLiteral("SMS Mode details should not be blanked.");
inline const QString Text_Mode_Info = QStringLiteral(
    "Information:\n\nYou have selected 'Text Mode' for sending Messages.\n\nSome Devices may not support "
    "non-English (Unicode) SMS using this mode.\n\nIf you face difficulties in sending Unicode SMS using 'Text "
    "Mode', select 'PDU Mode'.");
inline const QString SMSC_Help = QStringLiteral(
    "You can find SMSC Number in 'SMS Service Center' Details in the SMS Settings of your Device.\n\nCorrect SMS "
    "Service Center number starts with '+' or '00' before your country code (e.g. +65 or 0044). Contact your "
    "service provider to know their SMSC number, if you cannot locate it in SMS Settings of your Device.");
inline const QString Default_SMSC_Missing_Modem = QStringLiteral(
    "Default SMSC Number could not be located for this device.\nPlease enter SMSC number manually in 'Custom SMSC "
    "no.' Field for this Device.\n\nYou can find SMSC Number in 'SMS Service Center' Details in the SMS Settings "
    "of your USB Modem.");
inline const QString Custom_SMSC_Missing_Modem = QStringLiteral(
    "Custom SMSC Number could not be located for this device.\nPlease enter SMSC number manually in 'Custom SMSC "
    "no.' Field for this Device.\n\nYou can find SMSC Number in 'SMS Service Center' Details in the SMS Settings "
    "of your USB Modem.");
inline const QString Port_Not_Working = QStringLiteral(
    "Either no USB Modem is connected on this port or selected device is not working properly.");
inline const QString Continue_Without = QStringLiteral("\n\nAre you sure you want to continue without selecting device?");
inline const QString Invalid_Test_Number_Long = QStringLiteral(
    "Phone number entered to receive test message does not seem to be valid. Please enter a valid phone number "
    "to receive test message.");
inline const QString Invalid_Test_Number_Short =
    QStringLiteral("Please enter a valid phone number to receive test message.");
inline const QString Test_In_Progress = QStringLiteral(
    "Device connection test is in progress. To perform this operation either stop the current process or wait "
    "for the test to be completed.");
inline const QString Stop_Test_Question = QStringLiteral(
    "Test SMS sending process has not been completed yet. Are you sure you want to stop the process?");
inline const QString Stop_Search_Question = QStringLiteral(
    "\nTerminating the current process will stop scanning connected device. Are you sure you want to continue?");
inline const QString Port_Open_Failed_Test = QStringLiteral("\nSelected device is not working properly.");
} // namespace devices_text

// The number check every service-centre and test number passes: cleaned like
// a recipient number (separators removed, trimmed), then 1 to 20 characters,
// digits with at most one "+" and that one first, and at least one digit
// (a lone "+" is no number). On success `cleaned` holds the number to use.
bool Check_SMSC_Number(const QString &text, QString *cleaned = nullptr);
// Test numbers follow the same rule as recipient numbers.
bool Check_Test_Number(const QString &text, QString *cleaned = nullptr);

// "PDU Mode & Text Mode", "PDU Mode", "Text Mode" or "None" for a
// supported-mode text such as ";PDU Mode;Text Mode;".
QString Supported_Mode_Text(const QString &supModes);

// The nine-line port details text of one record.
QString Port_Details_Text(const PortRecord &rec);

// "SMS settings of <model or manufacturer+model> at <port>".
QString Settings_Heading_Text(const QString &manufacturer, const QString &model, const QString &comPort);

// The short port name of a device path: the path without its first eight
// characters, trimmed ("" for a path of eight characters or fewer).
QString Port_Name_From_Path(const QString &path);

// Record lists: a record is found by its "PORT_DETAL", the first match wins.
int Index_Of_Path(const QList<PortRecordRef> &list, const QString &path);
// A new record holding every key of `rec` with `key` set to `value`.
PortRecordRef Updated_Copy(const PortRecord &rec, const QString &key, const QVariant &value);
// Replaces the first record with that path by an updated copy; false when none matched.
bool Replace_By_Path(QList<PortRecordRef> &list, const QString &path, const QString &key, const QVariant &value);

// The value under `key` of the first record with that path: "" when no record
// matches, a null QVariant when the record lacks the key.
QVariant Port_Value_By_Path(const QList<PortRecordRef> &list, const QString &path, const QString &key);

// Whether a record's "State" tick is on (integer value 1).
bool Is_Ticked(const PortRecord &rec);

// Engine message modes: 1 PDU, 2 text, 0 anything else.
int Mode_Number(const QString &smsMode);

// The selected ports' records (port_det_str_array), read under their lock:
// the value under `key` of the record with that path, "" when none matches,
// a null text when the record lacks the key.
QString Get_Sel_Port_Value(const QString &path, const QString &key);
// Replaces the selected record with that path by an updated copy, under the
// lock; nothing when none matches.
void Replace_Sel_Port_Value(const QString &path, const QString &key, const QVariant &value);
// A copy of the selected record with that path (null when none).
PortRecordRef Get_Sel_Port_Record(const QString &path);
// The number when it passes the service-centre check (cleaned), else "": a
// centre read from a modem that fails the check counts as none.
QString Usable_SMSC(const QString &text);
