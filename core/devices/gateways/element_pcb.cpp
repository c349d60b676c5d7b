// The IP gateway's names, object types, texts and picture.
#include "core/devices/gateways/element_pcb.h"

#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kLabelDeviceType = 63;
constexpr int32_t kLabelDeviceInfo = 255;
// Labels from this base up stand for the bare object names: subtracting it gives the object index,
// so 258 is object 2 without the device prefix that label 2 asks for.
constexpr int32_t kLabelObjectTexts = 256;
constexpr int32_t kGateObjects = 4;

// A gateway with a single destination object of a fixed configuration.
constexpr int32_t kFamilyFixedDest = 0xF80000;
constexpr const char* kFixedDestinationCfg = "4DD80D00";

// Display code of the data transmitter's link panel (data group).
constexpr int32_t kDataPanelCode = 0x0313130E;

// Events of CheckAdvanceFnc this family answers.
constexpr int32_t kEvCreated = 1;
constexpr int32_t kEvProjectRead = 11;

}  // namespace

TTOLKElementPCB::TTOLKElementPCB(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKGatewayTransmitter(AlngSoubor, nEct) {}

// Index 1 gives the stored address without its port: the text of object 0's address sub-channel is
// cut at the first colon, so "host:port" gives "host". Without a colon, find returns npos and the
// whole text is kept; without the sub-channel the answer is empty.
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
    // PreAuto implies PreEn. Raising it here, ahead of the branches, lets the base class calls and
    // WithDevicePrefix see the same pair of flags.
    if (PreAuto) PreEn = true;
    // Negative labels, 4 to 62 and 255 belong to the base class. Because negatives leave here, the
    // later test against kGateObjects needs no lower bound before it uses the label as an object
    // index.
    if (LabelID < 0 || (LabelID >= kGateObjects && LabelID < kLabelDeviceType) || LabelID == kLabelDeviceInfo)
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (LabelID == kLabelDeviceType) {
        const int32_t family = GetFC(0xFF0000);
        // Index 106 means source 10, part 6: bits 16-23 of the packed value, which hold the
        // hardware type. The zero mask leaves it uncut.
        if (family >= kFamilyIP && family <= kFamilyIP2) return GetHwTypeString(static_cast<int32_t>(GetAppValue(106, 0)));
        if (family == 0xE20000 || (family >= 0xF00000 && family <= 0xFB0000))
            return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
        return TextDef("Gatix/Info/DeviceTypeDef", "Radio gateway");
    }
    if (LabelID < kGateObjects) return WithDevicePrefix(ObjectName(LabelID), Popis, PreEn, PreAuto);
    if (LabelID >= kLabelObjectTexts && LabelID < kLabelObjectTexts + kGateObjects)
        return ObjectName(LabelID - kLabelObjectTexts);
    // Labels 64 to 254 and those from 260 up end here.
    return "?";
}

// The base class handles the event first and its result is returned unchanged; the two branches
// add side effects but do not alter the answer.
int32_t TTOLKElementPCB::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    const int32_t result = TTOLKElement::CheckAdvanceFnc(events, EvIndex);
    if (events == kEvProjectRead && GetFC(0xFF0000) == kFamilyFixedDest && !(IDwithFC() & 0x8000)) {
        // The count must be set before CheckObjectCount works from it, and object 0 is looked up
        // afterwards because the fixed configuration goes into it.
        ObjNum = 1;
        CheckObjectCount(true, true, false);
        if (TTOLKObject* o = ObjectOfIndex(0)) o->ReplaceConfigByStr(kFixedDestinationCfg, msRead);
    } else if (events == kEvCreated) {
        // Mode 0 writes the address when object 0 has no address sub-channel yet, so one that is
        // already stored is not replaced.
        TryGetIPAddrFromRFI(0);
    }
    return result;
}

std::string TTOLKElementPCB::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal || Kanal->ObjType != kGateObjData) return TTOLKGatewayTransmitter::DejVstupPopis(Kanal, ATxRec);
    return SubChannelTag(*Kanal, 0) + TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, GenerujCfgProGrafiku(Kanal), "");
}

// Answers two questions. With ObjMsgType it derives the object type from the index, where 0 means
// none; otherwise it derives the message type from the object's ObjType, where -1 means none.
// Object 2 keeps its percent type even while it does not send and loses just its message type,
// whereas object 3 loses both.
int32_t TTOLKElementPCB::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (ObjMsgType) {
        switch (Kanal->Index) {
        case 0: return kGateObjDestination;
        case 1: return kGateObjKeyboard;
        case 2: return kGateObjPercent;
        case 3: return ObjectSends(*Kanal) ? kGateObjData : 0;
        default: return 0;
        }
    }
    switch (Kanal->ObjType) {
    case kGateObjDestination: return kGateMsgState;
    case kGateObjKeyboard: return kGateMsgButtons;
    case kGateObjPercent: return ObjectSends(*Kanal) ? kGateMsgPercent : -1;
    case kGateObjData: return ObjectSends(*Kanal) ? kGateMsgData : -1;
    default: return -1;
    }
}

std::optional<TTxChannelSens> TTOLKElementPCB::ChannelSens(const TTOLKObject* Kanal) {
    if (Kanal && Kanal->ObjType == kGateObjData) return TTxChannelSens{GenerujCfgProGrafiku(Kanal), "", std::nullopt};
    return TTOLKGatewayTransmitter::ChannelSens(Kanal);
}

std::string TTOLKElementPCB::PictureFile() {
    const int32_t family = GetFC(0xFF0000);
    const bool ip = family >= kFamilyIP && family <= kFamilyIP2;
    return TUniSensGrafika::GetDefImgFile(ip ? ID & ~0x10000 : ID, false, static_cast<int32_t>(GetAppValue(106, 0)));
}

// The input text and ChannelSens take their panel code from here, so both describe the data object
// with the same code.
int32_t TTOLKElementPCB::GenerujCfgProGrafiku(const TTOLKObject* Kanal) const {
    return Kanal && Kanal->ObjType == kGateObjData ? kDataPanelCode : -1;
}
