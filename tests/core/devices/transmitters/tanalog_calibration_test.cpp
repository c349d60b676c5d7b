// Calibration of an analog input channel: the service memory, the value and coefficient
// arithmetic, the reference points and how the project keeps them. Expected numbers were
// worked out apart from the code, from the formulas of the calibration.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/element_xml.h"
#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/devices/transmitters/tanalog_calibration_data.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// C0 to C5 can be worked out from reference points. The last two entries have no candidates, so a
// new set takes them from the device.
const TTAnalogCoefficients kFactory = {0xD337, 0x1011, 0xD339, 0xD201, 0x42EF, 0x8888, 0x0100, 0x0100};

// A channel whose service memory holds the factory coefficients; model on object 0.
class TAnalogCalibrationTest : public ::testing::Test {
protected:
    std::unique_ptr<TTOLKElementTANALOG> e = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    TTAnalogCalibration cal{e.get(), channel};

    // The coefficients are written here by hand at bytes 64 to 79 and not through
    // LoadFactoryCoefficients, so that method can be checked on its own further down.
    void SetUp() override {
        channel->ObjType = 84;
        channel->MemSlaveData.assign(256, 0);
        SetWord(0, 49273);  // U_hi
        SetWord(2, 65535);  // U_lo
        SetWord(4, 49431);  // U_in
        for (int i = 0; i < 8; ++i) SetWord(64 + 2 * i, static_cast<uint16_t>(kFactory[static_cast<size_t>(i)]));
    }

    void SetWord(size_t at, uint16_t value) {
        channel->MemSlaveData[at] = static_cast<uint8_t>(value);
        channel->MemSlaveData[at + 1] = static_cast<uint8_t>(value >> 8);
    }

    // The factory coefficients as the device's.
    void DeviceSetFactory() { ASSERT_EQ(cal.ReadDeviceCoefficients(), 0); }

    // Fills a point directly in stored units. Unlike AddRefPoint it converts nothing, takes no
    // slot and starts no recalculation, which lets a single point be tested alone.
    static TTAnalogTestPoint Point(int32_t kind, int32_t setup, int32_t ref, int32_t ref2, TTAnalogRaw raw) {
        TTAnalogTestPoint p;
        p.Kind = kind;
        p.Setup = setup;
        p.Ref = ref;
        p.Ref2 = ref2;
        p.Raw = raw;
        return p;
    }
};

// Bytes are joined low byte first. Size 0 reads nothing and returns 256 as long as the offset is
// not past the end, so offset 256 still passes and 257 fails. Failure is -1, which four bytes of
// $FF would give as well: a caller reading four bytes cannot tell them apart.
TEST_F(TAnalogCalibrationTest, ReadSlaveValue) {
    channel->MemSlaveData[100] = 0x11;
    channel->MemSlaveData[101] = 0x22;
    channel->MemSlaveData[102] = 0x33;
    channel->MemSlaveData[103] = 0x84;
    const struct {
        int32_t offset;
        int32_t size;
        int32_t value;
    } cases[] = {{100, 0, 256},       {100, 1, 0x11},   {100, 2, 0x2211}, {100, 3, 0x332211},
                 {100, 4, static_cast<int32_t>(0x84332211u)}, {100, 5, -1},  {255, 1, 0},
                 {255, 2, -1},        {256, 0, 256},    {257, 0, -1},     {-1, 1, -1}, {0, -1, -1}};
    for (const auto& c : cases) EXPECT_EQ(cal.ReadSlaveValue(c.offset, c.size), c.value) << c.offset << "/" << c.size;

    channel->MemSlaveData.resize(255);
    EXPECT_EQ(cal.ReadSlaveValue(0, 1), -1) << "a service memory has 256 bytes";
    channel->MemSlaveData.resize(256);
    // Both the element and the channel must be given; a missing one is reported as -1 even though
    // the memory is there.
    EXPECT_EQ(TTAnalogCalibration(nullptr, channel).ReadSlaveValue(0, 1), -1);
    EXPECT_EQ(TTAnalogCalibration(e.get(), nullptr).ReadSlaveValue(0, 1), -1);
}

