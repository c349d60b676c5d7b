/*
 * Turns password texts of several forms into six password bytes and back, and enciphers or
 * deciphers message payloads with AES-128. FormOf classes a text, TextToBytes yields its bytes,
 * and MakeMsgKey joins them with a key byte and a device ID into a 16-byte key. That key is kept
 * as hexadecimal text in Ctx().msgKeyText, which EncryptMsgBytes and DecryptMsgBytes read on each
 * call, so the right key must be set before either runs. Both go through ProcessPayload and differ
 * in the step applied to a block and in the order of the blocks.
 */
#include "core/model/radio_security.h"

#include <algorithm>

#include "core/model/aes128.h"
#include "core/model/program_context.h"
#include "core/model/radio_constants.h"
#include "core/platform/code_page.h"

namespace rc = radio_constants;

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kMaxEncodeBytes = 255;
// Limit in bytes for the text inside form 9. PassTextConvert cuts to it and TextToBytes reads up
// to it, so the two must stay equal.
constexpr int kMaxTextBytes = 100;

bool IsHexChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The byte of the two characters at `pos`; -1 when either is missing or no hexadecimal digit.
int HexPair(std::u16string_view text, size_t pos) {
    // The first test keeps the unsigned subtraction from wrapping when pos lies past the end.
    if (pos >= text.size() || text.size() - pos < 2) return -1;
    const int hi = HexValue(text[pos]);
    const int lo = HexValue(text[pos + 1]);
    if (hi < 0 || lo < 0) return -1;
    return (hi << 4) | lo;
}

bool IsFramed(std::u16string_view text) {
    // With more than three characters the closing bar is a different one from the second bar, so
    // "|0|" alone does not count as framed.
    return text.size() > 3 && text[0] == u'|' && text[2] == u'|' && text.back() == u'|';
}

// The frame is tested before the characters, and its form is the low four bits of the character
// between the bars: '9' is 39 hex and gives 9. Unframed, "0123456789AB" gives 10, "1234" gives 11
// and "heslo" gives 12.
int FormOf(std::u16string_view text) {
    if (text.empty()) return -1;
    if (IsFramed(text)) return text[1] & 0x0F;
    bool allHex = true;
    bool upTo126 = true;
    for (const char16_t c : text) {
        if (!IsHexChar(c)) allHex = false;
        if (c > 126) upTo126 = false;
    }
    if (allHex) return text.size() == 12 ? 10 : 11;
    return upTo126 ? 12 : 20;
}

std::string HexOf(std::span<const uint8_t> bytes, const char* digits) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::string UpperHex(std::span<const uint8_t> bytes) { return HexOf(bytes, "0123456789ABCDEF"); }

// The payload key text: its parser knows lower-case digits only.
std::string LowerHex(std::span<const uint8_t> bytes) { return HexOf(bytes, "0123456789abcdef"); }

