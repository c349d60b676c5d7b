/*
 * Packs a lamp record into one 32-bit cache value plus a text, and unpacks it again. The key comes
 * from the slot index, so Reset must set that before a load or save. Saving keeps the groups as
 * read, so wanted changes not yet taken over are lost on reload.
 */
#include "core/devices/dali/dali_old_lamp.h"

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_lamp_cache_text.h"
#include "core/model/element.h"

namespace {
constexpr uint32_t kGroupBits = 0xFFFF00;  // bits 8-23: groups 0..15
constexpr uint32_t kAddrBits = 0xFF;
constexpr uint32_t kStateShift = 24;
// The newer lamps keep their detailed state in bits 28-30; this record's state is bits 24-27.
constexpr uint32_t kStateReadMask = 0x0F;
constexpr uint32_t kStateWriteMask = 0x7F;
}  // namespace

void TDaliOldLamp::Reset(int32_t nIndex) {
    index = nIndex;
    ShortAddr = 0;
    State = kStateUnknown;
    Name.clear();
    Values.fill(0);
    // Slot 67 is group 3 and gets 0x800. Setting both fields alike means a fresh record has no
    // pending changes.
    if (index >= kDaliLampGroup0 && index < kDaliLampBroadcast) GroupsRead = Groups = 0x100u << (index - kDaliLampGroup0);
    else if (index == kDaliLampBroadcast) GroupsRead = Groups = kGroupBits;
    else GroupsRead = Groups = 0;
}

bool TDaliOldLamp::LoadFromCache(TTOLKElement& element) {
    const TTOLKSubChannel* entry = element.CfgPlus.Find(CacheKey());
    // Without an entry the record keeps its previous contents, so callers reset it first if they
    // need an empty one.
    if (!entry) return false;
    const auto value = static_cast<uint32_t>(entry->Value());
    ShortAddr = static_cast<uint8_t>(value & kAddrBits);
    GroupsRead = Groups = value & kGroupBits;
    State = static_cast<int32_t>((value >> kStateShift) & kStateReadMask);
    ReadDaliLampCacheText(entry->Text(), Name, Values);
    return true;
}

void TDaliOldLamp::SaveToCache(TTOLKElement& element) const {
    if (ShortAddr == 0) {
        element.CfgPlus.Delete(CacheKey());
        return;
    }
    // Address byte 0x0B, group 3 and state 3 give 0x0300080B.
    const uint32_t value = ShortAddr | (GroupsRead & kGroupBits) |
                           (static_cast<uint32_t>(State) & kStateWriteMask) << kStateShift;
    element.CfgPlus.SetValue(CacheKey(), static_cast<int32_t>(value), DaliLampCacheText(Name, Values));
}
