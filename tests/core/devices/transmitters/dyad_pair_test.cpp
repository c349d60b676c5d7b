// What the pair link editor works out: the pair from either record, the time-out texts, the
// repeater lists and how OK writes both records.
#include "core/devices/transmitters/dyad_pair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/transmitters/dyad_pair_time.h"
#include "core/model/list_membership.h"
#include "tests/core/devices/transmitters/dyad_fixture.h"
#include "tests/support/english_language.h"

namespace VORNA_UNITY_ID {

namespace {

// Runs time parsing and formatting under both decimal separators: the parameter goes into the
// shared program context, and case tables written with points are converted by Local before use.
class DyadPairTime : public ::testing::TestWithParam<char> {
protected:
    // The separator lives in the global context and is not put back afterwards, so a later test
    // that depends on it has to set its own.
    void SetUp() override { Ctx().decimalSeparator = GetParam(); }
    // The text with the separator of the test.
    std::string Local(std::string text) const {
        for (char& c : text)
            if (c == '.') c = GetParam();
        return text;
    }
};

// The time-out is stored as a count of 5.12 second steps, rounded up. "1:5:" reads as 65 seconds,
// 65 / 5.12 is about 12.7, so the index is 13 and the text shows 13 * 5.12 = 66.56 seconds as
// 1:06.56.
TEST_P(DyadPairTime, TypedTimesGiveTheShortestTimeOutThatReachesThem) {
    struct Case {
        const char* typed;
        uint8_t index;
        const char* shown;
    };
    // The table also covers the limits: zero and negative times end at index 1, 2000 seconds at
    // 255. A trailing colon is ignored, and 20.48, exactly four steps, must not be rounded up to
    // five.
    const Case cases[] = {
        {"5:07.20", 60, "5:07.20"}, {"5", 1, "5.12"},     {"10", 2, "10.24"},    {"0", 1, "5.12"},
        {"2000", 255, "21:45.60"},  {"0:0:5", 1, "5.12"}, {"5:", 1, "5.12"},      {"1:5:", 13, "1:06.56"},
        {" 20.48 ", 4, "20.48"},    {"-3", 1, "5.12"},    {"0:10.24", 2, "10.24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        double seconds = -1;
        ASSERT_TRUE(ParsePairTime(Local(c.typed), seconds));
        EXPECT_EQ(PairTimeIndex(seconds), c.index);
        EXPECT_EQ(PairTimeText(PairTimeSeconds(c.index)), Local(c.shown));
    }
}

// These strings are passed without Local: "1,2.3" holds both separators and so is wrong under
// either setting, while the others contain neither.
TEST_P(DyadPairTime, UnreadableTimesFail) {
    for (const char* typed : {"", "abc", "1:2:3:4", "::", "1::2", "5 s", "1,2.3"}) {
        // The starting value 42 shows that a failed parse leaves the caller's variable alone.
        double seconds = 42;
        EXPECT_FALSE(ParsePairTime(typed, seconds)) << typed;
        EXPECT_EQ(seconds, 42) << typed;
    }
}

// Taken means the typed time is accepted silently, even when rounded up to a step; Kept means it
// lay outside the range and the nearest limit is used with a message; Unreadable leaves the index
// as it was.
TEST_P(DyadPairTime, ATypedTimeIsTakenKeptAtTheNearestStepOrLeftUnread) {
    struct Case {
        const char* typed;
        TTypedTake take;
        uint8_t index;     // afterwards; 9 stands for untouched
        const char* kept;  // the value said and shown when kept
    };
    // The pairs "1" and "1.5", and "1306.6" and "1306.7", fix where Taken turns into Kept. The
    // upper limit is a little above the longest time-out, 255 * 5.12 = 1305.6 seconds.
    const Case cases[] = {
        {"abc", TTypedTake::Unreadable, 9, ""},       {"5 s", TTypedTake::Unreadable, 9, ""},
        {"-5", TTypedTake::Kept, 1, "5.12"},          {"1", TTypedTake::Kept, 1, "5.12"},
        {"99999999", TTypedTake::Kept, 255, "21:45.60"}, {"1306.6", TTypedTake::Taken, 255, ""},
        {"1306.7", TTypedTake::Kept, 255, "21:45.60"},   {"1.5", TTypedTake::Taken, 1, ""},
        {"5:07.20", TTypedTake::Taken, 60, ""},
    };
    std::string error;
    // The messages checked below come from the language document, so it must be loaded before
    // TakePairTime is called.
    Ctx().lngDocument = EnglishLanguageFile(error);
    ASSERT_NE(Ctx().lngDocument, nullptr) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        uint8_t index = 9;
        const TTypedOutcome outcome = TakePairTime(Local(c.typed), index);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(outcome.Shown, Local(c.kept));
        if (c.take == TTypedTake::Taken) {
            EXPECT_TRUE(outcome.Text.empty());
        } else {
            // A message for a refused or adjusted time quotes the input exactly as typed,
            // including the local separator.
            EXPECT_NE(outcome.Text.find("\"" + Local(c.typed) + "\""), std::string::npos) << outcome.Text;
        }
        if (c.take == TTypedTake::Kept) {
            // A Kept message also states the permitted range, with both limits written in the
            // local separator.
            EXPECT_NE(outcome.Text.find("(" + Local("5.12") + " to " + Local("21:45.60") + ")"), std::string::npos)
                << outcome.Text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, DyadPairTime, ::testing::Values('.', ','));

TEST(DyadPairTimeText, FieldsAfterTheFirstHaveTwoDigits) {
    // Set explicitly because the expected texts contain points and the parameterised tests may
    // have left a comma behind.
    Ctx().decimalSeparator = '.';
    EXPECT_EQ(PairTimeText(0), "0");
    EXPECT_EQ(PairTimeText(60), "1:00");
    EXPECT_EQ(PairTimeText(3600), "1:00:00");
    // 3725.5 seconds is 1 hour, 2 minutes and 5.5 seconds. Minutes and seconds after a larger
    // field are padded to two digits, and a fraction is written with two digits, while whole
    // seconds get none.
    EXPECT_EQ(PairTimeText(3725.5), "1:02:05.50");
    EXPECT_EQ(PairTimeText(7.2), "7.20");
}

// The spin steps stop at the ends instead of wrapping round the byte, and an index of 0 is raised
// to 1 when stepping down.
TEST(DyadPairTimeSpin, StepsStayWithinOneTo255) {
    EXPECT_EQ(PairTimeIndexUp(1), 2);
    EXPECT_EQ(PairTimeIndexUp(255), 255);
    EXPECT_EQ(PairTimeIndexDown(2), 1);
    EXPECT_EQ(PairTimeIndexDown(1), 1);
    EXPECT_EQ(PairTimeIndexDown(0), 1);
}

// Adds two paired-up candidates to the project; most tests use an input of a as the source and an
// output of b as the destination. The pointers only refer to devices held by the project.
class DyadPairTest : public DyadTest {
protected:
    TTOLKElementDyad* a = nullptr;
    TTOLKElementDyad* b = nullptr;

    void SetUp() override {
        // The base set-up goes first, as it loads the language and connects the project to the
        // device services.
        DyadTest::SetUp();
        a = AddDyad(0x840100);
        b = AddDyad(0x840200);
    }
};

TEST_F(DyadPairTest, EitherRecordFindsThePair) {
    // A pair is two records that name each other: the one on a's input 1 points to b's output 3,
    // and the one on b's output 3 points back.
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(1), b->ObjectOfIndex(3));
    // A record of the other output on the same input, and one of another device, come first.
    b->NewSens(b->ObjectOfIndex(2), a->ObjectOfIndex(0));
    TTOLKTxRec* dest = b->NewSens(b->ObjectOfIndex(3), a->ObjectOfIndex(1));
    for (TTOLKTxRec* opened : {source, dest}) {
        const TDyadPair pair = FindDyadPair(opened);
        EXPECT_EQ(pair.SourceObj, a->ObjectOfIndex(1));
        EXPECT_EQ(pair.DestObj, b->ObjectOfIndex(3));
        EXPECT_EQ(pair.SourceTxRec, source);
        EXPECT_EQ(pair.DestTxRec, dest);
    }
    // The partner is found before and after the record's device in the list.
    AddDyad(0x840000);
    AddDyad(0x840300);
    EXPECT_EQ(FindDyadPair(source).DestTxRec, dest);
    EXPECT_EQ(FindDyadPair(dest).SourceTxRec, source);
}

TEST_F(DyadPairTest, WhatCannotBeFoundStaysMissing) {
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(0), b->ObjectOfIndex(2));
    TDyadPair pair = FindDyadPair(source);
    EXPECT_EQ(pair.DestObj, b->ObjectOfIndex(2)) << "a partner without its record";
    EXPECT_EQ(pair.DestTxRec, nullptr);

    // Changing the list a device belongs to is enough to hide it from the pair search, even though
    // the object still exists and the record still holds its ID.
    b->ArrayIdent = laSearch100;  // only found by a search, not in the project
    pair = FindDyadPair(source);
    EXPECT_EQ(pair.SourceTxRec, source);
    EXPECT_EQ(pair.SourceObj, a->ObjectOfIndex(0));
    EXPECT_EQ(pair.DestObj, nullptr);

    // A record that is not tied to a channel gives an empty pair, as does a null record, rather
    // than a half-filled one.
    TTOLKTxRec* plain = a->NewTxRec(16, 0x840200);
    pair = FindDyadPair(plain);
    EXPECT_EQ(pair.SourceTxRec, nullptr);
    EXPECT_EQ(pair.DestTxRec, nullptr);
    EXPECT_EQ(FindDyadPair(nullptr).SourceObj, nullptr);
}

TEST_F(DyadPairTest, SideTextsNameAMissingDeviceByItsID) {
    // The record on b still carries a's ID and input index, which is all that remains for the
    // source texts once a is hidden.
    TTOLKTxRec* dest = b->NewSens(b->ObjectOfIndex(2), a->ObjectOfIndex(1));
    a->ArrayIdent = laSearch100;
    const TDyadPair pair = FindDyadPair(dest);
    const TDyadPairSideText source = DyadPairSideText(pair, true);
    EXPECT_FALSE(source.Known);
    EXPECT_EQ(source.Caption, "  Unknown 840100  ");
    EXPECT_EQ(source.ChannelLabel, "Unknown 840100 [1]");
    EXPECT_EQ(source.ChannelIndex, 1);
    EXPECT_EQ(source.PictureFile, "");

    b->NastavNazev(-1, "Gate");
    const TDyadPairSideText known = DyadPairSideText(pair, false);
    EXPECT_TRUE(known.Known);
    EXPECT_EQ(known.Caption, "  " + b->Nazev(63, true, false, false) + " - Gate  ");
    EXPECT_EQ(known.ChannelLabel, "Output 1");
    EXPECT_EQ(known.ChannelIndex, 2);
}

// Starts from a source record alone, so the write must create the partner, store it in the pair
// and fill both records from one setting.
TEST_F(DyadPairTest, OkWritesBothRecordsWithTheRouteReversed) {
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(0), b->ObjectOfIndex(3));
    TDyadPair pair = FindDyadPair(source);
    TDyadPairSetting setting;
    setting.Flags = 0xD0;  // enabled, locked, acknowledge
    setting.Config = kPairCfgDTXQ;
    SetPairAction(setting, paiOn);
    setting.TimeIndex = 7;
    setting.Repeater1 = 0x111111;
    setting.Repeater2 = 0x222222;
    ASSERT_EQ(WriteDyadPair(pair, setting), TDyadPairRefusal::None);
    ASSERT_NE(pair.DestTxRec, nullptr) << "the missing destination record is created";
    // Traced through the bytes: 84 02 00 is the partner's ID, the upper half of DF holds the flags
    // D0, 03 is the partner's output, 07 the time index and 15 hex the loss value 21. The last six
    // bytes are the repeaters, which the other record holds in opposite order.
    EXPECT_EQ(Bytes(source), (std::vector<uint8_t>{0x84, 0x02, 0x00, 0xDF, 0x03, 0x80, 0x01, 0x0A, 0x07, 0x15, 0x11,
                                                    0x11, 0x11, 0x22, 0x22, 0x22}));
    EXPECT_EQ(Bytes(pair.DestTxRec), (std::vector<uint8_t>{0x84, 0x01, 0x00, 0xDF, 0x00, 0x03, 0x41, 0x0A, 0x07, 0x15,
                                                            0x22, 0x22, 0x22, 0x11, 0x11, 0x11}));
    EXPECT_EQ(source->State, trsEDIT);
    EXPECT_EQ(pair.DestTxRec->State, trsEDIT);
    EXPECT_TRUE(a->ZmenaZobrazeni);
    EXPECT_TRUE(b->ZmenaZobrazeni);

