/*
 * Creates an actor's link record in two halves, the transmitter's device filling the first and
 * this code the rest.
 */
#include "core/devices/actor_new_link.h"

#include <algorithm>
#include <cstdint>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kRecordLength = 16;
constexpr int32_t kOutputMaskByte = 7;

}  // namespace

int OutputChannelBit(const TTOLKObject& channel) {
    // The range check keeps the shift within the eight bits of the mask byte.
    return channel.Index >= 0 && channel.Index < 8 ? 1 << channel.Index : 0;
}

TTOLKTxRec* NewActorTxRec(TTOLKElement& owner, const TTOLKObject* Vystup, TTOLKObject* Vstup) {
    // Without a transmitter there is nobody to write the record's first half: allocate nothing.
    if (!Vstup || !Vstup->Parent || !Vystup) return nullptr;
    TTOLKTxRec* record = owner.NewTxRec(kRecordLength, 0);
    if (!record) return nullptr;
    Vstup->Parent->ZapisSnimacData(Vstup, record);
    // Comes after the transmitter's write, so whatever that left in bytes 7-15 is replaced by the
    // channel bit and zeros.
    if (uint8_t* d = record->Data()) {
        d[kOutputMaskByte] = static_cast<uint8_t>(OutputChannelBit(*Vystup));
        std::fill(d + kOutputMaskByte + 1, d + kRecordLength, uint8_t{0});
    }
    record->State = trsNEWx;
    return record;
}
