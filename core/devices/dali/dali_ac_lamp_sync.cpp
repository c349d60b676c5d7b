/*
 * Passes a lamp its link table record, chosen by lamp index from the short address or group
 * records; from the broadcast index up, the lamp stays untouched.
 */
#include "core/devices/dali_ac.h"
#include "core/devices/dali/dali_lamp.h"

void TDALIAC::LampMB2Sync(TDaliLamp* aLamp, int32_t aIndex) const {
    if (!aLamp) return;
    if (aIndex < 0) aIndex = aLamp->index;
    uint32_t record = 0;
    if (aIndex < kDaliLampGroup0)
        record = GetCGConfigData(kCGTableConfig, aIndex, 0xFFFF);
    else if (aIndex < kDaliLampBroadcast)
        record = GetCGConfigData(kCGTableGC, aIndex - kDaliLampGroup0, 0xFFFF);
    else
        return;
    aLamp->MB2Sync(static_cast<uint16_t>(record), HasMem6());
}
