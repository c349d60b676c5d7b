#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/devices/dali_ac_power_on.h"

class TDALIAC;

// A field of the DALI controller's configuration that the controller configuration dialog shows:
// the bits of `mask` in configuration byte `byte`.
struct TDaliAcCfgField {
    int32_t byte = 0;
    uint8_t mask = 0xFF;
};

// The controller's own DALI device settings and its DALI channel settings.
inline constexpr int32_t kDaliAcCfgDevGroups = 2;   // the controller's group flags 1..8
inline constexpr int32_t kDaliAcCfgDevOpMode = 3;   // operating mode
inline constexpr int32_t kDaliAcCfgDevShortAddr = 4;
inline constexpr int32_t kDaliAcCfgFlags = 5;       // AC present, active, power-cycle notify; instances
inline constexpr int32_t kDaliAcCfgDDActive = 6;    // active DALI channels
inline constexpr int32_t kDaliAcCfgDDSetup = 7;     // channel count, repeat mode, channel map
inline constexpr TDaliAcCfgField kDaliAcNoOfInst{kDaliAcCfgFlags, 0x0F};
inline constexpr TDaliAcCfgField kDaliAcNoOfDD{kDaliAcCfgDDSetup, 0x0F};
inline constexpr TDaliAcCfgField kDaliAcRepArc{kDaliAcCfgDDSetup, 0x30};
inline constexpr TDaliAcCfgField kDaliAcDDMap{kDaliAcCfgDDSetup, 0xC0};
// The value of the short-address combo that leaves the controller without an address.
inline constexpr int32_t kDaliAcShortAddrMask = 255;

// The field's bits shifted down; nothing without a controller or when its configuration is too
// short to hold the byte (the control is then disabled).
std::optional<uint32_t> DaliAcCfgRead(const TDALIAC* ac, TDaliAcCfgField field);
// Writes `value` (shifted up into the mask) into the field; false, with nothing written, where
// DaliAcCfgRead gives nothing. The configuration is marked changed only by a real change.
bool DaliAcCfgWrite(TDALIAC* ac, TDaliAcCfgField field, uint32_t value);
// The same on a copy of the configuration that a dialog edits (cfg[i] = configuration byte i):
// nothing for byte 0 or a byte beyond the copy.
std::optional<uint32_t> DaliAcCfgRead(std::span<const uint8_t> cfg, TDaliAcCfgField field);
bool DaliAcCfgWrite(std::span<uint8_t> cfg, TDaliAcCfgField field, uint32_t value);

// What a control of the configuration asks for: `Value` into `Field`.
struct TDaliAcCfgEdit {
    TDaliAcCfgField Field;
    uint32_t Value = 0;
};

// Items of the operating-mode combo: standard mode 0 and the manufacturer modes 0x80..0xFF.
std::vector<ComboListItem> DaliAcOpModeItems();
// Items of the short-address combo: "Mask" (255) and A0..A63 with their address bytes 2n.
std::vector<ComboListItem> DaliAcShortAddrItems();
// The repeat modes of direct level commands and the four channel maps, by their index.
const std::vector<std::string>& DaliAcRepArcTexts();
const std::vector<std::string>& DaliAcDDMapTexts();

// The developer's line of the configuration bytes: "DaliACCfg:" and the bytes in hex.
std::string DaliAcCfgDebugText(const TDALIAC* ac);
