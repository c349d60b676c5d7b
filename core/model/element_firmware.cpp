/*
 * Derives what a device can do from its base memory, and from which other memories hold data.
 * GetFWParams does the decoding and caches flags and version numbers in the element; the version
 * texts and message type checks work from those fields. IsFWParam and IsUSMCompatibleMsgType never
 * refresh the cache, so GetFWParams must have run before them. BaseMemNumbersUpdate separately
 * settles how many ids and objects the device has and brings the object list in line.
 */
#include <algorithm>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/hex_texts.h"
#include "core/model/list_membership.h"

namespace {

std::string HexNoPad(uint32_t v) { return IntToHexStrAnsi(v, 1); }

// Both the declared length and the bytes held must reach the minimum, so a memory that is sized
// but not filled does not count.
bool HasBytes(const TTOLKMem& m, int32_t minCount) { return m.Length >= minCount && m.ByteCount() >= minCount; }

// Flags that follow from the capability byte (base byte 12 with bit 7) or, without one,
// from the protocol version.
uint32_t CapabilityFlags(const std::vector<uint8_t>& b, int32_t p) {
    uint32_t f = 0;
    // Bit 7 says that the other bits are meaningful. For example, 0x95 gives fwDest, fwRetrExt,
    // fwUSMP0new, fwUSMDataVariant and fwUSMP0Code, and from protocol 9 on also fwUSMPOn.
    if (b[12] & 0x80) {
        const uint8_t c = b[12];
        if (c & 0x10) f |= fwDest;
        if (c & 0x20) f |= fwDestCMD;
        if (c & 0x40) f |= fwATSO;
        if (c & 0x08) f |= fwPriorityM;
        if (c & 0x01) f |= fwUSMP0new | fwUSMDataVariant;
        if (c & 0x02) f |= fwUSMAV | fwUSMAVnew;
        f |= fwUSMP0Code;
        if (c & 0x04) f |= fwRetrExt;
        if ((c & 0x0C) && p >= 9) f |= fwUSMPOn;
    } else {
        if (p >= 8) f |= fwDest | fwUSMAV | fwUSMP0Code;
        if (p >= 9) f |= fwUSMDataVariant;
    }
    return f;
}

}  // namespace

uint32_t TTOLKElement::GetFWParams(bool UpdateData) {
    // The cache is used only with a known version. Without one, FWVer stays 0 and each call
    // computes the flags again.
    if (!UpdateData && FWVer > 0 && FWAbleFnc != 0) return FWAbleFnc;
    uint32_t f = IsInArray(laProject) ? fwProject : 0;
    if (IsInArray(laVirtual)) f |= fwVirtual;
    const std::vector<uint8_t>& b = MemBase.Mem;
    // Any nonzero mode is treated as transmit only here, whereas IsTxOnly tests for 3 alone.
    if (CMDIMode != 0) {
        FWVer = FWVar = FW2Ver = 0;
        f |= fwTxOnly;
    } else if (MemBase.Length > 16 && MemBase.ByteCount() > 16) {
        const int32_t p = b[16];
        // High byte first: 0x02 and 0x15 give 0x0215, which FWString shows as "FW: 2.15".
        FWVer = (b[14] << 8) | b[15];
        FWVar = b[13];
        FW2Ver = 0;
        f |= fwVersionKnown | fwDS;
        f |= CapabilityFlags(b, p);
        f |= fwRetr;
        if (p >= 9) f |= fwPriority | fwPriorityS;
        else if (p == 8) f |= fwPriority;
        if (HasBytes(MemTx, 16)) f |= fwUSMTX | fwTXMem;
        if ((b[0] & 0x80) || HasBytes(MemServis, 16)) f |= fwServisMem;
        // Bits 7 and 5 of byte 11 must both be set, and the protocol must be at least 11.
        if (p >= 11 && (b[11] & 0xA0) == 0xA0) f |= fwDiagLog;
    } else {
        FWVer = FWVar = FW2Ver = 0;
        f |= fwDS;
    }
    FWAbleFnc = f;
    if (f & fwTxOnly) {
        FWAbleSetup = 0x410;
        FWAblePNEdit = 0x5555;
    } else {
        FWAbleSetup = 0x414;
        if (f & fwRetr) FWAbleSetup |= 0x20;
        if (f & fwATSO) FWAbleSetup |= 0x40;
        // These bits depend on memories being present, so after one is filled or emptied the mask
        // is stale until a call that recomputes.
        if (!MemConfig.Mem.empty()) FWAbleSetup |= 0x1000;
        if (!MemLowBat.Mem.empty()) FWAbleSetup |= 0x2000;
        if (!MemType6.Mem.empty()) FWAbleSetup |= 0x4000;
        if (f & fwTXMem) FWAbleSetup |= 0x8000;
        FWAblePNEdit = 0xFFFF;
    }
    return FWAbleFnc;
}

bool TTOLKElement::IsFWParam(uint32_t nParamMask, uint32_t nParamBits) const {
    // With nParamBits 0, all masked bits must be set. Otherwise the masked bits must equal
    // nParamBits exactly: mask fwRetr | fwRetrExt with bits fwRetr holds only while fwRetrExt is
    // clear.
    return (FWAbleFnc & nParamMask) == (nParamBits == 0 ? nParamMask : nParamBits);
}

