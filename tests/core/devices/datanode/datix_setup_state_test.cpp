// The data node setup dialog's working state: load and apply against a node's memory images,
// the settings-template codec and the family renumbering of the device-template list.
#include "core/devices/datanode/datix_setup_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_setup_templates.h"
#include "core/devices/datanode/element_datix.h"
#include "core/devices/device_template_list.h"
#include "core/model/element_class_type.h"
#include "core/model/sub_channel.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"

namespace VORNA_UNITY_ID {

namespace {


// What a test compares of a node: every image, every object's configuration and state.
struct Snapshot {
    // Mem holds the raw bytes and State says how they stand (msRead, msChange). Both are kept
    // because a write of identical bytes would show only in the state.
    Bytes base, config;
    int32_t baseState = 0, configState = 0;
    std::vector<Bytes> objCfg;
    std::vector<int32_t> objState;
    // The defaulted comparison goes member by member, and the vectors also compare their lengths,
    // so an object added or lost fails a test as well.
    bool operator==(const Snapshot&) const = default;
};

// Everything is copied by value, so a snapshot stays as it was while Apply changes the node.
// Objects are taken in list order, which keeps objCfg and objState aligned.
Snapshot Snap(const TTOLKElement& e) {
    Snapshot s{e.MemBase.Mem, e.MemConfig.Mem, e.MemBase.State, e.MemConfig.State, {}, {}};
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        s.objCfg.push_back(o->MemConfig);
        s.objState.push_back(o->MemConfigState);
    }
    return s;
}

// Returns the matches instead of a yes or no, so that a test can tell one report from a repeated
// one.
std::vector<std::string> BadDataMessages(const std::vector<std::string>& messages) {
    std::vector<std::string> bad;
    for (const std::string& m : messages)
        if (m == "Neplatna data nastaveni kanalu DATA!") bad.push_back(m);
    return bad;
}

TEST(DatixSetupState, LoadFillsTheBlocksAndReportsWrongLengthsOnce) {
    // The fixture's usual data channel has 15 bytes and its relay 2. Here they have 14 and 8, so
    // each kind gives one message, while the 8-byte transmit channel is in order.
    auto node = DatixSetupNode({Cfg(24, 14, 0x11), Cfg(25, 8, 0x22), Cfg(1, 8, 0x80)});
    TDatixSetupState st;
    const std::vector<std::string> messages = st.Load(*node);
    EXPECT_EQ(BadDataMessages(messages).size(), 1u) << "a 14-byte data channel";
    EXPECT_EQ(std::ranges::count(messages, std::string("Neplatna data nastaveni rele!")), 1) << "an 8-byte relay";
    EXPECT_EQ(st.NastaveniDATA[0].Length, 14) << "loaded as far as it goes";
    // Index 13 is the last byte of a 14-byte configuration, so the short one was copied to its
    // end.
    EXPECT_EQ(st.NastaveniDATA[0].Bytes[13], 0x11);
    // Block 0 belongs to the data channel and block 1 to the first transmit channel. Byte 1 is
    // checked because byte 0 holds the object type, not the fill.
    EXPECT_EQ(st.NastaveniDATA[1].Bytes[1], 0x22);
    EXPECT_EQ(st.ObjDataCount, 2);
    EXPECT_EQ(st.ObjRelayCount, 1);
    // 4 is the third value of the fixture's capacity record, so the limits come from the node's
    // own configuration memory.
    EXPECT_EQ(st.Caps.MaxVar, 4);
    EXPECT_EQ(st.CfgMem[0], node->MemConfig.Mem[0]);
    EXPECT_NE(TTOLKCfgRecord::GetRecOfIndex(st.CfgRec, kDatixRecVariable, 1), nullptr);
    // The fixture's node reports firmware 0x0118, which is past 0x0112.
    EXPECT_TRUE(st.IsFw0112);
    EXPECT_TRUE(st.ManualControlShown());
}

TEST(DatixSetupState, OkWithoutChangeOnlyMarksTheRedisplay) {
    auto node = DatixSetupNode();
    const Snapshot before = Snap(*node);
    TDatixSetupState st;
    EXPECT_TRUE(BadDataMessages(st.Load(*node)).empty());
    // Cleared after Load, so that the true expected below can come only from Apply.
    node->ZmenaZobrazeni = false;
    EXPECT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::Applied);
    EXPECT_EQ(Snap(*node), before);
    EXPECT_TRUE(node->ZmenaZobrazeni);
}

