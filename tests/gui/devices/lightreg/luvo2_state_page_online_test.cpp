// The state page over the radio road: a simulated second-generation regulator on the air behind
// the transceiver simulator on a pseudo-terminal, with the real message layer and session kernel
// on the manual clock. Opened on the state page, the dialog reads every state through one
// multi-object exchange and shows what the device holds; a regulator command composed in the
// command dialog reaches the device, and the regulator's state is read again after it.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/lightreg/sim_luvo2_device.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/firmware_flags.h"
#include "core/model/memory_image.h"
#include "gui/devices/lightreg/luvo2_cmd_form.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/devices/lightreg/luvo2_state_page.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// A regulator of the family with the multi-object exchange (protocol 10 and later).
constexpr int32_t kLuvoId = 0x070011;

Bytes F24(double v) {
    const uint32_t f = FloatToFloat24(v);
    return {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f)};
}

class Luvo2StatePageOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimRadioDevice luvo{kLuvoId};
    std::unique_ptr<TTOLKElementLuvo2> device;
    std::unique_ptr<SimLuvo2Device> sim;

    void SetUp() override {
        LoadEnglishWith("");
        t.dataAnswer = -1;  // the kernel takes the replies itself
        device = MakeLuvo2Device(kLuvoId, {20, 20}, 600);
        device->MemBase.Mem[16] = 10;
        device->MemConfig.State = msRead;  // the device holds what the program holds
        device->ArrayIdent = 2;
        device->CMDIMode = cmdiNormal;
        GiveRegulatorConfigs(*device, 0x80);
        sim = std::make_unique<SimLuvo2Device>(*device);
        sim->SetState(0, {0x08, 0x08, 10, 169, 0, 42});
        Bytes light{0x70};
        for (const Bytes& part : {F24(388), Bytes{0}, F24(250), F24(300), F24(280)})
            light.insert(light.end(), part.begin(), part.end());
        sim->SetState(1, light);
        for (uint8_t i : {2, 3}) {
            Bytes s{0x06, 120, 40, 0, 21, 0};
            for (uint8_t b : F24(150.0 * i)) s.push_back(b);
            s.insert(s.end(), {169, 0, 0});
            sim->SetState(i, s);
        }
        t.air.Attach(luvo);
        luvo.EnableSession("");
        for (auto& handler : sim->Handlers()) luvo.session.requestHandlers.push_back(handler);
        ASSERT_TRUE(t.Open());
    }

    // Runs the session and the dialog's 200 ms state timer until `done` (at most limitMs).
    template <typename Pred>
    bool Drive(TLuvo2SetupForm& form, Pred done, int limitMs = 30000) {
        return ServeWithStateTimer(t, *device, TLuvo2SetupModel::kStateTimerMs, [&form] { form.StateTimerTick(); }, done, limitMs);
    }
    std::vector<std::string> Payloads() const { return ObjectPayloads(luvo); }
};

TEST_F(Luvo2StatePageOnline, StatesReadAndShownThenARegulatorCommandAndTheStateAgain) {
    TLuvo2SetupForm form(nullptr, *device, true, 100);
    form.StateTimer->stop();  // ticked by Drive
    form.show();
    TLuvo2StatePage& page = *form.StateControls;
    ASSERT_TRUE(device->IsFWParam(fwMultiObjCmd, fwMultiObjCmd));
    ASSERT_TRUE(Drive(form, [&] { return form.model.OldState == 1; }));
    form.StateTimerTick();  // the page shows what the last tick's polling found
    std::vector<std::string> sent = Payloads();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "8000810082008300") << "one exchange asks the PIR, the light and both regulators";
    EXPECT_EQ(page.PirShape->text(), "Motion");
    EXPECT_EQ(page.LightValueLabel->text(), "388 lx");
    ASSERT_EQ(page.RegliGrid->columnCount(), 3);
    EXPECT_EQ(page.RegliGrid->item(3, 1)->text(), "300 lx");
    EXPECT_EQ(page.RegliGrid->item(3, 2)->text(), "450 lx");
    EXPECT_EQ(page.BottomPanel->text(), "");
    ASSERT_TRUE(page.RegliCmdButtons[0]->isEnabled());

    const size_t before = Payloads().size();
    WhenTheDialogOpens<TLuvo2CmdForm>([](TLuvo2CmdForm& f) { f.SetModeAutoBtn->click(); });
    page.RegliCmdButtons[0]->click();
    ASSERT_NE(page.Luvo2CmdForm, nullptr);
    const TLuvo2ControlCmd& frame = page.Luvo2CmdForm->ControlCmd;
    const Bytes bytes(frame.begin(), frame.begin() + frame[0] + 1);
    EXPECT_FALSE(page.RegliCmdButtons[0]->isEnabled());
    ASSERT_TRUE(Drive(form, [&] { return form.model.ReadStateStable[2] == 2; }));
    ASSERT_EQ(sim->commands.size(), 1u);
    EXPECT_EQ(sim->commands[0], (SimLuvo2Device::Command{2, bytes}));
    sent = Payloads();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_GE(sent.size(), 2u);
    const auto command = std::find_if(sent.begin(), sent.end(), [](const std::string& p) { return p.substr(0, 2) == "02" && p.size() > 4; });
    ASSERT_NE(command, sent.end());
    EXPECT_NE(std::find(command + 1, sent.end(), "0200"), sent.end()) << "the regulator's state read again";
    EXPECT_TRUE(page.RegliCmdButtons[0]->isEnabled());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