uint32_t TTOLKElement::GetFWVarVerBuild(bool UpdateData, uint32_t resultMask) {
    if (UpdateData) GetFWParams(true);
    // Variant 2 with version 0x0215 packs to 0x00020215; a mask of 0xFFFF leaves the version
    // alone.
    return ((static_cast<uint32_t>(FWVar) << 16) | static_cast<uint32_t>(FWVer)) & resultMask;
}

std::string TTOLKElement::FWString(int32_t aFWVar, int32_t aFWVer, int32_t aFW2Ver) {
    std::string s = "FW: " + HexNoPad((aFWVer >> 8) & 0xFF) + "." + HexNoPad(aFWVer & 0xFF);
    if (aFWVar != 0) s += " var:" + std::to_string(aFWVar);
    // The second version drops a zero low byte: 0x0305 reads "(3.05)" and 0x0300 reads "(3)".
    if (aFW2Ver & 0xFFFF) {
        s += " (" + HexNoPad((aFW2Ver >> 8) & 0xFF);
        if (aFW2Ver & 0xFF) s += "." + ByteToHex2(static_cast<uint8_t>(aFW2Ver));
        s += ")";
    }
    return s;
}

std::string TTOLKElement::GetFWParamsString(bool UpdateData, bool showVerFW, bool showFlags) {
    const uint32_t f = GetFWParams(UpdateData);
    std::string s;
    if (showVerFW && (f & fwVersionKnown)) {
        s = FWString(FWVar, FWVer, (f & fwVersion2Known) ? FW2Ver : 0);
        if (showFlags) s += "\r";
    }
    if (!showFlags) return s;
    // Every name is followed by a comma and a space, the last one too.
    auto add = [&](const char* name) { s += std::string(name) + ", "; };
    auto all = [&](uint32_t bits) { return (f & bits) == bits; };
    if (f & fwProject) add("Project");
    if (f & fwTxOnly) add("TxOnly");
    if (f & fwDS) add("DS");
    if (f & fwPass) add("Pass");
    if (f & fwTrace) add("Trace");
    if (f & fwTXMem) add("TXMem");
    if (all(fwRetr | fwRetrExt)) add("Retr+");
    else if (f & fwRetr) add("Retr");
    else if (f & fwRetrExt) add("RetrExt");
    // The fullest combination is tested first. fwPriorityM without fwPriorityS shows as plain
    // "Priority".
    if (all(fwPriority | fwPriorityS | fwPriorityM)) add("Priority+SM");
    else if (all(fwPriority | fwPriorityS)) add("Priority+S");
    else if (f & fwPriority) add("Priority");
    if (f & fwDest) add("Dest");
    if (f & fwDestCMD) add("DestCMD");
    if (f & fwATSO) add("ATSO");
    if (f & fwUSMTX) add("USMTX");
    if (f & fwUSMP0new) add("USMP0new");
    if (f & fwUSMP0Code) add("USMP0Code");
    if (f & fwUSMAV) add("USMAV");
    if (f & fwUSMAVnew) add("USMAVnew");
    if (f & fwUSMDataVariant) add("USMDataVariant");
    if (f & fwUSMPOn) add("USMPOn");
    return s;
}

bool TTOLKElement::IsUSMCompatibleMsgType(int32_t testMsgType) const {
    // Every accepted type needs the bits 0x10100, and types 5 to 7, 9, 13 and 14 need one more. An
    // unlisted type such as 8 is refused whatever the flags.
    uint32_t need = 0;
    switch (testMsgType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: need = 0x10100; break;
    case 5:
    case 6: need = 0x50100; break;
    case 7: need = 0x110100; break;
    case 9:
    case 14: need = 0x210100; break;
    case 13: need = 0x11100; break;
    default: return false;
    }
    return (FWAbleFnc & need) == need;
}

void TTOLKElement::BaseMemNumbersUpdate() {
    if (MemBase.ByteCount() < 32) return;
    int32_t ids = MemBase.Mem[24];
    int32_t objs = MemBase.Mem[25];
    const int32_t full = IDwithFC();
    const int32_t fc = (full >> 16) & 0xFF;
    // The device family overrides the counts in bytes 24 and 25. This mask ignores two bits, so it
    // takes in 0x30, 0x31, 0x34 and 0x35 as the top byte; the next takes in 0xE0 to 0xE3.
    if ((full & 0xFA0000) == 0x300000) ids = objs = 1;
    else if ((full & 0xFC0000) == 0xE00000) ids = objs = 4;
    else if (fc == 0xF8) {
        ids = 2;
        objs = std::max(objs, 1);
    } else if (fc == 0xF9) {
        ids = 2;
        objs = 1;
    } else if (fc == 0xAC) {
        ids = objs = 2;
    } else if ((full & 0xFC0000) == 0xEC0000) {
        ids = objs = 3;
    }
    if (ID > 0x100000) {
        ids = std::min(ids, 16);
        objs = std::min(objs, 8);
    }
    // Unchanged counts stop here, so the object list is not worked over on each update.
    if (ids == IDNum && objs == ObjNum) return;
    // Stored before the checks below, which are not passed the counts.
    IDNum = static_cast<uint8_t>(ids);
    ObjNum = static_cast<uint8_t>(objs);
    CheckAdvanceFnc(3, 0);
    CheckBaseID(false);
    CheckObjectCount(true, true, false);
}
