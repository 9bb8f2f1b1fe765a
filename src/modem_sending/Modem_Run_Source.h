#pragma once
// What the window of a modem sending run takes from the modem-mode main
// window when a run opens. The shell binds the window at start-up.
struct Send_Run_Options;

class Modem_Run_Source {
public:
    virtual ~Modem_Run_Source() = default;
    // Main thread: the list in the table's order and the window's options
    // (exclusion, delays, save boxes, Unicode, message type, sending ports).
    virtual void Snapshot_Run_Options(Send_Run_Options &o) const = 0;
    // The table's reload after the run has taken the list's rows.
    virtual void Reload_Table() = 0;
};
