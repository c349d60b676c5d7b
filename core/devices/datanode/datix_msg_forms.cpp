/*
 * Converts a template's bytes to the editor's hex form or text form and back. Showing builds the
 * form from the bytes and converts it from the node's code page last; reading converts to that
 * code page first and then decodes. Both readers limit their result to kDatixMsgMaxData bytes.
 */
#include "core/devices/datanode/datix_msg_forms.h"

#include <algorithm>
#include <array>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/model/escaped_texts.h"
#include "core/model/hex_texts.h"

namespace {

// Bytes up to 254 stand as themselves in the text form.
constexpr int kTextFormMaxChar = 254;

std::string Clipped(std::string bytes) {
    if (bytes.size() > static_cast<size_t>(kDatixMsgMaxData)) bytes.resize(static_cast<size_t>(kDatixMsgMaxData));
    return bytes;
}

}  // namespace

// The bytes of "A%dB" become "41 %d 42 ".
std::string DatixMsgHexForm(std::string_view bytes) {
    std::string form;
    form.reserve(bytes.size() * 3);
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '%') {
            form += ByteToHex2(static_cast<uint8_t>(bytes[i++])) + " ";
            continue;
        }
        // The "%", its specifier characters and the type character, as the reading copies them.
        form += bytes[i++];
        while (i < bytes.size() && IsFormatSpecChar(bytes[i])) form += bytes[i++];
        // A macro cut off by the end of the data has no type character and gets no closing blank.
        if (i < bytes.size()) {
            form += bytes[i++];
            form += ' ';
        }
    }
    return DatixAnsiToText(form);
}

std::string DatixMsgFromHexForm(std::string_view text, std::string_view old) {
    std::array<uint8_t, kDatixMsgMaxData> buf{};
    // The old bytes are laid down first so that an "X" pair can leave its byte standing.
    std::copy_n(old.begin(), std::min(old.size(), buf.size()), buf.begin());
    const int n = HexTextToBytes(DatixTextToAnsi(text), buf, true, kDatixMsgMaxData);
    return std::string(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(std::max(n, 0)));
}

std::string DatixMsgTextForm(std::string_view bytes, bool& hasZero) {
    std::string shown(bytes);
    // Must be tested before the replacement below removes the zero bytes.
    hasZero = shown.find('\0') != std::string::npos;
    std::replace(shown.begin(), shown.end(), '\0', '_');
    return DatixAnsiToText(EscapeAnsiText(shown, kTextFormMaxChar));
}

std::string DatixMsgFromTextForm(std::string_view text) {
    // Clipped after decoding, because an escape such as "\x41" is four characters but one byte.
    return Clipped(UnescapeText(DatixTextToAnsi(text)));
}
