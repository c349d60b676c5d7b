/*
 * Tests the radio message record, its route arithmetic and the list that owns such messages.
 * RouteState packs the number of repeaters and the current step, and the route methods combine it
 * with DevID, DevID2 and the RID entries. The list takes messages as unique pointers and gives
 * back plain addresses, which then serve as positions for InsertBefore, Remove and Contains.
 */
#include "core/model/radio_message.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TTOLKMessage Routed(uint8_t state) {
    TTOLKMessage m;
    m.RouteState = state;
    m.DevID = 0x100001;
    m.DevID2 = 0x200002;
    m.RID.SetRouteIDs(0xA00001, 0xA00002, 0xA00003, 0xA00004);
    return m;
}

TEST(RadioMessage, RouteStateAndCurrentHop) {
    TTOLKMessage m;
    // Three repeaters give 0xC0, plus 3 - 1 in bits 4 and 5, plus step 1 in the low bits: 0xC0 +
    // 0x20 + 1 = 0xE1.
    EXPECT_EQ(m.SetRouteState(3), 0xE1);
    EXPECT_EQ(m.GetRouteJMPS(), 3);
    EXPECT_EQ(m.SetRouteState(0), 0);
    EXPECT_EQ(m.GetRouteJMPS(), 0);
    EXPECT_EQ(m.SetRouteState(9), 0xF1);  // never more than four repeaters

    struct Case {
        uint8_t state;
        int txIndex;
        int32_t txId;
    };
    // With bit 3 clear the index is the step itself: 0xE3 gives 2. With it set the count runs back
    // from the number of repeaters: 0xE9 gives 3 - 1 = 2, and 0xEC gives 3 - 4 = -1, no sender.
    // Index 0 is DevID2 and 1 upwards are the RID entries.
    const Case cases[] = {
        {0xE1, 0, 0x200002}, {0xE3, 2, 0xA00002}, {0xE9, 2, 0xA00002},
        {0xEC, -1, 0},       {0xE4, 3, 0xA00003}, {0xC8, 1, 0xA00001},
    };
    for (const Case& c : cases) {
        const TTOLKMessage r = Routed(c.state);
        EXPECT_EQ(r.RouteTxIndex(), c.txIndex) << std::hex << int(c.state);
        EXPECT_EQ(r.RouteTxID(), c.txId) << std::hex << int(c.state);
    }

    TTOLKMessage direct = Routed(0);
    EXPECT_EQ(direct.RouteTxIndex(), -1);
    direct.MsgType = 0x81;
    EXPECT_EQ(direct.RouteTxID(), 0x100001);
    direct.MsgType = 0x80;
    EXPECT_EQ(direct.RouteTxID(), 0x200002);
    direct.MsgType = 0x10;
    EXPECT_EQ(direct.RouteTxID(), 0);
}

TEST(RadioMessage, RouteIdsOfTheMessage) {
    const TTOLKMessage r = Routed(0xD1);  // two jumps
    EXPECT_EQ(r.GetRouteID(-1), 0x200002);
    EXPECT_EQ(r.GetRouteID(1), 0xA00002);
    // RID holds an ID at index 2, but a route of two jumps ends at index 1.
    EXPECT_EQ(r.GetRouteID(2), 0);
    EXPECT_EQ(r.GetLastIDinRoute(), 0xA00002);
    EXPECT_EQ(Routed(0).GetLastIDinRoute(), 0x200002);
}

