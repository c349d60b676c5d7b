/*
 * Adapts the common element to dimmers and DALI gateways. Family code and firmware version choose
 * the generation, which steers the bytes of a new link, the link editor, the setup dialog, the
 * popup commands and the kind of the configuration memory. GetFWParams derives the capability
 * flags, and KompatibilniTyp later asks for one of them, so they have to be current before
 * transmitters are checked. Names come from user labels where there are some, with DALI addresses
 * or language texts as the fallback.
 */
#include "core/devices/actors/element_dimm1.h"

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/devices/actors/dimm_link_text.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dali_drv_cfg_text.h"
#include "core/devices/dimm_objects.h"
#include "core/model/firmware_flags.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/workspace_port.h"

namespace {

constexpr int32_t kSecondGenerationFirmware = 0x0500;
constexpr int32_t kFamily0To10V = 0x25;
constexpr int32_t kFamilyOneChannel = 0x2A;
constexpr int32_t kFamily1To10V = 0x3F;
// DALI gateway whose odd channels set the colour temperature of the channel before them.
constexpr int32_t kFamilyDaliColour = 0x3B;
// The single-output families whose devices without ID bit 15 get the second-generation setup.
constexpr int32_t kSingleOutputIDs[] = {0x3E0000, 0x3F0000};

// Configuration memory: second firmware version in bytes 2-3, or on family 0x2A the slave
// processor's version in byte 30; from 16 bytes on the channels carry user labels.
constexpr int32_t kFW2VerBytes = 4;
constexpr int32_t kSlaveVersionByte = 30;
constexpr int32_t kLabelledConfigBytes = 16;
constexpr int32_t kLabelledChannels = 4;
// Allocation kind that marks the configuration memory as a list of configuration records.
constexpr int32_t kConfigRecordMemory = 256;
constexpr int32_t kTreeVariant = 100;
// Label IDs of the names: the channels, the device information and the channels' information.
constexpr int32_t kChannelLabels = 8;
constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLabelChannelInfo = 256;

// Link record bytes of a dimmer link.
constexpr int32_t kLevelByte = 9;
constexpr int32_t kLayoutByte = 12;
constexpr uint8_t kFullLevel = 200;
constexpr uint8_t kSecondGenerationLayout = 0xC0;

// Object types of the popup commands' channels.
constexpr int32_t kVoltageChannel = 3;
constexpr int32_t kPowerChannel = 5;
constexpr int32_t kIdentFirmware = 0x0412;

bool IsMultiChannelFamily(int32_t family) {
    switch (family) {
    case 0x05: case 0x28: case 0x29: case 0x32: case 0x33: case 0x38: case 0x39: case 0x3A: case 0x3B: return true;
    default: return false;
    }
}

// Each family here is also in IsMultiChannelFamily, so a second-generation device takes the
// multi-channel branches of Nazev and GetFWParams too; keep that in mind when adding a family.
bool HasSecondGeneration(int32_t family) {
    switch (family) {
    case 0x05: case 0x32: case 0x33: case 0x39: case 0x3A: case 0x3B: return true;
    default: return false;
    }
}

// Whether a link of a second-generation device drives a colour temperature: a colour action,
// else the first output channel it drives.
bool IsColourLink(TTOLKElement& dimmer, const TTOLKTxRec& rec) {
    if (rec.GetRecData(8, 0xF0) == 0xC0) return true;
    // The lowest set bit that belongs to an existing object decides: with outputs 0x06 object 1 is
    // asked and object 2 is not. The loop stops at 8 because the mask is one byte, and an empty
    // mask means no colour link.
    const uint32_t outputs = rec.GetRecData(7, 0xFF);
    for (int32_t i = 0; i < dimmer.ObjNum && i < 8; ++i)
        if (outputs & (1u << i)) return DimmObjIsColor(dimmer.ObjectOfIndex(i));
    return false;
}

}  // namespace

