// The DALI application controller on the four-channel regulator's debug panel without a window:
// each edit changes only its bits in the dialog's shadow and marks it; a device without a
// controller, or with too short a configuration, changes nothing; OK writes bytes 1..30 of the
// controller only after an edit; the configuration and state lines.
#include "core/devices/lightreg/quvex_dali_ac.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/lightreg/quvex_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The index is the object's place in the list that Device builds. It is valid only when a non-zero
// acLength adds the controller.
constexpr int32_t kAcIndex = 3;  // PIR, light sensor, one regulator, then the controller

// Each test builds a device in memory, loads the dialog's model from it, edits the shadow through
// QuvexDaliAcWrite, and then checks the shadow or, after Write, the device's object. The model
// writes back to the device it was loaded from, so the device has to outlive the model.
class QuvexDaliAcTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // PIR, light sensor, a second-generation regulator and, when `acLength` is not 0, the DALI
    // application controller with that configuration length: groups 0x05, operating mode 0,
    // short address 0x10 (A8), present + active + 3 instances, channels 0x0F, map 1 / repeat 2
    // / 4 channels, then 0x40 + i.
    static std::unique_ptr<TTOLKElementQuvex> Device(size_t acLength) {
        // The lengths 8, 9 and 22 include the message type, so each object has its type, 0x80 in
        // byte 1 and zeros after that.
        std::vector<Bytes> objects{QuvexObjectCfg(67, {0x80}, 8), QuvexObjectCfg(83, {0x80}, 9),
                                   QuvexObjectCfg(20, {0x80}, 22)};
        if (acLength > 0) {
            Bytes ac(acLength, 0);
            const Bytes head{8, 0x80, 0x05, 0x00, 0x10, 0xC3, 0x0F, 0x64};
            // A short length cuts the head: with 2 only 0x08 0x80 remain. From byte 8 on the value
            // tells its own position, so byte 8 is 0x48 and a shifted copy would show.
            for (size_t i = 0; i < ac.size(); ++i) ac[i] = i < head.size() ? head[i] : static_cast<uint8_t>(0x40 + i);
            objects.push_back(ac);
        }
        return MakeQuvexDevice(objects);
    }
    // Configuration byte i of the shadow.
    static uint8_t Byte(const TQuvexSetupModel& m, size_t i) { return m.NastaveniDaliAc[i + 1]; }
};

TEST_F(QuvexDaliAcTest, EachEditChangesOnlyItsBitsAndMarksTheShadow) {
    // An edit is a target, either a byte with a mask or a named field, and a value. With a one-bit
    // mask the value is 0 or 1, with mask 0xFF it is the whole byte.
    struct Case {
        const char* name;
        TDaliAcCfgEdit edit;
        size_t byte;
        uint8_t expected;
    };
    // Results follow from the fixture's bytes: 0x05 with bit 1 set is 0x07, and 0xC3 without 0x40
    // is 0x83. Byte 7 starts as 0x64, that is 01 10 0100: index 2 in bits 6-7 gives 10 10 0100 =
    // 0xA4, index 3 in bits 4-5 gives 01 11 0100 = 0x74.
    const Case cases[] = {
        {"device group 2 on", {{kDaliAcCfgDevGroups, 0x02}, 1}, 2, 0x07},
        {"device group 1 off", {{kDaliAcCfgDevGroups, 0x01}, 0}, 2, 0x04},
        {"operating mode 0x80", {{kDaliAcCfgDevOpMode, 0xFF}, 0x80}, 3, 0x80},
        {"short address Mask", {{kDaliAcCfgDevShortAddr, 0xFF}, kDaliAcShortAddrMask}, 4, 255},
        {"short address A63", {{kDaliAcCfgDevShortAddr, 0xFF}, 126}, 4, 126},
        {"AC Active off keeps present and the instances", {{kDaliAcCfgFlags, 0x40}, 0}, 5, 0x83},
        {"power cycle notify on", {{kDaliAcCfgFlags, 0x20}, 1}, 5, 0xE3},
        {"DALI channel 5 active", {{kDaliAcCfgDDActive, 0x10}, 1}, 6, 0x1F},
        {"mapping index 2 into bits 6-7", {kDaliAcDDMap, 2}, 7, 0xA4},
        {"repeat index 3 into bits 4-5", {kDaliAcRepArc, 3}, 7, 0x74},
    };
    for (const Case& c : cases) {
        // A fresh device and model for each case, otherwise the mark left by the previous edit
        // would satisfy the check of this one.
        auto device = Device(31);
        TQuvexSetupModel m;
        m.Load(*device, false, 0);
        const auto before = m.NastaveniDaliAc;
        EXPECT_TRUE(QuvexDaliAcWrite(m, c.edit)) << c.name;
        EXPECT_TRUE(m.ChangeObjDaliAC) << c.name;
        EXPECT_EQ(Byte(m, c.byte), c.expected) << c.name;
        for (size_t i = 0; i < before.size(); ++i) {
            // The edited byte is left out at its shifted index; the length at index 0 is compared
            // with the rest.
            if (i != c.byte + 1) {
                EXPECT_EQ(m.NastaveniDaliAc[i], before[i]) << c.name << ": index " << i;
            }
        }
        EXPECT_EQ(device->ObjectOfIndex(kAcIndex)->MemConfigState, msRead) << "nothing before OK";
    }
}

