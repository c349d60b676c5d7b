#pragma once
#include <cstdint>
#include <string>

class LanguageDocument;
class TTOLKCfgRecord;

// The text of transmit template n as lists show it: " Input new value" below 0, "0 - " and
// the none text for 0, the plain number above the capacity, else the number, " - ", the
// template's note and its content (macros shown) in brackets, or the unknown-template text
// when the list has no template n. `list` heads the decoded record list.
std::string TxMsgText(const TTOLKCfgRecord* list, int32_t maxTxMsg, int32_t n, const LanguageDocument* doc = nullptr);
