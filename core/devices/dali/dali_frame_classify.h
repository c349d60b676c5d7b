#pragma once
#include <cstdint>

// Classification of DALI forward frames (IEC 62386-102 control gear, 62386-207 LED gear).
//
// A forward frame word holds the opcode byte in bits 0-7, the address byte in bits 8-15
// and, for opcodes 224..255, the device type they are read in, in bits 16-23.

// Flags of the classification word; bits 0-7 carry the query opcode that reads the value
// the frame changes (a query's own opcode), bits 8-15 the command that sets that value.
inline constexpr uint32_t kDaliFwdShort = 1u << 16;     // short address
inline constexpr uint32_t kDaliFwdGroup = 1u << 17;     // group address
inline constexpr uint32_t kDaliFwdBcast = 1u << 18;     // broadcast
inline constexpr uint32_t kDaliFwdDapc = 1u << 19;      // direct arc power (selector clear)
inline constexpr uint32_t kDaliFwdSpec = 1u << 20;      // special command
inline constexpr uint32_t kDaliFwdSpecData = 1u << 21;  // special command carrying a data byte
inline constexpr uint32_t kDaliFwdDtr = 1u << 25;       // takes its value from DTR0 (or DTR1 and DTR0)
inline constexpr uint32_t kDaliFwdTwice = 1u << 26;     // configuration command, sent twice
inline constexpr uint32_t kDaliFwdAnswer = 1u << 27;    // a backward frame is expected
inline constexpr uint32_t kDaliFwdAppExt = 1u << 28;    // application extended command (224..254)
inline constexpr uint32_t kDaliFwdYesNo = 1u << 29;     // any backward frame means YES, none NO
inline constexpr uint32_t kDaliFwdFrame = 1u << 30;     // set in every classification

// The query opcode and the paired command of a classification word (0: none).
constexpr uint32_t DaliFwdQueryOf(uint32_t word) { return word & 0xFFu; }
constexpr uint32_t DaliFwdCommandOf(uint32_t word) { return (word >> 8) & 0xFFu; }

// The answer of QUERY DEVICE TYPE as the classifier reads it: 0xF0 and above are folded
// (even gives 6, odd with bit 1 clear gives 8, the other odd values stay).
int32_t DaliFoldDeviceType(int32_t deviceType);

// The address kind of an address byte: kDaliFwdShort (0AAAAAAS), kDaliFwdGroup (100GGGGS),
// kDaliFwdBcast (1111111S) or kDaliFwdSpec (every other byte: the special commands).
uint32_t DaliAddressKindOf(uint32_t addressByte);

// Address kind, flags, query and command of a frame word. A device-type byte other than 0
// (after folding) replaces bits 16-23 of the frame. Every frame gets an answer.
uint32_t DaliFwdClassify(uint32_t frame, int32_t deviceType);
