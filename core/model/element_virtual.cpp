// Base behaviour of the element's virtual operations: what a device of a family that
// overrides nothing does.
#include <algorithm>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

}  // namespace

std::string TTOLKElement::TreeCacheGenText(int32_t& nImageIndex) {
    nImageIndex = (TreeCacheType & 0x8000) ? 19 : 21;
    return Nazev(-1, true, false, false);
}

bool TTOLKElement::TreeCacheUpdate(int32_t nMode) {
    if (nMode == -2) return TEIOClass::TreeCacheUpdate(nMode);
    // The refresh of the device's and its objects' nodes comes with the device trees.
    return false;
}

std::string TTOLKElement::GetDebugCFGMEMString() { return {}; }

std::string TTOLKElement::GetDeviceString(int32_t strIndex, int32_t /*iStrMode*/) {
    // Index 1 (network address) is given by the families of devices reached over TCP.
    if (strIndex != 2) return {};
    std::string address = GetDeviceString(1, 0);
    if (address.empty()) return {};
    address = address.substr(0, address.find(':'));
    return "TCP " + address + ":9500," + Nazev(-1, true, false, false);
}

uint32_t TTOLKElement::GetTreeDeviceType() { return static_cast<uint32_t>(GetFC(0xFF8000)) & 0xFF8000u; }

uint32_t TTOLKElement::GetMemReadOnlySize(int32_t MemID) {
    switch (MemID) {
    case kMemBase: return 27;
    case kMemOBJ:
    case kMemScene:
    case kMemServis: return static_cast<uint32_t>(GetMemSize(MemID, 0));
    default: return 0;
    }
}

// The developer's "Get object state" command comes with the popup command record.
int32_t TTOLKElement::GetPopupCmdForObj(TTOLKPopupObjCmd& /*poc*/, TTOLKObject* /*selObject*/) { return -1; }

TTOLKTxRec* TTOLKElement::NewSens(TTOLKObject* /*Vystup*/, TTOLKObject* /*Vstup*/) { return nullptr; }

int32_t TTOLKElement::SensEdit(TTOLKTxRec* /*TxRec*/, TTOLKObject* /*SensObj*/) { return -1; }

// Replacing IDs in link records comes with the link memory.
int32_t TTOLKElement::ReplaceIDinLink(TTOLKReplaceIDSetup& /*aReplaceSetup*/) { return 0; }

int32_t TTOLKElement::CheckAdvanceFnc(int32_t /*events*/, int32_t /*EvIndex*/) { return 0; }

int32_t TTOLKElement::Nastaveni(bool Online, int32_t /*ObjIndex*/) {
    bool online = Online;
    return NastaveniEx(online, true);
}

int32_t TTOLKElement::NastaveniEx(bool& Online, bool RqStateObj) {
    GetFWParams(true);
    if (Online && (IsVirtualDevice() || !IsRCAvailable())) Online = false;
    std::string reasons;
    if (MemBase.Length < 24) reasons += "\rNení načtena základní pamět přístroje! Not loaded base memory device!";
    int i = 1;
    for (const TTOLKObject* o = Objects.get(); o; o = o->Next(), ++i) {
        const std::string n = std::to_string(i);
        if (o->MemConfig.size() < 2)
            reasons += "\rNení načteno nastavení kanálu " + n + "!" + "Not Loaded setting channel " + n + "!";
        if (RqStateObj && o->MemState.empty())
            reasons += "\rNení načten stav kanálu " + n + "!" + "Not loaded state of channel " + n + "!";
    }
    if (CMDIState == stCMDILogin || CMDIState == stCMDILogout || CMDIState == stCMDIConnect)
        reasons += "\rProbíhá komunikace s přístrojem! Now there is communication with the device!";
    if ((CMDIState == stCMDILost || CMDIState == stCMDIActiveMenu) && Online) CMDIState = stCMDIOff;
    if (reasons.empty()) return 0;
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
        "Nelze otevřít nastavení protože (Unable to open settings because): " + reasons, "", MB_OK));
    return 2;
}

// Texts of link functions and inputs come with the link texts of the device.
int32_t TTOLKElement::DejSnimac(TTOLKTxRec* /*Snimac*/, TTOLKObject* /*SnimacOBJ*/, TTOLKObject* /*Kanal*/,
                                std::string& /*PopisFunkce*/) {
    return -1;
}

std::string TTOLKElement::DejVstupPopis(TTOLKObject* /*Kanal*/, TTOLKTxRec* ATxRec) {
    if (!ATxRec) return "(!1)";
    return "?";
}

std::string TTOLKElement::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                              int32_t DataLength) {
    if (!Kanal || DataLength == 0) return "?";
    if (DataLength == -1) {
        if (LastMsgData.empty()) return "?";
        DataLength = LastMsgData[0] + 1;
    }
    DataLength = std::min({DataLength, 50, static_cast<int32_t>(LastMsgData.size())});
    if (DataLength <= 5 || !DbgFcnOn()) return "?";
    const int32_t type = Kanal->DejTyp(false);
    if (type < 0 || type > 14 || type != (LastMsgData[1] & 0x8F)) return "?";
    std::string s = "(";
    for (int32_t i = 6; i < DataLength; ++i) s += Hex(LastMsgData[static_cast<size_t>(i)], 2);
    return s + ")";
}

bool TTOLKElement::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    TTOLKElement* outDevice = Kanal && Kanal->Parent ? Kanal->Parent : this;
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    return outDevice->IsUSMCompatibleMsgType(type);
}

// The link-condition panel of the device's own pseudo transmitter comes with the setup framework.
int32_t TTOLKElement::GenerujSnimacPanel(TPanelHost* /*PPanel*/, TTOLKObject* /*ASensObj*/, TTOLKTxRec* /*ATxRec*/,
                                         int32_t /*UserLevel*/) {
    return 1;
}

int32_t TTOLKElement::UvolniSnimacPanel() { return 0; }

int32_t TTOLKElement::ZapisSnimacData(TTOLKObject* /*ASensObj*/, TTOLKTxRec* /*ATxRec*/) { return 0; }
