/*
 * Drives the priority part of a transmitter record the way its dialog does: open a 16-byte record,
 * report the panel's inputs, change a field and call its handler, then compose the bytes back.
 * Byte 3 holds flags, byte 7 the channels, byte 8 the function, byte 9 the transmitter priority
 * and byte 10 the device priority. Functions 12 to 14 are variable sets: they also keep a type in
 * the upper half of byte 10, slot priorities in byte 11 and outputs in bytes 12 to 15. Changing a
 * model field does nothing by itself; the handler call after it applies the rules.
 */
#include "core/workspace/priority_record_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"
#include "tests/core/workspace/priority_test_devices.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using S = TSensPrioritySender;

// Holds the model with the device and record it was opened on. A test may call OpenWith
// repeatedly; each call replaces both and opens the same model again.
class SensPriorityModelTest : public testing::Test {
protected:
    // Bytes not given are filled with zeros up to 16. The panel is reported after Open because it
    // decides which boxes and slots are offered.
    void OpenWith(const std::vector<uint8_t>& bytes, int channels = 4, int baseByte16 = 8) {
        device = MakePriorityDevice(channels, baseByte16);
        record = MakePriorityRecord(bytes);
        model.Open(*device, *record);
        // A panel with every button and an input kind, as a four-button transmitter reports it.
        model.SensOnChange(0x000000FF, 0x0F, nullptr);
    }
    // Picks a type by its data value, not its position, then runs the combo's handler. With no
    // matching item the index stays as it was and the handler still runs.
    void SelectType(int32_t data) {
        for (size_t i = 0; i < model.TypeItems.size(); ++i)
            if (model.TypeItems[i].Value == data) model.TypeIndex = static_cast<int32_t>(i);
        model.RxPriorityBoxClick(S::TypeCombo);
    }

    // Declared before the model and so destroyed after it: the model goes back to the device after
    // Open, for example to read changed channel types.
    std::unique_ptr<PriorityTestDevice> device;
    std::unique_ptr<TTOLKTxRec> record;
    TSensPriorityModel model;
};

// Function 5 stands for both set and clear, and byte 10 tells them apart: 0 opens as clear, 2 as
// set. Clicking clear unticks set and takes the priority from 2 to 0.
TEST_F(SensPriorityModelTest, FunctionFiveOpensByDevicePriorityAndClearZeroesIt) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 5, 3, 0});
    EXPECT_TRUE(model.RxPriorityClrBox.Checked);
    EXPECT_FALSE(model.RxPrioritySetBox.Checked);
    EXPECT_FALSE(model.RxPriorityEnabled);

    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 5, 3, 2});
    EXPECT_TRUE(model.RxPrioritySetBox.Checked);
    EXPECT_TRUE(model.RxPriorityEnabled);
    EXPECT_EQ(model.RxPriority, 2);
    model.RxPriorityClrBox.Checked = true;
    model.RxPriorityBoxClick(S::ClrBox);
    EXPECT_FALSE(model.RxPrioritySetBox.Checked);
    EXPECT_EQ(model.RxPriority, 0);
    EXPECT_FALSE(model.RxPriorityEnabled);
}

// The device priority is a lower bound for the transmitter's: with 7 on the device, 3 is lifted to
// 7 while 9 stays.
TEST_F(SensPriorityModelTest, TransmitterPriorityIsRaisedToTheDevicePriority) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 6, 1, 1});
    model.RxPriority = 7;
    model.PriorityEditChange();
    EXPECT_EQ(model.TxPriority, 7);
    model.TxPriority = 3;
    model.PriorityEditChange();
    EXPECT_EQ(model.TxPriority, 7);
    model.TxPriority = 9;
    model.PriorityEditChange();
    EXPECT_EQ(model.TxPriority, 9);
}

