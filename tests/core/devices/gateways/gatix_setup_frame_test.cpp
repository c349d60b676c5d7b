// What the IP gateway dialog's frame shows: pages per map and mode, the application's labels,
// caption and description, and the pending-change mark.
#include "core/devices/gateways/gatix_setup_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/app_mode_flags.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

using Page = GatixSetupPage;

// Checks what the setup dialog shows without opening any window: which pages a register map and
// mode allow, the labels and description built from the session, and the mark for pending changes.
// The variant tests set a variant and version with SetModbusAppVariant and then call
// MakeAppVariantView, which returns a snapshot, so it is called again after each change. Maps come
// from the fixture's variants.xml, and one test deletes that file to reach the texts for a missing
// map. GatixChangeMark is tested by itself, since it needs neither session nor files.
TEST_F(GatixSessionTest, PagesFollowTheMapAndTheMode) {
    const TZ9GatixCfgRegMap full = Layout(12, 15);   // every object page, two-day plans
    const TZ9GatixCfgRegMap week = Layout(13, 15);   // relays, seven-day plans, percent emulators
    const TZ9GatixCfgRegMap none;                     // reset: no objects
    struct Case {
        Page page;
        const TZ9GatixCfgRegMap* map;
        bool modbus;
        bool visible;
    };
    // In Modbus mode an object page needs its object type in the map: Relay shows with the full
    // map, Roll not with the week map. Outside it the map no longer decides for Keyboard,
    // PercentEmulator and Dest, which show even with the empty map, while Relay and ExportCSV are
    // hidden with the full one. Listen is the reverse of Relay, shown only outside Modbus mode.
    const Case cases[] = {
        {Page::Relay, &full, true, true},       {Page::Relay, &full, false, false},
        {Page::Roll, &week, true, false},       {Page::RData, &full, true, true},
        {Page::Curves, &full, true, true},      {Page::Zones, &week, true, false},
        {Page::TData, &full, true, true},       {Page::DayPlan, &full, true, true},
        {Page::DayPlan, &week, true, true},     {Page::DayPlan, &none, true, false},
        {Page::Keyboard, &full, true, true},    {Page::Keyboard, &week, true, false},
        {Page::Keyboard, &none, false, true},   {Page::PercentEmulator, &week, true, true},
        {Page::PercentEmulator, &none, false, true},
        {Page::ExportCSV, &week, true, true},   {Page::ExportCSV, &none, true, false},
        {Page::ExportCSV, &full, false, false}, {Page::Listen, &full, true, false},
        {Page::Listen, &full, false, true},     {Page::Dest, &none, false, true},
        {Page::Export, &full, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GatixPageVisible(c.page, *c.map, c.modbus), c.visible)
            << static_cast<int>(c.page) << (c.map == &full ? " full" : c.map == &week ? " week" : " none") << " "
            << c.modbus;
}

class GatixAppVariantViewTest : public GatixSessionTest {
protected:
    // A member initialiser runs in the fixture's constructor, so the gateway is built before SetUp
    // loads the language and writes the variant file.
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
};

TEST_F(GatixAppVariantViewTest, LabelsCaptionAndDescriptionOfAKnownApplication) {
    // The version is given in tenths: 10 is shown as 1.0 and 25 as 2.5.
    session.SetModbusAppVariant(12, 10);
    GatixAppVariantView view = MakeAppVariantView(session, *gate);
    EXPECT_FALSE(view.labelsRed);
    EXPECT_EQ(view.variantText, "Gatix IP 12");
    EXPECT_TRUE(view.variantVisible);
    EXPECT_EQ(view.versionText, "1.0");
    EXPECT_EQ(view.hint, "");
    EXPECT_EQ(view.caption, "Settings - DIN-rail IP gateway - Variant: 12 / Version: 1.0");
    ASSERT_GE(view.descriptionLines.size(), 3u);
    EXPECT_EQ(view.descriptionLines[0], "Relays, blinds, dimmers, inputs, curves, zones and two-day plans");
    EXPECT_EQ(view.descriptionLines[1], "");
    EXPECT_EQ(view.descriptionLines[2], "8 x Z9R8_Relay");
    // The first two lines are the application's description and an empty line; the object types
    // start at index 2.
    EXPECT_EQ(view.descriptionLines.size(), 2u + 15u) << "one line per object type with objects";
    EXPECT_FALSE(view.restartButtonVisible) << "only for developers";

    // The developer setting adds the register figures to each object line and brings up the
    // restart button.
    Ctx().appModeFlags.DbgFcnEn = 3;
    view = MakeAppVariantView(session, *gate);
    EXPECT_EQ(view.descriptionLines[2], "8 x Z9R8_Relay (100/2, 2000/2)");
    EXPECT_TRUE(view.restartButtonVisible);
}

TEST_F(GatixAppVariantViewTest, UnknownOrTooNewApplicationsShowRed) {
    // Loads a valid map first, so that the failed change below has something to leave in place.
    session.SetModbusAppVariant(12, 10);
    session.SetModbusAppVariant(12, 25);  // no definition serves version 2.5
    GatixAppVariantView view = MakeAppVariantView(session, *gate);
    EXPECT_TRUE(view.labelsRed);
    EXPECT_EQ(view.versionText, "2.5");
    EXPECT_NE(view.hint.find("Detected variant 12 and version 2.5"), std::string::npos) << view.hint;
    EXPECT_EQ(view.descriptionLines[2], "8 x Z9R8_Relay") << "the previous map stays";

    // This variant is refused for another reason than the version before: the file describes it,
    // but in a format this program does not read, so the hint asks for a newer program.
    session.SetModbusAppVariant(14, 5);  // needs map format 4
    view = MakeAppVariantView(session, *gate);
    EXPECT_TRUE(view.labelsRed);
    EXPECT_NE(view.hint.find("needs a newer version of this program"), std::string::npos) << view.hint;

    // A variant of -1 means that none is known: the variant label is hidden and the version
    // becomes a question mark.
    session.SetModbusAppVariant(-1, 0);
    view = MakeAppVariantView(session, *gate);
    EXPECT_FALSE(view.variantVisible);
    EXPECT_EQ(view.versionText, "?");
}

// A gateway whose variant no installed file defines (none ships with the program): the dialog
// says so plainly, in its message, the labels' hint and the intro page, with where the file
// goes; with no variants file at all it says so before any gateway is read.
TEST_F(GatixAppVariantViewTest, WithoutAMapTheDialogSaysPlainlyWhereTheFileGoes) {
    const std::string file = tmp / "prog/Z9_GATIX/variants.xml";
    session.SetModbusAppVariant(77, 12);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], GatixNoMapText(77, 12));
    EXPECT_NE(view.messages[0].find("variant 77 (version 1.2)"), std::string::npos) << view.messages[0];
    EXPECT_NE(view.messages[0].find(file), std::string::npos) << view.messages[0];
    GatixAppVariantView shown = MakeAppVariantView(session, *gate);
    EXPECT_EQ(shown.hint, view.messages[0]);
    ASSERT_FALSE(shown.descriptionLines.empty());
    // The intro page takes only the first line of the message, up to the first CR LF, while the
    // hint carries the full text.
    EXPECT_EQ(shown.descriptionLines[0], view.messages[0].substr(0, view.messages[0].find("\r\n")));
    EXPECT_TRUE(shown.labelsRed);

    std::filesystem::remove(file);
    // Variant 0 with version 0 is the state before any gateway is read, so the text speaks of the
    // missing maps in general and names no variant.
    session.SetModbusAppVariant(0, 0);
    shown = MakeAppVariantView(session, *gate);
    EXPECT_EQ(shown.hint, GatixNoMapText(0, 0));
    ASSERT_FALSE(shown.descriptionLines.empty());
    EXPECT_NE(shown.descriptionLines[0].find("No register map of any gateway application"), std::string::npos);
    // The fixture's file defines this variant, so only its removal leads to the hint.
    session.SetModbusAppVariant(12, 15);
    EXPECT_EQ(MakeAppVariantView(session, *gate).hint, GatixNoMapText(12, 15)) << "read: the variant is named";
}