TEST(RadioMessage, HopMasks) {
    struct Case {
        uint8_t state;
        uint8_t type;
        uint16_t steps;
        uint16_t act;
    };
    // Two jumps make three hops, so 0xD3 sets bits 0 to 2 and marks bit 2 as current, and 0xD4
    // keeps the three bits with none current. With bit 3 of the state set, the high byte joins in
    // and loses bits as the step rises: 0x87, 0x84, 0x80 for 0xD8, 0xD9 and 0xDA.
    const Case cases[] = {
        {0x00, 0x10, 0x0081, 0x0001}, {0x00, 0x11, 0x8181, 0x0100}, {0xD1, 0, 0x0001, 0x0001},
        {0xD3, 0, 0x0007, 0x0004},    {0xD4, 0, 0x0007, 0x0000},    {0xD8, 0, 0x8787, 0x0200},
        {0xD9, 0, 0x8487, 0x0400},    {0xDA, 0, 0x8087, 0x8000},    {0xD0, 0, 0x0000, 0x0000},
        {0xF5, 0, 0x001F, 0x0010},    {0xFB, 0, 0x909F, 0x1000},    {0xC1, 0, 0x0001, 0x0001},
    };
    for (const Case& c : cases) {
        TTOLKMessage m = Routed(c.state);
        m.MsgType = c.type;
        EXPECT_EQ(m.GetRouteSteps(), c.steps) << std::hex << int(c.state);
        EXPECT_EQ(m.GetRouteStepAct(), c.act) << std::hex << int(c.state);
    }
}

TEST(RadioMessage, DecodedBytesAndSignalTable) {
    TTOLKMessage m;
    m.DecodeState = -1;
    m.MsgData[0] = 23;
    m.MsgData[1] = 0xC0;
    // Bytes count only once decoded: at DecodeState -1 the filled MsgData reads as nothing.
    EXPECT_EQ(m.MsgLenB0(), 0);
    EXPECT_EQ(m.MsgTypeB1(), 0);
    EXPECT_EQ(m.RxCPP_RssiTabSize(), 0);
    m.DecodeState = 0;
    EXPECT_EQ(m.MsgLenB0(), 23);
    EXPECT_EQ(m.RxCPP_RssiTabSize(), 20);
    EXPECT_EQ(m.RxCPP_MaxRowRxIndex(), 3);
    m.MsgData[0] = 7;
    EXPECT_EQ(m.RxCPP_MaxRowRxIndex(), -1);
    m.MsgData[1] = 0xC1;
    EXPECT_EQ(m.RxCPP_RssiTabSize(), 0);
}