// The string only carries raw bytes to the code page functions; it is not UTF-8 text yet.
std::string BytesAsString(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The maximum counts the bytes already in the vector as well, not just those added here.
void AppendBytes(std::string_view source, std::vector<uint8_t>& bytes, int maximum) {
    for (const char c : source) {
        if (static_cast<int>(bytes.size()) >= maximum) break;
        bytes.push_back(static_cast<uint8_t>(c));
    }
}

// Framed scrambled form of the bytes: a random start value chained through the bytes from
// the last to the first, every value split into nibbles around the middle of the text.
std::string ScrambledFrame(int form, std::span<const uint8_t> bytes) {
    const size_t n = bytes.size();
    std::vector<uint8_t> values(n + 1);
    // The start value is not stored. Unscramble gets it back after the last byte, where it is no
    // longer needed, so the same bytes can give different texts that decode alike.
    uint8_t running = static_cast<uint8_t>(17 + Ctx().Random(239));
    for (size_t pos = n; pos-- > 0;) {
        const uint8_t b = bytes[pos];
        // The running value must change before the byte is stored, since Unscramble takes the
        // steps in the opposite order, from values[0] upwards.
        running = static_cast<uint8_t>((running ^ rc::kPassFrameChainXor) - b);
        values[pos + 1] = static_cast<uint8_t>((b ^ rc::kPassFrameByteXor) - running);
    }
    values[0] = running;
    std::u16string text = u"|";
    text += static_cast<char16_t>(u'0' + form);
    text += u'|';
    for (const uint8_t v : values) text += static_cast<char16_t>(rc::kPassFrameBaseChar + (v & 0x0F));
    // The high nibbles follow in reverse order, so value i has its low nibble at i and its high
    // one at the mirrored place. Six bytes make seven values, 14 characters and 18 with the frame.
    for (size_t i = values.size(); i-- > 0;) text += static_cast<char16_t>(rc::kPassFrameBaseChar + (values[i] >> 4));
    text += u'|';
    return Utf16ToUtf8(text);
}

// Bytes of a scrambled form with its frame already removed.
void Unscramble(std::u16string_view text, std::vector<uint8_t>& bytes, int maximum) {
    const size_t m = text.size() / 2;
    if (m == 0) return;
    // Rebuilds value i from its two mirrored characters: with m = 7, value 0 comes from characters
    // 0 and 13, value 6 from 6 and 7. An odd last character is ignored.
    const auto value = [&](size_t i) {
        const uint8_t lo = static_cast<uint8_t>((text[i] & 0xFF) - rc::kPassFrameBaseChar);
        const uint8_t hi = static_cast<uint8_t>((text[2 * m - 1 - i] & 0xFF) - rc::kPassFrameBaseChar);
        return static_cast<uint8_t>((hi << 4) + lo);
    };
    uint8_t running = value(0);
    for (size_t i = 1; i < m && static_cast<int>(bytes.size()) < maximum; ++i) {
        const uint8_t b = static_cast<uint8_t>((running + value(i)) ^ rc::kPassFrameByteXor);
        bytes.push_back(b);
        // Undoes one link of the chain, giving the running value that the next byte was scrambled
        // with.
        running = static_cast<uint8_t>((running + b) ^ rc::kPassFrameChainXor);
    }
}

int DecodeText(int form, std::u16string_view text, std::vector<uint8_t>& bytes, int maximum) {
    bytes.clear();
    if (maximum <= 0) return 0;
    // A form given by the caller is used as it is; only a negative one is looked up from the text.
    if (form < 0) form = FormOf(text);
    if (form < 10 && !text.empty() && text[0] == u'|') {
        // Drops the three leading frame characters and the closing bar: "|0|AABB|" leaves "AABB".
        text = text.size() >= 4 ? text.substr(3, text.size() - 4) : std::u16string_view();
    }
    switch (form) {
        case 0:
        case 10:
        case 11:
        case 102:
            // Stops at the first pair that is not hexadecimal and drops an odd last digit, so
            // "12345" gives the two bytes 12 and 34 hex.
            for (size_t pos = 0; pos + 1 < text.size() && static_cast<int>(bytes.size()) < maximum; pos += 2) {
                const int b = HexPair(text, pos);
                if (b < 0) break;
                bytes.push_back(static_cast<uint8_t>(b));
            }
            break;
        case 103:
            AppendBytes(Utf8ToCodePage(Utf16ToUtf8(text), Ctx().ansiCodePage), bytes, maximum);
            break;
        case 120:
            for (const char16_t c : text) {
                if (static_cast<int>(bytes.size()) >= maximum) break;
                bytes.push_back(static_cast<uint8_t>(c >> 8));
                if (static_cast<int>(bytes.size()) >= maximum) break;
                bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            }
            break;
        case 1:
        case 9:
            Unscramble(text, bytes, maximum);
            break;
        default:
            if (form >= 1000) {
                const std::string name = CodePageName(form);
                // A code page without a name leaves the result empty.
                if (!name.empty()) AppendBytes(Utf8ToCodePage(Utf16ToUtf8(text), name), bytes, maximum);
                break;
            }
            // 12, 20, 101 and every other form: each character's low 8 bits.
            for (const char16_t c : text) {
                if (static_cast<int>(bytes.size()) >= maximum) break;
                bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            }
            break;
    }
    return static_cast<int>(bytes.size());
}

// The bytes are zeroed first, so whatever a form does not fill stays zero. Hexadecimal and
// scrambled forms carry the password bytes themselves; plain texts are first run through
// PassBytesScramble.
int TextToBytes(std::u16string_view text, TPassBytes& bytes) {
    bytes.fill(0);
    const int form = FormOf(text);
    std::vector<uint8_t> decoded;
    switch (form) {
        case -1:
            break;
        case 0:
        case 10: {
            const size_t start = form == 0 ? 3 : 0;
            for (size_t i = 0; i < bytes.size(); ++i) {
                const int b = HexPair(text, start + 2 * i);
                // Unlike in DecodeText, a bad pair becomes a zero byte and the pairs after it are
                // still read.
                bytes[i] = b < 0 ? 0 : static_cast<uint8_t>(b);
            }
            break;
        }
        case 1:
            DecodeText(1, text, decoded, static_cast<int>(bytes.size()));
            std::copy(decoded.begin(), decoded.end(), bytes.begin());
            break;
        case 9:
            if (DecodeText(9, text, decoded, kMaxTextBytes) > 0) {
                const std::string inner = CodePageToUtf8(BytesAsString(decoded), CodePageName(65000));
                // The inner text is read in its own form, so twelve hexadecimal digits inside a
                // form 9 frame are again taken as six bytes.
                return TextToBytes(Utf8ToUtf16(inner), bytes);
            }
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            return -1;
        default: {
            // Form 11 comes here too: "1234" is taken as the characters 31 32 33 34 hex, not as
            // two bytes. The full text length is passed on, though only six characters are used.
            const size_t n = std::min(text.size(), bytes.size());
            for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(text[i] & 0xFF);
            PassBytesScramble(bytes, static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF)));
            break;
        }
    }
    return bytes[0];
}

