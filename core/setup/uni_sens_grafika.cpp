#include "core/setup/uni_sens_grafika.h"

#include <vector>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

const char kCollision[] = "!!!Kolize!!!Collision!!!";

// Text of key path + family + item, with the common transmitter texts as fallback.
std::string SensText(const std::string& path, const std::string& item) {
    return LngTextAlt(nullptr, path + item, "Base/Sens/" + item);
}

struct ButtonLayout {
    std::vector<std::pair<int32_t, const char*>> whole;  // masks named as a whole
    const char* list[4];                                 // names of bits 8, 2, 4, 1 (null: none)
    bool lowBitsTogether = false;                        // bits 4 and 1 share the third name
};

// The layout table by layout code L and button set.
const ButtonLayout* FindLayout(int32_t L, int32_t P) {
    const bool one = P == 0x100 || P == 0x200 || P == 0x400 || P == 0x800;
    const bool pair = P == 0x300 || P == 0xC00;
    const bool upDownStop = P == 0x1A00;
    static const ButtonLayout single{{{8, "Single"}}, {nullptr, nullptr, nullptr, nullptr}};
    static const ButtonLayout pairStd{{{4, "Bottom"}, {8, "Top"}, {12, "Both"}, {15, "AllButtons"}},
                                      {"Top", "TopRight", "Bottom", "BottomRight"}};
    static const ButtonLayout uds{{{2, "Down"}, {5, "Stop"}, {8, "Up"}, {15, "AllButtons"}},
                                  {"Up", "Down", "Stop", nullptr}, true};
    static const ButtonLayout fourStd{{{1, "BottomRight"}, {2, "TopRight"}, {3, "RightHalf"}, {4, "BottomLeft"},
                                       {5, "BottomHalf"}, {8, "TopLeft"}, {10, "TopHalf"}, {12, "LeftHalf"},
                                       {15, "AllButtons"}},
                                      {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}};
    static const ButtonLayout pairTurned{{{4, "Left"}, {8, "Right"}, {12, "Both"}, {15, "AllButtons"}},
                                         {"TopRight", "BottomRight", "TopLeft", "BottomLeft"}};
    static const ButtonLayout fourTurned{{{1, "BottomLeft"}, {2, "BottomRight"}, {3, "BottomHalf"}, {4, "TopLeft"},
                                          {5, "LeftHalf"}, {8, "TopRight"}, {10, "RightHalf"}, {12, "TopHalf"},
                                          {15, "AllButtons"}},
                                         {"TopRight", "BottomRight", "TopLeft", "BottomLeft"}};
    static const ButtonLayout cross{{{1, "Left"}, {2, "Right"}, {4, "Bottom"}, {8, "Top"}, {15, "AllButtons"}},
                                    {"Top", "Right", "Bottom", "Left"}};
    static const ButtonLayout column4{{{1, "Vertical4"}, {2, "Vertical3"}, {3, "Vertical34"}, {4, "Vertical2"},
                                       {8, "Vertical1"}, {12, "Vertical12"}, {15, "AllButtons"}},
                                      {"Vertical1", "Vertical3", "Vertical2", "Vertical4"}};
    static const ButtonLayout column3{{{1, "Vertical3"}, {2, "Vertical2"}, {4, "Vertical3"}, {5, "Vertical3"},
                                       {8, "Vertical1"}, {15, "AllButtons"}},
                                      {"Vertical1", "Vertical2", "Vertical3", nullptr}, true};
    const bool standard = L <= 3;
    const bool turned = L == 4 || L == 5;
    const bool crossed = L == 8 || L == 9;
    if (L == 6 || L == 7) return &column4;
    if (L == 10 || L == 11) return &column3;
    if (one && (standard || turned || crossed)) return &single;
    if (standard || crossed) {
        if (pair) return &pairStd;
        if (upDownStop) return &uds;
        return standard ? &fourStd : &cross;
    }
    if (turned) return pair ? &pairTurned : &fourTurned;
    return nullptr;
}

}  // namespace