TEST_F(TAnalogCalibrationTest, DeviceCoefficientsAndCurrentValues) {
    DeviceSetFactory();
    EXPECT_EQ(cal.CalibData.DeviceSet, kFactory);
    EXPECT_EQ(cal.CalibData.Raw, (TTAnalogRaw{49273, 65535, 49431, 0}));
    // U_in: 49431 x 54071 shr 16 = 40783. The current uses one more bit: 65535 x 4113 shr 15 =
    // 8225. R is 65535 because the calibrated U_hi, 40654, is below U_in; Rt is 65535 because its
    // result of about 69046 does not fit in 16 bits.
    EXPECT_EQ(cal.CalibData.ValuesDevice, (TTAnalogValues{40783, 8225, 40654, 53760, 65535, 65535}));
    // With zero coefficients both voltage spans are empty, and a resistance over an empty span is
    // 65535 and not 0.
    EXPECT_EQ(cal.CalibData.ValuesNew, (TTAnalogValues{0, 0, 0, 0, 65535, 65535})) << "no new set yet";
    EXPECT_FALSE(cal.ReferenceVoltage()) << "no reference reading yet";
    // ReferenceVoltage takes the word from the memory at each call, so no new
    // ReadDeviceCoefficients is needed. (2^24 - 1) div 4096 = 4095 steps.
    SetWord(6, 0x1000);
    ASSERT_TRUE(cal.ReferenceVoltage());
    EXPECT_NEAR(*cal.ReferenceVoltage(), 4095 * 0.00029882812, 1e-12);

    channel->MemSlaveData.clear();
    // A fresh object, because cal already holds the factory set and could not show that a failed
    // read leaves the set at zero.
    TTAnalogCalibration empty(e.get(), channel);
    EXPECT_EQ(empty.ReadDeviceCoefficients(), -1);
    EXPECT_EQ(empty.CalibData.DeviceSet, TTAnalogCoefficients{});
    EXPECT_FALSE(empty.ReferenceVoltage());
}

TEST_F(TAnalogCalibrationTest, InputValues) {
    // C4 and C5 count as over range from these values on, whatever the readings are; the next line
    // is one step below each, where the resistances are calculated normally.
    const TTAnalogCoefficients limitC4C5 = {0xD337, 0x1011, 0xD339, 0xD201, 0xCCCC, 0xDE9C, 0, 0};
    const TTAnalogCoefficients belowC4C5 = {0xD337, 0x1011, 0xD339, 0xD201, 0xCCCB, 0xDE9B, 0, 0};
    // $8000 halves a reading, 1000 to 500, so U_hi equals U_in exactly and R has no span. C3 is 0,
    // so Rt has a span but no voltage and comes out as 0.
    const TTAnalogCoefficients span = {0x8000, 0, 0x8000, 0, 0x4000, 0x4000, 0, 0};
    // Highest input everywhere: 65535 x 65535 shr 16 = 65534 fits, while the current's shr 15
    // gives 131068 and has to be held at 65535.
    const TTAnalogCoefficients all = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const struct {
        const char* what;
        TTAnalogRaw raw;
        TTAnalogCoefficients c;
        bool ulow;
        TTAnalogValues values;
    } cases[] = {
        {"U_hi below U_in: R over range", {49273, 65535, 49431, 0}, kFactory, true, {40783, 8225, 40654, 53760, 65535, 65535}},
        {"a resistance", {52255, 15274, 3784, 0}, kFactory, true, {3122, 1917, 43114, 12529, 2675, 10952}},
        {"current through U_in", {52255, 15274, 3784, 0}, kFactory, false, {3122, 1899, 43114, 12529, 2675, 10952}},
        {"C4 and C5 at their limits", {52255, 15274, 3784, 0}, limitC4C5, true, {3122, 1917, 43114, 12529, 65535, 65535}},
        {"C4 and C5 below their limits", {52255, 15274, 3784, 0}, belowC4C5, true, {3122, 1917, 43114, 12529, 8185, 17857}},
        {"zero span", {1000, 1000, 1000, 0}, span, true, {500, 0, 500, 0, 65535, 0}},
        {"U_lo / 4 above U_hi: Rt over range", {100, 60000, 50, 0}, kFactory, true, {41, 7531, 82, 49219, 34270, 65535}},
        {"everything at full scale", {0xFFFF, 0xFFFF, 0xFFFF, 0}, all, true, {65534, 65535, 65534, 65534, 65535, 65535}},
    };
    for (const auto& c : cases) {
        // Set for each case, since the switch stays in cal. When false, the current is taken from
        // U_in times 4, which gives 1899 and not 1917 for the resistance readings.
        cal.UlowOnInput = c.ulow;
        EXPECT_EQ(cal.CalcInputValues(c.raw, c.c), c.values) << c.what;
    }
}

