/*
 * Turns one message into the texts of its grid row and picks the row and group colours. The type
 * byte decides how the message bytes are split between columns 4 and 5: device messages go through
 * their own layout with repeaters and flags, the other ranges use fixed byte positions. All byte
 * access goes through RowBytes, which cuts the claimed length to what the record holds.
 */
#include "core/workspace/log_row_texts.h"

#include <algorithm>

#include "core/model/radio_message.h"
#include "core/model/value_texts.h"

namespace {

// A garbled message may claim more bytes than the record holds; its last byte is 50.
constexpr int kLastDataByte = 50;

// Red sits in the low byte: Rgb(255, 204, 159) gives 0x9FCCFF.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

void AppendHex(std::string& out, uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
}

class RowBytes {
public:
    // Byte 0 is the message's own length; a claim of 200 is cut to 50, so that listing up to N()
    // stays inside the record.
    explicit RowBytes(const TTOLKMessage& msg)
        : msg_(msg), n_(std::min<int>(msg.MsgData[0], kLastDataByte)) {}
    int N() const { return n_; }
    // Hi.
    std::string H(int i) const {
        // The index is not clamped as in B, so i must lie within 0 to 50.
        std::string out;
        AppendHex(out, msg_.MsgData[static_cast<size_t>(i)]);
        return out;
    }
    // Ha .. Hlast together; empty when last is below a.
    std::string B(int a, int last) const {
        std::string out;
        // Both ends are clamped, and a message too short for its layout simply yields an empty
        // text: B(6, 4) runs no step.
        for (int i = std::max(a, 0); i <= std::min(last, kLastDataByte); ++i) AppendHex(out, msg_.MsgData[static_cast<size_t>(i)]);
        return out;
    }
    uint8_t Byte(int i) const { return msg_.MsgData[static_cast<size_t>(i)]; }

private:
    const TTOLKMessage& msg_;
    int n_;
};

void DeviceMessageColumns(const TTOLKMessage& msg, const RowBytes& m, std::string& c4, std::string& c5) {
    const uint8_t flags = m.Byte(2);
    c4 = m.B(3, 5);
    // The low two bits count the repeaters, 0 to 3, and as many bytes of RetrData are listed after
    // the arrow.
    const int repeaters = flags & 3;
    if (repeaters > 0) {
        c4 += " > ";
        for (int i = 0; i < repeaters; ++i) AppendHex(c4, msg.RetrData[static_cast<size_t>(i)]);
    }
    const std::string flagText = LogFlagText(flags);
    if (!flagText.empty()) c4 += " - " + flagText;
    c5 = m.B(1, 2) + "  " + m.H(6) + "  ";
    // Other kinds carry no data bytes worth listing.
    switch (flags & 0x30) {
    // This kind leaves out its last four bytes: with N() of 14 bytes 7 to 10 are listed, with 10
    // or less none.
    case 0x20: c5 += m.B(7, m.N() - 4); break;
    case 0x30: c5 += m.B(7, m.N()); break;
    default: break;
    }
}

}  // namespace

std::string LogFlagText(uint8_t flags) {
    std::string out;
    auto add = [&out](const char* part) {
        if (!out.empty()) out += ',';
        out += part;
    };
    if (flags & 0x80) add("INI");
    // This bit works the other way round, so the word appears when it is clear: flags 0x00 give
    // "RQACK", 0xC8 gives "INI,ERR".
    if (!(flags & 0x08)) add("RQACK");
    if (flags & 0x40) add("ERR");
    return out;
}

TLogRowTexts LogRowTexts(const TTOLKMessage& msg) {
    TLogRowTexts c;
    const RowBytes m(msg);
    const uint8_t t = msg.MsgType;
    c[0] = std::to_string(msg.Index);
    c[1] = MsToTimeStr(msg.Time);
    c[2] = "-";
    AppendHex(c[3], t);
    const int n = m.N();
    if (t <= 0x0F) {
        DeviceMessageColumns(msg, m, c[4], c[5]);
    } else if (t == 0x84) {
        c[4] = m.H(2);
        c[5] = m.B(3, n);
    } else if (t >= 0x85 && t <= 0x87) {
        c[4] = m.H(2) + " / " + m.B(3, 5);
        c[5] = m.B(6, n);
    } else if (t >= 0x88 && t <= 0x8F) {
        c[4] = m.B(2, 4) + " -> " + m.B(5, 7);
        c[5] = m.H(8) + "  " + m.H(9) + "  " + m.B(10, n);
    } else if (t >= 0x90 && t <= 0xBF) {
        c[4] = m.H(2) + " / " + m.B(3, 5);
        c[5] = m.H(6) + "  " + m.B(7, 8) + "  " + m.B(9, n);
    } else {
        // Types 0x10 to 0x83 and from 0xC0 up have no split; column 4 stays empty.
        c[5] = m.B(2, n);
    }
    c[6] = std::to_string(static_cast<int>(msg.RSSI));
    c[7] = std::to_string(static_cast<int>(msg.LQI));
    return c;
}

std::optional<uint32_t> LogRowColour(uint8_t t) {
    switch (t) {
    case 0: case 1: case 2: return Rgb(159, 255, 159);
    case 4: case 5: case 6: return Rgb(255, 255, 159);
    case 8: return Rgb(255, 204, 159);
    case 9: case 10: case 11: return Rgb(159, 221, 255);
    case 13: case 14: case 15: return Rgb(204, 159, 255);
    case 0x84: case 0x86: return Rgb(255, 62, 62);
    case 0x85: case 0x87: return Rgb(62, 255, 62);
    case 0x88: case 0x8A: return Rgb(0, 170, 255);
    case 0x89: case 0x8B: return Rgb(128, 255, 255);
    case 0x8C: case 0x8E: return Rgb(255, 85, 0);
    case 0x8D: case 0x8F: return Rgb(255, 255, 85);
    default: break;
    }
    // Reached only by types without a case of their own; the lowest bit picks the colour, so 0x90
    // is red and 0x91 green.
    if (t >= 0x90 && t <= 0xBF) return (t & 1) ? Rgb(62, 255, 62) : Rgb(255, 62, 62);
    return std::nullopt;
}

// The cases must cover the groups the time column deals out; its group 0, for rows before the
// first reference, gets no colour.
std::optional<uint32_t> LogGroupColour(int group) {
    switch (group) {
    case 1: return Rgb(0, 0, 0);
    case 2: return Rgb(255, 0, 0);
    case 3: return Rgb(0, 160, 0);
    case 4: return Rgb(0, 0, 255);
    case 5: return Rgb(167, 0, 197);
    case 6: return Rgb(255, 160, 0);
    default: return std::nullopt;
    }
}
