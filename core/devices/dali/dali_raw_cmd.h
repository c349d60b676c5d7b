#pragma once
#include <cstdint>
#include <string>

class TTOLKObject;

// What the raw DALI command page does with its controls: `RcmDaliCommand` (mode) composes the
// 16-bit forward frame from the selected list items and the editors, and in modes 1..3 puts it
// into the controller object's raw command buffer under the page's own sequence counter.

enum TRcmDaliMode : int32_t {
    rcmHints = 0,  // only the hints
    rcmSend = 1,   // the selected command
    rcmArc = 2,    // a direct arc power level
    rcmDtr = 3,    // the data transfer register
};

// Address and command fallbacks for items whose leading digits do not read (broadcast, OFF).
inline constexpr uint32_t kRcmDaliDefaultAddress = 254;
inline constexpr uint32_t kRcmDaliDefaultCode = 256;

struct TRcmDaliInput {
    std::string addressItem;
    std::string commandItem;
    int32_t level = 0;        // the arc editor, 0..255
    int32_t dtr = 0;          // the DTR editor, 0..255
    uint32_t searchAddr = 0;  // the search-address editor, 0..0xFFFFFF
};

struct TRcmDaliFrame {
    uint32_t address = kRcmDaliDefaultAddress;  // the address byte read from its item
    uint32_t code = 0;                          // the code before the address is added
    uint16_t frame = 0;
    // The search-address editor is used by SEARCHADDRH/M/L only.
    bool searchAddrEnabled = false;
    std::string searchAddrHint;  // "|SearchAddr = 123456h"
    std::string frameHint;       // "|ObjCmd: 04 FE 2i FF 05"
};

TRcmDaliFrame RcmDaliCompose(int32_t mode, const TRcmDaliInput& in);

// The editors' hints: "|ARC = C8h", "|DTR = C8h".
std::string RcmDaliValueHint(const char* name, int32_t value);

// Puts the frame into the controller object's raw command buffer, [4, FE, 20 + sequence, frame],
// when there is an object and its previous command is done (state below 32). The sequence runs
// 1..31, 0, ...; it moves once more after a device-type configuration command, which goes on the
// bus twice. Returns the sequence byte the frame went under (0x20 + sequence), or -1 and changes
// nothing when it cannot send.
int32_t RcmDaliSend(TTOLKObject* acObject, uint16_t frame, int32_t& sequence);

// The log line of a sent frame: ">> 21 FF 05 ( RECALL MAX LEVEL)"; `sequenceByte` is 0x20 + the
// sequence it went under.
std::string RcmDaliLogLine(int32_t mode, uint8_t sequenceByte, uint16_t frame, const TRcmDaliInput& in);
