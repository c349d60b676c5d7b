#pragma once
#include <cstdint>
#include <optional>

// Base-memory byte 27 as the manual-programming, manual-control and search-mode
// controls of a setup dialog show and write it. Each control carries a tag: the
// bits of byte 27 it owns (0 while the dialog sets it up, so that nothing is written).
inline constexpr int32_t kManProgTag = 0x0C;
inline constexpr int32_t kManControlTag = 0x03;
inline constexpr int32_t kSearchModeTag = 0xC0;

// A two-bit field is "allowed" when it holds 01.
bool BaseEnManProgChecked(uint8_t byte27);
bool BaseEnManControlChecked(uint8_t byte27);
// Entry of the search-mode list: (bits 6-7) - 1, -1 for none.
int32_t BaseEnSearchIndex(uint8_t byte27);

// New byte 27 after a check box with the tag was clicked to `checked`; nothing when
// nothing is to be written.
std::optional<uint8_t> BaseEnCheckClick(uint8_t byte27, int32_t tag, bool checked);
// New byte 27 after the search list with the tag selected `index`.
std::optional<uint8_t> BaseEnComboClick(uint8_t byte27, int32_t tag, int32_t index);