    // Read back from either side, the route is in travel order.
    for (TTOLKTxRec* r : {source, pair.DestTxRec}) {
        // Reading from the destination has to undo the reversal, so both sides must return the
        // same repeater order.
        const TDyadPairSetting read = PairSettingOf(*r, FindDyadPair(r));
        EXPECT_EQ(read.Repeater1, 0x111111);
        EXPECT_EQ(read.Repeater2, 0x222222);
        EXPECT_EQ(read.TimeIndex, 7);
        EXPECT_EQ(read.Flags, 0xD0);
    }
}

// Plain reversal would leave an empty first slot on one side. With {0, 333333} the source would
// start with zeros, with {333333, 0} the destination would, so a single repeater is moved to the
// front in both records.
TEST_F(DyadPairTest, OneRepeaterStandsFirstOnBothSides) {
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(0), b->ObjectOfIndex(3));
    TTOLKTxRec* dest = b->NewSens(b->ObjectOfIndex(3), a->ObjectOfIndex(0));
    for (const TDyadRoute chosen : {TDyadRoute{0, 0x333333}, TDyadRoute{0x333333, 0}}) {
        TDyadPair pair = FindDyadPair(dest);
        TDyadPairSetting setting;
        setting.Repeater1 = chosen.First;
        setting.Repeater2 = chosen.Second;
        ASSERT_EQ(WriteDyadPair(pair, setting), TDyadPairRefusal::None);
        const std::vector<uint8_t> expected = {0x33, 0x33, 0x33, 0, 0, 0};
        EXPECT_EQ(Route(source), expected);
        EXPECT_EQ(Route(dest), expected);
    }
}

