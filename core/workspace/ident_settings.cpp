#include "core/workspace/ident_settings.h"

#include <array>
#include <string_view>

#include "core/platform/ini_file.h"
#include "core/workspace/ident_table.h"

namespace {

constexpr std::string_view kSection = "Identification";

struct Bit {
    int32_t bit;
    int32_t byDefault;
};
constexpr std::array<Bit, 6> kConfigBits = {{{kIdentIniTop, kIdentIniTop}, {kIdentSortLastMsg, 0},
                                             {kIdentAutoSetLeftTree, 0}, {kIdentAutoClose, 0},
                                             {kIdentAddNonIni, 0}, {kIdentAutoErase, kIdentAutoErase}}};
constexpr std::array<Bit, 3> kModeBits = {{{1, 0}, {2, 0}, {4, 0}}};
constexpr std::array<Bit, 4> kRowBits = {{{1, 0}, {4, 4}, {8, 0}, {16, 0}}};

template <size_t N>
int32_t ReadBits(const IniFile& ini, std::string_view key, const std::array<Bit, N>& bits) {
    int32_t value = 0;
    for (const Bit& b : bits) value |= ini.ReadInteger(kSection, key, b.byDefault) & b.bit;
    return value;
}

}  // namespace

TIdentSettings ReadIdentSettings(const IniFile& ini) {
    return {ReadBits(ini, "Config", kConfigBits), ReadBits(ini, "Mode", kModeBits),
            ReadBits(ini, "RowCount", kRowBits)};
}

void WriteIdentSettings(IniFile& ini, const TIdentSettings& settings) {
    ini.WriteInteger(kSection, "Config", settings.Config);
    ini.WriteInteger(kSection, "Mode", settings.Mode);
    ini.WriteInteger(kSection, "RowCount", settings.RowCount);
}
