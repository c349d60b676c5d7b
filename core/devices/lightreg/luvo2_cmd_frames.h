#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/model/combo_lists.h"

class TTOLKObject;

// The manual commands of a second-generation regulator channel and of its PIR object: the
// command words of the command dialogs' controls and the frames built from them. A frame is
// kept as the dialogs leave it: entry 0 = number n of bytes that follow (0 = no command),
// entries 1..n the bytes; entries beyond n are never sent.
using TLuvo2ControlCmd = std::array<int32_t, 13>;

// Mode codes of a regulator, as the action bytes carry them.
enum : int32_t {
    rmNoChange = 0,
    rmAuto = 1,
    rmOff = 2,
    rmLow = 3,
    rmNormal = 4,
    rmDimm = 5,
};

// The mode codes of the full-command list, in its order.
inline constexpr std::array<int32_t, 6> kLuvo2CmdModeOrder = {rmNoChange, rmAuto, rmOff, rmDimm, rmNormal, rmLow};

// Command words of the regulator dialog's buttons.
inline constexpr uint32_t kCmdModeAuto = 0x00400102;
inline constexpr uint32_t kCmdModeOff = 0x00500202;
inline constexpr uint32_t kCmdModeDimm = 0x00400502;
inline constexpr uint32_t kCmdModeNormal = 0x00400402;
inline constexpr uint32_t kCmdModeLow = 0x00400302;
inline constexpr uint32_t kCmdPirRegEnabled = 0x00A40000;
inline constexpr uint32_t kCmdPirRegDisabled = 168u << 16;
inline constexpr uint32_t kCmdOffsetEnabled = 0x00A10000;
inline constexpr uint32_t kCmdOffsetDisabled = 0x00A20000;
// Dimm mode with a new set point in both action bytes (the dimm level menu).
inline constexpr uint32_t kCmdDimmLevel = 0x00400D0D;

// Command words of the PIR dialog's buttons.
inline constexpr uint32_t kPirCmdOn = 0x03C00100;
inline constexpr uint32_t kPirCmdTimer = 0x03E0010A;
inline constexpr uint32_t kPirCmdOff = 0x03D00000;
inline constexpr uint32_t kPirCmdOffTime = 0x03D05400;
inline constexpr uint32_t kPirCmdLedTestTimer10 = 0x06FB5802;
inline constexpr uint32_t kPirCmdLedTestOn = 0x06FBFFFF;
inline constexpr uint32_t kPirCmdLedTestOff = 0x03FB0000;

// Levels of the dimm level menu, in its order (half percent).
inline constexpr std::array<int32_t, 11> kLuvo2DimmMenuLevels = {200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0};

// Set-point kind of a mode code: 0 none, 1 only the value from the device settings, 2 lux,
// 3 dimming level. Mode normal reads bits 6-7 of configuration byte 3 of a second-generation
// regulator (Kanal, may be nullptr).
int32_t GetTypeUserLevelByCmd(int32_t aCmdIndex, bool Regli2Used, const TTOLKObject* Kanal);

// What a regulator frame is built from besides the word: the set points and the item data of
// the selected time items (negative when none is selected).
struct TLuvo2CmdValues {
    int32_t ShadowLightLevel = 169;  // 400 lx as an 8-bit device float
    int32_t ShadowDimmLevel = 100;   // 50 %
    int32_t LowTime = -1;
    int32_t NormalTime = -1;
    int32_t DimmTime = -1;
};

// The word of the apply button: mode code (negative when no mode is selected: word 0), the
// new-value choice and the item data of the three time selections.
uint32_t Luvo2ApplyCmdWord(int32_t ModeCode, bool NewValue, int32_t LowTime, int32_t NormalTime, int32_t DimmTime);

// The regulator frame of a command word; entry 0 = 0 when the word makes no command or the
// regulator is of the first generation.
TLuvo2ControlCmd Luvo2RegliCmdFrame(uint32_t Word, bool Regli2Used, const TTOLKObject* Kanal,
                                    const TLuvo2CmdValues& Values);

// The PIR frame of a command word.
TLuvo2ControlCmd Luvo2PirCmdFrame(uint32_t Word);

// The item a time row's "<--" button moves to from Current: no effect, reset, the configured
// time, one minute (time code 21), no effect again. Items run as FillRegliTimeCombo lists
// them, the three special items last; -1 for an empty list.
int32_t RegliTimeCycleIndex(const std::vector<ComboListItem>& Items, int32_t Current);

// The items of the set-point list of a kind: 2 the lux values 248 down to 16, 3 the dimming
// levels and the outputs the device offers; empty for other kinds.
std::vector<ComboListItem> Luvo2SetPointItems(int32_t Kind, uint32_t DeviceFeatures);
