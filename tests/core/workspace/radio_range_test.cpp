#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/radio/detect_rssi_data.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/radio_range.h"
#include "core/workspace/radio_range_rules.h"
#include "core/workspace/view_modes.h"
#include "tests/core/radio/search_rig.h"
#include "tests/core/workspace/core_on_fake_transceiver.h"
#include "tests/core/workspace/tree_test_devices.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(RadioRangeRules, ColoursAndLineWidthsByValue) {
    struct Case {
        int g;
        uint32_t colour;
    };
    // -127 and -126 are the detection's marks of a pair heard without a measured strength: not
    // measured, never painted like a pair out of range.
    for (const Case& c : {Case{-128, 0xC0C0C0}, Case{-127, 0xC0C0C0}, Case{-126, 0xC0C0C0}, Case{-121, 0xC0C0C0},
                          Case{-120, 0x008080}, Case{-91, 0x008080}, Case{-90, 0x808000}, Case{-81, 0x808000},
                          Case{-80, 0x008000}, Case{-1, 0x008000}, Case{0, 0x000000}, Case{20, 0x000000}})
        EXPECT_EQ(DosahRssiColour(c.g), c.colour) << c.g;
    for (auto [g, width] : std::array<std::pair<int, int>, 6>{{{-40, 6}, {-39, 5}, {-95, 2}, {-90, 2}, {-91, 2}, {-78, 3}}})
        EXPECT_EQ(DosahLineWidth(g), width) << g;
}

TEST(RadioRangeRules, SymbolImagesTextsAndHints) {
    for (auto [id, image] : std::array<std::pair<int32_t, int>, 9>{{{0x100001, 0}, {0x2A0001, 1}, {0x8C0001, 2},
                                                                    {0x380001, 3}, {0x8A0001, 4}, {0x2C0907, 5},
                                                                    {0xF80001, 7}, {0x9F0001, 8}, {0x418001, 15}}})
        EXPECT_EQ(DosahSymbolImage(id), image) << std::hex << id;
    EXPECT_EQ(DosahSymbolImage(0x410001), 14);
    EXPECT_EQ(DosahSymbolImage(0), 14) << "an empty slot";

    EXPECT_EQ(DosahValueText(-127, false), "?        ");
    EXPECT_EQ(DosahValueText(-126, false), "?        ");
    EXPECT_EQ(DosahValueText(-128, false), "????    ");
    EXPECT_EQ(DosahValueText(-70, true), "-70dBm");
    EXPECT_EQ(DosahPanelHint(-128, -127, false), "- / -");
    EXPECT_EQ(DosahPanelHint(-120, -70, true), " - / -70dBm") << "measured one way only";
    EXPECT_EQ(DosahPanelHint(-70, -128, true), "-70dBm / -");
    EXPECT_EQ(DosahPanelHint(-60, -70, true), "-60dBm / -70dBm");
}

// A pair without a signal value says why: not measured yet, being measured, no answer in the
// scan, heard without a measured strength, or a scan that cannot reach it (the route note,
// whatever the scan did); a measured pair needs no reason.
TEST(RadioRangeRules, ReasonOfAMissingValue) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string note = DosahRouteNote(2, "2F0101, 2F0102, 2F0103");
    const struct {
        int g;
        TDosahScan scan;
        const char* key;  // nullptr: no reason, "": the route note
        bool withNote;
    } cases[] = {
        {-128, TDosahScan::NotYet, "RFRange/ReasonNotYet", false},
        {-128, TDosahScan::Running, "RFRange/ReasonRunning", false},
        {-128, TDosahScan::Done, "RFRange/ReasonNoAnswer", false},
        {-127, TDosahScan::Done, "RFRange/ReasonNotMeasured", false},
        {-126, TDosahScan::Done, "RFRange/ReasonNotMeasured", false},
        {-125, TDosahScan::Done, "RFRange/ReasonNoAnswer", false},
        {-128, TDosahScan::NotYet, "", true},
        {-128, TDosahScan::Done, "", true},
        {-127, TDosahScan::Done, "RFRange/ReasonNotMeasured", true},
        // A scan that stopped before it got to the pair never tried it.
        {-128, TDosahScan::NotReached, "RFRange/ReasonNotReached", false},
        {-128, TDosahScan::NotReached, "", true},
        {-126, TDosahScan::NotReached, "RFRange/ReasonNotMeasured", false},
        {-61, TDosahScan::Done, nullptr, false},
        {-61, TDosahScan::Done, nullptr, true},
        {-120, TDosahScan::NotYet, nullptr, false},
    };
    for (const auto& c : cases) {
        const std::string reason = DosahValueReason(c.g, c.scan, c.withNote ? note : std::string());
        const std::string want = !c.key ? std::string() : *c.key ? LngText(nullptr, c.key) : note;
        EXPECT_EQ(reason, want) << c.g << " " << c.withNote;
        if (c.key) {
            EXPECT_FALSE(reason.empty()) << c.key;
        }
    }
}

