/*
 * Builds the texts and colours that describe dimming channels and their DALI addresses. An
 * application channel code or a local channel number is first resolved to a channel index, which
 * selects an address list. That list is one 32-bit word of four address bytes, and CmdAddrToStr
 * turns it into text for both channel lookups. Object names come from the attached element. An
 * empty string means there is nothing to show, and callers here test for it before they add a
 * suffix.
 */
#include <array>

#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"

namespace {

// DALI sets bit 0 of the address byte for commands and clears it for direct levels, so an odd byte
// such as 0xFF marks a list slot without an address.
bool IsAddressByte(uint32_t b) { return (b & 1u) == 0; }

// "A"/"G" text of one even address byte, "0x" and hex for bytes beyond the groups.
std::string AddressByteText(uint32_t b) {
    const uint32_t half = b >> 1;
    if (half < 64) return "A" + std::to_string(half);
    // Byte 0x86 halves to 67 and gives "G3"; even bytes from 0xA0 up fall through to the hex form.
    if (half < 80) return "G" + std::to_string(half - 64);
    return "0x" + IntToHexStrAnsi(b, 2);
}

// Slot 0 is the least significant byte; i must stay within 0..3, as a shift by 32 or more is
// undefined.
uint32_t ListByte(uint32_t list, int i) { return (list >> (8 * i)) & 0xFF; }

}  // namespace

std::string TDALIAC::GetDimmAppChName(uint32_t appCh) const {
    if (appCh < 0x80 || !Prvek) return {};
    // The low four bits pick the object and bits 4 to 6 the output: 0x93 is object 3, with the
    // suffix on an LR device.
    const auto objIndex = static_cast<int32_t>(appCh & 0x0F);
    if (!Prvek->ObjectOfIndex(objIndex)) return {};
    std::string name = Prvek->Nazev(objIndex, true, false, false);
    if ((appCh & 0x70) == 0x10 && IsDeviceLR) name += " - Out 2";
    return name;
}

// Mode 3 starts with a blank so that GetDAbyAppCh can append it straight to an address.
std::string TDALIAC::GetColorOrDAPCString(bool bDimm2Color, int32_t aMode) {
    const std::string text = bDimm2Color ? "TEMP." : "POWER";
    switch (aMode) {
    case 1: return "(" + text + ")";
    case 2: return " " + text;
    case 3: return " (" + text + ")";
    default: return text;
    }
}

std::string TDALIAC::GroupToStr(int32_t aGroupIndex) {
    if (aGroupIndex < 0 || aGroupIndex > 15) return {};
    return LngText(nullptr, "Dimm/Config/D2Group") + " " + std::to_string(aGroupIndex);
}

std::string TDALIAC::CmdAddrToStr(uint32_t aCmdAddr, int32_t aMode) {
    const uint32_t first = ListByte(aCmdAddr, 0);
    // The first slot decides: if it is unused the text is empty, whatever the later slots hold.
    if (!IsAddressByte(first)) return {};
    const bool single = !IsAddressByte(ListByte(aCmdAddr, 1)) && !IsAddressByte(ListByte(aCmdAddr, 2)) &&
                        !IsAddressByte(ListByte(aCmdAddr, 3));
    const uint32_t half = first >> 1;
    // A lone short or group address is written out in modes 2 and 3; several addresses, or a byte
    // beyond the groups, go to the list below.
    if (aMode > 1 && single && half < 80) {
        const bool group = half >= 64;
        const auto n = static_cast<int32_t>(group ? half - 64 : half);
        if (aMode == 3) return (group ? "DALI group G" : "DALI short address A") + std::to_string(n);
        return group ? GroupToStr(n) : "Short address A" + std::to_string(n);
    }
    std::string text;
    // Mode 1 shows just the first address. In the other modes 0xFFFF8206 gives "A3,G1", as the two
    // 0xFF slots are skipped.
    const int count = aMode == 1 ? 1 : 4;
    for (int i = 0; i < count; ++i) {
        const uint32_t b = ListByte(aCmdAddr, i);
        if (!IsAddressByte(b)) continue;
        if (!text.empty()) text += ",";
        text += AddressByteText(b);
    }
    return aMode == 3 ? "DALI address: " + text : text;
}

