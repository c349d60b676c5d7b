// The history of received signal strengths: filling it from messages, its text form
// and the signal image index.
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/radio_message.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// TDateTime counts days, so one minute is 1/1440 of a day. The tests add and subtract these
// fractions directly.
constexpr double kMinute = 1.0 / 1440.0;
constexpr int32_t kDevice = 0x9A1230;

std::unique_ptr<TTOLKElement> Device() {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = kDevice;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiNormal;
    return e;
}

TTOLKMessage Reply(uint8_t type, uint8_t routeState, int8_t rssi) {
    TTOLKMessage m;
    m.MsgType = type;
    m.RouteState = routeState;
    m.RSSI = rssi;
    return m;
}

// Reads the context clock, which moves only when a test advances it. That is why an entry's time
// can be compared with Now() exactly.
TDateTime Now() { return Ctx().clock().Now(); }

// The text form holds only an age in minutes and no date, so imported entries are dated back from
// midnight on 1 January 2020. An age digit of 3 gives 23:57 on the day before.
TDateTime ImportTime(int minutesBack) { return CalendarToDateTime({2020, 1, 1, 0, 0, 0, 0}) - minutesBack * kMinute; }

}  // namespace

TEST(RssiHistory, ImageIndexThresholds) {
    // The pairs sit on both sides of each limit: -120 to -91 gives 0, -90 to -81 gives 1, -80 to
    // -66 gives 2 and -65 to -1 gives 3. Outside -120 to -1 the second argument comes back, here
    // 9.
    const int32_t cases[][2] = {{-120, 0}, {-91, 0}, {-90, 1}, {-81, 1}, {-80, 2}, {-66, 2},
                                {-65, 3},  {-1, 3},  {0, 9},   {5, 9},   {-121, 9}, {-128, 9}};
    for (const auto& c : cases) EXPECT_EQ(TTOLKElement::RssiToImgIndex(c[0], 9), c[1]) << c[0];
}

TEST(RssiHistory, DirectReplies) {
    auto e = Device();
    // Entry 1 is filled first, with a time far in the past, so that its emptying by the direct
    // reply can be seen.
    e->RssiSet(1, -70, 1.0, 0x111111);
    TTOLKMessage odd = Reply(0x81, 0x00, -60);
    e->RssiAdd(&odd);
    EXPECT_EQ(e->RssiArray[0].Rssi, -60);
    EXPECT_EQ(e->RssiArray[0].Time, Now());
    EXPECT_EQ(e->RssiArray[0].TID, kDevice);
    EXPECT_EQ(e->RssiArray[1].Rssi, 0) << "a direct answer empties the routed entry";
    EXPECT_EQ(e->RssiArray[1].TID, 0);

    // The direct reply above emptied entry 1. It is filled again so that a wrong change by the
    // even type would show in either entry.
    e->RssiSet(1, -70, 1.0, 0x111111);
    TTOLKMessage even = Reply(0x82, 0x00, -50);
    e->RssiAdd(&even);
    EXPECT_EQ(e->RssiArray[0].Rssi, -60) << "even reply types change neither entry";
    EXPECT_EQ(e->RssiArray[1].Rssi, -70);
    e->RssiAdd(nullptr);
}

