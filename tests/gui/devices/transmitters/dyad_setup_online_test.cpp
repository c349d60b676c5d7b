// The two-in-two-out setup dialog on a connected device: the simulated device on the air behind
// the transceiver simulator on a pseudo-terminal, with the real message layer and session
// kernel on the manual clock.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/sim_device_objects.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/devices/transmitters/dyad_setup_form.h"
#include "tests/core/devices/transmitters/dyad_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

class DyadSetupOnline : public DyadTest {
protected:
    SessionRig t;
    SimDeviceObjects sim;
    TTOLKElementDyad* d = nullptr;

    void SetUp() override {
        DyadTest::SetUp();
        t.dataAnswer = -1;  // the kernel takes the replies itself
        sim.objects.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            sim.objects[i].config = {static_cast<uint8_t>(i < 2 ? 65 : 1), 0};
            sim.objects[i].state = {0x40};
            sim.objects[i].switched = i >= 2;
        }
        sim.objects[1].state = {0x41};
        t.device.session.requestHandlers.push_back(sim.Handler());
        d = AddDyad(SessionRig::kDevice);
        ASSERT_TRUE(t.Open());
    }
};

TEST_F(DyadSetupOnline, TickedOutputIsSwitchedOnAndStaysTicked) {
    TDyadSetupForm form(nullptr, *d, true);
    form.show();
    ASSERT_TRUE(ServeObjects(t, *d));
    form.ObjReadTimerTimer();
    EXPECT_FALSE(form.ObjReadTimer->isActive());
    std::vector<bool> ticked;
    for (const auto& c : form.Obj) ticked.push_back(c.CurReleBox->isChecked());
    EXPECT_EQ(ticked, (std::vector<bool>{false, true, false, false}));
    // Showing the states sends no command: state reads only (index, $00).
    for (const std::string& p : ObjectPayloads(t)) EXPECT_EQ(p.substr(2), "00") << p;

    form.Obj[2].CurReleBox->click();
    ASSERT_TRUE(ServeObjects(t, *d));
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "02011F"), payloads.end());
    EXPECT_EQ(sim.objects[2].state, (std::vector<uint8_t>{0x41}));
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.Obj[2].CurReleBox->isChecked()) << "the state read after the command";
    EXPECT_FALSE(form.ObjReadTimer->isActive());
    form.CancelButton->click();
}

TEST_F(DyadSetupOnline, CancelKeepsTheCommandQueued) {
    sim.objects[3].state = {0x41};
    {
        TDyadSetupForm form(nullptr, *d, true);
        form.show();
        ASSERT_TRUE(ServeObjects(t, *d));
        form.ObjReadTimerTimer();
        ASSERT_TRUE(form.Obj[3].CurReleBox->isChecked());
        form.Obj[3].CurReleBox->click();
        form.CancelButton->click();
    }
    EXPECT_EQ(d->ObjectOfIndex(3)->MemCMD, (std::vector<uint8_t>{0x0F}));
    ASSERT_TRUE(ServeObjects(t, *d));
    EXPECT_EQ(sim.objects[3].state, (std::vector<uint8_t>{0x40})) << "switched off after Cancel";
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "03010F"), payloads.end());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
