/*
 * Turns the eight values of a reference point into project text and back, tolerating hand-edited
 * text when reading.
 */
#include "core/devices/transmitters/tanalog_ref_point_text.h"

#include "core/model/hex_texts.h"
#include "core/model/text_helpers.h"

namespace {

constexpr std::string_view kPrefix = "REF,";

}  // namespace

std::string TAnalogRefPointText(const TTAnalogRefPointValues& values) {
    std::string text(kPrefix);
    // The value 1 becomes "$00001,". The sign is lost: -1 is written as FFFF.
    for (const int32_t value : values) text += "$0" + IntToHexStrAnsi(static_cast<uint32_t>(value) & 0xFFFF, 4) + ",";
    return text;
}

std::optional<TTAnalogRefPointValues> TAnalogReadRefPointText(std::string_view text) {
    if (!text.starts_with(kPrefix)) return std::nullopt;
    TTAnalogRefPointValues values{};
    std::string_view rest = text.substr(kPrefix.size());
    for (int32_t& value : values) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        // Values not reached keep their initial 0.
        if (item.empty()) break;
        value = StrToIntDefHash(item, 0);
        // A last value without a closing comma still counts.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}