// Applies `step` to the blocks of data[first..last]: enciphering from the front with the last
// block overlapping the one before it, deciphering the same blocks from the back.
template <typename Step>
int ProcessPayload(std::span<uint8_t> data, int first, int last, bool encrypting, Step step) {
    // Both ends of the range are inclusive. The sign tests come first so that the cast of `last`
    // is sound.
    if (first < 0 || last < first || static_cast<size_t>(last) >= data.size()) return 0;
    const size_t len = static_cast<size_t>(last - first + 1);
    // Shorter than one block: nothing can be protected, and nothing is changed.
    if (len < kBlock) return 0;
    // The blocks are worked on in a copy, written back only after the last one succeeds; a failing
    // step returns 0 with the data unchanged.
    std::vector<uint8_t> work(data.begin() + first, data.begin() + last + 1);
    TBTAES128 aes;
    const std::string key = Ctx().msgKeyText;
    if (encrypting) {
        size_t p = 0;
        while (p < len) {
            if (!step(aes, key, std::span<uint8_t>(work).subspan(p, kBlock))) return 0;
            p += kBlock;
            // Pulls the last block back to end with the data: 40 bytes are enciphered at 0, 16 and
            // 24, so bytes 24 to 31 pass through twice.
            if (p < len && p + kBlock > len) p = len - kBlock;
        }
    } else {
        size_t p = len - kBlock;
        while (true) {
            if (!step(aes, key, std::span<uint8_t>(work).subspan(p, kBlock))) return 0;
            if (p == 0) break;
            // From the overlapping block the next start is the multiple of 16 below it, then 16
            // less each time: 40 bytes go 24, 16, 0. The overlap must be undone first, as it was
            // enciphered last.
            p = (p % kBlock == 0) ? p - kBlock : p / kBlock * kBlock;
        }
    }
    std::copy(work.begin(), work.end(), data.begin() + first);
    return static_cast<int>(len);
}

void XorMask(std::span<uint8_t> block) {
    for (size_t i = 0; i < kBlock; ++i) block[i] ^= rc::kPayloadMask[i];
}

}  // namespace

int PassTextForm(std::string_view text) { return FormOf(Utf8ToUtf16(text)); }

int PassTextToBytes(std::string_view text, TPassBytes& bytes) { return TextToBytes(Utf8ToUtf16(text), bytes); }

int PassBytesScramble(std::span<uint8_t> bytes, int textLength) {
    if (bytes.empty()) return -1;
    if (bytes.size() > 256) bytes = bytes.first(256);
    // An empty text or a zero first byte gives all zero bytes, with no scrambling.
    if (textLength == 0 || bytes[0] == 0) {
        std::fill(bytes.begin(), bytes.end(), 0);
        return 0;
    }
    uint8_t previous = rc::kPassScrambleStart;
    for (size_t j = 0; j < bytes.size(); ++j) {
        if (static_cast<int64_t>(j) >= textLength) bytes[j] = 0;
        // Each result feeds the next: byte 31 hex after a previous 10 hex gives 31 xor 41, which
        // is 70 hex. Places past the end of the text hold zero and so repeat the last result.
        bytes[j] = static_cast<uint8_t>(bytes[j] ^ static_cast<uint8_t>(bytes[j] + previous));
        previous = bytes[j];
    }
    return bytes[0];
}

