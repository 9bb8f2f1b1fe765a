#pragma once
// The engine of one USB GSM modem port: probe and attach, the AT dialogue,
// liveness, discovery, device information, preparation, service centre and
// sending in PDU and text mode. Widget-free: discovery reports to its window
// through Modem_Discovery_Target, and the selected ports' records are read
// through a settable look-up.
//
// One thread uses an engine at a time; engines of different ports share
// nothing. The descriptor argument of every AT operation is only a tag for
// log lines: all traffic goes through `port`.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <termios.h>

#include "core/PortRecord.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortFinder.h"

// The window that discovery fills (the modem device list). Every call is
// made from the search thread; the implementation performs it on the main
// thread and returns when it is done.
class Modem_Discovery_Target {
public:
    virtual ~Modem_Discovery_Target() = default;
    // A copy of the rows now listed, in list order.
    virtual QList<PortRecordRef> Listed_Port_Rows() = 0;
    // Appends the five-key row for a newly found port.
    virtual void Insert_port_in_List(const QString &path) = 0;
    // Puts the record in place of the first row whose "PORT_DETAL" is the
    // path; false when no row has it.
    virtual bool Replace_Port_Row(const QString &path, const PortRecordRef &record) = 0;
    virtual void Set_Progress_Range(int minimum, int maximum) = 0;
    virtual void Set_Progress_Value(int value) = 0;
    // The information box ("USB Modem not found.").
    virtual void Show_Message(const QString &text) = 0;
    // The stop request of the search (1 = stop).
    virtual bool Stop_Requested() = 0;
};

class MFCSMS {
public:
    // The send status texts.
    static constexpr const char *kSentSuccessfully = "Message sent successfully.";
    static constexpr const char *kSentToDevice = "Message sent to device.";
    static constexpr const char *kDeviceConnectionError = "Device Connection Error!";
    static constexpr const char *kStopped = "Stopped.";

    MFCSMS();
    ~MFCSMS();
    MFCSMS(const MFCSMS &) = delete;
    MFCSMS &operator=(const MFCSMS &) = delete;

    // --- Members (read and written by the windows and the sending run) ---
    std::mutex writeLock;
    std::mutex readLock;
    std::mutex closeLock;
    std::shared_ptr<platform::SerialPort> port; // detached while null
    QString m_sLastResponse;                    // null when no byte arrived
    QString m_port_name;
    QString Com_Port, Port_Det, Port_stat, Port_IMEI;
    QString Manuf, Model, battery, signal_str, oprator, revision, def_smsc;
    QString cus_smsc;
    QString use_cus_smsc, sms_mode, sup_sms_mode, sms_capblts;

    // --- Probe and attach ---
    int OpenSerialPort(const char *path);
    void CloseSerialPort(int fileDescriptor);
    void initPort_with_decp(const QString &path, int &return_file_descp);
    void setPort(std::shared_ptr<platform::SerialPort> newPort);

    // --- AT exchange and liveness ---
    bool Write_Command(int fileDescriptor, const char *command_str);
    bool Read_Command(int fileDescriptor, const char *response_str);
    bool Check_Connection(int fileDescriptor);
    bool Check_Connection_For_Read(int fileDescriptor, int try_count);
    void ATZ_reset_Modem(int fileDescriptor);
    void Set_CMEE_Error(int fileDescriptor);
    static QByteArray NString_To_Command_Char(const QString &text);

    // --- Discovery ---
    // The target that the next GetModemPath reports to (not owned).
    void Set_Discovery_Target(Modem_Discovery_Target *target) { m_discovery = target; }
    int FindModems(platform::SerialPortIterator &matchingServices);
    int GetModemPath(platform::SerialPortIterator &serialPortIterator, char *bsdPath, int maxPathSize);
    bool Find_IMEI_already_listed(const QString &imei, const QString &port_name);

    // --- Device information ---
    bool Read_Ph_Values_NEW(int fileDescriptor);
    QString Get_IMEI_Number(int fileDescriptor);

