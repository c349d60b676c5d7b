#pragma once
#include <cstddef>
#include <string>

// Texts counted in UTF-16 units, as the label edits and label slots count them.

// Length of a UTF-8 text in UTF-16 units (broken UTF-8 counts one unit per bad byte).
size_t Utf16Length(const std::string& text);
// The text cut to at most maxLength UTF-16 units without splitting a surrogate pair;
// a negative maxLength cuts nothing.
std::string CutToChars(const std::string& text, int maxLength);
