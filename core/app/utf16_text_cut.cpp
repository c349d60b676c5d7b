/*
 * Measures and cuts UTF-8 text by way of UTF-16.
 */
#include "core/app/utf16_text_cut.h"

#include "core/platform/code_page.h"

size_t Utf16Length(const std::string& text) { return Utf8ToUtf16(text).size(); }

std::string CutToChars(const std::string& text, int maxLength) {
    std::u16string wide = Utf8ToUtf16(text);
    if (maxLength < 0 || wide.size() <= static_cast<size_t>(maxLength)) return text;
    size_t n = static_cast<size_t>(maxLength);
    // A high surrogate left at the end would lose its partner, so it goes too.
    if (n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
    wide.resize(n);
    return Utf16ToUtf8(wide);
}
