/*
 * Parses the setup strings of the serial and TCP transports into plain structures without opening
 * anything. Both parsers check the prefix, take the filler option out, cut the note at the comma
 * and then read what is left, reporting through a result code. A serial port passes from its text
 * to a number that decides acceptance and to the device path that is to be opened. The TCP parser
 * peels its text from the right: limit, port, then host.
 */
#include "core/radio/drv_setup_string.h"

#include <algorithm>

namespace {

constexpr std::string_view kComPrefix = "COM ";
constexpr std::string_view kTcpPrefix = "TCP ";
constexpr std::string_view kFillerKey = "FILLER#";
constexpr size_t kTcpTextMax = 200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A whole decimal number of at most nine digits; -1 when `text` is anything else.
int64_t DecimalOf(std::string_view text) {
    if (text.empty() || text.size() > 9) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

void CutAt(std::string& text, char c) {
    const size_t pos = text.find(c);
    if (pos != std::string::npos) text.erase(pos);
}

}  // namespace

// The option is removed even when its value is refused, so the remaining text parses the same
// either way. The key is case-sensitive and only its first occurrence is taken. "FILLER#1B" gives
// 27, while "FILLER#0D" gives 0.
char TakeFillerOption(std::string& text) {
    const size_t pos = text.find(kFillerKey);
    if (pos == std::string::npos) return 0;
    const std::string digits = text.substr(pos + kFillerKey.size(), 2);
    text.erase(pos, kFillerKey.size() + 2);
    // Nothing after the key counts as unusable; a single digit at the end of the text is accepted
    // as the whole value.
    int value = digits.empty() ? -1 : 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) {
            value = -1;
            break;
        }
        value = value * 16 + d;
    }
    if (value < 9 || value > 127 || value == 13 || value == ':') return 0;
    return static_cast<char>(value);
}

std::string SerialPortText(std::string_view afterCom) {
    const std::string_view path = TrimBlanks(afterCom);
    if (!path.empty() && path.front() == '/') {
        const size_t end = path.find_first_of(" ,");
        return std::string(path.substr(0, end));
    }
    // The number is read from a window of two characters (leading blanks allowed, as the
    // settings of the original platform were read), else from the first character alone.
    if (afterCom.size() >= 2) {
        // "12 SLOW" gives "12", and " 3" loses its blank and gives "3". For "3 SLOW" the window is
        // "3 ", which is no number, so the single-character attempt below finds the 3. Zero is
        // refused in both attempts.
        std::string_view two = afterCom.substr(0, 2);
        if (two.front() == ' ') two.remove_prefix(1);
        if (DecimalOf(two) > 0) return std::string(two);
    }
    if (!afterCom.empty() && DecimalOf(afterCom.substr(0, 1)) > 0) return std::string(afterCom.substr(0, 1));
    return {};
}

int32_t SerialPortNumber(std::string_view portText) {
    if (portText.empty()) return -1;
    if (portText.front() != '/') {
        const int64_t n = DecimalOf(portText);
        return n > 0 ? static_cast<int32_t>(n) : -1;
    }
    size_t digitsStart = portText.size();
    while (digitsStart > 0 && IsDigit(portText[digitsStart - 1])) --digitsStart;
    // A path without final digits, or with more than nine, yields -1 here and so becomes port 1.
    // Different devices can share a number: /dev/ttyUSB0 and /dev/ttyS0 are both 1.
    const int64_t n = DecimalOf(portText.substr(digitsStart));
    return n >= 0 ? static_cast<int32_t>(n + 1) : 1;
}

std::string SerialPortDevice(std::string_view portText) {
    if (!portText.empty() && portText.front() == '/') return std::string(portText);
    const int32_t n = SerialPortNumber(portText);
    if (n <= 0) return {};
    return "/dev/ttyS" + std::to_string(n - 1);
}

TSerialSetup ParseSerialSetup(std::string_view setup) {
    TSerialSetup out;
    // A string shorter than the prefix compares unequal and leaves result at 0, so a caller can
    // try the other parser.
    if (setup.substr(0, kComPrefix.size()) != kComPrefix) return out;
    std::string text(setup.substr(kComPrefix.size()));
    out.fillers = TakeFillerOption(text);
    CutAt(text, ',');
    const std::string port = SerialPortText(text);
    const int32_t number = SerialPortNumber(port);
    if (number <= 0) {
        out.result = -2;
        return out;
    }
    out.result = number;
    out.device = SerialPortDevice(port);
    // Speed is looked for only behind a device path, so that SLOW inside the path itself does not
    // lower it. A positive number guarantees that port is not empty here.
    const std::string rest = port.front() == '/' ? text.substr(text.find(port) + port.size()) : text;
    out.speed = rest.find("SLOW") != std::string::npos ? kSerialSpeedSlow : kSerialSpeed;
    return out;
}

TTcpSetup ParseTcpSetup(std::string_view setup) {
    TTcpSetup out;
    if (setup.substr(0, kTcpPrefix.size()) != kTcpPrefix) return out;
    std::string whole(setup);
    out.fillers = TakeFillerOption(whole);
    std::string text = whole.substr(kTcpPrefix.size(), kTcpTextMax);
    CutAt(text, ',');

    // The limit goes first, because otherwise it would still hang on the port text. "TCP
    // gateway:9500/50" yields limit 50, port 9500 and host "gateway".
    const size_t slash = text.find('/');
    if (slash != std::string::npos) {
        const int64_t limit = DecimalOf(text.substr(slash + 1));
        // A limit that is not a number becomes 0, which is refused further down with -4; one above
        // 65535 is lowered to 65535.
        out.t3AckTimeLimit = static_cast<uint16_t>(std::clamp<int64_t>(limit, 0, 65535));
        text.erase(slash);
    }

    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        const std::string portText = text.substr(colon + 1);
        int64_t port = DecimalOf(portText);
        // A second attempt without the last character tolerates one stray trailing character, such
        // as the blank in "9500 ".
        if (port < 0 && !portText.empty()) port = DecimalOf(std::string_view(portText).substr(0, portText.size() - 1));
        // A port outside 1..65535 cannot be connected to; it is refused like a non-number.
        if (port < 1 || port > 65535) {
            out.result = -3;
            return out;
        }
        out.port = static_cast<int32_t>(port);
        text.erase(colon);
    }

    out.host = std::string(TrimBlanks(text));
    // The checks run in a fixed order, so a string with several errors reports a bad port before a
    // short host, and a short host before a zero limit.
    if (out.host.size() <= 6) {
        out.result = -2;
        return out;
    }
    if (out.t3AckTimeLimit == 0) {
        out.result = -4;
        return out;
    }
    out.result = out.port;
    return out;
}
