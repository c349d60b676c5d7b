/*
 * Tests how password texts become key bytes and how message payloads are encrypted with them.
 * PassTextForm tells the form of a text, PassTextToBytes reduces it to six bytes, and
 * PassTextConvert, PassTextEncode and PassTextDecode move between forms. MakeMsgKey joins the six
 * bytes with a key byte and an ID into Ctx().msgKeyText. Payload encryption and decryption take
 * their key from that shared text, so a key must be set before them and the same one must hold for
 * both.
 */
#include "core/model/radio_security.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/model/aes128.h"
#include "core/model/program_context.h"
#include "core/model/radio_constants.h"
#include "core/platform/code_page.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace rc = radio_constants;

namespace {

TPassBytes Bytes(std::string_view text) {
    TPassBytes b{};
    PassTextToBytes(text, b);
    return b;
}

TEST(PassText, RecognisesForms) {
    struct Case {
        const char* text;
        int form;
    };
    // A framed text reports the digit between its first bars. Unframed, twelve hex digits are form
    // 10, the shorter 12AB is 11, other ASCII text is 12 and text beyond ASCII is 20.
    const Case cases[] = {
        {"", -1},
        {"|0|0123456789AB|", 0},
        {"|1|ABCD|", 1},
        {"|9|ABCD|", 9},
        {"|5|xx|", 5},
        {"0123456789ab", 10},
        {"12AB", 11},
        {"heslo42", 12},
        {"|0|", 12},  // too short to be framed
        {"Heslo čau", 20},
    };
    for (const Case& c : cases) EXPECT_EQ(PassTextForm(c.text), c.form) << c.text;
}

TEST(PassText, BytesOfEachForm) {
    const TPassBytes spelled = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    EXPECT_EQ(Bytes("0123456789ab"), spelled);
    EXPECT_EQ(Bytes("|0|0123456789AB|"), spelled);
    // A bad pair becomes 0 and the pairs after it keep their places.
    EXPECT_EQ(Bytes("|0|0123G56789AB|"), (TPassBytes{0x01, 0x23, 0x00, 0x67, 0x89, 0xAB}));
    EXPECT_EQ(Bytes("|0|01|"), (TPassBytes{0x01, 0, 0, 0, 0, 0}));  // never reads past the text
    EXPECT_EQ(Bytes(""), TPassBytes{});

    // Plain texts are scrambled; worked by hand for "abc" and the start value 5C hex.
    ASSERT_EQ(rc::kPassScrambleStart, 0x5C);
    TPassBytes b{};
    EXPECT_EQ(PassTextToBytes("abc", b), 0xDC);
    EXPECT_EQ(b, (TPassBytes{0xDC, 0x5C, 0xDC, 0xDC, 0xDC, 0xDC}));
    // Only the first six characters count.
    EXPECT_EQ(Bytes("heslo1234"), Bytes("heslo1xyz"));
    EXPECT_NE(Bytes("heslo1"), Bytes("heslo7"));
    // Characters count as UTF-16 code units, each reduced to its low byte: š=U+0161, č=U+010D, ř=U+0159.
    EXPECT_EQ(Bytes("ščř"), Bytes("a\rY"));
    EXPECT_NE(Bytes("ščř"), Bytes("sčr"));

    for (const char* unusable : {"|2|AB|", "|8|AB|"}) {
        // Filled with 7 first, so that the zeros checked below must come from the refused call
        // itself.
        b.fill(7);
        EXPECT_EQ(PassTextToBytes(unusable, b), -1);
        EXPECT_EQ(b, TPassBytes{});
    }
}

TEST(PassText, ScrambleEdgeCases) {
    std::vector<uint8_t> none;
    EXPECT_EQ(PassBytesScramble(none, 3), -1);
    // A zero in front, or a zero start value as in the second case, turns the whole buffer to
    // zeros.
    std::vector<uint8_t> b = {0x00, 0x41, 0x42};
    EXPECT_EQ(PassBytesScramble(b, 3), 0);
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 0, 0}));
    b = {0x41, 0x42};
    EXPECT_EQ(PassBytesScramble(b, 0), 0);
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 0}));
}

