#pragma once
// The 32 modem engines of the sending-port slots, filled at start-up before
// any worker exists; afterwards the slots are only read, never replaced.
#include <array>
#include <memory>

class MFCSMS;

inline constexpr int kEngineSlots = 32;
extern std::array<std::shared_ptr<MFCSMS>, kEngineSlots> mfc_sms_obj_arr;

// Puts 32 new engines, none attached to a port, into the slots.
void Fill_Engine_Table();
