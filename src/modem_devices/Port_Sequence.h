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
// Closes and detaches the attached port, then releases the descriptor.
void End_Port(MFCSMS &engine, int &fd);
