// Write changes and a device's own Write over the air, with the window core's own kernels on
// the transceiver simulator: one answer for one device, whichever road asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/read_all_run.h"
#include "core/workspace/tree_popup_commands.h"
#include "tests/core/workspace/window_core_on_the_air.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0x123456;
constexpr int32_t kLocked = 0x3A0201;

struct Case {
    const char* what;
    bool changed;
    const char* writeChanges;
    const char* write;
};

class WriteChangesOnTheAir : public testing::TestWithParam<Case>, protected WindowCoreOnTheAir {
protected:
    WriteChangesOnTheAir() : WindowCoreOnTheAir(kInterface) {}

    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        TTOLKInitElement::FillInitElements();
        locked.EnableSession("");
        locked.session.refusal = SimDeviceSession::Refusal::Locked;
        air.Attach(locked);
        air.SetRange(kInterface, kLocked, true, -60);
        core->StartTimers();
        commands = std::make_unique<TMainCommands>(*core, shell);
        popup = std::make_unique<TTreePopupCommands>(*core);
    }
    void TearDown() override {
        if (core->KomKernel->Opened()) core->KomKernel->Close();
    }

    bool Connect() {
        return core->SnifferKernel->ComOpen(false) > 0 &&
               RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000);
    }
    // The device found and taken into the project, which reads it.
    TTOLKElement* TakeIn(int32_t id) {
        std::unique_ptr<TTOLKElement> made = TTOLKInitElement::NewElement(id, 0);
        if (!made) return nullptr;
        made->ArrayIdent = laSearch;
        TTOLKElement* device = TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(made));
        core->AddElementToProject(device);
        return device;
    }
    // The command's closing line, once the session kernel is done with the device.
    std::string LineAfter(const std::function<bool()>& ended) {
        if (!RunUntil(ended, 30000)) return "still running";
        return shell.status[kStatusPanelLog];
    }

    SimRadioDevice locked{kLocked};
    std::unique_ptr<TMainCommands> commands;
    std::unique_ptr<TTreePopupCommands> popup;
};

// A locked device taken in is never read. Write all counts it as not written; after it, the
// device has nothing waiting, so Write changes leaves it out and its own Write says so. With a
// change waiting, both fail for the lock, with its words.
TEST_P(WriteChangesOnTheAir, ALockedDeviceGetsOneAnswerFromEitherWrite) {
    const Case& c = GetParam();
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeIn(kLocked);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 0, failed 1");
    ASSERT_EQ(device->CMDIState, stCMDIDeviceLock);

    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    EXPECT_EQ(LineAfter([&] { return !core->WriteAllRun.Running(); }), "Write all: devices written 0, failed 1");
    EXPECT_FALSE(HasWritesPending(core->RFKernel->GetElementState(device, false)))
        << "nothing of it was read: nothing is waiting to be written";
    if (c.changed) device->MemConfig.State = msChange;

    shell.traffic.clear();
    commands->MenuKomUploadClick();
    EXPECT_EQ(LineAfter([&] { return !core->WriteRun.Running(); }), c.writeChanges);
    if (c.changed) {
        EXPECT_NE(std::find_if(shell.traffic.begin(), shell.traffic.end(),
                               [](const std::string& l) {
                                   return l.find("3A0201") != std::string::npos &&
                                          l.find("Device is locked now (#1234)") != std::string::npos;
                               }),
                  shell.traffic.end())
            << "the failed device is named with why";
    }
    core->PopupElement = device;
    popup->WriteDirectClick();
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), c.write);
    EXPECT_EQ(device->CMDIState, stCMDIDeviceLock);
}

INSTANTIATE_TEST_SUITE_P(
    NothingOrAChangeWaiting, WriteChangesOnTheAir,
    testing::Values(Case{"nothing waiting", false, "Write changes: nothing to write", "Write 3A0201: nothing to write"},
                    Case{"a change waiting", true, "Write changes: devices written 0, failed 1",
                         "Write 3A0201 failed: Device is locked now (#1234)"}),
    [](const auto& info) { return info.param.changed ? "AChangeWaiting" : "NothingWaiting"; });

}  // namespace

}  // namespace VORNA_UNITY_ID