// The expected values split into separate bits: ManProg gives 0x04, ManControl 0x01, and the top
// two bits hold SearchMode + 1. For {true, true, 1} that is 0x04 + 0x01 + (2 << 6) = 0x85, and
// SearchMode -1 leaves the top bits zero.
TEST(DatixSetupState, DeviceBoxWritesByte27AndTheRepeater) {
    struct Case {
        bool manProg, manControl;
        int32_t search;
        uint8_t byte27;
    };
    // The node's byte 27 is 0: an option off already reads as off there and keeps its zero bits.
    const Case cases[] = {
        {true, false, 2, 0xC4},
        {false, true, 0, 0x41},
        {true, true, 1, 0x85},
        {false, false, -1, 0x00},
    };
    for (const Case& c : cases) {
        // A new node for each case, because bits left in byte 27 by the previous case would blur
        // the expected value.
        auto node = DatixSetupNode();
        TDatixSetupState st;
        st.Load(*node);
        st.ManProg = c.manProg;
        st.ManControl = c.manControl;
        st.SearchMode = c.search;
        st.RetrCfgData = 0x420A31;
        // The flag tells Apply that the device box was edited. With no flag set, as in the test
        // above, both memory images stay as they are.
        st.ChangeConfig = true;
        ASSERT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::Applied);
        EXPECT_EQ(node->MemBase.Mem[27], c.byte27) << c.search;
        EXPECT_EQ(node->MemBase.State, msChange);
        // The 24-bit number lies in bytes 29 to 31, highest byte first: 0x420A31 becomes 42 0A 31.
        EXPECT_EQ((Bytes{node->MemBase.Mem.begin() + 29, node->MemBase.Mem.begin() + 32}), (Bytes{0x42, 0x0A, 0x31}));

        // What was written loads back as the same options.
        TDatixSetupState again;
        // A second state object is used so that the options must come from the node's image and
        // not from what the first one still holds.
        again.Load(*node);
        EXPECT_EQ(again.ManProg, c.manProg);
        EXPECT_EQ(again.ManControl, c.manControl);
        EXPECT_EQ(again.SearchMode, c.search);
        EXPECT_EQ(again.RetrCfgData, 0x420A31);
    }
}

TEST(DatixSetupState, NotesMoveBetweenRecordsAndSubChannels) {
    auto node = DatixSetupNode();
    TTOLKObject* data = node->ObjectOfIndex(0);
    // A note is kept on object 0 under a negative sub-channel number: minus the thousand of its
    // record kind, minus the record's index. Transmit template 1 is -1001, receive template 1 is
    // -2001 and variable 1 is -3001.
    data->SetSubChannel(-1001, kDatixRecTxMsg, "Query");
    data->SetSubChannel(-2001, kDatixRecRxMsg, "Answer");
    data->SetSubChannel(-3001, kDatixRecVariable, "Level");
    TDatixSetupState st;
    st.Load(*node);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(st.CfgRec, kDatixRecTxMsg, 1)->Note, "Query");
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(st.CfgRec, kDatixRecRxMsg, 1)->Note, "Answer");
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(st.CfgRec, kDatixRecVariable, 1)->Note, "Level");

    TTOLKCfgRecord::GetRecOfIndex(st.CfgRec, kDatixRecTxMsg, 1)->Note = "Poll";
    // An emptied note must remove its sub-channel, not leave one with an empty text. The
    // variable's note is left alone to show that unedited notes survive.
    TTOLKCfgRecord::GetRecOfIndex(st.CfgRec, kDatixRecRxMsg, 1)->Note.clear();
    st.ChangeCfgMem = true;
    ASSERT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::Applied);
    ASSERT_NE(TTOLKSubChannel::Find(data->SubChannel, -1001), nullptr);
    EXPECT_EQ(TTOLKSubChannel::Find(data->SubChannel, -1001)->Text(), "Poll");
    EXPECT_EQ(TTOLKSubChannel::Find(data->SubChannel, -2001), nullptr) << "a cleared note loses its entry";
    EXPECT_EQ(TTOLKSubChannel::Find(data->SubChannel, -3001)->Text(), "Level");
    EXPECT_EQ(node->MemConfig.State, msChange);
    TDatixSetupState again;
    again.Load(*node);
    EXPECT_EQ(TTOLKCfgRecord::GetRecOfIndex(again.CfgRec, kDatixRecTxMsg, 1)->Note, "Poll");
}

