/*
 * Checks a single record as text and as fields, in both directions. A record opens and closes with
 * a semicolon and carries a two-letter type, optional marked fields and a data part, which is
 * unfolded into one value and one mask per byte. The tests cover the full record, the forms of the
 * data part, malformed and oversized input, signed numbers and chains of records. They end with
 * applying the masked data to a memory and with texts carried as UTF-8 hex.
 */
#include "core/model/init_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace VORNA_UNITY_ID {

namespace {

// One text with the fields it must decode to. A field missing from the text is -1 for index, state
// and size, and 0 for ext and offset; dataLen counts the bytes after runs are unfolded.
struct RecCase {
    const char* text;
    uint16_t type;
    int32_t index;
    int32_t state;
    int32_t ext;
    int32_t size;
    uint16_t offset;
    size_t dataLen;
};

TEST(InitRecord, RecordTextsRoundTrip) {
    // One index digit stands bare, more need an "x": F is 15, x10 is 16. "S" names a bit, so S3 is
    // 8 and S7 is 128, while "s" gives the state in hex. FF438 has five digits with the top bit
    // set and reads as negative: 0xFF438 - 0x100000 = -3016.
    const RecCase cases[] = {
        {";CM=;", irtCM, -1, -1, 0, -1, 0, 0},
        {";CMF=;", irtCM, 15, -1, 0, -1, 0, 0},
        {";CMx10=;", irtCM, 16, -1, 0, -1, 0, 0},
        {";CMxFFFFE=;", irtCM, -2, -1, 0, -1, 0, 0},
        {";DM3S3=;", irtDM, 3, 8, 0, -1, 0, 0},
        {";DM3s03=;", irtDM, 3, 3, 0, -1, 0, 0},
        {";OS1S-=;", irtOS, 1, 0, 0, -1, 0, 0},
        {";OS1S7=;", irtOS, 1, 128, 0, -1, 0, 0},
        {";OS1s100=;", irtOS, 1, 256, 0, -1, 0, 0},
        {";SC2s05^17=414243;", irtSC, 2, 5, 0x17, -1, 0, 3},
        {";CP0s01=;", irtCP, 0, 1, 0, -1, 0, 0},
        {";DMsFF438=;", irtDM, -1, -3016, 0, -1, 0, 0},
        {";DM^080000=;", irtDM, -1, -1, 0x80000, -1, 0, 0},
        {";DM^FFFFE=;", irtDM, -1, -1, -2, -1, 0, 0},
        {";DM7S3^1$201=.200FF;", irtDM, 7, 8, 1, 0x201, 0, 512},
        {";DM3S3$43=..4000;", irtDM, 3, 8, 0, 0x43, 0, 64},
        {";DM0$2B=5038..0500FF;", irtDM, 0, -1, 0, 0x2B, 0, 8},
        {";FM3:1F=x5;", irtFM, 3, -1, 0, -1, 0x1F, 1},
        {";FO2:FFFF=4x;", irtFO, 2, -1, 0, -1, 0xFFFF, 1},
        {";FO1~0301;", irtFO, 1, -1, 0, -1, 0, 1},
        {";FO1~..0503011010;", irtFO, 1, -1, 0, -1, 0, 6},
        {";FO1=xx;", irtFO, 1, -1, 0, -1, 0, 1},
        {";OC2G3S3$2=0180;", irtOC, 2, 8, 0, 2, 0, 2},
        {";NA^2=EE41;", irtNA, -1, -1, 2, -1, 0, 2},
        {";TRx20S2^123456$10=..10FF;", irtTR, 32, 4, 0x123456, 16, 0, 16},
        {";xx=;", 0, -1, -1, 0, -1, 0, 0},
    };
    for (const RecCase& c : cases) {
        SCOPED_TRACE(c.text);
        TTOLKInitRec r;
        EXPECT_EQ(r.DecodeRec(c.text), c.type);
        EXPECT_EQ(r.recType, c.type);
        EXPECT_EQ(r.recIndex, c.index);
        EXPECT_EQ(r.recState, c.state);
        EXPECT_EQ(r.recExtData, c.ext);
        EXPECT_EQ(r.recMemSize, c.size);
        EXPECT_EQ(r.recOffset, c.offset);
        EXPECT_EQ(r.recData.size(), c.dataLen);
        EXPECT_EQ(r.recDataMask.size(), c.dataLen);
        // Encoding must give back the very same text, so each case has to be in the form the
        // encoder itself chooses.
        EXPECT_EQ(r.EncodeRec(1), c.text);
        EXPECT_EQ(r.InitDataStr, c.text);
    }
}

TEST(InitRecord, DataPartForms) {
    TTOLKInitRec r;
    const uint8_t image[] = {0x50, 0x38, 0, 0, 0, 0, 0, 0xFF};
    // The modes used here behave like bits: 1 writes the prefix, 2 asks for mask and value pairs,
    // 4 allows runs. Mode 5 is thus prefix and runs, mode 0 bare digits.
    r.SetRecDataFromMem(image, true);
    EXPECT_EQ(r.GetRecDataStr(5), "=5038..0500FF");
    EXPECT_EQ(r.GetRecDataStr(0), "5038" "0000000000" "FF");
    EXPECT_EQ(r.GetRecDataStr(3), "~FF50FF38FF00FF00FF00FF00FF00FFFF");
    EXPECT_EQ(r.GetRecDataStr(7), "~FF50FF38..05FF00FFFF");

    r.SetRecDataFromMem(std::vector<uint8_t>(64, 0), true);
    EXPECT_EQ(r.GetRecDataStr(5), "=..4000");
    r.SetRecDataFromMem(std::vector<uint8_t>(512, 0xFF), true);
    EXPECT_EQ(r.GetRecDataStr(5), "=.200FF");
    // Three plain bytes take six characters, and so would "..03AA", hence no run. As pairs they
    // take twelve against eight for the run.
    r.SetRecDataFromMem(std::vector<uint8_t>(3, 0xAA), true);
    EXPECT_EQ(r.GetRecDataStr(5), "=AAAAAA") << "plain runs start at 4";
    EXPECT_EQ(r.GetRecDataStr(7), "~..03FFAA") << "pair runs start at 3";

    // A run longer than a count can say is cut into pieces of 3840.
    r.SetRecDataFromMem(std::vector<uint8_t>(3840 + 3840 + 300, 0x11), true);
    // The count has three hex digits: F00 is 3840, and the remaining 300 is 12C.
    const std::string long_run = r.GetRecDataStr(5);
    EXPECT_EQ(long_run, "=.F0011.F0011.12C11");
    TTOLKInitRec back;
    ASSERT_TRUE(back.SetRecDataByStr(long_run, true));
    EXPECT_EQ(back.recData, r.recData);

    // Values and masks belong together byte for byte, so both are emptied.
    r.recData.clear();
    r.recDataMask.clear();
    // Index -1 adds a byte at the end. The mask 0F covers exactly one digit, so the short form
    // with "x" is enough.
    r.SetRecDataByte(-1, 5, 0x0F);
    EXPECT_EQ(r.GetRecDataMaskMode(), 1);
    EXPECT_EQ(r.GetRecDataStr(5), "=x5");
    // The mask 03 covers only part of a digit, which the "x" form cannot express; the encoder
    // turns to pairs although mode 5 does not ask for them.
    r.SetRecDataByte(0, 0x01, 0x03);
    EXPECT_EQ(r.GetRecDataMaskMode(), 2);
    EXPECT_EQ(r.GetRecDataStr(5), "~0301");
    r.SetRecDataByte(0, 0x5A, 0xF0);
    EXPECT_EQ(r.GetRecDataStr(5), "=5x");
    EXPECT_EQ(r.recData[0], 0x50) << "the value holds zeros outside its mask";
}

// Damaged elements do not make the decoding fail: each text here returns true and gives whatever
// can be read.
TEST(InitRecord, DataPartDecoding) {
    struct Case {
        const char* text;
        std::vector<uint8_t> masks;
        std::vector<uint8_t> values;
    };
    // An unreadable element with nothing before it gets mask 0 and so changes nothing when
    // applied. In the pair form a bad mask voids the pair, while a bad value keeps the mask with
    // value 0. A run needs its full element: "~..02" gives no bytes at all.
    const Case cases[] = {
        {"=..00", {}, {}},
        {"=..03x7", {0x0F, 0x0F, 0x0F}, {7, 7, 7}},
        {"ab", {0xFF}, {0xAB}},                        // no prefix: plain form from the first character
        {"=zz12", {0x00, 0xFF}, {0, 0x12}},            // an unknown element repeats the previous one
        {"=12zz", {0xFF, 0xFF}, {0x12, 0x12}},
        {"=xZ", {0x0F}, {0}},                          // an x form without a hex digit
        {"=Zx", {0xF0}, {0}},
        {"~ZZ12", {0x00}, {0x00}},
        {"~0F1Z", {0x0F}, {0x00}},
        {"=123", {0xFF}, {0x12}},                      // a lone last character is no element
        {"=12.F", {0xFF}, {0x12}},                     // nor a cut count
        {"=.x0244", {0xFF, 0xFF}, {0x44, 0x44}},       // a 256s digit that is not hex counts 0
        {"~..02", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TTOLKInitRec r;
        EXPECT_TRUE(r.SetRecDataByStr(c.text, true));
        EXPECT_EQ(r.recDataMask, c.masks);
        EXPECT_EQ(r.recData, c.values);
    }
    TTOLKInitRec r;
    r.SetRecDataByStr("=.F0000", true);
    EXPECT_EQ(r.GetRecDataLen(), 3840);
    // With false the new byte goes behind the 3840 already held.
    r.SetRecDataByStr("=01", false);
    EXPECT_EQ(r.GetRecDataLen(), 3841) << "appended without clearing";
}

TEST(InitRecord, MalformedTextsDecodeToNoRecord) {
    const char* bad[] = {"", ";", ";CM", ";CM=", "CM=;", ";C;", ";;;", "x;CM=;"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        TTOLKInitRec r;
        // Preset so that the check below proves a failed decode clears the fields and leaves
        // nothing over from an earlier record.
        r.recIndex = 9;
        EXPECT_EQ(r.DecodeRec(text), 0);
        EXPECT_EQ(r.recIndex, -1);
        EXPECT_TRUE(r.recData.empty());
    }
    TTOLKInitRec r;
    // No "=" is present here, so a data part is not required; the texts above fail for want of an
    // opening or closing semicolon or a full type.
    EXPECT_EQ(r.DecodeRec(";DM7#!S3?$;"), irtDM) << "unknown characters are skipped";
    EXPECT_EQ(r.recState, 8);
    EXPECT_EQ(r.recMemSize, -1) << "a marker without digits leaves the field";
    // The digit after "S" is a bit number, and 9 is not accepted as one, so the state stays unset.
    EXPECT_EQ(r.DecodeRec(";DMS9=;"), irtDM);
    EXPECT_EQ(r.recState, -1);

    // Every cut of a valid chain decodes without reading past its end.
    const std::string chain = ";DM7G3S3^1$201:10=.200FF..0301x5;FO1~0301..04F0A0;SC2s05^17=414243;";
    for (size_t n = 0; n <= chain.size(); ++n) {
        TTOLKInitRec cut;
        cut.DecodeRec(std::string(chain, 0, n));
        // Encoding is run too, since it has to cope with whatever fields the cut text left behind.
        cut.EncodeRec(0);
    }
}

TEST(InitRecord, DataTooLargeIsNoRecord) {
    std::string text = ";DM7=";
    // Each run gives 4095 bytes: 16 of them make 65520 and fit, a 17th makes 69615 and does not.
    for (int i = 0; i < 16; ++i) text += ".FFF00";
    TTOLKInitRec r;
    EXPECT_EQ(r.DecodeRec(text + ";"), irtDM) << "16 x 4095 bytes still fit";
    EXPECT_EQ(r.GetRecDataLen(), 16 * 4095);
    // A record that is too large is dropped whole, data included, whereas SetRecDataByStr below
    // keeps what fits and reports false.
    EXPECT_EQ(r.DecodeRec(text + ".FFF00;"), 0);
    EXPECT_TRUE(r.recData.empty());
    EXPECT_FALSE(r.SetRecDataByStr(".FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00.FFF00"
                                   ".FFF00.FFF00.FFF00.FFF00.FFF00",
                                   true));
    EXPECT_EQ(r.GetRecDataLen(), kInitRecMaxBytes) << "cut at the limit";
    // Valid positions end one below the limit, so this is the first one refused.
    EXPECT_EQ(r.SetRecDataByte(kInitRecMaxBytes, 1, 0xFF), -1);
}

// The number of digits decides the sign. "80000" reads as -0x80000, so the positive value needs a
// zero in front, "080000", and -0x80001 no longer fits five digits and becomes "F7FFFF". The
// minimum width stops at eight digits.
TEST(InitRecord, NumbersKeepTheirValue) {
    struct Case {
        int32_t value;
        int minChars;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, "0"},          {5, 2, "05"},          {0x7FFFF, 1, "7FFFF"},     {0x80000, 1, "080000"},
        {0xFFFFF, 5, "0FFFFF"}, {0x800000, 1, "0800000"}, {0x8000000, 1, "08000000"}, {0x7FFFFFFF, 1, "7FFFFFFF"},
        {-2, 5, "FFFFE"},     {-2, 6, "FFFFFE"},     {-0x80000, 1, "80000"},    {-0x80001, 1, "F7FFFF"},
        {-0x8000001, 1, "F7FFFFFF"}, {INT_MIN, 1, "80000000"}, {3, 12, "00000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TTOLKInitRec::IntToHEX8Str(c.value, c.minChars), c.text);
        TTOLKInitRec r;
        // Reading the text back through the ext field proves that the padding did not change the
        // value.
        ASSERT_EQ(r.DecodeRec(std::string(";CM^") + c.text + "=;"), irtCM);
        EXPECT_EQ(r.recExtData, c.value);
    }
}

TEST(InitRecord, ChainOfRecords) {
    TTOLKInitRec r;
    // With 1 the record is appended and neighbours share one semicolon; missing ones are added at
    // either end. With 0 the chain stays as it is.
    r.AddRec(";IN2=;", 1);
    EXPECT_EQ(r.InitDataStr, ";IN2=;");
    r.AddRec(";ON2=;", 1);
    EXPECT_EQ(r.InitDataStr, ";IN2=;ON2=;");
    r.AddRec("CM3=", 1);
    EXPECT_EQ(r.InitDataStr, ";IN2=;ON2=;CM3=;");
    r.AddRec(";xx=;", 0);
    EXPECT_EQ(r.InitDataStr, ";IN2=;ON2=;CM3=;");
    r.InitDataStr = ";IN2=";
    r.AddRec("ON2=", 1);
    EXPECT_EQ(r.InitDataStr, ";IN2=;ON2=;");

    // Records are numbered from 0, and the one found is decoded into the fields as well. A number
    // behind the last record resets them.
    EXPECT_EQ(r.SearchRec(1, true), ";ON2=;");
    EXPECT_EQ(r.recType, irtON);
    EXPECT_EQ(r.recIndex, 2);
    EXPECT_EQ(r.SearchRec(2, true), "");
    EXPECT_EQ(r.recType, 0);
    EXPECT_EQ(r.recIndex, -1);

    // The final -1 replaces the chain with this record, while the 1 in SetRecFromMem below appends
    // to it.
    r.SetRec(irtDM, 3, 8, 0, 0x43, 0, "..4000", -1);
    EXPECT_EQ(r.InitDataStr, ";DM3S3$43=..4000;");
    const uint8_t vv[] = {0, 4, 5};
    r.SetRecFromMem(irtVV, 0, -1, 0, -1, 0, vv, 1);
    EXPECT_EQ(r.InitDataStr, ";DM3S3$43=..4000;VV0=000405;");
    // A type is two characters packed into 16 bits; a zero byte or one above 7F gives no text.
    EXPECT_EQ(TTOLKInitRec::RecTypeToStr(0x0041), "");
    EXPECT_EQ(TTOLKInitRec::RecTypeToStr(0x8041), "");
    // The position counts from 0 here, unlike the 1-based positions of the hex readers.
    EXPECT_EQ(TTOLKInitRec::StrToRecType("xDM", 1), irtDM);
}

TEST(InitRecord, DataIntoMemory) {
    TTOLKInitRec r;
    // The four masks are FF, F0, 00 and 0F, with the values AB, 50, 00 and 01.
    r.DecodeRec(";FM1:2=AB5xxxx1;");  // bytes at 2..5: AB, 5x, xx, x1
    // The first byte becomes the highest one. Nothing is returned unless all bytes asked for are
    // present.
    EXPECT_EQ(r.GetRecData(2, 2, 0xFFFF), 0xAB50u);
    EXPECT_EQ(r.GetRecData(1, 1, 0xFF), 0u) << "below the offset";
    EXPECT_EQ(r.GetRecData(5, 4, 0xFFFFFFFF), 0u) << "not all there";
    EXPECT_EQ(r.GetRecData(2, 1, 0), 0u);
    EXPECT_EQ(r.GetRecDataLastWrOffset(), 5);

    std::vector<uint8_t> mem(4, 0xFF);
    // Without leave to grow, the four bytes stay four. At address 3 only the high digit is
    // replaced: FF under mask F0 with value 50 becomes 5F.
    ASSERT_TRUE(r.RecDataToDynamicMem(mem, false));
    EXPECT_EQ(mem, (std::vector<uint8_t>{0xFF, 0xFF, 0xAB, 0x5F})) << "bytes beyond the memory are dropped";
    // Now the memory grows to six bytes. The new ones start at 0, which the empty mask at address
    // 4 leaves so.
    ASSERT_TRUE(r.RecDataToDynamicMem(mem, true));
    EXPECT_EQ(mem, (std::vector<uint8_t>{0xFF, 0xFF, 0xAB, 0x5F, 0x00, 0x01}));

    std::vector<uint8_t> fixed(5, 0x33);
    r.RecDataToStaticMem(fixed);
    // A static memory keeps its size; address 4 has mask 0 and stays 33, and address 5 is outside.
    EXPECT_EQ(fixed, (std::vector<uint8_t>{0x33, 0x33, 0xAB, 0x53, 0x33}));

    TTOLKInitRec dm;
    dm.DecodeRec(";DM3$43=0102;");
    std::vector<uint8_t> image(100, 7);
    // A record with a size code sets the length itself, so the image also shrinks, from 100 to 64
    // bytes.
    ASSERT_TRUE(dm.RecDataToDynamicMem(image, true));
    EXPECT_EQ(image.size(), 64u) << "the size code without its low 3 bits";
    EXPECT_EQ(image[1], 2);

    TTOLKInitRec huge;
    huge.DecodeRec(";DM7$10008=00;");
    EXPECT_FALSE(huge.RecSizeFits());
    EXPECT_FALSE(huge.RecDataToDynamicMem(image, true));
    EXPECT_EQ(image.size(), 64u);
    huge.DecodeRec(";FM7:FFFF=00;");
    EXPECT_TRUE(huge.RecSizeFits()) << "the last address 0xFFFF still fits";
    huge.DecodeRec(";DM7S3^1$3E81=.200FF;");
    EXPECT_TRUE(huge.RecSizeFits()) << "a link memory of 16,000 bytes";
}

TEST(InitRecord, TextsAsUtf8Hex) {
    EXPECT_EQ(TTOLKInitRec::StringToUTF8HEX("Žluť", 0), "C5BD6C75C5A5");
    // Position 2 skips the first letter with both its bytes, since characters are counted here.
    EXPECT_EQ(TTOLKInitRec::StringToUTF8HEX("Žluť", 2), "6C75C5A5") << "1-based character position";
    EXPECT_EQ(TTOLKInitRec::StringToUTF8HEX("ab", 3), "");
    // The output ends at 1000 bytes, two digits each.
    EXPECT_EQ(TTOLKInitRec::StringToUTF8HEX(std::string(1200, 'a'), 1).size(), 2000u);
    EXPECT_EQ(TTOLKInitRec::UTF8HEXToString("C5BD6C75C5A5", 0), "Žluť");
    // In this direction the position counts bytes: the third byte is 6C, behind the two bytes of
    // the first letter.
    EXPECT_EQ(TTOLKInitRec::UTF8HEXToString("C5BD6C75C5A5", 3), "luť");
    // The 00 and the pair "4z" each become a question mark, while the single "B" at the end is
    // dropped.
    EXPECT_EQ(TTOLKInitRec::UTF8HEXToString("41004zB", 1), "A??") << "00, a bad pair and a lone digit";
    const std::string broken = TTOLKInitRec::UTF8HEXToString("41C5", 0);
    EXPECT_EQ(broken.substr(0, 1), "A");
    EXPECT_NE(broken, "A\xC5") << "broken UTF-8 never comes back as it stands";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
