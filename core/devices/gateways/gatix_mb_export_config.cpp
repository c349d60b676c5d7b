/*
 * Holds the settings of the register-map export and converts them between the struct and the
 * one-line text form. MBExportConfigFromText reads that text leniently, while
 * TakeMBExportConfigText first checks a typed text strictly and then hands it to the same reader.
 * MBExportConfigToText writes the text back, and MBExportPresetOf recognises a preset by comparing
 * that output with the preset strings, so writer and presets have to agree character for
 * character. The column edits keep the used column types together at the front of a fixed array,
 * where the first value of 0 or less ends the list.
 */
#include "core/devices/gateways/gatix_mb_export_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "core/devices/gateways/gatix_stored_config.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/sub_channel.h"
#include "core/model/text_helpers.h"

namespace {

// The texts must keep the exact form MBExportConfigToText writes (order of parts, upper or lower
// case, number of digits), or MBExportPresetOf no longer finds them. "#0E" sets section bits 1, 2
// and 3, "#04" only the configuration bit and "#08" only the state bit; "#C03FE" sets the type
// bits 1 to 9, 18 and 19.
constexpr std::array<MBExportPreset, kMBExportPresetCount> kPresets = {{
    {"All data (CSV)", R"(FF="CSV" DL=";" SC="#0E" OT="#C03FE" CT="010204050607080B0C090D")"},
    {"Registers with configuration (CSV)", R"(FF="CSV" DL=";" SC="#04" OT="#C03FE" CT="01050607080B0C090D")"},
    {"Registers with state (CSV)", R"(FF="CSV" DL=";" SC="#08" OT="#C03FE" CT="01040506070B0C090D")"},
}};

// At least two hex digits, as many more as the value needs.
std::string Hex2(int32_t value) {
    // Column type 13 gives "0D" and 0xC03FE stays "C03FE"; the padding keeps the pairs of CT
    // aligned.
    std::string text = IntToHexStrAnsi(static_cast<uint32_t>(value), 1);
    return text.size() < 2 ? "0" + text : text;
}

// The upper bound is the end of the used list, not the twenty places, and -1 (no selection) is
// refused.
bool ValidColumn(const TMBExportConfig& config, int32_t i) { return i >= 0 && i < MBExportColCount(config); }

// The unsigned cast keeps bytes above 127, as in UTF-8 text, from counting as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The part of a typed settings text that does not read, empty when every part does: each part is
// one of the five names, "=" and its value (in double quotes, or up to the next blank), the
// parts separated by blanks, each name once; FF names the one format offered. Anything else (a
// stray word, an unknown name, a quote left open, text glued to a closing quote) is no setting.
std::string UnreadPart(std::string_view text) {
    static constexpr std::array<std::string_view, 5> kNames = {"FF", "DL", "SC", "OT", "CT"};
    std::array<bool, kNames.size()> seen{};
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        // The word stops at the first blank even inside a quoted value, so it serves for the name
        // and for unquoted values only; a quoted value is searched in the whole text.
        size_t wordEnd = start;
        while (wordEnd < text.size() && !IsBlank(text[wordEnd])) ++wordEnd;
        const std::string_view word = text.substr(start, wordEnd - start);
        const size_t equals = word.find('=');
        const auto known = std::find(kNames.begin(), kNames.end(), word.substr(0, equals));
        if (equals == std::string_view::npos || known == kNames.end()) return std::string(word);
        bool& once = seen[static_cast<size_t>(known - kNames.begin())];
        i = start + equals + 1;
        std::string_view value;
        if (i < text.size() && text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            // With no closing quote the value has no known end, so the rest of the text is
            // reported.
            if (close == std::string_view::npos) return std::string(text.substr(start));
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < text.size() && !IsBlank(text[i])) {
                while (i < text.size() && !IsBlank(text[i])) ++i;
                return std::string(text.substr(start, i - start));
            }
        } else {
            value = text.substr(i, wordEnd - i);
            i = wordEnd;
            if (value.find('"') != std::string_view::npos) return std::string(word);
        }
        const std::string part(text.substr(start, i - start));
        // A repeated name is refused even when both values are equal.
        if (once) return part;
        once = true;
        // An empty FF passes, because MBExportConfigFromText ignores an empty one as well.
        if (*known == "FF" && !value.empty() && value != "CSV") return part;
    }
    return {};
}

}  // namespace

int32_t MBExportConfigFromText(TMBExportConfig& Config, const std::string& Text) {
    Config = TMBExportConfig{};
    if (std::string format = GetAttrValueByName(Text, "FF"); !format.empty()) Config.FileFormat = std::move(format);
    if (std::string delimiter = GetAttrValueByName(Text, "DL"); !delimiter.empty()) Config.Delimiter = std::move(delimiter);
    Config.Sections = StrToIntDefHash(GetAttrValueByName(Text, "SC"), 0);
    Config.OBJTypes = StrToIntDefHash(GetAttrValueByName(Text, "OT"), 0);
    const std::string columns = GetAttrValueByName(Text, "CT");
    // The bound asks for both digits of a pair: with five digits the loop reads two pairs and
    // leaves the last digit.
    for (size_t i = 0; i < Config.ColType.size() && 2 * i + 1 < columns.size(); ++i) {
        const char* pair = columns.data() + 2 * i;
        uint32_t value = 0;
        const auto [end, ec] = std::from_chars(pair, pair + 2, value, 16);
        // The end check refuses a half-read pair such as "1G", where the conversion stops after
        // one digit. The 0 stored instead ends the column list there, so "01ZZ05" counts as one
        // column.
        Config.ColType[i] = ec == std::errc() && end == pair + 2 ? static_cast<int32_t>(value) : 0;
    }
    return 0;
}

TTypedOutcome TakeMBExportConfigText(TMBExportConfig& Config, const std::string& Typed) {
    if (Typed.find_first_not_of(' ') == std::string::npos) return {};
    if (const std::string part = UnreadPart(Typed); !part.empty())
        return {TTypedTake::Unreadable,
                StrReplace(LngText(nullptr, "Gatix/Config/ExpSheet/PresetPartNotRead"), "%s", part, true)};
    // Two defaults tell a text that is no number from one that reads as the default.
    const auto number = [&Typed](const char* name) {
        const std::string text = GetAttrValueByName(Typed, name);
        // A part that is absent or empty is accepted; the reader then takes 0 for it.
        return text.empty() || StrToIntDefHash(text, -1) == StrToIntDefHash(text, 0);
    };
    const std::string columns = GetAttrValueByName(Typed, "CT");
    // At most 40 digits fit the twenty places. An empty CT passes and gives no columns.
    const bool pairs = columns.size() % 2 == 0 && columns.size() <= 2 * Config.ColType.size() &&
                       std::all_of(columns.begin(), columns.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!number("SC") || !number("OT") || !pairs)
        return {TTypedTake::Unreadable, LngText(nullptr, "Gatix/Config/ExpSheet/PresetNotRead")};
    // The reader clears the config first, so it may run only after the checks; that is what leaves
    // the config untouched when a text is refused.
    MBExportConfigFromText(Config, Typed);
    return {};
}

std::string MBExportConfigToText(const TMBExportConfig& Config) {
    std::string columns;
    // Types behind the first 0 are not written, so two configs that differ only there give the
    // same text.
    for (int32_t i = 0; i < MBExportColCount(Config); ++i) columns += Hex2(Config.ColType[static_cast<size_t>(i)]);
    std::string text;
    AddAttrText(text, "FF", Config.FileFormat);
    AddAttrText(text, "DL", Config.Delimiter);
    AddAttrText(text, "SC", "#" + Hex2(Config.Sections));
    AddAttrText(text, "OT", "#" + Hex2(Config.OBJTypes));
    AddAttrText(text, "CT", columns);
    return text;
}

int32_t MBExportColCount(const TMBExportConfig& Config) {
    // With all twenty places used nothing ends the list early and the count is 20.
    const auto end = std::find_if(Config.ColType.begin(), Config.ColType.end(), [](int32_t type) { return type <= 0; });
    return static_cast<int32_t>(end - Config.ColType.begin());
}

// The config keeps the backslash and the t as two characters. MBExportTableLines places its
// delimiter exactly as given, so the conversion has to come before that call.
std::string MBExportDelimiterText(const TMBExportConfig& Config) { return StrReplace(Config.Delimiter, "\\t", "\t", true); }

const std::array<MBExportPreset, kMBExportPresetCount>& MBExportPresets() { return kPresets; }

int32_t MBExportPresetOf(const TMBExportConfig& Config) {
    const std::string text = MBExportConfigToText(Config);
    int32_t found = 0;
    for (int32_t i = 0; i < kMBExportPresetCount; ++i) {
        if (text == kPresets[static_cast<size_t>(i)].Text) found = i + 1;
    }
    return found;
}

MBExportStart MBExportStoredStart(const TTOLKSubChannelCache& CfgPlus) {
    MBExportStart start;
    // A stored text goes through the lenient reader without the checks for typed input, so parts
    // that do not read fall back to their defaults.
    const std::string stored = CfgPlus.GetTextNC(kGatixCfgPlusExport);
    if (stored.empty()) {
        MBExportConfigFromText(start.Config, kPresets[0].Text);
        return start;
    }
    MBExportConfigFromText(start.Config, stored);
    start.PresetIndex = MBExportPresetOf(start.Config);
    return start;
}

int32_t MBExportColInsert(TMBExportConfig& Config, int32_t i, int32_t type) {
    if (type < 1 || type > kMBExportColTypeMax) return -1;
    // With i = -1 the type goes to place 0. An i past the end is clamped to the count, so the new
    // type is appended and no 0 is left in the middle to cut the list short.
    const int32_t at = std::clamp(i + 1, 0, MBExportColCount(Config));
    if (at >= kMBExportColSlots) return -1;
    auto& cols = Config.ColType;
    // The ranges overlap, so the move runs from the back; a forward copy would repeat one type
    // through the rest.
    std::move_backward(cols.begin() + at, cols.end() - 1, cols.end());
    cols[static_cast<size_t>(at)] = type;
    return at;
}

int32_t MBExportColDelete(TMBExportConfig& Config, int32_t i) {
    if (!ValidColumn(Config, i)) return -1;
    auto& cols = Config.ColType;
    std::move(cols.begin() + i + 1, cols.end(), cols.begin() + i);
    cols.back() = 0;
    // Deleting the last of three columns (i = 2) selects column 1; deleting the only one gives -1,
    // as nothing is left to select.
    return std::min(i, MBExportColCount(Config) - 1);
}

int32_t MBExportColUp(TMBExportConfig& Config, int32_t i) {
    if (!ValidColumn(Config, i) || i < 1) return -1;
    std::swap(Config.ColType[static_cast<size_t>(i)], Config.ColType[static_cast<size_t>(i - 1)]);
    return i - 1;
}

int32_t MBExportColDown(TMBExportConfig& Config, int32_t i) {
    // Only within the list: no type moves past its end (or the twentieth place).
    if (!ValidColumn(Config, i) || !ValidColumn(Config, i + 1)) return -1;
    std::swap(Config.ColType[static_cast<size_t>(i)], Config.ColType[static_cast<size_t>(i + 1)]);
    return i + 1;
}

MBExportColButtons MBExportColButtonsFor(int32_t count, int32_t selected) {
    const bool chosen = selected >= 0 && selected < count;
    // The values follow the member order Add, Up, Down, Del. With 3 columns and the last selected,
    // Down is off and the others are on; at 19 columns Add goes off although MBExportColInsert
    // itself would still take one more.
    return {count < kMBExportColAddLimit, chosen && selected >= 1, chosen && selected < count - 1, chosen};
}