TEST(DatixSetupState, RecordListThatDoesNotFitAppliesNothing) {
    // 48 bytes hold the fixture's four records, but not the six added below, whose data alone
    // takes 36 bytes.
    auto node = DatixSetupNode({}, 48);
    TDatixSetupState st;
    st.Load(*node);
    // Taken after Load, so the comparison covers Apply alone.
    const Snapshot before = Snap(*node);
    for (int i = 0; i < 6; ++i) {
        const Bytes data(6, static_cast<uint8_t>('x'));
        TTOLKCfgRecord::AddRec(st.CfgRec, kDatixRecVariable, 1000)->WriteData(data, 6);
    }
    // If the list did fit, the refusal below would not be tested at all, so the test stops here.
    ASSERT_FALSE(st.CfgRecFits(*node));
    st.ChangeCfgMem = true;
    // The other changes would fit by themselves. They are flagged too, to show that the fit is
    // decided before anything is written and that a refusal holds back every part.
    st.ChangeConfig = true;
    st.ChangeObjDATA = true;
    st.NastaveniDATA[0].Bytes[1] = 0x99;
    node->ZmenaZobrazeni = false;
    EXPECT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::CfgMemFull);
    EXPECT_EQ(Snap(*node), before) << "the user's records stay in the dialog, the node untouched";
    EXPECT_FALSE(node->ZmenaZobrazeni);

    // Shortened again, it applies.
    TTOLKCfgRecord::Clear(st.CfgRec);
    // No flag is set again, so the refused Apply must have kept the pending changes: the 0x99 put
    // in the block earlier arrives only now.
    EXPECT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::Applied);
    EXPECT_EQ(node->ObjectOfIndex(0)->MemConfig[1], 0x99);
}

TEST(DatixSetupState, RelaysBeyondTheBlocksAndLongRelaysStayUntouched) {
    std::vector<Bytes> channels = {Cfg(24, 15)};
    for (int i = 0; i < 6; ++i) channels.push_back(Cfg(1, 2, static_cast<uint8_t>(0x10 + i)));
    // Objects 1 to 6 are relays, but there are only four relay blocks. Object 1 is one byte longer
    // than the 15 a block holds.
    channels[1] = Cfg(1, 16, 0x55);  // the first relay carries a 16th byte
    auto node = DatixSetupNode(channels);
    TDatixSetupState st;
    st.Load(*node);
    EXPECT_EQ(st.ObjRelayCount, 4);
    EXPECT_EQ(st.NastaveniRELAY[0].Length, TDatixRelayCfg::kMaxBytes) << "never more than the block holds";
    for (int b = 0; b < 4; ++b) st.NastaveniRELAY[static_cast<size_t>(b)].Bytes[1] = 0xA0;
    // Replaces the whole first block, including the 0xA0 just set and the type byte at index 0, so
    // the expected configuration starts with fifteen bytes of 0x66.
    st.NastaveniRELAY[0].Bytes.fill(0x66);
    st.ChangeObjRELAY = true;
    ASSERT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::Applied);
    Bytes first(15, 0x66);
    first.push_back(0x55);
    EXPECT_EQ(node->ObjectOfIndex(1)->MemConfig, first) << "the 16th byte is kept";
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(node->ObjectOfIndex(i)->MemConfig[1], 0xA0) << i;
        EXPECT_EQ(node->ObjectOfIndex(i)->MemConfigState, msChange) << i;
    }
    for (int i = 5; i <= 6; ++i) {
        // Object i was made by loop step i - 1, so object 5 still has the fill 0x14 and object 6
        // has 0x15.
        EXPECT_EQ(node->ObjectOfIndex(i)->MemConfig, Cfg(1, 2, static_cast<uint8_t>(0x10 + i - 1))) << i;
        EXPECT_EQ(node->ObjectOfIndex(i)->MemConfigState, msRead) << i;
    }
}

