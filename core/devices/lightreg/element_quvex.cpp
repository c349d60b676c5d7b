/*
 * Adapts the second-generation regulator class to this device: it names the objects, adjusts the
 * firmware flags for IDs in the 0x1C range and decides which objects may be linked. For a link,
 * DejTyp gives the message type an object sends, KompatibilniTyp accepts or refuses that type for
 * the receiving object, and NewSens builds the record. Where the second generation's behaviour is
 * not wanted, a method calls TTOLKElement by name and so steps over TTOLKElementLuvo2. GetFWParams
 * also leaves its result in the element's FWAbleFnc, FWAbleSetup and FWAblePNEdit members.
 */
#include "core/devices/lightreg/element_quvex.h"

#include "core/devices/actor_new_link.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

namespace {

constexpr int32_t kLabelDeviceType = 63;
constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLfbIndexLimit = -999;  // objects below are link-feedback objects
constexpr int32_t kFourChannelFirst = 0x1C0000;
constexpr int32_t kFourChannelLast = 0x1CF000;
constexpr int32_t kRegulatorSensType = 0x3008F04;  // DALI regulators show as the plain ones here
constexpr int32_t kLinkMessageType = 13;

// Firmware flags of the four-channel devices.
constexpr uint32_t kFlagUsmp = 0x1000000 | 0x800000;
constexpr uint32_t kFlagUsmpOn = 0x800000;
constexpr uint32_t kFlagPriorityGroup = 0x800;
constexpr uint32_t kFlagRetr = 0x200;
constexpr uint32_t kSetupNever = 0x40 | 0x08 | 0x80;
constexpr uint32_t kSetupDebugOnly = 0x01 | 0x20 | 0x2000 | 0x4000 | 0x8000;

// Both ends are inclusive and expect an ID with its low 12 bits cleared: 0x1CFABC becomes 0x1CF000
// and still belongs, while an uncleared 0x1CFABC would fall outside.
bool InFourChannelRange(int32_t block) { return block >= kFourChannelFirst && block <= kFourChannelLast; }

}  // namespace

TTOLKElementQuvex::TTOLKElementQuvex(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKElementLuvo2(AlngSoubor, nEct) {}

bool TTOLKElementQuvex::IsFourChannel() const { return InFourChannelRange(GetFC(0xFFF000)); }

// Starts from the common element's flags and changes them only for IDs in the four-channel range;
// other IDs keep them as they come, but the members below are written for both.
uint32_t TTOLKElementQuvex::GetFWParams(bool UpdateData) {
    uint32_t flags = TTOLKElement::GetFWParams(UpdateData);
    if (InFourChannelRange(GetFC(0xFF8000) & 0xFFF000)) {
        // Protocol 10 sets both bits, 0x1800000. Without debug functions the 0x800000 bit is taken
        // away again below, so 0x1000000 alone remains; the clearing therefore has to come after
        // this line.
        if (GetProtocolVersion() >= 10) flags |= kFlagUsmp;
        flags |= kFlagPriorityGroup;
        FWAbleSetup &= ~kSetupNever;
        if (DbgFcnOn()) {
            flags |= kFlagRetr;
        } else {
            flags &= ~(kFlagRetr | kFlagUsmpOn);
            FWAbleSetup &= ~kSetupDebugOnly;
        }
    }
    FWAbleFnc = flags;
    FWAblePNEdit = 0;
    return flags;
}

std::string TTOLKElementQuvex::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID == kLabelDeviceType || LabelID == kLabelDeviceInfo) {
        if (!IsFourChannel()) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
        return NazevLngFC(Popis, ID, true, true, LabelID == kLabelDeviceInfo ? "info" : "");
    }
    if (LabelID >= 0 && LabelID <= 7) {
        // The objects are named by their type; stored labels do not count here.
        std::string text = "?";
        switch (LabelID) {
            case 0: text = LngText(lngSoubor, "Luvo/Info/ObjTypePir"); break;
            case 1: text = LngText(lngSoubor, "Luvo/Info/ObjTypeLight"); break;
            case 2: text = LngText(lngSoubor, "Luvo/Info/ObjTypeRegli"); break;
            case 7: break;
            // Index 2 is the regulator without a number, so numbering goes on from there: index 3
            // gives "2" and index 6 gives "5", unless the object is a DALI controller, which gets
            // its own type name.
            default: {
                const TTOLKObject* o = ObjectOfIndex(LabelID);
                if (o && DejTyp(o, true) == kObjDaliController) text = LngText(lngSoubor, "OBJTypes/OBJType08name");
                else text = LngText(lngSoubor, "Luvo/Info/ObjTypeRegli") + " " + std::to_string(LabelID - 1);
            }
        }
        // Label -1 asks the common element for the prefix, with both prefix switches off so that
        // the prefix does not get one of its own.
        if (PreAuto || PreEn) text = TTOLKElement::Nazev(-1, Popis, false, false) + " - " + text;
        return text;
    }
    // The channels' descriptions (the trees' and grids' object info) are the second generation's:
    // the PIR, the light sensor, "Regulator [n]" and the DALI controller's type; a bare "?" there
    // would read as a description the device gave.
    if (LabelID > kLabelDeviceInfo) return TTOLKElementLuvo2::Nazev(LabelID, Popis, PreEn, PreAuto);
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