// A write needs both channel objects, not just records; the refusal must come before either device
// is touched.
TEST_F(DyadPairTest, NothingIsWrittenWithoutBothObjects) {
    TTOLKTxRec* dest = b->NewSens(b->ObjectOfIndex(2), a->ObjectOfIndex(1));
    const std::vector<uint8_t> before = Bytes(dest);
    a->ArrayIdent = laSearch100;
    TDyadPair pair = FindDyadPair(dest);
    EXPECT_EQ(WriteDyadPair(pair, TDyadPairSetting{}), TDyadPairRefusal::EndUnknown);
    const std::string text = DyadPairRefusalText(TDyadPairRefusal::EndUnknown, pair, nullptr);
    EXPECT_NE(text.find("840100"), std::string::npos) << "the missing device is named: " << text;
    EXPECT_EQ(Bytes(dest), before);
    EXPECT_EQ(dest->State, trsNEWx);
    EXPECT_EQ(a->FirstTxRec(), nullptr);

    // Both records, but the partner has no object of the index its record names.
    a->ArrayIdent = laReal;
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(1), b->ObjectOfIndex(2));
    // Cutting a down to one object removes input 1 while the record that names it stays, so the
    // pair has a SourceTxRec but no SourceObj.
    a->ObjNum = 1;
    a->CheckObjectCount(true, false, false);
    pair = FindDyadPair(dest);
    EXPECT_EQ(pair.SourceTxRec, source);
    EXPECT_EQ(pair.SourceObj, nullptr);
    EXPECT_EQ(WriteDyadPair(pair, TDyadPairSetting{}), TDyadPairRefusal::EndUnknown);
    EXPECT_EQ(Bytes(dest), before);
}

