// The analog-value condition editor of the transmitter panel: any change, a threshold typed
// as a number, or the contact states; and the check of the receiving device.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/setup/analog_threshold.h"
#include "tests/core/setup/sens_editor_panel.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;
using Bytes = std::array<uint8_t, 3>;

// Integer values (group 5) and device reals (group 6), four contact items, value range 0.
constexpr int32_t kInteger = 0x0F05;
// The same item bits as kInteger with group 6; tests add bits from 16 up to choose a value range.
constexpr int32_t kReal = 0x0F06;
// A receiving device that takes analog links, and one that also takes negative thresholds.
constexpr uint32_t kTakesAnalog = fwTXMem | fwUSMTX | fwUSMAV;
// In range 0x20000 a typed real of -5 is stored as 0 without fwUSMAVnew and as 0x8C, 0x0A, 0x00
// with it.
constexpr uint32_t kTakesNegative = kTakesAnalog | fwUSMAVnew;

std::string AV(const std::string& item) { return BaseSens("AV/" + item); }

// Gives each test a receiver that takes analog links, since the editor otherwise warns and reports
// no input type. Tests that need other flags set them before they open a panel.
class ValueEditor : public SensEditor {
protected:
    void SetUp() override {
        SensEditor::SetUp();
        device->FWAbleFnc = kTakesAnalog;
    }
};