TEST_F(QuvexDaliAcTest, WithoutAControllerOrWithTooShortAConfigurationNothingChanges) {
    struct Case {
        const char* name;
        size_t length;
        TDaliAcCfgEdit edit;
        bool written;
    };
    // A length of n holds bytes 0 to n - 1, so five bytes reach the short address in byte 4 but
    // not the flags in byte 5. Byte 0 is refused even with all 31 bytes present.
    const Case cases[] = {
        {"no controller", 0, {{kDaliAcCfgDevGroups, 0x02}, 1}, false},
        {"two bytes: not editable", 2, {{kDaliAcCfgDevGroups, 0x02}, 1}, false},
        {"five bytes: byte 4 is there", 5, {{kDaliAcCfgDevShortAddr, 0xFF}, 126}, true},
        {"five bytes: byte 5 is not", 5, {{kDaliAcCfgFlags, 0x40}, 0}, false},
        {"five bytes: byte 7 is not", 5, {kDaliAcDDMap, 3}, false},
        {"byte 0 is the message type", 31, {{0, 0xFF}, 9}, false},
    };
    for (const Case& c : cases) {
        auto device = Device(c.length);
        TQuvexSetupModel m;
        m.Load(*device, false, 0);
        const auto before = m.NastaveniDaliAc;
        EXPECT_EQ(QuvexDaliAcWrite(m, c.edit), c.written) << c.name;
        EXPECT_EQ(m.ChangeObjDaliAC, c.written) << c.name;
        if (!c.written) {
            EXPECT_EQ(m.NastaveniDaliAc, before) << c.name;
        }
        // The byte list has the configuration's own length, which is 0 without a controller,
        // whether or not the edit was accepted.
        EXPECT_EQ(QuvexDaliAcBytes(m).size(), c.length) << c.name;
    }
}

TEST_F(QuvexDaliAcTest, OkWritesBytes1To30OnlyAfterAnEdit) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "not edited");
        auto device = Device(31);
        const Bytes before = device->ObjectOfIndex(kAcIndex)->MemConfig;
        TQuvexSetupModel m;
        m.Load(*device, false, 0);
        if (edited) {
            ASSERT_TRUE(QuvexDaliAcWrite(m, {{kDaliAcCfgDevGroups, 0x80}, 1}));
        }
        m.NastaveniDaliAc[1] = 0x99;  // byte 0, the message type: never written
        m.Write();
        const TTOLKObject& ac = *device->ObjectOfIndex(kAcIndex);
        // The expectation starts from the device's old bytes and not from the shadow, so the 0x99
        // would show up if Write copied byte 0.
        Bytes expected = before;
        // Group bit 7 joins the 0x05 already there: 0x05 | 0x80 = 0x85.
        if (edited) expected[2] = 0x85;
        EXPECT_EQ(ac.MemConfig, expected);
        EXPECT_EQ(ac.MemConfigState, edited ? msChange : msRead);
    }
}

TEST_F(QuvexDaliAcTest, ConfigurationLineShowsTheLengthAndAtMost30BytesAndTheStateNeedsAController) {
    auto device = Device(31);
    TQuvexSetupModel m;
    m.Load(*device, false, 0);
    const std::string text = QuvexDaliAcCfgText(m);
    // The first value is the length, 31 = 0x1F; the bytes follow from the message type on, ending
    // here with byte 8 = 0x48.
    EXPECT_EQ(text.rfind("DaliACCfg:1F 08 80 05 00 10 C3 0F 64 48", 0), 0u) << text;
    // One length and 30 bytes, each two hex digits with a space between them, take 31 * 3 - 1 = 92
    // characters. The configuration has 31 bytes, so its last one is not shown.
    EXPECT_EQ(text.size(), std::string("DaliACCfg:").size() + 31 * 3 - 1) << "31 values";
    device->ObjectOfIndex(kAcIndex)->MemState = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    device->ObjectOfIndex(kAcIndex)->MemStateTime = 46000.5;
    EXPECT_FALSE(QuvexDaliAcStateText(m).empty());

    auto none = Device(0);
    TQuvexSetupModel without;
    without.Load(*none, false, 0);
    EXPECT_EQ(QuvexDaliAcCfgText(without), "DaliACCfg:00");
    EXPECT_EQ(QuvexDaliAcObject(without), nullptr);
    EXPECT_EQ(QuvexDaliAcStateText(without), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
