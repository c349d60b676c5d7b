#include "core/platform/code_page.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <iconv.h>

namespace VORNA_UNITY_ID {

namespace {

struct CodePageCase {
    const char* codePage;
    const char* text;
    bool fits;
};

// Czech text in every Windows code page: only the Central European page holds
// all of it; the others lose some letters.
const CodePageCase kCases[] = {
    {"windows-1250", "Příliš žluťoučký kůň úpěl ďábelské ódy", true},
    {"windows-1251", "Příliš žluťoučký kůň", false},
    {"windows-1252", "Příliš žluťoučký kůň", false},
    {"windows-1253", "Příliš žluťoučký kůň", false},
    {"windows-1254", "Příliš žluťoučký kůň", false},
    {"windows-1255", "Příliš žluťoučký kůň", false},
    {"windows-1256", "Příliš žluťoučký kůň", false},
    {"windows-1257", "Příliš žluťoučký kůň", false},
    {"windows-1258", "Příliš žluťoučký kůň", false},
    {"windows-1252", "Café déjà vu", true},
    {"windows-1257", "Žuvis šalta", true},
    {"UTF-8", "Příliš žluťoučký kůň", true},
    {"UTF-7", "Příliš žluťoučký kůň", true},
};

TEST(CodePage, CzechTextThroughEveryCodePage) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.codePage);
        bool ok = false;
        const std::string bytes = Utf8ToCodePage(c.text, c.codePage, &ok);
        EXPECT_EQ(ok, c.fits);
        EXPECT_EQ(Utf8FitsCodePage(c.text, c.codePage), c.fits);
        const std::string back = CodePageToUtf8(bytes, c.codePage);
        if (c.fits) EXPECT_EQ(back, c.text);
        else EXPECT_NE(back.find('?'), std::string::npos) << "lost letters become '?'";
    }
}

TEST(CodePage, KnownBytesOfWindows1250) {
    EXPECT_EQ(Utf8ToCodePage("ěščřžýáíé", "windows-1250"), "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9");
    EXPECT_EQ(CodePageToUtf8("\x8A\x8D\x8E", "windows-1250"), "ŠŤŽ");
}

// What iconv itself makes of one byte: its UTF-8, or nothing for a byte the page leaves undefined.
std::optional<std::string> IconvOfByte(const char* codePage, unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r != static_cast<size_t>(-1)) iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // what a page holds back
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return std::nullopt;
    return std::string(out, static_cast<size_t>(outPtr - out));
}

// Every byte of every 8-bit page, one at a time and all in one text, reads as iconv reads it
// (a text of all 256 bytes also shows that nothing carries over from one byte to the next).
TEST(CodePage, EveryByteOfEveryPageAsIconvReadsIt) {
    for (int cp = 1250; cp <= 1258; ++cp) {
        const std::string name = CodePageName(cp);
        SCOPED_TRACE(name);
        std::string all, expected;
        bool allDefined = true;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const std::optional<std::string> want = IconvOfByte(name.c_str(), byte);
            bool ok = false;
            const std::string got = CodePageToUtf8(std::string(1, static_cast<char>(byte)), name, &ok);
            EXPECT_EQ(got, want.value_or("?")) << "byte " << b;
            EXPECT_EQ(ok, want.has_value()) << "byte " << b;
            all += static_cast<char>(byte);
            expected += want.value_or("?");
            allDefined = allDefined && want.has_value();
        }
        if (cp == 1255 || cp == 1258) continue;  // iconv joins accents to the letter before them
        bool ok = true;
        EXPECT_EQ(CodePageToUtf8(all, name, &ok), expected);
        EXPECT_EQ(ok, allDefined);
    }
}

TEST(CodePage, BrokenInputBecomesQuestionMarks) {
    bool ok = true;
    EXPECT_EQ(Utf8ToCodePage("a\xC3(b", "windows-1250", &ok), "a?(b");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Utf8ToCodePage("x\xE2\x82", "windows-1250", &ok), "x?");
    EXPECT_FALSE(ok);
}

TEST(CodePage, NamesOfWindowsNumbers) {
    EXPECT_EQ(CodePageName(1250), "windows-1250");
    EXPECT_EQ(CodePageName(1258), "windows-1258");
    EXPECT_EQ(CodePageName(65001), "UTF-8");
    EXPECT_EQ(CodePageName(65000), "UTF-7");
    EXPECT_EQ(CodePageName(1249), "");
    EXPECT_EQ(CodePageName(437), "");
}

TEST(CodePage, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("žluť 😀"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80")) << "overlong";
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")) << "surrogate";
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")) << "above U+10FFFF";
}

TEST(CodePage, Utf16CountsCodeUnits) {
    EXPECT_EQ(Utf8ToUtf16("kůň").size(), 3u);
    EXPECT_EQ(Utf8ToUtf16("😀").size(), 2u) << "a surrogate pair is two units";
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Příliš 😀")), "Příliš 😀");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a?b");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
