/*
 * Tests how typed text becomes the bytes of one configuration record, and how those bytes become
 * text again. Records are built in a list, edited through CfgRecApplyRawEdit, or through
 * CfgRecApplyRawEditInRoom where the device memory also sets a limit, and then compared byte by
 * byte. An outcome has two layers: Result says whether the record was changed, and Typed says
 * whether the text was taken whole, kept in part or refused, with the message for the user. Tests
 * that compare messages use the fixture that loads the English language file first. The numbers
 * rest on one layout: a length byte, a header whose first byte is counted in the header length,
 * then the data.
 */
#include "core/setup/cfg_rec_raw_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/support/source_paths.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;
using Bytes = std::vector<uint8_t>;

// In this code page each character is one byte, so the two UTF-8 bytes of "Ž" become the single
// byte 0x8E, and record lengths count characters, not UTF-8 bytes.
constexpr const char* kCodePage = "windows-1250";

// The list owns the record, so the returned pointer is good only while the list lives and the
// record stays in it. The header length starts at 1, so the whole length is the data size plus 2.
TTOLKCfgRecord* AddRecord(Head& list, int32_t type, const Bytes& data) {
    TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, type, 100);
    EXPECT_TRUE(r->WriteData(data, static_cast<int32_t>(data.size())));
    return r;
}

// The edits' messages come from the language file.
class CfgRecRawTake : public testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so a missing language file shows up
    // here and not as a string of wrong messages.
    void SetUp() override {
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    }
};

// Searching backwards from position 0 can match at the very start only, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(CfgRecRawEdit, RowTextsOfTheList) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {0x01, 0xAB});
    // Length 3 counts the header's first byte, which leaves two bytes to fill, numbered from 0.
    // The length is set first so that both exist.
    r->SetHeaderLen(3);
    r->SetHeaderData(0, 0x10);
    r->SetHeaderData(1, 0x2F);
    r->Note = "vars";
    const auto row = CfgRecRawRow(*r, 4);
    EXPECT_EQ(row[0], "4");
    EXPECT_EQ(row[1], "3 / 1 {vars}");
    // The whole length is 1 length byte + 3 header bytes + 2 data bytes = 6; the brackets repeat
    // the header and data parts.
    EXPECT_EQ(row[2], "6 (3;2)");
    // The first header byte holds the type in its high half and the header length in its low half;
    // both are 3 here, hence 33.
    EXPECT_EQ(row[3], "33: 10 2F");
    EXPECT_EQ(row[4], "01 AB");
    // The field text of the data ends with a space, while the row text and the header text do not.
    // Comparisons with Typed.Shown depend on this exact form.
    EXPECT_EQ(CfgRecDataHexText(*r), "01 AB ");
    EXPECT_EQ(CfgRecHeaderHexText(*r), "10 2F");
}

TEST_F(CfgRecRawTake, HeaderKeepsAtMostFourteenPairsAndSaysSo) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {1, 2, 3});
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "A" + std::to_string(i % 10) + " ";
    // The header length has four bits and counts its own first byte, so 15 is the most it can say
    // and 14 bytes can follow.
    const TCfgRawEdit edit = CfgRecApplyRawEdit(*r, crtHeader, twenty, false, kCodePage);
    ASSERT_TRUE(edit.Applied());
    EXPECT_EQ(edit.Typed.Take, TTypedTake::Kept);
    EXPECT_EQ(edit.Typed.Text, "A header holds at most 14 bytes: the first 14 were kept.");
    EXPECT_EQ(edit.Typed.Shown, CfgRecHeaderHexText(*r));
    EXPECT_EQ(r->GetHeaderLen(), 15);
    EXPECT_EQ(r->iHeaderData.size(), 14u);
    // The pairs run A0 to A9 and then start again, so the fourteenth, at index 13, is A3. This
    // shows that the first pairs were kept and not the last.
    EXPECT_EQ(r->iHeaderData[13], 0xA3);
    EXPECT_EQ(r->iData, (Bytes{1, 2, 3}));
    EXPECT_TRUE(r->Change);
    // An empty header text leaves the header byte alone.
    EXPECT_EQ(CfgRecApplyRawEdit(*r, crtHeader, "", false, kCodePage).Typed.Take, TTypedTake::Taken);
    EXPECT_EQ(r->GetHeaderLen(), 1);
    // Back to the shortest header: 1 length byte + 1 header byte + 3 data bytes = 5.
    EXPECT_EQ(r->iRecLen, 5);
}