TEST(RssiHistory, RoutedReplies) {
    auto e = Device();
    TTOLKMessage direct = Reply(0x81, 0x00, -60);
    e->RssiAdd(&direct);
    // Two jumps, on the way back, step 0: heard from the first repeater.
    TTOLKMessage back = Reply(0x81, 0xD8, -75);
    back.RID.SetRouteIDs(0x111111, 0x222222, 0, 0);
    // The clock steps in milliseconds. The direct entry survives at an age of exactly 2000 and is
    // emptied at 2001, so the limit itself still counts as fresh.
    TestCtx().clock->Advance(2000);
    e->RssiAdd(&back);
    EXPECT_EQ(e->RssiArray[1].Rssi, -75);
    EXPECT_EQ(e->RssiArray[1].TID, 0x111111);
    EXPECT_EQ(e->RssiArray[0].Rssi, -60) << "a direct entry 2 seconds old stays";
    TestCtx().clock->Advance(1);
    e->RssiAdd(&back);
    EXPECT_EQ(e->RssiArray[0].Rssi, 0) << "an older one is emptied";

    // Type 0x80 is even and is entered all the same, unlike the unrouted 0x82 in DirectReplies.
    // Entry 1 was written at this same clock time, so this direct entry does not empty it and -75
    // is still there at the end.
    TTOLKMessage pastRoute = Reply(0x80, 0xDA, -66);  // step 2 on the way back: a = 3 > 2 jumps
    e->RssiAdd(&pastRoute);
    EXPECT_EQ(e->RssiArray[0].Rssi, -66);
    EXPECT_EQ(e->RssiArray[0].TID, kDevice);

    TTOLKMessage onTheWay = Reply(0x81, 0xD1, -90);  // a = 0: neither entry
    e->RssiAdd(&onTheWay);
    EXPECT_EQ(e->RssiArray[0].Rssi, -66);
    EXPECT_EQ(e->RssiArray[1].Rssi, -75);
}

TEST(RssiHistory, SignalDiagnosisReplies) {
    auto e = Device();
    TTOLKMessage sdr = Reply(0x85, 0x00, -55);
    // Each byte carries its own index plus 0x10, so a copied byte shows where it came from:
    // MsgData[18] is 0x22.
    for (size_t i = 0; i < sdr.MsgData.size(); ++i) sdr.MsgData[i] = static_cast<uint8_t>(0x10 + i);
    // MsgData[0] is not a plain byte count: 15 yields 16 stored bytes and 14 yields 12. The stored
    // block is a three-byte ID followed by the bytes from MsgData[6] on, so 3 + 13 and 3 + 9.
    sdr.MsgData[0] = 15;
    sdr.MsgData[2] = 0x07;
    sdr.MsgData[6] = 0xB5;
    e->RssiAdd(&sdr);
    ASSERT_EQ(e->LastSDRData.size(), 16u);
    EXPECT_EQ(e->LastSDRData[0], 0);
    EXPECT_EQ(e->LastSDRData[1], 0);
    EXPECT_EQ(e->LastSDRData[2], 0x07);
    EXPECT_EQ(e->LastSDRData[3], 0xB5);
    EXPECT_EQ(e->LastSDRData[15], sdr.MsgData[18]);
    EXPECT_EQ(e->LastSDRTime, Now());
    EXPECT_EQ(e->RssiArray[2].Rssi, static_cast<int8_t>(0xB5));
    EXPECT_EQ(e->RssiArray[2].TID, 0x07);
    EXPECT_EQ(e->RssiArray[0].Rssi, -55) << "an SDR is a reply with an odd type";

    TTOLKMessage routed = sdr;
    // With a route the stored ID is that of the second repeater, 0x222222, and the value goes to
    // entry 3 while entry 2 is emptied. Entry 1 separately records the repeater the message was
    // heard from, 0x111111.
    routed.RouteState = 0xD8;
    routed.MsgData[0] = 14;
    routed.RID.SetRouteIDs(0x111111, 0x222222, 0, 0);
    e->RssiAdd(&routed);
    ASSERT_EQ(e->LastSDRData.size(), 12u);
    EXPECT_EQ(e->LastSDRData, std::vector<uint8_t>({0x22, 0x22, 0x22, 0xB5, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C,
                                                    0x1D, 0x1E}));
    EXPECT_EQ(e->RssiArray[3].Rssi, static_cast<int8_t>(0xB5));
    EXPECT_EQ(e->RssiArray[3].TID, 0x222222);
    EXPECT_EQ(e->RssiArray[2].Rssi, 0);
    EXPECT_EQ(e->RssiArray[1].TID, 0x111111);
}

