// A regulator's curve filled to the brim in the setup dialog, then written over the radio road: the
// simulated regulator on the air behind the transceiver simulator on a pseudo-terminal, with the
// real message layer and session kernel on the manual clock. The point the memory has no room for
// is refused in the curve editor at once; every point the editor took reaches the device.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_rig.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/model/memory_image.h"
#include "core/setup/curve_edit_model.h"
#include "gui/devices/lightreg/luvo2_regli_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/setup/luvo_curve_edit_form.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kLuvoId = 0x070011;
// The configuration memory: curve 1 with one point (a 7-byte record), room for four points with
// three bytes to spare (3 + 4 * 4 + 3 = 22), and 11 bytes for the markers and the byte behind them.
constexpr size_t kConfigBytes = 33;
constexpr int32_t kPointsThatFit = 4;

class Luvo2CurveRoomOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimRadioDevice luvo{kLuvoId};
    std::unique_ptr<TTOLKElementLuvo2> device;

    void SetUp() override {
        LoadEnglishWith("");
        t.dataAnswer = -1;  // the kernel takes the replies itself
        device = MakeLuvo2Device(kLuvoId, {20, 20});
        device->ArrayIdent = 2;
        device->CMDIMode = cmdiNormal;
        GiveRegulatorConfigs(*device, 0x90);
        // Both set-points on curves; byte 6 (0) puts the normal one on curve 1.
        for (int32_t i = 2; i <= 3; ++i) device->ObjectOfIndex(i)->MemConfig[3] = 0x50;
        // The configuration memory as the device holds it: curve record 1 with one point.
        device->MemConfig.Mem.assign(kConfigBytes, 0);
        device->MemConfig.Length = static_cast<int32_t>(kConfigBytes);
        device->MemConfig.State = msRead;
        // Read in an earlier session: a change of it is written.
        device->MemBase.ReadDate = device->MemConfig.ReadDate = 46000.5;
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->ConfigTaken = true;
        TTOLKCfgRecord::Head list;
        TTOLKCfgRecord* curve = TTOLKCfgRecord::AddRec(list, 1, 100);
        ASSERT_TRUE(curve->SetRecType(1, false, 2, 4));
        curve->SetData(1, 0x80);
        curve->SetData(2, 200);
        ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, device.get(), 0), 0);
        device->MemConfig.State = msRead;

        t.air.Attach(luvo);
        luvo.EnableSession("");
        luvo.EnableMemories();
        luvo.memory.Set(kMemBase, device->MemBase.Mem);
        luvo.memory.Set(kMemConfig, device->MemConfig.Mem);
        ASSERT_TRUE(t.Open());
    }

    // Writes what is marked changed, as "Write changes" does, until the device is idle again.
    bool WriteChanges() {
        t.kernel->SetElementState(device.get(), 64, true);
        return t.RunUntil(
            [&] {
                if (t.Idle()) t.kernel->GetElementState(device.get(), true);
                return t.Idle() && device->MemConfig.State == msRead && device->MemBase.State == msRead;
            },
            60000);
    }
};

TEST_F(Luvo2CurveRoomOnline, ThePointWithoutRoomIsRefusedAndEveryAcceptedPointReachesTheDevice) {
    TLuvo2SetupForm form(nullptr, *device, false, 2);
    form.show();
    ASSERT_NE(form.RegliPage, nullptr);
    TLuvo2RegliPage& page = *form.RegliPage;
    size_t refusals = 0;
    std::vector<uint16_t> accepted;
    page.CurveModal = [&](TLuvoCurveEditForm& editor) {
        editor.show();
        const size_t shown = TestCtx().messages->shown.size();
        // Add points at the end until the memory is full, then once more.
        for (int i = 0; i < 8; ++i) {
            editor.ValueGrid->setCurrentCell(editor.Curve().ValuesCount - 1, 1);
            editor.AddBtn->click();
        }
        refusals = TestCtx().messages->shown.size() - shown;
        const TCurveEditModel& curve = editor.Curve();
        accepted.assign(curve.XValues.begin(), curve.XValues.begin() + curve.ValuesCount);
        editor.OKBtn->click();
        return editor.result();
    };
    ASSERT_TRUE(page.NormalCurveBtn->isVisible());
    page.NormalCurveBtn->click();
    ASSERT_EQ(accepted.size(), static_cast<size_t>(kPointsThatFit));
    EXPECT_EQ(refusals, 8u - (kPointsThatFit - 1)) << "each point beyond the room is refused at once";
    ASSERT_FALSE(TestCtx().messages->shown.empty());
    EXPECT_NE(TestCtx().messages->shown.back().text.find("no room"), std::string::npos);

    form.OKButton->click();
    ASSERT_EQ(form.result(), QDialog::Accepted) << "the records fit: OK writes them";
    ASSERT_EQ(device->MemConfig.State, msChange);
    ASSERT_TRUE(WriteChanges());

    // The device now holds the curve with every accepted point.
    const std::optional<SimMemory>& written = luvo.memory.mems[kMemConfig];
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->bytes, device->MemConfig.Mem);
    TTOLKElement readBack;
    readBack.MemConfig.Mem = written->bytes;
    TTOLKCfgRecord::Head back;
    TTOLKCfgRecord::DeCodeCfgMem(back, &readBack, 0);
    TCurveEditModel stored;
    ASSERT_EQ(stored.SetAndLoadCrv(&readBack, &back, 0, cemInLight16 | cemOutPercentNormalLow | cemShowBoth),
              kPointsThatFit);
    EXPECT_EQ(std::vector<uint16_t>(stored.XValues.begin(), stored.XValues.begin() + kPointsThatFit), accepted);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
