#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKElement;

// One lamp record of the older DALI dialog: slots 0..63 by short address, 64..79 the DALI groups,
// 80 broadcast. Its Values words use the bits of the newer lamps (kDaliValValid ... in dali_lamp.h).
struct TDaliOldLamp {
    // States: 0 unknown, 1 known but not found by the last search, 3 found.
    static constexpr int32_t kStateUnknown = 0;
    static constexpr int32_t kStateLost = 1;
    static constexpr int32_t kStateFound = 3;

    int32_t index = 0;
    // DALI address byte (2 × short address + 1); 0 = no lamp.
    uint8_t ShortAddr = 0;
    int32_t State = kStateUnknown;
    // Group membership, bit 8 + g for group g: as read from the lamp and as wanted.
    uint32_t GroupsRead = 0;
    uint32_t Groups = 0;
    std::string Name;
    std::array<int32_t, 256> Values{};

    // Clears the record for slot nIndex; groups and broadcast keep their own membership.
    void Reset(int32_t nIndex);
    bool ChangesPending() const { return Groups != GroupsRead; }
    int32_t CacheKey() const { return -index - 100; }
    // Takes the slot's entry of the element's lamp cache; false when there is none.
    bool LoadFromCache(TTOLKElement& element);
    // Writes the slot's entry, or deletes it for a record without a lamp.
    void SaveToCache(TTOLKElement& element) const;
};