// A longer header never takes its room from the data: it keeps the pairs the data leaves room
// for and says so.
TEST_F(CfgRecRawTake, GrowingTheHeaderOfAFullRecordKeepsItsData) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, Bytes(250, 0x55));
    // 1 + 1 + 250 = 252. A record goes up to 254 bytes, so just two of the three typed header
    // bytes fit.
    ASSERT_EQ(r->iRecLen, 252);
    const TCfgRawEdit edit = CfgRecApplyRawEdit(*r, crtHeader, "01 02 03", false, kCodePage);
    ASSERT_TRUE(edit.Applied());
    EXPECT_EQ(edit.Typed.Take, TTypedTake::Kept);
    EXPECT_EQ(edit.Typed.Text,
              "Beside its 250 data bytes the record has room for 2 header bytes: the first 2 were kept. "
              "Shorten the data first for a longer header.");
    EXPECT_EQ(edit.Typed.Shown, "01 02");
    EXPECT_EQ(r->GetHeaderLen(), 3);
    EXPECT_EQ(r->iData, Bytes(250, 0x55));
    EXPECT_EQ(r->iRecLen, 254);
    // Two new bytes replace the two held ones, so the length stays 254 and nothing has to be cut,
    // even though the record is full.
    EXPECT_EQ(CfgRecApplyRawEdit(*r, crtHeader, "07 08", false, kCodePage).Typed.Take, TTypedTake::Taken);
    EXPECT_EQ(r->iHeaderData, (Bytes{7, 8}));
}

TEST_F(CfgRecRawTake, DataAndTextStayWithinTheRecord) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {9, 9, 9, 9});
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtData, "0A 0B", false, kCodePage).Applied());
    EXPECT_EQ(r->iData, (Bytes{0x0A, 0x0B}));
    std::string long_hex;
    // The pairs are joined without spaces: an even run of digits is read two by two. An odd run
    // such as "414" is refused, as the table of refused texts shows.
    for (int i = 0; i < 300; ++i) long_hex += "7E";
    TCfgRawEdit edit = CfgRecApplyRawEdit(*r, crtData, long_hex, false, kCodePage);
    EXPECT_EQ(edit.Typed.Take, TTypedTake::Kept);
    EXPECT_EQ(edit.Typed.Text,
              "Beside its 1 header bytes the record has room for 252 data bytes: the first 252 were kept.");
    EXPECT_EQ(edit.Typed.Shown, CfgRecDataHexText(*r));
    // The header takes 1 byte and the length byte another, which leaves 254 - 2 = 252 for data.
    EXPECT_EQ(r->GetDataLen(), 252);
    EXPECT_EQ(r->iRecLen, 254);

    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtText, "Žena\\x01", false, kCodePage).Applied());
    EXPECT_EQ(r->iData, (Bytes{0x8E, 'e', 'n', 'a', 0x01}));
    EXPECT_EQ(CfgRecDataEscText(*r, kCodePage), "Žena\\x01");
    edit = CfgRecApplyRawEdit(*r, crtText, std::string(300, 'x'), false, kCodePage);
    EXPECT_EQ(edit.Typed.Take, TTypedTake::Kept);
    EXPECT_EQ(edit.Typed.Shown, std::string(252, 'x'));
    EXPECT_EQ(r->GetDataLen(), 252);
}