TEST_F(TAnalogCalibrationTest, CandidatesOfSinglePoints) {
    const struct {
        const char* what;
        TTAnalogTestPoint point;
        bool ulow;
        // Reference x 65537 / reading, cut to a whole number: 40672 x 65537 / 49431 = 53924. The
        // product passes 2^31, hence the unsigned constants in the table. For U_lo the voltage
        // counts in quarter steps: 8192 x 4 = 32768, and 32768 x 65537 / 40000 = 53687. A 0 means
        // no candidate.
        std::array<int32_t, 6> candidates;
        // The reference behind each candidate in that coefficient's own scale, or -1 where none
        // applies. A voltmeter reading of 12517 serves C3 as it is and C0 divided by 4, 3129; 2760
        // for C4 becomes 11040 for C5. A current without the load keeps its reference although its
        // candidate is 0.
        std::array<int32_t, 6> refUsed;
    } cases[] = {
        {"first demonstration row", Point(1, 0x01, 40672, 0, {49273, 65535, 49431, 0}), true,
         {40672 * 65537u / 49431, 0, 40672 * 65537u / 49273, 0, 0, 0}, {40672, -1, 40672, -1, -1, -1}},
        {"voltage with the pull-up switched in", Point(1, 0x41, 40672, 0, {49273, 65535, 49431, 0}), true,
         {0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}},
        {"voltage low enough for U_lo", Point(1, 0x01, 8192, 0, {9930, 40000, 9960, 0}), true,
         {53903, 0, 54066, 53687, 0, 0}, {8192, -1, 8192, 32768, -1, -1}},
        {"resistance with a voltmeter", Point(0x13, 0x43, 2760, 12517, {52255, 15274, 3784, 0}), true,
         {54197, 0, 0, 53707, 17677, 35230}, {3129, -1, -1, 12517, 2760, 11040}},
        {"resistance alone", Point(3, 0x43, 2000, 0, {52255, 10000, 3000, 0}), true,
         {0, 0, 0, 0, 16420, 40047}, {-1, -1, -1, -1, 2000, 8000}},
        {"current on U_lo", Point(2, 0x82, 8192, 0, {0, 60000, 16000, 0}), true,
         {0, 4473, 0, 0, 0, 0}, {-1, 8192, -1, -1, -1, -1}},
        {"current on U_in", Point(2, 0x82, 8192, 0, {0, 60000, 16000, 0}), false,
         {0, 4194, 0, 0, 0, 0}, {-1, 8192, -1, -1, -1, -1}},
        {"current without the load", Point(2, 0x02, 8192, 0, {0, 60000, 16000, 0}), true,
         {0, 0, 0, 0, 0, 0}, {-1, 8192, -1, -1, -1, -1}},
        {"readings out of their windows", Point(0x13, 0x43, 2760, 12517, {0xFFF0, 0xFFF0, 16, 0}), true,
         {0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}},
        {"a free slot", Point(-1, 0x01, 40672, 40000, {49273, 30000, 49431, 0}), true,
         {0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        // A copy, because CalcCandidates writes its results into the point and the table is const.
        TTAnalogTestPoint p = c.point;
        cal.UlowOnInput = c.ulow;
        // The set matters for resistances: C4 and C5 are derived from voltages calibrated with the
        // C0 to C3 given here. For C4: 2760 x (43114 - 3122) / (2 x 3122) = 17677.
        cal.CalcCandidates(p, kFactory);
        EXPECT_EQ(p.Candidates, c.candidates) << c.what;
        EXPECT_EQ(p.RefUsed, c.refUsed) << c.what;
    }
}

TEST_F(TAnalogCalibrationTest, WithoutPointsTheNewSetIsTheDevicesSet) {
    DeviceSetFactory();
    // Junk values, so that the test fails if RecalcCoefficients merely leaves the new set alone.
    cal.CalibData.NewSet = {1, 2, 3, 4, 5, 6, 7, 8};
    cal.RecalcCoefficients();
    EXPECT_EQ(cal.CalibData.NewSet, kFactory);
}

TEST_F(TAnalogCalibrationTest, DemonstrationPointsGiveTheFactorySet) {
    DeviceSetFactory();
    cal.AddDemoPoints();
    // Each new coefficient is the mean of its candidates, cut to a whole number, and zeros are
    // left out: C2 = (54096 + 54070 + 54053) / 3 = 54073 = $D339. No point gives a C1 candidate,
    // so C1 is the device's.
    EXPECT_EQ(cal.CalibData.NewSet, kFactory);
    const std::array<int32_t, 6> candidates[13] = {
        {53924, 0, 54096, 0, 0, 0},         {53892, 0, 54070, 0, 0, 0},         {53872, 0, 54053, 0, 0, 0},
        {54197, 0, 0, 53707, 17677, 35230}, {54191, 0, 0, 53740, 17646, 35193}, {54190, 0, 0, 53757, 17612, 35130},
        {54283, 0, 0, 53836, 17568, 35037}, {54202, 0, 0, 53795, 17387, 34697}, {54172, 0, 0, 53770, 17383, 34693},
        {54132, 0, 0, 53727, 17381, 34686}, {53732, 0, 0, 0, 16737, 0},         {0, 0, 0, 0, 16382, 0},
        {0, 0, 0, 0, 15585, 0},
    };
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(cal.TestPoints[i].Candidates, candidates[i]) << "point " << i + 1;
    // Index 13 is the first slot after the 13 demonstration points.
    EXPECT_FALSE(cal.TestPoints[13].Used());
    EXPECT_EQ(cal.TestPoints[3].ValuesNew, (TTAnalogValues{3122, 1917, 43114, 12529, 2675, 10952}));
    // Equal only because the new set came out the same as the device's; the next test has them
    // differ.
    EXPECT_EQ(cal.TestPoints[3].ValuesDevice, cal.TestPoints[3].ValuesNew);
}

TEST_F(TAnalogCalibrationTest, TheNewSetComesFromThePointsAndTheRestFromTheDevice) {
    channel->MemSlaveData.assign(256, 0x80);  // every coefficient $8080
    ASSERT_EQ(cal.ReadDeviceCoefficients(), 0);
    cal.AddDemoPoints();
    // C4 and C5 reach the factory values although the device's C0 to C3 are all $8080. That needs
    // the order inside the recalculation: C0 to C3 first, and the resistance candidates then
    // worked out with the new ones. C1 and the last two entries have no candidates and keep $8080.
    EXPECT_EQ(cal.CalibData.NewSet,
              (TTAnalogCoefficients{0xD337, 0x8080, 0xD339, 0xD201, 0x42EF, 0x8888, 0x8080, 0x8080}));
    EXPECT_NE(cal.TestPoints[3].ValuesDevice, cal.TestPoints[3].ValuesNew);
}

TEST_F(TAnalogCalibrationTest, LowRangePointsInTheMiddleCountTwice) {
    DeviceSetFactory();
    // U_lo $3BAA lies inside ($3A00, $A000), 10000 below it.
    cal.AddRefPoint(0x13, 0x43, {52255, 15274, 3784, 0}, 0.764f, 690.0f);
    cal.AddRefPoint(3, 0x43, {52255, 10000, 3000, 0}, 0.0f, 500.0f);
    // Differs from the 35230 of the same readings under the factory set, because here the
    // candidates rest on the new C0 and C3, made from this point's voltmeter reading.
    EXPECT_EQ(cal.TestPoints[0].Candidates[5], 35267);
    EXPECT_EQ(cal.TestPoints[1].Candidates[5], 40088);
    // The double weight goes to C5 alone: (70534 + 40088) / 3 = 36874. C4 in the next line is the
    // plain mean, 17010.
    EXPECT_EQ(cal.CalibData.NewSet[5], (2 * 35267 + 40088) / 3);
    EXPECT_EQ(cal.CalibData.NewSet[4], (17635 + 16385) / 2);
    EXPECT_EQ(cal.CalibData.NewSet[3], 53707) << "from the voltmeter";
}

TEST_F(TAnalogCalibrationTest, OneComputationIsEnoughForAResistancePoint) {
    DeviceSetFactory();
    // No voltage point: C0-C3 stay the device's, and C4 and C5 are worked out with them at once.
    cal.AddRefPoint(3, 0x43, {52257, 21492, 5330, 0}, 0.0f, 1000.0f);
    const TTAnalogCoefficients once = cal.CalibData.NewSet;
    EXPECT_EQ(once, (TTAnalogCoefficients{0xD337, 0x1011, 0xD339, 0xD201, 17612, 35130, 0x0100, 0x0100}));
    // Repeating the calculation must not move the result, or the set would depend on how often it
    // was started.
    cal.RecalcCoefficients();
    EXPECT_EQ(cal.CalibData.NewSet, once);
}

TEST_F(TAnalogCalibrationTest, AddingAndClearingPoints) {
    DeviceSetFactory();
    // Units per kind: voltage 1/4096 V, current x 2048, resistance 1/4 ohm, voltmeter reading
    // 1/16384 V. Fractions are cut, so 9.9299 x 4096 = 40672.9 becomes 40672. Results stay within
    // 0 to 65535: 20 V would be 81920 and is held at 65535, -5 becomes 0, and so does NaN. A
    // second reference is dropped unless the kind has the $10 bit, and the unknown kind 5 takes a
    // slot with both references at 0.
    const struct {
        int32_t kind;
        float ref;
        float ref2;
        int32_t units;
        int32_t units2;
    } cases[] = {
        {1, 9.9299f, 0.0f, 40672, 0},  {2, 12.5f, 1.0f, 25600, 0},        {3, 690.0f, 0.0f, 2760, 0},
        {0x13, 690.0f, 0.764f, 2760, 12517}, {0x12, 4.0f, 3.5f, 8192, 57344}, {1, 20.0f, 0.0f, 0xFFFF, 0},
        {0x13, -5.0f, 9.0f, 0, 0xFFFF}, {1, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0, 0},
        {5, 3.0f, 3.0f, 0, 0},
    };
    int32_t slot = 0;
    for (const auto& c : cases) {
        // The second reference is passed before the main one. Both are floats, so swapping them
        // compiles without complaint. The result is the slot number counted from 1.
        ASSERT_EQ(cal.AddRefPoint(c.kind, 0x43, {1, 2, 3, 4}, c.ref2, c.ref), ++slot);
        const TTAnalogTestPoint& p = cal.TestPoints[static_cast<size_t>(slot - 1)];
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(p.Ref, c.units) << c.kind << " " << c.ref;
        EXPECT_EQ(p.Ref2, c.units2) << c.kind << " " << c.ref2;
        EXPECT_EQ(p.Setup, 0x43);
        EXPECT_EQ(p.Raw, (TTAnalogRaw{1, 2, 3, 4}));
    }
    EXPECT_FLOAT_EQ(cal.TestPoints[0].RefValue, 9.9299f);
    while (slot < kTAnalogPointCount) ASSERT_EQ(cal.AddRefPoint(1, 1, {}, 0, 5), ++slot);
    EXPECT_EQ(cal.AddRefPoint(1, 1, {}, 0, 5), -1) << "all 16 used";

    // Slot 3 is freed; 0 and 17 lie outside 1 to 16 and must change nothing.
    cal.ClearRefPoint(3);
    cal.ClearRefPoint(0);
    cal.ClearRefPoint(17);
    EXPECT_FALSE(cal.TestPoints[2].Used());
    EXPECT_EQ(cal.TestPoints[2].Kind, -1);
    EXPECT_EQ(cal.TestPoints[2].RefUsed[0], -1);
    // The gap is filled before anything else, so the order of the slots need not be the order in
    // which points were added.
    EXPECT_EQ(cal.AddRefPoint(2, 0x82, {}, 0, 1), 3) << "the first free slot";
}

TEST_F(TAnalogCalibrationTest, PointsTravelThroughTheProjectFile) {
    DeviceSetFactory();
    cal.AddRefPoint(0x13, 0x43, {52255, 15274, 3784, 0x1234}, 0.764f, 690.0f);
    cal.AddRefPoint(1, 0x41, {49273, 65535, 49431, 0}, 0.0f, 9.9299f);  // no candidate, but kept
    cal.AddRefPoint(1, 0x01, {25276, 65535, 25361, 0x1234}, 0.0f, 5.0898f);
    // Leaves a gap in front, to show that points 2 and 3 keep their slots through the file and do
    // not move up.
    cal.ClearRefPoint(1);
    channel->SetSubChannel(-1, 1, "REF,$00001,");  // saved before, gone now
    // Slot n is stored under sub-channel -n. Positive numbers belong to others, and saving must
    // leave them as they are.
    channel->SetSubChannel(5, 9, "not a point");
    cal.SaveRefPoints();
    EXPECT_EQ(TTOLKSubChannel::Find(channel->SubChannel, -1), nullptr) << "a free slot's text is deleted";
    const TTOLKSubChannel* second = TTOLKSubChannel::Find(channel->SubChannel, -2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ObjType, 1);
    // Fields in order: kind, Ref, Ref2, setup, then the raw U_hi, U_lo, U_in and reference, each
    // with $ and five hex digits. $09EE0 = 40672, the 9.9299 V in stored units.
    EXPECT_EQ(second->Popis, "REF,$00001,$09EE0,$00000,$00041,$0C079,$0FFFF,$0C117,$00000,");
    ASSERT_NE(TTOLKSubChannel::Find(channel->SubChannel, 5), nullptr);

    e->MemBase.Mem.assign(32, 0);
    e->MemBase.Mem[24] = 4;  // IDs and objects of the device
    e->MemBase.Mem[25] = 4;
    e->MemBase.Length = 32;
    pugi::xml_document doc;
    ASSERT_TRUE(ElementToXml(doc, *e));

    auto copy = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
    ASSERT_EQ(ElementFromXml(doc.child("Element"), copy.get()), 1);
    TTAnalogCalibration loaded(copy.get(), copy->ObjectOfIndex(0));
    // Marks a slot as used beforehand, so that the test notices if loading only fills slots and
    // never empties them.
    loaded.TestPoints[0].Kind = 3;  // loading starts from empty slots
    loaded.LoadRefPoints();
    EXPECT_FALSE(loaded.TestPoints[0].Used());
    for (size_t i : {1u, 2u}) {
        const TTAnalogTestPoint& a = cal.TestPoints[i];
        const TTAnalogTestPoint& b = loaded.TestPoints[i];
        EXPECT_EQ(b.Kind, a.Kind) << i;
        EXPECT_EQ(b.Ref, a.Ref) << i;
        EXPECT_EQ(b.Ref2, a.Ref2) << i;
        EXPECT_EQ(b.Setup, a.Setup) << i;
        EXPECT_EQ(b.Raw, a.Raw) << i;
        // Only the stored units travel; the number as typed is lost, and 9.9299 comes back as
        // 40672 / 4096.
        EXPECT_EQ(b.RefValue, 0.0f) << "the entered reference is not kept";
    }
    EXPECT_EQ(loaded.TestPoints[2].Raw[arRef], 0x1234);
    EXPECT_FALSE(loaded.TestPoints[3].Used());
}

TEST_F(TAnalogCalibrationTest, HandEditedPointTexts) {
    // An empty field ends the reading and leaves the rest 0, while an unreadable one, such as xyz,
    // counts as 0 and the next is still read. $, 0x and # mark hex, so #10 is 16; a leading space
    // is accepted. $FFFFFFFF becomes -1, a decimal number too large for 32 bits becomes 0, missing
    // fields are 0 and those after the eighth are ignored.
    const struct {
        const char* text;
        std::array<int32_t, 8> values;
    } cases[] = {
        {"REF,$00013,,$030E5,$00043,$0CC1F,$03BAA,$00EC8,$00000,", {0x13, 0, 0, 0, 0, 0, 0, 0}},
        {"REF,$00001,xyz,$00002,$0G0,7,-5,$FFFFFFFF,99999999999,", {1, 0, 2, 0, 7, -5, -1, 0}},
        {"REF,$00002,$01000", {2, 0x1000, 0, 0, 0, 0, 0, 0}},
        {"REF,$00003,$00004,$00005,$00006,$00007,$00008,$00009,$0000A,$0000B,$0000C", {3, 4, 5, 6, 7, 8, 9, 10}},
        {"REF,", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"REF,0x12, 5,#10", {0x12, 5, 16, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        channel->SetSubChannel(-4, 1, c.text);
        cal.LoadRefPoints();
        const TTAnalogTestPoint& p = cal.TestPoints[3];
        EXPECT_EQ((std::array<int32_t, 8>{p.Kind, p.Ref, p.Ref2, p.Setup, p.Raw[0], p.Raw[1], p.Raw[2], p.Raw[3]}), c.values)
            << c.text;
        cal.RecalcCoefficients();  // whatever was read, the arithmetic copes
    }
    // The text must start with exactly REF and a comma. The slot is still in use from the cases
    // above, so each load must also free it.
    for (const char* ignored : {"REF", "ref,$00001,", " REF,$00001,", ""}) {
        channel->SetSubChannel(-4, 1, ignored);
        cal.LoadRefPoints();
        EXPECT_FALSE(cal.TestPoints[3].Used()) << ignored;
    }
}

TEST_F(TAnalogCalibrationTest, FactoryCoefficientsGoIntoTheLocalImage) {
    channel->MemSlaveData.assign(256, 0);
    cal.LoadFactoryCoefficients();
    // $D337 and $1011 with the low byte first. The bytes 63 and 80 checked next frame the 16 bytes
    // that may be written.
    EXPECT_EQ(std::vector<uint8_t>(channel->MemSlaveData.begin() + 64, channel->MemSlaveData.begin() + 68),
              (std::vector<uint8_t>{0x37, 0xD3, 0x11, 0x10}));
    EXPECT_EQ(channel->MemSlaveData[63], 0);
    EXPECT_EQ(channel->MemSlaveData[80], 0);
    ASSERT_EQ(cal.ReadDeviceCoefficients(), 0);
    EXPECT_EQ(cal.CalibData.DeviceSet, kFactory);

    // 100 bytes would have room for 64 to 79, but an image shorter than 256 bytes is refused as a
    // whole and not partly filled.
    channel->MemSlaveData.assign(100, 0);
    cal.LoadFactoryCoefficients();
    EXPECT_EQ(channel->MemSlaveData, std::vector<uint8_t>(100, 0)) << "no service memory, nothing written";
}

TEST(TAnalogDeviation, TextsInTenthsOfAPercent) {
    // Deviation = (value / reference - 1) in percent: 2675 against 2760 is -3.08, shown as -3,1.
    // Halves go to the even digit: 0.25 becomes 0,2 and 0.35 becomes 0,4. The text is empty for a
    // zero or negative value, a zero reference, or a quotient too large for a double, as with
    // 1e300 / 1e-300.
    const struct {
        double value;
        double reference;
        const char* text;
    } cases[] = {
        {996, 1000, "-0,4"},  {1015, 1000, "1,5"},   {985, 1000, "-1,5"},   {1000, 1000, "0,0"},
        {1002.5, 1000, "0,2"}, {1003.5, 1000, "0,4"}, {2675, 2760, "-3,1"}, {30000, 100, "29900,0"},
        {0, 1000, ""},        {1000, 0, ""},         {-5, 1000, ""},        {1e300, 1e-300, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TAnalogDeviationText(c.value, c.reference), c.text) << c.value << " " << c.reference;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
