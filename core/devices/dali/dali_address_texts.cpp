/*
 * Turns lamp slots, address bytes, group masks and 24-bit frames into short texts. The functions
 * keep no state, and those that take a text reference replace its content. The frame text joins an
 * address part to an instance part, which is looked up just when the address form is recognised.
 */
#include "core/devices/dali/dali_address_texts.h"

#include <array>

#include "core/model/hex_texts.h"

namespace {

// The instance byte of a 24-bit frame after a recognised address.
std::string InstanceText(uint32_t instance) {
    // These four values must be caught first, since their block in the table has no prefix.
    switch (instance) {
    case 252: return "/FDevL";
    case 253: return "/FIBrL";
    case 254: return "/Device";
    case 255: return "/IBroadcast";
    default: break;
    }
    // One prefix for each block of 32 instance bytes; blocks 64..95 and 224..251 add nothing.
    static constexpr std::array<const char*, 8> kBlocks{"/I", "/FINL", nullptr, "/FITL", "/IG", "/FIGL", "/IT", nullptr};
    // The top three bits pick the block and the low five the number: 133 is block 4, number 5, so
    // "/IG5".
    const char* prefix = kBlocks[(instance >> 5) & 7u];
    if (!prefix) return {};
    return prefix + std::to_string(instance & 31u);
}

}  // namespace

int32_t LampIndexToShortAddr(int32_t index) {
    // Valid results are odd (5 gives 11, 63 gives 127), so 0 cannot be mistaken for an address.
    return index >= 0 && index <= 63 ? index * 2 + 1 : 0;
}

std::string DaliAddrByteToText(uint32_t addressByte) {
    if (addressByte < 0x80) return "A" + std::to_string(addressByte >> 1);
    if (addressByte <= 0x9F) return "G" + std::to_string((addressByte >> 1) & 15u);
    if (addressByte == 0xFF) return "MASK";
    return {};
}

void DaliGroupMaskToText(uint16_t mask, bool withHex, bool withNames, std::string& text) {
    text = withHex ? IntToHexStrAnsi(mask, 4) : std::string();
    if (!withNames) return;
    bool first = true;
    for (unsigned group = 0; group < 16; ++group) {
        // Mask 0x0005 with both options gives "0005 G0,G2".
        if ((mask >> group & 1u) == 0) continue;
        if (!first)
            text += ',';
        else if (!text.empty())
            text += ' ';
        first = false;
        text += "G" + std::to_string(group);
    }
    if (first) text += " --";
}

void DaliFwd24AddrToText(uint32_t frame, std::string& text) {
    const uint32_t addressByte = (frame >> 16) & 0xFFu;
    if ((addressByte & 0x81u) == 0x01u)
        text = "A" + std::to_string((addressByte >> 1) & 63u);
    else if ((addressByte & 0xC1u) == 0x81u)
        text = "DG" + std::to_string((addressByte >> 1) & 31u);
    else if (addressByte == 0xFD)
        text = "BrUnaddr";
    else if (addressByte == 0xFF)
        text = "Broadcast";
    else {
        // Drops what the caller's string held before, and the return keeps an instance from
        // standing without an address.
        text.clear();
        return;
    }
    text += InstanceText((frame >> 8) & 0xFFu);
}
