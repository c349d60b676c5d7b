// A lamp-error scan over the radio road: a simulated second-generation regulator with a DALI
// controller on the air behind the transceiver simulator on a pseudo-terminal, with the real
// message layer and session kernel on the manual clock. The rescan button sends the scan to the
// controller, counts its seconds down, reads the states when they are up and marks the cell of
// the lamp that failed.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/lightreg/sim_luvo2_device.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "gui/common/control_tags.h"
#include "gui/devices/lightreg/luvo2_lamp_err_group.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/devices/lightreg/luvo2_state_page.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// A regulator with DALI output whose protocol brings the multi-object exchange.
constexpr int32_t kLuvoId = 0x9E2456;
constexpr int32_t kAcIndex = 3;

class Luvo2LampScanOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimRadioDevice luvo{kLuvoId};
    std::unique_ptr<TTOLKElementLuvo2> device;
    std::unique_ptr<SimLuvo2Device> sim;

    void SetUp() override {
        LoadEnglishWith("");
        t.dataAnswer = -1;  // the kernel takes the replies itself
        device = MakeLuvo2Device(kLuvoId, {20, 8}, 600);
        device->MemBase.Mem[16] = 10;
        device->MemConfig.Mem.resize(16, 0);
        device->MemConfig.Mem[2] = 0x06;  // a DALI driver that scans lamps
        device->MemConfig.Mem[3] = 0x05;
        device->MemConfig.State = msRead;
        device->ArrayIdent = 2;
        device->CMDIMode = cmdiNormal;
        TTOLKObject* regulator = device->ObjectOfIndex(2);
        regulator->MemConfig.assign(22, 0);
        regulator->MemConfig[0] = 20;
        regulator->MemConfig[1] = 0x80;
        // One DALI channel, active.
        device->ObjectOfIndex(kAcIndex)->MemConfig = {8, 0x80, 0, 0, 0xFF, 0xC1, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
        device->ObjectOfIndex(kAcIndex)->MemConfigState = msRead;
        sim = std::make_unique<SimLuvo2Device>(*device);
        sim->SetState(0, {0x08, 0x08, 10, 169, 0, 42});
        sim->SetState(1, {0x70, 0, 0, 0, 0});
        sim->SetState(2, {0x06, 120, 40, 0, 21, 0, 0x42, 0, 0, 169, 0, 0});
        sim->SetState(kAcIndex, {0x0C, 0, 0x06, 0, 0xFF, 0xC1, 0, 0, 0, 0, 0, 0, 0, 0});
        // Two lamps on the first channel; the lamp at A1 has failed.
        sim->daliLamps = {{0, 0x01, false}, {1, 0x01, true}};
        t.air.Attach(luvo);
        luvo.EnableSession("");
        for (auto& handler : sim->Handlers()) luvo.session.requestHandlers.push_back(handler);
        ASSERT_TRUE(t.Open());
    }

    // Runs the session, the device's time and the dialog's 200 ms state timer until `done`.
    template <typename Pred>
    bool Drive(TLuvo2SetupForm& form, Pred done, int limitMs = 30000) {
        return ServeWithStateTimer(
            t, *device, TLuvo2SetupModel::kStateTimerMs,
            [&] {
                sim->Elapse(TLuvo2SetupModel::kStateTimerMs);
                form.StateTimerTick();
            },
            done, limitMs);
    }
};

QToolButton* CellButton(TLuvo2LampErrGroup& lamps, int i) {
    QWidget* cell = FindControlByTag(lamps.DaliAcStatePanel, (i + 1) * 100, 0);
    return cell ? qobject_cast<QToolButton*>(FindControlByTag(cell, (i + 1) * 100 + 1, 0)) : nullptr;
}

TEST_F(Luvo2LampScanOnline, TheScanReachesTheControllerAndTheFailedLampIsMarked) {
    TLuvo2SetupForm form(nullptr, *device, true, 100);
    form.StateTimer->stop();  // ticked by Drive
    form.show();
    TLuvo2LampErrGroup& lamps = *form.StateControls->LampErrors;
    lamps.CtrlDown = [] { return false; };
    lamps.DaliAcStateShowBtn->click();
    ASSERT_TRUE(Drive(form, [&] { return form.model.OldState == 1; }));
    TDALIAC& ac = *form.model.DaliAC;
    ASSERT_EQ(ac.stCGErr(1), 0) << "no lamp error known before the scan";
    ASSERT_FALSE(lamps.DaliAcStateRescanBtn->isHidden());

    lamps.DaliAcStateRescanBtn->click();
    ASSERT_TRUE(lamps.Scan.Running());
    EXPECT_EQ(lamps.Scan.Tag, 22) << "the controller expects 4.4 s for one channel";
    EXPECT_EQ(lamps.DaliAcStateRescanBtn->text(), "5 s");
    ASSERT_TRUE(Drive(form, [&] { return !lamps.Scan.Running(); }));
    ASSERT_FALSE(sim->commands.empty());
    EXPECT_EQ(sim->commands.front(), (SimLuvo2Device::Command{kAcIndex, {0x08, 0x80, 0x01, 0, 0, 0, 0, 0, 0}}));
    ASSERT_TRUE(Drive(form, [&] { return ac.stCGErr(1) == 1; })) << "the Read after the countdown brings the marks";
    EXPECT_EQ(ac.stCGErr(0), 0);
    form.StateTimerTick();  // the page draws what the read brought
    QToolButton* failed = CellButton(lamps, 1);
    QToolButton* working = CellButton(lamps, 0);
    ASSERT_TRUE(failed && working);
    EXPECT_FALSE(failed->icon().isNull()) << "the failed lamp's cell is marked";
    EXPECT_TRUE(working->icon().isNull()) << "a working lamp no channel of the link table serves shows nothing";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
