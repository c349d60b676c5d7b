/*
 * Moves the identification window's options between TIdentSettings and the "Identification"
 * section of an ini file. ReadIdentSettings and WriteIdentSettings work on an IniFile already at
 * hand, while LoadIdentSettings and SaveIdentSettings wrap them with the program's settings file
 * name and code page. Bit fields are filtered on reading, and written whole.
 */
#include "core/workspace/ident_settings.h"

#include <string_view>

#include "core/model/program_context.h"
#include "core/platform/ini_file.h"
#include "core/workspace/ident_table.h"

namespace {

constexpr std::string_view kSection = "Identification";
constexpr std::string_view kWidthKey = "Listening/FormWidth";
constexpr std::array<std::string_view, 8> kColumnKeys = {"ColBattW", "ColRssiW",  "ColRetrW",  "ColIDW",
                                                         "ColNameW", "ColTypeW", "ColStateW", "ColTimeW"};

struct Bit {
    int32_t bit;
    int32_t byDefault;
};
constexpr std::array<Bit, 6> kConfigBits = {{{kIdentIniTop, kIdentIniTop}, {kIdentSortLastMsg, 0},
                                             {kIdentAutoSetLeftTree, 0}, {kIdentAutoClose, 0},
                                             {kIdentAddNonIni, 0}, {kIdentAutoErase, kIdentAutoErase}}};
constexpr std::array<Bit, 3> kModeBits = {{{kIdentModeInfo, 0}, {kIdentModeRssi, 0}, {kIdentModeDbm, 0}}};
// A missing key gives 4 rows, the one bit here with a nonzero default.
constexpr std::array<Bit, 4> kRowBits = {{{1, 0}, {4, 4}, {8, 0}, {16, 0}}};

// The key is read once per listed bit, each time with that bit's own default, so a missing
// "Config" gives 1 + 32 = 33. A stored value replaces all the defaults, and bits outside the table
// are dropped: a stored "RowCount" of 6 reads as 4.
template <size_t N>
int32_t ReadBits(const IniFile& ini, std::string_view key, const std::array<Bit, N>& bits) {
    int32_t value = 0;
    for (const Bit& b : bits) value |= ini.ReadInteger(kSection, key, b.byDefault) & b.bit;
    return value;
}

}  // namespace

TIdentSettings ReadIdentSettings(const IniFile& ini) {
    TIdentSettings s;
    s.FormWidth = ini.ReadInteger(kSection, kWidthKey, s.FormWidth);
    // The widths that TIdentSettings starts with serve as the defaults, so kColumnKeys must keep
    // the order of ColumnWidths.
    for (size_t c = 0; c < kColumnKeys.size(); ++c)
        s.ColumnWidths[c] = ini.ReadInteger(kSection, kColumnKeys[c], s.ColumnWidths[c]);
    s.Config = ReadBits(ini, "Config", kConfigBits);
    s.Mode = ReadBits(ini, "Mode", kModeBits);
    s.RowCount = ReadBits(ini, "RowCount", kRowBits);
    return s;
}

void WriteIdentSettings(IniFile& ini, const TIdentSettings& settings) {
    ini.WriteInteger(kSection, kWidthKey, settings.FormWidth);
    for (size_t c = 0; c < kColumnKeys.size(); ++c) ini.WriteInteger(kSection, kColumnKeys[c], settings.ColumnWidths[c]);
    ini.WriteInteger(kSection, "Config", settings.Config);
    ini.WriteInteger(kSection, "Mode", settings.Mode);
    ini.WriteInteger(kSection, "RowCount", settings.RowCount);
}

TIdentSettings LoadIdentSettings() {
    const ProgramContext& ctx = Ctx();
    if (ctx.settingsFileName.empty()) return ReadIdentSettings(IniFile::FromText(""));
    return ReadIdentSettings(IniFile(ctx.settingsFileName, ctx.ansiCodePage));
}

void SaveIdentSettings(const TIdentSettings& settings) {
    const ProgramContext& ctx = Ctx();
    if (ctx.settingsFileName.empty()) return;
    // Read afresh: the rest of the file stays as it stands.
    IniFile ini(ctx.settingsFileName, ctx.ansiCodePage);
    WriteIdentSettings(ini, settings);
    // Called after the writes, so that the file receives all the new values together.
    ini.UpdateFile();
}