TTOLKTxRec* TTOLKElementQuvex::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    // The record may be null, and this test has to precede any use of it. Only a PIR receiver gets
    // the two preset bytes; other receivers keep the record as NewActorTxRec made it.
    if (!record || Vystup->ObjType != kObjPir) return record;
    if (uint8_t* d = record->Data()) {
        d[8] = 0x60;  // EXCITE
        d[9] = 0xC0;
    }
    return record;
}

int32_t TTOLKElementQuvex::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenLinkEditor(TxRec, SensObj, false);
}

int32_t TTOLKElementQuvex::Nastaveni(bool Online, int32_t ObjIndex) {
    // A non-zero code from the common check ends the call before a dialog opens. After that, the
    // own dialog's result is final unless it is kOpenLuvo2Setup, which opens the dialog registered
    // under ectLuvo2 for this same element.
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    const int32_t result = Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
    if (result != kOpenLuvo2Setup) return result;
    return Ctx().settingsDialogs.Open(ectLuvo2, *this, Online, ObjIndex);
}

// Answers two questions. With ObjMsgType it returns the object's own type, or 96 for a type not
// listed here; without it, the message type the object sends, where -1 means that it sends
// nothing.
int32_t TTOLKElementQuvex::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    const int32_t type = Kanal->ObjType;
    if (ObjMsgType) {
        const bool own = type == kObjDaliController || type == kObjRegulator || type == kObjDaliRegulator ||
                         type == kObjPir || type == kObjLight;
        return own ? type : 96;
    }
    // The limit itself is excluded: index -1000 is a link-feedback object, -999 is not. Its type
    // sits in configuration byte 2, so at least three bytes are needed.
    if (Kanal->Index < kLfbIndexLimit) return Kanal->MemConfig.size() > 2 ? Kanal->MemConfig[2] : -1;
    // Only the PIR transmits, and only when it is set to send its state.
    if (type == kObjPir && Kanal->IsObjConfigSet(0x90, 0x90)) return 2;
    return -1;
}

bool TTOLKElementQuvex::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!Kanal || !InKanal) return false;
    // The sender's element decides the type, because each device class can override DejTyp; an
    // object without a parent answers for itself. A result of -1 fails both tests below, so an
    // object that sends nothing cannot be linked.
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    if (type == kLinkMessageType) return true;
    return Kanal->ObjType == kObjPir && type >= 0 && type <= 7;
}

int32_t TTOLKElementQuvex::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                              int32_t UserLevel) {
    return BuildSensPanel(PPanel, ASensObj, ATxRec, UserLevel, kRegulatorSensType);
}

// These forwards look redundant but are not: removing one would let the TTOLKElementLuvo2 override
// take effect for this device.
std::string TTOLKElementQuvex::GetDebugCFGMEMString() { return TTOLKElement::GetDebugCFGMEMString(); }
uint32_t TTOLKElementQuvex::GetTreeDeviceType() { return TTOLKElement::GetTreeDeviceType(); }
void TTOLKElementQuvex::BaseMemNumbersUpdate() { TTOLKElement::BaseMemNumbersUpdate(); }
std::string TTOLKElementQuvex::ObjDefName(int32_t LabelID, const std::string& rdName) {
    return TTOLKElement::ObjDefName(LabelID, rdName);
}
TTOLKPlace* TTOLKElementQuvex::GetUmisteni(int32_t LabelID, bool DecodeData) {
    return TTOLKElement::GetUmisteni(LabelID, DecodeData);
}
int32_t TTOLKElementQuvex::GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) {
    return TTOLKElement::GetPopupCmdForObj(poc, selObject);
}
int32_t TTOLKElementQuvex::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    return TTOLKElement::CheckAdvanceFnc(events, EvIndex);
}
