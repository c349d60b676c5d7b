/*
 * Holds the fixed table of values a regulator can be told to write and answers questions about it.
 * The position of a row matters, as FirstRow returns it as the row number. ParameterItems turns
 * the table into drop-down items labelled by KeyName, and FirstRow leads from a chosen key back to
 * a row. Both leave out rows whose version is above the device's, and both mask a key they are
 * given before comparing it.
 */
#include "core/devices/lightreg/regli_write_cfg_table.h"

#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {

constexpr uint32_t kLevels = 0xC8C8;     // output levels 0..200, full level by default
constexpr uint32_t kLux = 0xFFB0;        // light values up to 255
constexpr uint32_t kLuxCodes = 0xF8B0;   // light codes up to 248
constexpr uint32_t kCurves = 0x0801;

// The rows in the order the regulator's firmware numbers its writable values.
const std::array<TRegliWriteCfgRow, TRegliWriteCfgTable::kRows> kTable = {{
    {0, 0},
    {0x52C10000, kLevels}, {0x92410C00, kLevels}, {0x52410000, kLevels},
    {0x50C20000, kLux}, {0x90421C00, kLux}, {0x50420000, kLuxCodes},
    {0x91520C00, kCurves}, {0x51520000, kCurves},
    {0x52E20000, kLevels}, {0x92620C00, kLevels}, {0x52620000, kLevels},
    {0x50C60000, kLux}, {0x90461C00, kLux}, {0x50460000, kLuxCodes},
    {0x91560C00, kCurves}, {0x51560000, kCurves},
    {0x52E60000, kLevels}, {0x92660C00, kLevels}, {0x52660000, kLevels},
    {0x50C30000, kLux}, {0x90431C00, kLux}, {0x50430000, kLuxCodes},
    {0x91530C00, kCurves}, {0x51530000, kCurves},
    {0x52E30000, kLevels}, {0x92630C00, kLevels}, {0x52630000, kLevels},
    {0x50C70000, kLux}, {0x90471C00, kLux}, {0x50470000, kLuxCodes},
    {0x91570C00, kCurves}, {0x51570000, kCurves},
    {0x52E70000, kLevels}, {0x92670C00, kLevels}, {0x52670000, kLevels},
    {0x95045C00, 0xFF00}, {0x55040000, 0xFF00},
    {0xA2090C00, 0xC800}, {0xA2090000, 0xC800},
    {0xA40A4C00, 0x47C8C8}, {0xA40A0000, 0x80FFFF},
    {0xA60E2C00, 0xFF2F}, {0xA60E3C00, 0xFF2F}, {0xA60E0000, 0xFF2F},
    {0xA6102C00, 0xFF41}, {0xA6103C00, 0xFF41}, {0xA6100000, 0xFF41},
    {0xA60F2C00, 0xFF4B}, {0xA60F3C00, 0xFF4B}, {0xA60F0000, 0xFF4B},
    {0xA7040C07, 0x0700}, {0xA7040007, 0x0700},
}};

std::string L(const char* key) { return LngText(nullptr, key); }

// The kind of value of a parameter in the second half of its name.
std::string ValueName(uint32_t address) {
    // Receives the low six bits of the key's upper half, so bits 4 and 5 decide: 0x1002 is a light
    // level, 0x1012 a curve and 0x1022 a percent value.
    switch (address >> 4) {
        case 0: return L("Regli/Control/SpecialWriteCfg/LightLevel");
        case 1: return L("Regli/Control/SpecialWriteCfg/CurveIndex");
        default: return L("Regli/Control/SpecialWriteCfg/PercentValue");
    }
}

}  // namespace

const std::array<TRegliWriteCfgRow, TRegliWriteCfgTable::kRows>& TRegliWriteCfgTable::Rows() { return kTable; }

bool TRegliWriteCfgTable::OffersSpecialValue(const TRegliWriteCfgRow& row) {
    // Two ways qualify: any bit of rwcFromTxMask, or rwcMeasured together with 1 in bits 28-29.
    // Those bits are 1 in table rows starting with 5 or 9, such as 0x52C10000, and 2 in rows
    // starting with A.
    return (row.Flags & rwcFromTxMask) != 0 || ((row.Flags & rwcMeasured) != 0 && ((row.Flags >> 28) & 3) == 1);
}

