// What the four-channel regulator's state group shows of the PIR and light-sensor states: the
// marks, the element errors and the switch-off countdown with its hint by the device's
// generation; the illuminance text and track, the light error from the status byte (never from
// the illuminance's top byte) or from the PIR, and the chosen sensor.
#include "core/devices/lightreg/quvex_state_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/device_floats.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using Colour = TLuvo2StateColour;

// Status byte, the illuminance, one byte more.
Bytes LightState(uint8_t status, double lux) {
    Bytes s{status};
    for (uint8_t b : Float24Bytes(lux)) s.push_back(b);
    // This last byte keeps the state long enough to be shown: the view rejects a state of only
    // four bytes, as the end of the illuminance test checks.
    s.push_back(0);
    return s;
}

// The tests put a state straight into an object's MemState and MemStateTime and then ask the view
// functions what they would show, so no read or poll is involved. Model fields such as Regli2Used
// are overwritten after Load to choose the device generation.
class QuvexStateViewTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // PIR, light sensor (sensor choice in configuration byte 1) and one regulator.
    static std::unique_ptr<TTOLKElementQuvex> Device(uint8_t lightCfg1 = 0x80) {
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(16, 0);
        // The order fixes the indexes used below: 0 is the PIR, 1 the light sensor, 2 the
        // regulator, whose 22 bytes are zero except for the type set on the next line.
        spec.channels = {{67, 0x80, 0, 0, 0, 0, 0, 0}, {83, lightCfg1, 0, 0, 0, 0, 0, 0, 0}, Bytes(22, 0)};
        spec.channels[2][0] = 20;
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        return device;
    }
    // Expected texts come from the same language table as the view's, so the comparison checks
    // which key was chosen, not its wording.
    static std::string L(const char* key) { return LngText(nullptr, key); }
};

