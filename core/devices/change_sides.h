#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/unread_change.h"

// The two sides of a change held aside for the read that meets it: the bytes it was made on and
// what it made of them. A class whose setting takes more or fewer bytes by its value (a table as
// long as its count, a switch that takes its period along only when switched on) asks them. When
// nothing is held aside (a map asked for outside a read) both sides are the bytes as they are.
inline const std::vector<uint8_t>& MadeSide(const TUnreadChange& change, const std::vector<uint8_t>& now) {
    return change.made.empty() ? now : change.made;
}

inline const std::vector<uint8_t>& BaseSide(const TUnreadChange& change, const std::vector<uint8_t>& now) {
    return change.base.empty() ? now : change.base;
}

// A byte of one side; 0 beyond its end.
inline uint8_t SideByte(const std::vector<uint8_t>& side, size_t at) { return at < side.size() ? side[at] : 0; }
