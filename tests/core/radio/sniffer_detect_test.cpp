#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/radio/detect_rssi_data.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/radio/search_rig.h"
#include "tests/sim/sim_radio_device.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = SearchRig::kInterface;
constexpr int32_t kNear = 0x2F0012;
constexpr int32_t kFar = 0x3A0001;

TEST(DetectRssiData, CellsKeepWhatIsBestKnownAndAverageMeasurements) {
    TDetectRssiData t;
    t.ID = {kInterface, kNear, kFar, 0, 0};
    // Each step stores one value into the cell (rx near, tx far) and shows what it holds after.
    struct Step {
        int stored;
        int holds;
    };
    const Step steps[] = {
        {kRssiUnknown, kRssiUnknown},
        {-123, kRssiUnknown},  // reserved values change nothing
        {kRssiHeard, kRssiHeard},
        {kRssiHeardOnRoute, kRssiHeardOnRoute},
        {kRssiHeard, kRssiHeardOnRoute},  // a weaker marker does not overwrite
        {-60, -60},                        // a measurement replaces a marker
        {-81, -75},                        // (3 * -81 + -60) / 4 = -75.75, toward zero
        {-75, -75},
        {kRssiHeardOnRoute, -75},
        {10, -11},  // (30 - 75) / 4 = -11.25
    };
    for (const Step& s : steps) {
        t.RxTxRssiSet(kNear, kFar, s.stored);
        EXPECT_EQ(t.RxTxRssiByID(kNear, kFar), s.holds) << "after storing " << s.stored;
    }
    EXPECT_EQ(t.RxTxRssi(1, 2), -11);
    EXPECT_EQ(t.RxTxRssiByID(kFar, kNear), kRssiUnknown) << "the other direction is its own cell";

    // Beyond the highest used entry and unknown IDs change nothing.
    t.RxTxRssiSet(kNear, 0x111111, -50);
    t.RxTxRssiSet(kNear, 0, -50);
    EXPECT_EQ(t.RssiIndex(1, 3), -1);
    EXPECT_EQ(t.RxTxRssi(1, 3), kRssiUnknown);
    // The network byte of the detection message stands for the interface.
    t.Msg.DevID2 = 0x40;
    t.RxTxRssiSet(0x40, kNear, -66);
    EXPECT_EQ(t.RxTxRssi(0, 1), -66);
    EXPECT_EQ(t.GetIDindex(kFar), 2);
    EXPECT_EQ(t.GetIDcount(), 2);
}

TEST(DetectRssiData, RouteMapIsCutAtTheFirstMissingDeviceAndNumbered) {
    TDetectRssiData t;
    t.ID = {kInterface, kNear, kFar, 0, 0x444444};
    t.CPPI = 7;
    t.UpdateCPPI(0x4321, false);
    EXPECT_EQ(t.CPPImapID, 0x21);
    EXPECT_EQ(TDetectRssiData::HopsOfMap(t.CPPImapID), 2);
    EXPECT_EQ(t.CPPIshadowID, (std::array<int32_t, 5>{8, kNear, kFar, 0, 0})) << "a first route gets a new number";
    t.UpdateCPPI(0x4321, false);
    EXPECT_EQ(t.CPPI, 8) << "the same route keeps its number";
    t.UpdateCPPI(0x4321, true);
    EXPECT_EQ(t.CPPI, 9);
    t.ID[2] = 0x555555;
    t.UpdateCPPI(0x4321, false);
    EXPECT_EQ(t.CPPI, 10) << "a changed device changes the number";
    EXPECT_EQ(t.CPPIshadowID[2], 0x555555);
    t.UpdateCPPI(0x12, false);
    EXPECT_EQ(t.CPPIshadowID, (std::array<int32_t, 5>{11, 0x555555, kNear, 0, 0}));
}

