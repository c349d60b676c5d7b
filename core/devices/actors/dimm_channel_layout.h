#pragma once
#include <cstddef>
#include <cstdint>

// Where both dimmer setups keep what they edit: a channel's configuration bytes, base byte 39
// and the DALI channel flags of the configuration memory.
namespace dimm_cfg {

// Byte 0: the channel kind (3 output, 4 DALI output, 5 power-stage dimmer).
inline constexpr size_t kKindByte = 0;
inline constexpr uint8_t kKindMask = 0x7F;
inline constexpr int32_t kKindDali = 4;

// Byte 1: enabled (bit 6 cleared with it when disabled), the state kept after a power failure.
inline constexpr size_t kFlagsByte = 1;
inline constexpr uint8_t kEnabled = 0x80;
inline constexpr uint8_t kEnabledAlso = 0x40;
inline constexpr uint8_t kKeepState = 0x20;

// Byte 2: the manual ramp code, bit 4 (slowing changes, or a power-on level defined) and the
// mode bits "2.5", "2.6" and "2.7".
inline constexpr size_t kModeByte = 2;
inline constexpr uint8_t kManualTimeMask = 0x0F;
inline constexpr uint8_t kOptionBit = 0x10;
inline constexpr uint8_t kModeBits = 0xE0;

// Byte 3: a fade-time code, or the rise code (high half) and the decay code (low half).
inline constexpr size_t kRampByte = 3;
inline constexpr uint8_t kRiseMask = 0xF0;
inline constexpr uint8_t kDecayMask = 0x0F;

// Byte 4: the minimum level.
inline constexpr size_t kMinLevelByte = 4;
// The older layout: the low-level time in tenths, 16 bits from byte 5 (high byte first).
inline constexpr size_t kLowLevelTimeByte = 5;
inline constexpr size_t kLowLevelTimeBytes = 2;
inline constexpr size_t kOlderLayoutBytes = 7;
// The second-generation layout: the maximum level, the low-level time code and the power-on
// level (defined by bit 4 of byte 2).
inline constexpr size_t kMaxLevelByte = 5;
inline constexpr size_t kLowLevelCodeByte = 6;
inline constexpr size_t kPwrOnLevelByte = 7;

// Base byte 39: the power-on action in bits 0-3 (families 0x38 and 0x3F) and the slowing-changes
// step in bits 4-6, or on the PWM family the whole byte the PWM period code.
inline constexpr int32_t kOptionBaseByte = 39;
inline constexpr uint8_t kPowerOnActionBits = 0x0F;
inline constexpr uint8_t kSlowStepMask = 0x70;
inline constexpr int32_t kFamilyPwm = 0x2D;

// Configuration memory: a DALI channel's flags (bits 6-7 set while it is active).
inline constexpr uint8_t kDaliChannelOn = 0xC0;

}  // namespace dimm_cfg
