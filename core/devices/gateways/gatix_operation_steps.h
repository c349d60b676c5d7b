#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_modbus_session.h"

// Steps that the full read and write and the clock operations share.

// The connection check with progress (and with the clock when ReadRTC); when it fails the
// operation ends with -1 (the check has shown its message), else `next` runs.
void GatixCheckThen(GatixModbusSession& session, bool ReadRTC, GatixModbusSession::Step next);

// One write of the full write or the clock set: `words` from register `start` (one word by
// function 6, more by function 16), up to 3 attempts; the success is logged as "Write " +
// start + " - " + the words, followed by the step's name (" - Unlock CFG", ...; empty for
// the configuration blocks). `then` learns whether it went through. A refused or dropped
// connection ends the operation (the session's rule).
void GatixWriteStep(GatixModbusSession& session, int32_t start, std::vector<uint16_t> words, const std::string& stepName,
                    GatixModbusSession::Then<bool> then);