// Runs one PIR state per case through the view, then checks separately that the RL feature alone
// switches the countdown to seconds, and that a one-byte state or a null object gives an invalid
// view.
TEST_F(QuvexStateViewTest, PirMarksErrorsAndTheSwitchOffCountdown) {
    struct Case {
        const char* name;
        Bytes state;
        bool seconds;  // a second-generation device (Regli2Used) or one with RL
        bool online;
        Colour pir;
        const char* pirKey;
        Colour light;
        // One flag for each of bits 4, 5 and 6 of state byte 1: 0x10 sets the first, and 0x60
        // (0x20 + 0x40) the second and third. Bit 7 is not among them; it sets the sensor fault.
        std::array<bool, 3> errors;
        bool fault;
        // The bar hides offline, at 0, without byte 5 and on the first element's error, but not on
        // the other errors or a sensor fault.
        bool timerShown;
        // Value and hint do not depend on the bar being shown: the offline case hides it and still
        // expects 42 and "~ 42 s".
        int32_t timer;
        std::string hint;
    };
    // Bit 3 of byte 0 means motion (red), bit 3 of byte 1 a high light level (blue), and byte 5 is
    // the countdown. Counted in seconds, 42 reads "~ 42 s" and 255 "> 254 s". As a table code the
    // same byte means something else: 12 reads "~ 15 s" and 255 "~ 6300 s".
    const Case cases[] = {
        {"moving, light high, 42 s", {0x08, 0x08, 10, 169, 0, 42}, true, true, Colour::Red, "State/PIROn",
         Colour::Blue, {}, false, true, 42, "~ 42 s"},
        {"255 counts as more", {0x00, 0x00, 0, 0, 0, 255}, true, true, Colour::Green, "State/PIROff",
         Colour::Yellow, {}, false, true, 255, "> 254 s"},
        {"a table code without seconds", {0x08, 0x00, 0, 0, 0, 12}, false, true, Colour::Red, "State/PIROn",
         Colour::Yellow, {}, false, true, 12, "~ 15 s"},
        {"255 as a table code", {0x08, 0x00, 0, 0, 0, 255}, false, true, Colour::Red, "State/PIROn",
         Colour::Yellow, {}, false, true, 255, "~ 6300 s"},
        {"the first element's error hides the bar", {0x08, 0x10, 0, 0, 0, 42}, true, true, Colour::Red,
         "State/PIROn", Colour::Yellow, {true, false, false}, false, false, 42, "~ 42 s"},
        {"other errors each show, the bar stays", {0x00, 0x60, 0, 0, 0, 42}, true, true, Colour::Green,
         "State/PIROff", Colour::Yellow, {false, true, true}, false, true, 42, "~ 42 s"},
        {"no sensor", {0x00, 0x80, 0, 0, 0, 42}, true, true, Colour::Green, "State/PIROff", Colour::Yellow, {}, true,
         true, 42, "~ 42 s"},
        {"offline the bar hides", {0x08, 0x08, 0, 0, 0, 42}, true, false, Colour::Red, "State/PIROn", Colour::Blue, {},
         false, false, 42, "~ 42 s"},
        {"0 is off", {0x08, 0x08, 0, 0, 0, 0}, true, true, Colour::Red, "State/PIROn", Colour::Blue, {}, false, false,
         0, ""},
        {"no byte 5", {0x08, 0x08}, true, true, Colour::Red, "State/PIROn", Colour::Blue, {}, false, false, 0, ""},
    };
    auto device = Device();
    for (const Case& c : cases) {
        TQuvexSetupModel m;
        m.Load(*device, c.online, 0);
        // In the seconds cases no feature bit is set, so Regli2Used alone must be enough. In the
        // table cases each bit except lf2RL is set, which shows that no other feature switches the
        // countdown to seconds.
        m.DeviceFeatures = c.seconds ? 0 : 0xFFFFFFFFu & ~lf2RL;
        m.Regli2Used = c.seconds;
        device->ObjectOfIndex(0)->MemState = c.state;
        device->ObjectOfIndex(0)->MemStateTime = 46000.5;
        const TQuvexPirStateView v = QuvexPirStateView(m, device->ObjectOfIndex(0));
        // The two-byte case must pass here as well: two bytes are enough for the marks, and only
        // the countdown is missing.
        ASSERT_TRUE(v.Valid) << c.name;
        EXPECT_EQ(v.PirColour, c.pir) << c.name;
        EXPECT_EQ(v.PirText, L(c.pirKey)) << c.name;
        EXPECT_EQ(v.LightColour, c.light) << c.name;
        EXPECT_EQ(v.ElementError, c.errors) << c.name;
        EXPECT_EQ(v.SensorFault, c.fault) << c.name;
        EXPECT_EQ(v.TimerShown, c.timerShown) << c.name;
        EXPECT_EQ(v.TimerValue, c.timer) << c.name;
        EXPECT_EQ(v.TimerHint, c.hint) << c.name;
    }
    TQuvexSetupModel m;
    m.Load(*device, true, 0);
    // The opposite mix to the loop: RL is set and Regli2Used is off, and 255 must still read as
    // seconds instead of "~ 6300 s".
    m.DeviceFeatures = lf2RL;
    m.Regli2Used = false;
    device->ObjectOfIndex(0)->MemState = {0x00, 0x00, 0, 0, 0, 255};
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    EXPECT_EQ(QuvexPirStateView(m, device->ObjectOfIndex(0)).TimerHint, "> 254 s") << "RL counts in seconds too";
    device->ObjectOfIndex(0)->MemState = {0x08};
    device->ObjectOfIndex(0)->MemStateTime = 46000.5;
    EXPECT_FALSE(QuvexPirStateView(m, device->ObjectOfIndex(0)).Valid) << "one byte shows nothing";
    EXPECT_FALSE(QuvexPirStateView(m, nullptr).Valid);
}

TEST_F(QuvexStateViewTest, IlluminanceTextAndTrack) {
    struct Case {
        double lux;
        std::string text;
        int32_t track;
    };
    // Small values keep two decimals (5.5 reads "5.50 lx") and large ones none. The text limit
    // includes 32000 itself. The track ends earlier, at 248 (0xF8), which is 1.5 x 8192 = 12288,
    // so 12288, 32000 and 40000 all share that position.
    const Case cases[] = {
        {388, "388 lx", 0xA9},  // 1.5 x 256 = 384 < 388 <= 1.5625 x 256 = 400
        {40000, "> 32000 lx", 248},
        {32000, "> 32000 lx", 248},
        {12288, "12288 lx", 248},
        {0, "0.00 lx", 1},  // the device float has no 0: its smallest value lies above code 0
        {5.5, "5.50 lx", 0x46},  // 1.375 x 4 = 5.5 exactly
    };
    auto device = Device();
    TQuvexSetupModel m;
    m.Load(*device, true, 0);
    for (const Case& c : cases) {
        // Status 0x70 has bits 4..6 set, and the checks below expect no error from them.
        device->ObjectOfIndex(1)->MemState = LightState(0x70, c.lux);
        device->ObjectOfIndex(1)->MemStateTime = 46000.5;
        const TQuvexLightStateView v = QuvexLightStateView(m, device->ObjectOfIndex(1), false);
        ASSERT_TRUE(v.Valid) << c.lux;
        EXPECT_EQ(v.ValueText, c.text) << c.lux;
        EXPECT_EQ(v.Track, c.track) << c.lux;
        EXPECT_TRUE(v.TrackShown) << c.lux;
        EXPECT_FALSE(v.ErrorShown) << c.lux;
        // The track's code must reach the value, except above the end of the track, where reaching
        // code 248 is enough.
        EXPECT_GE(ByteFloatToFloat(v.Track), std::min(v.Value, ByteFloatToFloat(248))) << c.lux;
        if (v.Track > 0 && v.Track < 248) {
            // The next lower code must fall short, which makes the track the smallest code that
            // reaches the value: for 388, 0xA8 gives 384 and 0xA9 gives 400.
            EXPECT_LT(ByteFloatToFloat(v.Track - 1), v.Value) << c.lux;
        }
    }
    device->ObjectOfIndex(1)->MemState = {0x70, 0, 0, 0};
    device->ObjectOfIndex(1)->MemStateTime = 46000.5;
    EXPECT_FALSE(QuvexLightStateView(m, device->ObjectOfIndex(1), false).Valid) << "four bytes show nothing";
}

