// The four-channel regulator's debug panel without a window: the off-time list of base byte 39 and
// what OK writes of it, the configuration-memory viewer that never drops a pending write, the raw
// byte labels, the decoded PIR grid by the device's generation, and the light rows read from the
// light sensor's status byte.
#include "core/devices/lightreg/quvex_debug_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Adds one light value in the device's 24-bit float form, so that a light state can be built up
// field by field in the order the decoder reads it.
void Append(Bytes& s, double lux) {
    for (uint8_t b : Float24Bytes(lux)) s.push_back(b);
}

// The tests open a TQuvexSetupModel on a device in memory, act on it as the panel would, and check
// the texts or what Write leaves in the device's base memory. The model works on the device
// itself, so changes made to the device after Open are seen by the calls that follow.
class QuvexDebugTextsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // PIR, light sensor and a second-generation regulator (switched on, 22 bytes); the capability
    // word of the ID has BM39 and RL. A base memory of baseLength bytes, byte 39 = 0x45.
    static std::unique_ptr<TTOLKElementQuvex> Device(size_t baseLength = 40) {
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.config = Bytes(16, 0);
        Bytes reg(22, 0);
        reg[0] = 20;
        reg[1] = 0x80;
        spec.channels = {{67, 0x80, 0, 0, 0, 0, 0, 0}, {83, 0x80, 0, 0, 0, 0, 0, 0, 0}, reg};
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        // With 39 bytes the last index is 38, which is how a test gets a device without byte 39.
        device->MemBase.Mem.resize(baseLength, 0);
        // 0x45 is 0100 0101: off-time index 5 in bits 0..5, bit 6 set so that losing it would
        // show, and the LED bit 7 clear.
        if (baseLength > 39) device->MemBase.Mem[39] = 0x45;
        // Starting from msRead lets a test tell a write by the change to msChange.
        device->MemBase.State = msRead;
        // The states the tests give are the device's.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateTime = kStateReadTime;
        return device;
    }
    static TQuvexSetupModel Open(TTOLKElement& device, bool online = false) {
        TQuvexSetupModel m;
        m.Load(device, online, 0);
        return m;
    }
};

TEST_F(QuvexDebugTextsTest, OffTimeListGivesTheFirmwareTimeFirstThenHalfSeconds) {
    const std::vector<std::string> items = QuvexPirOffTimeItems();
    ASSERT_EQ(items.size(), 32u) << "bits 0..5 of byte 39 hold indexes 0..31";
    EXPECT_EQ(items[0], "0 = Podle FW (pro FW 1,20 je 3s)");
    EXPECT_EQ(items[1], "1 = Bez potlačení");
    // From index 2 on, item n stands for n / 2 seconds: 2 is 1,0 s, 7 is 3,5 s and 31 is 15,5 s.
    // Indexes 0 and 1 have meanings of their own.
    EXPECT_EQ(items[2], "1,0 s");
    EXPECT_EQ(items[7], "3,5 s");
    EXPECT_EQ(items[31], "15,5 s");
}

