/*
 * Builds the cell texts of the variables and template pages from single records, plus the list of
 * variable types to choose from. That list can serve as the `types` of DatixVarRow, so a row names
 * a type in the same words as the selection. The records are read and not changed.
 */
#include "core/devices/datanode/datix_rec_rows.h"

#include <algorithm>

#include "core/devices/datanode/datix_texts.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/language.h"

namespace {

constexpr int32_t kNumericOrder[] = {kDatixVarINT32, kDatixVarFLOAT, kDatixVarMSGID, kDatixVarUINT32};
// DatixVarTypeName's answer for a type without a name.
constexpr char kNoName[] = "?";

std::string ValueText(uint32_t value, int32_t varType) { return DatixVarValue32ToText(value, varType, false); }

std::string ValuesText(const TTOLKCfgRecord& rec) {
    const TDatixVariable var = DatixDecodeVariable(rec);
    if (!DatixVarIsNumeric(var.VarType)) return {};
    std::string text = ValueText(var.InitValue, var.VarType);
    if (!var.Enum.empty()) {
        text += " [";
        // Each value is followed by its separator, the last one too: INT32 values 1 and 5 with
        // power-on value 1 read "1 [1; 5; ]".
        for (uint32_t v : var.Enum) text += ValueText(v, var.VarType) + "; ";
        return text + "]";
    }
    return text + " / " + ValueText(var.MinValue, var.VarType) + " / " + ValueText(var.MaxValue, var.VarType);
}

}  // namespace

std::vector<ComboListItem> DatixVarTypeItems(const TTOLKElement* element, int32_t maxVarLen) {
    std::vector<int32_t> order(std::begin(kNumericOrder), std::end(kNumericOrder));
    for (int32_t t = 1; t <= kDatixVarTextMax; ++t) order.push_back(t);
    std::vector<ComboListItem> items;
    for (int32_t t : order) {
        if (DatixVarValueLen(t) > maxVarLen) continue;
        std::string name = DatixVarTypeName(element, t);
        // A type without a name comes back empty or as "?" and is dropped, so the choice holds no
        // blank entries.
        if (name.empty() || name == kNoName) continue;
        items.push_back({std::move(name), t});
    }
    return items;
}

std::array<std::string, 4> DatixVarRow(const TTOLKCfgRecord& rec, int32_t number,
                                       const std::vector<ComboListItem>& types) {
    const int32_t type = DatixVarTypeOf(rec);
    const auto named = std::find_if(types.begin(), types.end(), [&](const ComboListItem& i) { return i.data == type; });
    // A type left out of `types`, for example one too long for the node, still shows as its bare
    // number.
    return {std::to_string(number), named == types.end() ? std::to_string(type) : named->text, ValuesText(rec),
            DatixVarName(rec)};
}

std::array<std::string, 4> DatixMsgRow(const TTOLKCfgRecord& rec, int32_t number, const LanguageDocument* doc) {
    std::string state =
        rec.IsDisabled() ? LngText(doc, "DATIX/ObjData/Msgs/StDisable") : LngText(doc, "DATIX/ObjData/Msgs/StEnable");
    return {std::to_string(number), std::move(state), rec.ReadStringEx(TOLKcrsAUTO, true), rec.Note};
}
