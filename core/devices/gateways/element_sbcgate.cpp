// The single-board gateway's names, object types and settings.
#include "core/devices/gateways/element_sbcgate.h"

#include "core/model/object.h"

namespace {

constexpr int32_t kGateObjects = 3;
constexpr int32_t kLabelDeviceType = 63;
constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLabelObjectTexts = 256;

// Families whose devices open no setup dialog, and what their settings call answers.
constexpr int32_t kFamilyNoSetup1 = 0x100000;
constexpr int32_t kFamilyNoSetup2 = 0xED0000;
constexpr int32_t kNoDialog = 2;

constexpr int32_t kNoPanel = 255;

}  // namespace

TTOLKElementSbcgate::TTOLKElementSbcgate(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKGatewayTransmitter(AlngSoubor, nEct) {}

std::string TTOLKElementSbcgate::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID >= 0 && LabelID < kGateObjects) return WithDevicePrefix(ObjectName(LabelID), Popis, PreEn, PreAuto);
    // Label 3 lies just past the gateway objects and goes to the base class, with PreEn raised
    // when PreAuto is set; the next branch passes both flags on unchanged.
    if (LabelID == kGateObjects) return TTOLKElement::Nazev(LabelID, Popis, PreEn || PreAuto, PreAuto);
    // Covers negative labels, 4 to 63 and 255, so the device type text, too, comes from the base
    // class.
    if (LabelID < 0 || (LabelID > kGateObjects && LabelID <= kLabelDeviceType) || LabelID == kLabelDeviceInfo)
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (LabelID >= kLabelObjectTexts && LabelID < kLabelObjectTexts + kGateObjects)
        return ObjectName(LabelID - kLabelObjectTexts);
    // Reached by labels 64 to 254 and by those from 259 up.
    return "?";
}

bool TTOLKElementSbcgate::OpensSetupDialog(int32_t deviceId) {
    // Just the family byte decides: 0xED1234 is reduced to 0xED0000 and has no dialog, whatever
    // the lower 16 bits hold.
    const int32_t family = deviceId & 0xFF0000;
    return family != kFamilyNoSetup1 && family != kFamilyNoSetup2;
}

int32_t TTOLKElementSbcgate::Nastaveni(bool Online, int32_t ObjIndex) {
    // Tested before the base class is called, because that call is the one that would go on to the
    // settings.
    if (!OpensSetupDialog(GetFC(0xFF0000))) return kNoDialog;
    return TTOLKGatewayTransmitter::Nastaveni(Online, ObjIndex);
}

int32_t TTOLKElementSbcgate::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (ObjMsgType) {
        switch (Kanal->Index) {
        case 0: return kGateObjDestination;
        case 1: return kGateObjKeyboard;
        // An object 2 that does not send gets type 0 here. The message branch below works from
        // ObjType instead of the index, so it tests the configuration again and answers -1 if the
        // object does not send.
        case 2: return ObjectSends(*Kanal) ? kGateObjPercent : 0;
        default: return 0;
        }
    }
    switch (Kanal->ObjType) {
    case kGateObjDestination: return kGateMsgState;
    case kGateObjKeyboard: return kGateMsgButtons;
    case kGateObjPercent: return ObjectSends(*Kanal) ? kGateMsgPercent : -1;
    default: return -1;
    }
}

int32_t TTOLKElementSbcgate::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                                int32_t UserLevel) {
    const int32_t result = TTOLKGatewayTransmitter::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
    // The base class result passes through when it is 1; any other result becomes 255, so callers
    // see one value for an object without a panel.
    return result == 1 ? result : kNoPanel;
}
