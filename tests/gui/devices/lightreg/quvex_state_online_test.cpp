// The four-channel regulator's state group over the radio road: a simulated four-channel device
// (PIR, light sensor, two regulators, the DALI application controller) on the air behind the
// transceiver simulator on a pseudo-terminal, with the real message layer and session kernel on
// the manual clock. Opened on a state index, the dialog reads every state through one
// multi-object exchange and shows what the device holds; the identification reaches the first
// regulator, and its state is read again no sooner than 1.2 s after the command was queued.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/lightreg/sim_luvo2_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/model/element_class_type.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_state_group.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kQuvexId = 0x1C0011;

class QuvexStateOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimRadioDevice quvex{kQuvexId};
    std::unique_ptr<TTOLKElementQuvex> device;
    std::unique_ptr<SimLuvo2Device> sim;

    void SetUp() override {
        LoadEnglishWith("");
        t.dataAnswer = -1;  // the kernel takes the replies itself
        ActorDeviceSpec spec;
        spec.id = kQuvexId;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.protocol = 10;  // the multi-object exchange
        spec.config = Bytes(16, 0);
        Bytes reg(22, 0);
        reg[0] = 20;
        reg[1] = 0x80;
        Bytes ac(31, 0);
        ac[0] = 8;
        spec.channels = {{67, 0x80, 0, 0, 0, 0, 0, 0}, {83, 0x80, 0, 0, 0, 0, 0, 0, 0}, reg, reg, ac};
        device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        device->ArrayIdent = 2;
        device->CMDIMode = cmdiNormal;
        sim = std::make_unique<SimLuvo2Device>(*device);
        sim->SetState(0, {0x08, 0x08, 10, 169, 0, 42});
        Bytes light{0x70};
        for (const Bytes& part : {Float24Bytes(388), Bytes{0}, Float24Bytes(250), Float24Bytes(300), Float24Bytes(280)})
            light.insert(light.end(), part.begin(), part.end());
        sim->SetState(1, light);
        for (uint8_t i : {2, 3}) sim->SetState(i, {0x06, 120, 40, 0, 21, 0, 0x43, 0x16, 0x00, 169, 0, 0});
        sim->SetState(4, {0x00, 0x00});
        t.air.Attach(quvex);
        quvex.EnableSession("");
        for (auto& handler : sim->Handlers()) quvex.session.requestHandlers.push_back(handler);
        ASSERT_TRUE(t.Open());
    }

    // Runs the session and the dialog's 200 ms state timer until `done` (at most limitMs).
    template <typename Pred>
    bool Drive(TQuvexSetupForm& form, Pred done, int limitMs = 30000) {
        return ServeWithStateTimer(t, *device, TQuvexSetupModel::kStateTimerMs, [&form] { form.StateGrafikaTimerTimer(); },
                                   done, limitMs);
    }
    std::vector<std::string> Payloads() const { return ObjectPayloads(quvex); }
};

TEST_F(QuvexStateOnline, StatesReadAndShownThenIdentificationAndTheStateAgain) {
    TQuvexSetupForm form(nullptr, *device, true, 100);
    form.StateGrafikaTimer->stop();  // ticked by Drive
    form.show();
    TQuvexStateGroup& state = *form.StatePart;
    ASSERT_TRUE(device->IsFWParam(fwMultiObjCmd, fwMultiObjCmd));
    ASSERT_TRUE(Drive(form, [&] { return form.model.OldState == 1; }));
    form.StateGrafikaTimerTimer();  // the group shows what the last tick's polling found
    std::vector<std::string> sent = Payloads();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "80008100820083008400") << "one exchange asks every object, the controller too";
    EXPECT_EQ(state.PirMark->text(), QString::fromStdString(LngText(nullptr, "State/PIROn")));
    EXPECT_EQ(state.LightValueLabel->text(), "388 lx");
    EXPECT_TRUE(form.StateLabel->text().isEmpty()) << "current states";
    ASSERT_TRUE(form.ReadStateButton->isEnabled());

    const size_t before = Payloads().size();
    state.IdentTimeCombo->setCurrentText("120 s");
    const uint32_t queued = TestCtx().clock->TickMs();
    state.IdentGoBitBtn->click();
    uint32_t readAgain = 0;
    ASSERT_TRUE(Drive(form, [&] {
        if (!readAgain && form.model.ReadStateStable[2] == 1) readAgain = TestCtx().clock->TickMs();
        return form.model.ReadStateStable[2] == 2;
    }));
    ASSERT_EQ(sim->commands.size(), 1u);
    EXPECT_EQ(sim->commands[0], (SimLuvo2Device::Command{2, {0x02, 0xFD, 0x78}}));
    EXPECT_GE(TickElapsed(readAgain, queued), 1200u) << "the state is asked again no sooner than 1.2 s after";
    sent = Payloads();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    const auto command =
        std::find_if(sent.begin(), sent.end(), [](const std::string& p) { return p.find("02FD78") != std::string::npos; });
    ASSERT_NE(command, sent.end()) << "the identification on the first regulator";
    EXPECT_NE(std::find(command + 1, sent.end(), "0200"), sent.end()) << "the regulator's state read again";
    EXPECT_TRUE(form.ReadStateButton->isEnabled());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
