#pragma once
// Test hook of the modem window's send road: the engine that probes the
// chosen ports (default: the window's own MFCSMS).
class Send_Engine;
void Set_Send_Road_Probe_Engine(Send_Engine *engine);
