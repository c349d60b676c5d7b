#pragma once
#include <cstdint>

struct TTOLKPlaceElement;

// The kinds of place the project setup adds, by the tag of their button.
enum class TPlaceKind : int32_t { Room = 1, Cabinet = 2, Floor = 3, Section = 4 };

// The ID of the next free place of `kind` below the selected place `selected` (0 for none):
// a section after the highest section, a floor after the highest floor of the selected
// section, a room or a cabinet after the highest one of the selected floor. -1 when that
// level is full (section $FF, floor 255, room or cabinet 127).
int64_t NextFreePlaceID(const TTOLKPlaceElement* places, TPlaceKind kind, uint32_t selected);

// Which of the building toolbar's buttons a selection allows: nothing or the root (no
// place) only Section; a section also Floor and Delete; a floor, room or cabinet all five.
struct TPlaceToolbarState {
    bool section = false;
    bool floor = false;
    bool room = false;
    bool cabinet = false;
    bool remove = false;
    bool operator==(const TPlaceToolbarState&) const = default;
};
// `hasPlace` false for nothing or the root selected.
TPlaceToolbarState PlaceToolbarState(bool hasPlace, uint32_t selected);
