/*
 * Keeps the flashing pattern in use and a history of patterns, stores the history as hexadecimal
 * text, and gives a dialog the values and texts to edit a pattern field by field. Loading fills
 * the history and takes the current pattern from its front. Selecting an entry changes only the
 * current pattern, while pushing also puts it at the front of the history. Only the history is
 * saved, and the engine flashes with its front entry, so a changed current pattern must be pushed
 * to be kept or used.
 */
#include "core/devices/dali/dali_flash_cfg.h"

#include <algorithm>
#include <cstdio>

#include "core/model/mode_flags.h"
#include "core/platform/code_page.h"

namespace {

// The first entry reads as 10 repeats of OFF and MAX, 1500 ms each (0x05DC), ending at MAX. The
// lock flags are 0 here and get their default only when an entry is normalised.
constexpr TDaliFlashPattern kBuiltInPatterns[] = {
    {0x0AC00003u, 0x05DC0301u},
    {0x0AC00001u, 0x05DC0302u},
    {0xC8C00001u, 0x13880302u},
};
// When the engine flashes by itself, these bits are its phase counter, lowered by one per step.
// Phase 3 sends the first command, 2 waits, 1 sends the second and 0 waits. The next step borrows
// from the repeat count above, so starting at 3 gives full cycles.
constexpr uint32_t kPhaseBits = 0x00C00000;
constexpr uint32_t kLockMask = 0x003F0000;
constexpr uint32_t kLockDefault = 0x00010000;  // "0->LOCK,"
// Fourteen bits, so a step time can reach 16383 ms.
constexpr uint32_t kTimeMask = 0x3FFF0000;

// Eight characters read as one hexadecimal word; anything else reads as 0.
uint32_t HexWordOrZero(std::u16string_view group) {
    uint32_t value = 0;
    // One bad character makes the whole word 0, not just its digit. The caller still stores the
    // entry, and saving drops it if both words are 0.
    for (const char16_t c : group) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9') digit = static_cast<uint32_t>(c - u'0');
        else if (c >= u'A' && c <= u'F') digit = static_cast<uint32_t>(c - u'A' + 10);
        else if (c >= u'a' && c <= u'f') digit = static_cast<uint32_t>(c - u'a' + 10);
        else return 0;
        value = (value << 4) | digit;
    }
    return value;
}

std::string Hex(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

}  // namespace

// Works on a copy, and a second pass changes nothing. With the debug functions off, 0x0AC00003
// becomes 0x0AC10003.
TDaliFlashPattern DaliFlashPatternNormalise(TDaliFlashPattern pattern) {
    pattern.Word1 |= kPhaseBits;
    if (!DbgFcnOn()) pattern.Word1 = (pattern.Word1 & ~kLockMask) | kLockDefault;
    return pattern;
}

void DaliFlashCfgLoadFromStr(TDaliFlashCfgRec& record, std::string_view text) {
    record.History.clear();
    // The text is counted in characters, as it was written.
    const std::u16string chars = Utf8ToUtf16(text);
    std::u16string_view rest(chars);
    // A rest shorter than 16 characters is ignored, as is text beyond a full history.
    while (record.History.size() < TDaliFlashCfgRec::kHistorySize && rest.size() >= 16) {
        record.History.push_back({HexWordOrZero(rest.substr(0, 8)), HexWordOrZero(rest.substr(8, 8))});
        rest.remove_prefix(16);
    }
    for (const TDaliFlashPattern& builtIn : kBuiltInPatterns)
        if (record.History.size() < TDaliFlashCfgRec::kHistorySize) record.History.push_back(builtIn);
    // The history has a front entry even after an empty text, because the built-in patterns were
    // appended first. The entry itself stays as it was read.
    record.Current = DaliFlashPatternNormalise(record.History.front());
}

std::string DaliFlashCfgSaveToStr(const TDaliFlashCfgRec& record) {
    std::string text;
    for (size_t i = 0; i < record.History.size() && i < TDaliFlashCfgRec::kHistorySize; ++i) {
        const TDaliFlashPattern& p = record.History[i];
        // Skipped entries leave no gap, so later ones move up when the text is loaded again.
        if (p.Word1 == 0 && p.Word2 == 0) continue;
        text += Hex(p.Word1, 8) + Hex(p.Word2, 8);
    }
    return text;
}

void DaliFlashCfgPush(TDaliFlashCfgRec& record) {
    // Must come before the search, so that the pattern is compared in the form in which it will be
    // stored.
    record.Current = DaliFlashPatternNormalise(record.Current);
    auto& history = record.History;
    const auto equal = std::find(history.begin(), history.end(), record.Current);
    // Erasing comes before the insertion, which would invalidate the iterator.
    if (equal != history.end()) history.erase(equal);
    history.insert(history.begin(), record.Current);
    if (history.size() > TDaliFlashCfgRec::kHistorySize) history.resize(TDaliFlashCfgRec::kHistorySize);
}

void DaliFlashCfgSetCurrent(TDaliFlashCfgRec& record, uint32_t word1, uint32_t word2) {
    record.Current = {word1, word2};
    DaliFlashCfgPush(record);
}

bool DaliFlashCfgSelectEntry(TDaliFlashCfgRec& record, int32_t entry) {
    // Entry 0 has to be refused before the subtraction below, as it would pass the size test. On
    // false the current pattern is unchanged.
    if (entry < 1 || static_cast<size_t>(entry) > record.History.size()) return false;
    record.Current = DaliFlashPatternNormalise(record.History[static_cast<size_t>(entry - 1)]);
    return true;
}