// Whatever the record holds, the texts its fields show of it read back to the same bytes; a byte
// the code page leaves undefined shows as its escape, not as a "?" that would be written back.
TEST_F(CfgRecRawTake, EveryTextShownReadsBack) {
    // 255 values are more than the 252 data bytes a record takes, so they are tried as two
    // overlapping halves, 1 to 200 and 56 to 255. Zero is left out because it shows as "_" and
    // does not read back.
    Bytes every;
    for (int b = 1; b < 256; ++b) every.push_back(static_cast<uint8_t>(b));
    for (const Bytes& held : {Bytes(every.begin(), every.begin() + 200), Bytes(every.end() - 200, every.end()),
                              Bytes{0x81, 0x83, 0x88, 0x90, 0x98}}) {
        Head list;
        TTOLKCfgRecord* r = AddRecord(list, 3, held);
        const std::string text = CfgRecDataEscText(*r, kCodePage);
        if (held.size() == 5) {
            EXPECT_EQ(text, "\\x81\\x83\\x88\\x90\\x98");
        }
        const std::string hex = CfgRecDataHexText(*r);
        // The record is emptied before each edit, so the bytes compared afterwards can come from
        // the text alone and not from what was held before.
        r->WriteData(Bytes{}, 0);
        EXPECT_EQ(CfgRecApplyRawEdit(*r, crtText, text, false, kCodePage).Typed.Take, TTypedTake::Taken) << text;
        EXPECT_EQ(r->iData, held) << text;
        r->WriteData(Bytes{}, 0);
        EXPECT_EQ(CfgRecApplyRawEdit(*r, crtData, hex, false, kCodePage).Typed.Take, TTypedTake::Taken) << hex;
        EXPECT_EQ(r->iData, held) << hex;
    }
}

// A text that does not read whole is refused naming the piece at fault, and the record keeps every
// byte it held; a text that reads is taken.
TEST_F(CfgRecRawTake, TextsThatDoNotReadAreRefusedAndTheRecordKeepsItsBytes) {
    struct Case {
        int32_t tag;
        const char* typed;
        const char* said;  // the start of the message, nullptr: taken
    };
    // Hex digits must be upper case, but the keep mark is read as XX or xx. A refusal quotes the
    // failing piece, not the whole text: "41 4" names "4". In the text field a character without a
    // byte in the code page is refused too, not replaced.
    const std::vector<Case> cases = {
        {crtHeader, "abc", "\"abc\" cannot be read"},
        {crtHeader, "-5", "\"-5\" cannot be read"},
        {crtHeader, "4a", "\"4a\" cannot be read"},  // lower case is no digit here
        {crtHeader, "41 4", "\"4\" cannot be read"},  // a lone digit at the end
        {crtHeader, "414", "\"414\" cannot be read"},
        {crtHeader, "0x41", "\"0x41\" cannot be read"},  // no byte, no kept byte
        {crtHeader, "41 X5", "\"X5\" cannot be read"},
        {crtHeader, "$41", "\"$41\" cannot be read"},
        {crtHeader, "41 %d", "\"%d\" cannot be read"},  // no macros in a record
        {crtHeader, "41 \xC4\x8D", "\"\xC4\x8D\" cannot be read"},
        {crtData, "abc", "\"abc\" cannot be read"},
        {crtData, "01,02", "\"01,02\" cannot be read"},
        {crtData, "41 42 4", "\"4\" cannot be read"},
        {crtData, "ZZ", "\"ZZ\" cannot be read"},
        {crtText, "A\\xZZ B", "\"\\xZZ\" cannot be read"},
        {crtText, "LAMP\\x4", "\"\\x4\" cannot be read"},
        {crtText, "\\x", "\"\\x\" cannot be read"},
        {crtText, "A\\x00B", "\"\\x00\" cannot be in the text"},
        {crtText, "price \xE6\xBC\xA2", "The character \"\xE6\xBC\xA2\" has no byte"},
        {crtHeader, "XX 41", nullptr},
        {crtData, "50 XX 4e", "\"4e\" cannot be read"},
        {crtData, "50 xx 4E", nullptr},
        {crtText, "OK\\r\\n\\\\x00", nullptr},  // an escaped backslash before x00
        {crtText, "end\\", nullptr},
    };
    const Bytes header = {0x10, 0x2F};
    const Bytes data = {'P', 'I', 'N', 'G'};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.typed);
        Head list;
        TTOLKCfgRecord* r = AddRecord(list, 3, data);
        r->SetHeaderLen(3);
        r->SetHeaderData(0, header[0]);
        r->SetHeaderData(1, header[1]);
        // Building the record may set this mark, so it is cleared for the checks below to speak of
        // the edit alone.
        r->Change = false;
        const std::vector<uint8_t> before = r->StoredBytes();
        // The record takes 1 + 3 + 4 = 8 of the 100 bytes, so lack of room cannot be the cause of
        // a refusal here.
        const TCfgRawEdit edit = CfgRecApplyRawEditInRoom(list, 100, *r, c.tag, c.typed, false, kCodePage);
        if (c.said) {
            EXPECT_EQ(edit.Result, TCfgRawEditResult::NotRead);
            EXPECT_EQ(edit.Typed.Take, TTypedTake::Unreadable);
            EXPECT_TRUE(StartsWith(edit.Typed.Text, c.said)) << edit.Typed.Text;
            EXPECT_EQ(r->StoredBytes(), before) << "the record keeps what it held";
            EXPECT_FALSE(r->Change);
        } else {
            EXPECT_TRUE(edit.Applied());
            EXPECT_EQ(edit.Typed.Take, TTypedTake::Taken) << edit.Typed.Text;
            EXPECT_TRUE(r->Change);
        }
    }
    // What the good ones made of the record.
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, data);
    r->SetHeaderLen(3);
    r->SetHeaderData(0, header[0]);
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtHeader, "XX 41", false, kCodePage).Applied());
    EXPECT_EQ(r->iHeaderData, (Bytes{0x10, 0x41})) << "XX keeps the byte held there";
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtData, "50 xx 4E", false, kCodePage).Applied());
    // XX keeps the byte at its own position, here the 'I' of "PING". The three pairs also set the
    // new length, so the final 'G' is gone.
    EXPECT_EQ(r->iData, (Bytes{0x50, 'I', 0x4E}));
    ASSERT_TRUE(CfgRecApplyRawEdit(*r, crtText, "OK\\r\\n\\\\x00", false, kCodePage).Applied());
    // The doubled backslash is read first and gives one backslash, so the x00 after it is three
    // plain characters and not a zero byte.
    EXPECT_EQ(r->iData, (Bytes{'O', 'K', '\r', '\n', '\\', 'x', '0', '0'}));
}

