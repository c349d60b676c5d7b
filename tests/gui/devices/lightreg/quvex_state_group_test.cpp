// The four-channel regulator's device state and identification in its setup dialog offscreen:
// offline the read and identification controls do nothing; online the PIR marks, element errors
// and switch-off bar, the illuminance with its track, error and chosen sensor follow the objects'
// states on the state timer; identification queues its command on the first regulator, and the
// state bar turns red on an edit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/common/range_slider.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_state_group.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Expected texts come from the loaded language table, so the checks compare keys instead of fixed
// English wording.
QString L(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// Builds the light sensor's state as its object holds it: the status byte, the illuminance as a
// 24-bit float, then one closing zero, five bytes in all. A state cut shorter than this shows as
// "?".
Bytes LightState(uint8_t status, double lux) {
    Bytes s{status};
    for (uint8_t b : Float24Bytes(lux)) s.push_back(b);
    s.push_back(0);
    return s;
}

// Each test declares the device before the form, because the form works on a reference to it and
// reads its objects at later ticks; destruction in reverse order then removes the form first.
class QuvexStateGroupTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // PIR, a light sensor using sensor 1 (choice 2), two second-generation regulators; all read,
    // with the states a device reports: someone moving, 42 s to switching off, 40000 lx.
    static std::unique_ptr<TTOLKElementQuvex> Device() {
        // The order of the channels and states gives the object indexes used below: 0 is the PIR,
        // 1 the light sensor, 2 and 3 the regulators.
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(16, 0);
        Bytes reg(22, 0);
        reg[0] = 20;
        reg[1] = 0x80;
        spec.channels = {{67, 0x80, 0, 0, 0, 0, 0, 0}, {83, 0x82, 0, 0, 0, 0, 0, 0, 0}, reg, reg};
        // In the PIR's state 0x08 in the first byte is movement, 0x08 in the second is bright
        // light, and the last byte is the seconds left, here 42. The second byte also carries the
        // errors set in later tests: 0x10 for the first PIR element, 0x80 for a missing light
        // sensor.
        spec.states = {{0x08, 0x08, 10, 169, 0, 42}, LightState(0x70, 40000), {0}, {0}};
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        return device;
    }
};

TEST_F(QuvexStateGroupTest, OfflineTheReadAndIdentificationDoNothing) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, false, 150);
    form.show();
    TQuvexStateGroup& state = *form.StatePart;
    EXPECT_FALSE(form.IdentGroup->isEnabled());
    EXPECT_FALSE(form.ReadStateButton->isEnabled());
    // The handlers are called directly, since a click on a disabled button would never reach them;
    // this proves that they refuse by themselves.
    form.ReadStateButtonClick();
    state.ControlGoButtonClick(TQuvexControl::IdentGo);
    state.ControlGoButtonClick(TQuvexControl::IdentStop);
    TestCtx().clock->Advance(5000);
    form.StateGrafikaTimerTimer();
    EXPECT_FALSE(form.ReadStateButton->isEnabled()) << "the timer never enables it offline";
    // A queued identification would leave bytes in CMD and turn the regulator's MemStateState to
    // 64, so an empty CMD and an 8 on every object show that nothing was asked.
    for (const TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
        EXPECT_TRUE(o->CMD.empty()) << o->Index;
        EXPECT_EQ(o->MemStateState, 8) << o->Index;
    }
    // The PIR's state still holds 42 s, so it is being offline that hides the bar.
    EXPECT_FALSE(state.PirTimerBar->isVisible()) << "no countdown offline";
    EXPECT_EQ(state.PirMark->text(), L("State/PIROn")) << "the states held are shown all the same";
    EXPECT_EQ(form.StateLabel->text(), L("Base/State/OldStates"));
}

TEST_F(QuvexStateGroupTest, StatesShowOnTheTimerAndFollowTheDevice) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, true, 0);
    form.show();
    TQuvexStateGroup& state = *form.StatePart;
    EXPECT_EQ(form.DeviceStateGroup->title(), L("Config/StateControl"));
    EXPECT_TRUE(form.DeviceStateGroup->isVisible());
    EXPECT_TRUE(form.IdentGroup->isEnabled());
    EXPECT_EQ(state.PirMark->text(), L("State/PIROn"));
    EXPECT_EQ(state.PirLightMark->text(), L("State/PIRLightHigh"));
    EXPECT_TRUE(state.PirTimerBar->isVisible());
    EXPECT_EQ(state.PirTimerBar->value(), 42);
    EXPECT_EQ(state.PirTimerBar->toolTip(), "~ 42 s");
    // The 40000 lx held are above what the label spells out, so it shows the limit with a "greater
    // than" sign.
    EXPECT_EQ(state.LightValueLabel->text(), "> 32000 lx");
    EXPECT_EQ(state.LightTrack->value(), 248);
    EXPECT_EQ(state.LightTrack->SelEnd(), 248);
    EXPECT_TRUE(state.LightTrack->isVisible());
    EXPECT_FALSE(state.LightErrLabel->isVisible());
    EXPECT_TRUE(state.LightSensorLabel->isVisible());
    // The light sensor's second channel byte, 0x82, is choice 2, which stands for sensor 1.
    EXPECT_EQ(state.LightSensorLabel->text(), "LS1");
    CheckPicture(form, "quvex_state.png");

    // The device reports the first PIR element's error and no light sensor, nobody moving.
    device->ObjectOfIndex(0)->MemState = {0x00, 0x10, 10, 169, 0, 42};
    // Nothing here notifies the form: the new state and its time are written straight into the
    // object, and the next call of the timer handler must pick them up.
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    device->ObjectOfIndex(1)->MemState = LightState(0x80, 388);
    device->ObjectOfIndex(1)->MemStateTime = 46000.5;
    form.StateGrafikaTimerTimer();
    EXPECT_EQ(state.PirMark->text(), L("State/PIROff"));
    EXPECT_EQ(state.PirLightMark->text(), L("State/PIRLightLow"));
    EXPECT_TRUE(state.PirErrLabels[0]->isVisible());
    EXPECT_FALSE(state.PirErrLabels[1]->isVisible());
    // The count is still 42, so only the error can have hidden the bar.
    EXPECT_FALSE(state.PirTimerBar->isVisible()) << "hidden under the first element's error";
    EXPECT_TRUE(state.LightErrLabel->isVisible());
    EXPECT_FALSE(state.LightTrack->isVisible());
    // The error takes away the track but not the number, which is still read from the state.
    EXPECT_EQ(state.LightValueLabel->text(), "388 lx");

    // The PIR has no sensor: the light sensor's error shows though its own status is good.
    device->ObjectOfIndex(0)->MemState = {0x00, 0x80, 10, 169, 0, 0};
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    device->ObjectOfIndex(1)->MemState = LightState(0x70, 388);
    device->ObjectOfIndex(1)->MemStateTime = 46000.5;
    form.StateGrafikaTimerTimer();
    EXPECT_TRUE(state.LightErrLabel->isVisible());
    // No element error is set any more; the bar stays hidden because the last byte is now 0.
    EXPECT_FALSE(state.PirTimerBar->isVisible()) << "nothing to count down";
    // Only the PIR's 0x80 is cleared and the light sensor's object is left alone, so the error and
    // the track must follow the PIR's state too.
    device->ObjectOfIndex(0)->MemState = {0x00, 0x00, 10, 169, 0, 0};
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    form.StateGrafikaTimerTimer();
    EXPECT_FALSE(state.LightErrLabel->isVisible());
    EXPECT_TRUE(state.LightTrack->isVisible());
}

