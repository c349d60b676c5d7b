#pragma once
#include <cstdint>
#include <string>

// Display texts of the device diagnostic logger: what a sample channel records (source
// code), what starts the recording (trigger type) and the logger's state.

// Text of a source code 0..255; empty for codes without a text.
std::string DiagLogSourceText(int32_t code);
// Text of a trigger type 0..255; empty for types without a text.
std::string DiagLogTriggerText(int32_t type);
// Name of a logger state ("IDLE", "STOP", "LOG" ...); "0x" and the value for others.
std::string DiagLogStateName(int32_t state);
