// Settings templates of the four-channel regulator's dialog without a window: a new template is
// filed first under the device's family and the family renumbered, other families' entries stay
// behind; applying writes the shadows only as far as they go, sets the flags of what it wrote,
// refreshes before it says so, and OK writes only what each object's configuration holds.
#include "core/devices/lightreg/quvex_templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/device_template_list.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/quvex_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class QuvexTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
    }

    // PIR (8 bytes), light sensor (9 bytes), one second-generation regulator (22 bytes), each
    // byte i = 0x10 + i after the message type.
    static std::unique_ptr<TTOLKElementQuvex> Device() {
        return MakeQuvexDevice({Pattern(67, 8), Pattern(83, 9), Pattern(20, 22)});
    }
    static Bytes Pattern(uint8_t type, size_t length) {
        Bytes bytes;
        for (size_t i = 1; i < length; ++i) bytes.push_back(static_cast<uint8_t>(0x10 + i));
        return QuvexObjectCfg(type, bytes, length);
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }
    static std::string Hex(uint8_t value, size_t pairs) {
        std::string text;
        static const char kDigits[] = "0123456789ABCDEF";
        for (size_t i = 0; i < pairs; ++i) text += {kDigits[value >> 4], kDigits[value & 0x0F]};
        return text;
    }
};

TEST_F(QuvexTemplatesTest, ANewTemplateStandsFirstOfItsFamilyAndTheOthersAreRenumbered) {
    Ctx().deviceTemplates.Items = {"Template1C01;(hall);OC0=01;", "Template9501;(first generation);OC0=02;",
                                   "Template1C02;(stairs);OC0=03;", "Template2E01;(other);"};
    auto device = Device();
    TQuvexSetupModel m;
    m.Load(*device, false, 0);
    QuvexCreateTemplate(m, "Office");
    const std::string text = "(Office);OC0=4311121314151617;OC1=531112131415161718;"
                             "OC2=141112131415161718191A1B1C1D1E1F202122232425;";
    EXPECT_EQ(Ctx().deviceTemplates.Items,
              (std::vector<std::string>{"Template1C01;" + text, "Template1C02;(hall);OC0=01;",
                                        "Template1C03;(stairs);OC0=03;", "Template9501;(first generation);OC0=02;",
                                        "Template2E01;(other);"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"New template created."});
    EXPECT_EQ(QuvexTemplateTexts(m), (std::vector<std::string>{text, "(hall);OC0=01;", "(stairs);OC0=03;"}));
    EXPECT_FALSE(m.ChangeObjPIR || m.ChangeObjLight || m.ChangeObjRegLi) << "saving changes no setting";
}

TEST_F(QuvexTemplatesTest, ApplyingFillsTheShadowsAsFarAsTheyGoAndOkWritesWhatTheObjectsHold) {
    // 40 PIR bytes (the shadow takes 15), no light sensor, 23 regulator bytes on a 22-byte
    // regulator (the shadow takes them all, OK writes bytes 1..21).
    const std::string text = "(from a bigger device);OC0=" + Hex(0xA1, 40) + ";OC2=" + Hex(0xB2, 23) + ";";
    auto device = Device();
    const Bytes light = device->ObjectOfIndex(1)->MemConfig;
    TQuvexSetupModel m;
    m.Load(*device, false, 0);
    const auto lightShadow = m.NastaveniLight;
    std::vector<std::string> order;
    QuvexApplyTemplate(m, text, [&] {
        order.push_back("refresh");
        EXPECT_TRUE(TestCtx().messages->shown.empty()) << "the pages show the template before the message";
    });
    EXPECT_EQ(order, std::vector<std::string>{"refresh"});
    EXPECT_EQ(Messages(), std::vector<std::string>{"Template used."});

    EXPECT_EQ(m.NastaveniPIR[0], 8) << "the lengths stay";
    for (size_t i = 1; i < m.NastaveniPIR.size(); ++i) EXPECT_EQ(m.NastaveniPIR[i], 0xA1) << i;
    const auto& reg = m.NastaveniRegLi[0];
    EXPECT_EQ(reg[0], 22);
    for (size_t i = 1; i <= 23; ++i) EXPECT_EQ(reg[i], 0xB2) << "23 shadow bytes: " << i;
    EXPECT_EQ(reg[24], 0) << "nothing beyond the template";
    EXPECT_EQ(m.NastaveniLight, lightShadow) << "no OC1";
    EXPECT_TRUE(m.ChangeObjPIR);
    EXPECT_TRUE(m.ChangeObjRegLi);
    EXPECT_FALSE(m.ChangeObjLight);

    m.Write();
    const TTOLKObject& pir = *device->ObjectOfIndex(0);
    EXPECT_EQ(pir.MemConfig, (Bytes{67, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1})) << "bytes 1..7";
    EXPECT_EQ(pir.MemConfigState, msChange);
    const TTOLKObject& regulator = *device->ObjectOfIndex(2);
    ASSERT_EQ(regulator.MemConfig.size(), 22u) << "the configuration keeps its length";
    EXPECT_EQ(regulator.MemConfig[0], 20) << "the message type stays";
    for (size_t i = 1; i < 22; ++i) EXPECT_EQ(regulator.MemConfig[i], 0xB2) << i;
    EXPECT_EQ(regulator.MemConfigState, msChange);
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfig, light);
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, msRead);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
