#pragma once
#include <cstdint>
#include <string>

class TTOLKTreeFilter;
class LanguageDocument;

// The place condition the tree filter dialog edits.
struct TTreeFilterPlace {
    bool Enabled = false;
    uint8_t Section = 0;
    uint8_t Floor = 0;
    // Room or cabinet number (0..127).
    uint8_t Room = 0;
    bool Cabinet = false;
    uint8_t DefGroup = 0;
    uint16_t UserGroup = 0;

    // A different section clears floor and room; a different floor clears the room; a switch
    // between room and cabinet clears the room.
    void SetSection(uint8_t section);
    void SetFloor(uint8_t floor);
    void SetCabinet(bool cabinet);
    // Off: everything cleared.
    void SetEnabled(bool on);
};

// The place condition as the filter holds it; on when WithPlaceEnabled or any place byte or group is set.
TTreeFilterPlace DecodeTreeFilterPlace(const TTOLKTreeFilter& filter);
// Writes WithPlaceEnabled, PlaceID, PlaceMask (by the most precise byte set) and GroupsMask.
void EncodeTreeFilterPlace(const TTreeFilterPlace& place, TTOLKTreeFilter& filter);
// The family list's text of a family index (256 and above: bit 15 of the ID).
std::string TreeFilterFamilyText(const LanguageDocument* lng, int32_t index);
