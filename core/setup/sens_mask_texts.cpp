// Button-mask and contact-mask texts: a four-bit mask worded as the buttons of the device's
// layout, or as contact-state items.
#include <string>
#include <utility>
#include <vector>

#include "core/setup/sens_display_code.h"
#include "core/setup/sens_state_items.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// ButtonNames tries these fields in a fixed order: oneButton first, then an exact match in whole,
// then list for the masks left over. A mask found in whole never reaches list.
struct ButtonLayout {
    std::vector<std::pair<int32_t, const char*>> whole;  // masks named as a whole
    const char* list[4];                                 // names of bits 8, 2, 4, 1 (null: none)
    bool lowBitsTogether = false;                        // bits 4 and 1 share the third name
    bool oneButton = false;                              // 8 is the button, any other mask all
};

const ButtonLayout kSingle{{}, {nullptr, nullptr, nullptr, nullptr}, false, true};
const ButtonLayout kPairStd{{{4, "Bottom"}, {8, "Top"}, {12, "Both"}, {15, "AllButtons"}},
                            {"Top", "TopRight", "Bottom", "BottomRight"}};
// Mask 5 is Stop through whole, while bit 4 or bit 1 alone reaches the shared third name and reads
// Stop as well. Mask 7 is not in whole, so it is listed as Down and Stop.
const ButtonLayout kUpDownStop{{{2, "Down"}, {5, "Stop"}, {8, "Up"}, {15, "AllButtons"}},
                               {"Up", "Down", "Stop", nullptr}, true};
const ButtonLayout kFourStd{{{1, "BottomRight"}, {2, "TopRight"}, {3, "RightHalf"}, {4, "BottomLeft"},
                             {5, "BottomHalf"}, {8, "TopLeft"}, {10, "TopHalf"}, {12, "LeftHalf"},
                             {15, "AllButtons"}},
                            {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}};
const ButtonLayout kPairTurned{{{4, "Left"}, {8, "Right"}, {12, "Both"}, {15, "AllButtons"}},
                               {"TopRight", "BottomRight", "TopLeft", "BottomLeft"}};
const ButtonLayout kFourTurned{{{1, "BottomLeft"}, {2, "BottomRight"}, {3, "BottomHalf"}, {4, "TopLeft"},
                                {5, "LeftHalf"}, {8, "TopRight"}, {10, "RightHalf"}, {12, "TopHalf"},
                                {15, "AllButtons"}},
                               {"TopRight", "BottomRight", "TopLeft", "BottomLeft"}};
const ButtonLayout kCross{{{1, "Left"}, {2, "Right"}, {4, "Bottom"}, {8, "Top"}, {15, "AllButtons"}},
                          {"Top", "Right", "Bottom", "Left"}};
const ButtonLayout kColumn4{{{1, "Vertical4"}, {2, "Vertical3"}, {3, "Vertical34"}, {4, "Vertical2"},
                             {8, "Vertical1"}, {12, "Vertical12"}, {15, "AllButtons"}},
                            {"Vertical1", "Vertical3", "Vertical2", "Vertical4"}};
// The converter's items name the single buttons of a column by the four fields.
const ButtonLayout kColumn4Converter{kColumn4.whole, {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}};
const ButtonLayout kColumn3{{{1, "Vertical3"}, {2, "Vertical2"}, {4, "Vertical3"}, {5, "Vertical3"},
                             {8, "Vertical1"}, {15, "AllButtons"}},
                            {"Vertical1", "Vertical2", "Vertical3", nullptr}, true};

// The layout by layout code L and button set P; null for codes without a layout.
const ButtonLayout* FindLayout(int32_t L, int32_t P, bool converterItems) {
    // Each of these values has exactly one bit set; a set with two or more buttons must not match,
    // or its mask would be worded as Single or AllButtons.
    const bool one = P == 0x100 || P == 0x200 || P == 0x400 || P == 0x800;
    const bool pair = P == 0x300 || P == 0xC00;
    const bool upDownStop = P == 0x1A00;
    const bool standard = L <= 3;
    const bool turned = L == 4 || L == 5;
    const bool crossed = L == 8 || L == 9;
    // The button set P plays no part for these codes. Both tables share the same whole masks and
    // differ in the listed ones: mask 6 gives the keys Vertical3 and Vertical2 in one, TopRight
    // and BottomLeft in the other.
    if (L == 6 || L == 7) return converterItems ? &kColumn4Converter : &kColumn4;
    if (L == 10 || L == 11) return converterItems ? nullptr : &kColumn3;
    if (one && (standard || turned || crossed)) return &kSingle;
    // Standard and crossed codes use the same pair and Up/Down/Stop tables; they part only when P
    // matches neither of them.
    if (standard || crossed) {
        if (pair) return &kPairStd;
        if (upDownStop) return &kUpDownStop;
        return standard ? &kFourStd : &kCross;
    }
    if (turned) return pair ? &kPairTurned : &kFourTurned;
    return nullptr;
}

