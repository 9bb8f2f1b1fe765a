/*
 * Takes a serial port through its working life on an engine the caller supplies: a trial open,
 * attaching, preparing for a mode, sending, closing. The engine's port object carries the state
 * between the steps, while the caller keeps the descriptor and passes it to each later step.
 */
#include "modem_devices/Port_Sequence.h"

#include "modem_engine/MFCSMS.h"

bool Probe_Port(MFCSMS &engine, const QString &path)
{
    const QByteArray p = path.toUtf8();
    int fd = engine.OpenSerialPort(p.constData());
    if (fd == -1)
        return false;
    engine.CloseSerialPort(fd);
    return true;
}

void Attach_Port(MFCSMS &engine, const QString &path, int &fd, double readTimeout)
{
    // Reusing an open port on the same path leaves fd untouched, so the caller must still hold its
    // descriptor.
    if (!(engine.port && engine.port->isOpen() && engine.port->path() == path)) {
        if (engine.port) {
            if (engine.port->isOpen())
                engine.port->close();
            engine.setPort(nullptr);
        }
        engine.initPort_with_decp(path, fd);
    }
    Set_Read_Timeout(engine, readTimeout);
}

void Set_Read_Timeout(MFCSMS &engine, double seconds)
{
    if (engine.port)
        engine.port->setReadTimeout(seconds);
}

void Prepare_For_Mode(MFCSMS &engine, int fd, int mode)
{
    if (mode == 1)
        engine.Prepare_Modem_For_PDU_SMS(fd);
    else
        engine.Prepare_Modem_For_Text_SMS(fd);
    Set_Read_Timeout(engine, 1.0);
}

bool Send_By_Mode(MFCSMS &engine, int fd, int mode, const QString &number, const QString &message,
                  const QString &centre, const QString &path, QString &status, const QString &capable)
{
    if (mode == 1)
        return engine.Send_PDU_SMS(fd, number, message, centre, false, false, status, capable);
    return engine.Send_Text_SMS(fd, number, message, centre, false, false, path, status, capable);
}

void End_Port(MFCSMS &engine, int &fd)
{
    if (engine.port && engine.port->isOpen())
        engine.port->close();
    engine.setPort(nullptr);
    engine.CloseSerialPort(fd);
    // OpenSerialPort reports failure with the same -1, so the caller's variable now reads as not
    // open.
    fd = -1;
}
