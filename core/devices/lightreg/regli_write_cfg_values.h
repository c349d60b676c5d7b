#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/devices/lightreg/regli_write_cfg_table.h"
#include "core/model/combo_lists.h"

// What the value list of a write-configuration link depends on besides the key.
struct TRegliWriteCfgContext {
    int32_t SpecialVersion = 0;
    bool Regli29Used = false;
    uint32_t Features = 0;     // capability word (the four-regulator bit)
    int32_t ObjectCount = 0;   // objects of the device (how many regulators have curves)
    int32_t FWVer = 0;
    int32_t SensInputType = 0; // the transmitter's input kinds (bits 8-11 carry values)
    // The transmitter panel's text of a condition (-1 its condition as a whole); none without a panel.
    std::function<std::string(int32_t)> SensText;
};

// The value list of a key: the measured and transmitter items first, then the plain values of
// every row of the key from highest to lowest. Item data: the key bits the value sets (kind,
// measured, sub-type, transmitter source) and the value in bits 7-0.
struct TRegliWriteCfgValues {
    std::vector<ComboListItem> Items;
    TRegliWriteCfgType Type = TRegliWriteCfgType::Number;
    bool ApplyOffered = false;  // a row of the key offers the "apply" option

    static TRegliWriteCfgValues Build(uint32_t key, const TRegliWriteCfgContext& ctx);
    // Whether an item is a plain value (no measured or transmitter bits).
    static bool IsPlain(int32_t data) { return (static_cast<uint32_t>(data) & (rwcMeasured | rwcFromTxMask)) == 0; }
    // The item that shows a key and value; -1 for none.
    int IndexOf(uint32_t key, int32_t value) const;
    // The item the "<" button jumps to from the chosen one (-1: none chosen).
    int Rounder(int chosen) const;
};