// The scan's chain runs from the transceiver (place 0) through the slots' devices; it tried the
// pairs of the places it reached, and the pair over which its message went on to a station that
// never answered. Every other pair was never tried.
TEST(RadioRangeRules, PairsTheScanTried) {
    const struct {
        int a, b, reached;
        bool tried;
    } cases[] = {
        {0, 1, 2, true},   {1, 2, 2, true},  {2, 0, 2, true},
        {2, 3, 2, true},   // sent on from the last station reached, no answer
        {0, 3, 2, false},  // the transceiver and a station the message never got to
        {1, 3, 2, false},  {3, 4, 2, false},
        {0, 1, 0, true},   {0, 2, 0, false},  {1, 2, 0, false},
        {1, 1, 4, false},  {-1, 0, 4, false}, {0, -1, 4, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DosahPairTried(c.a, c.b, c.reached), c.tried) << c.a << "-" << c.b << " reached " << c.reached;
        EXPECT_EQ(DosahPairTried(c.b, c.a, c.reached), c.tried) << "either way round";
    }
}

// The route note names the repeaters and the menu path that puts them into the slots, in the
// captions the device's right-click menu shows.
TEST(RadioRangeRules, RouteNoteNamesTheRepeatersAndWhereTheMenuItemIs) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    EXPECT_EQ(DosahRouteNote(2, ""), "");
    const std::string note = DosahRouteNote(2, "2F0101, 2F0102");
    const std::string path =
        LngText(nullptr, "PopupMenu/RouteMenu") + " \u2192 " + LngText(nullptr, "PopupMenu/RouteToRFRange");
    EXPECT_NE(note.find("slot 2"), std::string::npos) << note;
    EXPECT_NE(note.find("2F0101, 2F0102"), std::string::npos) << note;
    EXPECT_NE(note.find(path), std::string::npos) << note;
    EXPECT_EQ(note.find('%'), std::string::npos) << "every place holder filled: " << note;
}

// A neighbour panel's hint keeps its "g / h" and says below it why a direction has no value: once
// when both miss theirs for one reason, per direction (naming the slots) when the reasons differ.
TEST(RadioRangeRules, PanelHintsSayWhyADirectionHasNoValue) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string noAnswer = LngText(nullptr, "RFRange/ReasonNoAnswer");
    const std::string notYet = LngText(nullptr, "RFRange/ReasonNotYet");
    const std::string notMeasured = LngText(nullptr, "RFRange/ReasonNotMeasured");
    const std::string note = DosahRouteNote(2, "2F0101, 2F0102, 2F0103");
    const auto direction = [](const char* r, const char* t, const std::string& why) {
        return StrReplace(StrReplace(StrReplace(LngText(nullptr, "RFRange/ReasonDirection"), "%R", r, true), "%T", t, true),
                          "%W", why, true);
    };
    const struct {
        int g, h;
        TDosahScan scan;
        std::string routeNote;
        std::string want;
    } cases[] = {
        {-60, -70, TDosahScan::Done, "", "-60dBm / -70dBm"},
        {-60, -70, TDosahScan::Done, note, "-60dBm / -70dBm"},
        {-128, -128, TDosahScan::NotYet, "", "- / -\r" + notYet},
        {-128, -128, TDosahScan::Done, "", "- / -\r" + noAnswer},
        {-70, -128, TDosahScan::Done, "", "-70dBm / -\r" + noAnswer},
        {-128, -70, TDosahScan::Done, "", " - / -70dBm\r" + noAnswer},
        // Both marks of a hop heard without a strength: one statement, not measured.
        {-127, -126, TDosahScan::Done, "", "- / -\r" + notMeasured},
        {-127, -128, TDosahScan::Done, "", "- / -\r" + direction("2", "0", notMeasured) + "\r" + direction("0", "2", noAnswer)},
        // A pair the scan cannot reach: the note is the one statement, before and after the scan.
        {-128, -128, TDosahScan::Done, note, "- / -\r" + note},
        {-128, -128, TDosahScan::NotYet, note, "- / -\r" + note},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosahPanelHintWithReasons(2, 0, c.g, c.h, true, c.scan, c.routeNote), c.want) << c.g << " " << c.h;
    EXPECT_NE(direction("2", "0", noAnswer).find("2"), std::string::npos);
}