// The maximum is 15, or 20 with any one of the beta and debug settings, and a higher priority
// already in the record raises it so that it can still be shown.
TEST_F(SensPriorityModelTest, MaxPriorityTable) {
    struct Case {
        std::string name;
        bool beta, dbgMode;
        uint32_t dbgFcn;
        uint8_t fnc, tx, rx;
        int expected;
    };
    // In the last row byte 10 belongs to function 13, so 0x7F is not read as priority 127 and the
    // maximum stays 15. That row also leaves the shared mode flags off.
    const std::vector<Case> cases = {
        {"plain", false, false, 0, 5, 3, 2, 15},
        {"beta", true, false, 0, 5, 3, 2, 20},
        {"debug mode", false, true, 0, 5, 3, 2, 20},
        {"debug functions", false, false, 1, 5, 3, 2, 20},
        {"raised to transmitter priority", false, false, 0, 7, 17, 2, 17},
        {"raised to device priority", false, false, 0, 6, 3, 18, 18},
        {"device byte of a variable set is no priority", false, false, 0, 13, 3, 0x7F, 15},
    };
    for (const Case& c : cases) {
        Ctx().appModeFlags.BetaFcn = c.beta;
        Ctx().appModeFlags.DbgMode = c.dbgMode;
        Ctx().appModeFlags.DbgFcnEn = c.dbgFcn;
        OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, c.fnc, c.tx, c.rx});
        EXPECT_EQ(model.MaxPriority, c.expected) << c.name;
    }
}

// With base byte 16 at 8 the first channel's box leads: the others take its state and are locked.
// At 9 each channel is chosen alone.
TEST_F(SensPriorityModelTest, ChannelsGoTogetherUnlessBaseByteSixteenIsAboveEight) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x00, 6, 1, 1}, 4, 8);
    model.Channels[0].Checked = true;
    model.CurReleBoxClick();
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(model.Channels[i].Checked) << i;
        EXPECT_FALSE(model.Channels[i].Enabled) << i;
    }
    EXPECT_FALSE(model.Channels[4].Visible);

    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x00, 6, 1, 1}, 4, 9);
    model.Channels[0].Checked = true;
    model.CurReleBoxClick();
    EXPECT_FALSE(model.Channels[1].Checked);
    EXPECT_TRUE(model.Channels[1].Enabled);
}

// All four buttons (0x0F) offer the combined set and clear, while 0x05 or 0x08 offer the separate
// ones. Without an input kind or without buttons nothing is offered.
TEST_F(SensPriorityModelTest, EnablingFollowsThePanelsButtonsAndOkNeedsAChannel) {
    struct Case {
        int32_t inputType, buttons;
        bool set, clr, setClr;
    };
    const std::vector<Case> cases = {
        {0x00, 0x0F, false, false, false},
        {0xFF, 0x00, false, false, false},
        {0xFF, 0x0F, false, false, true},
        {0xFF, 0x05, true, true, false},
        {0xFF, 0x08, true, true, false},
    };
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x00, 6, 1, 1}, 4, 9);
    for (const Case& c : cases) {
        model.SensOnChange(c.inputType, c.buttons, nullptr);
        EXPECT_EQ(model.RxPrioritySetBox.Enabled, c.set) << c.buttons;
        EXPECT_EQ(model.RxPriorityClrBox.Enabled, c.clr) << c.buttons;
        EXPECT_EQ(model.RxPrioritySetClrBox.Enabled, c.setClr) << c.buttons;
    }
    EXPECT_FALSE(model.OKEnabled);  // set and clear checked, no channel
    model.Channels[2].Checked = true;
    model.CurReleBoxClick();
    EXPECT_TRUE(model.OKEnabled);

    // A variable set on a device without that capability cannot be confirmed.
    device = MakePriorityDevice(4, 9);
    // Takes away the default flag 0x8000 before Open. Byte 7 already names a channel, so a missing
    // channel is not what keeps OK disabled.
    device->FwFlags = 0;
    record = MakePriorityRecord({0, 0, 0, 0x80, 0, 0, 0, 0x01, 12, 1, 1});
    model.Open(*device, *record);
    EXPECT_FALSE(model.RxPriorityMultiBox.Visible);
    EXPECT_FALSE(model.OKEnabled);
}

