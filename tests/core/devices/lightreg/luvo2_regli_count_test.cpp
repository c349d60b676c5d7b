// The number of regulators in use of the second-generation regulator: enabling the first, copying
// the last one in use into new ones with their own curves or fixed levels, switching regulators
// off, the DALI channels the controller activates, and the regulator tab captions.
#include "core/devices/lightreg/luvo2_regli_count.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// A four-regulator device of the second layout behind a DALI controller (family 0x9E): PIR,
// light, regulators at objects 2-5 with 22-byte configurations, none in use, and the controller
// with an empty link table.
class Luvo2RegliCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        device = MakeLuvo2Device(0x9E2456, {20, 20, 20, 20, 8});
        for (int i = 2; i <= 5; ++i) {
            TTOLKObject* o = device->ObjectOfIndex(i);
            o->MemConfig.assign(22, 0);
            o->MemConfig[0] = 20;
            for (size_t b = 2; b < 22; ++b) o->MemConfig[b] = static_cast<uint8_t>(0x20 + b);
        }
        TTOLKObject* ac = device->ObjectOfIndex(6);
        ac->MemConfig.assign(16, 0);
        ac->MemConfig[0] = 8;
        SetMem6(*device, Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}}));
        m.Load(*device, false, 6);
        TestCtx().messages->shown.clear();
    }
    uint8_t& Reg(int r, int n) { return m.NastaveniRegLi[static_cast<size_t>(r)][static_cast<size_t>(n + 1)]; }
    Bytes Cfg(int r) const {
        const auto& s = m.NastaveniRegLi[static_cast<size_t>(r)];
        return Bytes(s.begin() + 1, s.begin() + 1 + s[0]);
    }

    std::unique_ptr<TTOLKElementLuvo2> device;
    TLuvo2SetupModel m;
};

TEST_F(Luvo2RegliCountTest, TwoFromNoneEnablesTheFirstOnItsCurvesAndCopiesItWithTheSecondsCurves) {
    ASSERT_TRUE(m.Regli2Used);
    ASSERT_EQ(ActiveRegliCount(m), 0);
    Reg(0, 3) = 0x07;  // automatic mode 7 stays
    ASSERT_TRUE(SetRegliCount(m, 2));
    EXPECT_EQ(ActiveRegliCount(m), 2);
    EXPECT_EQ(Reg(0, 1), 0x94);
    EXPECT_EQ(Reg(0, 3), 0x57) << "both levels on curves";
    EXPECT_EQ(Reg(0, 6), 0) << "its normal curve";
    EXPECT_EQ(Reg(0, 5), 1) << "its low curve";
    EXPECT_EQ(Reg(0, 4) & 0x80, 0x80) << "locked";
    Bytes expected = Cfg(0);
    expected[6] = 2;
    expected[5] = 3;
    for (size_t b = 19; b < 22; ++b) expected[b] = static_cast<uint8_t>(0x20 + b);  // beyond the copied bytes
    expected[0] = 20;
    EXPECT_EQ(Cfg(1), expected) << "a copy that refers to curves 2 and 3";
    EXPECT_EQ((std::array<bool, 4>{true, true, false, false}), m.ChangeObjRegLiX);

    // The controller activates the DALI channels of the regulators in use (mask $C0C) and gives
    // them groups in the link table, which is marked for writing.
    EXPECT_TRUE(m.DaliAC->IsDDActive(0));
    EXPECT_TRUE(m.DaliAC->IsDDActive(1));
    EXPECT_FALSE(m.DaliAC->IsDDActive(2));
    EXPECT_EQ(m.DaliAC->GetAssignedCmdAddr(0, 0xA0, true) & 0xFF, 0x80u);
    EXPECT_EQ(m.DaliAC->GetAssignedCmdAddr(0, 0xA1, true) & 0xFF, 0x82u);
    EXPECT_NE(device->MemType6.State, msRead);
    EXPECT_EQ(device->ObjectOfIndex(6)->MemConfigState, 16);
    EXPECT_FALSE(m.ChangeObjDaliAC) << "kept out of Cancel's restore";
}

TEST_F(Luvo2RegliCountTest, OneFromNoneRegulatesBothLevels) {
    Reg(0, 3) = 0xA3;  // both fixed
    ASSERT_TRUE(SetRegliCount(m, 1));
    EXPECT_EQ(Reg(0, 1), 0x94);
    EXPECT_EQ(Reg(0, 3), 0x03);
    EXPECT_EQ(Reg(0, 6), 248);
    EXPECT_EQ(Reg(0, 5), 0);
    EXPECT_FALSE(m.DaliAC->IsDDActive(1));
    EXPECT_TRUE(m.DaliAC->IsDDActive(0));

    // A first regulator already on regulation keeps its set-points.
    for (auto& s : m.NastaveniRegLi) s[2] = 0;
    Reg(0, 3) = 0x05;
    Reg(0, 5) = 0x40;
    Reg(0, 6) = 0x90;
    ASSERT_TRUE(SetRegliCount(m, 1));
    EXPECT_EQ(Reg(0, 5), 0x40);
    EXPECT_EQ(Reg(0, 6), 0x90);
}

