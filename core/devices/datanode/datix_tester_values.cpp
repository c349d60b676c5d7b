/*
 * Turns typed or listed test values into the 32-bit word of a value test, and supplies the
 * built-in values and macro presets. The two readers differ on bad input: the edit field's reader
 * returns nothing, while the list's reader falls back from integer to floating point and then to
 * 1.0, so it has a value for every text. Preset strings are split at the slashes into single
 * macros.
 */
#include "core/devices/datanode/datix_tester_values.h"

#include <bit>
#include <charconv>

#include "core/model/hex_texts.h"
#include "core/model/number_format.h"

namespace {

constexpr size_t kValueDigits = 8;

// A 64-bit integer as the program reads typed integers: blanks before it, a sign, then decimal
// digits, or hexadecimal digits after "$" or "0x"; nothing may follow.
std::optional<int64_t> ReadInt64(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Read unsigned so that "$FFFFFFFFFFFFFFFF" fits; from_chars takes no sign for an unsigned
    // type, so "--5" and "$-5" fail.
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Hexadecimal texts may fill all 64 bits; decimal ones stay within the signed range.
    if (base == 10 && magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
    const auto value = static_cast<int64_t>(magnitude);
    // Negating in unsigned arithmetic avoids an overflow for -9223372036854775808, whose magnitude
    // has no positive int64_t.
    return negative ? static_cast<int64_t>(0 - magnitude) : value;
}

}  // namespace

std::optional<uint32_t> DatixTesterEditValue(std::string_view text) {
    uint32_t value = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c == ' ') continue;
        const int d = HexDigitValue(c);
        // A ninth digit is refused before it could shift the first one out.
        if (d < 0 || ++digits > kValueDigits) return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    if (digits != kValueDigits) return std::nullopt;
    return value;
}

uint32_t DatixTesterListValue(std::string_view text) {
    // "-1" gives 0xFFFFFFFF; "1.5" stops at the point, so it goes on to the float path and gives
    // 0x3FC00000.
    if (const std::optional<int64_t> v = ReadInt64(text)) return static_cast<uint32_t>(static_cast<uint64_t>(*v));
    double number = 1.0;
    // The default is set again, so the result does not depend on what a failed conversion leaves
    // in number.
    if (!TryStrToFloat(text, number)) number = 1.0;
    return std::bit_cast<uint32_t>(static_cast<float>(number));
}

std::string DatixTesterValueText(uint32_t value) { return IntToHexStrAnsi(value, static_cast<int>(kValueDigits)); }

const std::vector<std::string>& DatixTesterValues() {
    static const std::vector<std::string> values = {"0",     "$87654321", "$76543210", "$0080", "$0800",
                                                    "$1000", "$8765",     "$00010000", ""};
    return values;
}

const std::vector<TDatixTesterPreset>& DatixTesterPresets() {
    static const std::vector<TDatixTesterPreset> presets = {
        {"0 - default makra", "%:1b/%:1w/%:1m/%:1x/%:1X/%:1H/%:1W/%:1M/%:1U/%:1I/%:1d/%:1i/%:1u/%:1f/%:1F/%:1s"},
        {"1 - binarni makro b", "%:1b/%4:1b/%3:1b/%2:1b/%1:1b/%.2:1b/%.4:1b/%.6:1b/%.8:1b/%1.2:1b/%2.4:1b/%3.6:1b/%4.8:1b"},
        {"2 - binarni makro w", "%:1w/%4:1w/%3:1w/%2:1w/%1:1w/%4.4:1w/%4.2:1w/%2.4:1w"},
        {"3 - binarni makro m", "%:1m/%4:1m/%3:1m/%2:1m/%1:1m/%4.4:1m/%4.2:1m/%2.4:1m"},
    };
    return presets;
}

std::vector<std::string> DatixTesterSplitMakros(std::string_view makros) {
    std::vector<std::string> list;
    while (true) {
        const size_t slash = makros.find('/');
        // Without a slash the count is npos and substr takes the whole rest; "a/" gives "a" and an
        // empty entry.
        list.emplace_back(makros.substr(0, slash));
        if (slash == std::string_view::npos) return list;
        makros.remove_prefix(slash + 1);
    }
}
