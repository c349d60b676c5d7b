#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The two forms in which the template editor shows a template's bytes, and their
// reading back. Both forms are program text: the bytes meet it in the node's code page.

// A template holds at most this many bytes.
inline constexpr int32_t kDatixMsgMaxData = 230;

// Each plain byte as two upper-case hex digits and a blank; a macro as its own
// characters ("%", the specifier characters, the type character and a blank).
std::string DatixMsgHexForm(std::string_view bytes);
// Pairs of 0-9 and A-F make bytes; an "X" or "x" in a pair keeps the byte `old` has
// there (0 past its end); every other character is skipped; a "%" and the macro it opens
// are copied as bytes. At most kDatixMsgMaxData bytes.
std::string DatixMsgFromHexForm(std::string_view text, std::string_view old);

// The text form: C escapes for control characters, quotes, backslashes and bytes above
// 254. A zero byte cannot be typed back, so each one shows as "_" and `hasZero` tells
// the editor to make the text read-only.
std::string DatixMsgTextForm(std::string_view bytes, bool& hasZero);
// The escapes undone ("\x00" gives "?"), at most kDatixMsgMaxData bytes.
std::string DatixMsgFromTextForm(std::string_view text);
