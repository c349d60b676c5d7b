// Base behaviour of the element's virtual operations: what a device of a family that
// overrides nothing does.
#include <algorithm>
#include <stdexcept>

#include "core/model/element.h"
#include "core/model/app_mode_flags.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/firmware_flags.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/retranslator_value.h"
#include "core/model/sens_panel_port.h"

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

}  // namespace

// Bit 0x8000 of the cached type chooses between the two device pictures. TreeCacheUpdateLook
// starts from this picture and replaces it only for devices in the search list.
int32_t TTOLKElement::TreeCacheDeviceImage() const { return (TreeCacheType & 0x8000) ? 19 : 21; }

std::string TTOLKElement::TreeCacheGenText(int32_t& nImageIndex) {
    nImageIndex = TreeCacheDeviceImage();
    return Nazev(-1, true, false, false);
}

namespace {

uint32_t PlaceGroups(const TTOLKPlace* place) {
    // The user group is placed eight bits above the default group: groups 3 and 2 give 0x203. A
    // missing place gives 0.
    return place ? place->DefGroup | (static_cast<uint32_t>(place->UserGroup) << 8) : 0;
}

// Tree state of a device from its objects' summary state and its service connection.
int32_t DeviceStateIndex(const TTOLKElement& e) {
    // Devices outside the real list get a fixed state from the first list that holds them, so the
    // order of these tests decides when a device is in more than one.
    if (!e.IsInArray(laReal)) {
        if (e.IsInArray(laVirtual)) return 1;
        if (e.IsInArray(laProject4)) return 4;
        return -1;
    }
    if (e.CMDIMode == 2 || e.CMDIMode == 3) return 2;
    if (e.CMDIMode != 0) return 0;
    const int32_t s = e.LastElementState;
    // The order of the tests matters. Exactly 8 gives 2; then any bit of 0xF0 gives 5, so 0x18 is
    // 5 and not 2. After that the low three bits give 3, as for 0x09, and anything left, such as
    // 0x100, gives 6.
    int32_t state = s <= 0 ? 0 : s == 8 ? 2 : (s & 0xF0) ? 5 : (s & 7) ? 3 : 6;
    // A connection fault replaces what the objects reported, since the user has to see it first in
    // the tree.
    switch (e.CMDIState) {
    case stCMDILost:
    case stCMDINoBaseID:
    case stCMDINotRead:
    case stCMDINotWritten: state = 6; break;
    case stCMDIDeviceLock: state = 11; break;
    case stCMDIActiveMenu: state = 10; break;
    case stCMDIBadPass: state = 9; break;
    default: break;
    }
    return state;
}

}  // namespace

bool TTOLKElement::TreeCacheUpdate(int32_t nMode) {
    // Mode -2 cancels texts still waiting and leaves the rest to the base class. Lower modes are
    // refused, and any other mode refreshes the look and the texts at once.
    if (nMode == -2) {
        treeTextsLater_ = false;
        return TEIOClass::TreeCacheUpdate(nMode);
    }
    if (nMode < -2) return false;
    TreeCacheUpdateLook();
    TreeCacheMakeTexts();
    return true;
}

// Splits the update: pictures and filter data are refreshed now, and the texts wait until
// TreeCacheMakeLateTexts is called. A full update in between makes them and clears the flag.
void TTOLKElement::TreeCacheUpdateTextsLater() {
    TreeCacheUpdateLook();
    treeTextsLater_ = true;
    // Whatever a tree shows of the device is out of date until the texts are made.
    TreeCacheInvalidate(-1);
    for (TTOLKObject* list : {Objects.get(), LFBObjects.get(), VirtObjects.get()})
        for (TTOLKObject* o = list; o; o = o->Next()) o->TreeCacheInvalidate(-1);
}

void TTOLKElement::TreeCacheMakeLateTexts() {
    // Does nothing unless texts are pending, so it may be called repeatedly at little cost.
    if (treeTextsLater_) TreeCacheMakeTexts();
}

