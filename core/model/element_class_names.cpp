/*
 * Converts element class types to their names and back through one table indexed by the enum
 * value.
 */
#include "core/model/element_class_names.h"

#include <array>
#include <cctype>

#include "core/model/element_class_type.h"

namespace {

// The order must follow TElementClassType, since the position is the value. A name left out at the
// end would still compile and leave a null pointer that both conversions would read.
constexpr std::array<const char*, kElementClassTypeCount> kClassTypeNames = {
    "ectUnknown",   "ectElement",     "ectUniSens", "ectButton4", "ectRemo4x8",     "ectGlazoRF", "ectTKBD",
    "ectBiko",      "ectDyad",        "ectPyxo",    "ectTempRH",  "ectDrena",       "ectTAnalog", "ectTCnt",
    "ectCO2TempRh", "ectRelay8",      "ectRelayDesign", "ectRPulse", "ectRoll6",    "ectRollDesign", "ectDimm1",
    "ectValve",     "ectLuvo",        "ectLuvo2",   "ectPCB",     "ectDyadAcc",     "ectSbcgate", "ectGrolo",
    "ectDatix",     "ectFervo",       "ectQuvex",   "ectOctin",
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string ElementClassTypeToStr(int32_t nECT, bool withPrefix) {
    if (nECT < 0 || nECT >= kElementClassTypeCount) return std::to_string(nECT);
    const std::string name = kClassTypeNames[static_cast<size_t>(nECT)];
    // With the prefix, 15 becomes "15=ectRelay8".
    return withPrefix ? std::to_string(nECT) + "=" + name : name;
}

// Only the bare name matches; the prefixed form "15=ectRelay8" gives ectUnknown.
uint8_t StrToElementClassType(std::string_view aStr) {
    for (size_t i = 0; i < kClassTypeNames.size(); ++i) {
        if (EqualNoCase(kClassTypeNames[i], aStr)) return static_cast<uint8_t>(i);
    }
    return ectUnknown;
}