TEST_F(QuvexStateGroupTest, WithoutStatesTheGroupSaysItDoesNotKnow) {
    auto device = Device();
    // One byte is too short for a PIR state: although 0x08 would mean movement, the mark must not
    // trust it. The light state below lacks its fifth byte. Both are set before the form is built,
    // so its first display is what is checked.
    device->ObjectOfIndex(0)->MemState = {0x08};
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    device->ObjectOfIndex(1)->MemState = {0x70, 0, 0, 0};
    device->ObjectOfIndex(1)->MemStateTime = 46000.5;
    TQuvexSetupForm form(nullptr, *device, true, 0);
    form.show();
    TQuvexStateGroup& state = *form.StatePart;
    EXPECT_EQ(state.PirMark->text(), "?");
    EXPECT_EQ(state.PirLightMark->text(), "?");
    EXPECT_EQ(state.LightValueLabel->text(), "?");
    EXPECT_FALSE(state.PirTimerBar->isVisible());
    EXPECT_FALSE(state.LightSensorLabel->isVisible());
}

TEST_F(QuvexStateGroupTest, IdentificationQueuesOnTheFirstRegulator) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, true, 0);
    int sent = 0;
    TQuvexSetupForm::Chain(form.Hooks.CommandSent, [&sent] { ++sent; });
    form.show();
    TQuvexStateGroup& state = *form.StatePart;
    EXPECT_EQ(form.IdentGroup->title(), L("Regli/State/Identification"));
    EXPECT_EQ(state.IdentTimeCombo->currentText(), "10 s");
    state.IdentTimeCombo->setCurrentText("120 s");
    state.IdentGoBitBtn->click();
    TTOLKObject& regulator = *device->ObjectOfIndex(2);
    // The last byte is the chosen time in seconds: 0x78 is 120, 0x0A is 10, and 0x00 stops the
    // identification.
    EXPECT_EQ(regulator.CMD, (Bytes{0x02, 0xFD, 0x78}));
    EXPECT_EQ(regulator.MemStateState, 64);
    // The entry has the regulator's object index. Back at 0, it makes the state be read again.
    EXPECT_EQ(form.model.ReadStateStable[2], 0);
    EXPECT_EQ(sent, 1);

    // Index -1 leaves the combo box without a selection, so its text is empty and the handler has
    // to fall back to a time of its own.
    state.IdentTimeCombo->setCurrentIndex(-1);
    state.IdentGoBitBtn->click();
    EXPECT_EQ(regulator.CMD, (Bytes{0x02, 0xFD, 0x0A})) << "no time chosen: 10 s";
    state.IdentStopBitBtn->click();
    // Each click replaces the command still waiting in CMD, so the stop does not queue behind the
    // start.
    EXPECT_EQ(regulator.CMD, (Bytes{0x02, 0xFD, 0x00}));
    EXPECT_EQ(form.model.LastCmd, (Bytes{0x02, 0xFD, 0x00}));
    EXPECT_EQ(sent, 3);
    EXPECT_TRUE(device->ObjectOfIndex(0)->CMD.empty());
}

TEST_F(QuvexStateGroupTest, StateBarRedOnAnEditYellowBeforeTheFirstStableTickPlainAfter) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, true, 150);
    form.show();
    EXPECT_EQ(form.StateLabel->text(), L("Base/State/OldStates"));
    // With every object at 8 and 3001 ms gone by, the next tick counts the states as current and
    // empties the label.
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateState = 8;
    TestCtx().clock->Advance(3001);
    form.StateGrafikaTimerTimer();
    EXPECT_TRUE(form.StateLabel->text().isEmpty());
    // The edit flag is set directly in the model; the label changes only through the tick that
    // follows, with no time passing between.
    form.model.ChangeObjLight = true;
    form.StateGrafikaTimerTimer();
    EXPECT_EQ(form.StateLabel->text(), L("State/DifferentSettings"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