std::string PassTextConvert(std::string_view text, int form) {
    if (PassTextForm(text) <= 9) return std::string(text);
    TPassBytes bytes{};
    switch (form) {
        case 0:
        case 1:
        case 10:
            // These forms hold only the six bytes, so the new text gives the same password bytes
            // as the old one; form 9 below keeps the text itself.
            PassTextToBytes(text, bytes);
            return PassTextEncode(form, bytes);
        case 9: {
            std::string utf7 = Utf8ToCodePage(text, CodePageName(65000));
            if (utf7.size() > static_cast<size_t>(kMaxTextBytes)) utf7.resize(kMaxTextBytes);
            const std::vector<uint8_t> raw(utf7.begin(), utf7.end());
            return PassTextEncode(9, raw);
        }
        default:
            return std::string(text);
    }
}

int PassTextDecode(int form, std::string_view text, std::vector<uint8_t>& bytes, int maximum) {
    return DecodeText(form, Utf8ToUtf16(text), bytes, maximum);
}

std::string PassTextEncode(int form, std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxEncodeBytes) bytes = bytes.first(kMaxEncodeBytes);
    switch (form) {
        case 0:
            return "|0|" + UpperHex(bytes) + "|";
        case 1:
        case 9:
            return ScrambledFrame(form, bytes);
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            return std::string();
        case 10:
        case 11:
        case 102:
            return UpperHex(bytes);
        case 12:
        case 20:
        case 101: {
            std::u16string text;
            for (const uint8_t b : bytes) text += static_cast<char16_t>(b);
            return Utf16ToUtf8(text);
        }
        case 103:
            return CodePageToUtf8(BytesAsString(bytes), Ctx().ansiCodePage);
        case 120: {
            std::u16string text;
            // Two bytes make one character, high byte first; an odd last byte is dropped.
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                text += static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
            return Utf16ToUtf8(text);
        }
        default: {
            // Forms below 1000 that have no case above are read as code page 1250.
            const std::string name = form >= 1000 ? CodePageName(form) : CodePageName(1250);
            if (name.empty()) return std::string();
            return CodePageToUtf8(BytesAsString(bytes), name);
        }
    }
}

// Key layout: byte 0 the key byte, 1 to 3 the low 24 bits of the device ID with the high byte
// first (123456 hex gives 12 34 56), 4 to 9 the password bytes, 10 to 15 from the template. The
// key replaces the one in the context.
int MakeMsgKey(uint8_t keyByte, int32_t deviceID, const TPassBytes& passBytes) {
    std::array<uint8_t, 16> key = rc::kMsgKeyTemplate;
    key[0] = keyByte;
    key[1] = static_cast<uint8_t>(deviceID >> 16);
    key[2] = static_cast<uint8_t>(deviceID >> 8);
    key[3] = static_cast<uint8_t>(deviceID);
    std::copy(passBytes.begin(), passBytes.end(), key.begin() + 4);
    Ctx().msgKeyText = LowerHex(key);
    return 1;
}

int MakeMsgKeyFromPass(uint8_t keyByte, int32_t deviceID, std::string_view passText) {
    TPassBytes bytes{};
    PassTextToBytes(passText, bytes);
    return MakeMsgKey(keyByte, deviceID, bytes);
}

int SetDefaultMsgKey() {
    Ctx().msgKeyText = LowerHex(rc::kDefaultMsgKey);
    return 16;
}

int EncryptMsgBytes(std::span<uint8_t> data, int first, int last) {
    const auto step = [](TBTAES128& aes, const std::string& key, std::span<uint8_t> block) {
        // The mask goes on before the cipher and must come off after it in DecryptMsgBytes; the
        // same XOR does both.
        XorMask(block);
        return aes.encrypt(key, block, block);
    };
    return ProcessPayload(data, first, last, true, step);
}

int DecryptMsgBytes(std::span<uint8_t> data, int first, int last) {
    const auto step = [](TBTAES128& aes, const std::string& key, std::span<uint8_t> block) {
        if (!aes.decrypt(key, block, block)) return false;
        XorMask(block);
        return true;
    };
    return ProcessPayload(data, first, last, false, step);
}
