/*
 * Builds the choice lists of the developer pages and turns chosen texts back into numbers. There
 * are two kinds of list. The combo lists pair a display text with a data word, so the caller takes
 * the word and need not parse the text. The diagnostics lists are plain strings whose leading hex
 * digits are the value, and DDiagCmdWord reads them back to assemble one driver command. Nothing
 * is kept between calls: each list is built anew, and an unreadable text counts as 0.
 */
#include "core/devices/dali/dali_dbg_cmd_items.h"

#include <algorithm>
#include <array>

#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {

constexpr int32_t kRecordKinds = 64;
// Twelve command bytes at two digits each.
constexpr size_t kCmdHexDigits = 24;
// Lies above the kinds 0..63, so kind and flag share one word without overlapping: kind 3 with the
// flag is 0x83.
constexpr uint32_t kClearFlag = 0x80;
constexpr uint32_t kKindFwd = 3;
constexpr int32_t kQueueEntries = 256;
constexpr int32_t kFrameKinds = 8;
constexpr int32_t kListedGroups = 5;
constexpr int32_t kShortAddresses = 64;
// Lamp command types (bits 24-30 of the word).
constexpr uint32_t kLampErase = 0x01000000;
constexpr uint32_t kLampGroups = 0x02000000;
constexpr uint32_t kLampGroupFrom = 0x03000000;
constexpr uint32_t kLampChangeShort = 0x04000000;
constexpr uint32_t kLampReplaceShort = 0x05000000;
// Diagnostics: the power reset and the measurement/test/clear command of the driver.
constexpr uint32_t kPowerResetCmd = 0xB2;
constexpr uint32_t kDiagCmd = 0xD10000B0;
// The bits DDiagCmdWord fills from its three selections: measurement in bits 20-23, test in 16-19,
// clear in 8-15.
constexpr uint32_t kDiagSelection = 0x00FFFF00;

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

TDaliComboItem LampItem(uint32_t word, const std::string& description) {
    return {Hex(word, 8) + " - " + description, word};
}

// ERASE comes first with the same word whatever the type. The address sits in the low byte as 2n +
// 1: A5 gives type + 0x0B, A63 gives type + 0x7F.
std::vector<TDaliComboItem> ShortItems(uint32_t type) {
    std::vector<TDaliComboItem> items{LampItem(kLampErase, "ERASE")};
    for (int32_t n = 0; n < kShortAddresses; ++n)
        items.push_back(LampItem(type + static_cast<uint32_t>(2 * n + 1), "A" + std::to_string(n)));
    return items;
}

std::vector<std::string> HexItems(int32_t count, int digits) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < count; ++i) items.push_back(Hex(static_cast<uint32_t>(i), digits));
    return items;
}

// The value of the leading hex digits of an item, 0 when they do not read.
uint32_t Leading(const std::string& item, size_t digits) {
    if (item.size() < digits) return 0;
    uint32_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int d = HexDigitValue(item[i]);
        // One bad digit voids the whole value instead of returning the part read so far: "05x0"
        // gives 0.
        if (d < 0) return 0;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    return v;
}

}  // namespace

std::vector<std::string> DbgCmdTypeItems() {
    return {"GET STATE", "FWD16 (old)", "SearchCMD (0x00-0x3F)", "SearchCMD (0x04-0x7F)",
            "AutoSetGroup", "?", "RD CFG", "WR RCACHE (WR CFG)"};
}

std::vector<TDaliComboItem> DbgCmd1Items() {
    static constexpr std::array<const char*, 6> kNames{" None", " RA", " SA", " FWD", "", " MB2"};
    std::vector<TDaliComboItem> items;
    // Kind i lands at position 2i and its clearing twin at 2i + 1. Only the first of the pair
    // carries the short name, and kind 4 has an empty one.
    for (int32_t i = 0; i < kRecordKinds; ++i) {
        const std::string name = "RCT " + std::to_string(i);
        items.push_back({name + (i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : ""),
                         static_cast<uint32_t>(i)});
        items.push_back({name + " + RCClear", kClearFlag + static_cast<uint32_t>(i)});
    }
    return items;
}

// Masks the flag off first, so both 0x03 and 0x83 match.
bool DbgCmd1ListsRecords(uint32_t kindData) { return (kindData & ~kClearFlag) == kKindFwd; }

std::vector<TDaliComboItem> DbgCmd2Items() {
    std::vector<TDaliComboItem> items;
    for (int32_t i = 0; i < kQueueEntries; ++i) {
        // The text shows the index within its block, while the data keeps the full index. Entry 70
        // reads "CRI 06h Wr 4+4B" with data 70; the blocks from 192 on hold 32 entries, so entry
        // 224 reads "CRI 00h MAKRO+Start".
        const uint32_t u = static_cast<uint32_t>(i);
        std::string text;
        if (i < 64) text = "CRI " + Hex(u & 0x3F, 2) + "h Wr 8B";
        else if (i < 128) text = "CRI " + Hex(u & 0x3F, 2) + "h Wr 4+4B";
        else if (i < 192) text = "CRI " + Hex(u & 0x3F, 2) + "h reserve";
        else if (i < 224) text = "CRI " + Hex(u & 0x1F, 2) + "h MAKRO";
        else text = "CRI " + Hex(u & 0x1F, 2) + "h MAKRO+Start";
        items.push_back({text, u});
    }
    return items;
}