    // --- Preparation, modes and service centre ---
    bool Prepare_Modem_For_PDU_SMS(int fileDescriptor);
    bool Prepare_Modem_For_Text_SMS(int fileDescriptor);
    bool Set_Text_Mode_SMS_Param(int fileDescriptor, bool flash_sms, bool unicode_sms);
    int PDU_or_Text_SMS(int fileDescriptor);
    QString Get_Selected_CMGF_Mode(int fileDescriptor);
    void SET_CMGF_PDU_MODE(int fileDescriptor);
    void SET_CMGF_TEXT_MODE(int fileDescriptor);
    QString GET_CSCS_Response(int fileDescriptor);
    QString GET_CSCS_SUPPORTEDResponse(int fileDescriptor);
    bool More_SMS_Comnd(int fileDescriptor);
    bool Check_Msg_Sending_Supported(int fileDescriptor);
    void SET_Custom_SMSC_Number(const QString &number, int fileDescriptor);
    void GET_And_SET_Cus_SMSC(const QString &number, int fileDescriptor, const QString &port_name_str);
    static QString Get_SMS_Error(const QString &reply);

    // --- Sending ---
    bool Send_PDU_SMS(int fileDescriptor, const QString &number, const QString &message, const QString &smsc_num,
                      bool flash_sms, bool unicode_sms, QString &return_status, const QString &sms_det);
    bool Send_Text_SMS(int fileDescriptor, const QString &number, const QString &message, const QString &smsc_num,
                       bool flash_sms, bool unicode_sms, const QString &port_name_str, QString &return_status,
                       const QString &sms_det);

    // --- The selected ports' records (OmbrixAppDelegate::Get_Sel_Port_Details) ---
    // (port path, key) -> the field of the selected record holding the path,
    // "" when none does. The default reads port_det_str_array.
    using Port_Details_Lookup = std::function<QString(const QString &path, const QString &key)>;
    static void Set_Port_Details_Lookup(Port_Details_Lookup lookup);
    static QString Get_Sel_Port_Details(const QString &path, const QString &key);

    // Status texts of sends that never reached the modem.
    static constexpr const char *kInvalidNumber = "Invalid number.";
    static constexpr const char *kInvalidSMSC = "Invalid SMSC number.";
    // A text-mode text that no character set the modem offers carries
    // unchanged (beyond "?" for characters without a GSM mapping).
    static constexpr const char *kTextModeCannotSend = "Not sent: this modem cannot send these characters in text mode.";

    // How a text-mode message goes: the character set to put the modem in
    // (`command` false: keep the one it is in) and whether the message is
    // UCS2 (coding 8) rather than GSM 7-bit.
    struct Text_Road {
        QString set;
        bool ucs2 = false;
        bool command = false;
    };
    // The road for a message, given the sets the modem offers (AT+CSCS=?)
    // and the one it is in: the GSM set (else IRA) when it carries the text;
    // "HEX" (GSM codes) or, when the Unicode option allows, "UCS2" for a
    // text the plain set cannot carry; a text that needs UCS2 goes as UCS2 or
    // HEX when offered. False when no offered set carries the text.
    static bool Choose_Text_Road(const QString &message, bool unicode_sms, const QStringList &offered,
                                 const QString &current, Text_Road &road);
    // A text-mode body in the character set `set`: GSM alphabet bytes
    // ("GSM"), the GSM codes or the UTF-16 units as hex ("HEX"), UTF-16
    // units as hex ("UCS2"), ASCII ("IRA" and any other set) or Latin-1
    // ("8859-1"). Null when the set cannot carry the text: an escape or
    // Ctrl-Z code in "GSM", a character beyond the set's range in the plain
    // sets. An empty text is one blank.
    static QByteArray Encode_Text_Body(const QString &text, const QString &set, bool ucs2);
    // The longest wait for a send's final result after the fixed wait.
    static constexpr double kFinalResultSeconds = 60.0;

private:
    struct Dialogue_Result {
        enum Kind { Sent, Modem_Error, Broken } kind = Broken;
        QString error; // the modem's error text with Modem_Error
    };
    // One AT+CMGS dialogue: command, prompt, body, Ctrl-Z, the fixed wait,
    // then the final result.
    Dialogue_Result Run_Send_Dialogue(int fileDescriptor, const QByteArray &command, const QByteArray &body,
                                      bool pduMode, const QString &logPrefix);
    // Reads until a final result code arrives or the time is up.
    QString Read_Until_Final_Result(double seconds);
    bool Write_Raw(const QByteArray &bytes);
    // The service centre the modem reports now ("" when none or not valid).
    QString Query_SMSC(int fileDescriptor);
    // A string parameter of an AT command in the modem's character set.
    QString Encode_String_Parameter(const QString &text) const;

    Modem_Discovery_Target *m_discovery = nullptr;
    int m_probe_fd = -1;
    struct termios m_probe_saved {};
    QString m_cscs;         // the character set the modem was last seen in
    QString m_restore_smsc; // the centre the modem reported before a custom one
};
