// The first-generation sensor's state page over the radio road: the simulated device's objects on
// the air behind the transceiver simulator, with the real message layer and session kernel on the
// manual clock. Opened online, the states are read twice and shown; a composed command reaches the
// regulator, and the regulator's state is read again after it.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/lightreg/sim_luvo2_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo_state_poll.h"
#include "core/model/memory_image.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_state_control.h"
#include "gui/devices/lightreg/luvo_state_page.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kLuvoId = 0x950101;

class LuvoStatePageOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimRadioDevice luvo{kLuvoId};
    std::unique_ptr<TTOLKElementLuvo> device;
    // The objects answer state reads with the bytes set here and record every command; the
    // device keeps its states through a command (the simulator's choice).
    std::unique_ptr<SimLuvo2Device> sim;

    void SetUp() override {
        LoadEnglishWith("");
        t.dataAnswer = -1;  // the kernel takes the replies itself
        device = MakeLuvoDevice(kLuvoId);
        device->MemConfig.Mem[30] = 70;
        device->MemConfig.State = msRead;
        device->ArrayIdent = 2;
        device->CMDIMode = cmdiNormal;
        sim = std::make_unique<SimLuvo2Device>(*device);
        sim->SetState(0, {0x08, 0x08, 21, 169, 220, 0});
        sim->SetState(1, {0x70, 0, 0, 0});
        const uint32_t f = FloatToFloat24(388);
        sim->SetState(2, {0x46, 120, 40, 0, 21, 0, static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8),
                          static_cast<uint8_t>(f), 169});
        t.air.Attach(luvo);
        luvo.EnableSession("");
        for (auto& handler : sim->Handlers()) luvo.session.requestHandlers.push_back(handler);
        ASSERT_TRUE(t.Open());
    }

    // Runs the session and the dialog's 200 ms state timer until `done` (at most limitMs).
    template <typename Pred>
    bool Drive(TLuvoSetupForm& form, Pred done, int limitMs = 30000) {
        return ServeWithStateTimer(t, *device, TLuvoSetupModel::kStateTimerMs, [&form] { form.StateTimerTick(); }, done, limitMs);
    }
    std::vector<std::string> Payloads() const { return ObjectPayloads(luvo); }
};

TEST_F(LuvoStatePageOnline, StatesReadTwiceAndShownThenACommandAndTheStateAgain) {
    TLuvoSetupForm form(nullptr, *device, true);
    form.StateTimer->stop();  // ticked by Drive
    form.show();
    TLuvoStatePage& page = *form.StateSheet;
    ASSERT_TRUE(Drive(form, [&] { return LuvoStatesReady(form.model); }));
    form.StateTimerTick();
    const std::vector<std::string> reads = Payloads();
    for (const char* read : {"0000", "0100", "0200"})
        EXPECT_GE(std::count(reads.begin(), reads.end(), std::string(read)), 2) << read;
    EXPECT_EQ(page.PresenceShape->text(), QStringLiteral("Motion"));
    EXPECT_TRUE(page.LuxLabel->text().startsWith(QStringLiteral("388"))) << page.LuxLabel->text().toStdString();
    EXPECT_EQ(page.Out1Label->text(), QStringLiteral("60.0 %"));
    ASSERT_TRUE(page.ControlGroup->ControlGoButton->isEnabled());

    const size_t before = Payloads().size();
    page.ControlGroup->ModeCombo->setCurrentIndex(2);  // off
    page.ControlGroup->ControlGoButton->click();
    const Bytes bytes{12, 1, 0x18, 0xC5, 0, 0x30, 185, 160, 2, 0, 15, 12, 0};
    EXPECT_FALSE(page.ControlGroup->ControlGoButton->isEnabled());
    ASSERT_TRUE(Drive(form, [&] { return LuvoStatesReady(form.model); }));
    ASSERT_EQ(sim->commands.size(), 1u);
    EXPECT_EQ(sim->commands[0], (SimLuvo2Device::Command{2, bytes}));
    std::vector<std::string> sent = Payloads();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    const auto command = std::find_if(sent.begin(), sent.end(), [](const std::string& p) { return p.substr(0, 2) == "02" && p.size() > 4; });
    ASSERT_NE(command, sent.end());
    EXPECT_NE(std::find(command + 1, sent.end(), "0200"), sent.end()) << "the regulator's state read again";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
