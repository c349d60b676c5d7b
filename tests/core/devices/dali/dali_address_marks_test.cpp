/*
 * Checks how DaliMarkLook turns engine state into the fill, outline, shape and hint of an address
 * mark, and how TDaliAddressMarks reports differences between refreshes. The lamp-state tests set
 * lamp fields directly, while the record and search tests put gear on the simulated bus, start a
 * run through ControlAction and step the rig until the engine reaches the awaited state before
 * reading marks. Each test builds its own rig and engine, so no bus or lamp state carries over.
 * The refresh test depends on call order, because each Refresh becomes the baseline for the next.
 */
#include "core/devices/dali/dali_address_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "core/devices/dali/dali_search.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

// The 64 address marks: their colour, outline, shape and hint by lamp state and by what a record
// scan or a search found on the simulated bus, and a refresh that reports only what changed.

namespace {

// Red sits in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 blue.
constexpr uint32_t kBlack = 0x000000, kMaroon = 0x000080, kGreen = 0x008000, kSilver = 0xC0C0C0, kRed = 0x0000FF,
                   kLime = 0x00FF00, kYellow = 0x00FFFF, kBlue = 0xFF0000, kFuchsia = 0xFF00FF, kAqua = 0xFFFF00,
                   kWhite = 0xFFFFFF;
constexpr uint8_t kRCache = 0x01;

TEST(DaliAddressMarks, LampStatesGiveColourOutlineAndShape) {
    struct Case {
        const char* name;
        void (*prepare)(TDaliLamp&);
        TDaliMarkLook expected;  // without the hint
    };
    const Case cases[] = {
        {"free slot", [](TDaliLamp&) {}, {kSilver, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"vacated slot", [](TDaliLamp& l) { l.ShortAddr = 255; }, {kBlack, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 1", [](TDaliLamp& l) { l.ConfigState = 1; }, {kRed, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 2", [](TDaliLamp& l) { l.ConfigState = 2; }, {kMaroon, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 3", [](TDaliLamp& l) { l.ConfigState = 3; }, {kLime, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 4", [](TDaliLamp& l) { l.ConfigState = 4; }, {kYellow, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 5", [](TDaliLamp& l) { l.ConfigState = 5; }, {kFuchsia, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 6", [](TDaliLamp& l) { l.ConfigState = 6; }, {kAqua, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"state 7", [](TDaliLamp& l) { l.ConfigState = 7; }, {kGreen, kBlack, TDaliMarkShape::Rectangle, {}}},
        {"failed answers: red outline",
         [](TDaliLamp& l) {
             l.ConfigState = 3;
             l.BWDCollCount = 2;
         },
         {kLime, kRed, TDaliMarkShape::Rectangle, {}}},
        {"locked address: ellipse",
         [](TDaliLamp& l) {
             l.ConfigState = 3;
             l.LockShort = true;
         },
         {kLime, kBlack, TDaliMarkShape::Ellipse, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case keeps one case's lamp changes out of the next; the free slot
        // case relies on untouched defaults.
        DaliEngineRig rig;
        TDALISEARCH& e = rig.Start();
        TDaliLamp& lamp = *e.Lamp(9);
        c.prepare(lamp);
        TDaliMarkLook look = DaliMarkLook(e, TDaliPanelMode::LampState, 9);
        std::string hint;
        // The hint is compared with the lamp's own text for the same arguments, then cleared so
        // that the comparison of the whole look covers just brush, pen and shape; the table leaves
        // its hints empty for that reason.
        lamp.GetHintString(0xFFF7, "\r", hint);
        EXPECT_EQ(look.hint, hint);
        EXPECT_TRUE(look.hint.starts_with("A9 "));
        look.hint.clear();
        EXPECT_EQ(look, c.expected);
    }
}

// A record scan over the simulated bus: what each record found decides its mark.
TEST(DaliAddressMarks, RecordScanMarksShowWhatEachRecordHolds) {
    DaliEngineRig rig({}, kRCache);
    // A reference, so the edits below reach the bus itself. The indexes count gear, not addresses:
    // gear[1] sits at address 3 and gear[2] at 10.
    auto& gear = rig.gateway.bus.gear;
    gear = {DaliGear(0), DaliGear(3), DaliGear(10), DaliGear(63)};
    gear[1].live.dimmingCurve = 1;
    gear[2].deviceType = 8;
    rig.gateway.incompleteSteps = {{63, 20}};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    e.Lamp(20)->ConfigState = 1;  // known before, not on the bus now
    e.ControlAction(6);
    ASSERT_TRUE(rig.RunToLocked(500));
    struct Case {
        int32_t mark;
        uint32_t brush;
        TDaliMarkShape shape;
    };
    const Case cases[] = {
        {0, kBlue, TDaliMarkShape::Ellipse},     // device type 6, logarithmic
        {3, kLime, TDaliMarkShape::Ellipse},     // device type 6, linear
        {10, kYellow, TDaliMarkShape::Rectangle},  // another device type
        {63, kWhite, TDaliMarkShape::Rectangle},   // its record stayed incomplete
        {5, kSilver, TDaliMarkShape::Rectangle},   // nothing there
        {20, kRed, TDaliMarkShape::Rectangle},     // a lamp known before that is gone
    };
    for (const Case& c : cases) {
        const TDaliMarkLook look = DaliMarkLook(e, TDaliPanelMode::Record, c.mark);
        EXPECT_EQ(look.brush, c.brush) << c.mark;
        EXPECT_EQ(look.shape, c.shape) << c.mark;
        EXPECT_EQ(look.pen, kBlack) << c.mark;
        EXPECT_EQ(look.hint, "A" + std::to_string(c.mark));
    }
}

TEST(DaliAddressMarks, SearchMarksShowTheAddressesFound) {
    DaliEngineRig rig({}, kRCache);
    rig.gateway.bus.gear = {DaliGear(2), DaliGear(7)};
    TDALISEARCH& e = rig.Start();
    // 61 is the address byte of slot 30, 30 * 2 + 1. No gear on the bus has that address, so the
    // mark is expected to show the red of state 1 and not the white of a found one.
    e.Lamp(30)->ShortAddr = 61;
    e.Lamp(30)->ConfigState = 1;
    rig.Lock();
    e.ControlAction(7);
    ASSERT_TRUE(rig.RunToState(18, 500));
    for (int32_t mark = 0; mark < kDaliAddressMarks; ++mark) {
        const uint32_t expected = mark == 2 || mark == 7 ? kWhite : mark == 30 ? kRed : kSilver;
        EXPECT_EQ(DaliMarkLook(e, TDaliPanelMode::Search, mark).brush, expected) << mark;
    }
}

TEST(DaliAddressMarks, ARefreshReportsOnlyWhatChanged) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    TDaliAddressMarks marks;
    // Counts the marks with a change flag set. Calling it also moves the baseline, so a second
    // call with no lamp change in between gives 0.
    const auto changed = [&](TDaliPanelMode mode) {
        int count = 0;
        for (const uint32_t c : marks.Refresh(e, mode)) count += c != 0;
        return count;
    };
    EXPECT_EQ(changed(TDaliPanelMode::LampState), kDaliAddressMarks) << "the first refresh draws every mark whole";
    EXPECT_EQ(marks.Refresh(e, TDaliPanelMode::LampState)[0], 0u);
    EXPECT_EQ(changed(TDaliPanelMode::LampState), 0);

    e.Lamp(12)->ConfigState = 3;
    e.Lamp(40)->BWDCollCount = 1;
    // Kept in a variable because another Refresh would compare with the looks just stored and lose
    // these flags.
    const auto changes = marks.Refresh(e, TDaliPanelMode::LampState);
    EXPECT_EQ(changes[12], uint32_t{dmcBrush | dmcHint});
    EXPECT_EQ(changes[40], uint32_t{dmcPen | dmcHint}) << "the hint tells of the read error";
    EXPECT_EQ(marks.Look(12).brush, kLime);
    for (int32_t i = 0; i < kDaliAddressMarks; ++i) {
        if (i != 12 && i != 40) {
            EXPECT_EQ(changes[static_cast<size_t>(i)], 0u) << i;
        }
    }
    // Another mode: each mark's hint becomes its address, colours change only where they differ.
    const auto record = marks.Refresh(e, TDaliPanelMode::Record);
    EXPECT_EQ(record[5], uint32_t{dmcHint}) << "a free slot stays silver";
    // Lamp 12 was lime from state 3, but no record scan ran here, so its fill changes; lamp 40
    // loses the outline its read error gave it.
    EXPECT_EQ(record[12], uint32_t{dmcBrush | dmcHint});
    EXPECT_EQ(record[40], uint32_t{dmcPen | dmcHint});
}

}  // namespace

}  // namespace VORNA_UNITY_ID