TEST(RadioRangeRules, ChainNeighbours) {
    const std::array<bool, 5> none{};
    using Ids = std::array<int32_t, 5>;
    using Listed = std::array<bool, 5>;
    // Slots 2 and 3 empty: slot 1 lists slot 0 and slot 4.
    EXPECT_EQ(DosahListedNeighbours(Ids{1, 2, 0, 0, 5}, none, 1), (Listed{true, false, false, false, true}));
    // Slots 1-3 empty: slot 4 lists slot 0, also without its ID.
    EXPECT_EQ(DosahListedNeighbours(Ids{0, 0, 0, 0, 5}, none, 4), (Listed{true, false, false, false, false}));
    EXPECT_EQ(DosahListedNeighbours(Ids{1, 0, 3, 0, 5}, none, 4), (Listed{false, false, true, false, false}));
    EXPECT_EQ(DosahListedNeighbours(Ids{0, 0, 3, 0, 0}, none, 2), (Listed{false, false, false, false, false}))
        << "slot 2 falls back to slot 0 only when it is occupied";
    EXPECT_EQ(DosahListedNeighbours(Ids{1, 2, 3, 4, 5}, none, 0), (Listed{}));
    // Ticked neighbours are listed when occupied.
    EXPECT_EQ(DosahListedNeighbours(Ids{1, 2, 3, 0, 5}, Listed{true, false, false, true, true}, 0),
              (Listed{false, false, false, false, true}));
}

constexpr int32_t kIface = AirRig::kInterface;

class RadioRangeTest : public CoreOnFakeTransceiver {
protected:
    void SetUp() override {
        CoreOnFakeTransceiver::SetUp();
        range = std::make_unique<TRadioRange>(*core);
        range->OnChanged = [this] { ++changes; };
        core->ViewMode = kViewRange;
        transceiver->opened = true;
        transceiver->deviceId = kIface;
    }
    void TearDown() override { range.reset(); }

    TTOLKElement* Device(int32_t id) { return project->Elements->Add(tree_test::NewDevice(id, 1)); }
    void DropFromTree(int slot, TTOLKElement* d) {
        ASSERT_TRUE(range->DosahDragAcceptTree(slot, d));
        range->DosahDragDrop(slot, -1);
    }
    std::array<int32_t, 5> Ids() const {
        std::array<int32_t, 5> ids{};
        for (int i = 0; i < 5; ++i) ids[static_cast<size_t>(i)] = range->SlotID(i);
        return ids;
    }

    std::unique_ptr<TRadioRange> range;
    int changes = 0;
};

TEST_F(RadioRangeTest, DragsAreAcceptedForProjectDevicesAndGatewaysOnly) {
    TTOLKElement* d = Device(0x2F0012);
    EXPECT_TRUE(range->DosahDragAcceptTree(1, d));
    EXPECT_EQ(core->DosahInputSelected, d);
    EXPECT_TRUE(range->DosahDragAcceptTree(1, d->Objects.get())) << "an object's device";
    EXPECT_FALSE(range->DosahDragAcceptTree(0, d)) << "slot 0 is the transceiver";
    EXPECT_EQ(core->DosahInputSelected, nullptr);
    EXPECT_FALSE(range->DosahDragAcceptTree(5, d));
    TTOLKElement* virt = project->Elements->Add(tree_test::NewDevice(0x2F0013, 1, laVirtual));
    EXPECT_FALSE(range->DosahDragAcceptTree(2, virt));
    TTOLKElement* gateway = project->Elements->Add(tree_test::NewDevice(0xE10001, 1, laVirtual));
    EXPECT_TRUE(range->DosahDragAcceptTree(2, gateway)) << "gateway families take part";
    core->ViewMode = kViewInfo;
    EXPECT_FALSE(range->DosahDragAcceptTree(1, d)) << "only in the range view";
    core->ViewMode = kViewRange;
    EXPECT_FALSE(range->DosahDragAcceptSlot(2, 1)) << "slot 1 holds nothing";
    DropFromTree(1, d);
    EXPECT_TRUE(range->DosahDragAcceptSlot(2, 1));
    EXPECT_FALSE(range->DosahDragAcceptSlot(1, 1));
    EXPECT_FALSE(range->DosahDragAcceptSlot(1, 0));
}

