#pragma once
#include <cstdint>
#include <string_view>

#include "core/setup/typed_value.h"

class GatixModbusSession;

// Giving the IP gateway a new Modbus unit ID from its setup dialog, without the window.

// What the answer of the unit-ID box asks for, against the text of the unit-ID edit.
enum class GatixNewUnitIdKind {
    Unchanged,  // the answer is the edit's text: nothing to do, nothing to say
    Invalid,    // nothing taken yet
    Valid,
};
struct GatixNewUnitId {
    GatixNewUnitIdKind kind = GatixNewUnitIdKind::Invalid;
    int32_t unitId = 0;
};
// Takes the answer of the unit-ID box as every typed value is taken: the edit's own text asks for
// nothing; a number (decimal, or hexadecimal after "$", "#" or "0x") is the new ID, one outside
// 1..247 kept at the nearest ID and said; a text that is no number is said in the words of
// "Gatix/Config/ModbusSheet/InvalidUID" and leaves `taken` as it was. 1..247 because the unit ID
// travels in one byte of the request header and 248..255 are reserved, so a gateway given one of
// those could not be reached again to change it back.
TTypedOutcome TakeNewUnitId(std::string_view answer, std::string_view currentText, GatixNewUnitId& taken);

// Starts the change on the session: host and port from the address edit (the unit ID stays
// the one the client was last given, the gateway's present one), the progress at 0, the
// grids into the image (when they refuse, WriteError and nothing is sent); then register 98
// := the unlock code, register 96 := the new ID and, 1000 ms later, 98 := the run code, each
// up to 3 attempts and logged, each only after the one before went through. When all three
// went through: WriteUIDDone, ModbusUnitIDText := the new ID and the operation's value 1;
// otherwise WriteError and 0 (a failed unit-ID write leaves the gateway unlocked). False
// (nothing started) while another operation runs or for an ID outside 1..247.
bool StartGatixUIDChange(GatixModbusSession& session, int32_t newUnitId);