// The interface hears only the near device; the far one hears only the near one.
TEST(SnifferDetect, TableIsFilledOverATwoHopRoute) {
    SearchRig t;
    t.air.SetDefaultRange(false);
    SimRadioDevice nearDevice(kNear);
    SimRadioDevice farDevice(kFar);
    t.air.Attach(nearDevice);
    t.air.Attach(farDevice);
    t.air.SetRange(kInterface, kNear, true, -50);
    t.air.SetRange(kNear, kFar, true, -70);
    // The table as it stood after each detection message the interface heard.
    struct Snapshot {
        uint8_t routeState;
        std::array<int8_t, 25> table;
    };
    std::vector<Snapshot> snapshots;
    t.sniffer->OnNewMessage = [&](TRF868SnifferKernel& s, std::unique_ptr<TTOLKMessage>& m) {
        if (m->MsgType == 0xC0) snapshots.push_back({m->RouteState, s.Detect.DetectRssi});
    };
    ASSERT_TRUE(t.Open());

    EXPECT_EQ(t.sniffer->StartDetectRssi(kNear, kFar, 0, 0), 1);
    const TDetectRssiData& d = t.sniffer->Detect;
    EXPECT_EQ(d.ID[0], kInterface);
    ASSERT_TRUE(t.RunUntil([&] { return d.State == 0; }, 12000));
    EXPECT_EQ(t.SentOfType(0xC0).size(), 5u) << "five attempts";
    EXPECT_EQ(d.ErrCount, 0);
    EXPECT_EQ(d.CPPImapID, 0x21);

    // The first attempt's out hop from the near device: the far device has not heard it yet
    // (it may never), so that hop is no mark of the two hearing each other.
    const auto outHop = std::find_if(snapshots.begin(), snapshots.end(), [](const Snapshot& s) {
        return (s.routeState & 0x0F) == 2;
    });
    ASSERT_NE(outHop, snapshots.end());
    EXPECT_EQ(outHop->routeState, 0xD2);
    EXPECT_EQ(outHop->table[1 * 5 + 2], kRssiUnknown) << "near hears far: the far one has not sent yet";
    EXPECT_EQ(outHop->table[2 * 5 + 1], kRssiUnknown) << "far hears near: the message is still on its way";
    EXPECT_EQ(outHop->table[1 * 5 + 0], -50) << "filled by the near device";
    EXPECT_EQ(outHop->table[0 * 5 + 1], -50) << "the interface's own reception";
    EXPECT_EQ(outHop->table[0 * 5 + 2], kRssiUnknown) << "not adjacent on the route";
    EXPECT_EQ(outHop->table[0 * 5 + 0], kRssiUnknown) << "the interface's own echo is no measurement";

    // The first answer back: the near device passed on what it heard from the far one without
    // measuring it, so the hop back is marked heard on the route.
    const auto answer = std::find_if(snapshots.begin(), snapshots.end(), [](const Snapshot& s) {
        return s.routeState == 0xD8;
    });
    ASSERT_NE(answer, snapshots.end());
    EXPECT_EQ(answer->table[1 * 5 + 2], kRssiHeardOnRoute);
    EXPECT_EQ(answer->table[2 * 5 + 1], -70) << "measured by the far device";

    // After all attempts every hop of the route is measured, the rest unknown.
    EXPECT_EQ(d.RxTxRssiByID(kInterface, kNear), -50);
    EXPECT_EQ(d.RxTxRssiByID(kNear, kInterface), -50);
    EXPECT_EQ(d.RxTxRssiByID(kNear, kFar), -70);
    EXPECT_EQ(d.RxTxRssiByID(kFar, kNear), -70);
    EXPECT_EQ(d.RxTxRssiByID(kFar, kInterface), kRssiUnknown);
    EXPECT_EQ(d.RxTxRssiByID(kInterface, kFar), kRssiUnknown);
}