TEST_F(RadioRangeTest, DropMovesAndSlotDragExchanges) {
    TTOLKElement* a = Device(0x2F0001);
    TTOLKElement* b = Device(0x2F0002);
    DropFromTree(2, a);
    range->DosahData[2].RssiTo[0] = -50;
    DropFromTree(3, a);
    EXPECT_EQ(Ids(), (std::array<int32_t, 5>{0, 0, 0, a->ID, 0})) << "slot 2 left";
    EXPECT_EQ(range->DosahData[2].RssiTo[0], -128);

    DropFromTree(1, b);
    ASSERT_TRUE(range->DosahDragAcceptSlot(3, 1));
    range->DosahDragDrop(3, 1);
    EXPECT_EQ(Ids(), (std::array<int32_t, 5>{0, a->ID, 0, b->ID, 0})) << "slots 1 and 3 exchanged";
    EXPECT_EQ(range->DosahData[1].Prvek, a);

    range->DosahRF1DelBtnClick(3);
    EXPECT_EQ(range->SlotID(3), 0);
    const int before = changes;
    range->DosahRF0Panel0Click(2, 4);
    EXPECT_TRUE(range->DosahData[2].ShowLine[4]);
    EXPECT_EQ(changes, before + 1);
}

TEST_F(RadioRangeTest, RouteVariantFillsTheSlotsBelowWithRepeaters) {
    struct Case {
        int target;
        std::array<int32_t, 4> route;
        std::array<int32_t, 5> ids;
    };
    constexpr int32_t D = 0x2F0099;
    constexpr int32_t r1 = 0x2A0001, r2 = 0x2A0002, r3 = 0x2A0003;
    for (const Case& c : {
             Case{4, {r1, r2, 0, 0}, {0, 0, r1, r2, D}},     // two repeaters: 3 and 2 filled, 1 emptied
             Case{2, {r1, r2, r3, 0}, {0, r3, D, 0, 0}},     // three into slot 2: slot 1 only
             Case{4, {r1, r2, r3, 0x2A0004}, {0, r2, r3, 0x2A0004, D}},
             Case{3, {0, 0, 0, 0}, {0, 0, 0, D, 0}},         // no route: the slots below emptied
         }) {
        range->DosahReset();
        TTOLKElement* d = project->Elements->SearchElementID(D, 0x7FFF, true);
        if (!d) d = Device(D);
        d->RID.SetRouteIDs(c.route[0], c.route[1], c.route[2], c.route[3]);
        for (int i = 1; i < 5; ++i) range->DosahSlotSet(i, 0x330000 + i, nullptr);
        core->DosahInputWithRoute = true;
        DropFromTree(c.target, d);
        core->DosahInputWithRoute = false;
        std::array<int32_t, 5> expected = c.ids;
        for (int i = c.target + 1; i < 5; ++i) expected[static_cast<size_t>(i)] = 0x330000 + i;
        EXPECT_EQ(Ids(), expected) << "into slot " << c.target;
        EXPECT_EQ(range->DosahData[0].ID, 0) << "the transceiver's slot untouched";
    }
}

TEST_F(RadioRangeTest, AddButtonTakesTheProjectTreeSelection) {
    TTOLKElement* d = Device(0x2F0077);
    d->RID.SetRouteIDs(0x2A0001, 0, 0, 0);
    core->RefreshTreeSetup(core->ProjectTreeSetup);
    ASSERT_GE(core->LeftTreeSearchAndSelectID(d->ID, &core->ProjectTree), 0);
    range->DosahRF4AddBtn(true);
    EXPECT_EQ(Ids(), (std::array<int32_t, 5>{0, 0, 0, 0x2A0001, d->ID}));
    EXPECT_FALSE(core->DosahInputWithRoute) << "only during the click";
    range->DosahRF4AddBtn(false);
    range->DosahRFxAddBtnClick(1);
    EXPECT_EQ(Ids(), (std::array<int32_t, 5>{0, d->ID, 0, 0x2A0001, 0}));
}

