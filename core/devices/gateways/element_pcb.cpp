// The IP gateway's names, placements, object types, texts and settings.
#include "core/devices/gateways/element_pcb.h"

#include "core/devices/gateways/gateway_radio_objects.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kLabelDeviceType = 63;
constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLabelObjectTexts = 256;
constexpr int32_t kGateObjects = 4;

// Family codes (ID bits 16-23 in place).
constexpr int32_t kFamilyIP = 0xE00000;
constexpr int32_t kFamilyIP2 = 0xE10000;
constexpr int32_t kFamilyFixedDest = 0xF80000;

// Panel code of the data transmitter's link panel (data group).
constexpr int32_t kDataPanelCode = 0x0313130E;

// Events of CheckAdvanceFnc this family answers.
constexpr int32_t kEvCreated = 1;
constexpr int32_t kEvProjectRead = 11;
// Configuration of the single destination of a fixed-destination gateway.
constexpr const char* kFixedDestinationCfg = "4DD80D00";

}  // namespace

TTOLKElementPCB::TTOLKElementPCB(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

std::string TTOLKElementPCB::GetDeviceString(int32_t strIndex, int32_t iStrMode) {
    if (strIndex == 0) return {};
    if (strIndex != 1) return TTOLKElement::GetDeviceString(strIndex, iStrMode);
    const TTOLKSubChannel* sub = Object0SubChannel(kSubIPAddress);
    return sub ? sub->Popis.substr(0, sub->Popis.find(':')) : std::string();
}

uint32_t TTOLKElementPCB::GetTreeDeviceType() {
    const uint32_t type = TTOLKElement::GetTreeDeviceType();
    // Both IP families stand in one group of the trees.
    return GetFC(0xFF0000) == kFamilyIP2 ? type & ~0x10000u : type;
}

std::string TTOLKElementPCB::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (PreAuto) PreEn = true;
    if (LabelID < 0 || (LabelID >= kGateObjects && LabelID < kLabelDeviceType) || LabelID == kLabelDeviceInfo)
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (LabelID == kLabelDeviceType) {
        const int32_t family = GetFC(0xFF0000);
        if (family >= kFamilyIP && family <= kFamilyIP2) return GetHwTypeString(static_cast<int32_t>(GetAppValue(106, 0)));
        if (family == 0xE20000 || (family >= 0xF00000 && family <= 0xFB0000))
            return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
        return LngTextDef(lngSoubor, "Gatix/Info/DeviceTypeDef", "Radio gateway");
    }
    if (LabelID < kGateObjects) {
        const std::string name = GateObjectName(lngSoubor, LabelID);
        return PreEn ? Nazev(-1, Popis, false, false) + " - " + name : name;
    }
    if (LabelID >= kLabelObjectTexts && LabelID < kLabelObjectTexts + kGateObjects)
        return GateObjectName(lngSoubor, LabelID - kLabelObjectTexts);
    return "?";
}

int32_t TTOLKElementPCB::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    if (LabelID != -1) return -1;
    const int32_t result = TTOLKElement::NastavNazev(-1, InNazev);
    GateKeepNamesInProject(*this);
    return result;
}

TTOLKPlace* TTOLKElementPCB::GetUmisteni(int32_t /*LabelID*/, bool DecodeData) {
    return TTOLKElement::GetUmisteni(-1, DecodeData);
}

int32_t TTOLKElementPCB::NastavUmisteni(int32_t /*LabelID*/, const TTOLKPlace& InPlace) {
    const int32_t result = TTOLKElement::NastavUmisteni(-1, InPlace);
    GateKeepNamesInProject(*this);
    return result;
}

int32_t TTOLKElementPCB::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    const int32_t result = TTOLKElement::CheckAdvanceFnc(events, EvIndex);
    if (events == kEvProjectRead && GetFC(0xFF0000) == kFamilyFixedDest && !(IDwithFC() & 0x8000)) {
        // This generation has one destination object of a fixed configuration.
        ObjNum = 1;
        CheckObjectCount(true, true, false);
        if (TTOLKObject* o = ObjectOfIndex(0)) o->ReplaceConfigByStr(kFixedDestinationCfg, msRead);
    } else if (events == kEvCreated) {
        TryGetIPAddrFromRFI(0);
    }
    return result;
}

int32_t TTOLKElementPCB::Nastaveni(bool Online, int32_t ObjIndex) {
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

std::string TTOLKElementPCB::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (std::optional<std::string> text = GateEmulatorInputText(Kanal, ATxRec)) return *text;
    if (!Kanal || Kanal->ObjType != kGateObjData) return "?";
    return GateSubChannelTag(*Kanal, 0) + TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, GenerujCfgProGrafiku(Kanal), "");
}

int32_t TTOLKElementPCB::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (ObjMsgType) {
        switch (Kanal->Index) {
        case 0: return kGateObjDestination;
        case 1: return kGateObjKeyboard;
        case 2: return kGateObjPercent;
        case 3: return GateObjectSends(*Kanal) ? kGateObjData : 0;
        default: return 0;
        }
    }
    switch (Kanal->ObjType) {
    case kGateObjDestination: return kGateMsgState;
    case kGateObjKeyboard: return kGateMsgButtons;
    case kGateObjPercent: return GateObjectSends(*Kanal) ? kGateMsgPercent : -1;
    case kGateObjData: return GateObjectSends(*Kanal) ? kGateMsgData : -1;
    default: return -1;
    }
}

std::string TTOLKElementPCB::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                 int32_t DataLength) {
    return GateEmulatorStateText(Kanal, LastMsgData, DataLength).value_or("?");
}

int32_t TTOLKElementPCB::GenerujCfgProGrafiku(const TTOLKObject* Kanal) const {
    return Kanal && Kanal->ObjType == kGateObjData ? kDataPanelCode : -1;
}
