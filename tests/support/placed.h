#pragma once
#include <cstdint>

#include "core/model/place.h"

// A placement that is set: section, floor and room or cabinet number; everything else empty.
inline TTOLKPlace Placed(int32_t section, int32_t floor, int32_t room, bool cabinet = false) {
    TTOLKPlace p;
    p.Enabled = true;
    p.Section = section;
    p.Floor = floor;
    p.Room = room;
    p.Cabinet = cabinet;
    return p;
}