// A record NewSens cannot make stops the write with its reason: nothing is written, no record
// made on the way stays behind, and the text names the device that could not make it.
TEST_F(DyadPairTest, ARecordThatCannotBeMadeWritesNothingAndSaysWhy) {
    enum class Opened { Source, Dest, None };
    struct Case {
        const char* what;
        Opened opened;     // the record the dialog was opened for
        bool fullMemory;   // the refusing device's link memory is full, else its channel is paired
        TDyadPairRefusal refusal;
        const char* named;
    };
    // The cases cover each side refusing, with either the partner's record already present or
    // neither record present.
    const Case cases[] = {
        {"source memory full", Opened::Dest, true, TDyadPairRefusal::SourceNotMade, "Cellar"},
        {"source input paired elsewhere", Opened::Dest, false, TDyadPairRefusal::SourceNotMade, "Cellar"},
        {"destination memory full", Opened::Source, true, TDyadPairRefusal::DestNotMade, "Garden"},
        {"both missing, destination full", Opened::None, true, TDyadPairRefusal::DestNotMade, "Garden"},
    };
    int32_t id = 0x840400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case takes three new IDs, so full memories and occupied channels from one case do
        // not affect the next.
        TTOLKElementDyad* in = AddDyad(id += 0x100);
        TTOLKElementDyad* out = AddDyad(id += 0x100);
        TTOLKElementDyad* other = AddDyad(id += 0x100);
        in->NastavNazev(-1, "Cellar");
        out->NastavNazev(-1, "Garden");
        // The pair is put together by hand because FindDyadPair needs a record to start from, and
        // one case has none.
        TDyadPair pair;
        pair.SourceObj = in->ObjectOfIndex(0);
        pair.DestObj = out->ObjectOfIndex(2);
        // The opened record must exist before the memory is filled below, or there would be no
        // room left for it.
        if (c.opened == Opened::Source) pair.SourceTxRec = in->NewSens(in->ObjectOfIndex(0), out->ObjectOfIndex(2));
        if (c.opened == Opened::Dest) pair.DestTxRec = out->NewSens(out->ObjectOfIndex(2), in->ObjectOfIndex(0));
        TTOLKElementDyad* refusing = c.refusal == TDyadPairRefusal::SourceNotMade ? in : out;
        // Link memory is used up by adding records until NewTxRec returns null; the 64 bytes of
        // the fixture hold four records of 16. Otherwise the input is linked to a third device, so
        // it cannot be paired with out.
        if (c.fullMemory)
            while (refusing->NewTxRec(16, 0x123456)) {
            }
        else
            in->NewSens(in->ObjectOfIndex(0), other->ObjectOfIndex(3));
        // Taken after the obstacle is in place, so that any difference later comes from
        // WriteDyadPair itself.
        const std::vector<uint8_t> inBefore = in->MemTx.Mem;
        const std::vector<uint8_t> outBefore = out->MemTx.Mem;
        const TTOLKTxRec* opened = pair.SourceTxRec ? pair.SourceTxRec : pair.DestTxRec;
        const int32_t openedState = opened ? opened->State : 0;

        EXPECT_EQ(WriteDyadPair(pair, TDyadPairSetting{}), c.refusal);
        EXPECT_EQ(in->MemTx.Mem, inBefore);
        EXPECT_EQ(out->MemTx.Mem, outBefore);
        if (opened) {
            EXPECT_EQ(opened->State, openedState) << "the opened record is not marked changed";
        }
        // Here the source record can be made and the destination cannot, so the write has to
        // remove the first record again and clear its pointer in the pair.
        if (c.opened == Opened::None) {
            EXPECT_EQ(pair.SourceTxRec, nullptr) << "the source record made first is gone";
        }
        const std::string text = DyadPairRefusalText(c.refusal, pair, nullptr);
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        // A percent sign left in the message would point to a placeholder that was not filled in.
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
    }
}