TEST(CfgRecRawEdit, ZeroBytesShowAsUnderscore) {
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 3, {'A', 0, 'B'});
    EXPECT_TRUE(CfgRecDataHasZero(*r));
    // The text field refuses \x00, so "_" merely stands in for the zero. CfgRecDataHasZero is how
    // a caller learns that the text does not give the exact bytes.
    EXPECT_EQ(CfgRecDataEscText(*r, kCodePage), "A_B");
    r->SetData(1, 'x');
    EXPECT_FALSE(CfgRecDataHasZero(*r));
}

TEST(CfgRecRawEdit, DisableClearAndTheProtectedDefinition) {
    Head list;
    TTOLKCfgRecord* define = AddRecord(list, 0, {1, 2});
    TTOLKCfgRecord* second = AddRecord(list, 0, {3});
    TTOLKCfgRecord* other = AddRecord(list, 4, {4, 5, 6});
    // Only the first type 0 record is protected; a second one of the same type may be edited. A
    // null record counts as not editable.
    EXPECT_FALSE(CfgRecRawEditable(list, define));
    EXPECT_TRUE(CfgRecRawEditable(list, second));
    EXPECT_FALSE(CfgRecRawEditable(list, nullptr));
    // For this tag the value comes from the bool argument, and the text is left empty.
    ASSERT_TRUE(CfgRecApplyRawEdit(*other, crtDisable, "", true, kCodePage).Applied());
    EXPECT_TRUE(other->IsDisabled());
    CfgRecApplyRawEdit(*other, crtDisable, "", false, kCodePage);
    EXPECT_FALSE(other->IsDisabled());
    other->SetHeaderLen(3);
    // Clearing drops the extra header bytes and the data and also disables the record, but leaves
    // it in the list.
    CfgRecRawClear(*other);
    EXPECT_EQ(other->GetHeaderLen(), 1);
    EXPECT_EQ(other->GetDataLen(), 0);
    EXPECT_TRUE(other->IsDisabled());
    EXPECT_EQ(CfgRecApplyRawEdit(*other, 9, "", false, kCodePage).Result, TCfgRawEditResult::UnknownTag);
}

