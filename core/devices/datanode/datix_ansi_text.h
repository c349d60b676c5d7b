#pragma once
#include <string>
#include <string_view>

// The data node keeps its texts (template bytes, variable names, text values) as 8-bit
// bytes in the legacy ANSI code page of the program context. These two conversions are
// the only way between those bytes and program text, so every byte survives a round
// trip: a byte the code page leaves undefined (windows-1250: 0x81, 0x83, 0x88, 0x90,
// 0x98) becomes the control character of the same number and goes back to that byte,
// instead of turning into "?" and corrupting a template on the next write.

// The node's bytes as UTF-8 program text.
std::string DatixAnsiToText(std::string_view bytes);
// Program text as the node's bytes; a character the code page cannot hold becomes "?".
std::string DatixTextToAnsi(std::string_view text);
