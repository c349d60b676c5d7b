#include "core/setup/uni_sens_grafika.h"

#include <vector>

#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/number_format.h"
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

// The six-bit state set of a four-bit condition, limited to the items the channel offers.
uint32_t StateSet(uint32_t L, int32_t aSensType) {
    uint32_t S = L;
    if (L & 0xA) S |= 0x20;
    if (L & 0x5) S |= 0x10;
    return S & (static_cast<uint32_t>(aSensType) >> 8) & 0x3F;
}

enum class ListKind { Plain, OffFirst, When };

// The state items of the set, in the list's order, with the list's separator.
std::string StateList(uint32_t S, ListKind kind, const std::string& family, const std::string& path) {
    static const std::pair<uint32_t, const char*> onItems[] = {{0x20, "CSOn12"}, {0x08, "CSOn1"}, {0x02, "CSOn2"}};
    static const std::pair<uint32_t, const char*> offItems[] = {{0x10, "CSOff12"}, {0x04, "CSOff1"}, {0x01, "CSOff2"}};
    const char sep = kind == ListKind::When ? '+' : ',';
    std::string text;
    auto add = [&](const std::pair<uint32_t, const char*>(&items)[3]) {
        for (const auto& [bit, key] : items)
            if (S & bit) text += SensText(path, family + key) + sep;
    };
    if (kind == ListKind::OffFirst) {
        add(offItems);
        add(onItems);
    } else {
        add(onItems);
        add(offItems);
    }
    if (!text.empty() && text.back() == sep) text.pop_back();
    return text;
}

// A half-percent value as "50,5 %".
std::string HalfPercent(uint32_t v) { return std::to_string(v / 2) + "," + std::to_string((v % 2) * 5) + " %"; }

std::string PercentCondition(uint32_t H, uint32_t L, uint32_t b5, uint32_t b6, int32_t aSensType,
                             const std::string& path) {
    const std::string state = (aSensType & 0x4000) ? SensText(path, "P0/State") + ": " : std::string();
    const uint32_t S = StateSet(L, aSensType);
    switch (H) {
    case 0x00:
        return SensText(path, "P0/Convert2") + ((L & 0xC) ? " (" + HalfPercent(b5) + "; " : " (-; ") +
               ((L & 3) ? HalfPercent(b6) + ")" : "-)");
    case 0x40: return state + StateList(S, ListKind::Plain, "P0/", path);
    case 0x50: return state + "\x12 " + StateList(S, ListKind::OffFirst, "P0/", path);
    case 0x60:
        return state + LngTextAlt(nullptr, path + "P0/When", "Base/Sens/BS/When") + " " +
               StateList(S, ListKind::When, "P0/", path);
    case 0xC0: return SensText(path, "P0/SecondVal") + "," + SensText(path, "P0/FirstVal");
    case 0x10:
    case 0x20:
    case 0x30:
    case 0x70: return {};
    default: return SensText(path, "P0/FirstVal") + "," + SensText(path, "P0/SecondVal");
    }
}

std::string AnalogCondition(uint32_t H, uint32_t L, uint32_t b5, uint32_t b6, int32_t aSensType,
                            const std::string& path) {
    const uint32_t S = StateSet(L, aSensType);
    std::string text;
    switch (H) {
    case 0x00: return SensText(path, "AV/Value");
    case 0x40: return StateList(S, ListKind::Plain, "AV/", path);
    case 0x50: return StateList(S, ListKind::OffFirst, "AV/", path);
    case 0x60:
        return LngTextAlt(nullptr, path + "AV/When", "Base/Sens/BS/When") + " " +
               StateList(S, ListKind::When, "AV/", path);
    case 0x80:
    case 0xC0: text = SensText(path, "AV/ConvBoxMax"); break;
    case 0x90:
    case 0xD0: text = SensText(path, "AV/ConvBoxMin"); break;
    case 0xA0:
    case 0xE0: text = SensText(path, "AV/ConvBoxIs"); break;
    case 0xB0:
    case 0xF0: text = SensText(path, "AV/ConvBoxIsnt"); break;
    default: return {};
    }
    if ((aSensType & 0xF) == 5) {
        const int32_t raw = static_cast<int16_t>(static_cast<uint16_t>(b5 * 256 + b6));
        return text + " " + std::to_string(raw * (1 << L));
    }
    const uint32_t V = L * 65536 + b5 * 256 + b6;
    return text + " " + FloatToAutoStr(Float24ToFloat(V * 16));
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
    const uint32_t L = b4 & 0x0F;
    const uint32_t b5 = ATxRec->GetRecData(5, 0xFF);
    const uint32_t b6 = ATxRec->GetRecData(6, 0xFF);
    const std::string groupCode =
        (aSensType & 0xC00000) ? "[#" + IntToHexStrAnsi(b5 * 256 + b6, 4) + "] " : std::string();
    if (T == 4 || T == 7) return (T == 7 ? groupCode : std::string()) + PercentCondition(H, L, b5, b6, aSensType, aLngPath);
    if (T == 5 || T == 6) return AnalogCondition(H, L, b5, b6, aSensType, aLngPath);
    if (T == 9 || T == 14) {
        // The data-byte conditions name their byte through the data editor's texts.
        if (H == 0xF0) return SensText(aLngPath, "DATA/Sens0");
        return H >= 0x40 ? "?" : std::string();
    }
    if (T > 3) return {};
    std::string text;
    if (T == 1 || T == 3) text = groupCode;
    if (H == 0x00) text += BSBtMaskDesc(aSensType, static_cast<int32_t>(L), aLngPath);
    else if (H == 0x10) text += "\x12 " + BSBtMaskDesc(aSensType, static_cast<int32_t>(L), aLngPath);
    else if (H == 0x20) text += SensText(aLngPath, "BS/When") + " " + BSBtMaskDesc(aSensType, static_cast<int32_t>(L), aLngPath);
    return text;
}