// Every password, ASCII or Czech, in every convertible form reads back to the same bytes;
// form 9 also reads back to the same text.
TEST(PassText, ConvertedFormsReadBack) {
    const char* passwords[] = {"1234", "heslo", "Heslo_2024!", "0123456789AB", "ab",
                               "Příliš žluťoučký kůň", "čau", "ŘŠ€x", "a😀b"};
    for (const char* p : passwords) {
        const TPassBytes expected = Bytes(p);
        for (const int form : {0, 1, 9, 10}) {
            const std::string converted = PassTextConvert(p, form);
            EXPECT_EQ(Bytes(converted), expected) << p << " form " << form << ": " << converted;
            EXPECT_EQ(PassTextForm(converted), form) << p << " form " << form;
            if (form == 1 || form == 9) {
                // The scrambled characters are safe in XML and INI files.
                for (const char c : converted.substr(3, converted.size() - 4)) {
                    EXPECT_TRUE(c >= 'A' && c <= 'P') << converted;
                }
            }
        }
        std::vector<uint8_t> utf7;
        // Form 9 carries the password as UTF-7 text and not just the six key bytes, so the limit
        // here is 100 instead of 6.
        PassTextDecode(9, PassTextConvert(p, 9), utf7, 100);
        EXPECT_EQ(CodePageToUtf8(std::string(utf7.begin(), utf7.end()), "UTF-7"), p);
    }
}

TEST(PassText, ScrambledFormDiffersButDecodesTheSame) {
    const std::vector<uint8_t> bytes = {0x00, 0x7F, 0x80, 0xFF, 0x12, 0xA5};
    const std::string first = PassTextEncode(1, bytes);
    const std::string second = PassTextEncode(1, bytes);
    // Equal bytes encode to different texts, so two such texts can be compared only after
    // decoding.
    EXPECT_NE(first, second);
    for (const std::string& text : {first, second}) {
        std::vector<uint8_t> back;
        EXPECT_EQ(PassTextDecode(1, text, back, 6), 6);
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(PassTextDecode(-1, text, back, 3), 3);  // its own form, limited
        EXPECT_EQ(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3));
    }
    // The frame takes 3 + 1 characters. Between them stand 14 letters, two for each of the six
    // bytes and two more.
    EXPECT_EQ(first.size(), 3u + 14u + 1u);
}

TEST(PassText, FramedTextsAreNotConverted) {
    for (const char* framed : {"|0|0123456789AB|", "|1|ABCDEFGH|", "|5|x|", ""}) {
        // The target form makes no difference once a text is framed or empty, so converting twice
        // does not frame it twice.
        for (const int form : {0, 1, 9, 10, 12}) EXPECT_EQ(PassTextConvert(framed, form), framed);
    }
    EXPECT_EQ(PassTextConvert("heslo", 12), "heslo");
    EXPECT_EQ(PassTextConvert("0123456789ab", 10), "0123456789AB");
}