TEST_F(QuvexDebugTextsTest, OffTimeAndLedWriteByte39KeepingBit6OnlyWithTheFeatureAndTheByte) {
    struct Case {
        size_t baseLength;
        bool feature;
        int32_t index;
        bool led;
        uint8_t expected;  // byte 39 after OK
        bool written;
    };
    // Bits 0..5 take the index, bit 7 the LED, and bit 6 comes from the old byte: 0x45 keeps 0x40,
    // plus 7 gives 0x47, plus 0x80 gives 0xC7. With index -1 only 0x40 and 0x80 remain, 0xC0.
    const Case cases[] = {
        {40, true, 7, false, 0x47, true},   // "3,5 s": bit 6 of 0x45 kept
        {40, true, 7, true, 0xC7, true},    // the LED box sets bit 7
        {40, true, -1, true, 0xC0, true},   // no item chosen: bits 0..5 cleared
        {40, false, 7, true, 0x45, false},  // without BM39 never written
        {39, true, 7, true, 0, false},      // a base memory of 39 bytes has no byte 39
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.baseLength) + " " + std::to_string(c.index));
        auto device = Device(c.baseLength);
        TQuvexSetupModel m = Open(*device);
        // Bits 0..5 of 0x45 give 5. The same bits of 255 give 63, past the last list index 31, and
        // the model shows that as no item, -1.
        EXPECT_EQ(m.Bm39OffTimeIndex, c.baseLength > 39 ? 5 : -1) << "a missing byte reads as 255";
        // The capability is taken away after Load, which fills DeviceFeatures from the device.
        if (!c.feature) m.DeviceFeatures &= ~lf2BM39;
        m.DebugPirOffTimeComboChange(c.index, c.led);
        m.Write();
        // Write must not lengthen a short base memory to make room for byte 39.
        EXPECT_EQ(device->MemBase.Mem.size(), c.baseLength);
        if (c.baseLength > 39) {
            EXPECT_EQ(device->MemBase.Mem[39], c.expected);
        }
        EXPECT_EQ(device->MemBase.State, c.written ? msChange : msRead);
    }
}

TEST_F(QuvexDebugTextsTest, MemoryViewerOpensOnceTheConfigurationIsReadAndNeverDropsAWrite) {
    struct Case {
        bool online;
        int32_t before;
        int32_t requested;  // the state the click leaves
        bool opensAtOnce;
    };
    const Case cases[] = {
        {false, msRead, msRead, true},       // offline: the memory at hand
        {false, msKnown, msKnown, false},    // offline: waits, nothing is read
        {true, msRead, msPresent, false},    // online: read again first
        {true, msChange, msChange, false},   // edits waiting to be written stay so
        {true, msToWrite, msToWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.online) + " " + std::to_string(c.before));
        auto device = Device();
        TQuvexSetupModel m = Open(*device, c.online);
        // The state is set after Open, so the click meets exactly the state of the case.
        device->MemConfig.State = c.before;
        m.ShowCfgMemButtonClick();
        // Asking for a new read means setting msPresent. Doing that over msChange or msToWrite
        // would lose the pending write, so those two stay as they are and the viewer waits for
        // them.
        EXPECT_EQ(device->MemConfig.State, c.requested);
        EXPECT_EQ(m.CheckShowCfgMem(), c.opensAtOnce);
        // Where the viewer opened at once, the click is already used up; the rest follows a click
        // that is still waiting.
        if (c.opensAtOnce) continue;
        // Checking again before the memory is read must neither open the viewer nor forget the
        // click.
        EXPECT_FALSE(m.CheckShowCfgMem());
        device->MemConfig.State = msRead;  // written (or read) by the session
        EXPECT_TRUE(m.CheckShowCfgMem());
        EXPECT_FALSE(m.CheckShowCfgMem()) << "the viewer opens once per click";
    }
}

TEST_F(QuvexDebugTextsTest, ByteLabelsShowLengthAndBytesOrAQuestionMark) {
    // The leading 3 limits the text to 80 0A FF; 0x11 and 0x22 lie beyond the length and must not
    // appear.
    const Bytes shadow{3, 0x80, 0x0A, 0xFF, 0x11, 0x22};
    EXPECT_EQ(QuvexShadowText("PirCfg:", shadow), "PirCfg:03 80 0A FF") << "the length counts the bytes shown";
    // The length is printed as stored, 40 = 0x28, though the shadow has a single byte to show.
    EXPECT_EQ(QuvexShadowText("LigCfg:", Bytes{40, 1}), "LigCfg:28 01") << "never past the shadow";
    // Four state bytes leave the label alone, five are printed in full. The regulator text below
    // needs ten and shows a question mark for nine.
    EXPECT_EQ(QuvexStateBytesText("Pir.State:", Bytes{1, 2, 3, 4}), "Pir.State:\r");
    EXPECT_EQ(QuvexStateBytesText("Light.State:", Bytes{1, 2, 3, 4, 0xAB}), "Light.State:\r01 02 03 04 AB");
    EXPECT_EQ(QuvexRegliStateText(Bytes(9, 1)), "Regli.State[]:\r?");
    EXPECT_EQ(QuvexRegliStateText(Bytes(10, 0x0F)), "Regli.State[]:\r0F 0F 0F 0F 0F 0F 0F 0F 0F 0F");
    EXPECT_EQ(QuvexCmdText(Bytes{0x04, 0xFD, 0x00, 0x02, 0xFF}), "CMD:04 FD 00 02 FF");
}

