#pragma once
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// The template editor's two data fields as typed fields: each take reads the whole typed text or
// nothing. A text that does not read leaves `data` as it was and says the word that could not be
// read; a text that gives more bytes than a template holds keeps the first ones and says so (the
// field then shows what was kept).

// The hexadecimal form: pairs of the digits 0-9 and A-F (blanks between pairs), "XX" (either
// case) keeping the byte `data` holds there, and macros ("%", specifier characters, one type
// character) copied as they stand. Refused: any other character (lower-case a-f, a sign, a
// letter), a pair that mixes a digit with "X" (a "0x" prefix), a digit left without its pair.
// A blank text makes an empty template.
TTypedOutcome TakeDatixMsgHexForm(std::string_view typed, std::string& data);

// The text form: characters in the node's code page with C escapes. Refused: a character the
// code page cannot hold, "\x" without two hexadecimal digits after it, and "\x00" (the reader
// would make it "?"; a zero byte is typed in the hexadecimal form).
TTypedOutcome TakeDatixMsgTextForm(std::string_view typed, std::string& data);