TTOLKElementDimm1::TTOLKElementDimm1(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

bool TTOLKElementDimm1::isDimmDefineV3() const {
    return HasSecondGeneration(Family()) && FWVer >= kSecondGenerationFirmware;
}

bool TTOLKElementDimm1::OpensSetup2() const {
    if (isDimmDefineV3()) return true;
    // The mask keeps bit 15, so 0x3E0000 matches, while a device of the same family with that bit
    // set gives 0x3E8000 and gets the first dialog.
    for (const int32_t single : kSingleOutputIDs)
        if (GetFC(0xFF8000) == single) return true;
    return false;
}

bool TTOLKElementDimm1::NamesItsChannels() const { return IsMultiChannelFamily(Family()); }

uint32_t TTOLKElementDimm1::GetFWParams(bool UpdateData) {
    // The common element's flags are the starting point; the family branches add to them or clear
    // some, and the result is both stored in FWAbleFnc and returned.
    uint32_t f = TTOLKElement::GetFWParams(UpdateData);
    const std::vector<uint8_t>& cfg = MemConfig.Mem;
    const int32_t family = Family();
    if (IsMultiChannelFamily(family)) {
        if (MemConfig.ByteCount() >= kFW2VerBytes) {
            // High byte first: bytes 0x05 and 0x02 give 0x0502.
            FW2Ver = (cfg[2] << 8) | cfg[3];
            f |= fwVersion2Known;
        }
        const int32_t protocol = GetProtocolVersion();
        // KompatibilniTyp accepts types 5 and 6 only with fwUSMAV, so a multi-channel device below
        // protocol 9 refuses those transmitters.
        if (protocol < 9) f &= ~(fwUSMAV | fwUSMAVnew);
        if (FWVer >= kSecondGenerationFirmware) f |= fwPriorityM;
        if (FWVer >= 0x0502) f |= fwUSMPOn;
        if (protocol >= 10) f |= fwMultiObjCmd;
    } else if (family == kFamily0To10V) {
        if (FWVer >= 0x0408) f |= fwUSMPOn;
    } else if (family == kFamily1To10V) {
        f |= fwUSMPOn;
    } else if (family == kFamilyOneChannel && MemConfig.ByteCount() > kSlaveVersionByte) {
        // A version byte of 0x12 becomes 0x0120; reading index 30 needs at least 31 bytes, hence
        // the strict comparison above.
        FW2Ver = cfg[kSlaveVersionByte] << 4;
        f |= fwVersion2Known;
    }
    FWAbleFnc = f;
    return f;
}

std::string TTOLKElementDimm1::GetDebugCFGMEMString() {
    std::string text = TTOLKElement::GetDebugCFGMEMString();
    if (MemConfig.ByteCount() > 15) {
        std::string driver;
        DaliDrvCfgMemDebugStr(*this, driver);
        if (!driver.empty()) text = driver;
    }
    return text;
}

uint32_t TTOLKElementDimm1::GetTreeDeviceType() {
    uint32_t type = TTOLKElement::GetTreeDeviceType();
    // Variant 100 devices form their own group in the trees.
    if (FWVar == kTreeVariant) type |= static_cast<uint32_t>(kTreeVariant) << 24;
    return type;
}

std::string TTOLKElementDimm1::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // Negative labels and 8..255 belong to the common element, 0..7 are channels, 256..263 the
    // information of objects 0..7 (258 is object 2), and anything higher gives an empty name.
    if (!NamesItsChannels() || LabelID < 0 || (LabelID >= kChannelLabels && LabelID <= kLabelDeviceInfo))
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (LabelID < kChannelLabels) return ChannelName(LabelID, Popis, PreEn, PreAuto);
    if (LabelID < kLabelChannelInfo + kChannelLabels) {
        const int32_t objIndex = LabelID - kLabelChannelInfo;
        if (DejTypIndex(objIndex, true) == kDaliControllerType) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
        return TDALIAC(this).GetDAbyAppCh(objIndex, 3);
    }
    return {};
}

std::string TTOLKElementDimm1::ChannelName(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (DejTypIndex(LabelID, true) == kDaliControllerType) {
        // Unlike the channels below, the controller object gets the device name in front for
        // PreAuto as well as PreEn. Nazev(-1) goes straight to the common element, so this call
        // back into Nazev cannot loop.
        std::string text = LngText(lngSoubor, "OBJTypes/OBJType08name");
        if (PreAuto || PreEn) text = Nazev(-1, Popis, false, false) + " - " + text;
        return text;
    }
    if (MemConfig.ByteCount() < kLabelledConfigBytes || LabelID >= kLabelledChannels)
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // The label is fetched without description or device name, so that an empty result can be
    // noticed and replaced; the device name goes in front only afterwards.
    std::string text = TTOLKElement::Nazev(LabelID, false, false, PreAuto);
    if (text.empty() && Popis) text = UnlabelledChannelName(LabelID, PreAuto);
    if (PreEn) text = Nazev(-1, Popis, false, false) + " - " + text;
    return text;
}

std::string TTOLKElementDimm1::UnlabelledChannelName(int32_t LabelID, bool PreAuto) {
    if (Family() != kFamilyDaliColour) return LngChannelName(LabelID);
    // Channel 1 borrows the label of channel 0 and adds the colour suffix; when channel 0 has no
    // label either, it falls through to the address form used by the even channels.
    if (LabelID % 2 == 1) {
        const std::string level = TTOLKElement::Nazev(LabelID - 1, false, false, PreAuto);
        if (!level.empty()) return level + TDALIAC::GetColorOrDAPCString(true, 3);
    }
    const std::string address = TDALIAC(this).GetDAbyAppCh(LabelID, 0);
    return address.empty() ? LngChannelName(LabelID) : LngChannelName(LabelID) + " - " + address;
}