TEST(PassText, EncodeAndDecodeByFormAndCodePage) {
    const std::string czech = Utf8ToCodePage("Heslo čř", "windows-1250");
    const std::vector<uint8_t> cp1250(czech.begin(), czech.end());
    std::vector<uint8_t> all(255);
    std::iota(all.begin(), all.end(), uint8_t{1});
    struct Case {
        int form;
        std::vector<uint8_t> bytes;
        const char* text;  // nullptr: not checked
    };
    // The same byte reads differently by form: 0xE8 is è in form 12, where a byte is a code point,
    // and č in code page 1250. Form 120 takes pairs with the high byte first, so 01 0D is U+010D,
    // č, and 00 41 is A. Forms 10 and 102 give the bare hex digits that form 0 puts in a frame.
    const Case cases[] = {
        {0, {0xAB, 0x01}, "|0|AB01|"},
        {10, {0xAB, 0x01}, "AB01"},
        {102, {0xAB, 0x01}, "AB01"},
        {12, {0x41, 0xE8}, "Aè"},
        {101, all, nullptr},
        {103, cp1250, "Heslo čř"},
        {1250, cp1250, "Heslo čř"},
        {120, {0x01, 0x0D, 0x00, 0x41}, "čA"},
        {65001, {0xC5, 0x99}, "ř"},
        {1, all, nullptr},
        {9, {0x41}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = PassTextEncode(c.form, c.bytes);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.form;
        }
        std::vector<uint8_t> back;
        EXPECT_EQ(PassTextDecode(c.form, text, back, 1000), static_cast<int>(c.bytes.size())) << c.form;
        EXPECT_EQ(back, c.bytes) << c.form;
    }
    EXPECT_EQ(PassTextEncode(5, std::vector<uint8_t>{1, 2}), "");
    EXPECT_EQ(PassTextEncode(77, std::vector<uint8_t>{0xE8}), "č");  // code page 1250
    std::vector<uint8_t> many(300, 0x41);
    EXPECT_EQ(PassTextEncode(12, many).size(), 255u);
}

TEST(PassText, DecodeNeverReadsPastTheText) {
    std::vector<uint8_t> out;
    for (const char* text : {"|", "|1", "|1|", "|1|A", "|0|1|", "ABC", "|9|P|"}) {
        // The texts are also read under forms they do not have; the count returned must still
        // match the output and stay within the limit.
        for (const int form : {-1, 0, 1, 9, 10, 12, 120}) {
            const int n = PassTextDecode(form, text, out, 6);
            EXPECT_EQ(n, static_cast<int>(out.size()));
            EXPECT_LE(n, 6);
        }
    }
    EXPECT_EQ(PassTextDecode(10, "12345", out, 6), 2);  // an odd digit is ignored
    EXPECT_EQ(PassTextDecode(10, "12G4", out, 6), 1);   // stops at a bad pair
    EXPECT_EQ(PassTextDecode(12, "abc", out, 0), 0);
}

TEST(MsgKey, BuiltFromKeyByteIdAndPassword) {
    EXPECT_EQ(MakeMsgKey(0x12, 0x23ABCD, TPassBytes{1, 2, 3, 4, 5, 6}), 1);
    // One key byte, three ID bytes and six password bytes fill 20 hex digits. The other 12 are
    // bytes 10 to 15, of which the first and last are checked against kMsgKeyTemplate.
    const std::string tail = Ctx().msgKeyText.substr(20);
    EXPECT_EQ(Ctx().msgKeyText.substr(0, 20), "1223abcd010203040506");
    ASSERT_EQ(Ctx().msgKeyText.size(), 32u);
    EXPECT_EQ(TBTAES128::ParseKey(Ctx().msgKeyText)[10], rc::kMsgKeyTemplate[10]);
    EXPECT_EQ(TBTAES128::ParseKey(Ctx().msgKeyText)[15], rc::kMsgKeyTemplate[15]);

    MakeMsgKeyFromPass(0x12, 0x23ABCD, "|0|010203040506|");
    EXPECT_EQ(Ctx().msgKeyText.substr(0, 20), "1223abcd010203040506");
    EXPECT_EQ(Ctx().msgKeyText.substr(20), tail);

    EXPECT_EQ(SetDefaultMsgKey(), 16);
    EXPECT_EQ(TBTAES128::ParseKey(Ctx().msgKeyText), rc::kDefaultMsgKey);
}