// Sets filter data and pictures for the device first and then for its three object lists; texts
// are made separately. The device state worked out here is also the starting point for each
// channel.
void TTOLKElement::TreeCacheUpdateLook() {
    const uint32_t group = GetDeviceGroup();
    const TTOLKPlace* place = GetUmisteni(-1, false);
    TreeCacheSetFilterData(TreeCacheGenPlaceID(group, place), GetTreeDeviceType(), PlaceGroups(place));
    const int32_t deviceState = DeviceStateIndex(*this);
    int32_t image = TreeCacheDeviceImage();
    const bool found = IsInArray(laSearch);
    int32_t state = deviceState;
    // Transmit-only devices are taken out first and get a fixed picture, without looking at the
    // search flags.
    if (found && CMDIMode == cmdiTxOnly) {
        image = 19;
        state = -1;
    } else if (found) {
        // Flags of the device's answer to the search, kept at base memory address 26.
        const uint32_t v = GetMemData(kMemBase, 26, 0, 0xFFFFFFFF);
        uint32_t f = 0;
        // Flag 8 affects only the state, while flags 1, 2 and 4 choose the picture. A value of
        // 0x40000010 sets just flag 8 and gives picture 32 with state 6; 0x00010000 sets flags 1
        // and 2 and gives picture 35 without a state. Any value with flag 4 ends at picture 36.
        if ((v >> 30) == 1) f |= 8;
        if (v & 0x20) f |= 4;
        if (!(v & 0x10)) f |= 2;
        if (v & 0xFF0000) f |= 1;
        image = (f & 7) <= 3 ? 32 + static_cast<int32_t>(f & 7) : 36;
        state = (f & 8) ? 6 : -1;
    }
    TreeCacheSetImage(state, image, -1);

    // The low twelve bits are cleared to make room for the object's own type, so one number can be
    // filtered by device and by object.
    const uint32_t deviceType = TreeCacheType & ~0xFFFu;
    for (TTOLKObject* o = Objects.get(); o; o = o->Next()) {
        const TTOLKPlace* op = GetUmisteni(o->Index, true);
        // Falls back to the place stored in the channel itself, so op is never null below.
        if (!op) op = &o->PlaceData;
        o->TreeCacheSetFilterData(TreeCacheGenPlaceID(group, op), (static_cast<uint32_t>(o->ObjType) & 0xFFF) | deviceType,
                                  PlaceGroups(op));
        int32_t objState = deviceState;
        // Only these summaries are broken down by channel; otherwise the channels share the
        // device's state. If the device is at 3, a channel with state 1 shows 3 and an idle one
        // shows 14; under 5 the idle one shows 15. The CMDIMode test is needed because
        // DeviceStateIndex also returns 2 for modes 2 and 3, without any object state behind it.
        if ((deviceState == 2 && CMDIMode == 0) || deviceState == 3 || deviceState == 5) {
            const int32_t s = o->LastObjectState;
            objState = (s & 0xF0) ? 5 : (s & 7) ? 3 : deviceState == 2 ? 2 : deviceState == 3 ? 14 : 15;
        }
        if (found) o->TreeCacheSetImage(-1, 3, -1);
        else o->TreeCacheSetImage(objState, o->TreeCacheConfigImage(), -1);
    }
    // Objects of these two lists have no place of their own, so they use the device's, and they
    // show no state. Type 15 gets one of two special pictures, but only in the virtual list.
    auto plainObjects = [&](TTOLKObject* first, bool virtualList) {
        for (TTOLKObject* o = first; o; o = o->Next()) {
            o->TreeCacheSetFilterData(TreeCacheGenPlaceID(group, place),
                                      (static_cast<uint32_t>(o->ObjType) & 0xFFF) | deviceType, PlaceGroups(place));
            const bool retranslator = virtualList && o->ObjType == 15;
            const int32_t objImage = !retranslator ? o->TreeCacheConfigImage() : o->IsObjConfigSet(0x80, 0x80) ? 42 : 41;
            o->TreeCacheSetImage(-1, objImage, -1);
        }
    };
    plainObjects(LFBObjects.get(), false);
    plainObjects(VirtObjects.get(), true);
}

void TTOLKElement::TreeCacheMakeTexts() {
    // Cleared first, so a text generator that asks for late texts does not start the work again.
    treeTextsLater_ = false;
    // The generators require an image argument, but its result is ignored here because
    // TreeCacheUpdateLook sets the pictures.
    int32_t image = -1;
    TreeCacheSetText(TreeCacheGenText(image));
    for (TTOLKObject* o = Objects.get(); o; o = o->Next()) o->TreeCacheSetText(o->TreeCacheGenText(image));
    for (TTOLKObject* o = LFBObjects.get(); o; o = o->Next()) o->TreeCacheSetText(o->TreeCacheGenText(image));
    for (TTOLKObject* o = VirtObjects.get(); o; o = o->Next()) {
        // The retranslator object is labelled from the device's current value, so its text has to
        // be made again after that value changes.
        if (o->ObjType == 15) o->TreeCacheSetText(LngText(nullptr, "RetrSens/TxFnc01") + " " + RetrConfigGetString());
        else o->TreeCacheSetText(o->TreeCacheGenText(image));
    }
}

