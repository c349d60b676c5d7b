// The floor-heating regulator's live state: the regulator bits of its relay, the sensors'
// readings with their flags, and which row of the state list each reading goes to.
#include "core/devices/datanode/fervo_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/element_fervo.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/sim/sim_fervo.h"
#include "tests/support/actor_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the text and row functions on bare objects whose state code and bytes are set by hand, and
// the choice of rows on whole regulators built from the simulator's channel lists. MemStateState
// decides whether the bytes in MemState count at all, so a test sets both. The English texts are
// loaded before each test because most expected strings are looked up by key, which checks the
// text that is chosen and not its wording.
class FervoStateTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementFervo> Regulator(bool second) {
        ActorDeviceSpec spec;
        spec.id = 0xB60000;
        spec.classType = ectFervo;
        // One flag picks both the firmware version and the channel list, so the two always belong
        // to the same generation.
        spec.fwVer = second ? 0x20 : 0x1F;
        spec.channels = SimFervo::Configs(second);
        return MakeActorDevice<TTOLKElementFervo>(spec);
    }
    static std::string T(const char* key) { return LngText(nullptr, key); }
    // The separator comes from the program context, so the expected number follows whatever
    // decimal sign is set there.
    static std::string Number(const char* whole, const char* fraction) {
        return std::string(whole) + Ctx().decimalSeparator + fraction;
    }
};

// The regulator's bits are in byte 4 and count only while MemStateState is 8. With 1 or 64 the
// same five bytes give nullopt, so an old state is not taken for a fresh one.
TEST_F(FervoStateTest, TheRegulatorStateIsOnlyAReadStateOfFiveBytes) {
    TTOLKObject relay;
    struct Case {
        int32_t state;
        Bytes bytes;
        std::optional<uint8_t> expected;
    };
    const Case cases[] = {
        {8, {0, 0, 0, 0, 0x09}, 0x09},
        {8, {0, 0, 0, 0}, std::nullopt},       // byte 4 missing
        {8, {0x01}, std::nullopt},
        {1, {0, 0, 0, 0, 0x09}, std::nullopt},  // a read still asked for
        {64, {0, 0, 0, 0, 0x09}, std::nullopt}, // a command pending
    };
    for (const Case& c : cases) {
        relay.MemStateState = c.state;
        relay.MemState = c.bytes;
        EXPECT_EQ(FervoRegState(relay), c.expected) << c.state << " with " << c.bytes.size() << " bytes";
    }
    // The names run from bit 6 down to bit 0. 0x09 is bits 3 and 0, RelayOut and RegOut; 0x72 is
    // bits 6, 5, 4 and 1, so FloorError, DutyCycle, OffRegOut and FloorOver.
    EXPECT_EQ(FervoRegStateText(0x09), "FervoState = 0x09 (FloorError=0, DutyCycle=0, OffRegOut=0, RelayOut=1, "
                                       "Offline=0, FloorOver=0, RegOut=1)");
    EXPECT_EQ(FervoRegStateText(0x72), "FervoState = 0x72 (FloorError=1, DutyCycle=1, OffRegOut=1, RelayOut=0, "
                                       "Offline=0, FloorOver=1, RegOut=0)");
}

