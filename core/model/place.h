#pragma once
#include <cstdint>
#include <span>

// Placement of a device or of one of its objects, decoded from the device's name memory.
struct TTOLKPlace {
    bool Channel = false;   // belongs to an object, not to the device itself
    bool Enabled = false;   // the label slot holds a placement of its own
    int32_t Section = 0;    // 0 none
    int32_t Floor = 0;      // 0 none; above 128 a floor below ground
    int32_t Room = 0;       // room or cabinet number, 0..127
    bool Cabinet = false;   // Room is a cabinet number
    int32_t Col = 0;        // 0..15
    int32_t Row = 0;        // 0..15
    uint8_t DefGroup = 0;   // default groups, one bit each
    uint16_t UserGroup = 0; // user groups, one bit each
};
using PTOLKPlace = TTOLKPlace*;

// Size of the placement bytes of a name slot (slot bytes 1-7).
inline constexpr int kPlaceBytes = 7;

// Fills the location fields of `place` from the seven placement bytes of a name slot;
// Channel and Enabled are left as they are.
void PlaceFromSlotBytes(std::span<const uint8_t, kPlaceBytes> bytes, TTOLKPlace& place);
// The seven placement bytes of a name slot for `place`.
void PlaceToSlotBytes(const TTOLKPlace& place, std::span<uint8_t, kPlaceBytes> bytes);
// Clears every location field, keeping Channel.
void PlaceClearLocation(TTOLKPlace& place);
