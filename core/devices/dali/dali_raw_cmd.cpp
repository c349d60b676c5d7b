/*
 * Composes a 16-bit DALI forward frame from the page's inputs, queues it in the controller object
 * and words its log line. RcmDaliCompose only calculates, so it can also run just to refresh the
 * hints. Its frame goes to RcmDaliSend, whose returned sequence byte is what RcmDaliLogLine
 * prints. The caller owns the sequence counter and must pass the same one each time.
 */
#include "core/devices/dali/dali_raw_cmd.h"

#include "core/model/hex_texts.h"
#include "core/model/object.h"

namespace {

constexpr uint32_t kDirectArc = 0x0000;
constexpr uint32_t kDtrCmd = 0xA300;
constexpr uint32_t kSearchAddrH = 0xB100;
constexpr uint32_t kSearchAddrM = 0xB300;
constexpr uint32_t kSearchAddrL = 0xB500;
// Codes below this carry the address byte in their high byte.
constexpr uint32_t kAddressedCodes = 512;
// The object's command state from which a command is pending.
constexpr int32_t kCmdPending = 32;
constexpr uint32_t kSequences = 32;
// The command number of the item's text starts after "0105 - ".
constexpr size_t kItemNameAt = 7;

// Reads pairs from the start of the item, so "0105 - " gives 0x0105. One unreadable pair yields
// the whole fallback, never a partly read number.
uint32_t ReadHex(const std::string& item, int pairs, uint32_t fallback) {
    uint32_t value = 0;
    for (int i = 0; i < pairs; ++i) {
        uint8_t b = 0;
        if (!HexPairToByte(item, b, 1 + 2 * i)) return fallback;
        value = value << 8 | b;
    }
    return value;
}

// A configuration command of a device type (224..235) to a short address, a group or all.
bool SentTwice(uint16_t frame) {
    // Bit 0 marks a command rather than a level, and the limit 0xA0 shuts out the special
    // commands, whose first byte is no address.
    const uint32_t a = frame >> 8;
    const uint32_t op = frame & 0xFFu;
    return (a & 1u) && (a < 0xA0 || a == 0xFF) && op >= 0xE0 && op <= 0xEB;
}

std::string Hex2(uint32_t v) { return IntToHexStrAnsi(v & 0xFFu, 2); }

}  // namespace

TRcmDaliFrame RcmDaliCompose(int32_t mode, const TRcmDaliInput& in) {
    TRcmDaliFrame f;
    f.address = ReadHex(in.addressItem, 1, kRcmDaliDefaultAddress);
    uint32_t c = mode == rcmArc ? kDirectArc : mode == rcmDtr ? kDtrCmd : ReadHex(in.commandItem, 2, kRcmDaliDefaultCode);
    const uint32_t search = in.searchAddr & 0xFFFFFFu;
    f.searchAddrHint = "|SearchAddr = " + IntToHexStrAnsi(search, 6) + "h";
    // Tested while the code still has its bare value; once the address part is merged in below,
    // the comparison would fail.
    f.searchAddrEnabled = c == kSearchAddrH || c == kSearchAddrM || c == kSearchAddrL;
    // Each command takes one byte of the search address: 0x123456 turns 0xB300 into 0xB334.
    if (c == kSearchAddrH) c |= search >> 16;
    else if (c == kSearchAddrM) c |= (search >> 8) & 0xFFu;
    else if (c == kSearchAddrL) c |= search & 0xFFu;
    // Comparing the code instead of the mode lets the list items "0000" and "A300" use the editors
    // just as the arc and DTR modes do.
    if (c == kDirectArc) c = static_cast<uint32_t>(in.level) & 0xFFu;
    else if (c == kDtrCmd) c |= static_cast<uint32_t>(in.dtr) & 0xFFu;
    f.code = c;
    // The list addresses are even, and the 01 in a command code adds the command bit: address 0x0A
    // with 0x0105 gives 0x0B05, with level 200 it gives 0x0AC8. Special codes are 512 or more and
    // stay as they are.
    if (c < kAddressedCodes) c += f.address << 8;
    f.frame = static_cast<uint16_t>(c);
    f.frameHint = "|ObjCmd: 04 FE 2i " + Hex2(f.frame >> 8u) + " " + Hex2(f.frame);
    return f;
}

std::string RcmDaliValueHint(const char* name, int32_t value) {
    return std::string("|") + name + " = " + Hex2(static_cast<uint32_t>(value)) + "h";
}

int32_t RcmDaliSend(TTOLKObject* acObject, uint16_t frame, int32_t& sequence) {
    if (!acObject || acObject->MemStateState >= kCmdPending) return -1;
    sequence = static_cast<int32_t>((static_cast<uint32_t>(sequence) + 1) % kSequences);
    const int32_t sent = 0x20 + sequence;
    acObject->CMD = {4, 0xFE, static_cast<uint8_t>(0x20 + sequence), static_cast<uint8_t>(frame >> 8),
                     static_cast<uint8_t>(frame & 0xFFu)};
    acObject->MemSlaveIndex = -1;
    // Marks the filled buffer as pending; further sends are refused until the state falls below
    // 32.
    acObject->MemStateState = kCmdPending;
    // Reserves the number of the repeat: after a frame sent under 0x21 the next one goes under
    // 0x23.
    if (SentTwice(frame)) sequence = static_cast<int32_t>((static_cast<uint32_t>(sequence) + 1) % kSequences);
    return sent;
}

std::string RcmDaliLogLine(int32_t mode, uint8_t sequenceByte, uint16_t frame, const TRcmDaliInput& in) {
    std::string line = ">> " + Hex2(sequenceByte) + " " + Hex2(frame >> 8u) + " " + Hex2(frame) + " ";
    if (mode == rcmArc) return line + "( DIRECT ARC POWER CONTROL [" + std::to_string(in.level) + "])";
    if (mode == rcmDtr) return line + "( DATA TRANSFER REGISTER [" + std::to_string(in.dtr) + "])";
    // The length test keeps substr from throwing on an item shorter than the prefix; such an item
    // logs an empty name.
    return line + "( " + (in.commandItem.size() > kItemNameAt ? in.commandItem.substr(kItemNameAt) : std::string()) + ")";
}
