/*
 * Fills the template editor's lists for a macro's type, width and precision and decides which
 * lists appear. The strings of type characters below drive both the entries and the visibility,
 * with a few types handled by explicit branches. An entry's data is the number that goes into the
 * macro, and 0 stands for no type or the default. Values a list lacks get a marked text of their
 * own, and captions come from the language document under keys that contain the type's character
 * code.
 */
#include "core/devices/datanode/datix_makro_lists.h"

#include <string_view>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_makro.h"
#include "core/model/language.h"

namespace {

constexpr std::string_view kTxTypes = "%diuxXbmfFsc";
constexpr std::string_view kRxOnlyTypes = "?*";
constexpr std::string_view kVariableTypes = "FXbdfimsux";
// 'm' is left out because it takes just the widths 1, 2 and 4, which DatixMakroWidthItems and
// DatixMakroWidthShown handle separately.
constexpr std::string_view kWidthTypes = "*FXbdfisux";
constexpr int32_t kMaxWidth = 19;
constexpr int32_t kMaxStarPrecision = 10;
constexpr int32_t kMaxFloatPrecision = 8;
constexpr int32_t kMaxCharPrecision = 3;
// Must keep at least kMaxFloatPrecision digits after the point, or the longest samples would come
// out alike.
constexpr std::string_view kFloatSample = "0.123456789";

// The range check comes before the cast to char, which would otherwise wrap: 356 would pass for
// 'd' (100).
bool TypeIn(std::string_view types, int32_t type) {
    return type > 0 && type < 256 && types.find(static_cast<char>(type)) != std::string_view::npos;
}

// The key holds the decimal character code, so 'd' looks up "ObjData/Msgs/MakroType100".
std::string TypeKey(int32_t type) { return "ObjData/Msgs/MakroType" + std::to_string(type); }

// ".", n, " - ", n: the caption of a plain width or precision entry.
std::string NumberEntry(int32_t n) { return "." + std::to_string(n) + " - " + std::to_string(n); }

std::vector<ComboListItem> WithDefault(const LanguageDocument* doc) {
    return {{LngText(doc, "ObjData/Msgs/MakroDefault"), 0}};
}

}  // namespace

std::vector<ComboListItem> DatixMakroTypeItems(const LanguageDocument* doc, bool forTx) {
    std::vector<ComboListItem> items{{LngTextDef(doc, "ObjData/Msgs/MakroTypeNone", "-"), 0}};
    // The order of the characters is the order of the list; the receive types follow at the end.
    std::string types(kTxTypes);
    if (!forTx) types += kRxOnlyTypes;
    for (const char c : types) {
        const int32_t code = static_cast<uint8_t>(c);
        items.push_back({std::string(1, c) + " " + LngText(doc, TypeKey(code)), code});
    }
    return items;
}

std::vector<ComboListItem> DatixMakroWidthItems(const LanguageDocument* doc, int32_t type) {
    // The default entry comes first for every type, so a type without widths still gets a list of
    // one entry.
    std::vector<ComboListItem> items = WithDefault(doc);
    if (type == 'm') {
        for (const int32_t n : {1, 2, 4}) items.push_back({NumberEntry(n), n});
    } else if (TypeIn(kWidthTypes, type)) {
        for (int32_t n = 1; n <= kMaxWidth; ++n) items.push_back({NumberEntry(n), n});
    }
    return items;
}

std::vector<ComboListItem> DatixMakroPrecisionItems(const LanguageDocument* doc, int32_t type) {
    std::vector<ComboListItem> items = WithDefault(doc);
    if (type == '*') {
        for (int32_t n = 1; n <= kMaxStarPrecision; ++n) items.push_back({NumberEntry(n), n});
    } else if (type == 'f' || type == 'F') {
        for (int32_t n = 1; n <= kMaxFloatPrecision; ++n) {
            // The 2 covers "0.", so n = 3 shows "0.123".
            const std::string sample(kFloatSample.substr(0, static_cast<size_t>(n) + 2));
            items.push_back({NumberEntry(n) + "   (" + sample + ")", n});
        }
    } else if (type == 'c') {
        // The number is appended to the key of 'c', giving "ObjData/Msgs/MakroType991" to
        // "ObjData/Msgs/MakroType993".
        for (int32_t n = 1; n <= kMaxCharPrecision; ++n)
            items.push_back({"." + std::to_string(n) + " " + LngText(doc, TypeKey('c') + std::to_string(n)), n});
    }
    return items;
}

std::string DatixMakroTypeMissingText(int32_t type) {
    return "\"" + DatixAnsiToText(std::string(1, static_cast<char>(type))) + "\" ???";
}

std::string DatixMakroWidthMissingText(int32_t width) { return std::to_string(width) + "!"; }

std::string DatixMakroPrecisionMissingText(int32_t precision) { return "." + std::to_string(precision) + " !!!"; }

std::string DatixMakroWidthCaption(const LanguageDocument* doc, int32_t type) {
    // The empty default makes a missing type-specific text detectable, and the general caption
    // then takes its place.
    std::string caption = LngTextDef(doc, TypeKey(type) + "-w", "");
    return caption.empty() ? LngText(doc, "ObjData/Msgs/MakroTypeXX-w") : caption;
}

std::string DatixMakroPrecisionCaption(const LanguageDocument* doc, int32_t type) {
    switch (type) {
        case '*': return LngText(doc, "ObjData/Msgs/MakroType42-p");
        // Both float types share the caption stored under 70, the code of 'F'.
        case 'f':
        case 'F': return LngText(doc, "ObjData/Msgs/MakroType70-p");
        case 'c': return LngText(doc, "ObjData/Msgs/MakroType99-p");
        default: return LngText(doc, "ObjData/Msgs/MakroTypeXX-p");
    }
}

bool DatixMakroVariableShown(const TDatixMakro& makro) {
    // A value already in the macro shows the list even for a type that does not normally take it,
    // so it does not stay hidden from the user.
    return makro.Variable > 0 || TypeIn(kVariableTypes, makro.Type);
}

bool DatixMakroWidthShown(const TDatixMakro& makro) {
    return makro.Width > 0 || makro.Type == 'm' || TypeIn(kWidthTypes, makro.Type);
}

bool DatixMakroPrecisionShown(const TDatixMakro& makro) {
    // These types match the branches of DatixMakroPrecisionItems; a type added there belongs here
    // too.
    return makro.Precision > 0 || makro.Type == '*' || makro.Type == 'f' || makro.Type == 'F' || makro.Type == 'c';
}