TEST(DatixSetupState, DataObjectsGoBackToTheBlockTheyCameFrom) {
    // A relay between the data channel and the transmit channels shifts their indexes past the blocks.
    auto node = DatixSetupNode({Cfg(24, 16), Cfg(1, 2), Cfg(25, 8), Cfg(25, 8), Cfg(25, 8), Cfg(25, 8)});
    TDatixSetupState st;
    st.Load(*node);
    EXPECT_EQ(st.ObjDataCount, 4) << "the fourth transmit channel has no block";
    // Blocks are handed out in object order, skipping the relay: objects 0, 2, 3 and 4 get blocks
    // 0, 1, 2 and 3. DataBlockOf gives -1 for an object left without a block.
    EXPECT_EQ(st.DataBlockOf(4), 3);
    EXPECT_EQ(st.DataBlockOf(5), -1);
    for (int b = 0; b < 4; ++b) st.NastaveniDATA[static_cast<size_t>(b)].Bytes[2] = static_cast<uint8_t>(0xB0 + b);
    st.ChangeObjDATA = true;
    ASSERT_EQ(st.Apply(*node), TDatixSetupState::ApplyResult::Applied);
    // Pairs of object index and expected byte 2. Using the block number as the object index would
    // put 0xB1 into the relay at index 1.
    const std::pair<int, int> written[] = {{0, 0xB0}, {2, 0xB1}, {3, 0xB2}, {4, 0xB3}};
    for (auto [index, value] : written) EXPECT_EQ(node->ObjectOfIndex(index)->MemConfig[2], value) << index;
    EXPECT_EQ(node->ObjectOfIndex(5)->MemConfig, Cfg(25, 8));
    EXPECT_EQ(node->ObjectOfIndex(5)->MemConfigState, msRead);
    EXPECT_EQ(node->ObjectOfIndex(1)->MemConfigState, msRead) << "the relay was not changed";
}

TEST(DatixSetupTemplates, TextAndApplyKeepBytesMarkedXX) {
    auto node = DatixSetupNode();
    TDatixSetupState st;
    st.Load(*node);
    // Makes the last byte differ from the fill, so the text below shows the type 0x18, thirteen
    // bytes of 0x11 and this 0x80, fifteen bytes in all.
    st.NastaveniDATA[0].Bytes[14] = 0x80;
    EXPECT_EQ(DatixTemplateText(st, "Meter"),
              "(Meter);OC0=181111111111111111111111111180;OC1=0180;");

    const auto before = st.NastaveniDATA[0].Bytes;
    // XX skips byte 0, 80 goes to byte 1, and the bytes after the end of the text keep their
    // values. The equals sign inside the parentheses must not be read as an assignment.
    EXPECT_TRUE(DatixApplyTemplate(st, "(x=y);OC0=XX80;"));
    auto want = before;
    want[1] = 0x80;
    EXPECT_EQ(st.NastaveniDATA[0].Bytes, want) << "only byte 1";
    EXPECT_TRUE(st.ChangeObjDATA);
    EXPECT_FALSE(st.ChangeObjRELAY);

    // The text gives 17 bytes, 01 to 11 in hex. The block takes the first 15, so index 14 gets
    // 0x0F and the last two are dropped.
    EXPECT_TRUE(DatixApplyTemplate(st, "OC1=0102030405060708090A0B0C0D0E0F1011;"));
    EXPECT_EQ(st.NastaveniRELAY[0].Bytes[14], 0x0F) << "at most 15 relay bytes";
    EXPECT_TRUE(st.ChangeObjRELAY);
    // False means that nothing was applied: a description carries no data and no object answers to
    // OC9.
    EXPECT_FALSE(DatixApplyTemplate(st, "(only a description);OC9=00;"));
    // The family is the top byte of the 24-bit node ID.
    EXPECT_EQ(DatixTemplateFamily(0xAE0102), 0xAE);
}

TEST(DeviceTemplateList, ReplaceFamilyRenumbersAndKeepsOtherFamilies) {
    TDeviceTemplateList list;
    list.Items = {"TemplateAE01;(a);OC0=01;", "Template2001;(other)", "TemplateAE02;(b);OC0=02;"};
    // The new texts are numbered from 01 in the order given, so (a) moves from 01 to 02. The
    // family's block goes in front, and the entry of family 20 keeps its number although it stood
    // between the two old ones.
    list.ReplaceFamily(0xAE, {"(new);OC0=03;", "(a);OC0=01;", "(b);OC0=02;"});
    EXPECT_EQ(list.Items, (std::vector<std::string>{"TemplateAE01;(new);OC0=03;", "TemplateAE02;(a);OC0=01;",
                                                    "TemplateAE03;(b);OC0=02;", "Template2001;(other)"}));
    // The display text drops the family and number prefix with its semicolon.
    EXPECT_EQ(TDeviceTemplateList::DisplayText(list.Items[0]), "(new);OC0=03;");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
