#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_cmd_frames.h"

class TLuvo2SetupModel;
class TTOLKElement;
class TTOLKObject;

// The state polling of the second-generation regulator's setup dialog on the dialog model's
// fields (ReadStateTime, ReadStateStable, StateInit, OldState per object index 0..5) and the
// program context's clock. A read request marks the objects for the session kernel (object state
// 1) and a command waits in the object's CMD buffer (state 64); the kernel sets 8 when done. An
// object counts as current (ReadStateStable 2) once an answer is in and more than 3 s have passed
// since its request time; a command sets the count to 0, so the state is read once more after
// the command's answer and only that second answer counts.

// Milliseconds after the request time at which an answered object counts as current.
inline constexpr uint32_t kLuvo2StateSettleMs = 3000;
// A state asked again (or through the multi-object exchange) is looked at 0.2 s after its answer.
inline constexpr uint32_t kLuvo2StateEarlierMs = 2800;
// How much earlier a command's object is looked at: identification and the PIR service frame,
// and the frames of the command dialogs.
inline constexpr uint32_t kLuvo2IdentShiftMs = 1800;
inline constexpr uint32_t kLuvo2DialogShiftMs = 2000;

// The identification seconds the spin offers.
inline constexpr int32_t kLuvo2IdentMinSec = 5;
inline constexpr int32_t kLuvo2IdentMaxSec = 120;
inline constexpr int32_t kLuvo2IdentStepSec = 5;
inline constexpr int32_t kLuvo2IdentDefaultSec = 10;

inline constexpr int32_t kRegliPolledObjects = 6;

// The polling fields of a regulator setup dialog (by reference) and where its rules differ: the
// second-generation dialog looks at a state asked again, or asked through the multi-object
// exchange, kLuvo2StateEarlierMs earlier and keeps StateInit; the four-channel dialog does
// neither.
struct TRegliStatePoll {
    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    std::array<uint32_t, kRegliPolledObjects>& ReadStateTime;
    std::array<int32_t, kRegliPolledObjects>& ReadStateStable;
    int32_t& OldState;
    std::array<int32_t, kRegliPolledObjects>* StateInit = nullptr;
    uint32_t EarlierMs = 0;
};

// The read button over any regulator dialog's polling fields (see Luvo2ReadStates).
void RegliReadStates(const TRegliStatePoll& p);
// One step of the state timer over any regulator dialog's polling fields (see Luvo2PollStates).
bool RegliPollStates(const TRegliStatePoll& p);

// Whether the object is polled: index 0..5 and configuration byte 1 bit 7 (enabled).
bool Luvo2StatePolled(const TTOLKObject& obj);

// The read button: requests fresh states of the enabled objects 0..5 and of the application
// controller (through one multi-object exchange when the device has the capability). Only online;
// a command waiting or under way (state 32, 64 or 128) keeps its state.
void Luvo2ReadStates(TLuvo2SetupModel& m);

// One step of the state timer's polling (only online). Returns whether every polled object is
// current (the read and command buttons are enabled only then); the first time that holds after
// a request OldState becomes 1.
bool Luvo2PollStates(TLuvo2SetupModel& m);

// Every object 0..5 current and the dialog online.
bool Luvo2StatesReady(const TLuvo2SetupModel& m);

// Puts a command into the object's CMD buffer (see Luvo2QueueCommand) over any regulator
// dialog's polling fields.
bool RegliQueueCommand(const TRegliStatePoll& p, TTOLKObject& obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs);

// Puts a command into the object's CMD buffer (bytes[0] = number of bytes that follow, the rest
// beyond that count is dropped), marks it pending (state 64) and lets the polling read the state
// again shiftMs earlier than a plain request. Nothing happens offline, for an empty command or a
// count the bytes do not hold. True when queued.
bool Luvo2QueueCommand(TLuvo2SetupModel& m, TTOLKObject& obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs);

// The identification command for `seconds` (0 stops it); seconds outside 0..255 are clamped.
std::vector<uint8_t> Luvo2IdentCmd(int32_t seconds);
// The PIR's diagnostic transmission of the service view.
std::vector<uint8_t> Luvo2PirDebugTxCmd();
// The bytes a command dialog left: ControlCmd[0..ControlCmd[0]]; empty when the dialog made no
// command or its count is out of range.
std::vector<uint8_t> Luvo2DialogCmdBytes(const TLuvo2ControlCmd& cmd);
// "CMD:" and the bytes as hex, separated by blanks ("CMD:02 FD 0A").
std::string Luvo2CmdServiceText(const std::vector<uint8_t>& bytes);