// A finished scan on a detection table the test fills: exactly the stored values.
TEST_F(RadioRangeTest, FinishedScanStoresItsValuesInTheHistoriesOnce) {
    TTOLKElement* r = Device(0x2A0005);
    TTOLKElement* d = Device(0x2F0005);
    d->RID.SetRouteIDs(r->ID, 0, 0, 0);
    DropFromTree(1, r);
    DropFromTree(2, d);
    EXPECT_TRUE(range->ScanEnabled());
    range->DosahScanBtnClick();
    EXPECT_TRUE(core->DosahIsRun);
    TDetectRssiData& t = core->SnifferKernel->Detect;
    EXPECT_EQ(t.ID, (std::array<int32_t, 5>{t.ID[0], r->ID, d->ID, 0, 0}));
    EXPECT_EQ(t.State, 1);
    range->Update();
    EXPECT_TRUE(core->DosahIsRun) << "a detection just started has not ended";
    EXPECT_FALSE(range->ScanEnabled());

    t.ID[0] = kIface;
    auto cell = [&t](int rx, int tx, int v) { t.DetectRssi[static_cast<size_t>(rx * 5 + tx)] = static_cast<int8_t>(v); };
    cell(1, 0, -61);   // r hears the transceiver
    cell(0, 1, -62);   // the transceiver hears r
    cell(2, 0, -127);  // d does not hear the transceiver
    cell(0, 2, -128);  // unknown: not stored
    cell(2, 1, -73);   // d hears r
    cell(1, 2, 12);    // not negative: never stored (and nowhere to go)
    t.State = 0;
    TestCtx().clock->Advance(10);
    const TDateTime now = Ctx().clock().Now();
    range->Update();
    EXPECT_FALSE(core->DosahIsRun);
    EXPECT_EQ(range->DosahData[0].ID, kIface);
    EXPECT_EQ(range->DosahData[2].RssiTo[1], -73);
    EXPECT_EQ(range->DosahData[1].RssiFrom[2], -73);

    auto rec = [](const TTOLKElement& e, int slot) { return e.RssiArray[static_cast<size_t>(slot)]; };
    EXPECT_EQ(rec(*r, 2).Rssi, -61);
    EXPECT_EQ(rec(*r, 2).TID, kIface);
    EXPECT_DOUBLE_EQ(rec(*r, 2).Time, now);
    EXPECT_EQ(rec(*r, 0).Rssi, -62);
    EXPECT_EQ(rec(*r, 0).TID, r->ID);
    EXPECT_EQ(rec(*r, 1).Rssi, 0) << "r has no route";
    EXPECT_EQ(rec(*d, 2).Rssi, -127);
    EXPECT_EQ(rec(*d, 2).TID, kIface);
    EXPECT_EQ(rec(*d, 0).Rssi, 0) << "unknown is not stored";
    EXPECT_EQ(rec(*d, 1).Rssi, -62) << "the transceiver's value for its first repeater in slot 1";
    EXPECT_EQ(rec(*d, 1).TID, r->ID);
    EXPECT_EQ(rec(*d, 3).Rssi, -73) << "its value for the last repeater, which sits in the slot below";
    EXPECT_EQ(rec(*d, 3).TID, r->ID);

    // Once only.
    d->RssiArray = {};
    range->Update();
    EXPECT_EQ(rec(*d, 3).Rssi, 0);
}

TEST_F(RadioRangeTest, ResetEmptiesTheSlotsBeforeAProjectChange) {
    TTOLKElement* d = Device(0x2F0005);
    DropFromTree(3, d);
    core->DosahIsRun = true;
    core->DosahInputWithRoute = true;
    core->ViewsDetach(false, false);
    EXPECT_EQ(Ids(), (std::array<int32_t, 5>{}));
    EXPECT_FALSE(core->DosahIsRun);
    EXPECT_FALSE(core->DosahInputWithRoute);
    EXPECT_EQ(core->DosahInputSelected, nullptr);
    core->ViewsAttach(false, false);
}