// Byte 3 is 0x90, the enable bit 0x80 with the acknowledge bit 0x10, so the record opens with
// acknowledge checked. The top byte of the input type says which option the panel supports: 0x01
// acknowledge, 0x02 security.
TEST_F(SensPriorityModelTest, PanelFlagsOfferAcknowledgeAndSecurity) {
    OpenWith({0, 0, 0, 0x90, 0, 0, 0, 0x01, 6, 1, 1});
    model.SensOnChange(0x01000001, 0x0F, nullptr);
    EXPECT_TRUE(model.ACKBox.Visible && model.ACKBox.Enabled);
    EXPECT_FALSE(model.SecurityBox.Visible);  // not checked, not offered
    model.SensOnChange(0x02000001, 0x0F, nullptr);
    EXPECT_TRUE(model.ACKBox.Visible);  // checked: shown, but no longer to be changed
    EXPECT_FALSE(model.ACKBox.Enabled);
    EXPECT_TRUE(model.SecurityBox.Visible && model.SecurityBox.Enabled);
}

// Byte 11 is split among the slots: 0x84 gives 0x80 to slot 0 and 0x04 to slot 1, and composing
// joins them again. The 9s in the output bytes are ignored under function 12 and come back as 255.
TEST_F(SensPriorityModelTest, VariableSetOnRelaysOffersRelayOutputsAndAllNoneWritesFunctionTwelve) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 12, 2, 0x02, 0x84, 9, 9, 9, 9});
    ASSERT_TRUE(model.MultiPanelVisible);
    EXPECT_EQ(model.MultiFncType, kMultiRelayOutputs);
    std::vector<int32_t> values;
    for (const TSensItem& i : model.Slots[0].OutputItems) values.push_back(i.Value);
    EXPECT_EQ(values, (std::vector<int32_t>{255, 251, 200, 0}));
    EXPECT_EQ(model.MultiSetOutput[0], 255);  // function 12 holds no outputs
    EXPECT_EQ(model.Slots[0].PriorityData, 0x80);
    EXPECT_EQ(model.Slots[1].PriorityData, 0x04);
    for (const TPrioritySlot& s : model.Slots) EXPECT_TRUE(s.Visible && s.OutputVisible);

    model.Compose(*record);
    const uint8_t* d = record->Data();
    EXPECT_EQ(d[8], 12);
    EXPECT_EQ(d[11], 0x84);
    EXPECT_EQ(d[10], 0x02);
    for (int i = 12; i <= 15; ++i) EXPECT_EQ(d[i], 255) << i;

    // One output other than 255 is enough to turn function 12 into 14, the variable set with relay
    // outputs.
    model.MultiSetOutput[1] = 251;
    model.RxPriorityBoxClick(S::OutputCombo, 1);
    model.Compose(*record);
    EXPECT_EQ(d[8], 14);
    EXPECT_EQ(d[13], 251);
}

TEST_F(SensPriorityModelTest, SlotsFollowTheTypeAndThePanel) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 12, 2, 0x00});
    model.SensOnChange(0x01, 0x03, [](int32_t n) { return n == 2 ? std::string() : "state " + std::to_string(n); });
    // Type 0: slots 8, 4, 2, 1 on states 8, 4, 2, 1; only buttons 1 and 2 exist, state 2 has no text.
    EXPECT_FALSE(model.Slots[0].Visible);
    // State 4 is outside the button mask 0x03. State 2 is inside it, but its empty text hides slot
    // 2 as well.
    EXPECT_FALSE(model.Slots[1].Visible);
    EXPECT_FALSE(model.Slots[2].Visible);
    EXPECT_TRUE(model.Slots[3].Visible);
    EXPECT_EQ(model.Slots[3].Label, "state 1");
    // An analogue input offers every state.
    model.SensOnChange(0x101, 0x00, nullptr);
    for (const TPrioritySlot& s : model.Slots) EXPECT_TRUE(s.Visible);
    EXPECT_EQ(model.Slots[0].Label, "8");
}

