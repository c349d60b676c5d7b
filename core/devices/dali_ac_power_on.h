#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class LanguageDocument;
class TDALIAC;

// The power-on controls of a DALI controller, shared by every dialog that edits the power-on
// word (AC configuration bytes 8 and 9): they are found by these tags inside their container.
inline constexpr int32_t kDaliPOnTagTimer = 80;
inline constexpr int32_t kDaliPOnTagMode = 90;
inline constexpr int32_t kDaliPOnTagOption = 97;
inline constexpr int32_t kDaliPOnTagLabel = 98;
inline constexpr int32_t kDaliPOnTagGroup = 99;
// The container's tag while its controls are filled (their events are ignored) and after.
inline constexpr int32_t kDaliPOnFilling = 999;
inline constexpr int32_t kDaliPOnFilled = 100;

// Word bits: 0-7 the timer code, 8-9 the mode, 15 the option of the check box.
inline constexpr uint32_t kDaliPOnTimerMask = 0x00FF;
inline constexpr uint32_t kDaliPOnModeMask = 0x0300;
inline constexpr uint32_t kDaliPOnOptionBit = 0x8000;

// Text of a power-on timer code: delay, " / ", the level of bits 5-7, " -> ", what follows.
std::string DaliPOnTimerText(uint8_t code);
// The 64 timer codes a controller takes (16..31, 40..63, 232..255), in the order of their texts.
std::vector<ComboListItem> DaliPOnTimerItems();
// The four power-on modes with their word bits (0, 256, 512, 768).
std::vector<ComboListItem> DaliPOnModeItems(const LanguageDocument* lng);

// The power-on word after the control with `tag` changed to `value` (a combo's item data, 1 or 0
// for the check box); nothing for another tag or a combo without a selection (negative value).
std::optional<uint32_t> DaliPOnChanged(uint32_t word, int32_t tag, int32_t value);

// True when the controller's configuration holds both bytes of the power-on word: a shorter one
// must not be half written.
bool DaliPOnEditable(const TDALIAC* ac);
