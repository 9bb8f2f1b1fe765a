#include "modem_sending/Engine_Table.h"

#include "modem_engine/MFCSMS.h"

std::array<std::shared_ptr<MFCSMS>, kEngineSlots> mfc_sms_obj_arr;

void Fill_Engine_Table()
{
    for (auto &slot : mfc_sms_obj_arr)
        slot = std::make_shared<MFCSMS>();
}
