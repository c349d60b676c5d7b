/*
 * Works out the next place number on one level of the building and which toolbar buttons a
 * selection allows. An ID holds the section in bits 16 to 23, the floor in bits 8 to 15 and, in
 * the low byte, a cabinet bit above a seven-bit number. The new number is one above the highest
 * found, so gaps lower down are not filled.
 */
#include "core/app/place_numbering.h"

#include <algorithm>

#include "core/app/project_file.h"

namespace {

constexpr uint32_t kSectionMask = 0xFF0000;
constexpr uint32_t kFloorMask = 0xFFFF00;
constexpr uint32_t kCabinetBit = 0x80;
constexpr uint32_t kNumberMask = 0x7F;

// The highest value of `part(ID)` over the places `belongs` takes.
template <typename Belongs, typename Part>
uint32_t Highest(const TTOLKPlaceElement* places, Belongs belongs, Part part) {
    uint32_t highest = 0;
    for (const TTOLKPlaceElement* p = places; p; p = p->Dalsi.get())
        if (belongs(p->ID)) highest = std::max(highest, part(p->ID));
    return highest;
}

}  // namespace

int64_t NextFreePlaceID(const TTOLKPlaceElement* places, TPlaceKind kind, uint32_t selected) {
    switch (kind) {
    case TPlaceKind::Section: {
        // Floors and rooms count through their section bits too: a highest section of 0x030000
        // gives 0x040000.
        const uint32_t top = Highest(places, [](uint32_t) { return true; }, [](uint32_t id) { return id & kSectionMask; });
        if (top >= kSectionMask) return -1;
        return top + 0x10000;
    }
    case TPlaceKind::Floor: {
        const uint32_t section = selected & kSectionMask;
        const uint32_t top = Highest(
            places, [section](uint32_t id) { return (id & kSectionMask) == section; },
            [](uint32_t id) { return (id >> 8) & 0xFF; });
        if (top >= 0xFF) return -1;
        return section + ((top + 1) << 8);
    }
    case TPlaceKind::Room:
    case TPlaceKind::Cabinet: {
        const uint32_t floor = (selected & 0xFF00) ? (selected & kFloorMask) : 0;
        const uint32_t cabinet = kind == TPlaceKind::Cabinet ? kCabinetBit : 0;
        const uint32_t top = Highest(
            places, [floor, cabinet](uint32_t id) { return (id & kFloorMask) == floor && (id & kCabinetBit) == cabinet; },
            [](uint32_t id) { return id & kNumberMask; });
        if (top >= kNumberMask) return -1;
        // Rooms and cabinets count apart: with rooms 1 and 2 on floor 0x010200, the next room is
        // 0x010203 and the first cabinet 0x010281.
        return floor + cabinet + top + 1;
    }
    }
    return -1;
}

TPlaceToolbarState PlaceToolbarState(bool hasPlace, uint32_t selected) {
    if (!hasPlace) return {true, false, false, false, false};
    // A section has no floor or room bits.
    if ((selected & 0xFFFF) == 0) return {true, true, false, false, true};
    return {true, true, true, true, true};
}
