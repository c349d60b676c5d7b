/*
 * Opens a simulated transceiver through the window's own kernels and checks that the ID it reports
 * decides whether it stays open. The simulator gets its identity first, then the timers start and
 * the port is opened; the status change leads to the check, and the outcome is read from the core,
 * the kernels and the fake shell.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/app/device_services.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/radio/session_rig.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

struct CheckCase {
    uint32_t interfaceId;
    bool accepted;
};

// The window's own kernels on the transceiver simulator: its status reaches the window, and
// the refresh step keeps an interface of this system and closes one of another.
class MainTransceiverCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(MainTransceiverCheck, TheSimulatedInterfaceIsAcceptedOrClosedByItsId) {
    // The language is loaded first because the expected messages are looked up by key below.
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    const CheckCase c = GetParam();
    FakeWindowShell shell;
    // Declared before the rig and after the shell: locals go in reverse order, so the rig, which
    // uses the core's kernels, is destroyed first and the shell last.
    std::unique_ptr<TMainWindowCore> core;
    SessionRig t(TransceiverLink::Kind::Pty, [&](std::unique_ptr<TRF868ComDrvThread> thread) {
        // The core takes over the rig's driver thread, and the rig gets back references to the
        // kernels built on it.
        core = std::make_unique<TMainWindowCore>(shell, std::move(thread));
        return SessionRig::Kernels{*core->KomKernel, *core->SnifferKernel, *core->RFKernel};
    });
    t.rig.link.sim.SetIdentity(8, 0x40, c.interfaceId);
    core->StartTimers();
    // The opening's status change runs a refresh step at once, which checks the interface
    // while the open still waits.
    const int32_t opened = core->SnifferKernel->ComOpen(false);
    EXPECT_EQ(opened > 0, c.accepted) << opened;
    EXPECT_EQ(core->RFInterfaceReady, c.accepted);
    EXPECT_EQ(core->KomKernel->Opened(), c.accepted);
    EXPECT_EQ(core->ComOpened, c.accepted) << "the kernel's status changes reached the window";
    EXPECT_EQ(shell.status[kStatusPanelSetup], core->KomKernel->GetSetupString());
    if (c.accepted) {
        EXPECT_TRUE(core->KomKernel->GoSnifferMode) << "listening from the start";
        EXPECT_EQ(shell.status[kStatusPanelConnection].substr(0, 4), "0:00");
        EXPECT_TRUE(TestCtx().messages->shown.empty());
        core->KomKernel->Close();
    } else {
        EXPECT_FALSE(core->KomKernel->GoSnifferMode) << "listening ended before the close";
        EXPECT_EQ(shell.status[kStatusPanelConnection], LngText(nullptr, "StatusBar/Disconnected"));
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u) << "told once: " << TestCtx().messages->shown.back().text;
        EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoConnect"));
    }
}

// The rig's own interface ID must be accepted; 0xA00001 stands for another system and must be
// closed.
INSTANTIATE_TEST_SUITE_P(Interfaces, MainTransceiverCheck,
                         testing::Values(CheckCase{static_cast<uint32_t>(SessionRig::kInterface), true},
                                         CheckCase{0xA00001, false}));

}  // namespace

}  // namespace VORNA_UNITY_ID
