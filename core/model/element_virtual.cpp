// Base behaviour of the element's virtual operations: what a device of a family that
// overrides nothing does.
#include <algorithm>
#include <stdexcept>

#include "core/model/element.h"
#include "core/model/element_services_port.h"
#include "core/model/firmware_flags.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/setup/uni_sens_grafika.h"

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

int32_t TTOLKElement::GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) {
    if (!Ctx().workspacePort().MainOnline() || !selObject || !DbgFcnOn()) return -1;
    return Ctx().elementServicesPort().PopupAddCmd(poc, "Get object state", "00");
}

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

namespace {

// The channel number (index + 1) of Kanal when its output bit is set in the mask, else 0.
int32_t ChannelHit(const TTOLKObject* Kanal, uint32_t mask) {
    return Kanal && Kanal->Index >= 0 && Kanal->Index < 8 && ((mask >> Kanal->Index) & 1) ? Kanal->Index + 1 : 0;
}

// Items of a variable-set priority: what each of the four states sets.
std::string VariableSetItems(uint32_t b10, uint32_t b11) {
    std::string items;
    for (int k = 0; k < 4; ++k) {
        const bool on = (b11 >> (3 - k)) & 1;
        const bool off = (b11 >> (7 - k)) & 1;
        if (k) items += "/";
        items += on && !off ? std::to_string(b10 & 0xF) : off && !on ? "0" : "-";
    }
    return items;
}

}  // namespace

int32_t TTOLKElement::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                std::string& PopisFunkce) {
    if (!Snimac || Snimac->GetMsgType() == 15) return -1;
    auto b = [Snimac](int32_t i) { return Snimac->GetRecData(i, 0xFF); };
    const uint32_t fnc = b(8);
    if (fnc == 1) {
        PopisFunkce = LngText(lngSoubor, "TxFnc01");
        if (b(15) == 0xF8) PopisFunkce += " {8xID}";
        else if (b(15) == 0xFC) PopisFunkce += " {4xID}";
        else if (b(15) == 0xFE) PopisFunkce += " {2xID}";
        if (!Snimac->IsDeviceFWParam(fwRetr, fwRetr)) return 0;
        int32_t v = static_cast<int32_t>((b(9) << 16) | (b(10) << 8) | b(11));
        if ((v & 0xC30000) != 0x420000 && (v & 0xC30000) != 0x410000) return 0;
        if ((v & 0xFFFF) == 0 && Snimac->Prvek && Snimac->Prvek->MemBase.ByteCount() >= 32) {
            v = Ctx().elementServicesPort().GetRetrID(*this, false, -1);
            if (((v >> 22) & 3) != 1) {
                PopisFunkce += " (" + LngText(nullptr, "RetrSens/RetrIsDisabled") + ")";
                v = 0;
            }
        }
        if ((v & 0xFFFF) != 0) PopisFunkce += " (" + Ctx().elementServicesPort().RetrConfigToText(v, true) + ")";
        return 0;
    }
    if (SnimacOBJ) {
        TTOLKElement* sensDevice = SnimacOBJ->Parent ? SnimacOBJ->Parent : this;
        PopisFunkce = sensDevice->DejVstupPopis(SnimacOBJ, Snimac);
    }
    PopisFunkce += " -> ";
    const std::string priority = LngText(lngSoubor, "SensPriority/Priority");
    const std::string t = " (T:" + std::to_string(b(9)) + ")";
    switch (fnc) {
    case 0:
        if (Snimac->GetMsgType() == 13) {
            PopisFunkce = LngText(nullptr, "DestSens/TxFnc01");
            if (!(b(3) & 0x10)) PopisFunkce += " (" + LngText(nullptr, "DestSens/DestAckDisabled") + ")";
            if (!Kanal) return 0;
            return ChannelHit(Kanal, b(7)) ? Kanal->Index + 1 : 1;
        }
        PopisFunkce = "-";
        return 0;
    case 5:
        PopisFunkce += priority + " (T:" + std::to_string(b(9)) + "): " +
                       (b(10) ? LngText(lngSoubor, "SensPriority/Set") : LngText(lngSoubor, "SensPriority/Clear")) +
                       " (R:" + std::to_string(b(10)) + ")";
        return ChannelHit(Kanal, b(7));
    case 6:
        PopisFunkce += priority + " (T:" + std::to_string(b(9)) + "): " + LngText(lngSoubor, "SensPriority/SetClear") +
                       " (R:" + std::to_string(b(10)) + ")";
        return ChannelHit(Kanal, b(7));
    case 7: PopisFunkce += priority + t; return 0;
    case 12:
    case 13:
    case 14:
    case 15:
        PopisFunkce += priority + " (T:" + std::to_string(b(9)) + "): " + " Variable set" + "[" +
                       std::to_string(b(10) >> 4) + "]" + " (R:" + VariableSetItems(b(10), b(11)) + ")";
        return ChannelHit(Kanal, b(7));
    default: PopisFunkce.clear(); return -1;
    }
}

std::string TTOLKElement::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!ATxRec) return "(!1)";
    const int32_t id = ATxRec->GetID();
    if (Kanal) {
        if (id != Kanal->ID) return "(mismatched ID!)";
        const int32_t channelType = (Kanal->Parent ? Kanal->Parent : this)->DejTyp(Kanal, false);
        const int32_t recordType = ATxRec->GetMsgType();
        if (channelType == 15 || recordType == 15) return "(objlink type!)";
        if (channelType != recordType) return "(mismatched type!)";
    }
    if (((id >> 16) & 0xFF) == 0x04) {
        if (id != 0x040000) return "?";
        try {
            return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, 2048, "Base/SensLFB/LFB0000/");
        } catch (const std::exception&) {
            return {};
        }
    }
    if (!Ctx().appSetup.Service) return "?";
    return Hex(static_cast<uint32_t>(ATxRec->GetMsgType()), 1) + "/" + Hex(ATxRec->GetRecData(4, 0xFF), 2) +
           Hex(ATxRec->GetRecData(5, 0xFF), 2) + Hex(ATxRec->GetRecData(6, 0xFF), 2);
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

int32_t TTOLKElement::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                         int32_t /*UserLevel*/) {
    if (!ASensObj || ASensObj->Index != -1000) return 1;
    TTOLKElement* device = ASensObj->Parent ? ASensObj->Parent : this;
    try {
        device->SensGraphics.reset();
        std::unique_ptr<TUniSensGrafika> panel = Ctx().sensPanelPort().Create(PPanel, ATxRec, ASensObj);
        if (!panel) return 1;
        panel->SetSensType(2048, "Base/SensLFB/LFB0000/");
        device->SensGraphics = std::move(panel);
        device->SensGraphics->Show(0);
    } catch (const std::exception&) {
        // A panel that cannot be built leaves the dialog without it.
    }
    return 1;
}

int32_t TTOLKElement::UvolniSnimacPanel() {
    SensGraphics.reset();
    return 0;
}

int32_t TTOLKElement::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    uint8_t* d = ATxRec ? ATxRec->Data() : nullptr;
    if (!ASensObj || !d) return 0;
    d[0] = static_cast<uint8_t>(ASensObj->ID >> 16);
    d[1] = static_cast<uint8_t>(ASensObj->ID >> 8);
    d[2] = static_cast<uint8_t>(ASensObj->ID);
    d[3] = 0x80;
    d[4] = ASensObj->ObjType == 97 ? 8 : ASensObj->ObjType == 98 ? 12 : 15;
    d[5] = 0;
    d[6] = 0;
    return 1;
}