std::string TRegliWriteCfgTable::KeyName(uint32_t key) {
    // Flag bits outside the key are dropped, so they cannot keep a known parameter from matching
    // the cases below.
    key &= rwcKeyMask;
    if (key == 0) return "-";
    const uint32_t top = key >> 16;
    const uint32_t subIndex = key & rwcSubIndexMask;
    const std::string percent = L("Regli/Control/SpecialWriteCfg/PercentValue");
    if (subIndex == 0) {
        switch (top) {
            case 0x1001: return L("Regli/Control/SpecialWriteCfg/ParamName1") + " " + percent;
            case 0x1002: case 0x1003: case 0x1006: case 0x1007:
            case 0x1012: case 0x1013: case 0x1016: case 0x1017:
            case 0x1022: case 0x1023: case 0x1026: case 0x1027:
                // The last hexadecimal digit picks the name text and the digit before it the kind
                // of value: 0x1013 becomes ParamName3 followed by the curve word. A new case here
                // needs a matching language key.
                return L(("Regli/Control/SpecialWriteCfg/ParamName" + std::to_string(top & 0x0F)).c_str()) + " " +
                       ValueName(top & 0x3F);
            case 0x1004: case 0x200B: return L("Regli/Control/SpecialWriteCfg/ParamName4") + " " + percent;
            case 0x2009: return L("Regli/Config/MinLevel") + " " + percent;
            case 0x200A: return L("Regli/Config/MaxLevel") + " " + percent;
            case 0x200E: return L("Regli/Control/SetDimmTime");
            case 0x200F: return L("Regli/Control/SetLowTime");
            case 0x2010: return L("Regli/Control/SetHighTime");
            default: break;
        }
    }
    // Sub-index 0 of 0x2004 arrives here as well, because the switch above has no case for it.
    if (top == 0x2004 && subIndex <= 7) return L("Regli/Config/AutoSetup");
    // A parameter without a name shows a short number: key bits 16-21 move down to bits 8-13 above
    // the low byte. Key 0x20110000 reads "0x1100".
    return "0x" + IntToHexStrAnsi((key & 0xFF) | ((key >> 8) & 0x3F00), 4);
}

std::vector<ComboListItem> TRegliWriteCfgTable::ParameterItems(int32_t specialVersion, uint32_t storedKey) {
    std::vector<ComboListItem> items;
    // Several rows can share one key, differing only in their other bits, so a key is listed once,
    // at the place of its first row. The search is linear, which is enough for a table this small.
    const auto listed = [&items](uint32_t key) {
        for (const ComboListItem& item : items)
            if (static_cast<uint32_t>(item.data) == key) return true;
        return false;
    };
    for (const TRegliWriteCfgRow& row : kTable) {
        // A row the device's version does not know stands for no parameter.
        const uint32_t key = RowVersion(row) > specialVersion ? 0 : RowKey(row);
        // Rows too new for the device all carry key 0 and so add at most one "-" item between
        // them.
        if (!listed(key)) items.push_back({KeyName(key), static_cast<int>(key)});
    }
    storedKey &= rwcKeyMask;
    // A stored key that the version does not offer still gets an item, at the end and marked "?(",
    // so the list can show what the device holds.
    if (!listed(storedKey)) items.push_back({"?(" + KeyName(storedKey) + ")", static_cast<int>(storedKey)});
    return items;
}

int TRegliWriteCfgTable::FirstRow(uint32_t key, int32_t specialVersion) {
    key &= rwcKeyMask;
    if (key == 0) return -1;
    // Row 0 stands for no parameter and is skipped. Among rows with the same key the lowest number
    // wins; key 0 and a key without a matching row both give -1.
    for (int r = 1; r < kRows; ++r) {
        const TRegliWriteCfgRow& row = kTable[static_cast<size_t>(r)];
        // The version test mirrors the one in ParameterItems. If the two differed, a listed
        // parameter could have no row, or a hidden one could be found.
        if (RowVersion(row) <= specialVersion && RowKey(row) == key) return r;
    }
    return -1;
}