int32_t TTOLKElementDimm1::GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) {
    // The common element runs before the checks. Its result is what objects other than output
    // channels return, while an offline port or a missing object gives -1 whatever it answered.
    int32_t result = TTOLKElement::GetPopupCmdForObj(poc, selObject);
    if (!Ctx().workspacePort().MainOnline() || !selObject) return -1;
    const int32_t type = DejTyp(selObject, true);
    if (type < kVoltageChannel || type > kPowerChannel) return result;
    // A full record refuses a command; the result stays that of the last command stored.
    auto add = [&](const std::string& title, const std::string& command) {
        const int32_t index = poc.AddCmd(title, command, selObject);
        if (index >= 0) result = index;
    };
    if (type == kVoltageChannel && FWVer >= kIdentFirmware) {
        const std::string ident = LngText(lngSoubor, "Dimm/Control/CmdIdent");
        add(ident + " (10s; 10% <--> 100%)", "060F0ADE14C80A");
        add(ident + " (10s; 0% <--> 100%)", "060F0ADE00C80A");
    } else if (BetaFcnOn()) {
        // Voltage channels below firmware 0x0412 get here too, as the test above needs both
        // conditions.
        add(LngText(lngSoubor, "Dimm/Control/CmdFlashOut"), "0107");
    }
    // Set output: length, command, level and ramp byte.
    const std::string setOutput = isDimmDefineV3() ? "0303" : "0321";
    const std::string title = LngText(lngSoubor, "Dimm/Control/CmdSetOutput");
    // On a second-generation device this makes "0303C822": three bytes follow, command 03, level
    // 0xC8 = 200, ramp byte 0x22.
    add(title + " (100%)", setOutput + "C822");
    const uint32_t minimum = selObject->GetCfgValue(4, 1, 0xFF, 0);
    // A configured minimum of 0 is the same level as the 0% entry, so it gets none of its own; 20
    // gives the level "14".
    if (minimum > 0) add(title + " (MIN)", setOutput + ByteToHex2(static_cast<uint8_t>(minimum)) + "22");
    add(title + " (0%)", setOutput + "0011");
    return result;
}

TTOLKTxRec* TTOLKElementDimm1::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    if (uint8_t* d = record->Data()) {
        d[kLevelByte] = kFullLevel;
        if (isDimmDefineV3()) d[kLayoutByte] = kSecondGenerationLayout;
    }
    return record;
}

int32_t TTOLKElementDimm1::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    if (!TxRec || !SensObj) return -1;
    if (!isDimmDefineV3()) return OpenActorLinkEditor(kDimmLinkEditor, *this, TxRec, SensObj);
    // The output mask refers to the objects of the record's own element, so those are examined;
    // this element stands in when the record names none.
    TTOLKElement& Prvek = TxRec->Prvek ? *TxRec->Prvek : *this;
    const char* kind = IsColourLink(Prvek, *TxRec) ? kDimm2ColorLinkEditor : kDimm2LinkEditor;
    return OpenActorLinkEditor(kind, *this, TxRec, SensObj);
}

int32_t TTOLKElementDimm1::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    TTOLKElement::CheckAdvanceFnc(events, EvIndex);
    // The kind is only ever raised, so a value of 256 or more stays. The common element's return
    // value is dropped in favour of 0.
    if (isDimmDefineV3() && MemConfig.DataAllocType < kConfigRecordMemory) MemConfig.DataAllocType = kConfigRecordMemory;
    return 0;
}

int32_t TTOLKElementDimm1::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    // OpensSetup2 is also true for single-output families, so v3 is passed separately to tell the
    // dialog which of the two cases it has.
    const bool v3 = isDimmDefineV3();
    const TSetupDialogKind kind = OpensSetup2() ? TSetupDialogKind{kSetup2Form, true, v3} : TSetupDialogKind{kSetupForm};
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex, kind);
}

int32_t TTOLKElementDimm1::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce,
                         [this](const TTOLKTxRec& rec) { return DimmFunctionText(rec, lngSoubor); });
}

bool TTOLKElementDimm1::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    // The transmitter's own element classifies its object when there is one; a relay channel that
    // sends its power answers 6 there and so depends on fwUSMAV.
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 7: case 13: return true;
    case 5: case 6: return IsFWParam(fwUSMAV, 0);
    default: return false;
    }
}
