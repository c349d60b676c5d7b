/*
 * Builds the display texts for variable types, variable indexes and template header bytes from
 * language keys and configuration records. Header values are sorted first: -1 goes to the caption,
 * 0 to 255 to the value text, and other numbers give "?". Index texts join the number, the
 * variable's name and, in two modes, its type name, which is in the program's language because no
 * element is passed.
 */
#include "core/devices/datanode/datix_texts.h"

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

const LanguageDocument* DocOf(const TTOLKElement* element) { return element ? element->lngSoubor : nullptr; }

// value div 10, ".", value mod 10 and " s".
std::string TenthsText(int32_t value) {
    // The value is in tenths: 25 gives "2.5 s".
    return std::to_string(value / 10) + "." + std::to_string(value % 10) + " s";
}

// The number counts from 1 and goes down at variable records only, since the type test
// short-circuits the decrement.
const TTOLKCfgRecord* VariableOfList(const TTOLKCfgRecord* list, int64_t number) {
    for (const TTOLKCfgRecord* r = list; r; r = r->Next())
        if (r->GetRecType() == kDatixRecVariable && --number == 0) return r;
    return nullptr;
}

std::string CaptionText(const LanguageDocument* doc, int32_t field, bool forControl) {
    switch (field) {
        case 0: return LngText(doc, "ObjData/Msgs/TxH0");
        case 1: return LngText(doc, "ObjData/Msgs/TxH1");
        case 2: return forControl ? LngText(doc, "ObjData/Control/MsgSendDelay") : LngText(doc, "ObjData/Msgs/TxH2");
        case 3: return forControl ? LngText(doc, "ObjData/Control/MsgSendCount") : LngText(doc, "ObjData/Msgs/TxH3");
        case 4:
            return forControl ? LngText(doc, "ObjData/Control/MsgSendRepeatTime") : LngText(doc, "ObjData/Msgs/TxH4");
        case 5: return LngText(doc, "ObjData/Msgs/TxH5");
        default: return "?";
    }
}

std::string ValueText(const LanguageDocument* doc, int32_t field, int32_t value, bool forControl) {
    // Only these three fields can defer to the template; 255 in the others is an ordinary number.
    const bool byCfg = forControl && value == 255 && (field == 2 || field == 3 || field == 4);
    if (byCfg) return LngText(doc, "ObjData/Control/MsgSendByCfg");
    switch (field) {
        // The byte holds one less than the count: 0 shows "1 x".
        case 0: return std::to_string(value + 1) + " x";
        case 1: return value == 0 ? "-" : std::to_string(value) + " ms";
        case 2: return value == 0 ? LngText(doc, "ObjData/Control/MsgSendDelayNone") : TenthsText(value);
        // For the transmit setting 255 has already returned above, so "(255)" appears for
        // templates.
        case 3: return value == 255 ? "(255)" : std::to_string(value + 1) + " x";
        case 4:
        case 5: return value == 0 ? "-" : TenthsText(value);
        default: return "?";
    }
}

}  // namespace

std::string DatixVarTypeName(const TTOLKElement* element, int32_t varType) {
    const LanguageDocument* doc = DocOf(element);
    std::string name = LngTextDef(doc, "ObjData/Variables/VarType" + std::to_string(varType), "");
    if (name.empty() && varType >= 2 && varType <= kDatixVarTextMax) {
        name = StrReplace(LngTextDef(doc, "ObjData/Variables/VarTypeStringN", ""), "%", std::to_string(varType), false);
    }
    // Still empty when the shared pattern has no text either.
    return name.empty() ? "?" : name;
}

std::string DatixValueIndexText(const TTOLKCfgRecord* recordOrList, int32_t number, int32_t mode) {
    // Widened before negating, since -INT32_MIN does not fit in 32 bits.
    const int64_t n = number < 0 ? -static_cast<int64_t>(number) : number;
    if (n == 0) {
        if (mode == kDatixIndexTxSource) return LngText(nullptr, "ObjData/Config/TxSourceNone");
        if (mode == kDatixIndexMacro) return LngTextDef(nullptr, "ObjData/Msgs/MakroDefault", "");
        return "-";
    }
    // -3 picks the third variable record of the list; 3 takes the given record without checking
    // that it is number 3.
    const TTOLKCfgRecord* rec = number < 0 ? VariableOfList(recordOrList, n) : recordOrList;
    std::string text = (mode == kDatixIndexMacro ? ":" : "") + std::to_string(n) + " - ";
    if (!rec) return text + LngText(nullptr, "ObjData/Control/ValueIndexNoDef");
    text += DatixVarName(*rec);
    if (mode == kDatixIndexTxSource || mode == kDatixIndexMacro)
        text += " (" + DatixVarTypeName(nullptr, DatixVarTypeOf(*rec)) + ")";
    return text;
}

std::string DatixTxHeaderValueText(const TTOLKElement* element, int32_t field, int32_t value, bool forControl) {
    const LanguageDocument* doc = DocOf(element);
    // Must come before the range check, which would turn -1 into "?".
    if (value == -1) return CaptionText(doc, field, forControl);
    if (value < 0 || value > 255) return "?";
    return ValueText(doc, field, value, forControl);
}
