// Write changes and a device's own Write over the air, with the window core's own kernels on
// the transceiver simulator: one answer for one device, whichever road asks. A device that
// refuses the password the project holds: the writes leave it be when nothing of it is to be
// written, and the right password given reads it with its own end line.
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
#include "core/workspace/pass_setup_port.h"
#include "core/workspace/read_all_run.h"
#include "core/workspace/tree_popup_commands.h"
#include "tests/core/workspace/commands_on_the_air.h"
#include "tests/core/workspace/typed_password.h"
#include "tests/core/workspace/one_device_on_the_air.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = 0x123456;
constexpr int32_t kLocked = 0x3A0201;
constexpr int32_t kGuarded = 0x2A0201;

// A device whose sessions are refused, with nothing or a change waiting to be written.
struct Case {
    const char* what;
    int32_t id;
    TCMDIState failure;
    bool changed;
    const char* writeChanges;
    const char* write;
    // What its failure line in the text log says.
    const char* reason;
};

class WriteChangesOnTheAir : public testing::TestWithParam<Case>, protected CommandsOnTheAir {
protected:
    WriteChangesOnTheAir() : CommandsOnTheAir(kInterface) {}
    void SetUp() override {
        // The dimmer that is locked, and the one that needs the password "1234" the project does
        // not hold.
        locked.EnableSession("");
        locked.session.refusal = SimDeviceSession::Refusal::Locked;
        guarded.EnableSession("1234");
        for (SimRadioDevice* d : {&locked, &guarded}) {
            air.Attach(*d);
            air.SetRange(kInterface, d->AirId(), true, -60);
        }
        StartCore();
    }
    void TearDown() override { StopCore(); }

    // What the device answered to sessions so far.
    size_t Answered() const { return (GetParam().id == kLocked ? locked : guarded).session.log.size(); }

    SimRadioDevice locked{kLocked};
    SimRadioDevice guarded{kGuarded};
};

// A device taken in whose session is refused is never read. Write all counts it as not written;
// after it, nothing of it waits to be written: Write changes leaves it out and its own Write says
// so, and neither starts a session for the reading that waits, whose failure would come after
// their lines as an answer of its own. With a change waiting, both try it and fail for the lock or
// the password, with its words. Each line stays.
TEST_P(WriteChangesOnTheAir, ARefusedDeviceGetsOneAnswerFromEitherWrite) {
    const Case& c = GetParam();
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeIn(c.id);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 0, failed 1");
    ASSERT_EQ(device->CMDIState, c.failure);

    TestCtx().messages->answers = {mrYes};
    commands->ToolWriteAllClick();
    EXPECT_EQ(LineAfter([&] { return !core->WriteAllRun.Running(); }), "Write all: devices written 0, failed 1");
    EXPECT_FALSE(HasWritesPending(core->RFKernel->GetElementState(device, false)))
        << "nothing of it was read: nothing is waiting to be written";
    EXPECT_EQ(LineLater(), "Write all: devices written 0, failed 1");
    if (c.changed) {
        // A change of settings read in an earlier session, before the lock or the password came
        // (one of settings never read is left alone, as the unread-change tests show).
        device->MemConfig.ReadDate = 46000.5;
        device->MemConfig.State = msChange;
    }

    shell.traffic.clear();
    size_t answered = Answered();
    commands->MenuKomUploadClick();
    EXPECT_EQ(LineAfter([&] { return !core->WriteRun.Running(); }), c.writeChanges);
    EXPECT_EQ(LineLater(), c.writeChanges) << "no other answer follows";
    EXPECT_EQ(Answered() > answered, c.changed) << "a session only for something to write";
    const auto named = std::find_if(shell.traffic.begin(), shell.traffic.end(), [&](const std::string& l) {
        return l.rfind(device->IDhexStr(1) + " ", 0) == 0 && l.find(c.reason) != std::string::npos;
    });
    EXPECT_EQ(named != shell.traffic.end(), c.changed) << "the failed device is named with why, only when it failed";
    ASSERT_FALSE(shell.traffic.empty());
    EXPECT_EQ(shell.traffic.back(), c.writeChanges);

    answered = Answered();
    core->PopupElement = device;
    popup->WriteDirectClick();
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), c.write);
    EXPECT_EQ(LineLater(), c.write) << "no other answer follows";
    EXPECT_EQ(Answered() > answered, c.changed);
    EXPECT_EQ(device->CMDIState, c.failure);
}

INSTANTIATE_TEST_SUITE_P(
    LockedOrPasswordNothingOrAChangeWaiting, WriteChangesOnTheAir,
    testing::Values(Case{"Locked_NothingWaiting", kLocked, stCMDIDeviceLock, false, "Write changes: nothing to write",
                         "Write 3A0201: nothing to write", ""},
                    Case{"Locked_AChangeWaiting", kLocked, stCMDIDeviceLock, true,
                         "Write changes: devices written 0, failed 1",
                         "Write 3A0201 failed: Device is locked now (#1234)", "Device is locked now (#1234)"},
                    Case{"Password_NothingWaiting", kGuarded, stCMDIBadPass, false, "Write changes: nothing to write",
                         "Write 2A0201: nothing to write", ""},
                    Case{"Password_AChangeWaiting", kGuarded, stCMDIBadPass, true,
                         "Write changes: devices written 0, failed 1", "Write 2A0201 failed: Invalid password",
                         ": Invalid password - the device asks for a password and this project holds none"}),
    [](const auto& info) { return std::string(info.param.what); });

// A device that needs the password "1234", with memories and two channels to read.
class PasswordOnTheAir : public testing::Test, protected OneDeviceOnTheAir {
protected:
    PasswordOnTheAir() : OneDeviceOnTheAir(kInterface, kGuarded) {}
    void SetUp() override {
        StartWithTheDevice("1234", 7, -62);
        core->SetPassSetupPort(std::make_unique<TypedPassword>(typed));
    }
    void TearDown() override { StopCore(); }

