#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/language_document.h"

// The language library: language codes and files, text lookup by key, composed
// texts and the language message boxes.
//
// A lookup's `doc` may be nullptr: the program's language document (on the
// program context) is used then.
//
// Answers of a lookup: the element's text; "???" for a missing key (an empty
// text when the key contains "Hint"); "???(" + source text + ")" for a text
// still waiting for translation; "!!!" for a key that is no valid path; a key
// containing a blank or ending in "/" comes back unchanged.

// Packed language codes: one character per byte, the first in the highest used
// byte; a top byte of 1 marks a language's source variant.
constexpr int32_t kLngCodeEnglish = 0x454E;
constexpr int32_t kLngCodeCzech = 0x435A;

std::string LngCodeToStr(int32_t code);
int32_t LngStrToCode(std::string_view text);
// <program folder>/lang/<code text>.lng when that file exists, else empty.
std::string LngFileName(int32_t code);
// Loads the code's file (English, then Czech, when it has none) as the program's
// language document; the code loaded, 0 when none could be loaded. A file that
// cannot be parsed is reported and the previous document stays.
int32_t LoadLngFile(int32_t code);
// The program's language document, nullptr before one is loaded.
const LanguageDocument* LngDocument();

std::string LngGetText(const LanguageDocument* doc, std::string_view key);
std::string LngGetTextAlt(const LanguageDocument* doc, std::string_view key, std::string_view secondKey);
std::string LngGetTextDef(const LanguageDocument* doc, std::string_view key, std::string_view defaultText);
std::string LngGetTextRepl(const LanguageDocument* doc, std::string_view key, std::string_view placeholder,
                           std::string_view value);
std::string LngGetTextJoin(const LanguageDocument* doc, std::string_view key, std::string_view marker,
                           std::string_view text);

// The names by which the rest of the program asks for texts.
inline std::string LngText(const LanguageDocument* doc, std::string_view key) { return LngGetText(doc, key); }
inline std::string LngTextAlt(const LanguageDocument* doc, std::string_view key, std::string_view secondKey) {
    return LngGetTextAlt(doc, key, secondKey);
}
inline std::string LngTextDef(const LanguageDocument* doc, std::string_view key, std::string_view defaultText) {
    return LngGetTextDef(doc, key, defaultText);
}

// Composed texts, from the program's language document.
std::string LngChannelName(int index);
std::string LngMinutesText(int minutes, bool longForm);
std::string LngDayName(int day, bool shortForm);
std::string LngPercentText(uint8_t value, int flags);
// "\n" becomes a carriage return, "\t" a tab; the flag changes nothing.
std::string LngUnescape(std::string_view text, bool flag);

// A message box with the texts of the keys, "%i" in them replaced by insert;
// returns the button pressed (mrOk, mrYes ...).
int LngMsgBox(std::string_view insert, std::string_view textKey, std::string_view captionKey, unsigned flags);
// LngMsgBox with Yes and No; true when Yes was pressed.
bool LngQueryYesNo(std::string_view insert, std::string_view textKey, std::string_view captionKey);