TEST_F(ValueEditor, ControlsOfTheEditor) {
    auto panel = Open(kInteger, {0x00, 0, 0});
    EXPECT_EQ(panel->Control(C::P0Ch1Radio).Caption, AV("Value"));
    EXPECT_EQ(panel->Control(C::P0Ch1Radio).Width, 200);
    // This editor has a single value, so the second level's button stays hidden and value and
    // states are the two choices.
    EXPECT_FALSE(panel->Shown(C::P0Ch2Radio));
    EXPECT_TRUE(panel->Shown(C::P0StateRadio));
    EXPECT_EQ(panel->Control(C::P0StateRadio).Caption, AV("State"));
    // Kind 0 is any change; 1 to 4 compare with the threshold in the edit.
    EXPECT_EQ(panel->Values(C::P0ConvertCombo), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(panel->Control(C::P0ConvertCombo).Items[3].Text, AV("Convert3"));
    EXPECT_EQ(panel->Frame.Height, 154);
    // The framework's default heights give the places of the editor's rows.
    EXPECT_EQ(panel->Control(C::AVValEdit).Top, 92);
    EXPECT_EQ(panel->Control(C::AVValUnitLabel).Top, 98);
    EXPECT_EQ(panel->Control(C::BSConvertCombo).Left, 250);
    EXPECT_EQ(panel->Control(C::BSConvertCombo).Top, 63);
    EXPECT_EQ(panel->Control(C::BSOn1Box).Top, 96);
    // A channel without contact items offers no states.
    EXPECT_FALSE(Open(0x0005, {0x00, 0, 0})->Shown(C::P0StateRadio));
}

// The high nibble gives the kind: 0x8 is kind 1, 0x9 kind 2 and 0xB kind 4. Adding 0x40 leaves the
// off box unticked, so 0xD4 is still kind 2. 0x20 belongs to no kind: the value button is checked,
// no item is chosen and the input type is 0.
TEST_F(ValueEditor, ShownByKind) {
    const struct {
        int32_t sensType;
        Bytes condition;
        C checked;
        // A -1 also means that the combo itself is hidden.
        int32_t kindItem;
        bool threshold;
        int32_t uniType;
        int32_t btn;
    } cases[] = {
        {kInteger, {0x00, 0, 0}, C::P0Ch1Radio, 0, false, 0x400, 0},
        {kReal | 0x1000000, {0x00, 0, 0}, C::P0Ch1Radio, 0, false, 0x1000800, 0},
        {kInteger, {0x20, 0, 0}, C::P0Ch1Radio, -1, false, 0, 0},
        {kInteger, {0x4A, 0, 0}, C::P0StateRadio, -1, false, 0x10, 0x2A},
        {kInteger, {0x84, 0x61, 0xA8}, C::P0Ch1Radio, 1, true, 0x20, 0x2C},
        {kInteger, {0xD4, 0x61, 0xA8}, C::P0Ch1Radio, 2, true, 0x10, 0x18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " " << int(c.condition[0]));
        auto panel = Open(c.sensType, c.condition);
        for (C radio : {C::P0Ch1Radio, C::P0StateRadio}) EXPECT_EQ(panel->Control(radio).Checked, radio == c.checked);
        EXPECT_EQ(panel->Control(C::P0ConvertCombo).ItemIndex, c.kindItem);
        EXPECT_EQ(panel->Shown(C::P0ConvertCombo), c.kindItem >= 0);
        EXPECT_EQ(panel->Shown(C::AVValEdit), c.threshold);
        EXPECT_EQ(panel->Shown(C::AVValUnitLabel), c.threshold);
        EXPECT_EQ(panel->SensUniType, c.uniType);
        EXPECT_EQ(panel->SensBtn, c.btn);
        EXPECT_EQ(panel->Condition(), c.condition) << "showing writes nothing";
    }
    // The receiver takes analog links, so no row may bring up a message, not even the one without
    // a kind.
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

// On 1 words the comparison and off 1 its opposite, so the texts change places between kinds: 0x84
// and 0x94 exchange Max and Min, 0xA4 and 0xF4 exchange Is and Isnt.
TEST_F(ValueEditor, ThresholdBoxesWordTheComparison) {
    const struct {
        uint8_t byte4;
        const char* on1;
        const char* off1;
        bool bothChecked;
    } cases[] = {
        {0x84, "ConvBoxMax", "ConvBoxMin", true},  {0xC4, "ConvBoxMax", "ConvBoxMin", false},
        {0x94, "ConvBoxMin", "ConvBoxMax", true},  {0xA4, "ConvBoxIs", "ConvBoxIsnt", true},
        {0xF4, "ConvBoxIsnt", "ConvBoxIs", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte4));
        // The code 0x41CC0 is 25.5: above the 11-bit mantissa 1216 stands the exponent 131, so (1
        // + 1216 / 2048) * 2^(131 - 127) = 1.59375 * 16.
        auto panel = Open(kReal, {c.byte4, 0x1C, 0xC0}, "Base/Sens/", false);
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // C would be read as part of it.
        panel->Control(C::AVValUnitLabel).Caption = "\xC2\xB0" "C";  // set by the family
        // Called after the unit is set, since the box texts are built with it.
        panel->Show(0);
        EXPECT_EQ(panel->Control(C::AVValEdit).Caption, "25.5");
        EXPECT_EQ(panel->Control(C::BSOn1Box).Caption, AV(c.on1) + " 25.5 \xC2\xB0" "C");
        EXPECT_EQ(panel->Control(C::BSOff1Box).Caption, AV(c.off1) + " 25.5 \xC2\xB0" "C");
        EXPECT_TRUE(panel->Control(C::BSOn1Box).Checked);
        // On 1 is ticked and locked, so at least one box stays ticked and only off 1 is left to
        // the user.
        EXPECT_FALSE(panel->Control(C::BSOn1Box).Enabled);
        EXPECT_TRUE(panel->Control(C::BSOff1Box).Enabled);
        EXPECT_EQ(panel->Control(C::BSOff1Box).Checked, c.bothChecked);
        EXPECT_EQ(panel->Control(C::BSOn1Box).Width, 300) << "a double-width column";
        for (C box : {C::BSOn2Box, C::BSOff2Box, C::BSOn12Box, C::BSOff12Box}) EXPECT_FALSE(panel->Shown(box));
    }
}

// Typing encodes the number into 20 bits of the condition. An integer is a signed 16-bit mantissa
// with an exponent in the low nibble of the first byte: 100000 is 25000 * 2^2, hence 2 and 0x61A8,
// and 40000 is 20000 * 2^1. Zero is stored with exponent 15.
TEST_F(ValueEditor, TypedThresholdsAreEncoded) {
    const struct {
        int32_t sensType;
        uint32_t receiver;
        std::string typed;
        Bytes condition;  // after typing into an "above" condition
        std::string shown;  // the edit after the refill
    } cases[] = {
        {kInteger, kTakesAnalog, "100000", {0x82, 0x61, 0xA8}, "100000"},
        {kInteger, kTakesAnalog, "40000", {0x81, 0x4E, 0x20}, "40000"},
        {kInteger, kTakesAnalog, "0", {0x8F, 0x00, 0x00}, "0"},
        {kInteger, kTakesAnalog, "-1", {0x80, 0xFF, 0xFF}, "-1"},
        {kInteger | 0x10000, kTakesAnalog, "150", {0x80, 0x00, 100}, "100"},  // range 0..100
        {kInteger | 0x20000, kTakesAnalog, "-40000", {0x80, 0x80, 0x00}, "-32768"},
        {kInteger | 0x30000, kTakesAnalog, "5", {0x8F, 0, 0}, "0"},  // an invalid range takes 0
        // The largest code of the sign, not a cut mantissa (the edit keeps what reads as it).
        {kInteger, kTakesAnalog, "2000000000", {0x8F, 0x7F, 0xFF}, "2000000000"},
        {kInteger, kTakesAnalog, std::string(1000, '9'), {0x8F, 0x7F, 0xFF}, std::string(1000, '9')},
        {kReal, kTakesAnalog, "25.5", {0x84, 0x1C, 0xC0}, "25.5"},
        {kReal | 0x20000, kTakesAnalog, "-5", {0x80, 0, 0}, "0"},
        {kReal | 0x20000, kTakesNegative, "-5", {0x8C, 0x0A, 0x00}, "-5"},
        {kReal | 0x20000, kTakesNegative, "-150", {0x8C, 0x2C, 0x80}, "-100.0"},
        {kReal | 0x10000, kTakesAnalog, "20000", {0x84, 0x64, 0xB2}, "13000"},
        {kReal, kTakesAnalog, "1e300", {0x87, 0xFF, 0xFF}, "1e300"},
        {kReal, kTakesNegative, "-1e300", {0x8F, 0xFF, 0xFF}, "-1e300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " " << c.typed.substr(0, 12));
        // Set before the panel opens, because the receiver decides whether negative reals are
        // accepted.
        device->FWAbleFnc = c.receiver;
        auto panel = Open(c.sensType, {0x80, 0x00, 0x01});
        panel->Type(C::AVValEdit, c.typed);
        EXPECT_EQ(panel->Condition(), c.condition);
        // A number outside the range is replaced in the edit by the limit (150 shows 100), but one
        // beyond the largest code keeps its typed text.
        EXPECT_EQ(panel->Control(C::AVValEdit).Caption, c.shown);
        // AVHodnota is the same 20-bit code in one number: 0x82, 0x61, 0xA8 gives 0x261A8.
        EXPECT_EQ(panel->AVHodnota, (c.condition[0] & 0xF) * 65536 + c.condition[1] * 256 + c.condition[2]);
    }
}

// Text that cannot become a number is replaced at once by the stored value, while the beginnings
// of one, empty or "-", stay until the edit is left. In both cases the condition must not change.
TEST_F(ValueEditor, TextsThatAreNoNumberStoreNothing) {
    const Bytes integer100000{0x82, 0x61, 0xA8};
    const Bytes real25{0x84, 0x1C, 0xC0};
    const struct {
        int32_t sensType;
        Bytes stored;
        std::string typed;
        std::string shown;  // while the edit has the focus
        std::string left;   // once the user leaves it
    } cases[] = {
        {kReal, real25, "1e400", "25.5", "25.5"},
        {kReal, real25, std::string(1000, '9'), "25.5", "25.5"},
        {kReal, real25, "abc", "25.5", "25.5"},
        {kReal, real25, "12x", "25.5", "25.5"},
        {kReal, real25, "", "", "25.5"},
        {kReal, real25, "-", "-", "25.5"},
        {kInteger, integer100000, "1e400", "100000", "100000"},
        {kInteger, integer100000, "abc", "100000", "100000"},
        {kInteger, integer100000, "", "", "100000"},
        {kInteger, integer100000, "-", "-", "100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " " << c.typed.substr(0, 12));
        auto panel = Open(c.sensType, c.stored);
        // Kept from before the typing, to show that the panel's own code is untouched and not just
        // the condition bytes.
        const int32_t code = panel->AVHodnota;
        panel->Type(C::AVValEdit, c.typed);
        EXPECT_EQ(panel->Condition(), c.stored);
        EXPECT_EQ(panel->AVHodnota, code);
        EXPECT_EQ(panel->Control(C::AVValEdit).Caption, c.shown);
        panel->Leave(C::AVValEdit);
        EXPECT_EQ(panel->Control(C::AVValEdit).Caption, c.left);
        EXPECT_EQ(panel->Condition(), c.stored);
    }
}

// Leaving shows what the code decodes to, which can differ from the typed text. 2000000000 is
// stored as 32767 * 2^15 and comes back as 1073709056. Between 16 and 32 a real moves in steps of
// 16 / 2048, so 25.501 comes back as 25.5.
TEST_F(ValueEditor, LeavingTheEditShowsTheValueStored) {
    // Beyond the largest code the largest is stored; a real keeps its 11-bit mantissa.
    const struct {
        int32_t sensType;
        std::string typed;
        std::string left;
    } cases[] = {{kInteger, "2000000000", std::to_string(32767LL << 15)},
                 {kReal, "25.501", "25.5"},
                 {kReal, "25.50", "25.5"},
                 {kInteger, "-0", "0"}};
    for (const auto& c : cases) {
        auto panel = Open(c.sensType, {0x80, 0x00, 0x01});
        panel->Type(C::AVValEdit, c.typed);
        EXPECT_EQ(panel->Control(C::AVValEdit).Caption, c.typed) << "kept while typing";
        panel->Leave(C::AVValEdit);
        EXPECT_EQ(panel->Control(C::AVValEdit).Caption, c.left) << c.typed;
    }
}

TEST_F(ValueEditor, PartialNumbersStayWhileTyping) {
    for (int32_t sensType : {kInteger, kReal, kReal | 0x10000}) {
        auto panel = Open(sensType, {0x80, 0x00, 0x01});
        // Typed one after another on the same panel, so each text must also survive the value left
        // by the one before. Replacing them would make it impossible to type on.
        for (const char* typed : {"", "-", "0,", "-0.", "0"}) {
            panel->Type(C::AVValEdit, typed);
            EXPECT_EQ(panel->Control(C::AVValEdit).Caption, typed) << std::hex << sensType << " " << typed;
        }
    }
    // A real below its range while its digits are still typed: stored clamped, the text stays.
    auto panel = Open(kReal | 0x10000, {0x80, 0x00, 0x01});
    panel->Type(C::AVValEdit, "0.");
    // Exponent 125 with mantissa 0 is 2^(125 - 127) = 0.25, the lower limit of this range.
    EXPECT_EQ(panel->AVHodnota, 125 * 2048) << "0.25";
    EXPECT_EQ(panel->Control(C::AVValEdit).Caption, "0.");
    // The other locale's "0," is no number here: it stays while typed but stores nothing.
    panel->Type(C::AVValEdit, "1");
    panel->Type(C::AVValEdit, "0,");
    // The code is still that of the 1 typed just before.
    EXPECT_EQ(panel->AVHodnota, RealThresholdCode(1));
    EXPECT_EQ(panel->Control(C::AVValEdit).Caption, "0,");
}

TEST_F(ValueEditor, TypingUsesTheContextSeparator) {
    Ctx().decimalSeparator = ',';
    auto panel = Open(kReal, {0x80, 0x00, 0x01});
    panel->Type(C::AVValEdit, "25,5");
    EXPECT_EQ(panel->Condition(), (Bytes{0x84, 0x1C, 0xC0}));
    EXPECT_EQ(panel->Control(C::AVValEdit).Caption, "25,5");
    // A second panel shows that the comma also comes from decoding the stored bytes, not just from
    // keeping the typed text.
    auto shown = Open(kReal, {0x84, 0x1C, 0xC0});
    EXPECT_EQ(shown->Control(C::AVValEdit).Caption, "25,5");
}

// Compares all three bytes, since a threshold spans them: its top four bits share the first byte
// with the kind. A change of kind must keep that nibble, so kind 0 turns 0x84 into 0x04 and kind 4
// turns 0x04 into 0xB4.
TEST_F(ValueEditor, ChangesOfTheCondition) {
    enum Action { Radio, Kind, Box, Converter };
    const struct {
        int32_t sensType;
        Bytes condition;
        Action action;
        // An item value for Kind and Converter, a TSensControl for Radio and Box.
        int32_t what;
        bool checked;
        Bytes result;
    } cases[] = {
        // The value radio button keeps the threshold; the states start with every item.
        {kInteger, {0x4A, 0, 0}, Radio, int32_t(C::P0Ch1Radio), true, {0x00, 0, 0}},
        {kInteger, {0x84, 0x61, 0xA8}, Radio, int32_t(C::P0StateRadio), true, {0x4F, 0, 0}},
        {kInteger, {0x84, 0x61, 0xA8}, Kind, 0, false, {0x04, 0x61, 0xA8}},
        {kInteger, {0x04, 0x61, 0xA8}, Kind, 1, false, {0x84, 0x61, 0xA8}},
        {kInteger, {0x04, 0x61, 0xA8}, Kind, 4, false, {0xB4, 0x61, 0xA8}},
        {kInteger, {0x84, 0x61, 0xA8}, Box, int32_t(C::BSOff1Box), false, {0xC4, 0x61, 0xA8}},
        {kInteger, {0xE4, 0x61, 0xA8}, Box, int32_t(C::BSOff1Box), true, {0xA4, 0x61, 0xA8}},
        // Contact states: the box's items follow its check mark.
        {0x2005, {0x40, 0, 0}, Box, int32_t(C::BSOn12Box), true, {0x4A, 0, 0}},
        {0x2005, {0x4A, 0, 0}, Box, int32_t(C::BSOn12Box), false, {0x40, 0, 0}},
        {0x3F05, {0x4A, 0, 0}, Box, int32_t(C::BSOn1Box), false, {0x42, 0, 0}},
        {0x3F05, {0x42, 0, 0}, Box, int32_t(C::BSOff12Box), true, {0x47, 0, 0}},
        {0x0C05, {0x48, 0, 0}, Box, int32_t(C::BSOff1Box), true, {0x4C, 0, 0}},
        {0x0805, {0x4F, 0, 0}, Box, int32_t(C::BSOn1Box), true, {0x48, 0, 0}},  // offered items only
        {kInteger, {0x4A, 0, 0}, Converter, 16, false, {0x5A, 0, 0}},
        {kInteger, {0x5A, 0, 0}, Converter, 0x20, false, {0x6A, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sensType << " " << int(c.condition[0]) << " action "
                                        << c.action << " " << c.what);
        auto panel = Open(c.sensType, c.condition);
        switch (c.action) {
        case Radio: panel->ClickRadio(static_cast<C>(c.what)); break;
        case Kind: panel->Choose(C::P0ConvertCombo, c.what); break;
        // With a threshold, unticking off 1 sets bit 0x40, so 0x84 becomes 0xC4. With the states a
        // box stands for mask bits, and unticking on 1 (8) turns 0x4A into 0x42.
        case Box: panel->Click(static_cast<C>(c.what), c.checked); break;
        // The items replace each other and keep the mask: 0x5A with 0x20 chosen gives 0x6A, not
        // 0x7A.
        case Converter: panel->Choose(C::BSConvertCombo, c.what); break;
        }
        EXPECT_EQ(panel->Condition(), c.result);
    }

    // Over there and back: the threshold and the state mask each come back.
    auto panel = Open(kInteger, {0x84, 0x61, 0xA8});
    panel->ClickRadio(C::P0StateRadio);
    // Off 2 is bit 1, so 0x4F becomes 0x4E. The mask now differs from the starting one, and its
    // return further down can be told from a reset.
    panel->Click(C::BSOff2Box, false);
    EXPECT_EQ(panel->Condition(), (Bytes{0x4E, 0, 0}));
    panel->ClickRadio(C::P0Ch1Radio);
    // The threshold code returns whole, with the nibble 4, but the kind does not: 0x84 was left
    // and 0x04, any change, comes back.
    EXPECT_EQ(panel->Condition(), (Bytes{0x04, 0x61, 0xA8}));
    panel->ClickRadio(C::P0StateRadio);
    EXPECT_EQ(panel->Condition(), (Bytes{0x4E, 0, 0}));
}

// A refused link leaves the input type and buttons at 0 and shows a message. The count of messages
// runs through the whole test, so each step below relies on the ones before.
TEST_F(ValueEditor, ReceiverThatRefusesTheGroupIsWarnedOncePerPanel) {
    device->FWAbleFnc = fwTXMem | fwUSMTX;  // no analog links
    auto panel = Open(kReal, {0x84, 0x1C, 0xC0});
    EXPECT_EQ(panel->SensUniType, 0);
    EXPECT_EQ(panel->SensBtn, 0);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    const MessageRequest& warning = TestCtx().messages->shown[0];
    EXPECT_EQ(warning.text, LngText(nullptr, "Sens/InvalidCoupl"));
    EXPECT_EQ(warning.caption, MainWindowCaption());
    EXPECT_EQ(warning.icon, MessageIcon::Warning);
    // The panel clears this flag once it has warned, which keeps the later refills silent.
    EXPECT_FALSE(panel->ShowWarning);
    // A change of the condition and a second Show both work out the input type again; neither may
    // repeat the message.
    panel->Click(C::BSOff1Box, false);
    panel->Show(0);
    EXPECT_EQ(panel->SensUniType, 0);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "once per panel";
    Open(kReal, {0x84, 0x1C, 0xC0});
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u) << "a new panel warns again";

    // No record: nobody to take the link.
    EditorPanel bare(channel, nullptr);
    // Without Open the steps are done by hand: the sensor type first, then Show.
    bare.SetSensType(kInteger, "Base/Sens/");
    bare.Show(0);
    EXPECT_EQ(TestCtx().messages->shown.size(), 3u);
    // Integer groups need the same capabilities.
    device->FWAbleFnc = kTakesAnalog;
    // With fwUSMAV back in the flags a new panel adds no message, so the count stays at 3.
    Open(kInteger, {0x00, 0, 0});
    EXPECT_EQ(TestCtx().messages->shown.size(), 3u);
}

// The first two panels are opened without being shown, so the values must already be there from
// building the panel.
TEST_F(ValueEditor, BuildTakesTheStoredThresholdOrStates) {
    auto threshold = Open(kInteger, {0x84, 0x61, 0xA8}, "Base/Sens/", false);
    EXPECT_EQ(threshold->AVHodnota, 0x461A8);
    // A threshold condition holds no state mask, so the mask starts with all four items; this is
    // why the states button gives 0x4F.
    EXPECT_EQ(threshold->AVCSMask, 15);
    auto states = Open(kInteger, {0x56, 0, 0}, "Base/Sens/", false);
    EXPECT_EQ(states->AVHodnota, 0);
    // The low nibble of 0x56 is the mask 6, and the inversion bit 0x10 is not part of it.
    EXPECT_EQ(states->AVCSMask, 6);
    // A stored zero threshold shows as 0, not as the edit's first "?".
    auto zero = Open(kInteger, {0x8F, 0, 0});
    EXPECT_EQ(zero->Control(C::AVValEdit).Caption, "0");
}

// The checks return false for a value outside the range and move the argument to the nearest
// limit; a value on the limit, like 32767, passes.
TEST_F(ValueEditor, RangeChecksOfTheEditor) {
    auto real = Open(kReal | 0x40000, {0x80, 0, 0});
    double x = 3500;
    EXPECT_FALSE(real->CheckFloatRange(x));
    EXPECT_EQ(x, 3000);
    x = -1;
    EXPECT_FALSE(real->CheckFloatRange(x));
    EXPECT_EQ(x, 0);
    auto integer = Open(kInteger | 0x20000, {0x80, 0, 0});
    int64_t v = 32767;
    EXPECT_TRUE(integer->CheckIntRange(v));
    v = 32768;
    EXPECT_FALSE(integer->CheckIntRange(v));
    EXPECT_EQ(v, 32767);
    // While the panel fills itself the edit is left as it is.
    integer->Init = true;
    // With Init set, EncodeIntValue still limits its result to the code of 32767 but must not
    // write the limit into the edit, as it would after typing.
    integer->Control(C::AVValEdit).Caption = "99999";
    EXPECT_EQ(integer->EncodeIntValue("99999"), IntThresholdCode(32767));
    EXPECT_EQ(integer->Control(C::AVValEdit).Caption, "99999");
}

TEST_F(ValueEditor, ConditionCaptions) {
    auto above = Open(kInteger, {0x90, 0x00, 0x05});
    // 0x90 is kind 2, and -1 names the chosen kind while a threshold is set; with any change or
    // the states it names the states button.
    EXPECT_EQ(above->GetSensText(-1), AV("Convert2"));
    EXPECT_EQ(above->GetSensText(-2), "");
    EXPECT_EQ(above->GetSensText(8), "");
    auto any = Open(kInteger, {0x00, 0, 0});
    EXPECT_EQ(any->GetSensText(-1), AV("State"));
    EXPECT_EQ(any->GetSensText(-3), AV("Value"));
    auto states = Open(kReal, {0x4A, 0, 0});
    EXPECT_EQ(states->GetSensText(-1), AV("State"));
    EXPECT_EQ(states->GetSensText(-2), "");
    // 16 lies beyond the four bits of the mask, so there is no caption for it.
    EXPECT_EQ(states->GetSensText(16), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
