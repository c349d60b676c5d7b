#pragma once
#include <string>

class LanguageDocument;
class TTOLKTxRec;

// What a dimmer link does, for the links grid: the action's name from the language document
// (record byte 8, with the hold and direct-value variants told apart by bytes 12-14) and the
// levels it sets.
std::string DimmFunctionText(const TTOLKTxRec& Snimac, const LanguageDocument* doc);