// A template entry fills priorities, type and outputs in one step. Both priorities rise from 0 to
// 1, and the percent outputs make the composed function 13 where relay outputs give 14.
TEST_F(SensPriorityModelTest, TemplateOneOnPriorityZero) {
    Ctx().appModeFlags.DbgMode = true;
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 12, 0, 0x00});
    device->ChannelTypes.fill(3);  // dimmer channels: percent outputs
    // The channel types were changed after opening; this handler call lets the model take them in
    // before a template is chosen.
    model.RxPriorityBoxClick(S::None);
    SelectType(0x101248);
    EXPECT_EQ(model.RxPriority, 1);
    EXPECT_EQ(model.TxPriority, 1);
    EXPECT_EQ(model.TypeIndex, 0);
    EXPECT_EQ(model.MultiSetOutput, (std::array<int32_t, 4>{200, 0, 252, 100}));
    model.Compose(*record);
    const uint8_t* d = record->Data();
    EXPECT_EQ(d[8], 13);
    EXPECT_EQ(d[10], 0x01);
    EXPECT_EQ(d[11], 0x08 | 0x04 | 0x20 | 0x10);
    EXPECT_EQ((std::vector<uint8_t>{d[12], d[13], d[14], d[15]}), (std::vector<uint8_t>{200, 0, 252, 100}));

    // The separator applies nothing and leaves the first type selected.
    model.MultiSetOutput = {255, 255, 255, 255};
    SelectType(0xFF1248);
    EXPECT_EQ(model.TypeIndex, 0);
    EXPECT_EQ(model.MultiSetOutput[0], 255);
}

// Byte 10 is 0x35: priority 5 in the lower half, type 3 in the upper. Priority 12 then composes to
// 0x3C, with the type kept.
TEST_F(SensPriorityModelTest, VariableSetDeviceByteHoldsPriorityAndType) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 14, 6, 0x35, 0x11, 200, 0, 251, 255});
    EXPECT_EQ(model.RxPriority, 5);
    EXPECT_EQ(model.TypeIndex, 3);
    EXPECT_EQ(model.MultiSetOutput, (std::array<int32_t, 4>{200, 0, 251, 255}));
    model.SensOnChange(0x101, 0x00, nullptr);  // all four states available
    model.RxPriority = 12;
    model.Compose(*record);
    EXPECT_EQ(record->Data()[10], 0x3C);
    EXPECT_EQ(record->Data()[8], 14);
}

// Leaving the variable set drops its type from byte 10, so 0x35 becomes 5, and zeroes bytes 11 to
// 15, so no old slot data stays behind.
TEST_F(SensPriorityModelTest, SetAndClearClearsTheVariableSetBytes) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 14, 6, 0x35, 0x11, 200, 0, 251, 255});
    model.RxPrioritySetClrBox.Checked = true;
    model.RxPriorityBoxClick(S::SetClrBox);
    EXPECT_FALSE(model.RxPriorityMultiBox.Checked);
    model.EnableBox.Checked = false;
    model.ACKBox.Checked = true;
    model.Compose(*record);
    const uint8_t* d = record->Data();
    // The enable bit 0x80 is gone and the acknowledge bit 0x10 has been added.
    EXPECT_EQ(d[3], 0x10);
    EXPECT_EQ(d[7], 0xFF);  // the channels go together on this device: every box takes the first's state
    EXPECT_EQ(d[8], 6);
    EXPECT_EQ(d[10], 5);
    for (int i = 11; i <= 15; ++i) EXPECT_EQ(d[i], 0) << i;
}

// OK must be all or nothing: if the transmitter refuses, neither the bytes nor the state change,
// although the model already stands on function 6. The same model can then be confirmed again.
TEST_F(SensPriorityModelTest, RefusedTransmitterPartKeepsTheRecord) {
    OpenWith({0, 0, 0, 0x80, 0, 0, 0, 0x01, 5, 3, 0});
    auto transmitter = MakeFakeTransmitter();
    transmitter->Refuse = true;
    // A copy, not a pointer into the record, so that a change to the record would show.
    const std::vector<uint8_t> before(record->Data(), record->Data() + 16);
    model.RxPrioritySetClrBox.Checked = true;
    model.RxPriorityBoxClick(S::SetClrBox);
    EXPECT_EQ(model.OKButtonClick(*record, transmitter.get(), transmitter->Objects.get()), -1);
    EXPECT_EQ(std::vector<uint8_t>(record->Data(), record->Data() + 16), before);
    EXPECT_EQ(record->State, trsREAD);

    transmitter->Refuse = false;
    EXPECT_EQ(model.OKButtonClick(*record, transmitter.get(), transmitter->Objects.get()), 1);
    EXPECT_EQ(record->State, trsEDIT);
    EXPECT_EQ(record->Data()[8], 6);
    EXPECT_EQ(record->Data()[0], 0x41);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
