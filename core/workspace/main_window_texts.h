#pragma once
#include <cstdint>
#include <span>
#include <string>

// The main window's captions, hints and grid headings and the language keys they come from.
// The window applies the table to its controls by object name when it is first shown and
// whenever a developer forces another language; its own construction texts are placeholders.

enum class TMainTextPart {
    Caption,      // caption of a menu item, button, tab page, group box or check box
    Hint,         // tool tip (and status tip) of a control
    LabelCaption, // caption of the label that names an edit
    LabelHint,    // tool tip of the label that names an edit
    HeaderCell,   // heading of a grid column
    Cell,         // a fixed cell of a small grid (row 0)
    BrandHint,    // tool tip from a brand table slot, no lookup
};

struct TMainWindowText {
    const char* control = nullptr;
    TMainTextPart part = TMainTextPart::Caption;
    const char* key = nullptr;
    const char* altKey = nullptr;       // looked up when `key` is missing
    const char* defaultText = nullptr;  // taken when `key` is missing
    const char* suffix = nullptr;       // put after the text, such as "     (F5)"
    int32_t column = 0;                 // grid rows: the column; brand hints: the slot
};

std::span<const TMainWindowText> MainWindowTexts();

// The text of a row in the program's current language (or brand table).
std::string MainWindowTextOf(const TMainWindowText& row);