std::string TTOLKElement::GetDebugCFGMEMString() { return {}; }

std::string TTOLKElement::GetDeviceString(int32_t strIndex, int32_t /*iStrMode*/) {
    // Index 1 (network address) is given by the families of devices reached over TCP.
    if (strIndex != 2) return {};
    // Goes through the virtual method again with index 1, so a family that overrides only that one
    // gets this text too. The base version returns empty for index 1, which also ends the call.
    // Any port after the colon is cut off and replaced by 9500.
    std::string address = GetDeviceString(1, 0);
    if (address.empty()) return {};
    address = address.substr(0, address.find(':'));
    return "TCP " + address + ":9500," + Nazev(-1, true, false, false);
}

// Both the query and the result are limited to bits 15-23, leaving the low bits free for object
// types.
uint32_t TTOLKElement::GetTreeDeviceType() { return static_cast<uint32_t>(GetFC(0xFF8000)) & 0xFF8000u; }

// Gives the number of leading bytes that can't be written. In the base memory that is 27, so the
// retranslator value at 29 and the ATSO value at 32 lie in the writable part. Object, scene and
// service memories are read-only over their whole size.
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
    // The command needs a connected program, a selected object and the debugging functions;
    // otherwise -1 reports that nothing was added.
    if (!Ctx().workspacePort().MainOnline() || !selObject || !DbgFcnOn()) return -1;
    return poc.AddCmd("Get object state", "00", selObject);
}

TTOLKTxRec* TTOLKElement::NewSens(TTOLKObject* /*Vystup*/, TTOLKObject* /*Vstup*/) { return nullptr; }

int32_t TTOLKElement::SensEdit(TTOLKTxRec* /*TxRec*/, TTOLKObject* /*SensObj*/) { return -1; }

int32_t TTOLKElement::CheckAdvanceFnc(int32_t /*events*/, int32_t /*EvIndex*/) { return 0; }

namespace {

// A memory, or a channel's settings or state, asked for or coming in: read work of the kernel.
bool ReadAsked(int32_t state) { return state == msPresent || state == msKnown || state == msReading; }

// Whether the session kernel is to read something of the device, or is reading it.
bool ReadComing(const TTOLKElement& device) {
    // The range includes both ends, and memories the device doesn't have are passed over.
    for (int32_t id = kMemBase; id <= kMemDiagLog; ++id)
        if (const TTOLKMem* mem = device.GetMemP(id); mem && ReadAsked(mem->State)) return true;
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (ReadAsked(o->MemConfigState) || ReadAsked(o->MemStateState)) return true;
    return false;
}

}  // namespace

int32_t TTOLKElement::Nastaveni(bool Online, int32_t /*ObjIndex*/) {
    // Works on a copy because NastaveniEx may switch the flag off, and this caller has no way to
    // receive the change.
    bool online = Online;
    return NastaveniEx(online, true);
}

// Collects every obstacle before showing a single message. It returns 0 when the settings may be
// opened and 2 after the message. Online is also an output: it becomes false for a virtual device
// or one that can't be reached remotely.
int32_t TTOLKElement::NastaveniEx(bool& Online, bool RqStateObj) {
    GetFWParams(true);
    if (Online && (IsVirtualDevice() || !IsRCAvailable())) Online = false;
    std::string reasons;
    if (MemBase.Length < 24) reasons += "\rNení načtena základní pamět přístroje! Not loaded base memory device!";
    // A planned device is never read: its channels have no state but the plan's, and waiting for
    // one would keep its setup shut for good.
    const bool planned = IsVirtualDevice() || IsVirtualID(ID);
    // Channels are numbered from 1 by their position in the list, not by their Index.
    int i = 1;
    for (const TTOLKObject* o = Objects.get(); o; o = o->Next(), ++i) {
        const std::string n = std::to_string(i);
        if (o->MemConfig.size() < 2)
            reasons += "\rNení načteno nastavení kanálu " + n + "!" + "Not Loaded setting channel " + n + "!";
        if (RqStateObj && !planned && o->MemState.empty())
            reasons += "\rNení načten stav kanálu " + n + "!" + "Not loaded state of channel " + n + "!";
    }
    // Taken before the communication reason is added, so the hint about waiting for a read depends
    // only on data that is really missing.
    const bool missing = !reasons.empty();
    if (CMDIState == stCMDILogin || CMDIState == stCMDILogout || CMDIState == stCMDIConnect)
        reasons += "\rProbíhá komunikace s přístrojem! Now there is communication with the device!";
    // Lets a lost or menu-blocked session start again, even when no reason was found. It has to
    // come before the SessionRefused test below, which looks at the new state.
    if ((CMDIState == stCMDILost || CMDIState == stCMDIActiveMenu) && Online) CMDIState = stCMDIOff;
    if (reasons.empty()) return 0;
    // Online the kernel reads what the device still owes (a session the lines above may just
    // have let it start again): the user is told so rather than left to think nothing happens.
    if (missing && Online && !SessionRefused(CMDIState) && ReadComing(*this))
        reasons += "\r" + LngText(nullptr, "Messages/SetupWaitsForRead");
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
        "Nelze otevřít nastavení protože (Unable to open settings because): " + reasons, "", MB_OK));
    return 2;
}

