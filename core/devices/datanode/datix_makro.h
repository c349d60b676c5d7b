#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Macros of the data node's message templates: a "%", then a width (may carry "-"),
// "." and a precision, ";" and an extra value, ":" and a variable index, and one type
// character; "%%" is a literal percent. The node interprets them; the program only
// takes them apart and puts them together, always in that order.

struct TDatixMakro {
    int32_t Type = 0;  // the type character as a byte, 0 when none follows
    int32_t Width = 0;
    int32_t Precision = 0;
    int32_t Extra = 0;
    int32_t Variable = 0;
};

// The parts of a macro at the start of `text` and the number of characters up to and
// including the type character (the whole text when none follows); 0, and all parts 0,
// when the text does not begin with "%".
int32_t ParseMakro(std::string_view text, TDatixMakro& makro);
// The canonical macro text; empty for type 0.
std::string BuildMakro(int32_t type, int32_t width, int32_t precision, int32_t variable, int32_t extra);

// The parts the macro lists of the template editor change.
enum class TDatixMakroPart { Type, Variable, Width, Precision };

// The macro with one part set to `value`, in canonical order. A macro that has no type
// character yet keeps its specifier, so a width chosen while typing does not wipe it.
std::string DatixMakroWithPart(TDatixMakro makro, TDatixMakroPart part, int32_t value);

// A macro found in an edit's text.
struct TDatixMakroAt {
    int32_t Start = 0;   // 0-based position of its "%"
    int32_t Length = 0;  // characters up to and including the type
    TDatixMakro Makro;
};

// An edit's text as one byte per UTF-16 unit, each character as the node's byte ("?"
// when it has none), so that positions in it are the edit's positions.
std::string DatixMakroChars(std::u16string_view text);

// The macro whose specifier runs up to the caret (0-based, before the character it
// stands at), none for "%%". `chars` holds one byte per character of the edit, so
// positions count as the edit counts them. At the very end of the text the caret
// steps back by one when one of the two characters before it is a "%", so a macro
// just typed ("%d") is found.
std::optional<TDatixMakroAt> DatixMakroAtCaret(std::string_view chars, int32_t caret);