    // The device as the search found it: what it holds is learnt by reading it.
    TTOLKElement* TakeInGuarded() { return TakeInDevice(); }
    // Enter device password, from the device's menu.
    void EnterPassword(TTOLKElement& device, const std::string& text) {
        typed = text;
        core->PopupElement = &device;
        popup->PassSetClick();
    }

    SimRadioDevice& guarded = sim;
    std::string typed;
};

// The password refused, then a wrong one and the right one given from the device's menu: each
// is tried at once, and the read it starts ends with its line, which takes the place of the
// refusal's; with the right one the device is read. A new password given later is written with
// a line of its own.
TEST_F(PasswordOnTheAir, ThePasswordGivenReadsTheDeviceWithItsEndLine) {
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeInGuarded();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 0, failed 1");
    ASSERT_EQ(device->CMDIState, stCMDIBadPass);

    EnterPassword(*device, "9999");
    EXPECT_EQ(shell.status[kStatusPanelLog], "") << "the refusal told before is over";
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201 failed: Invalid password");
    EXPECT_EQ(device->CMDIState, stCMDIBadPass);
    // The text log says what to do about it, then the line.
    ASSERT_GE(shell.traffic.size(), 2u);
    const std::string& why = shell.traffic[shell.traffic.size() - 2];
    EXPECT_EQ(why.rfind("2A0201 ", 0), 0u) << why;
    EXPECT_NE(why.find("the device asks for a password and refused the one this project holds for it"),
              std::string::npos)
        << why;
    EXPECT_EQ(shell.traffic.back(), "Read 2A0201 failed: Invalid password");

    EnterPassword(*device, "1234");
    EXPECT_EQ(shell.status[kStatusPanelLog], "");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    EXPECT_EQ(shell.traffic.back(), "Read 2A0201: done");
    EXPECT_EQ(device->CMDIState, stCMDIOff);
    EXPECT_EQ(core->RFKernel->GetElementState(device, false) & 0x63, 0) << "nothing left to read";
    ASSERT_TRUE(guarded.memory.mems[0].has_value());
    EXPECT_EQ(device->MemBase.Mem, guarded.memory.mems[0]->bytes) << "the device was read";
    EXPECT_EQ(LineLater(), "Read 2A0201: done");

    // A new password is given to the device in a session of its own, which ends with its line.
    typed = "5678";
    core->PopupElement = device;
    popup->PassEditClick();
    EXPECT_EQ(shell.status[kStatusPanelLog], "");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Write 2A0201: done");
    EXPECT_NE(std::find(guarded.session.log.begin(), guarded.session.log.end(), "password change"),
              guarded.session.log.end());
    EXPECT_FALSE(device->HesloRqSet);
}

// How the session that the right password starts ends with a change of the device written.
struct EndCase {
    const char* what;
    bool writeRefused;  // the device refuses to write its extended settings
    const char* line;
};

class PasswordEndLine : public PasswordOnTheAir, public testing::WithParamInterface<EndCase> {};

// The device got another password elsewhere: its Read is refused and the reading waits, a setting
// changed meanwhile and written is refused too. The right password then reads the device and
// writes the change in one session, whose line says both; when only the write failed, it says
// that the reading was done and why the change was not written, which stays waiting.
TEST_P(PasswordEndLine, AChangeWrittenWithTheReadingThatWaitedIsToldInTheLine) {
    const EndCase& c = GetParam();
    ASSERT_TRUE(Connect());
    TTOLKElement* device = TakeInGuarded();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(LineAfter([&] { return !core->TakeInRun.Running(); }), "Devices taken in: read 0, failed 1");
    EnterPassword(*device, "1234");
    ASSERT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201: done");
    ASSERT_TRUE(guarded.memory.mems[1].has_value());
    ASSERT_EQ(device->MemConfig.Mem, guarded.memory.mems[1]->bytes);

    guarded.SetPassword("9999");
    core->PopupElement = device;
    popup->ReadAllClick();
    ASSERT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Read 2A0201 failed: Invalid password");
    device->MemConfig.Mem[2] ^= 0xFF;
    device->MemConfig.State = msChange;
    const std::vector<uint8_t> changed = device->MemConfig.Mem;
    TestCtx().messages->shown.clear();
    popup->WriteDirectClick();
    ASSERT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), "Write 2A0201 failed: Invalid password");
    EXPECT_TRUE(TestCtx().messages->shown.empty());

    guarded.memory.mems[1]->readOnly = c.writeRefused;
    EnterPassword(*device, "9999");
    EXPECT_EQ(LineAfter([&] { return core->DeviceRuns.empty(); }), c.line);
    EXPECT_EQ(shell.traffic.back(), c.line);
    EXPECT_EQ(device->MemBase.Mem, guarded.memory.mems[0]->bytes) << "the reading that waited was done";
    EXPECT_EQ(device->MemConfig.Mem, changed) << "nothing was read over the change";
    EXPECT_EQ(guarded.memory.mems[1]->bytes == changed, !c.writeRefused);
    EXPECT_EQ(TTOLKKernel::ChangesWaiting(*device), c.writeRefused) << "a change not written still waits";
    EXPECT_EQ(LineLater(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    WrittenOrRefused, PasswordEndLine,
    testing::Values(EndCase{"Written", false, "Read and write 2A0201: done"},
                    EndCase{"WriteRefused", true,
                            "Read 2A0201: done; write failed: Memory not written: extended settings (refused by the "
                            "device, code 8E)"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace

}  // namespace VORNA_UNITY_ID
