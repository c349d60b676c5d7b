#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/setup/link_editor_sens_set.h"

// The actions of a link to a second-generation dimmer or radio-to-DALI gateway: function code
// (record byte 8), position in the action list (Index, colour actions from 100), icon kind,
// the transmitter input kinds that allow it and the parameters it uses.

// Parameter flags of an action (TSensSet::Param).
inline constexpr int32_t kD2Timer = 0x0001;
inline constexpr int32_t kD2Delay = 0x0002;
inline constexpr int32_t kD2MaxTime = 0x0004;        // largest accumulated time
inline constexpr int32_t kD2AddTime = 0x0008;        // time added per activation
inline constexpr int32_t kD2Value = 0x0010;
inline constexpr int32_t kD2Reduced = 0x0020;        // reduced value with its time
inline constexpr int32_t kD2RampChoice = 0x0040;
inline constexpr int32_t kD2OwnRamp = 0x0080;        // the own ramp is allowed
inline constexpr int32_t kD2FixedValue = 0x0100;     // value shown but fixed
inline constexpr int32_t kD2OffValue = 0x0200;
inline constexpr int32_t kD2OffAfterTimer = 0x0400;
inline constexpr int32_t kD2Direct = 0x0800;         // direct-value function
inline constexpr int32_t kD2LastOn = 0x1000;
inline constexpr int32_t kD2Overwrite = 0x2000;      // value overwritten by holding the buttons
inline constexpr int32_t kD2FixedOff = 0x4000;

inline constexpr int kDimm2ActionRows = 28;
// Positions of one action list (level or colour).
inline constexpr int kDimm2ListItems = 14;
// Index of the first colour action.
inline constexpr int32_t kDimm2ColourBase = 100;

const std::array<TSensSet, kDimm2ActionRows>& Dimm2LinkActions();

// Whether an action may be chosen for the transmitter's input kinds (all bits, value inputs
// included).
inline bool Dimm2ActionAllowed(const TSensSet& row, int32_t sensInputType) {
    return (row.SITMask & sensInputType) != 0;
}

// The language key of an action's caption; empty where the action has no name on this device
// (the direct-value functions of older devices), which shows as "-".
std::string Dimm2ActionTextKey(const TSensSet& row, bool DefV3);

// Whether the 16-byte record layout is the older one (byte 12 below 0xC0).
inline bool Dimm2OlderLayout(const uint8_t* d) { return (d[12] & 0xC0) != 0xC0; }

// The first row of the list (level or colour) whose function is the record's and that fits its
// layout and timer; -1 when none does.
int Dimm2FindAction(const uint8_t* d, bool colour);
// The row at a position of the level or colour list; null outside it.
const TSensSet* Dimm2ActionAt(int position, bool colour);
