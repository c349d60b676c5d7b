#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// Kind under which the gui registers the shutter link editor; both shutter families open it.
inline constexpr char kRollLinkEditor[] = "TRollSensForm";

// Bytes of a shutter link's action part.
inline constexpr int32_t kShutterActionByte = 8;
inline constexpr int32_t kShutterModeByte = 9;    // low nibble: 5 by time, 7 or 9 by position; 0x20 initial steps
inline constexpr int32_t kShutterDelayByte = 10;  // 16 bits big-endian, 0.05 s
inline constexpr int32_t kShutterTimeByte = 12;   // 16 bits big-endian, 0.05 s (by position: open pair)
inline constexpr uint8_t kShutterByTime = 5;
inline constexpr uint8_t kShutterDirect = 0x3E;

// A new link of a shutter channel: the actor frame's record with action Jal by time, no delay,
// a travel time of 180 s and no reverse run. Null as the actor frame's.
TTOLKTxRec* NewShutterTxRec(TTOLKElement& owner, TTOLKObject* Vystup, TTOLKObject* Vstup);

// What a shutter link does, for the links grid: for the shutter codes 0x30..0x3E the action's
// name (after the invalid-settings mark for a Direct action not given by position when
// markInvalidDirect), and with control by time the delay and travel time; empty for other codes.
std::string ShutterFunctionText(const TTOLKTxRec& rec, bool markInvalidDirect);
