#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// Bytes typed as hexadecimal or as text with C escapes, as the editors of records and templates
// take them: read whole or not at all. The readers below them (HexTextToBytes, UnescapeText) skip
// or stand in for what they cannot read; these scans find it first, so that an editor can refuse
// the text naming the piece at fault instead of storing fewer or other bytes than were typed.

// Whether the code page the bytes are kept in holds one (UTF-8) character.
using TTypedCharHeld = std::function<bool(std::string_view oneChar)>;

struct TTypedHexScan {
    std::optional<size_t> Fault;  // where the text stops reading
    size_t Bytes = 0;             // the bytes the whole text gives, however many the reader keeps
};

// Walks a hexadecimal text as HexTextToBytes reads it, without its length limit: pairs of the
// digits 0-9 and A-F, or "XX" (either case) that keeps the byte held there, with blanks around
// them; withFormat, a "%" and its specifier characters and type character count a byte each and
// stand as typed (the type must be held by the code page). Notes the first character that reading
// would skip or misread: any other character (lower-case a-f, a sign, a letter), a pair that mixes
// a digit with "X" (a "0x" prefix), a digit left without its pair.
TTypedHexScan ScanTypedHexText(std::string_view text, bool withFormat, const TTypedCharHeld& held);

enum class TTypedEscFaultKind {
    Escape,   // "\x" without two hexadecimal digits
    Zero,     // "\x00", which the reader turns into "?"
    NotHeld,  // a character the code page cannot hold
};
struct TTypedEscFault {
    size_t At = 0;
    size_t Length = 0;
    TTypedEscFaultKind Kind = TTypedEscFaultKind::Escape;
};

// The first escape that does not read (with zeroRefused, also "\x00"), else the first character
// the code page cannot hold; nothing when the whole text reads as typed.
std::optional<TTypedEscFault> ScanTypedEscText(std::string_view text, const TTypedCharHeld& held, bool zeroRefused);

// The blank-separated word of the text around `at`: what the user reads as the fault.
std::string TypedWordAt(std::string_view text, size_t at);

// The outcome of a text that does not read: the text of the language key with its "%s" the piece
// at fault.
TTypedOutcome TypedPieceNotRead(const char* key, std::string_view piece);
