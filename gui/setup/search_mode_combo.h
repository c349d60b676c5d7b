#pragma once
#include <cstdint>

class LanguageDocument;
class QComboBox;

// The search-visibility list of a setup dialog. An item's data is the visibility as base byte 27
// keeps it (the item's index + 1). A device that holds no visibility (bits 6-7 zero) gets no item:
// the list says so in words, with a hint, and the byte stays as it is until the user picks an item.

// Refills the list with its items (signals blocked), in the language given.
void FillSearchModeCombo(QComboBox& combo, int items, const LanguageDocument* lng);
// Shows a search index (-1: none stored) as its item, or as its number when no item has it.
void ShowSearchIndex(QComboBox& combo, int32_t searchIndex);
// The search index the list shows; `kept` when nothing is chosen.
int32_t ShownSearchIndex(const QComboBox& combo, int32_t kept);