std::vector<TDaliComboItem> DbgCmd7Items(bool makro) {
    static constexpr std::array<const char*, kFrameKinds> kFlags{"-,-,-", "-,-,D", "-,T,-", "-,T,D",
                                                                 "Q,-,-", "Q,-,D", "Q,T,-", "Q,T,D"};
    std::vector<TDaliComboItem> items;
    for (const uint32_t wide : {0u, 1u}) {
        // The lowest bit of the data selects the 24-bit frame. A plain record has its flags above
        // that bit, Q = 4, T = 2, D = 1 before the shift: n = 5 with wide gives 11, "FWD24:
        // Q,-,D". A macro entry has the count from bit 4: n = 3 with wide gives 49, "M-FWD24: 3x
        // FWD".
        for (int32_t n = 0; n < kFrameKinds; ++n) {
            const uint32_t u = static_cast<uint32_t>(n);
            if (makro)
                items.push_back({std::string(wide ? "M-FWD24: " : "M-FWD16: ") + (n == 0 ? "" : std::to_string(n) + "x FWD"),
                                 16 * u + wide});
            else
                items.push_back({std::string(wide ? "FWD24: " : "FWD16: ") + kFlags[u], 2 * u + wide});
        }
    }
    return items;
}

std::vector<TDaliComboItem> DbgCmd4Items() {
    static constexpr std::array<const char*, 6> kNames{"M:1-4xFWD", "M:4xRdCFG", "M:8xRdCFG",
                                                       "M:12xRdCFG", "M:GrChange", "M:SAChange"};
    std::vector<TDaliComboItem> items;
    for (int32_t n = 0; n < kQueueEntries; ++n) {
        std::string text = n < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(n)]
                           : n == kDbgCmd4Default                  ? "M:DT8"
                                                                   : "M:" + std::to_string(n);
        items.push_back({std::move(text), static_cast<uint32_t>(n)});
    }
    return items;
}

std::vector<std::string> DbgCmdHexPresets() { return {"E383E000060200001F000000 - M6 Read MB0/00 0x1F bajtu"}; }

// A text without a blank comes back whole, since find then returns npos.
std::string DbgPresetHex(const std::string& preset) { return preset.substr(0, preset.find(' ')); }

bool DbgCmdHexValid(const std::string& text) {
    // Blanks between pairs fail here, as the length must match exactly.
    return text.size() == kCmdHexDigits && std::all_of(text.begin(), text.end(), [](char ch) { return HexDigitValue(ch) >= 0; });
}

std::vector<TDaliComboItem> DbgLampsGroupItems(const LanguageDocument* lng) {
    std::vector<TDaliComboItem> items{
        LampItem(kLampGroupFrom + 0x81, LngText(lng, "DALIConfig/RepareGroupsAsPA")),
        LampItem(kLampGroupFrom + 0x82, LngText(lng, "DALIConfig/RepareGroupsAsCG")),
        LampItem(kLampGroupFrom + 0x83, LngText(lng, "DALIConfig/RepareGroupsAsAC")),
        LampItem(kLampGroups, "Vymazani skupin"),
        LampItem(kLampGroups + 0xFFFF00, "GRMASK ALL"),
    };
    for (int32_t g = 0; g < kListedGroups; ++g) {
        const uint32_t u = static_cast<uint32_t>(g);
        items.push_back(LampItem(kLampGroupFrom + u, "Set G" + std::to_string(g)));
        // The group mask starts at bit 8, one bit per group: G4 gives 0x02001000. The "GRMASK ALL"
        // item above sets the full 16 bits, though only the first five groups are listed singly.
        items.push_back(LampItem(kLampGroups + (256u << u), "GRMASK G" + std::to_string(g)));
    }
    return items;
}

std::vector<TDaliComboItem> DbgLampsReplaceItems() { return ShortItems(kLampReplaceShort); }

std::vector<TDaliComboItem> DbgLampsChangeItems() { return ShortItems(kLampChangeShort); }

std::vector<std::string> DDiagResetItems() {
    // The first four characters must stay hex digits, because DDiagResetValue reads the value from
    // them.
    return {"0000 No Reset", "0100 Off 40ms", "0500 Off 500ms", "0A00 Off 1 s", "3200 Off 5 s", "8C00 off 14 s", "FF00 off max"};
}

// The digit counts of these three lists must match the lengths DDiagCmdWord passes to Leading: 1,
// 1 and 2.
std::vector<std::string> DDiagMeasureItems() { return HexItems(16, 1); }
std::vector<std::string> DDiagTestItems() { return HexItems(16, 1); }
std::vector<std::string> DDiagClearItems() { return HexItems(256, 2); }

uint32_t DDiagResetValue(const std::string& resetItem) { return Leading(resetItem, 4); }

uint32_t DDiagCmdWord(const std::string& resetItem, const std::string& measureItem, const std::string& testItem,
                      const std::string& clearItem) {
    // A non-zero reset wins and the other three items are ignored: "0500 Off 500ms" gives
    // 0x000500B2.
    if (const uint32_t r = DDiagResetValue(resetItem)) return 256 * r + kPowerResetCmd;
    uint32_t w = kDiagCmd + (Leading(measureItem, 1) << 20) + (Leading(testItem, 1) << 16) + (Leading(clearItem, 2) << 8);
    // The lowest bit is set as soon as something is selected. Measurement 2, test 0 and clear 0F
    // give 0xD1200FB1; with nothing selected the word stays 0xD10000B0.
    if (w & kDiagSelection) w += 1;
    return w;
}