// Leaves a comma after the item, so a caller that builds a list must finish with WithoutLastComma.
void AddItem(std::string& text, const std::string& item) { text += item + ","; }

std::string WithoutLastComma(std::string text) {
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

// The mask as contact-state items of the group's key family.
std::string ContactItems(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath) {
    // The group picks the key prefix: 4 and 7 read P0/, 5 and 6 read AV/, the rest BS/. The same
    // state can thus be worded differently for each family.
    const int32_t group = SensGroupNibble(aSensType);
    const std::string family = group == 4 || group == 7 ? "P0/" : group == 5 || group == 6 ? "AV/" : "BS/";
    const auto mask = static_cast<uint32_t>(aBtMask);
    std::string text;
    auto item = [&](const char* name) { AddItem(text, SensText(aLngPath, family + name)); };
    // The joint item needs both contact bits and the type's flag for it. Without the flag the set
    // bits are named one by one.
    if ((mask & kCSBothOn) == kCSBothOn && (aSensType & kSensEitherOnItem)) {
        item("CSOn12");
    } else {
        if (mask & kCSOn1) item("CSOn1");
        if (mask & kCSOn2) item("CSOn2");
    }
    if ((mask & kCSBothOff) == kCSBothOff && (aSensType & kSensEitherOffItem)) {
        item("CSOff12");
    } else {
        if (mask & kCSOff1) item("CSOff1");
        if (mask & kCSOff2) item("CSOff2");
    }
    // A mask without contact bits gives an empty text here, not the None that ButtonNames returns.
    return WithoutLastComma(text);
}

// The mask as the buttons of the layout.
std::string ButtonNames(const ButtonLayout& layout, int32_t aBtMask, const std::string& aLngPath) {
    auto name = [&aLngPath](const char* key) { return SensText(aLngPath, std::string("BS/") + key); };
    // Zero must be caught before the oneButton test, which would otherwise word it as AllButtons.
    if (aBtMask == 0) return name("None");
    if (layout.oneButton) return name(aBtMask == 8 ? "Single" : "AllButtons");
    // The match is on the full mask, not on single bits. With kFourStd, 12 gives LeftHalf, but 9
    // is not in the table and falls through to the list as TopLeft and BottomRight.
    for (const auto& [mask, key] : layout.whole)
        if (mask == aBtMask) return name(key);
    // The order of the bits follows the order of the names in list, not their numeric value;
    // changing one without the other would misname the buttons.
    static const int32_t bits[4] = {8, 2, 4, 1};
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char* key = layout.list[i];
        // Testing both bits at once adds the shared name a single time: kColumn3 with mask 13
        // gives Vertical1 and Vertical3. The break keeps the loop away from the null fourth name.
        if (layout.lowBitsTogether && i == 2) {
            if (aBtMask & 5) AddItem(text, name(key));
            break;
        }
        if (key && (aBtMask & bits[i])) AddItem(text, name(key));
    }
    return WithoutLastComma(text);
}

// The layout code is checked before the group, so contact-state types with a code from 12 up also
// read as a question mark. After that the group decides between contact items and button names.
std::string MaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath, bool converterItems) {
    const int32_t L = SensLayoutCode(aSensType);
    if (L >= 12 || (converterItems && (L == 10 || L == 11))) return "?";
    // Groups 0 and 1 are push buttons; every other group names contact states.
    if (aSensType & 0xE) return ContactItems(aSensType, aBtMask, aLngPath);
    const ButtonLayout* layout = FindLayout(L, SensButtonSet(aSensType), converterItems);
    return layout ? ButtonNames(*layout, aBtMask, aLngPath) : "?";
}

}  // namespace

std::string TUniSensGrafika::BSBtMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath) {
    return MaskDesc(aSensType, aBtMask, aLngPath, false);
}

// Differs from BSBtMaskDesc in the column layouts: codes 6 and 7 list their buttons by the
// converter's names, and codes 10 and 11 give a question mark. The last argument has no effect.
std::string TUniSensGrafika::CSMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath,
                                        bool /*aWhen*/) {
    return MaskDesc(aSensType, aBtMask, aLngPath, true);
}