std::string TDALIAC::GetCGConfigString(uint32_t aConfigData, int32_t strTemplate) {
    aConfigData &= 0xFFFF;
    std::string text;
    // Template 105 therefore acts as 5, and 150 as the dump form 50.
    if (strTemplate >= 100) strTemplate -= 100;
    if (DbgFcnOn() && (aConfigData & 0x80)) {
        text = " << 0x";
        strTemplate = 50;
    }
    const uint32_t channel = aConfigData & 0x1F;
    // The channel and group fields overlap in bits 1 to 4, so bit 5 must be tested before either
    // is used. 0x07A5 reads as master 3, channel 5; 0x0087 has bit 5 clear and bit 0 set and reads
    // as group 3.
    const uint32_t master = (aConfigData >> 9) & 0x3F;
    const uint32_t group = (aConfigData >> 1) & 0x0F;
    const bool local = aConfigData & 0x20;
    const bool remote = local && (aConfigData & 0x100);
    if (strTemplate >= 50) {
        text += IntToHexStrAnsi(aConfigData, 4) + " ";
        if (aConfigData == 0) return text;
        text += (aConfigData & 0x80) ? "[K]" : "[-]";
        text += (aConfigData & 0x40) ? "[L]" : "[-]";
        if (remote)
            text += "[M A" + std::to_string(master) + "/#" + std::to_string(channel) + "]";
        else if (local)
            text += "[Local #" + std::to_string(channel) + "]";
        else if (aConfigData & 1)
            text += "[Group G" + std::to_string(group) + "]";
        else
            text += "[-]";
        return text;
    }
    // Below 50, template 5 alone yields text, and bit 7 must be set as well.
    if (strTemplate != 5 || !(aConfigData & 0x80)) return text;
    if (remote) return text + " << AC(A" + std::to_string(master) + "): #" + std::to_string(channel);
    if (local) return channel >= 6 ? text + " << AC" + std::to_string(channel) + ": ?" : text;
    if (aConfigData & 1) return text + " << Group G" + std::to_string(group);
    return text + " << ?";
}

std::string TDALIAC::GetAssignedDDString(int32_t LocalID, int32_t strTemplate) {
    int32_t channel = -1;
    // Accepts a plain index 0..31 or a byte with bits 7 and 5 set, whose low five bits are the
    // channel: 0xA3 gives 3.
    if (LocalID >= 0 && LocalID < 32)
        channel = LocalID;
    else if ((LocalID & 0xA0) == 0xA0)
        channel = LocalID & 0x1F;
    if (channel < 0 || channel >= GetNumOfDDimm()) return {};
    const bool active = IsDDActive(channel);
    const std::string ac = "AC" + std::to_string(channel);
    // Kept as lambdas so that the address and name lookups run just for the templates that use
    // them.
    const auto addresses = [&](int32_t mode) {
        return CmdAddrToStr(GetAssignedCmdAddr(0, 0xA0u + static_cast<uint32_t>(channel), false), mode);
    };
    const auto name = [&] { return GetDimmAppChName(GetDimmAppCh(channel, 1)); };
    switch (strTemplate) {
    case 1: return active ? addresses(2) : "(" + addresses(2) + ")";
    case 3: return name();
    default: break;
    }
    // Templates 1 and 3 have already answered for inactive channels too; those below need an
    // active one.
    if (!active) return {};
    switch (strTemplate) {
    case 2: return addresses(1) + " << " + ac + ": " + name();
    case 4: return ac + " <- " + name();
    case 5: return ac + ": " + name();
    case 6: return addresses(1) + " <- " + ac + " <- " + name();
    default: return {};
    }
}

std::string TDALIAC::GetDAbyAppCh(int32_t aObjIndex, int32_t aMode) {
    if (aObjIndex < 0) return {};
    // Indexes 0..15 become codes 0x80..0x8F; larger values are taken as complete codes.
    auto code = static_cast<uint32_t>(aObjIndex > 15 ? aObjIndex : 0x80 + aObjIndex);
    int32_t channel = GetDimmOfAppCh(code, false);
    // A DT8 device gets a second try under 0xC0 + index. The code that matched is kept because it
    // picks the suffix: for index 2, 0x82 ends in " (POWER)" and 0xC2 in " (TEMP.)".
    if (aObjIndex <= 15 && IsDeviceWithDT8 && channel < 0) {
        code = 0xC0u + static_cast<uint32_t>(aObjIndex);
        channel = GetDimmOfAppCh(code, false);
    }
    if (channel < 0) return {};
    const std::string address =
        CmdAddrToStr(GetAssignedCmdAddr(0, 0xA0u + static_cast<uint32_t>(channel), false), aMode);
    // A channel without addresses gets no text: a bare suffix would read as an address.
    if (address.empty()) return {};
    return IsDeviceWithDT8 ? address + GetColorOrDAPCString((code & 0xF0) == 0xC0, 3) : address;
}

TDaliChColor TDALIAC::GrGetDimmChColor(int32_t ddIndex) {
    static constexpr std::array<TDaliChColor, 6> kChannels{{{166, 202, 240, false},
                                                            {192, 220, 192, false},
                                                            {255, 192, 168, false},
                                                            {255, 255, 168, false},
                                                            {192, 192, 255, false},
                                                            {255, 192, 255, false}}};
    if (ddIndex == -1) return {0, 0, 0, true};
    // The bound must match the table size; other indexes get the neutral colour below, and -1 is
    // the one case with the last field true.
    if (ddIndex >= 0 && ddIndex < 6) return kChannels[static_cast<size_t>(ddIndex)];
    return {168, 192, 192, false};
}
