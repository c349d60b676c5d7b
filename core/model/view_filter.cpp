/*
 * Resets a message filter and moves part of it to and from one section of a settings file. Each
 * list is stored as a length key followed by numbered value and mask keys, which loading reads
 * back by the same names. Enabled and the white and black list fields are neither saved nor
 * loaded, so loading leaves them as they were.
 */
#include "core/model/view_filter.h"

#include <algorithm>
#include <charconv>

#include "core/model/hex_texts.h"
#include "core/platform/ini_file.h"

namespace {

// A hexadecimal settings value; 0 when it is not a number.
int32_t HexValue(const std::string& text) {
    uint32_t v = 0;
    const char* end = text.data() + text.size();
    // The whole text must be hexadecimal digits that fit 32 bits, so "12G" and a ninth significant
    // digit both give 0. Parsing unsigned lets "FFFFFFFF" come back as -1.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, 16);
    if (text.empty() || ec != std::errc() || ptr != end) return 0;
    return static_cast<int32_t>(v);
}

std::string HexText(int32_t v) { return IntToHexStrAnsi(static_cast<uint32_t>(v), v > 0xFFFFFF || v < 0 ? 8 : 6); }

size_t StoredLength(const IniFile& ini, std::string_view section, std::string_view key) {
    // A negative length counts as 0 and a huge one is cut, so a damaged file cannot force a large
    // allocation.
    return static_cast<size_t>(std::clamp(ini.ReadInteger(section, key, 0), 0, TTOLKFilter::kMaxStoredPairs));
}

}  // namespace

void TTOLKFilter::Clear() {
    *this = TTOLKFilter{};
    // A default-constructed filter has Enabled false, but a cleared one is switched on.
    Enabled = true;
}

int32_t TTOLKFilter::LoadFromInitFile(const IniFile& IniSoubor, std::string_view aSection) {
    const IniFile& f = IniSoubor;
    RefreshFilter = f.ReadBool(aSection, "RefreshFilter", false);
    CFGI = static_cast<uint8_t>(f.ReadInteger(aSection, "CFGI", 0));
    CFGI_Enabled = f.ReadBool(aSection, "CFGI_Enabled", false);

    const size_t types = StoredLength(f, aSection, "MsgType_Length");
    // Value and mask lists get the same size, so one index serves both.
    MsgType.assign(types, 0);
    MsgTypeMask.assign(types, 0);
    for (size_t i = 0; i < types; ++i) {
        const std::string n = std::to_string(i);
        MsgType[i] = static_cast<uint8_t>(f.ReadInteger(aSection, "MsgType" + n, 0));
        MsgTypeMask[i] = static_cast<uint8_t>(f.ReadInteger(aSection, "MsgTypeMask" + n, 0));
    }
    // An empty list turns its test off, whatever the stored switch says.
    MsgType_Enabled = types > 0 && f.ReadBool(aSection, "MsgType_Enabled", false);

    const size_t ids = StoredLength(f, aSection, "DevID_Length");
    DevID.assign(ids, 0);
    DevIDMask.assign(ids, 0);
    for (size_t i = 0; i < ids; ++i) {
        const std::string n = std::to_string(i);
        DevID[i] = HexValue(f.ReadString(aSection, "DevID" + n, "000000"));
        DevIDMask[i] = HexValue(f.ReadString(aSection, "DevIDMask" + n, "000000"));
    }
    DevID_Enabled = ids > 0 && f.ReadBool(aSection, "DevID_Enabled", false);
    return 1;
}

int32_t TTOLKFilter::SaveToInitFile(IniFile& IniSoubor, std::string_view aSection) const {
    IniFile& f = IniSoubor;
    // Erasing first removes numbered keys of a longer earlier list: going from five pairs to three
    // would otherwise leave pairs 3 and 4 behind.
    f.EraseSection(aSection);
    f.WriteBool(aSection, "RefreshFilter", RefreshFilter);
    f.WriteInteger(aSection, "CFGI", CFGI);
    f.WriteBool(aSection, "CFGI_Enabled", CFGI_Enabled);
    f.WriteBool(aSection, "MsgType_Enabled", MsgType_Enabled);
    f.WriteInteger(aSection, "MsgType_Length", static_cast<int32_t>(MsgType.size()));
    for (size_t i = 0; i < MsgType.size(); ++i) {
        const std::string n = std::to_string(i);
        f.WriteInteger(aSection, "MsgType" + n, MsgType[i]);
        // A mask list shorter than its value list is filled up with 0 in the file.
        f.WriteInteger(aSection, "MsgTypeMask" + n, i < MsgTypeMask.size() ? MsgTypeMask[i] : 0);
    }
    f.WriteBool(aSection, "DevID_Enabled", DevID_Enabled);
    f.WriteInteger(aSection, "DevID_Length", static_cast<int32_t>(DevID.size()));
    for (size_t i = 0; i < DevID.size(); ++i) {
        const std::string n = std::to_string(i);
        f.WriteString(aSection, "DevID" + n, HexText(DevID[i]));
        f.WriteString(aSection, "DevIDMask" + n, HexText(i < DevIDMask.size() ? DevIDMask[i] : 0));
    }
    return 1;
}