TEST_F(CfgRecRawTake, EditsThatOutgrowTheMemoryAreRefused) {
    // 30 bytes: 11 for encoding, 5 + 6 in the records, 8 free.
    constexpr int32_t kMem = 30;
    Head list;
    TTOLKCfgRecord* r = AddRecord(list, 2, {1, 2, 3});
    AddRecord(list, 3, {4, 5, 6, 7});
    ASSERT_EQ(TTOLKCfgRecord::GetUnusedBytes(list, kMem), 8);
    // The limit is exact: growing from 5 to 13 bytes uses all 8 free bytes, and one more typed
    // byte is refused. Header bytes count the same way: 1 + (1 + 8) + 3 = 13 fits, while nine of
    // them would make 14.
    const struct {
        int32_t tag;
        const char* text;
        TCfgRawEditResult result;
        int32_t length;  // of the record afterwards
    } cases[] = {
        {crtData, "01 02 03 04 05 06 07 08 09 0A 0B", TCfgRawEditResult::Applied, 13},
        {crtData, "01 02 03 04 05 06 07 08 09 0A 0B 0C", TCfgRawEditResult::NoRoom, 5},
        {crtText, "abcdefghijkl", TCfgRawEditResult::NoRoom, 5},
        {crtHeader, "01 02 03 04 05 06 07 08 09", TCfgRawEditResult::NoRoom, 5},
        {crtHeader, "01 02 03 04 05 06 07 08", TCfgRawEditResult::Applied, 13},
        {crtData, "01", TCfgRawEditResult::Applied, 3},  // shrinking always fits
        {9, "", TCfgRawEditResult::UnknownTag, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.text);
        // A fresh list for each case keeps the 8 free bytes the same, whatever the case before it
        // did.
        TTOLKCfgRecord::Head fresh;
        TTOLKCfgRecord* rec = AddRecord(fresh, 2, {1, 2, 3});
        AddRecord(fresh, 3, {4, 5, 6, 7});
        rec->Change = false;
        const TCfgRawEdit edit = CfgRecApplyRawEditInRoom(fresh, kMem, *rec, c.tag, c.text, false, kCodePage);
        EXPECT_EQ(edit.Result, c.result);
        EXPECT_EQ(rec->iRecLen, c.length);
        EXPECT_EQ(rec->Change, c.result == TCfgRawEditResult::Applied);
        if (c.result == TCfgRawEditResult::NoRoom) {
            EXPECT_EQ(rec->iData, (Bytes{1, 2, 3})) << "left as it was";
            // Lack of room is reported as Unreadable in Typed, so only Result tells it apart from
            // a text that could not be read.
            EXPECT_EQ(edit.Typed.Take, TTypedTake::Unreadable);
            EXPECT_EQ(edit.Typed.Text, LngText(nullptr, "Base/Config/CfgRec/NoRoom"));
        }
    }
    EXPECT_EQ(r->iRecLen, 5);

    // A new record takes two bytes; a marker none.
    EXPECT_FALSE(CfgRecRoomForNewRecord(list, 11 + 11 + 1, 1));
    // 11 bytes for encoding and 11 in the two records make 22, so 24 leaves just the two bytes
    // needed, and the 23 above is one short.
    EXPECT_TRUE(CfgRecRoomForNewRecord(list, 11 + 11 + 2, 1));
    EXPECT_TRUE(CfgRecRoomForNewRecord(list, 0, 7));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
