// The simulated analog input transmitter as its setup dialog meets it: the configuration memory
// in the device's layout, and channel states that follow the simulated input.
#include "tests/sim/sim_analog_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/model/byte_fields.h"
#include "tests/sim/sim_device_memory.h"

namespace {

struct AnalogDevice {
    uint32_t now = 1000;
    std::vector<SimDeviceObjects::Object> objects = std::vector<SimDeviceObjects::Object>(4);
    SimDeviceMemories memories;
    std::vector<std::unique_ptr<SimAnalogInput>> inputs;

    void Attach() { inputs = AttachAnalogInputs(objects, memories, [this] { return now; }); }
    TTAnalogCfgMem Mem() const { return TTAnalogCfgMem::FromBytes(memories.mems[1]->bytes); }
    // A state read of channel k, as the device answers it.
    const std::vector<uint8_t>& Read(size_t k) {
        objects[k].drive(objects[k], {});
        return objects[k].state;
    }
    static float Value(const std::vector<uint8_t>& state) { return ReadSingleBE(state, 1); }
};

TEST(SimAnalogInput, TheConfigurationMemoryHoldsBothChannelsAsVoltageInputs) {
    AnalogDevice d;
    d.Attach();
    ASSERT_TRUE(d.memories.mems[1]);
    EXPECT_EQ(d.memories.mems[1]->bytes.size(), static_cast<size_t>(TTAnalogCfgMem::kSize));
    const TTAnalogCfgMem mem = d.Mem();
    EXPECT_EQ(mem.TableCount(0), 0);
    EXPECT_EQ(mem.TableCount(1), 0);
    for (int32_t ch = 0; ch < 2; ++ch) {
        EXPECT_FLOAT_EQ(mem.Param(ch, apMultiplierA), 1.0f) << ch;
        EXPECT_FLOAT_EQ(mem.Param(ch, apAddendB), 0.0f) << ch;
        EXPECT_FLOAT_EQ(mem.Param(ch, apHysteresis), 0.5f) << ch;
        EXPECT_FLOAT_EQ(mem.Param(ch, apCmpLow), 4.5f) << ch;
        EXPECT_FLOAT_EQ(mem.Param(ch, apCmpHigh), 5.5f) << ch;
    }
    // The value objects are 0-10 V inputs in volts.
    const TTAnalogValueConfig value{TTAnalogObjConfig::FromBytes(d.objects[0].config)};
    EXPECT_EQ(value.InputType(), 0x21);
    EXPECT_EQ(value.Transform(), atrNone);
}

TEST(SimAnalogInput, AConfigurationMemoryTheInstallationGivesIsKept) {
    AnalogDevice d;
    std::vector<uint8_t> given(200, 0);
    given[0] = 3;
    given[199] = 0x55;
    d.memories.Set(1, given);
    d.Attach();
    EXPECT_EQ(d.memories.mems[1]->bytes, given);
}

TEST(SimAnalogInput, TheStatesFollowTheInputAlongItsRamp) {
    AnalogDevice d;
    d.Attach();
    // 5.0 V at the start: valid, between the comparator levels (off), 50 %.
    const std::vector<uint8_t> first = d.objects[0].state;
    ASSERT_EQ(first.size(), 10u);
    EXPECT_FLOAT_EQ(AnalogDevice::Value(first), 5.0f);
    EXPECT_EQ(first[0], 0x14);
    EXPECT_EQ(first[5], 14) << "volts";
    EXPECT_EQ(first[6], 0x01);
    EXPECT_EQ(first[7], 100);
    // Each read finds the input 0.1 V further; the comparator turns on at 5.5 V and stays on
    // while the input falls back between the levels, off again at 4.5 V.
    struct Step {
        int reads;
        float volts;
        uint8_t status;
    };
    const Step steps[] = {
        {1, 5.1f, 0x14}, {4, 5.5f, 0x18}, {15, 7.0f, 0x18}, {1, 6.9f, 0x18}, {19, 5.0f, 0x18}, {5, 4.5f, 0x14},
    };
    for (const Step& step : steps) {
        std::vector<uint8_t> state;
        for (int i = 0; i < step.reads; ++i) state = d.Read(0);
        EXPECT_NEAR(AnalogDevice::Value(state), step.volts, 1e-4) << step.volts;
        EXPECT_EQ(state[0], step.status) << step.volts;
        EXPECT_EQ(state[7], std::lround(step.volts * 20)) << step.volts;
    }
    // The raw reading of the service memory moved with it.
    EXPECT_NEAR(d.inputs[0]->Word(4) / 4964.8, 4.5, 0.001);
    // A command with data leaves the state alone.
    const std::vector<uint8_t> before = d.objects[0].state;
    d.objects[0].drive(d.objects[0], {0x01});
    EXPECT_EQ(d.objects[0].state, before);
}

TEST(SimAnalogInput, TheInputHoldsStillWhileTheServiceMemoryIsInUse) {
    AnalogDevice d;
    d.Attach();
    ASSERT_FALSE(d.objects[0].service(d.objects[0], 0x02, {0xFE, 0x00}).empty());
    EXPECT_FLOAT_EQ(AnalogDevice::Value(d.Read(0)), 5.0f);
    d.now += SimAnalogInput::kHoldMs - 1;
    EXPECT_FLOAT_EQ(AnalogDevice::Value(d.Read(0)), 5.0f);
    d.now += 1;
    EXPECT_NEAR(AnalogDevice::Value(d.Read(0)), 5.1f, 1e-4);
    // The other channel never was in service use.
    EXPECT_NEAR(AnalogDevice::Value(d.Read(1)), 5.1f, 1e-4);
}

TEST(SimAnalogInput, TheValueIsConvertedAsTheChannelIsSetUp) {
    AnalogDevice d;
    d.Attach();
    // Table 1: 0 V gives 0, 8 V gives 100 (raw counts of 1/4096 V).
    std::vector<uint8_t>& mem1 = d.memories.mems[1]->bytes;
    TTAnalogCfgMem mem = d.Mem();
    mem.SetTableHeader(0, 2, 0x21);
    mem.SetPoint(0, 0, {0, 0.0f});
    mem.SetPoint(0, 1, {8 * 4096, 100.0f});
    mem.SetParam(0, apMultiplierA, 2.0f);
    mem.SetParam(0, apAddendB, 1.0f);
    mem.StoreTo(mem1);
    struct Case {
        const char* what;
        int32_t inputType;
        int32_t transform;
        float correction;
        bool inverted;
        float value;
        uint8_t status;
    };
    // The input stands at 5.1 V after the read; comparator levels 4.5 and 5.5.
    const Case cases[] = {
        {"none", 0x21, atrNone, 0.0f, false, 5.1f, 0x14},
        {"corrected and inverted", 0x21, atrNone, 0.5f, true, 5.6f, 0x14},
        {"function", 0x21, atrFunction, 0.0f, false, 11.2f, 0x18},
        {"table 1", 0x21, atrTable1, 0.0f, false, 63.75f, 0x18},
        {"table 2 is empty: the raw reading", 0x21, atrTable2, 0.0f, false, 5.1f * 4096, 0x18},
        {"PT1000 near 0 deg C", 0x154, atrPT1000, 0.0f, false, (1.004f - 1) / 0.00385f, 0x14},
        {"current, 2 mA per volt", 0x92, atrNone, 0.0f, false, 10.2f, 0x18},
    };
    for (const Case& c : cases) {
        AnalogDevice fresh;
        fresh.Attach();
        fresh.memories.mems[1]->bytes = mem1;
        TTAnalogValueConfig value{TTAnalogObjConfig::FromBytes(fresh.objects[0].config)};
        value.SetInputType(c.inputType);
        value.SetTransform(c.transform);
        value.SetCorrection(c.correction);
        value.SetInverted(c.inverted);
        value.StoreTo(fresh.objects[0].config);
        const std::vector<uint8_t>& state = fresh.Read(0);
        EXPECT_NEAR(AnalogDevice::Value(state), c.value, std::abs(c.value) * 1e-4 + 1e-4) << c.what;
        EXPECT_EQ(state[0], c.status) << c.what;
    }
    // No input type: the input is off and the value not valid.
    TTAnalogValueConfig off{TTAnalogObjConfig::FromBytes(d.objects[0].config)};
    off.SetInputType(0);
    off.StoreTo(d.objects[0].config);
    const std::vector<uint8_t>& state = d.Read(0);
    EXPECT_EQ(state[0] & 0x30, 0);
    EXPECT_EQ(state[6] & 0x0F, 0);
}

}  // namespace