// Cellar is left out because it only transmits and Planned because it is virtual; a and b are left
// out as the ends of the pair.
TEST_F(DyadPairTest, RepeaterListsOfferOtherRemoteControlledDevices) {
    AddRepeater(0x300001, "Hall");
    AddRepeater(0x300002, "attic");
    AddRepeater(0x300003, "Cellar")->CMDIMode = cmdiTxOnly;
    AddRepeater(0x300004, "Planned")->ArrayIdent = laVirtual;
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(0), b->ObjectOfIndex(3));
    std::vector<TRepeaterItem> items = DyadRepeaterItems(&project, FindDyadPair(source), nullptr);
    std::vector<std::string> texts;
    for (const TRepeaterItem& item : items) texts.push_back(item.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"---- directly ----", "attic [300002]", "Hall [300001]"}))
        << "sorted without regard to case; the two ends are no repeaters";
    EXPECT_EQ(items[0].ID, 0);

    EXPECT_EQ(SelectRepeaterItem(items, 0), 0);
    EXPECT_EQ(SelectRepeaterItem(items, 0x300001), 2);
    // An ID that is not listed is inserted as a new item right after the direct entry, so the list
    // grows from three to four and later positions shift by one. That is why Hall is looked up
    // first.
    EXPECT_EQ(SelectRepeaterItem(items, 0xABCDEF), 1);
    EXPECT_EQ(items[1].Text, "? [ABCDEF]");
    EXPECT_EQ(items[1].ID, 0xABCDEF);
    EXPECT_EQ(items.size(), 4u);
}

