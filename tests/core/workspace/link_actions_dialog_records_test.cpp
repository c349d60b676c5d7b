/*
 * Checks how the link dialogs turn the raw bytes of a link record into settings and back, and how
 * automatic retransmission is read and switched on in a device's base memory. Reading leans on the
 * owner's ID when the record holds no assignment of its own. Writing changes the flag and
 * assignment bytes in place, keeps the message type in the low half of byte 3, and marks the
 * record as edited.
 */
#include "core/workspace/link_actions_dialog_records.h"

#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/link_record.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(LinkDialogRecords, RetrRecordReadsItsAssignment) {
    struct Case {
        uint8_t byte10, byte11;
        bool manual;
        int32_t group, repeater;
    };
    const Case cases[] = {
        {0x00, 0x00, false, 0x233, 2},  // automatic: shown from the owner's ID (ID AND 3 = 3: third)
        {0x00, 0x1F, false, 0x233, 2},  // byte 11 up to 31 is still automatic
        {0x00, 0x20, true, 1, 0},
        {0xFF, 0xF4, true, 2047, 2},
        {0x01, 0x18, true, 8, 0},       // number code 3: the first repeater
    };
    // The group is byte 10 times 8 plus the top three bits of byte 11: 0xFF and 0xF4 give 2040 + 7
    // = 2047. Group 0 means automatic, which is why byte 11 up to 0x1F changes nothing. The ID
    // 0x9A1233 then supplies its low 11 bits, 0x233.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.byte10} << "/" << int{c.byte11});
        TTOLKTxRec rec;
        rec.SetOwnData({0, 0, 0, 0xF0, 0, 0, 0, 0, 0, 0, c.byte10, c.byte11, 0, 0, 0, 0});
        const TRetrRecordView view = ReadRetrRecord(rec, 0x9A1233);
        EXPECT_EQ(view.Manual, c.manual);
        EXPECT_EQ(view.Setting.Group, c.group);
        EXPECT_EQ(view.Setting.Repeater, c.repeater);
        EXPECT_EQ(view.Flags, (TLinkRecordFlags{true, true, true, true}));
    }
    TTOLKTxRec rec;
    rec.SetOwnData({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ReadRetrRecord(rec, 0x120800).Setting.Group, 1) << "an ID with no group bits still shows group 1";
}

TEST(LinkDialogRecords, RetrRecordWrite) {
    TTOLKTxRec rec;
    rec.SetOwnData(std::vector<uint8_t>(16, 0xEE));
    WriteRetrRecord(rec, {true, false, true, true}, TRetrSetting{1, 0});
    const uint8_t* d = rec.Data();
    EXPECT_EQ(d[3], 0xAE) << "flags written, acknowledge cleared, message type kept";
    EXPECT_EQ(d[7], 0x00);
    EXPECT_EQ(d[8], 0x01);
    EXPECT_EQ(d[9], 0x42);
    EXPECT_EQ(d[10], 0x00);
    EXPECT_EQ(d[11], 0x21);
    EXPECT_EQ(rec.State, trsEDIT);
    WriteRetrRecord(rec, {}, TRetrSetting{2047, 2});
    EXPECT_EQ(d[10], 0xFF);
    // Byte 11 joins three parts: 0xE0 from the group, 0x10 for repeater number 2 and 0x04 as its
    // one-hot bit.
    EXPECT_EQ(d[11], 0xF4);
    WriteRetrRecord(rec, {}, std::nullopt);
    EXPECT_EQ(d[10] | d[11], 0) << "automatic";
}

TEST(LinkDialogRecords, AutomaticRetransmissionOfTheDevice) {
    struct Case {
        size_t baseLength;
        uint8_t byte29;
        TAutoRetrState state;
        uint8_t switchedOn;
    };
    const Case cases[] = {
        {24, 0, TAutoRetrState::NotLoaded, 0},
        {32, 0x40, TAutoRetrState::On, 0x42},
        {32, 0x00, TAutoRetrState::Off, 0x42},
        {32, 0xFF, TAutoRetrState::Off, 0x7E},  // the form bits 2-5 stay
    };
    // Byte 29 must exist before it is read or written, so 24 bytes stay untouched. Switching on
    // sets bits 6 and 1 and clears 7 and 0: 0xFF becomes 0x7E. Bit 6 alone does not mean On, as
    // 0xFF reads Off.
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.byte29});
        TTOLKElement device;
        device.MemBase.Mem.assign(c.baseLength, 0);
        if (c.baseLength > 29) device.MemBase.Mem[29] = c.byte29;
        EXPECT_EQ(AutoRetrState(device), c.state);
        SwitchAutoRetrOn(device);
        if (c.baseLength > 29) {
            EXPECT_EQ(device.MemBase.Mem[29], c.switchedOn);
            EXPECT_EQ(device.MemBase.State, msChange);
        } else {
            EXPECT_EQ(device.MemBase.Mem.size(), c.baseLength);
            EXPECT_EQ(device.MemBase.State, 0);
        }
    }
}

TEST(LinkDialogRecords, DestRecordWrite) {
    TTOLKTxRec rec;
    rec.SetOwnData({0, 0, 0, 0x0D, 1, 2, 3, 0xFF, 0x05, 9, 9, 9, 9, 9, 9, 9});
    WriteDestRecord(rec, {true, false, false, true});
    const uint8_t* d = rec.Data();
    EXPECT_EQ(d[3], 0x9D);
    EXPECT_EQ(d[4], 1) << "the input selector stays";
    EXPECT_EQ(d[7], 0);
    EXPECT_EQ(d[8], 0);
    EXPECT_EQ(rec.State, trsEDIT);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
