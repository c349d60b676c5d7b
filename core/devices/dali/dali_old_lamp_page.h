#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"

struct TDaliOldLamp;

// What the lamp page of the older DALI dialog shows of one record (a lamp, 64 + group, or 80 for
// broadcast) and what its value buttons do. Names and descriptions come from the older texts.

// One row of the parameter grid: the query code, its name, value and the value's description.
struct TDaliOldGridRow {
    int32_t code = 0;
    std::string name;
    std::string value;
    std::string desc;
    bool operator==(const TDaliOldGridRow&) const = default;
};

// The rows for a record: a lamp's status, type, levels and (device type 6) curve and failures;
// a group's or broadcast's levels only.
std::vector<TDaliOldGridRow> DaliOldLampGridRows(const TDaliOldLamp& record);

// The device type a record answered to query 153; 0 while unknown.
int32_t DaliOldDeviceType(const TDaliOldLamp& record);

// The buttons for a grid row: Query and Store carry their code << 8 (0: hidden), each preset its
// caption and set code << 8 OR value (0: hidden).
struct TDaliOldValueButtons {
    int32_t queryTag = 0;
    int32_t storeTag = 0;
    std::array<std::string, 4> presetCaptions;
    std::array<int32_t, 4> presetTags{};
};
TDaliOldValueButtons DaliOldValueButtons(const TDaliOldLamp& record, int32_t rowCode);

// The query read back after a value written with `setCode`; -1 when the set code is not one
// the page may write (levels and the dimming curve).
int32_t DaliOldQueryOfSetCode(int32_t setCode);

// The name of a command as the input box's title shows it (device type 6).
std::string DaliOldCommandName(int32_t code);

// Takes a value typed for Store: a whole number 0..254 (255 is the DALI mask, no value), one
// beyond kept at the nearest end and said; a text that is no number leaves `value` as it was; a
// blank answer asks for nothing (`value` empty).
TTypedOutcome DaliOldTakeTypedValue(const std::string& typed, std::optional<int32_t>& value);
