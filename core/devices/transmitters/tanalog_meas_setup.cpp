/*
 * Builds the hex text of a measurement command from a measurement type, switch flags and delays.
 * ChooseType presets the switches from the type; they can be changed before CommandText reads
 * them.
 */
#include "core/devices/transmitters/tanalog_meas_setup.h"

#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kDefaultTriggerDelay = 10;
constexpr int32_t kDefaultLockDelay = 600;

int32_t TypeValue(int32_t item) {
    return item >= 0 && item < static_cast<int32_t>(kTAnalogMeasTypeValues.size())
               ? kTAnalogMeasTypeValues[static_cast<size_t>(item)]
               : 0;
}

// Low byte first: 600 is 0x0258 and becomes "5802".
std::string WordLowFirst(int32_t value) {
    return ByteToHex2(static_cast<uint8_t>(value)) + ByteToHex2(static_cast<uint8_t>(value >> 8));
}

}  // namespace

void TTAnalogMeasSetup::ChooseType(int32_t item) {
    TypeItem = item;
    const int32_t value = TypeValue(item);
    SwLoad = (value & 0x80) != 0;
    SwUp = (value & 0x40) != 0;
    SwDown = (value & 0x20) != 0;
}

std::string TTAnalogMeasSetup::CommandText() const {
    const int32_t control = (Start ? 0x80 : 0) | (Lock ? 0x40 : 0);
    // The type supplies only the low three bits here; the switch bits come from the flags, so a
    // later change to them wins.
    const int32_t setup = (SwLoad ? 0x80 : 0) | (SwUp ? 0x40 : 0) | (SwDown ? 0x20 : 0) | (TypeValue(TypeItem) & 7);
    return "0AFEA0" + ByteToHex2(static_cast<uint8_t>(control)) + ByteToHex2(static_cast<uint8_t>(setup)) +
           WordLowFirst(TriggerDelay < 0 ? kDefaultTriggerDelay : TriggerDelay) +
           WordLowFirst(LockDelay < 0 ? kDefaultLockDelay : LockDelay) + "0000";
}