// The far device never answers the detection: the near one passes it on, but nothing says the
// two hear each other, so their cells stay unknown instead of being marked heard.
TEST(SnifferDetect, ADeviceThatNeverAnswersIsNotMarkedHeard) {
    SearchRig t;
    t.air.SetDefaultRange(false);
    SimRadioDevice nearDevice(kNear);
    SimRadioDevice farDevice(kFar);
    farDevice.AddBehaviour([](SimRadioDevice&, RadioAir&, const SimRadioMessage& m) { return m.type == 0xC0; });
    t.air.Attach(nearDevice);
    t.air.Attach(farDevice);
    t.air.SetRange(kInterface, kNear, true, -50);
    t.air.SetRange(kNear, kFar, true, -70);
    ASSERT_TRUE(t.Open());
    t.sniffer->StartDetectRssi(kNear, kFar, 0, 0);
    const TDetectRssiData& d = t.sniffer->Detect;
    ASSERT_TRUE(t.RunUntil([&] { return d.State == 0; }, 12000));
    ASSERT_GT(farDevice.Heard().size(), 0u) << "the near device passed the detection on";
    EXPECT_EQ(d.RxTxRssiByID(kInterface, kNear), -50);
    EXPECT_EQ(d.RxTxRssiByID(kNear, kInterface), -50);
    EXPECT_EQ(d.RxTxRssiByID(kFar, kNear), kRssiUnknown);
    EXPECT_EQ(d.RxTxRssiByID(kNear, kFar), kRssiUnknown);
}

// A search used by the detection: the reply through a repeater fills the table with the
// strengths measured on its last hops and marks the rest of its route.
TEST(SnifferDetect, SearchReplyThroughARepeaterFeedsTheTable) {
    SearchRig t;
    t.air.SetDefaultRange(false);
    SimRadioDevice nearDevice(kNear);
    SimRadioDevice farDevice(kFar);
    nearDevice.SetRepeater(true);
    t.air.Attach(nearDevice);
    t.air.Attach(farDevice);
    t.air.SetRange(kInterface, kNear, true, -50);
    t.air.SetRange(kNear, kFar, true, -70);
    int found = 0;
    t.sniffer->OnSearchFound = [&](TRF868SnifferKernel* s, int32_t, uint8_t, TTOLKMessage*, int32_t) -> TTOLKElement* {
        found += s ? 1 : 0;
        return nullptr;
    };
    ASSERT_TRUE(t.Open());
    TDetectRssiData& d = t.sniffer->Detect;
    d.ID = {kInterface, kNear, kFar, 0, 0};
    d.SearchUsedNow = true;
    TTOLKROUTEIDS route;
    route.SetRouteIDs(kNear, 0, 0, 0);
    t.sniffer->SearchInit(0xFFFFFF, kFar, 2, 1);
    t.sniffer->SearchSetRoute(route);
    ASSERT_GT(t.sniffer->SearchStart(), 0);
    ASSERT_TRUE(t.RunUntil([&] { return t.sniffer->SearchSetup.State == 0; }, 6000));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(d.RxTxRssiByID(kInterface, kNear), -50) << "the packet's strength";
    EXPECT_EQ(d.RxTxRssiByID(kFar, kNear), -70) << "as the device heard the search";
    EXPECT_EQ(d.RxTxRssiByID(kNear, kFar), kRssiHeardOnRoute);
    EXPECT_EQ(d.RxTxRssiByID(kNear, kInterface), kRssiHeardOnRoute);
    EXPECT_EQ(d.RxTxRssiByID(kInterface, kFar), kRssiUnknown);
    EXPECT_EQ(d.RxTxRssiByID(kFar, kInterface), kRssiUnknown);
}

TEST(SnifferDetect, DetectionWithoutAnOpenInterfaceGivesUpAfterAHundredFailedSends) {
    TRF868SnifferKernel sniffer(nullptr);
    sniffer.StartDetectRssi(kNear, 0, 0, 0);
    for (int i = 0; i < 200 && sniffer.Detect.State > 0; ++i) {
        TestCtx().clock->Advance(20);
        sniffer.RxTimerTimer();
    }
    EXPECT_EQ(sniffer.Detect.State, -1);
    EXPECT_EQ(sniffer.Detect.ErrCount, 101);
    EXPECT_EQ(sniffer.Detect.Pokusu, 5) << "failed sends use no attempt";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