int32_t TUniSensGrafika::TxRecNew(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec) {
    if (!aSensObj || !aTxRec) return -2;
    const int32_t type = aSensObj->DejTyp(false);
    uint8_t* d = aTxRec->Data();
    if (type < 0 || !d) return -2;
    d[0] = static_cast<uint8_t>(aSensObj->ID >> 16);
    d[1] = static_cast<uint8_t>(aSensObj->ID >> 8);
    d[2] = static_cast<uint8_t>(aSensObj->ID);
    d[3] = static_cast<uint8_t>(0xB0 | (type & 15));
    uint8_t condition[3] = {0, 0, 0};
    switch (type) {
    case 0:
    case 2: condition[0] = 0x0F; condition[1] = 0xFF; condition[2] = 0xFF; break;
    case 1:
    case 3: condition[0] = 0x0F; break;
    case 7: condition[0] = 0x80; break;
    default: break;
    }
    d[4] = condition[0];
    d[5] = condition[1];
    d[6] = condition[2];
    return type;
}

std::string TUniSensGrafika::BSBtMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath) {
    const int32_t L = (aSensType >> 16) & 0x3F;
    if (L >= 12) return "?";
    std::string text;
    auto add = [&text](const std::string& item) { text += item + ","; };
    auto finish = [&text] {
        if (!text.empty() && text.back() == ',') text.pop_back();
        return text;
    };
    if (aSensType & 0xE) {
        const int32_t group = aSensType & 0xF;
        const std::string family = group == 4 || group == 7 ? "P0/" : group == 5 || group == 6 ? "AV/" : "BS/";
        auto item = [&](const char* name) { add(SensText(aLngPath, family + name)); };
        if ((aBtMask & 8) && (aBtMask & 2) && (aSensType & 0x2000)) {
            item("CSOn12");
        } else {
            if (aBtMask & 8) item("CSOn1");
            if (aBtMask & 2) item("CSOn2");
        }
        if ((aBtMask & 4) && (aBtMask & 1) && (aSensType & 0x1000)) {
            item("CSOff12");
        } else {
            if (aBtMask & 4) item("CSOff1");
            if (aBtMask & 1) item("CSOff2");
        }
        return finish();
    }
    const ButtonLayout* layout = FindLayout(L, aSensType & 0x3F00);
    if (!layout) return "?";
    auto name = [&aLngPath](const char* key) { return SensText(aLngPath, std::string("BS/") + key); };
    if (aBtMask == 0) return name("None");
    if (layout == FindLayout(0, 0x800)) return name(aBtMask == 8 ? "Single" : "AllButtons");
    for (const auto& [mask, key] : layout->whole)
        if (mask == aBtMask) return name(key);
    const int32_t bits[4] = {8, 2, 4, 1};
    for (int i = 0; i < 4; ++i) {
        const char* key = layout->list[i];
        if (layout->lowBitsTogether && i == 2) {
            if (aBtMask & 5) add(name(key));
            break;
        }
        if (key && (aBtMask & bits[i])) add(name(key));
    }
    return finish();
}

std::string TUniSensGrafika::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                           const std::string& aLngPath) {
    if (!Kanal || !ATxRec || ATxRec->GetID() != Kanal->ID) return {};
    const int32_t T = Kanal->DejTyp(false);
    if (T == 15 || T == -1) return {};
    if (((T ^ aSensType) & 0xFF) != 0 || T != ATxRec->GetMsgType()) return kCollision;
    const uint32_t b4 = ATxRec->GetRecData(4, 0xFF);
    const uint32_t H = b4 & 0xF0;
    const int32_t L = static_cast<int32_t>(b4 & 0x0F);
    if (T > 3) return {};  // the value and data conditions are described by their own editors
    std::string text;
    if ((T == 1 || T == 3) && (aSensType & 0xC00000))
        text = "[#" + IntToHexStrAnsi(ATxRec->GetRecData(5, 0xFF) * 256 + ATxRec->GetRecData(6, 0xFF), 4) + "] ";
    if (H == 0x00) text += BSBtMaskDesc(aSensType, L, aLngPath);
    else if (H == 0x10) text += "\x12 " + BSBtMaskDesc(aSensType, L, aLngPath);
    else if (H == 0x20) text += SensText(aLngPath, "BS/When") + " " + BSBtMaskDesc(aSensType, L, aLngPath);
    return text;
}
