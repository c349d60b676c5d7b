#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TLuvoSetupModel;

// The state polling and the manual commands of the first-generation sensor's setup dialog on the
// model's fields (ReadStateTime, ReadStateStable, ReadStateLastLevel, StateInit of objects 0..2)
// and the program context's clock. A read request marks an object for the session kernel (object
// state 1), a command waits in the regulator object's CMD buffer (state 64); the kernel sets 8 when
// done. An object counts as current once it has been found answered twice, the second time more
// than 3 s after the first; the first time it is asked once more.

inline constexpr int32_t kLuvoPolledObjects = 3;  // PIR, light sensor, regulator
inline constexpr uint32_t kLuvoStateSettleMs = 3000;
// How much earlier than a plain request a command's answer is looked at: identification, others.
inline constexpr uint32_t kLuvoIdentShiftMs = 1800;
inline constexpr uint32_t kLuvoCmdShiftMs = 1000;

// The read-state buttons (only online): objects 0..2 are asked again and counted anew. A command
// waiting or under way (state 32, 64 or 128) keeps its buffer: its answer brings the state anyway.
void LuvoReadStates(TLuvoSetupModel& m);

// One step of the state timer's polling (only online). Returns whether the read, send and switch
// buttons may be used: every object 0..2 current and the dialog online.
bool LuvoPollStates(TLuvoSetupModel& m);
bool LuvoStatesReady(const TLuvoSetupModel& m);

// Puts a command (bytes[0] = number of bytes that follow) into the regulator object's CMD buffer,
// marks it pending (state 64) and lets the polling read the regulator's state shiftMs earlier than
// a plain request would. Nothing happens offline, without a regulator object, or for a count the
// bytes do not hold. True when queued.
bool LuvoQueueCommand(TLuvoSetupModel& m, const std::vector<uint8_t>& bytes, uint32_t shiftMs);

// "CMD:" and the bytes as hex, each followed by a blank ("CMD:02 FD 0A ").
std::string LuvoCmdText(const std::vector<uint8_t>& bytes);
