#pragma once
// The engine's port sequence as the modem tools use it: probe, then attach to
// the port being worked on (never to whatever the engine held before), and
// close what was opened on every way out.
#include <QString>

class MFCSMS;

// Probe-opens and closes the path; false when it cannot be opened.
bool Probe_Port(MFCSMS &engine, const QString &path);
// Attaches the engine to the path (an open port on another path is closed
// first) and sets the read time-out. `fd` gets the attached descriptor.
void Attach_Port(MFCSMS &engine, const QString &path, int &fd, double readTimeout);
void Set_Read_Timeout(MFCSMS &engine, double seconds);
// Prepares the modem for mode 1 (PDU) or 2 (text), whatever it answers,
// and sets the read time-out to 1 s again.
void Prepare_For_Mode(MFCSMS &engine, int fd, int mode);
// One message in mode 1 (PDU) or 2 (text; the path names the port).
bool Send_By_Mode(MFCSMS &engine, int fd, int mode, const QString &number, const QString &message,
                  const QString &centre, const QString &path, QString &status, const QString &capable);
// Closes and detaches the attached port, then releases the descriptor.
void End_Port(MFCSMS &engine, int &fd);