// The light error has two sources, bit 7 of the light sensor's own status byte and the fault flag
// the caller passes on from the PIR; either one is enough.
TEST_F(QuvexStateViewTest, LightErrorComesFromTheStatusByteOrThePir) {
    struct Case {
        const char* name;
        Bytes state;
        bool pirFault;
        bool error;
        int32_t code;
    };
    // 0x75 splits into bits 4..6, which raise no error here, and the low four bits, which give
    // state code 5. Only 0x80 in the status byte counts as a missing sensor.
    const Case cases[] = {
        {"no sensor in the status byte", LightState(0x80, 388), false, true, 0},
        {"status bits 0..3 are the state code", LightState(0x75, 388), false, false, 5},
        // The illuminance's top byte has bits 4..6 set for these values: they are no errors.
        {"a large positive illuminance", LightState(0x00, 30000), false, false, 0},
        {"a small positive illuminance", LightState(0x00, 0.3), false, false, 0},
        {"the PIR has no sensor", LightState(0x70, 388), true, true, 0},
    };
    auto device = Device();
    TQuvexSetupModel m;
    m.Load(*device, true, 0);
    for (const Case& c : cases) {
        device->ObjectOfIndex(1)->MemState = c.state;
        device->ObjectOfIndex(1)->MemStateTime = 46000.5;
        const TQuvexLightStateView v = QuvexLightStateView(m, device->ObjectOfIndex(1), c.pirFault);
        EXPECT_EQ(v.ErrorShown, c.error) << c.name;
        // The track and the error exclude each other, so exactly one of them is shown in each
        // case.
        EXPECT_EQ(v.TrackShown, !c.error) << c.name;
        // NoSensor follows the status byte alone: in the last case the PIR's fault shows the error
        // while NoSensor stays false.
        EXPECT_EQ(v.NoSensor, (c.state[0] & 0x80) != 0) << c.name;
        EXPECT_EQ(v.StateCode, c.code) << c.name;
    }
}

TEST_F(QuvexStateViewTest, ChosenSensorIsNamedOnlyOnSecondGenerationDevices) {
    struct Case {
        uint8_t cfg1;
        bool regli2;
        std::string text;
    };
    // The low bits of configuration byte 1 hold the choice counted from 1, with 0 for none: 0x81
    // is LS0, 0x82 LS1, 0x83 LS2 and 0x80 gives no text. The last case repeats 0x82 with
    // Regli2Used off and expects an empty text.
    for (const Case& c : {Case{0x82, true, "LS1"}, Case{0x81, true, "LS0"}, Case{0x83, true, "LS2"}, Case{0x80, true, ""},
                         Case{0x82, false, ""}}) {
        // A new device for each case, because the sensor choice is part of the configuration it is
        // built with; the light state stays the same throughout.
        auto device = Device(c.cfg1);
        TQuvexSetupModel m;
        m.Load(*device, true, 0);
        m.Regli2Used = c.regli2;
        device->ObjectOfIndex(1)->MemState = LightState(0x70, 388);
        device->ObjectOfIndex(1)->MemStateTime = 46000.5;
        EXPECT_EQ(QuvexLightStateView(m, device->ObjectOfIndex(1), false).SensorText, c.text)
            << int{c.cfg1} << c.regli2;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
