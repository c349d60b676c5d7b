#pragma once
#include <string>
#include <string_view>

// C-style escaping of byte strings: control characters, quotes and backslashes, and
// every other byte below 32 or above `maxChar` as "\x" with two upper-case digits.
std::string EscapeAnsiText(std::string_view s, int maxChar);
// The inverse. A "\x00" cannot be carried in the result and comes back as "?".
std::string UnescapeText(std::string_view s);
