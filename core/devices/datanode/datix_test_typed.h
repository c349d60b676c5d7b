#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/setup/typed_value.h"

// What the technician types on the data node's test page, as the bytes a command sends. A text
// is never cut or changed without a word: what the node could not be sent is refused, what is
// longer than a command carries keeps its first bytes and says so, with the start of the typed
// text that gives them.

// A frame typed by hand: with `isHex` pairs of hex digits (X for a byte left as it is, "%"
// format specifiers as they stand) between blanks or , ; : - . ; else a text with C escapes in
// the node's code page. At most kDatixCmdMaxData bytes are kept in `frame`; a text that does not
// read leaves `frame` empty.
TTypedOutcome DatixTakeFrameText(std::string_view text, bool isHex, std::vector<uint8_t>& frame);

// A new value typed for a variable of the type, as a write sends it: a text (types 1 to 19) with
// its C escapes undone, at most the type's length; a number (28 to 31) as DatixTakeVarValue takes
// it, 4 bytes most significant first. A type without values takes no bytes. A text that does not
// read leaves `bytes` empty.
TTypedOutcome DatixTakeNewValueText(std::string_view text, int32_t varType, std::vector<uint8_t>& bytes);
