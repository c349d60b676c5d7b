#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

// The configuration values a regulator link may write into the regulator, one row per way of
// writing one parameter. A row's flags: bits 31-30 the lowest special-function version that
// offers it, 29-28 the write kind, 26-24 the value type, 23 a measured value may be written,
// 22 the "apply" option is offered, 21-16 the parameter address, 14-12 the value sub-type,
// 11-10 the value may come from the transmitter, 7-0 the sub-index. Its limits: bits 23-16 the
// lowest and 15-8 the highest value of its list, 7-0 the value written when it is chosen.
struct TRegliWriteCfgRow {
    uint32_t Flags = 0;
    uint32_t Limits = 0;
};

// Bits of a write key (and of the item data of the value list).
enum : uint32_t {
    rwcKindMask = 0x30000000,
    rwcMeasured = 0x00800000,
    rwcApply = 0x00400000,
    rwcAddressMask = 0x003F0000,
    rwcSubTypeMask = 0x00007000,
    rwcFromTxMask = 0x00000C00,
    rwcSubIndexMask = 0x000000FF,
    rwcKeyMask = 0x303F00FF,        // what names the parameter
    rwcRowKeyMask = 0x30FFFFFF,     // what choosing a parameter takes from its first row
    rwcValueKeyMask = 0x3080FC00,   // what choosing a value takes from the item
};

// Value types of the rows.
enum class TRegliWriteCfgType { Lux = 0, Curve = 1, OutLevel = 2, Number = 3, Percent = 4, Offset = 5, Time = 6, Mode = 7 };

class TRegliWriteCfgTable {
public:
    static constexpr int kRows = 53;  // row 0 is empty

    static const std::array<TRegliWriteCfgRow, kRows>& Rows();
    static uint32_t RowKey(const TRegliWriteCfgRow& row) { return row.Flags & rwcKeyMask; }
    static int32_t RowVersion(const TRegliWriteCfgRow& row) { return static_cast<int32_t>(row.Flags >> 30); }
    static TRegliWriteCfgType RowType(const TRegliWriteCfgRow& row) {
        return static_cast<TRegliWriteCfgType>((row.Flags >> 24) & 7);
    }
    static bool OffersSpecialValue(const TRegliWriteCfgRow& row);

    // The text that names a key ("-" for none, "0x" and address and sub-index for one without a name).
    static std::string KeyName(uint32_t key);
    // The parameter list: "-" and the keys the rows offer at the version, each once, in row order;
    // a stored key none of them offers is added as "?(" name ")". Item data is the key.
    static std::vector<ComboListItem> ParameterItems(int32_t specialVersion, uint32_t storedKey);
    // The first row offered at the version whose key the key names; -1 for none.
    static int FirstRow(uint32_t key, int32_t specialVersion);
};
