#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GatixModbusSession;

// The register debug panel of the IP gateway dialog, without the window: the texts typed for
// a register and a value, the history of the two combos, and the access itself (a connection
// check, an optional write, and the read-back).

// A number as the panel takes it: "#" or "$" and 1 to 8 hex digits, or decimal digits (at
// most 4294967295); an empty text is 0. None when the text is no such number.
std::optional<uint32_t> ParseDebugNumber(std::string_view text);

// The text goes first in the combo's list; equal entries further down are removed.
void PushDebugHistory(std::vector<std::string>& items, const std::string& text);

struct GatixDebugAccess {
    int32_t Register = 0;
    uint32_t Value = 0;
    bool TwoRegisters = false;  // high word first
    bool Write = false;         // else only read back
};

// The access the panel's texts ask for, or the text that cannot be used (`badText`): a
// register outside the image (for two registers, the last one too) or, for a write, a value
// that is no number or does not fit the registers. A read ignores the value text.
struct GatixDebugParse {
    std::optional<GatixDebugAccess> access;
    std::string badText;
};
GatixDebugParse ParseDebugAccess(const std::string& registerText, const std::string& valueText, bool twoRegisters,
                                 bool write);

// The restart button's access: register 93 := 1.
GatixDebugAccess RestartRadioAccess();

// "#" and 4 (one register) or 8 hex digits of the value, and the value in decimal.
struct GatixDebugValueTexts {
    std::string hex;
    std::string decimal;
};
GatixDebugValueTexts DebugValueTexts(uint32_t value, bool twoRegisters);

// Starts the access on the session: the connection check (progress shown, no clock); when it
// holds, the write (one register by function 6, two by function 16) and the read-back, each
// up to 3 attempts and each attempt logged. `readBack` learns the value read back before the
// operation ends (never called when the read-back failed). The operation's value is 1 when
// the write (if any) and the read-back went through, 0 when one failed, -1 when the check
// failed. False while another operation runs.
bool StartGatixDebugAccess(GatixModbusSession& session, const GatixDebugAccess& access,
                           std::function<void(uint32_t value)> readBack);