TEST_F(QuvexDebugTextsTest, PirGridDecodesTheStateBitsAndTheTimeByGeneration) {
    auto device = Device();
    TQuvexSetupModel m = Open(*device);
    // RL makes the last byte count plain seconds, which the "20 s" below relies on.
    ASSERT_TRUE(m.HasFeature(lf2RL));
    // 0x88 has bits 7 and 3 set. 0x5A read from bit 0 upwards is 0,1,0 then 1 then 1,0,1 then 0,
    // which is the order of the rows from PIR_S0,1,2 to NOSEN. The other four bytes are shown as
    // numbers.
    const std::vector<TQuvexDebugRow> rows = QuvexPirDebugRows(m, {0x88, 0x5A, 10, 169, 3, 20});
    ASSERT_EQ(rows.size(), 10u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"PIR - BPIR", "1"},
        {"PIR - PIR_S", "1"},
        {"PIR - PIR_S0,1,2", "0,1,0"},
        {"PIR - PIR_OV", "1"},
        {"PIR - EPIR0,1,2", "1,0,1"},
        {"PIR - NOSEN", "0"},
        {"PIR - Trimer TIME", "10  (0-127)"},
        {"PIR - Trimer Light", "169  (0-255)"},
        {"PIR - Trimer MODE", "3  (0-255)"},
        {"PIR - Time to OFF", "20 ==> 20 s"},
    };
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].Row, static_cast<int32_t>(k + 1));
        EXPECT_EQ(rows[k].Name, expected[k].first);
        EXPECT_EQ(rows[k].Value, expected[k].second);
    }

    struct Case {
        bool seconds;  // RL (or a second-generation regulator)
        Bytes state;
        std::string toOff;
    };
    // Byte 5 is the time to OFF. Counted in seconds, 255 means more than 254 s; otherwise the byte
    // is an index into the time table, where 20 is 55 s and 0 is OFF. Five state bytes have no
    // byte 5.
    const Case cases[] = {
        {true, {0, 0, 0, 0, 0, 255}, "255 ==> > 254 s"},
        {false, {0, 0, 0, 0, 0, 20}, "20 ==> 55 s"},  // entry 20 of the time table
        {false, {0, 0, 0, 0, 0, 0}, "0 ==> OFF "},
        {true, {0, 0, 0, 0, 0}, "?"},
    };
    for (const Case& c : cases) {
        if (!c.seconds) m.DeviceFeatures &= ~lf2RL;
        // The fixture's regulator is of the second generation, which alone selects seconds. It is
        // switched off here so that RL decides.
        m.Regli2Used = false;
        EXPECT_EQ(QuvexPirDebugRows(m, c.state).back().Value, c.toOff);
        // One model serves all cases, so RL is put back for the next one.
        m.DeviceFeatures |= lf2RL;
    }
    // The reverse check: without RL, a second-generation regulator is enough for seconds.
    m.DeviceFeatures &= ~lf2RL;
    m.Regli2Used = true;
    EXPECT_EQ(QuvexPirDebugRows(m, {0, 0, 0, 0, 0, 255}).back().Value, "255 ==> > 254 s");
    // One byte is enough for BPIR, bit 7 of byte 0, while the row that needs byte 1 shows a
    // question mark.
    const std::vector<TQuvexDebugRow> shortState = QuvexPirDebugRows(m, {0x80});
    EXPECT_EQ(shortState[0].Value, "1");
    EXPECT_EQ(shortState[2].Value, "?") << "a missing byte is never read";
}

