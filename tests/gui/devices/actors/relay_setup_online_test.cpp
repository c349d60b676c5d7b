// The relay setup dialog on a connected relay: the simulated device on the air behind the
// transceiver simulator on a pseudo-terminal, with the real message layer and session kernel on
// the manual clock. The relay measures its power: object 0 answers six state bytes.
#include "tests/gui/devices/actors/actor_setup_online.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/actors/element_relay8.h"
#include "core/model/element_class_type.h"
#include "gui/devices/actors/relay_setup_form.h"

namespace VORNA_UNITY_ID {

namespace {

class RelaySetupOnline : public ActorSetupOnline {
protected:
    TTOLKElementRelay8* relay = nullptr;

    void SetUp() override {
        ActorSetupOnline::SetUp();
        sim.objects.resize(2);
        for (SimDeviceObjects::Object& o : sim.objects) {
            o.config = {1, 0x80};
            o.state = {0x00};
            o.switched = true;
        }
        sim.objects[0].state = {0x01, 0x00, 0x00, 0x00, 0x04, 0xD2};
        relay = AddActor<TTOLKElementRelay8>(ectRelay8, 2, {1, 0x80});
        ASSERT_TRUE(t.Open());
    }
};

TEST_F(RelaySetupOnline, TheSwitchReachesTheRelayAndTheBoxFollowsTheStateReadBack) {
    TRelaySetupForm form(nullptr, *relay, true, 100);
    form.show();
    form.ObjReadTimer->stop();
    ASSERT_TRUE(ServeObjects(t, *relay));
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    EXPECT_FALSE(form.CurReleBox[1]->isChecked());
    EXPECT_TRUE(form.PowerLabel->isVisible());
    EXPECT_EQ(form.PowerLabel->text(), "123,4 W");
    for (const std::string& p : ObjectPayloads(t)) EXPECT_EQ(p.substr(2), "00") << "state reads only: " << p;

    form.CurReleBox[1]->click();
    form.ObjReadTimer->stop();
    ASSERT_TRUE(ServeObjects(t, *relay));
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "01011F"), payloads.end());
    EXPECT_EQ(sim.objects[1].state, (std::vector<uint8_t>{0x01}));
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.CurReleBox[1]->isChecked()) << "the state read after the command";

    // Switched off on the device behind the dialog's back: the box follows the next reading.
    sim.objects[0].state[0] = 0x00;
    form.ReadStateButton->click();
    form.ObjReadTimer->stop();
    ASSERT_TRUE(ServeObjects(t, *relay));
    form.ObjReadTimerTimer();
    EXPECT_FALSE(form.CurReleBox[0]->isChecked());
    EXPECT_FALSE(form.ObjReadTimer->isActive());
    form.CancelButton->click();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
