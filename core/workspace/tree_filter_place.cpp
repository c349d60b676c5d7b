/*
 * Converts the place condition between the dialog's separate fields and the filter's packed
 * values. The setters keep the levels consistent, so that no floor or room is left over from
 * another branch of the building.
 */
#include "core/workspace/tree_filter_place.h"

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/workspace/tree_filter.h"

void TTreeFilterPlace::SetSection(uint8_t section) {
    // Compared before the new value is stored; choosing the same section again keeps floor and
    // room.
    if (section != Section) Floor = 0, Room = 0;
    Section = section;
}

void TTreeFilterPlace::SetFloor(uint8_t floor) {
    if (floor != Floor) Room = 0;
    Floor = floor;
}

void TTreeFilterPlace::SetCabinet(bool cabinet) {
    if (cabinet != Cabinet) Room = 0;
    Cabinet = cabinet;
}

void TTreeFilterPlace::SetEnabled(bool on) {
    if (!on) *this = TTreeFilterPlace{};
    Enabled = on;
}

TTreeFilterPlace DecodeTreeFilterPlace(const TTOLKTreeFilter& filter) {
    TTreeFilterPlace p;
    p.Section = static_cast<uint8_t>(filter.PlaceID >> 16);
    p.Floor = static_cast<uint8_t>(filter.PlaceID >> 8);
    // The lowest byte holds the number in seven bits and the cabinet mark in bit 7: 0x85 is
    // cabinet 5.
    p.Room = static_cast<uint8_t>(filter.PlaceID & 0x7F);
    p.Cabinet = (filter.PlaceID & 0x80) != 0;
    p.DefGroup = static_cast<uint8_t>(filter.GroupsMask);
    p.UserGroup = static_cast<uint16_t>(filter.GroupsMask >> 8);
    p.Enabled = filter.WithPlaceEnabled || (filter.PlaceID & 0xFFFFFF) != 0 || filter.GroupsMask != 0;
    return p;
}

void EncodeTreeFilterPlace(const TTreeFilterPlace& place, TTOLKTreeFilter& filter) {
    filter.WithPlaceEnabled = place.Enabled;
    const uint32_t room = (place.Room & 0x7Fu) | (place.Cabinet ? 0x80u : 0u);
    filter.PlaceID = (uint32_t{place.Section} << 16) | (uint32_t{place.Floor} << 8) | room;
    // Levels left at 0 are masked out. Section 1 and floor 2 without a room give PlaceID 0x010200
    // and mask 0xFFFF00, which matches every room there.
    filter.PlaceMask = room != 0 ? 0xFFFFFFu : place.Floor != 0 ? 0xFFFF00u : place.Section != 0 ? 0xFF0000u : 0u;
    filter.GroupsMask = place.DefGroup | (uint32_t{place.UserGroup} << 8);
}

std::string TreeFilterFamilyText(const LanguageDocument* lng, int32_t index) {
    std::string hex = IntToHexStrAnsi(static_cast<uint32_t>(index) & 0xFF, 2);
    // Index 402 gives "928" and looks up "FC928".
    if (index >= 256) hex += "8";
    const std::string named = LngTextDef(lng, "FC" + hex, "");
    return named.empty() ? "(" + hex + ")" : named;
}
