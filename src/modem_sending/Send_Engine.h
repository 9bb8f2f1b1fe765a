#pragma once
// What the sending run asks of one slot's modem engine: the operations its
// dispatcher and workers call. MFCSMS_Send_Engine forwards to an MFCSMS;
// tests and the benchmark put stand-ins behind it.
#include <QString>

class MFCSMS;

class Send_Engine {
public:
    virtual ~Send_Engine() = default;

    // The exclusive probe open: a descriptor, or -1 when the device cannot be taken.
    virtual int OpenSerialPort(const QString &path) = 0;
    virtual void CloseSerialPort(int fileDescriptor) = 0;
    // Whether the engine's serial-port object is present and open.
    virtual bool Port_Is_Open() = 0;
    // Attaches and opens the serial-port object; the descriptor goes to the
    // out parameter on success and it stays untouched otherwise.
    virtual void initPort_with_decp(const QString &path, int &fileDescriptor) = 0;
    virtual void Set_Read_Timeout(double seconds) = 0;
    virtual bool Check_Connection(int fileDescriptor) = 0;
    // Closes the serial-port object when open and detaches it.
    virtual void Close_And_Detach() = 0;
    virtual void Set_Port_Name(const QString &path) = 0;

    virtual bool Prepare_Modem_For_PDU_SMS(int fileDescriptor) = 0;
    virtual bool Prepare_Modem_For_Text_SMS(int fileDescriptor) = 0;
    virtual bool Send_PDU_SMS(int fileDescriptor, const QString &number, const QString &message,
                              const QString &smsc_num, bool flash_sms, bool unicode_sms, QString &return_status,
                              const QString &sms_det) = 0;
    virtual bool Send_Text_SMS(int fileDescriptor, const QString &number, const QString &message,
                               const QString &smsc_num, bool flash_sms, bool unicode_sms,
                               const QString &port_name_str, QString &return_status, const QString &sms_det) = 0;
};

class MFCSMS_Send_Engine final : public Send_Engine {
public:
    explicit MFCSMS_Send_Engine(MFCSMS &engine) : m(engine) {}

    int OpenSerialPort(const QString &path) override;
    void CloseSerialPort(int fileDescriptor) override;
    bool Port_Is_Open() override;
    void initPort_with_decp(const QString &path, int &fileDescriptor) override;
    void Set_Read_Timeout(double seconds) override;
    bool Check_Connection(int fileDescriptor) override;
    void Close_And_Detach() override;
    void Set_Port_Name(const QString &path) override;
    bool Prepare_Modem_For_PDU_SMS(int fileDescriptor) override;
    bool Prepare_Modem_For_Text_SMS(int fileDescriptor) override;
    bool Send_PDU_SMS(int fileDescriptor, const QString &number, const QString &message, const QString &smsc_num,
                      bool flash_sms, bool unicode_sms, QString &return_status, const QString &sms_det) override;
    bool Send_Text_SMS(int fileDescriptor, const QString &number, const QString &message, const QString &smsc_num,
                       bool flash_sms, bool unicode_sms, const QString &port_name_str, QString &return_status,
                       const QString &sms_det) override;

private:
    MFCSMS &m;
};
