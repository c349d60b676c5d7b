/*
 * Takes "%" macros apart into numbers and a type character and puts them back together in one
 * fixed order. An edit's text first becomes one byte per UTF-16 unit, the caret search then finds
 * the macro's start in those bytes, and the parser fills its parts. Changing a part works on a
 * copy of the parsed macro and returns new text, so the caller replaces the old span itself.
 * Nothing is kept between calls.
 */
#include "core/devices/datanode/datix_makro.h"

#include <algorithm>
#include <charconv>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/model/hex_texts.h"
#include "core/platform/code_page.h"

namespace {

// "-" and digits as the node reads them: a plain (possibly negative) decimal, else 0.
int32_t NumberOf(std::string_view digits) {
    // Empty digits, a misplaced "-" as in "5-3" and a number beyond 32 bits all give 0, since
    // from_chars must succeed and consume the whole text.
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

int32_t* PartOf(TDatixMakro& makro, char separator) {
    switch (separator) {
        case '.': return &makro.Precision;
        case ';': return &makro.Extra;
        case ':': return &makro.Variable;
        default: return &makro.Width;
    }
}

bool IsSeparator(char c) { return c == '.' || c == ';' || c == ':'; }

// "%" and the parts that are not 0, without a type character.
std::string SpecifierText(int32_t width, int32_t precision, int32_t variable, int32_t extra) {
    std::string s = "%";
    if (width != 0) s += std::to_string(width);
    if (precision != 0) s += "." + std::to_string(precision);
    if (extra != 0) s += ";" + std::to_string(extra);
    if (variable != 0) s += ":" + std::to_string(variable);
    return s;
}

}  // namespace

// Each number is stored when the character after it is met, into the part named by the separator
// before it. In "%-5.2f" the "." stores Width -5 and the "f" stores Precision 2 and ends the macro
// with length 6. A part given twice keeps its last number.
int32_t ParseMakro(std::string_view text, TDatixMakro& makro) {
    makro = {};
    if (text.empty() || text[0] != '%') return 0;
    int32_t* part = &makro.Width;
    size_t numberStart = 1;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' || (c >= '0' && c <= '9')) continue;
        *part = NumberOf(text.substr(numberStart, i - numberStart));
        numberStart = i + 1;
        if (IsSeparator(c)) {
            part = PartOf(makro, c);
            continue;
        }
        // Through uint8_t a byte from 0x80 up becomes 128 to 255 instead of a negative type.
        makro.Type = static_cast<uint8_t>(c);
        return static_cast<int32_t>(i + 1);
    }
    *part = NumberOf(text.substr(std::min(numberStart, text.size())));
    return static_cast<int32_t>(text.size());
}

// Rebuilding normalises: "%05:3.2d" is read as width 5, variable 3 and precision 2, and comes back
// as "%5.2:3d".
std::string BuildMakro(int32_t type, int32_t width, int32_t precision, int32_t variable, int32_t extra) {
    if (type == 0) return {};
    return SpecifierText(width, precision, variable, extra) + static_cast<char>(type);
}

std::string DatixMakroWithPart(TDatixMakro makro, TDatixMakroPart part, int32_t value) {
    // Taken before the switch, which may overwrite Type. Setting Type to 0 goes on to BuildMakro
    // and gives an empty text.
    const bool hadType = makro.Type != 0;
    switch (part) {
        case TDatixMakroPart::Type: makro.Type = value; break;
        case TDatixMakroPart::Variable: makro.Variable = value; break;
        case TDatixMakroPart::Width: makro.Width = value; break;
        case TDatixMakroPart::Precision: makro.Precision = value; break;
    }
    if (!hadType && part != TDatixMakroPart::Type)
        return SpecifierText(makro.Width, makro.Precision, makro.Variable, makro.Extra);
    return BuildMakro(makro.Type, makro.Width, makro.Precision, makro.Variable, makro.Extra);
}

std::string DatixMakroChars(std::u16string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            chars += static_cast<char>(unit);
            continue;
        }
        // Half of a surrogate pair has no UTF-8 form of its own, so each half becomes "?" and the
        // pair still fills two positions.
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        const std::string byte = surrogate ? std::string() : DatixTextToAnsi(Utf16ToUtf8(std::u16string_view(&unit, 1)));
        chars += byte.size() == 1 ? byte[0] : '?';
    }
    return chars;
}

std::optional<TDatixMakroAt> DatixMakroAtCaret(std::string_view chars, int32_t caret) {
    const auto length = static_cast<int32_t>(chars.size());
    caret = std::clamp(caret, 0, length);
    if (caret == length && caret >= 1 &&
        (chars[static_cast<size_t>(caret) - 1] == '%' || (caret >= 2 && chars[static_cast<size_t>(caret) - 2] == '%')))
        --caret;
    // FormatSpecStart counts from 1, hence caret + 1 going in and start - 1 coming out; a result
    // below 1 means no macro.
    const int32_t start = FormatSpecStart(chars, caret + 1);
    if (start < 1) return std::nullopt;
    TDatixMakroAt found;
    found.Start = start - 1;
    const std::string_view text = chars.substr(static_cast<size_t>(found.Start));
    found.Length = ParseMakro(text, found.Makro);
    // ParseMakro would take "%%" for a macro of type "%", so it is refused here.
    if (text.substr(0, 2) == "%%") return std::nullopt;
    return found;
}