// The payload as the blocks are meant: mask, then AES, at the given offsets in order.
std::vector<uint8_t> EncryptByHand(std::vector<uint8_t> data, const std::vector<size_t>& offsets) {
    TBTAES128 aes;
    for (const size_t p : offsets) {
        std::span<uint8_t> block(data.data() + p, 16);
        for (size_t i = 0; i < 16; ++i) block[i] ^= rc::kPayloadMask[i];
        // Encrypts in place: block is both input and output, so an overlapping later block starts
        // from bytes already encrypted.
        aes.encrypt(Ctx().msgKeyText, block, block);
    }
    return data;
}

TEST(Payload, BlockOrderWithOverlappingLastBlock) {
    MakeMsgKey(0x5A, 0x123456, TPassBytes{9, 8, 7, 6, 5, 4});
    // A length that is no multiple of 16 is closed by a block at len - 16. For 40 that is 24, so
    // bytes 24 to 31 are encrypted twice, and decryption has to undo the block at 24 before the
    // one at 16.
    const std::vector<std::pair<size_t, std::vector<size_t>>> cases = {
        {16, {0}}, {32, {0, 16}}, {40, {0, 16, 24}}};
    for (const auto& [len, offsets] : cases) {
        std::vector<uint8_t> plain(len);
        std::iota(plain.begin(), plain.end(), uint8_t{3});
        std::vector<uint8_t> data = plain;
        EXPECT_EQ(EncryptMsgBytes(data, 0, static_cast<int>(len) - 1), static_cast<int>(len));
        EXPECT_EQ(data, EncryptByHand(plain, offsets)) << len;
        EXPECT_EQ(DecryptMsgBytes(data, 0, static_cast<int>(len) - 1), static_cast<int>(len));
        EXPECT_EQ(data, plain) << len;
    }
}

TEST(Payload, RoundTripOfEveryLengthLeavesOutsideAlone) {
    SetDefaultMsgKey();
    for (int len = 0; len <= 40; ++len) {
        std::vector<uint8_t> data(50);
        std::iota(data.begin(), data.end(), uint8_t{0x40});
        const std::vector<uint8_t> original = data;
        const int first = 5;
        // The end index is inclusive. For len 0 it is 4, below first, and for len 40 it is 44,
        // which leaves five bytes on either side to compare.
        const int last = first + len - 1;
        const int expected = len >= 16 ? len : 0;
        EXPECT_EQ(EncryptMsgBytes(data, first, last), expected) << len;
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + first, original.begin())) << len;
        EXPECT_TRUE(std::equal(data.begin() + first + len, data.end(), original.begin() + first + len)) << len;
        if (len < 16) {
            EXPECT_EQ(data, original) << len;  // too short to protect: unchanged
        } else {
            EXPECT_NE(data, original) << len;
        }
        EXPECT_EQ(DecryptMsgBytes(data, first, last), expected) << len;
        EXPECT_EQ(data, original) << len;
    }
}

TEST(Payload, RangesOutsideTheDataAreRefused) {
    SetDefaultMsgKey();
    std::vector<uint8_t> data(20, 0x11);
    const std::vector<uint8_t> original = data;
    // Valid indexes end at 19. The first two ranges are long enough for a block but cross an edge,
    // and the third runs backwards.
    EXPECT_EQ(EncryptMsgBytes(data, 4, 20), 0);
    EXPECT_EQ(EncryptMsgBytes(data, -1, 16), 0);
    EXPECT_EQ(DecryptMsgBytes(data, 10, 5), 0);
    EXPECT_EQ(data, original);
}

TEST(Payload, KeyMatters) {
    std::vector<uint8_t> a(16, 0x33), b(16, 0x33);
    MakeMsgKey(1, 0x123456, TPassBytes{1, 1, 1, 1, 1, 1});
    EncryptMsgBytes(a, 0, 15);
    // The key is shared state, so the first buffer must be encrypted before this call replaces it.
    // The two passwords differ only in the last byte.
    MakeMsgKey(1, 0x123456, TPassBytes{1, 1, 1, 1, 1, 2});
    EncryptMsgBytes(b, 0, 15);
    EXPECT_NE(a, b);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