std::string DaliFlashCommandText(uint32_t command) {
    // Only the low byte counts, so callers may pass a whole pattern word, shifted or not.
    switch (command & 0xFF) {
    case 1: return "OFF";
    case 2: return "MIN";
    case 3: return "MAX";
    default: return "DAPC(" + std::to_string(command & 0xFF) + ")";
    }
}

std::string DaliFlashTimeText(uint32_t ms) {
    // 1550 gives "1550 ms", 1500 gives "1,5 s" and 0 gives "0,0 s".
    if (ms % 100 != 0) return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + "," + std::to_string(ms / 100 % 10) + " s";
}

std::string DaliFlashLockText(uint32_t flags) {
    static const char* const kBefore[] = {"-,", "0->LOCK,", "x->LOCK,", "?,"};
    static const char* const kAfter[] = {"-", "LOCK->0,", "x->0,", "?,"};
    // Bits 0-1 pick the before text and bits 2-3 the after text: 5 gives "0->LOCK,LOCK->0,". The
    // masks keep both indexes inside the four entries.
    return std::string(kBefore[flags & 3]) + kAfter[(flags >> 2) & 3];
}

std::string DaliFlashPatternText(const TDaliFlashPattern& pattern, bool withHex) {
    std::string text;
    if (withHex) text = "0x" + Hex(pattern.Word1, 8) + ": ";
    const uint32_t count = pattern.Word1 >> 24;
    // With a count of 0 there is no sequence, and only the final command is shown.
    if (count != 0) {
        const std::string time = DaliFlashTimeText((pattern.Word2 & kTimeMask) >> 16);
        text += std::to_string(count) + " x" + " [" + DaliFlashCommandText(pattern.Word2) + " >> " + time + " >> " +
                DaliFlashCommandText(pattern.Word2 >> 8) + " >> " + time + " ] >> ";
    }
    return text + DaliFlashCommandText(pattern.Word1);
}

std::string DaliFlashPatternText(const TDaliFlashCfgRec& record, int32_t index, bool withHex) {
    if (index <= 0) return DaliFlashPatternText(record.Current, withHex);
    if (static_cast<size_t>(index) > record.History.size()) return {};
    return DaliFlashPatternText(record.History[static_cast<size_t>(index - 1)], withHex);
}

uint32_t DaliFlashFieldGet(const TDaliFlashPattern& p, int32_t field) {
    switch (field) {
    case 1: return p.Word1 >> 24;
    case 2: return (p.Word2 & kTimeMask) >> 16;
    case 3: return p.Word2 & 0xFF;
    case 4: return (p.Word2 >> 8) & 0xFF;
    case 5: return p.Word1 & 0xFF;
    case 6: return (p.Word1 & kLockMask) >> 16;
    default: return 0;
    }
}

// Each value is cut to its field's width so it cannot spill into neighbouring bits: a count of 256
// is stored as 0. Nothing is normalised here, and an unknown field changes nothing.
void DaliFlashFieldSet(TDaliFlashPattern& p, int32_t field, uint32_t value) {
    switch (field) {
    case 1: p.Word1 = (p.Word1 & 0x00FFFFFF) | (value & 0xFF) << 24; break;
    case 2: p.Word2 = (p.Word2 & 0x0000FFFF) | (value & 0x3FFF) << 16; break;
    case 3: p.Word2 = (p.Word2 & ~0xFFu) | (value & 0xFF); break;
    case 4: p.Word2 = (p.Word2 & ~0xFF00u) | (value & 0xFF) << 8; break;
    case 5: p.Word1 = (p.Word1 & ~0xFFu) | (value & 0xFF); break;
    case 6: p.Word1 = (p.Word1 & ~kLockMask) | (value & 0x3F) << 16; break;
    default: break;
    }
}

std::string DaliFlashFieldText(int32_t field, uint32_t value) {
    switch (field) {
    case 1: return std::to_string(value) + " x";
    case 2: return DaliFlashTimeText(value);
    case 3:
    case 4:
    case 5: return DaliFlashCommandText(value);
    case 6: return "0x" + Hex(value, 2) + ": " + DaliFlashLockText(value);
    default: return {};
    }
}

std::vector<std::pair<uint32_t, std::string>> DaliFlashFieldItems(int32_t field, bool debugFcn) {
    std::vector<uint32_t> values;
    switch (field) {
    case 1:
        // The test comes before the decrement, so the unsigned counter runs from 255 down to 0 and
        // stops without wrapping.
        for (uint32_t n = 256; n-- > 0;) values.push_back(n);
        break;
    case 2:
        // From 4 s up the steps are whole seconds. Below that, debugFcn selects 100 ms steps down
        // to 500 ms instead of 500 ms steps down to 1000 ms.
        for (uint32_t ms = 16000; ms >= 4000; ms -= 1000) values.push_back(ms);
        if (debugFcn)
            for (uint32_t ms = 3900; ms >= 500; ms -= 100) values.push_back(ms);
        else
            for (uint32_t ms = 3500; ms >= 1000; ms -= 500) values.push_back(ms);
        break;
    case 3:
    case 4:
    case 5:
        // Starts at 254, so 255 is not offered as a command.
        for (uint32_t v = 255; v-- > 0;) values.push_back(v);
        break;
    case 6:
        // Offers only the four bits that DaliFlashLockText can describe, although the field is six
        // bits wide.
        for (uint32_t v = 16; v-- > 0;) values.push_back(v);
        break;
    default: break;
    }
    std::vector<std::pair<uint32_t, std::string>> items;
    items.reserve(values.size());
    for (const uint32_t v : values) items.emplace_back(v, DaliFlashFieldText(field, v));
    return items;
}
