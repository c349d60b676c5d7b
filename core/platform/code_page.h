#pragma once
#include <string>
#include <string_view>

// Conversions between UTF-8 (the core's text form) and the 8-bit Windows code
// pages, UTF-7 and UTF-16, through iconv. Code pages are named the iconv way
// ("windows-1250", "UTF-8", "UTF-7"); Windows code-page numbers map to names
// with CodePageName.

// The iconv name of a Windows code-page number (1250..1258, 65000 UTF-7, 65001 UTF-8);
// empty for numbers this program does not handle.
std::string CodePageName(int windowsCodePage);

// Converts bytes in `codePage` to UTF-8. Bytes that cannot be converted become '?'
// and `ok` (when given) is set false.
std::string CodePageToUtf8(std::string_view bytes, std::string_view codePage, bool* ok = nullptr);

// Converts UTF-8 text to bytes in `codePage`. Characters the code page lacks (and
// broken UTF-8) become '?' and `ok` (when given) is set false.
std::string Utf8ToCodePage(std::string_view utf8, std::string_view codePage, bool* ok = nullptr);

// True when the text converts to the code page and back unchanged.
bool Utf8FitsCodePage(std::string_view utf8, std::string_view codePage);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// UTF-16 code units, where texts are counted the way the stored data counts them.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
