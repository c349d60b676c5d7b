// What the IP gateway runs (hardware type, application variant and version, radio ID) and its
// IP address taken from the transceiver connection.
#include <algorithm>
#include <cctype>

#include "core/devices/gateways/element_pcb.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "core/radio/com_kernel.h"

namespace {

// Sources of GetAppValue (valIndex div 10).
constexpr int32_t kSourcePacked = 10;
constexpr int32_t kSourceHexField1 = 11;
constexpr int32_t kSourceHexField2 = 12;
constexpr int32_t kSourceRadioID = 20;

// The part valIndex mod 10 of a value.
uint32_t ValuePart(uint32_t value, int32_t part) {
    // For 0x00280A0B, part 1 gives 0x280A, part 2 gives 0x0028, and parts 4, 5 and 6 give the
    // single bytes 0x0B, 0x0A and 0x28. Parts 0, 8 and 9 return the whole value.
    switch (part) {
    case 1: return (value >> 8) & 0xFFFF;
    case 2: return value >> 16;
    case 3:
    case 7: return value >> 24;
    case 4: return value & 0xFF;
    case 5: return (value >> 8) & 0xFF;
    case 6: return (value >> 16) & 0xFF;
    default: return value;
    }
}

}  // namespace

const TTOLKSubChannel* TTOLKElementPCB::Object0SubChannel(int32_t code) const {
    // Looks at the head of the object list and accepts it when its index is 0; callers get null
    // both for an empty list and for a missing code.
    const TTOLKObject* o = Objects.get();
    return o && o->Index == 0 ? TTOLKSubChannel::Find(o->SubChannel, code) : nullptr;
}

uint32_t TTOLKElementPCB::AppValueHexField(size_t at) const {
    const std::string text = CfgPlus.GetTextNC(kCfgPlusAppValue);
    // Checked before substr, which throws when the start lies past the end. The field at 9
    // therefore needs a text of at least 17 characters.
    if (text.size() < at + 8) return 0;
    const std::string field = text.substr(at, 8);
    // All eight characters must be hex digits, so a partly valid field counts as 0. The unsigned
    // char parameter keeps isxdigit defined for bytes above 0x7F.
    if (!std::all_of(field.begin(), field.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) return 0;
    return static_cast<uint32_t>(HexStrToIntDef(field, 0, -1));
}

uint32_t TTOLKElementPCB::PackedAppValue() const {
    // A non-empty text in the entry takes precedence, and the sub-channels of object 0 are then
    // not consulted.
    if (!CfgPlus.GetTextNC(kCfgPlusAppValue).empty())
        return static_cast<uint32_t>(CfgPlus.GetValueDefNC(kCfgPlusAppValue, 0));
    auto lowByte = [this](int32_t code) {
        const TTOLKSubChannel* sub = Object0SubChannel(code);
        return sub ? static_cast<uint32_t>(sub->Value()) & 0xFF : 0u;
    };
    uint32_t value = lowByte(kSubHwType) << 16 | lowByte(kSubAppVariant) << 8 | lowByte(kSubAppVersion);
    // Without a stored type, it is derived from variant and version: 10 and 10 give 0x0A0A, which
    // maps to type 20, and the value becomes 0x140A0A. A plain OR is enough because bits 16-23 are
    // zero here; an unknown pair leaves them so.
    if ((value & 0xFF0000) == 0) value |= GetHwTypeByVarVer(value, true);
    return value;
}

// Picks the source with the tens of valIndex, then cuts out the part with the units, and masks
// last, so valMask applies to the part already shifted down. Index 201 gives bits 8-23 of the
// radio ID; an unknown source gives 0.
uint32_t TTOLKElementPCB::GetAppValue(int32_t valIndex, uint32_t valMask) const {
    uint32_t value = 0;
    switch (valIndex / 10) {
    case kSourcePacked: value = PackedAppValue(); break;
    case kSourceHexField1: value = AppValueHexField(0); break;
    case kSourceHexField2: value = AppValueHexField(9); break;
    case kSourceRadioID: {
        const TTOLKSubChannel* sub = Object0SubChannel(kSubRadioID);
        value = sub ? static_cast<uint32_t>(sub->Value()) & 0xFFFFFF : 0;
        break;
    }
    default: break;
    }
    value = ValuePart(value, valIndex % 10);
    return valMask != 0 ? value & valMask : value;
}

uint32_t TTOLKElementPCB::GetHwTypeByVarVer(uint32_t aVarVer, bool nShl16) {
    // A type already present is returned as it is, and the table below is used for zero alone. For
    // example 22 or 0x2801 gives 40, which nShl16 turns into 0x280000, while 30 matches no range
    // and gives 0.
    uint32_t type = (aVarVer >> 16) & 0xFF;
    if (type == 0) {
        const uint32_t v = aVarVer & 0xFFFF;  // variant x 256 + version
        if ((v >= 10 && v <= 20) || (v >= 23 && v <= 29) || v == 0x0A0A || v == 0x0A0B) type = kHwTypeIP;
        else if (v == 21 || v == 22 || v == 0x0C0A || v == 0x0C0B || (v >= 0x2800 && v <= 0x31FF)) type = kHwTypeDinRail;
    }
    return nShl16 ? type << 16 : type;
}

std::string TTOLKElementPCB::GetHwTypeString(int32_t nHwType) {
    switch (nHwType) {
    case kHwTypeIP: return LngTextDef(nullptr, "FCS/FCE0V14", "IP gateway");
    case kHwTypeDinRail: return LngTextDef(nullptr, "FCS/FCE0V28", "DIN-rail IP gateway");
    default: return LngTextDef(nullptr, "FCS/FCE0", "IP gateway, DIN-rail IP gateway");
    }
}

bool TTOLKElementPCB::TryGetIPAddrFromRFI(int32_t bWrite) {
    // Only the gateway that is itself the connected transceiver knows its address this way.
    const TRF868ComKernel* kernel = Ctx().comKernel;
    // The driver must be open and the connected device's ID must equal this element's; otherwise
    // the address would be that of another device.
    if (!kernel || kernel->DrvState() != dstOpened || kernel->GetDeviceID() != IDwithFC()) return false;
    const std::string address = kernel->GetIPAddress(IDwithFC());
    TTOLKObject* o = ObjectOfIndex(0);
    if (address.empty() || !o) return false;
    // Mode 0 becomes a write when no address sub-channel exists. With one present it falls through
    // to the end and returns false, leaving the stored address untouched.
    if (bWrite == 0 && !Object0SubChannel(kSubIPAddress)) bWrite = 1;
    if (bWrite == 1) {
        o->SetSubChannel(kSubIPAddress, 0, address);
        return true;
    }
    return bWrite == -1;
}