// The scan over the air: the transceiver, a repeater and a device behind it.
class RadioRangeAirTest : public RadioRangeTest {
protected:
    static constexpr int32_t kNear = 0x2F0012;
    static constexpr int32_t kFar = 0x3A0001;

    void SetUp() override {
        RadioRangeTest::SetUp();
        rig = std::make_unique<SearchRig>();
        range->Sniffer = rig->sniffer.get();
        rig->air.SetDefaultRange(false);
        nearDevice.SetRepeater(true);
        rig->air.Attach(nearDevice);
        rig->air.Attach(farDevice);
        rig->air.SetRange(kIface, kNear, true, -50);
        rig->air.SetRange(kNear, kFar, true, -70);
        ASSERT_TRUE(rig->Open());
        nearElement = Device(kNear);
        farElement = Device(kFar);
        farElement->RID.SetRouteIDs(kNear, 0, 0, 0);
        DropFromTree(1, nearElement);
        DropFromTree(2, farElement);
    }
    void TearDown() override {
        range.reset();
        rig.reset();
    }
    // Runs the scan until the view has taken its result.
    bool ScanToTheEnd() {
        range->DosahScanBtnClick();
        if (!core->DosahIsRun) return false;
        return rig->RunUntil([this] {
            range->Update();
            return !core->DosahIsRun;
        }, 15000);
    }

    std::unique_ptr<SearchRig> rig;
    SimRadioDevice nearDevice{kNear};
    SimRadioDevice farDevice{kFar};
    // Not on the air unless a test attaches it; nothing reaches it.
    static constexpr int32_t kBehind = 0x260104;
    SimRadioDevice behindDevice{kBehind};
    TTOLKElement* nearElement = nullptr;
    TTOLKElement* farElement = nullptr;
};

TEST_F(RadioRangeAirTest, ScanFillsTheSlotsAndTheHistories) {
    ASSERT_TRUE(ScanToTheEnd());
    const auto& s = range->DosahData;
    EXPECT_EQ(s[0].RssiTo[1], -50);
    EXPECT_EQ(s[1].RssiTo[0], -50);
    EXPECT_EQ(s[1].RssiTo[2], -70);
    EXPECT_EQ(s[2].RssiTo[1], -70);
    EXPECT_EQ(s[2].RssiTo[0], -128) << "the far device is out of the transceiver's range";
    EXPECT_EQ(s[1].RssiFrom[2], -70);

    EXPECT_EQ(nearElement->RssiArray[2].Rssi, -50);
    EXPECT_EQ(nearElement->RssiArray[2].TID, kIface);
    EXPECT_EQ(nearElement->RssiArray[0].Rssi, -50);
    EXPECT_EQ(farElement->RssiArray[1].Rssi, -50) << "the transceiver to its repeater";
    EXPECT_EQ(farElement->RssiArray[1].TID, kNear);
    EXPECT_EQ(farElement->RssiArray[3].Rssi, -70) << "it hears its repeater";
    EXPECT_EQ(farElement->RssiArray[3].TID, kNear);
    EXPECT_EQ(farElement->RssiArray[2].Rssi, 0);
    EXPECT_EQ(farElement->RssiArray[0].Rssi, 0);
}

// The scan of each pair as the reason of a missing value reads it: not yet, running, done;
// a slot given another device starts again from not yet.
TEST_F(RadioRangeAirTest, PairsWithoutAValueSayWhetherTheScanRan) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    EXPECT_EQ(range->ScanOf(2, 0), TDosahScan::NotYet);
    range->DosahScanBtnClick();
    ASSERT_TRUE(core->DosahIsRun);
    EXPECT_EQ(range->ScanOf(2, 0), TDosahScan::Running);
    ASSERT_TRUE(rig->RunUntil([this] {
        range->Update();
        return !core->DosahIsRun;
    }, 15000));
    EXPECT_EQ(range->ScanOf(2, 0), TDosahScan::Done);
    EXPECT_EQ(DosahValueReason(range->DosahData[2].RssiTo[0], range->ScanOf(2, 0)),
              LngText(nullptr, "RFRange/ReasonNoAnswer"))
        << "the far device is out of the transceiver's range";
    EXPECT_EQ(DosahValueReason(range->DosahData[1].RssiTo[0], range->ScanOf(1, 0)), "") << "measured";
    range->DosahRF1DelBtnClick(2);
    DropFromTree(2, farElement);
    EXPECT_EQ(range->ScanOf(2, 0), TDosahScan::NotYet);
    EXPECT_EQ(range->ScanOf(1, 0), TDosahScan::Done);
}

