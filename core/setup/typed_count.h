#pragma once
#include <cstdint>
#include <string_view>

#include "core/setup/typed_value.h"

// A whole number typed where a count of min..max is asked (a code, an address, a level): blanks
// around it and a sign are allowed; with `hexPrefixes` also a hexadecimal number after "$", "#"
// or "0x". Taken as typed; a number beyond min..max (however long) keeps the nearest end in
// `count`, said with the field's range; a text that is no number (an empty one too) leaves
// `count` as it was and is said as "not a number".
TTypedOutcome TakeTypedCount(std::string_view typed, int64_t min, int64_t max, int64_t& count,
                             bool hexPrefixes = false);