TEST_F(QuvexDebugTextsTest, LightRowsReadTheStatusByteAndTheThreeSensors) {
    auto device = Device();
    TQuvexSetupModel m = Open(*device);
    // No sensor, sensors 0 and 2 in error, state code 5; 388 lx; sensors 0 and 1 only.
    Bytes state{0xD5};
    // The status byte 0xD5 is 1101 0101: bit 7 is NOSEN, bits 6, 5 and 4 are the errors of sensors
    // 2, 1 and 0, and the low four bits are state code 5.
    Append(state, 388);
    // One byte stands between the overall light and the sensors' own values; without it the sensor
    // values would be read one byte off.
    state.push_back(0);
    Append(state, 100);
    Append(state, 2000);
    device->ObjectOfIndex(1)->MemState = state;
    const std::vector<TQuvexDebugRow> rows = QuvexLightStateDebugRows(m, device->ObjectOfIndex(1));
    // The regulator's rows may follow, so only the first six are compared.
    ASSERT_GE(rows.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"NOSEN,S2,S1,S0", "NOSEN! Sens0! Sens2! "}, {"CState", "5 0x5"},  {"Act. light", "388 lx"},
        {"LS0", "100 lx"},                           {"LS1", "2000 lx"},   {"LS2", "-"},
    };
    for (size_t k = 0; k < expected.size(); ++k) {
        // The light rows take grid rows 5 to 10, and the regulator's start at 11.
        EXPECT_EQ(rows[k].Row, static_cast<int32_t>(k + 5));
        EXPECT_EQ(rows[k].Name, expected[k].first);
        EXPECT_EQ(rows[k].Value, expected[k].second);
    }
    EXPECT_EQ(QuvexSensorsLuxText(state), "100 lx / 2000 lx /  -");
    EXPECT_EQ(QuvexSensorsLuxText(Bytes(4, 0)), " - /  - /  -");

    device->ObjectOfIndex(1)->MemState = Bytes{0x80, 0, 0, 0};
    for (const TQuvexDebugRow& row : QuvexLightStateDebugRows(m, device->ObjectOfIndex(1)))
        EXPECT_GE(row.Row, 11) << "a short light state gives no light rows";
}

TEST_F(QuvexDebugTextsTest, RegulatorRowsDescribeOnlyAnEnabledSecondGenerationRegulator) {
    auto device = Device();
    TQuvexSetupModel m = Open(*device);
    TTOLKObject* light = device->ObjectOfIndex(1);
    TTOLKObject* reg = device->ObjectOfIndex(2);
    // The captures are references, so every call decodes the model and the regulator's state as
    // they are at that moment.
    const auto rowsOf = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const TQuvexDebugRow& r : QuvexLightStateDebugRows(m, light))
            if (r.Row >= 11) out.emplace_back(r.Name, r.Value);
        return out;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(rowsOf(), (Rows{{"RegOut", "?"}, {"PirToReg", "-"}})) << "no state yet";
    reg->MemState = Bytes(12, 0);
    // The output byte is shown halved: 100 becomes 50.0 %.
    reg->MemState[1] = 100;
    reg->MemState[11] = 0x10;
    EXPECT_EQ(rowsOf(), (Rows{{"RegOut", "50.0 %"}, {"PirToReg", LngText(nullptr, "Base/State/Disabled")}}));
    reg->MemState[11] = 0;
    EXPECT_EQ(rowsOf()[1].second, LngText(nullptr, "Base/State/Enabled"));
    m.DeviceFeatures &= ~lf2PIREN0;
    EXPECT_EQ(rowsOf().size(), 1u) << "PirToReg needs PIREN0";
    // Index 2 is configuration byte 1, since index 0 holds the length. Clearing it removes the
    // 0x80 that switches the regulator on.
    m.NastaveniRegLi[0][2] = 0;
    EXPECT_TRUE(rowsOf().empty()) << "a switched-off regulator is not described";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
