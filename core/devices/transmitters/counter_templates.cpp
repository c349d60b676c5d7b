/*
 * Holds the fixed list of counter templates, finds one by its id, builds its list text and loads
 * its bytes into the counter rows. The low byte of a template's word is its id for lookup, while
 * the text is chosen by the whole word.
 */
#include "core/devices/transmitters/counter_templates.h"

#include <span>

#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {

constexpr const char* kFactoryCfg0 = "D4D10000803F000C";
constexpr const char* kFactoryCfg1 = "D4C50000803F000C";

// The first "%" of a text replaced by `first`, the next by `second`.
std::string WithRatioAndUnit(std::string text, const std::string& first, const std::string& second) {
    // The ratio must come first: "% / %" with "4 : 1" and "l" becomes "4 : 1 / l". A text with
    // fewer marks leaves the remaining parts out.
    for (const std::string* part : {&first, &second}) {
        const size_t at = text.find('%');
        if (at == std::string::npos) break;
        text.replace(at, 1, *part);
    }
    return text;
}

}  // namespace

const std::vector<TCounterTemplate>& CounterTemplates() {
    // Built once and kept for the program's life, so pointers from CounterTemplateOfId stay valid.
    // Order matters to searches that take the first match, since 0x00FF and 0xFF01 load the same
    // bytes.
    static const std::vector<TCounterTemplate> templates = {
        {0x0000, "", "", nullptr, nullptr, false},
        {0x00FF, kFactoryCfg0, kFactoryCfg1, "", "", true},
        {0xFF01, kFactoryCfg0, kFactoryCfg1, nullptr, nullptr, false},
        {0xFF31, "D4E500007AC43403", "D4FD00007AC4340C", "T1", "T2", false},
        {0x0F40, "D4D5000080C01503", kFactoryCfg1, "Vodomer [litry]", "", false},
        {0x0F41, "D4D500007AC51603", kFactoryCfg1, "Vodomer [m^3]", "", false},
    };
    return templates;
}

const TCounterTemplate* CounterTemplateOfId(int32_t id) {
    if (id == 0) return nullptr;
    for (const TCounterTemplate& t : CounterTemplates())
        if ((t.Data & 0xFF) == id) return &t;
    return nullptr;
}

std::string CounterTemplateText(const LanguageDocument* lng, const TCounterTemplate& t) {
    switch (t.Data) {
    case 0x0000: return LngText(lng, "ObjData/Config/ProtocolCS");
    case 0x00FF: return LngText(lng, "ObjData/Config/ProtocolFactory");
    case 0xFF01: return LngText(lng, "T2CNT/Config/Preset01");
    case 0xFF31:
        return WithRatioAndUnit(LngText(lng, "T2CNT/Config/PresetElectrical"), "1000 : 1", "kWh") + " - " +
               LngText(lng, "T2CNT/Config/TwoTariffs");
    case 0x0F40: return WithRatioAndUnit(LngText(lng, "T2CNT/Config/PresetWater"), "4 : 1", "l");
    case 0x0F41: return WithRatioAndUnit(LngText(lng, "T2CNT/Config/PresetWater"), "4000 : 1", "m^3");
    // A template added to the list without a case here gets an empty text.
    default: return {};
    }
}

void ApplyCounterTemplate(TCounterRows& rows, const TCounterTemplate& t) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view hex = i == 0 ? t.Cfg0 : t.Cfg1;
        TCounterRow& row = rows[i];
        // A row shorter than 2 has no byte behind byte 0, and the check also keeps Length - 1 from
        // wrapping below. A row of length 5 takes four bytes, at 1 to 4.
        if (hex.empty() || row.Length < 2) continue;
        HexTextToBytes(hex, std::span<uint8_t>(row.Cfg).subspan(1, row.Length - 1u), false, row.Length - 1);
        // Set only on rows that were loaded; a skipped row keeps its earlier mark.
        row.Preset = true;
    }
}
