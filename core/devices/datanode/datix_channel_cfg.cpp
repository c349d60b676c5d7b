/*
 * Translates between the data channel's settings and the texts and lists of the settings page.
 * Chosen items go through DatixChannelListChange or DatixApplyProtocol into the configuration, and
 * typed check sums are parsed, limited to the current width and then stored. The remaining
 * functions only build texts and items from values, so they can be called again whenever the baud
 * rate or idle time they depend on changes.
 */
#include "core/devices/datanode/datix_channel_cfg.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/model/language.h"

namespace {

constexpr int64_t kCrc8Max = 0xFF;
constexpr int64_t kCrc16Max = 0xFFFF;
constexpr char kMicroSign[] = "\xC2\xB5";

std::string Fixed(double value, int decimals, char separator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (const size_t dot = text.find('.'); dot != std::string::npos) text[dot] = separator;
    return text;
}

std::string Hex(int32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

// Strips blanks and tabs only; a text made of nothing else becomes empty, which the number parser
// then rejects.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Each list writes its own setting and leaves the others to their own calls. Settings with two
// states take only bit 0 of the value.
void DatixChannelListChange(TDatixObjCfg& cfg, TDatixChannelList list, int32_t value, bool isFw0112) {
    switch (list) {
        case TDatixChannelList::Baud: cfg.SetBaudIndex(value); break;
        case TDatixChannelList::DataBits: cfg.SetWordFormat(value); break;
        case TDatixChannelList::Parity: cfg.SetParityOdd((value & 1) != 0); break;
        case TDatixChannelList::StopBits: cfg.SetStopBits(value); break;
        case TDatixChannelList::HandShake: cfg.SetHandShake(value); break;
        case TDatixChannelList::BitOrder: cfg.SetBitReverse((value & 1) != 0); break;
        case TDatixChannelList::ByteOrder:
            // On older firmware the choice is dropped without a message and the stored byte order
            // stays as it was.
            if (isFw0112) cfg.SetLittleEndian((value & 1) != 0);
            break;
        case TDatixChannelList::StartDelim: cfg.SetStartDelim(value); break;
        case TDatixChannelList::EndDelim: cfg.SetEndDelim(value); break;
        case TDatixChannelList::StartChar: cfg.SetStartChar(static_cast<uint8_t>(value)); break;
        case TDatixChannelList::EndChar: cfg.SetEndChar(static_cast<uint8_t>(value)); break;
        case TDatixChannelList::Idle: cfg.SetIdleIndex(value); break;
        case TDatixChannelList::TxBreak: cfg.SetTxBreakIndex(value); break;
        case TDatixChannelList::CrcType: cfg.SetCrcType(value); break;
        case TDatixChannelList::CrcBits: cfg.SetCrc16((value & 1) != 0); break;
        case TDatixChannelList::CrcForm: cfg.SetCrcHex((value & 1) != 0); break;
    }
}

namespace {

// The whole text as a number of the base; one too long for 64 bits reads as the nearest bound.
std::optional<int64_t> WholeNumber(const std::string& text, int base) {
    int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, base);
    // An empty text needs its own test, since there the end pointer equals last. Checking the end
    // before the range error also rejects a number that is too long and has other characters
    // behind it.
    if (text.empty() || end != last) return std::nullopt;
    // On a range error from_chars leaves value at 0, so the bound is chosen by the sign. The
    // caller can then limit it like any other number that is too large or too small.
    if (error == std::errc::result_out_of_range)
        return text[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int64_t> DatixParseCrcText(const std::string& typed, bool crc16) {
    std::string text = Trimmed(typed);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const size_t width = crc16 ? 6 : 4;
        // The zeros go on the right, so short input fills the high digits first: "0x1" is 0x1000
        // at 16 bits but 0x10 at 8 bits. A bare "0x" reads as 0.
        if (text.size() < width) text.append(width - text.size(), '0');
        const std::string digits = text.substr(2);
        // Only hex digits: from_chars would take a sign.
        if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
        // Extra digits are not cut off: "0x12345" yields 74565 even at 16 bits, and
        // DatixApplyCrcText limits it to 0xFFFF.
        return WholeNumber(digits, 16);
    }
    return WholeNumber(text, 10);
}

std::string DatixCrcText(const TDatixObjCfg& cfg, bool polynom) {
    // Both values are stored high byte first, at bytes 10 and 12. At 8 bits only the second byte
    // of the pair is shown.
    const int32_t high = polynom ? 10 : 12;
    if (cfg.Crc16()) return "0x" + Hex(cfg.Byte(high), 2) + Hex(cfg.Byte(high + 1), 2);
    return "0x" + Hex(cfg.Byte(high + 1), 2);
}

TTypedOutcome DatixApplyCrcText(TDatixObjCfg& cfg, bool polynom, const std::string& text) {
    // The current width decides both the padding and the limit, so the CRC width must be set
    // before the text is applied.
    const std::optional<int64_t> typed = DatixParseCrcText(text, cfg.Crc16());
    if (!typed) return TypedNotRead(text, false);
    const int64_t max = cfg.Crc16() ? kCrc16Max : kCrc8Max;
    const TFittedCount value = FitTypedCount(*typed, 0, max);
    if (polynom) cfg.SetCrcPolynom(static_cast<int32_t>(value.Count));
    else cfg.SetCrcInit(static_cast<int32_t>(value.Count));
    // A value that fits needs no message and returns an empty outcome. Otherwise the message names
    // the allowed range and the value now in force: 300 at 8 bits is stored as 0xFF.
    if (!value.Kept) return {};
    const int digits = cfg.Crc16() ? 4 : 2;
    // DatixCrcText reads the configuration after the write, so the message shows what was really
    // stored.
    return TypedKept(text, "0x" + Hex(0, digits), "0x" + Hex(static_cast<int32_t>(max), digits), DatixCrcText(cfg, polynom));
}

std::string DatixBaudText(int32_t rate, const std::string& unit) {
    // For 115200 this joins 115, a blank, the hundreds digit 2 and "00" into "115 200". The last
    // two digits are fixed, so rates above 1000 are expected to be multiples of 100.
    std::string text = rate <= 1000 ? std::to_string(rate)
                                    : std::to_string(rate / 1000) + " " + std::to_string(rate / 100 % 10) + "00";
    if (!unit.empty()) text += " " + unit;
    return text;
}

std::string DatixTimeText(double us, char decimalSeparator) {
    // Decimals shrink as the value grows, which keeps the texts short: 104.17 gives "104.2",
    // 1041.7 gives "1.04 ms" and 12500 gives "12.5 ms".
    if (us < 1000) return Fixed(us, 1, decimalSeparator) + " " + kMicroSign + "s";
    if (us < 10000) return Fixed(us / 1000, 2, decimalSeparator) + " ms";
    if (us < 100000) return Fixed(us / 1000, 1, decimalSeparator) + " ms";
    return Fixed(us / 1000, 0, decimalSeparator) + " ms";
}

std::string DatixIdleItemText(int32_t index, int32_t baudRate, char decimalSeparator) {
    if (index < 0 || index >= static_cast<int32_t>(kDatixIdleTimes.size())) return "?";
    const int32_t entry = kDatixIdleTimes[static_cast<size_t>(index)];
    // Entries above the limit are fixed times in microseconds and do not depend on the baud rate.
    // Smaller ones are multiples whose real duration is worked out from the rate and added in
    // brackets.
    if (entry > kDatixRelativeTimeMax) return std::to_string(entry / 1000) + " ms";
    return std::to_string(entry) + "*b (" + DatixTimeText(DatixIdleTimeUs(index, baudRate), decimalSeparator) + ")";
}

std::string DatixTxBreakItemText(int32_t index, double idleTimeUs, char decimalSeparator) {
    if (index < 0 || index >= static_cast<int32_t>(kDatixTxBreaks.size())) return "?";
    const int32_t entry = kDatixTxBreaks[static_cast<size_t>(index)];
    // The same table rule applies here, but a small entry is a percentage of the idle time, so
    // these texts must be rebuilt when the idle time changes.
    if (entry > kDatixRelativeTimeMax) return std::to_string(entry / 1000) + " ms";
    return std::to_string(entry) + " % (" + DatixTimeText(DatixTxBreakUs(index, idleTimeUs), decimalSeparator) + ")";
}

TDatixProtocolList DatixProtocolItems(int32_t byte14, const LanguageDocument* doc) {
    TDatixProtocolList list;
    list.items = {{LngText(doc, "ObjData/Config/ProtocolCS"), kDatixProtocolCustom},
                  {LngText(doc, "ObjData/Config/ProtocolFactory"), kDatixProtocolFactory}};
    const auto indexOf = [&list](int32_t value) {
        for (size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].data == value) return static_cast<int32_t>(i);
        return -1;
    };
    // An exact match is tried first, so the extra item is added only for a byte that neither
    // standard item has.
    list.selected = indexOf(byte14);
    if (list.selected >= 0) return list;
    const int32_t locked = byte14 | kDatixProtocolLocked;
    // Looks again with the lock bit set, to find the protocol an unlocked byte came from. If byte
    // 1 has no item of its own, it is looked up as 129.
    const int32_t known = indexOf(locked);
    std::string text = known >= 0 ? list.items[static_cast<size_t>(known)].text
                                  : LngText(doc, "DATIX/ObjData/Config/ProtocolUnknown");
    // A clear lock bit puts the changed text in front of the protocol's name.
    if ((byte14 & kDatixProtocolLocked) == 0) text = LngText(doc, "DATIX/ObjData/Config/ProtocolChanged") + " " + text;
    list.items.push_back({text, locked});
    // The added item is the last one, so its index is the new size minus one.
    list.selected = static_cast<int32_t>(list.items.size()) - 1;
    return list;
}

bool DatixApplyProtocol(TDatixObjCfg& cfg, int32_t value) {
    // The preset is tried first, so a value that is not a preset returns before the protocol byte
    // is touched.
    if (!DatixApplyProtocolPreset(cfg, value)) return false;
    cfg.SetProtocol(value);
    return true;
}