// A device reached through a repeater, put into a slot without it: the scan cannot reach it.
// Both cards' pairs with it say why, and name the repeater that belongs before it.
TEST_F(RadioRangeAirTest, ARoutedDeviceWithoutItsRepeaterSaysWhyOnBothCards) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    EXPECT_EQ(range->MissingRepeaters(2), "") << "its repeater stands in the slot before it";
    EXPECT_EQ(range->MissingRepeaters(1), "") << "no route";
    range->DosahRF1DelBtnClick(2);
    range->DosahRF1DelBtnClick(1);
    DropFromTree(1, farElement);
    const std::string repeater = IntToHexStrAnsi(static_cast<uint32_t>(kNear), 6);
    EXPECT_EQ(range->MissingRepeaters(1), repeater);
    ASSERT_TRUE(ScanToTheEnd());
    const auto& s = range->DosahData;
    const std::string note = DosahRouteNote(1, range->MissingRepeaters(1));
    ASSERT_FALSE(note.empty());
    EXPECT_NE(note.find(repeater), std::string::npos) << note;
    // The device's card (its pair with the transceiver) and the transceiver's card (its pair with
    // the device): no value either way, and each hint says why, not only "- / -".
    for (const auto& [p, i] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const TDosahSlot& slot = s[static_cast<size_t>(p)];
        const int g = slot.RssiTo[static_cast<size_t>(i)];
        const int h = slot.RssiFrom[static_cast<size_t>(i)];
        EXPECT_LT(g, -119) << p;
        EXPECT_LT(h, -119) << p;
        const std::string hint = DosahPanelHintWithReasons(p, i, g, h, false, range->ScanOf(p, i), note);
        EXPECT_EQ(hint, "- / -\r" + note) << "one statement: not measured, and why";
    }
}

// The building's case: a device behind three repeaters in slot 2, with only the first repeater
// in slot 1. The repeater passes the scan on, the device never hears it: the pair was never
// measured, both ways, and reads so (not as heard, not as out of range); its history keeps
// nothing of its own receptions from this scan.
TEST_F(RadioRangeAirTest, ADeviceTheScanNeverReachedReadsNotMeasured) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    rig->air.Attach(behindDevice);
    TTOLKElement* behind = Device(kBehind);
    behind->RID.SetRouteIDs(kNear, 0x2F0102, 0x2F0103, 0);
    range->DosahRF1DelBtnClick(2);
    DropFromTree(2, behind);
    const std::string note = DosahRouteNote(2, range->MissingRepeaters(2));
    ASSERT_FALSE(note.empty());
    ASSERT_TRUE(ScanToTheEnd());
    EXPECT_TRUE(behindDevice.Heard().empty()) << "out of the repeater's reach";
    const auto& s = range->DosahData;
    EXPECT_EQ(s[1].RssiTo[0], -50) << "the repeater was measured";
    for (const auto& [p, i] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 0}, std::pair{0, 2}}) {
        const TDosahSlot& slot = s[static_cast<size_t>(p)];
        const int g = slot.RssiTo[static_cast<size_t>(i)];
        const int h = slot.RssiFrom[static_cast<size_t>(i)];
        EXPECT_EQ(g, -128) << p << " hearing " << i;
        EXPECT_EQ(h, -128) << i << " hearing " << p;
        EXPECT_EQ(DosahRssiColour(g), 0xC0C0C0u);
        EXPECT_EQ(DosahValueText(g, false), "????    ");
        EXPECT_EQ(DosahPanelHintWithReasons(p, i, g, h, false, range->ScanOf(p, i), note), "- / -\r" + note);
        EXPECT_EQ(DosahValueReason(g, range->ScanOf(p, i), note), note);
    }
    // Its own receptions are not known; its route's first hop, the repeater in slot 1, is.
    for (const int history : {0, 2, 3}) EXPECT_EQ(behind->RssiArray[static_cast<size_t>(history)].Rssi, 0) << history;
    EXPECT_EQ(behind->RssiArray[1].Rssi, -50);
    EXPECT_EQ(behind->RssiArray[1].TID, kNear);
}

