// The shutter setup dialog on a connected drive: the simulated drive on the air behind the
// transceiver simulator on a pseudo-terminal, with the real message layer and session kernel on
// the manual clock. The dialog's state timer ticks every 150 ms of that clock.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_shutter_drive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/actors/element_roll6.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "gui/devices/actors/shutter_control_box.h"
#include "gui/devices/actors/shutter_setup_form.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollSetupModel;

// A full run of 10 s, a full tilt of 1 s.
const std::vector<uint8_t> kChannel = {0x02, 0xA0, 0x00, 0x02, 20, 10, 0x06, 0x05, 0x10, 0x20};

class ShutterSetupOnline : public ::testing::Test {
protected:
    TTOLKElements project;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    SessionRig t;
    SimDeviceObjects sim;
    SimShutterDrive drive{[] { return TestCtx().clock->TickMs(); }};
    TTOLKElementRoll6* roll = nullptr;

    void SetUp() override {
        LoadEnglishWith("");
        services.project = &project;
        t.dataAnswer = -1;  // the kernel takes the replies itself
        sim.objects.resize(1);
        sim.objects[0].config = kChannel;
        drive.Attach(sim.objects[0]);  // closed
        t.device.session.requestHandlers.push_back(sim.Handler());
        auto e = MakeProjectDevice<TTOLKElementRoll6>(SessionRig::kDevice, 1);
        e->ElementClassType = ectRoll6;
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Mem[14] = 0x04;
        e->MemBase.Length = 40;
        e->Objects->ObjType = 2;
        e->Objects->MemConfig = kChannel;
        roll = static_cast<TTOLKElementRoll6*>(project.Add(std::move(e)));
        ASSERT_TRUE(t.Open());
    }

    // Runs the radio for `ms` while the dialog's state timer ticks; the device is offered to the
    // idle session kernel whenever one of its objects waits for a read or a command, as the
    // program's device walk does.
    void Run(TRollSetupForm& form, int ms) {
        int sinceTick = 0;
        t.RunUntil(
            [&] {
                const int32_t s = roll->Objects->MemStateState;
                if (t.Idle() && (s == 1 || s == 64)) t.kernel->GetElementState(roll, true);
                if (sinceTick >= static_cast<int>(M::kObjReadMs)) {
                    sinceTick = 0;
                    form.ObjReadTimerTimer();
                }
                sinceTick += 5;
                return false;
            },
            ms);
    }
};

TEST_F(ShutterSetupOnline, GoingToHalfOpenIsPolledWhileTheDriveRunsAndTheTargetsEndWhereItStopped) {
    TRollSetupForm form(nullptr, *roll, true, 0);
    form.show();
    form.ObjReadTimer->stop();
    Run(form, 3000);
    ASSERT_FALSE(drive.frames.empty()) << "the state asked for on opening";
    EXPECT_EQ(roll->Objects->MemState.size(), 9u);

    TRollControlBox& box = *form.ControlGroup;
    for (const int32_t tag : {M::kActPosTag, M::kActInclTag}) {
        QLineEdit* edit = box.EditOf(tag);
        edit->selectAll();
        edit->insert("50");  // as typed
        box.ActEditExit();
    }
    box.ButtonOf(M::TRollButton::GoPos)->click();
    const size_t before = drive.frames.size();
    Run(form, 15000);

    const std::vector<SimShutterDrive::Frame> frames(drive.frames.begin() + static_cast<std::ptrdiff_t>(before),
                                                     drive.frames.end());
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0].data, (std::vector<uint8_t>{0x08, 0x64, 0x64}));
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "0003086464"), payloads.end());
    // Then reads only, about every 2 s: each but the last found the drive running.
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].data.empty()) << i;
        const uint32_t gap = frames[i].time - frames[i - 1].time;
        EXPECT_GE(gap, 1800u) << i;
        EXPECT_LE(gap, 3000u) << i;
        EXPECT_EQ(frames[i].moving, i + 1 < frames.size()) << i;
    }
    EXPECT_TRUE(frames[0].moving);
    // 5 s of run and 0.5 s of tilt: the polling ended within a round after the drive stopped.
    EXPECT_LE(frames.back().time - frames.front().time, 5500u + 3000u);
    EXPECT_FALSE(drive.Moving());
    EXPECT_EQ(drive.Position(), 100);
    EXPECT_EQ(drive.Tilt(), 100);
    EXPECT_EQ(form.Model().RollObj[0].ActPos, 100);
    EXPECT_EQ(form.Model().RollObj[0].ActIncl, 100);
    EXPECT_EQ(box.EditOf(M::kActPosTag)->text(), "50.0");
    EXPECT_EQ(box.EditOf(M::kActInclTag)->text(), "50.0");
    EXPECT_FALSE(box.Up1Label->isEnabled());
    EXPECT_EQ(form.Model().RollObj[0].ReadCnt, 0);
    form.CancelButton->click();
}

// The user types a travel time below the field's range and waits: the dialog's own timer takes
// it, and OK after that still knows what was typed. It says once what the field kept, and the
// channel stores that, never the old value without a word.
TEST_F(ShutterSetupOnline, ATravelTimeTheTimerTookIsSaidOnceAndKept) {
    TRollSetupForm form(nullptr, *roll, true, 0);
    form.show();
    form.ObjReadTimer->stop();
    Run(form, 1000);
    QLineEdit* edit = form.EditOf(M::kPosScaleByte).Edit;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "-5");
    ASSERT_TRUE(form.ProcessTimer->isActive());
    const size_t before = TestCtx().messages->shown.size();
    // The wait of three seconds, without waiting them.
    form.ProcessTimer->start(0);
    while (form.ProcessTimer->isActive()) QApplication::processEvents();
    form.ProcessTimer->setInterval(TRollSetupForm::kProcessMs);
    EXPECT_EQ(form.Model().RollObj[0].Config[M::kPosScaleByte], 1) << "the timer took the nearest travel time";

    form.OKButton->setFocus(Qt::MouseFocusReason);
    form.OKButton->click();
    const std::vector<MessageRequest>& shown = TestCtx().messages->shown;
    if (form.isVisible()) {
        ASSERT_EQ(shown.size(), before + 1) << "OK stays on the field: it says why";
        EXPECT_NE(shown.back().text.find("Travel time"), std::string::npos) << shown.back().text;
        EXPECT_NE(shown.back().text.find("\"-5\""), std::string::npos) << shown.back().text;
        EXPECT_NE(shown.back().text.find("keeps 1"), std::string::npos) << shown.back().text;
        form.OKButton->click();
    }
    EXPECT_FALSE(form.isVisible()) << "the kept value was said: OK takes it";
    EXPECT_EQ(shown.size(), before + 1) << "the kept value is said once";
    EXPECT_EQ(roll->Objects->MemConfig[M::kPosScaleByte], 1);
    EXPECT_EQ(roll->Objects->MemConfigState, msChange);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