// The required row follows bit 0 and the actual row bit 3, so the two may differ while the relay
// has yet to follow. Bit 1 overrides the actual row: 0x0B has bits 3, 1 and 0 set and reads as
// forced off although the relay bit is on.
TEST_F(FervoStateTest, TheRelayRowsTellWhatTheRegulatorWantsAndWhatTheRelayDoes) {
    struct Case {
        std::optional<uint8_t> state;
        const char* required;
        const char* actual;
    };
    const Case cases[] = {
        {0x00, "State/RelayOff", "State/RelayOff"},
        {0x01, "State/RelayOn", "State/RelayOff"},      // wanted, not yet switched
        {0x09, "State/RelayOn", "State/RelayOn"},
        {0x0B, "State/RelayOn", "State/RelayForcedOff"},  // the floor limit wins over the relay bit
        {0x08, "State/RelayOff", "State/RelayOn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FervoRelayRowText(nullptr, TFervoStateRow::RequiredRelay, c.state), T(c.required)) << int(*c.state);
        EXPECT_EQ(FervoRelayRowText(nullptr, TFervoStateRow::ActualRelay, c.state), T(c.actual)) << int(*c.state);
    }
    EXPECT_EQ(FervoRelayRowText(nullptr, TFervoStateRow::RequiredRelay, std::nullopt), "?");
    EXPECT_EQ(FervoRelayRowText(nullptr, TFervoStateRow::ActualRelay, std::nullopt), "?");
}

// A reading is one flag byte followed by a four-byte float, high byte first: 21.5 is 41 AC 00 00.
// The flags 0x22 raise both the sensor fault and the floor limit, and the row asked for decides
// which of them are told.
TEST_F(FervoStateTest, ASensorReadingCarriesItsFaultAndTheFloorItsLimit) {
    TTOLKObject sensor;
    sensor.MemStateState = 8;
    sensor.MemState = SimFervo::SensorState(0x22, 21.5F);
    const std::string value = Number("21", "5");
    EXPECT_EQ(FervoSensorRowText(nullptr, TFervoStateRow::FloorTemp, sensor),
              value + " \u00B0C " + T("FERVO/State/InvalidSensor") + " " + T("FERVO/State/FloorOverFlow"));
    EXPECT_EQ(FervoSensorRowText(nullptr, TFervoStateRow::AmbientTemp, sensor),
              value + " \u00B0C " + T("FERVO/State/InvalidSensor"))
        << "the limit is the floor's only";
    sensor.MemState = SimFervo::SensorState(0x00, 45.0F);
    EXPECT_EQ(FervoSensorRowText(nullptr, TFervoStateRow::AmbientRH, sensor), Number("45", "0") + " %");
    // The first cut lacks just the last byte of the float, so even a nearly whole reading shows
    // "?" and no number made from part of it.
    for (const Bytes& cut : {Bytes{0x00, 0x41, 0xAC, 0x00}, Bytes{0x00}, Bytes{}}) {
        sensor.MemState = cut;
        EXPECT_EQ(FervoSensorRowText(nullptr, TFervoStateRow::FloorTemp, sensor), "?") << cut.size();
    }
    sensor.MemState = SimFervo::SensorState(0x00, 45.0F);
    // The bytes are a whole reading again, so the state code alone turns the text into "?".
    sensor.MemStateState = 1;
    EXPECT_EQ(FervoSensorRowText(nullptr, TFervoStateRow::FloorTemp, sensor), "?") << "not read";
}

// The flag passed to FervoSensorRow decides the mapping: the floor sensor is object 3 in the first
// generation and object 1 in the second.
TEST_F(FervoStateTest, EachReadingGoesToTheRowOfItsGeneration) {
    auto first = Regulator(false);
    auto second = Regulator(true);
    EXPECT_EQ(FervoStateRows(false).size(), 5u);
    EXPECT_EQ(FervoStateRows(true), (std::vector<TFervoStateRow>{TFervoStateRow::RequiredRelay,
                                                                  TFervoStateRow::ActualRelay,
                                                                  TFervoStateRow::FloorTemp}));
    // Indexed by object: object 0 is the relay, which is no sensor and so has no row here.
    const std::optional<TFervoStateRow> firstRows[] = {std::nullopt, TFervoStateRow::AmbientTemp,
                                                       TFervoStateRow::AmbientRH, TFervoStateRow::FloorTemp};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FervoSensorRow(*first, *first->ObjectOfIndex(i), false), firstRows[i]) << i;
    EXPECT_EQ(FervoSensorRow(*second, *second->ObjectOfIndex(0), true), std::nullopt);
    EXPECT_EQ(FervoSensorRow(*second, *second->ObjectOfIndex(1), true), TFervoStateRow::FloorTemp);
    // A second-generation device has no ambient rows, whatever objects it reports.
    EXPECT_EQ(FervoSensorRow(*first, *first->ObjectOfIndex(1), true), TFervoStateRow::FloorTemp);
    EXPECT_EQ(FervoSensorRow(*first, *first->ObjectOfIndex(2), true), std::nullopt);
    EXPECT_EQ(FervoSensorRow(*first, *first->ObjectOfIndex(3), true), std::nullopt);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