TEST(RssiHistory, TransmitterMessagesAndLastRssi) {
    auto e = Device();
    e->CMDIMode = cmdiTxOnly;
    TTOLKMessage plain = Reply(0x05, 0x00, -70);
    e->RssiAdd(&plain);
    EXPECT_EQ(e->RssiArray[4].Rssi, -70);
    EXPECT_EQ(e->RssiArray[4].TID, 0);
    EXPECT_EQ(e->LastRSSi(), -70);
    // This bit in MsgData[2] moves the value from entry 4 to entry 5; type and route are
    // unchanged.
    plain.MsgData[2] = 0x08;
    plain.RSSI = -80;
    e->RssiAdd(&plain);
    EXPECT_EQ(e->RssiArray[5].Rssi, -80);
    TTOLKMessage other = Reply(0x40, 0x00, -20);
    e->RssiAdd(&other);
    EXPECT_EQ(e->RssiArray[4].Rssi, -70) << "types 16..127 are not entered";
    // The argument is a bit mask over the entries: 0x10 is bit 4 and clears entry 4, which leaves
    // the -80 of entry 5 as the last value.
    e->RssiClear(0x10);
    EXPECT_EQ(e->LastRSSi(), -80);

    auto rc = Device();
    rc->RssiSet(0, -60, 1.0, kDevice);
    // Both entries have the same time, so age cannot decide. Without a route LastRSSi takes the
    // direct entry, and once RID holds a repeater it takes the routed one.
    rc->RssiSet(1, -75, 1.0, 0x111111);
    EXPECT_EQ(rc->LastRSSi(), -60);
    rc->RID.SetRouteIDs(0x111111, 0, 0, 0);
    EXPECT_EQ(rc->LastRSSi(), -75);
    rc->RssiSet(6, -1, 1.0, 0);
    rc->RssiSet(-1, -1, 1.0, 0);
}

TEST(RssiHistory, Export) {
    auto e = Device();
    // An item is the entry number, the age in minutes as one hex digit, the strength as two hex
    // digits and, where needed, a six-digit ID. Here 0, 3 and B0 (-80) make "03B0;", with the
    // device's own ID left out.
    e->RssiSet(0, static_cast<int8_t>(0xB0), Now() - 3 * kMinute, kDevice);
    int32_t exp = 0x1FE;
    EXPECT_EQ(e->RssiExport(exp, 255), "03B0;");
    EXPECT_EQ(exp, 0x101) << "bits 0-7 report what was written, higher bits stay";

    // The age has a single digit, so 20 minutes is written as F, which is 15.
    e->RssiSet(1, -75, Now() - 20 * kMinute, 0x9A0001);
    e->RssiSet(4, -90, Now() - 2.5 * kMinute, 0);           // halves round to even: 2
    e->RssiSet(5, -91, Now() - 3.5 * kMinute, 0x01123456);  // 4; only 24 bits of the ID
    e->RssiSet(2, 0, Now(), 0x07);                          // empty
    e->LastSDRData = {0x00, 0x00, 0x07, 0xB5};
    e->LastSDRTime = Now() - 15.4 * kMinute;
    EXPECT_EQ(e->RssiExport(exp, 255), "03B0;1FB59A0001;42A6;54A5123456;7F000007B5;");
    // Bits 0, 1, 4 and 5 stand for the entries written and bit 7 for the SDR data. Bit 2 is clear
    // because entry 2 is empty, and bit 8 was there before: 0x100 + 0x80 + 0x33.
    EXPECT_EQ(exp, 0x1B3);
    // The second argument selects what may be written: 0x11 lets through entries 0 and 4 only.
    EXPECT_EQ(e->RssiExport(exp, 0x11), "03B0;42A6;");
    EXPECT_EQ(exp, 0x111);
    e->RssiSet(0, -80, Now() + kMinute, kDevice);
    EXPECT_EQ(e->RssiExport(exp, 1), "00B0;") << "a time ahead of the clock counts as new";
}