namespace {

// The channel number (index + 1) of Kanal when its output bit is set in the mask, else 0.
int32_t ChannelHit(const TTOLKObject* Kanal, uint32_t mask) {
    // Channel index 2 with mask 0x04 gives 3. The range test also keeps the shift within the eight
    // output bits.
    return Kanal && Kanal->Index >= 0 && Kanal->Index < 8 && ((mask >> Kanal->Index) & 1) ? Kanal->Index + 1 : 0;
}

// Items of a variable-set priority: what each of the four states sets.
std::string VariableSetItems(uint32_t b10, uint32_t b11) {
    std::string items;
    for (int k = 0; k < 4; ++k) {
        // The low half of b11 switches states on and the high half off, the first state at the
        // highest bit of each. With b10 0x25 and b11 0x84 the text is "0/5/-/-". A state with both
        // bits set, or neither, shows a dash.
        const bool on = (b11 >> (3 - k)) & 1;
        const bool off = (b11 >> (7 - k)) & 1;
        if (k) items += "/";
        items += on && !off ? std::to_string(b10 & 0xF) : off && !on ? "0" : "-";
    }
    return items;
}

}  // namespace

// Fills PopisFunkce with a description and returns the number of the channel concerned, 0 when
// none is meant, or -1 for a missing record, a record of type 15 or an unknown function.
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
        // The top two bits must be 01, meaning switched on, and bits 16-17 must be 1 or 2. So
        // 0x42344A goes on to be described, while 0x82344A ends here.
        if ((v & 0xC30000) != 0x420000 && (v & 0xC30000) != 0x410000) return 0;
        // Low 16 bits of zero mean the record names no group and number, so the configured value
        // is shown instead. The size test makes sure that the value's bytes are loaded.
        if ((v & 0xFFFF) == 0 && Snimac->Prvek && Snimac->Prvek->MemBase.ByteCount() >= 32) {
            v = GetRetrID(false, -1);
            if (((v >> 22) & 3) != 1) {
                PopisFunkce += " (" + LngText(nullptr, "RetrSens/RetrIsDisabled") + ")";
                // Zero keeps the number from being printed after the note that the retranslator is
                // off.
                v = 0;
            }
        }
        if ((v & 0xFFFF) != 0) PopisFunkce += " (" + RetrConfigToText(v, true) + ")";
        return 0;
    }
    if (SnimacOBJ) {
        // The sensor may belong to another device, and its own family has to describe it.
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
            // A record of type 13 belongs to the device as a whole, so a channel that isn't hit
            // still gives 1 and not 0.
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
    // The high half of byte 10 is printed in square brackets, and its low half is the priority
    // that VariableSetItems shows for the states switched on.
    case 12:
    case 13:
    case 14:
    case 15:
        PopisFunkce += priority + " (T:" + std::to_string(b(9)) + "): " + " Variable set" + "[" +
                       std::to_string(b(10) >> 4) + "]" + " (R:" + VariableSetItems(b(10), b(11)) + ")";
        return ChannelHit(Kanal, b(7));
    // Clears the text already begun, so an unknown function leaves no half-finished description
    // behind.
    default: PopisFunkce.clear(); return -1;
    }
}