TEST(RadioMessage, NewAndResetMessages) {
    // RealTime is taken from this clock when the message is made, so it is set first.
    TestCtx().clock->SetNow(45000.25);
    auto m = NewTolkMessage(1234);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Time, 1234u);
    EXPECT_EQ(m->RealTime, 45000.25);
    EXPECT_EQ(m->RSSI, 1);
    EXPECT_EQ(m->DecodeState, -1);
    EXPECT_EQ(m->LineColor, 0xFFFFFF);
    EXPECT_EQ(NewTolkMessage(0)->Time, 0u);

    m->RAWData = "0A10";
    m->DevID = 5;
    m->RouteState = 0xC1;
    m->PassData = {1, 2, 3, 4, 5, 6};
    m->RID.SetRouteIDs(1, 2, 0, 0);
    m->RetrData = {7, 8, 9};
    m->HashH = 0x11;
    m->HashL = 0x22;
    m->MsgData[2] = 0x33;
    ResetTolkMessage(*m);
    EXPECT_EQ(m->RAWData, "");
    EXPECT_EQ(m->DevID, 0);
    EXPECT_EQ(m->RouteState, 0);
    EXPECT_EQ(m->PassData, (std::array<uint8_t, 6>{}));
    // Set by the sender or the decoder, kept across a reset.
    EXPECT_EQ(m->RID.RouteID, (std::array<int32_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(m->RetrData, (std::array<uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(m->HashH, 0x11);
    EXPECT_EQ(m->HashL, 0x22);
}

std::vector<int32_t> Tags(const TTOLKMessageList& list) {
    std::vector<int32_t> forward;
    for (const TTOLKMessage* m = list.First(); m; m = m->Dalsi) forward.push_back(m->Tag);
    std::vector<int32_t> backward;
    // Inserting at the front turns the backward walk round, so the two lists agree only if both
    // link directions match.
    for (const TTOLKMessage* m = list.Last(); m; m = m->Predchozi) backward.insert(backward.begin(), m->Tag);
    EXPECT_EQ(forward, backward);
    return forward;
}

std::unique_ptr<TTOLKMessage> Tagged(int32_t tag) {
    auto m = NewTolkMessage(0);
    m->Tag = tag;
    return m;
}

TEST(RadioMessage, ListKeepsOrderAndAddresses) {
    TTOLKMessageList list;
    TTOLKMessage* one = list.Append(Tagged(1));
    TTOLKMessage* three = list.Append(Tagged(3));
    TTOLKMessage* two = list.InsertBefore(three, Tagged(2));
    list.InsertBefore(one, Tagged(0));
    EXPECT_EQ(Tags(list), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(list.Count(), 4u);
    for (int i = 4; i < 200; ++i) list.Append(Tagged(i));
    EXPECT_EQ(two->Tag, 2);  // items do not move when the list grows

    auto removed = list.Remove(two);
    ASSERT_EQ(removed.get(), two);
    EXPECT_EQ(removed->Dalsi, nullptr);
    EXPECT_FALSE(list.Contains(two));
    // The message is alive in removed but no longer in the list, so a second removal finds
    // nothing.
    EXPECT_EQ(list.Remove(two), nullptr);
    EXPECT_EQ(one->Dalsi, three);
    EXPECT_EQ(three->Predchozi, one);

    // A message not in this list counts as no position: it goes to the end.
    TTOLKMessageList other;
    TTOLKMessage* stranger = other.Append(Tagged(-1));
    list.InsertBefore(stranger, std::move(removed));
    EXPECT_EQ(list.Last(), two);
    EXPECT_EQ(other.Count(), 1u);

    list.Remove(list.First());
    EXPECT_EQ(list.First()->Tag, 1);

    // Removing from anywhere leaves every other message found and removable, in order.
    std::vector<TTOLKMessage*> kept;
    std::vector<std::unique_ptr<TTOLKMessage>> taken;
    for (TTOLKMessage* m = list.First(); m;) {
        // Remove clears the links of the message, so the successor is read first.
        TTOLKMessage* next = m->Dalsi;
        // Holding the removed messages in taken keeps them alive, so their addresses can still be
        // looked up below.
        if (m->Tag % 3 == 0) taken.push_back(list.Remove(m));
        else kept.push_back(m);
        m = next;
    }
    EXPECT_EQ(list.Count(), kept.size());
    for (const auto& m : taken) EXPECT_FALSE(list.Contains(m.get()));
    for (TTOLKMessage* m : kept) EXPECT_TRUE(list.Contains(m));
    std::vector<int32_t> expected;
    for (const TTOLKMessage* m : kept) expected.push_back(m->Tag);
    EXPECT_EQ(Tags(list), expected);
    for (size_t i = 0; i < kept.size(); i += 2) EXPECT_EQ(list.Remove(kept[i]).get(), kept[i]);
    // Of the 199 messages left, 66 have a tag divisible by 3, so 133 are kept; removing every
    // second one takes 67 and leaves 133 / 2 = 66.
    EXPECT_EQ(list.Count(), kept.size() / 2);
    list.Clear();
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Append(nullptr), nullptr);
}

TEST(RadioMessage, DisplayTextsMadeWhenSetAndCopiedWithTheMessage) {
    auto m = NewTolkMessage(0);
    EXPECT_EQ(m->Texts.Find(), nullptr);
    m->Texts.Edit().Description = "decoded";
    m->Texts.Edit().Route = "A > B";
    TTOLKMessage copy = *m;
    ASSERT_NE(copy.Texts.Find(), nullptr);
    // The copy has texts of its own, which is why they outlive the reset of the original below.
    EXPECT_NE(copy.Texts.Find(), m->Texts.Find());
    EXPECT_EQ(copy.Texts.Find()->Description, "decoded");
    EXPECT_EQ(copy.Texts.Find()->Route, "A > B");
    ResetTolkMessage(*m);
    EXPECT_EQ(m->Texts.Find(), nullptr);
    EXPECT_EQ(copy.Texts.Find()->CsvLine, "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
