/*
 * Reduces a forward frame to one word made of address kind, flags and a query/command pair.
 * DaliFwdClassify settles the device type, then the address byte picks the path: direct level,
 * special command or opcode. The opcode path splits by number range, and each helper returns a
 * partial word that is combined by OR, so a helper must stay within its own bits. Nothing is
 * stored between calls.
 */
#include "core/devices/dali/dali_frame_classify.h"

#include "core/devices/dali/dali_addressing_commands.h"

namespace {

// Both numbers must stay below 256, or they would spill into the flag bits: Pair(158, 35) gives
// 0x239E.
constexpr uint32_t Pair(uint32_t query, uint32_t command) { return query | command << 8; }

// Opcodes 32..143: configuration commands, all sent twice.
uint32_t ClassifyConfigCmd(uint32_t n) {
    constexpr uint32_t kWithDtr = kDaliFwdTwice | kDaliFwdDtr;
    switch (n) {
    case 35: return kWithDtr | Pair(158, 35);
    case 36: return kWithDtr;
    case 42: return kWithDtr | Pair(161, 42);
    case 43: return kWithDtr | Pair(162, 43);
    case 44: return kWithDtr | Pair(164, 44);
    case 45: return kWithDtr | Pair(163, 45);
    case 46: return kWithDtr | Pair(165, 46);
    // Opcodes 46 and 47 share query 165, while the way back from 165 names 46 only.
    case 47: return kWithDtr | Pair(165, 47);
    case 48: return kWithDtr | Pair(168, 48);
    case 128: return kWithDtr;
    default: break;
    }
    if (n >= 49 && n <= 63) return kWithDtr;
    if (n >= 64 && n <= 79) return kWithDtr | Pair(n + 112, n);  // SET SCENE
    // Opcode 82 leads to query 178, as does 66 in the range above; 178 itself names 66 as its
    // command.
    if (n >= 80 && n <= 95) return kDaliFwdTwice | Pair(n + 96, n);  // REMOVE FROM SCENE
    return kDaliFwdTwice;
}

// The command that sets what a query of 144..223 or 255 reads (0: none).
uint32_t PairedCommandOfQuery(uint32_t n) {
    switch (n) {
    case 158: return 35;
    case 161: return 42;
    case 162: return 43;
    case 163: return 45;
    case 164: return 44;
    case 165: return 46;
    case 168: return 48;
    default: return n >= 176 && n <= 191 ? n - 112 : 0;
    }
}

// Opcodes 144..223 and 255: queries.
uint32_t ClassifyQuery(uint32_t n) {
    // These carry no query number, so DaliFwdQueryOf gives 0 for them although an answer is
    // expected.
    if (n == 169 || (n >= 171 && n <= 175) || (n >= 198 && n <= 223)) return kDaliFwdAnswer;
    uint32_t word = kDaliFwdAnswer | Pair(n, PairedCommandOfQuery(n));
    if ((n >= 145 && n <= 150) || n == 155 || n == 170) word |= kDaliFwdYesNo;
    if (n == 197) word |= kDaliFwdDtr;  // READ MEMORY LOCATION (DTR1,DTR0)
    return word;
}

// Opcodes 224..254: application extended commands, known for device type 6 only.
uint32_t ClassifyAppExt(uint32_t n, uint32_t deviceType) {
    if (deviceType != 6) return kDaliFwdAppExt;
    constexpr uint32_t kConfig = kDaliFwdAppExt | kDaliFwdTwice;
    switch (n) {
    case 224: return kConfig;
    case 225:
    case 226: return kConfig | Pair(251, 0);
    case 227: return kConfig | kDaliFwdDtr | Pair(238, 227);
    case 228: return kConfig | kDaliFwdDtr | Pair(253, 228);
    default: break;
    }
    if (n < 237) return kDaliFwdAppExt;
    uint32_t word = kDaliFwdAppExt | kDaliFwdAnswer | n;
    if (n >= 242 && n <= 251) word |= kDaliFwdYesNo;
    // The command byte of the word is still zero here, so OR can fill it in: 238 ends in 0xE3EE.
    if (n == 238) word |= Pair(0, 227);
    if (n == 253) word |= Pair(0, 228);
    return word;
}

uint32_t ClassifyOpcode(uint32_t n, uint32_t deviceType) {
    if (n <= 31) return 0;  // arc, step and scene recall commands
    if (n <= 143) return ClassifyConfigCmd(n);
    // 255 is left to ClassifyQuery, so its result does not depend on the device type.
    if (n >= 224 && n <= 254) return ClassifyAppExt(n, deviceType);
    return ClassifyQuery(n);
}

uint32_t ClassifySpecial(uint32_t addressByte) {
    const TDaliSpecialCmd* cmd = DaliFindSpecialCmd(addressByte);
    return cmd ? cmd->flags : 0;
}

}  // namespace

int32_t DaliFoldDeviceType(int32_t deviceType) {
    if (deviceType < 0xF0 || deviceType > 0xFF) return deviceType;
    if ((deviceType & 1) == 0) return 6;
    return (deviceType & 2) == 0 ? 8 : deviceType;
}

uint32_t DaliAddressKindOf(uint32_t addressByte) {
    addressByte &= 0xFFu;
    if ((addressByte & 0x80u) == 0) return kDaliFwdShort;
    if ((addressByte & 0xE0u) == 0x80u) return kDaliFwdGroup;
    if ((addressByte & 0xFEu) == 0xFEu) return kDaliFwdBcast;
    return kDaliFwdSpec;
}

uint32_t DaliFwdClassify(uint32_t frame, int32_t deviceType) {
    // A device type outside a byte is no context at all.
    const int32_t folded = deviceType >= 0 && deviceType <= 0xFF ? DaliFoldDeviceType(deviceType) : 0;
    // 0 means that no context was given; bits 16-23 of the frame then count as they stand, without
    // folding.
    const uint32_t context = folded != 0 ? static_cast<uint32_t>(folded) : (frame >> 16) & 0xFFu;
    const uint32_t addressByte = (frame >> 8) & 0xFFu;
    const uint32_t opcode = frame & 0xFFu;

    const uint32_t kind = DaliAddressKindOf(addressByte);
    const uint32_t start = kDaliFwdFrame | kind;
    // The selector is tested before the kind, so the low byte after an even address byte is never
    // looked up as an opcode.
    if ((addressByte & 1u) == 0) return start | kDaliFwdDapc;
    if (kind == kDaliFwdSpec) return start | ClassifySpecial(addressByte);
    return start | ClassifyOpcode(opcode, context);
}