TEST_F(Luvo2RegliCountTest, FourToOneSwitchesOffAndRaisingAgainCopiesTheFirst) {
    ASSERT_TRUE(SetRegliCount(m, 4));
    const Bytes third = Cfg(2);
    ASSERT_TRUE(SetRegliCount(m, 1));
    EXPECT_EQ(ActiveRegliCount(m), 1);
    for (int r = 1; r < 4; ++r) EXPECT_EQ(Reg(r, 1) & 0x80, 0) << r;
    Bytes off = third;
    off[1] &= 0x7F;
    EXPECT_EQ(Cfg(2), off) << "the other bytes stay";

    // The first regulator gets a regulated normal level and a low level on regulator 4's curve.
    m.ChangeObjRegLiX = {};
    Reg(0, 3) = 0x10;
    Reg(0, 6) = 0x90;
    Reg(0, 5) = 7;
    ASSERT_TRUE(SetRegliCount(m, 3));
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(Reg(r, 1), Reg(0, 1)) << r;
        EXPECT_EQ(Reg(r, 3), 0x90) << "normal fixed, low still on a curve";
        EXPECT_EQ(Reg(r, 6), 200) << r;
        EXPECT_EQ(Reg(r, 5), 7) << "a curve of another regulator stays";
        EXPECT_TRUE(m.ChangeObjRegLiX[static_cast<size_t>(r)]);
    }
    EXPECT_FALSE(m.ChangeObjRegLiX[3]) << "growing leaves the regulators beyond alone";

    // From two: a level on the source's own curve moves to the new regulator's curve, a
    // regulated low level becomes fixed at 60.
    ASSERT_TRUE(SetRegliCount(m, 2));
    Reg(1, 3) = 0x40;  // normal curve, low regulation
    Reg(1, 6) = 2;
    Reg(1, 5) = 0x55;
    ASSERT_TRUE(SetRegliCount(m, 4));
    EXPECT_EQ(Reg(2, 3), 0x60);
    EXPECT_EQ(Reg(2, 6), 4);
    EXPECT_EQ(Reg(2, 5), 60);
    EXPECT_EQ(Reg(3, 6), 6);
}

TEST_F(Luvo2RegliCountTest, NothingHappensOutsideTheRegulatorsOrAtTheSameCount) {
    const auto before = m.NastaveniRegLi;
    for (int t : {0, -1, 5}) EXPECT_FALSE(SetRegliCount(m, t)) << t;
    m.PocetRegli = 2;
    EXPECT_FALSE(SetRegliCount(m, 3)) << "the device has two regulators";
    EXPECT_EQ(m.NastaveniRegLi, before);
    EXPECT_EQ((std::array<bool, 4>{}), m.ChangeObjRegLiX);
    EXPECT_FALSE(m.DaliAC->IsDDActive(0));
    EXPECT_EQ(RegliCountTarget(2, 0, -1), 1);
    EXPECT_EQ(RegliCountTarget(2, 0, +1), 3);
    EXPECT_EQ(RegliCountTarget(2, 4, 0), 4);
}

// In the first layout bytes 3-6 are light set-points: taking a regulator into use only enables it.
TEST(Luvo2RegliCountFirstLayout, OnlyTheEnableByteChanges) {
    LoadEnglishWith("");
    auto device = MakeLuvo2Device(0x940100, {19, 19});
    for (int i = 2; i <= 3; ++i) device->ObjectOfIndex(i)->MemConfig = {19, 0x00, 0x10, 0x60, 0x90, 20, 0x30};
    TLuvo2SetupModel m;
    m.Load(*device, false, 6);
    ASSERT_FALSE(m.Regli2Used);
    ASSERT_TRUE(SetRegliCount(m, 2));
    const auto& first = m.NastaveniRegLi[0];
    const auto& second = m.NastaveniRegLi[1];
    EXPECT_EQ(Bytes(first.begin() + 2, first.begin() + 8), (Bytes{0x94, 0x10, 0x60, 0x90, 20, 0x30}));
    EXPECT_EQ(Bytes(second.begin() + 2, second.begin() + 8), (Bytes{0x94, 0x10, 0x60, 0x90, 20, 0x30}));
}

TEST(Luvo2RegliTabCaption, TypeAloneForOneRegulatorNumbersForSeveral) {
    LoadEnglishWith("");
    EXPECT_EQ(RegliTabCaption(0, 1), "Regulator");
    EXPECT_EQ(RegliTabCaption(0, 3), "Regulator [1]");
    EXPECT_EQ(RegliTabCaption(0, 0), "Regulator [1]");
    EXPECT_EQ(RegliTabCaption(2, 3), " [3]");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