// The scan's message stops at a device that does not pass it on (slot 2, out of the repeater's
// reach); a device in slot 3 that hears the transceiver well was never tried by it: its pairs
// read not reached by the scan, not as a pair that does not hear each other. The pair over
// which the message went on and got no answer stays tried.
TEST_F(RadioRangeAirTest, PairsBeyondWhereTheScanStoppedReadNotReached) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    constexpr int32_t kDirect = 0x200101;
    SimRadioDevice directDevice{kDirect};
    rig->air.Attach(directDevice);
    rig->air.SetRange(kIface, kDirect, true, -55);
    rig->air.Attach(behindDevice);
    range->DosahRF1DelBtnClick(2);
    DropFromTree(2, Device(kBehind));
    DropFromTree(3, Device(kDirect));
    ASSERT_TRUE(ScanToTheEnd());
    EXPECT_EQ(range->ScanReached(), 1) << "the repeater in slot 1 answered, nothing behind it";
    const auto& s = range->DosahData;
    EXPECT_EQ(s[1].RssiTo[0], -50) << "the repeater was measured";
    const std::string noAnswer = LngText(nullptr, "RFRange/ReasonNoAnswer");
    const std::string notReached = LngText(nullptr, "RFRange/ReasonNotReached");
    const struct {
        int p, i;
        TDosahScan scan;
        std::string reason;
    } cases[] = {
        {1, 2, TDosahScan::Done, noAnswer},  // the repeater sent it on; slot 2 never answered
        {2, 1, TDosahScan::Done, noAnswer},
        {3, 0, TDosahScan::NotReached, notReached},
        {0, 3, TDosahScan::NotReached, notReached},
        {3, 1, TDosahScan::NotReached, notReached},
        {3, 2, TDosahScan::NotReached, notReached},
        {2, 0, TDosahScan::NotReached, notReached},
    };
    for (const auto& c : cases) {
        const TDosahSlot& slot = s[static_cast<size_t>(c.p)];
        const int g = slot.RssiTo[static_cast<size_t>(c.i)];
        const int h = slot.RssiFrom[static_cast<size_t>(c.i)];
        EXPECT_EQ(range->ScanOf(c.p, c.i), c.scan) << c.p << "-" << c.i;
        EXPECT_EQ(DosahPanelHintWithReasons(c.p, c.i, g, h, false, range->ScanOf(c.p, c.i)), "- / -\r" + c.reason)
            << c.p << "-" << c.i;
    }
}

// No code sets the detection's search flag: a search reply heard while a scan runs leaves the
// table alone. The far device here ignores the detection, so its cells stay unknown: the hop
// it was sent over is no mark of it hearing the repeater, and a search reply does not fill it.
TEST_F(RadioRangeAirTest, SearchReplyDuringTheScanLeavesTheTable) {
    farDevice.AddBehaviour([](SimRadioDevice&, RadioAir&, const SimRadioMessage& m) { return m.type == 0xC0; });
    int found = 0;
    rig->sniffer->OnSearchFound = [&found](TRF868SnifferKernel*, int32_t id, uint8_t, TTOLKMessage*, int32_t) -> TTOLKElement* {
        found += id == kFar ? 1 : 0;
        return nullptr;
    };
    range->DosahScanBtnClick();
    ASSERT_TRUE(core->DosahIsRun);
    TTOLKROUTEIDS route;
    route.SetRouteIDs(kNear, 0, 0, 0);
    rig->sniffer->SearchInit(0xFFFFFF, kFar, 2, 1);
    rig->sniffer->SearchSetRoute(route);
    ASSERT_GT(rig->sniffer->SearchStart(), 0);
    ASSERT_TRUE(rig->RunUntil([this] {
        range->Update();
        return !core->DosahIsRun;
    }, 15000));
    EXPECT_EQ(found, 1) << "the reply was heard";
    const TDetectRssiData& t = rig->sniffer->Detect;
    EXPECT_FALSE(t.SearchUsedNow);
    EXPECT_NE(t.State, 100);
    EXPECT_EQ(t.RxTxRssiByID(kFar, kNear), kRssiUnknown) << "the reply's -70 did not enter the table";
    EXPECT_EQ(t.RxTxRssiByID(kIface, kNear), -50) << "the detection's own values are there";
    EXPECT_EQ(farElement->RssiArray[3].Rssi, 0) << "nothing measured, nothing stored";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