// The firmware version is read from bytes 14 and 15, high byte first. The fixture gives 0x0300,
// which is enough, and 0x02FF is the highest value that is not.
TEST_F(DyadPairTest, OnNeedsAFirmwareAbove2FFOnEveryKnownDevice) {
    TTOLKTxRec* source = a->NewSens(a->ObjectOfIndex(0), b->ObjectOfIndex(3));
    EXPECT_TRUE(PairLossOnAvailable(FindDyadPair(source)));
    b->MemBase.Mem[14] = 0x02;
    b->MemBase.Mem[15] = 0xFF;
    EXPECT_FALSE(PairLossOnAvailable(FindDyadPair(source)));
    b->ArrayIdent = laSearch100;
    EXPECT_TRUE(PairLossOnAvailable(FindDyadPair(source))) << "an unknown device does not count";
}

// The low two bits of the configuration byte say whether an action is chosen, and the loss value
// then tells OFF (0) from ON (21). Without a chosen action the loss value is ignored.
TEST(DyadPairAction, ItemsFollowByteSevenAndNine) {
    EXPECT_EQ(PairActionItem(0x4C, 0x15, true), paiNone) << "no action chosen";
    EXPECT_EQ(PairActionItem(0x4E, 0x00, true), paiOff);
    EXPECT_EQ(PairActionItem(0x4E, 0x15, true), paiOn);
    EXPECT_EQ(PairActionItem(0x4E, 0x15, false), -1) << "a stored ON that cannot be offered";

    TDyadPairSetting setting;
    // 0x4D has a low bit set that must be cleared too: choosing an action replaces both low bits
    // and keeps the rest, giving 0x4C for none and 0x4E for ON.
    setting.Config = 0x4D;
    SetPairAction(setting, paiNone);
    EXPECT_EQ(setting.Config, 0x4C);
    EXPECT_EQ(setting.LossValue, 0);
    SetPairAction(setting, paiOn);
    EXPECT_EQ(setting.Config, 0x4E);
    EXPECT_EQ(setting.LossValue, 21);
    // An index of -1, meaning nothing is selected, is stored like paiNone and also resets the loss
    // value left by ON.
    SetPairAction(setting, -1);
    EXPECT_EQ(setting.Config, 0x4C);
    EXPECT_EQ(setting.LossValue, 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
