// The single-board gateway's names, placements, object types, texts and settings.
#include "core/devices/gateways/element_sbcgate.h"

#include "core/devices/gateways/gateway_radio_objects.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kGateObjects = 3;
constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLabelObjectTexts = 256;
// The last label the base names (the device type).
constexpr int32_t kLabelDeviceType = 63;

// Families whose devices open no setup dialog.
constexpr int32_t kFamilyNoSetup1 = 0x100000;
constexpr int32_t kFamilyNoSetup2 = 0xED0000;
// Result of a settings call that opened nothing.
constexpr int32_t kNoDialog = 2;

}  // namespace

TTOLKElementSbcgate::TTOLKElementSbcgate(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKElement(AlngSoubor, nEct) {}

std::string TTOLKElementSbcgate::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID >= 0 && LabelID < kGateObjects) {
        const std::string name = GateObjectName(lngSoubor, LabelID);
        return PreEn || PreAuto ? Nazev(-1, Popis, false, false) + " - " + name : name;
    }
    if (LabelID == kGateObjects) return TTOLKElement::Nazev(LabelID, Popis, PreEn || PreAuto, PreAuto);
    if (LabelID < 0 || (LabelID > kGateObjects && LabelID <= kLabelDeviceType) || LabelID == kLabelDeviceInfo)
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (LabelID >= kLabelObjectTexts && LabelID < kLabelObjectTexts + kGateObjects)
        return GateObjectName(lngSoubor, LabelID - kLabelObjectTexts);
    return "?";
}

int32_t TTOLKElementSbcgate::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    if (LabelID != -1) return -1;
    const int32_t result = TTOLKElement::NastavNazev(-1, InNazev);
    GateKeepNamesInProject(*this);
    return result;
}

TTOLKPlace* TTOLKElementSbcgate::GetUmisteni(int32_t /*LabelID*/, bool DecodeData) {
    return TTOLKElement::GetUmisteni(-1, DecodeData);
}

int32_t TTOLKElementSbcgate::NastavUmisteni(int32_t /*LabelID*/, const TTOLKPlace& InPlace) {
    const int32_t result = TTOLKElement::NastavUmisteni(-1, InPlace);
    GateKeepNamesInProject(*this);
    return result;
}

int32_t TTOLKElementSbcgate::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t family = GetFC(0xFF0000);
    if (family == kFamilyNoSetup1 || family == kFamilyNoSetup2) return kNoDialog;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

std::string TTOLKElementSbcgate::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    return GateEmulatorInputText(Kanal, ATxRec).value_or("?");
}

int32_t TTOLKElementSbcgate::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (ObjMsgType) {
        switch (Kanal->Index) {
        case 0: return kGateObjDestination;
        case 1: return kGateObjKeyboard;
        case 2: return GateObjectSends(*Kanal) ? kGateObjPercent : 0;
        default: return 0;
        }
    }
    switch (Kanal->ObjType) {
    case kGateObjDestination: return kGateMsgState;
    case kGateObjKeyboard: return kGateMsgButtons;
    case kGateObjPercent: return GateObjectSends(*Kanal) ? kGateMsgPercent : -1;
    default: return -1;
    }
}

std::string TTOLKElementSbcgate::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                     int32_t DataLength) {
    return GateEmulatorStateText(Kanal, LastMsgData, DataLength).value_or("?");
}
