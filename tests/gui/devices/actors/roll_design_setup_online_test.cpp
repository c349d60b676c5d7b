// The design-frame shutter's setup dialog on a connected drive: the simulated drive on the air
// behind the transceiver simulator, with the real message layer and session kernel on the manual
// clock; the dialog's timer ticks every 100 ms of that clock.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_shutter_drive.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "core/devices/actors/element_roll_design.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/object.h"
#include "gui/devices/actors/roll_design_setup_form.h"
#include "gui/devices/actors/shutter_control_box.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using TRollButton = TRollControlState::TRollButton;

// A full run of 10 s, a full tilt of 1 s.
const std::vector<uint8_t> kChannel = {0x02, 0xA0, 0x00, 0x02, 20, 10, 0x06, 0x05, 15, 0x20};

class RollDesignSetupOnline : public ::testing::Test {
protected:
    TTOLKElements project;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    SessionRig t;
    SimDeviceObjects sim;
    SimShutterDrive drive{[] { return TestCtx().clock->TickMs(); }};
    TTOLKElementRollDesign* roll = nullptr;

    void SetUp() override {
        LoadEnglishWith("");
        services.project = &project;
        t.dataAnswer = -1;  // the kernel takes the replies itself
        sim.objects.resize(1);
        sim.objects[0].config = kChannel;
        drive.Attach(sim.objects[0], 100, 100);
        t.device.session.requestHandlers.push_back(sim.Handler());
        auto e = MakeProjectDevice<TTOLKElementRollDesign>(SessionRig::kDevice, 1);
        e->ElementClassType = ectRollDesign;
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Mem[14] = 0x04;
        e->MemBase.Length = 40;
        e->MemConfig.Mem.assign(40, 0);
        e->Objects->ObjType = 2;
        e->Objects->MemConfig = kChannel;
        roll = static_cast<TTOLKElementRollDesign*>(project.Add(std::move(e)));
        ASSERT_TRUE(t.Open());
    }

    // Runs the radio for `ms` while the dialog's timer ticks; the device is offered to the idle
    // session kernel whenever its object waits for a read or a command, as the device walk does.
    void Run(TRollDesignSetupForm& form, int ms) {
        int sinceTick = 0;
        t.RunUntil(
            [&] {
                const int32_t s = roll->Objects->MemStateState;
                if (t.Idle() && (s == 1 || s == 64)) t.kernel->GetElementState(roll, true);
                if (sinceTick >= TRollDesignSetupForm::kObjReadMs) {
                    sinceTick = 0;
                    form.ObjReadTimerTimer();
                }
                sinceTick += 5;
                return false;
            },
            ms);
    }

    std::vector<SimShutterDrive::Frame> FramesSince(size_t before) const {
        return {drive.frames.begin() + static_cast<std::ptrdiff_t>(before), drive.frames.end()};
    }
};

TEST_F(RollDesignSetupOnline, GoToWhereTheDriveStandsIsConfirmedByTwoReadsASecondApart) {
    TRollDesignSetupForm form(nullptr, *roll, true);
    form.show();
    form.ObjReadTimer->stop();
    Run(form, 2000);
    ASSERT_FALSE(drive.frames.empty()) << "the state asked for on opening";
    TRollControlBox& box = *form.ControlGroup;
    EXPECT_EQ(box.EditOf(TRollControlState::kActPosTag)->text(), "50.0");

    const size_t before = drive.frames.size();
    box.ButtonOf(TRollButton::GoPos)->click();  // to where it stands: stopped at once
    Run(form, 5000);
    const auto frames = FramesSince(before);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].data, (std::vector<uint8_t>{0x08, 100, 100}));
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].data.empty()) << i;
        EXPECT_FALSE(frames[i].moving) << i;
        const uint32_t gap = frames[i].time - frames[i - 1].time;
        EXPECT_GE(gap, 1000u) << i;
        EXPECT_LE(gap, 1300u) << i;
    }
    form.CancelButton->click();
}

TEST_F(RollDesignSetupOnline, RunDownIsReadWhileMovingAndTheTargetsEndWhereItStopped) {
    TRollDesignSetupForm form(nullptr, *roll, true);
    form.show();
    form.ObjReadTimer->stop();
    Run(form, 2000);
    TRollControlBox& box = *form.ControlGroup;
    QLineEdit* run = box.EditOf(TRollControlState::kGoTimeTag);
    run->setText("2");
    emit run->textEdited("2");
    const size_t before = drive.frames.size();
    box.ButtonOf(TRollButton::GoDown)->click();
    Run(form, 8000);
    const auto frames = FramesSince(before);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0].data, (std::vector<uint8_t>{0x02, 0x00, 40}));
    EXPECT_TRUE(frames[1].moving);
    EXPECT_FALSE(frames.back().moving);
    EXPECT_FALSE(drive.Moving());
    EXPECT_EQ(form.Model().RollObj.ActPos, drive.Position());
    EXPECT_EQ(form.Model().RollObj.ActIncl, drive.Tilt());
    EXPECT_FALSE(form.Model().ObjStateReadPending());
    const size_t settled = drive.frames.size();
    Run(form, 3000);
    EXPECT_EQ(drive.frames.size(), settled) << "no reads after the end";
    form.CancelButton->click();
}

TEST_F(RollDesignSetupOnline, StopStartsNoFollowUpRead) {
    TRollDesignSetupForm form(nullptr, *roll, true);
    form.show();
    form.ObjReadTimer->stop();
    Run(form, 2000);
    const size_t before = drive.frames.size();
    form.ControlGroup->ButtonOf(TRollButton::GoStop)->click();
    Run(form, 4000);
    const auto frames = FramesSince(before);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, (std::vector<uint8_t>{0x00}));
    form.CancelButton->click();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