std::string TTOLKElement::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!ATxRec) return "(!1)";
    const int32_t id = ATxRec->GetID();
    if (Kanal) {
        // With a channel given, the record must belong to it: first the ID is compared and then
        // the type. The texts in brackets tell which of them failed.
        if (id != Kanal->ID) return "(mismatched ID!)";
        const int32_t channelType = (Kanal->Parent ? Kanal->Parent : this)->DejTyp(Kanal, false);
        const int32_t recordType = ATxRec->GetMsgType();
        // Type 15 is turned away before the comparison, so two sides that are both 15 don't pass
        // as a match.
        if (channelType == 15 || recordType == 15) return "(objlink type!)";
        if (channelType != recordType) return "(mismatched type!)";
    }
    if (((id >> 16) & 0xFF) == 0x04) {
        // Of the IDs whose top byte is 0x04, only 0x040000 itself can be described here; the
        // others give a question mark.
        if (id != 0x040000) return "?";
        try {
            // The text source is optional, and both an absent one and one that throws give an
            // empty text, so a list of sensors can still be shown.
            const TSensInputText& text = Ctx().sensInputText;
            return text ? text(Kanal, ATxRec, 2048, "Base/SensLFB/LFB0000/") : std::string();
        } catch (const std::exception&) {
            return {};
        }
    }
    // The raw form is for service mode only: type 2 with bytes 80 00 00 gives "2/800000".
    if (!Ctx().appModeFlags.Service) return "?";
    return Hex(static_cast<uint32_t>(ATxRec->GetMsgType()), 1) + "/" + Hex(ATxRec->GetRecData(4, 0xFF), 2) +
           Hex(ATxRec->GetRecData(5, 0xFF), 2) + Hex(ATxRec->GetRecData(6, 0xFF), 2);
}

std::string TTOLKElement::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                              int32_t DataLength) {
    if (!Kanal || DataLength == 0) return "?";
    // A length of -1 means the message carries its own: byte 0 counts the bytes after it, so 8
    // there makes 9 in all and bytes 6-8 are shown.
    if (DataLength == -1) {
        if (LastMsgData.empty()) return "?";
        DataLength = LastMsgData[0] + 1;
    }
    // The limit covers both the stated length and the bytes really present. Other negative lengths
    // pass through here and end at the test below.
    DataLength = std::min({DataLength, 50, static_cast<int32_t>(LastMsgData.size())});
    if (DataLength <= 5 || !DbgFcnOn()) return "?";
    const int32_t type = Kanal->DejTyp(false);
    // Bit 0x80 stays in the compared value, so a message with that bit set never matches one of
    // the types 0-14.
    if (type < 0 || type > 14 || type != (LastMsgData[1] & 0x8F)) return "?";
    std::string s = "(";
    for (int32_t i = 6; i < DataLength; ++i) s += Hex(LastMsgData[static_cast<size_t>(i)], 2);
    return s + ")";
}

// The input's type comes from its own device, and the output's device judges it. A missing input
// is never compatible; a missing output channel means this device.
bool TTOLKElement::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    TTOLKElement* outDevice = Kanal && Kanal->Parent ? Kanal->Parent : this;
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    return outDevice->IsUSMCompatibleMsgType(type);
}

int32_t TTOLKElement::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                         int32_t /*UserLevel*/) {
    // Only the object with index -1000 gets a panel here. The result is 1 in every case, so it
    // doesn't tell whether one was built.
    if (!ASensObj || ASensObj->Index != -1000) return 1;
    TTOLKElement* device = ASensObj->Parent ? ASensObj->Parent : this;
    try {
        // The old panel is destroyed before the new one is created, so the two never share the
        // host. If creation throws, none is left.
        device->SensGraphics.reset();
        TSensPanelSetup setup;
        setup.SensType = 2048;
        setup.LngPath = "Base/SensLFB/LFB0000/";
        device->SensGraphics = Ctx().sensPanelPort().Create(PPanel, ASensObj, ATxRec, setup);
    } catch (const std::exception&) {
        // A panel that cannot be built leaves the dialog without it.
    }
    return 1;
}

// Counterpart of GenerujSnimacPanel. It releases the panel of this device, whereas that method
// stores it in the sensor object's device when the object has one.
int32_t TTOLKElement::UvolniSnimacPanel() {
    SensGraphics.reset();
    return 0;
}

// Writes the first seven bytes of the record, so its buffer must hold at least that many. The ID
// goes in with its high byte first: 0x040000 is stored as 04 00 00. The result is 0, with nothing
// written, when the object or the buffer is missing.
int32_t TTOLKElement::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    uint8_t* d = ATxRec ? ATxRec->Data() : nullptr;
    if (!ASensObj || !d) return 0;
    d[0] = static_cast<uint8_t>(ASensObj->ID >> 16);
    d[1] = static_cast<uint8_t>(ASensObj->ID >> 8);
    d[2] = static_cast<uint8_t>(ASensObj->ID);
    d[3] = 0x80;
    // Byte 4 depends on the object type: 8 for type 97, 12 for type 98 and 15 for every other.
    d[4] = ASensObj->ObjType == 97 ? 8 : ASensObj->ObjType == 98 ? 12 : 15;
    d[5] = 0;
    d[6] = 0;
    return 1;
}