TEST(GatixChangeMark, BitsAccumulateUntilCleared) {
    GatixChangeMark mark;
    // -1 asks for a refresh and is not stored as bits. The second argument is whether the panel is
    // shown now, and the result is whether it should be shown afterwards.
    EXPECT_FALSE(mark.Set(-1, false)) << "a refresh shows nothing that was not marked";
    EXPECT_TRUE(mark.Set(1, false));
    EXPECT_TRUE(mark.Set(4, true));
    // New bits are added to the stored ones: 1 and then 4 give 5.
    EXPECT_EQ(mark.Tag(), 5);
    EXPECT_TRUE(mark.Set(-1, false)) << "a stored mark shows again";
    // Zero clears all bits and hides the panel, even though it was shown.
    EXPECT_FALSE(mark.Set(0, true));
    EXPECT_EQ(mark.Tag(), 0);
    EXPECT_TRUE(mark.Set(-1, true)) << "a shown panel stays shown on refresh";
}

TEST(GatixChangeMark, FramesTheButtonsWithAMargin) {
    const GatixRect read{100, 10, 80, 30};
    const GatixRect write{190, 10, 80, 30};
    // The frame spans both buttons with 6 to the left and right and 5 above and below. The buttons
    // reach from 100 to 270, so the width is 170 + 12 = 182 and the height 30 + 10 = 40.
    EXPECT_EQ(GatixChangeMark::Frame(read, write), (GatixRect{94, 5, 182, 40}));
    EXPECT_EQ(GatixChangeMark::Frame(read, read), (GatixRect{94, 5, 92, 40}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
