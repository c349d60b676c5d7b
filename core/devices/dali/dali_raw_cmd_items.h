#pragma once
#include <string>
#include <vector>

// The two lists of the raw DALI command page. Each item starts with the hex digits the page
// reads (two for an address byte, four for a command code), then " - " and a name.

// "FE - BroadCast", the 16 group bytes 0x80 + 2g ("Group g") and the 64 short-address bytes 2n
// ("Address n"): 81 items.
std::vector<std::string> DaliRawAddressItems();

// "0000 - DIRECT ARC POWER CONTROL", the 256 commands and queries 0100..01FF, an empty item, the
// special commands A100..C900, then the extended commands and queries of device type 6 (LED),
// each block preceded and the list closed by the command that enables device type 6.
std::vector<std::string> DaliRawCommandItems();