TEST(RssiHistory, Import) {
    auto e = Device();
    e->RssiSet(0, -60, Now(), kDevice);
    e->LastSDRData = {1, 2};
    e->RssiImport("13B0;A5C8", 0, true);
    EXPECT_EQ(e->RssiArray[1].Rssi, static_cast<int8_t>(0xB0));
    EXPECT_EQ(e->RssiArray[1].TID, 0);
    EXPECT_DOUBLE_EQ(e->RssiArray[1].Time, ImportTime(3));
    EXPECT_EQ(e->RssiArray[0].Rssi, 0) << "cleared first";
    EXPECT_TRUE(e->LastSDRData.empty());

    // "2112345" is entry 2, age 1, strength 0x12, with "345" too short for an ID. "45" has an age
    // but no strength, so that reads as 0. "40C0" stands after the empty item and is not read.
    e->RssiImport("ZZ10;0FB59A0001;2112345;3A12GG5678;45;5;;40C0;", 0, true);
    EXPECT_EQ(e->RssiArray[0].Rssi, static_cast<int8_t>(0xB5));
    EXPECT_EQ(e->RssiArray[0].TID, 0x9A0001);
    EXPECT_DOUBLE_EQ(e->RssiArray[0].Time, ImportTime(15));
    EXPECT_EQ(e->RssiArray[2].Rssi, 0x12) << "an ID needs six digits";
    EXPECT_EQ(e->RssiArray[2].TID, 0);
    EXPECT_EQ(e->RssiArray[3].Rssi, 0x12);
    EXPECT_EQ(e->RssiArray[3].TID, 0) << "an ID that is not hex reads as 0";
    EXPECT_EQ(e->RssiArray[4].Rssi, 0);
    EXPECT_DOUBLE_EQ(e->RssiArray[4].Time, ImportTime(5));
    EXPECT_EQ(e->RssiArray[1].Rssi, 0) << "ZZ10 is skipped";
    EXPECT_EQ(e->RssiArray[4].Rssi, 0) << "the empty item ends the list";

    // Item 7 is the SDR data: age 3, then whole byte pairs. The single X left at the end makes no
    // pair and is dropped.
    e->RssiImport("01C0;73000007B5X;", 0, false);
    EXPECT_EQ(e->RssiArray[0].Rssi, static_cast<int8_t>(0xC0));
    EXPECT_EQ(e->RssiArray[3].Rssi, 0x12) << "without clearing, other entries stay";
    EXPECT_EQ(e->LastSDRData, std::vector<uint8_t>({0x00, 0x00, 0x07, 0xB5}));
    EXPECT_DOUBLE_EQ(e->LastSDRTime, ImportTime(3));
}

TEST(RssiHistory, TextRoundTrip) {
    auto e = Device();
    e->RssiSet(0, -80, Now() - 3 * kMinute, kDevice);
    // An age of 30 minutes is written as F, so the copy gets 15 minutes. The round trip keeps
    // strengths exactly but ages only up to that limit.
    e->RssiSet(3, -95, Now() - 30 * kMinute, 0x222222);
    e->LastSDRData = {0x22, 0x22, 0x22, 0xB5, 1, 2, 3, 4, 5, 6, 7, 8};
    e->LastSDRTime = Now() - kMinute;
    int32_t exp = 0;
    const std::string text = e->RssiExport(exp, 255);
    auto copy = Device();
    copy->RssiImport(text, exp, true);
    for (size_t i = 0; i < kRssiSlots; ++i) EXPECT_EQ(copy->RssiArray[i].Rssi, e->RssiArray[i].Rssi) << i;
    EXPECT_EQ(copy->RssiArray[0].TID, 0) << "the own ID is not written";
    EXPECT_EQ(copy->RssiArray[3].TID, 0x222222);
    EXPECT_EQ(copy->LastSDRData, e->LastSDRData);
    EXPECT_DOUBLE_EQ(copy->RssiArray[3].Time, ImportTime(15));
}

}  // namespace VORNA_UNITY_ID
