#include "modem_sending/Send_Engine.h"

#include "modem_engine/MFCSMS.h"

int MFCSMS_Send_Engine::OpenSerialPort(const QString &path)
{
    const QByteArray p = path.toUtf8();
    return m.OpenSerialPort(p.constData());
}

void MFCSMS_Send_Engine::CloseSerialPort(int fileDescriptor) { m.CloseSerialPort(fileDescriptor); }

bool MFCSMS_Send_Engine::Port_Is_Open()
{
    auto port = m.port;
    return port && port->isOpen();
}

void MFCSMS_Send_Engine::initPort_with_decp(const QString &path, int &fileDescriptor)
{
    m.initPort_with_decp(path, fileDescriptor);
}

void MFCSMS_Send_Engine::Set_Read_Timeout(double seconds)
{
    auto port = m.port;
    if (port)
        port->setReadTimeout(seconds);
}

bool MFCSMS_Send_Engine::Check_Connection(int fileDescriptor) { return m.Check_Connection(fileDescriptor); }

void MFCSMS_Send_Engine::Close_And_Detach()
{
    auto port = m.port;
    if (port && port->isOpen())
        port->close();
    if (port)
        m.setPort(nullptr);
}

void MFCSMS_Send_Engine::Set_Port_Name(const QString &path) { m.m_port_name = path; }

bool MFCSMS_Send_Engine::Prepare_Modem_For_PDU_SMS(int fileDescriptor)
{
    return m.Prepare_Modem_For_PDU_SMS(fileDescriptor);
}

bool MFCSMS_Send_Engine::Prepare_Modem_For_Text_SMS(int fileDescriptor)
{
    return m.Prepare_Modem_For_Text_SMS(fileDescriptor);
}

bool MFCSMS_Send_Engine::Send_PDU_SMS(int fileDescriptor, const QString &number, const QString &message,
                                      const QString &smsc_num, bool flash_sms, bool unicode_sms,
                                      QString &return_status, const QString &sms_det)
{
    return m.Send_PDU_SMS(fileDescriptor, number, message, smsc_num, flash_sms, unicode_sms, return_status, sms_det);
}

bool MFCSMS_Send_Engine::Send_Text_SMS(int fileDescriptor, const QString &number, const QString &message,
                                       const QString &smsc_num, bool flash_sms, bool unicode_sms,
                                       const QString &port_name_str, QString &return_status,
                                       const QString &sms_det)
{
    return m.Send_Text_SMS(fileDescriptor, number, message, smsc_num, flash_sms, unicode_sms, port_name_str,
                           return_status, sms_det);
}
