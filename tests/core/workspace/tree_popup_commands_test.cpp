#include "core/workspace/tree_popup_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/object.h"
#include "core/radio/com_drv_thread.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace {

using Mark = std::tuple<int32_t, bool>;  // state, automatic login

class TreePopupCommandsTest : public testing::Test {
protected:
    TreePopupCommandsTest() {
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        commands = std::make_unique<TTreePopupCommands>(*core);
        commands->SetElementState = [this](TTOLKElement* device, int32_t state, bool autoLogin) {
            EXPECT_EQ(device, this->device);
            marks.emplace_back(state, autoLogin);
            return 0;
        };
        device = TTOLKProjectFile::GetMainProject()->Elements->Add(MakeProjectDevice(0x2A0010, 2));
        core->PopupElement = device;
    }

    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    std::unique_ptr<TTreePopupCommands> commands;
    TTOLKElement* device = nullptr;
    std::vector<Mark> marks;
};

TEST_F(TreePopupCommandsTest, MarkingAndSessionStates) {
    struct Case {
        std::string name;
        TCMDIState before;
        bool onChannel;
        std::function<void(TTreePopupCommands&)> click;
        std::vector<Mark> marks;
        TCMDIState after;
    };
    const std::vector<Case> cases = {
        {"init offline marks present parts", stCMDIOff, false, [](TTreePopupCommands& c) { c.InitClick(false); },
         {{16, true}}, stCMDIOff},
        {"init online only resets", stCMDIOff, false, [](TTreePopupCommands& c) { c.InitClick(true); }, {}, stCMDIOff},
        {"reconnect of a lost device", stCMDILost, false, [](TTreePopupCommands& c) { c.ReconnectClick(); },
         {{0xFFFF, false}}, stCMDIOff},
        {"reconnect after a bad password", stCMDIBadPass, false, [](TTreePopupCommands& c) { c.ReconnectClick(); },
         {{0xFFFF, false}}, stCMDIOff},
        {"reconnect keeps no base ID", stCMDINoBaseID, false, [](TTreePopupCommands& c) { c.ReconnectClick(); },
         {{0xFFFF, false}}, stCMDINoBaseID},
        {"write on a channel marks the device", stCMDIOff, true, [](TTreePopupCommands& c) { c.WriteDirectClick(); },
         {{32, true}}, stCMDIOff},
        {"write all", stCMDIOff, false, [](TTreePopupCommands& c) { c.WriteAllDirectClick(); }, {{64, true}}, stCMDIOff},
        {"read", stCMDIOff, false, [](TTreePopupCommands& c) { c.ReadAllClick(); }, {{1, true}}, stCMDIOff},
    };
    for (const Case& c : cases) {
        marks.clear();
        device->CMDIState = c.before;
        core->PopupObject = c.onChannel ? device->Objects.get() : nullptr;
        c.click(*commands);
        EXPECT_EQ(marks, c.marks) << c.name;
        EXPECT_EQ(device->CMDIState, c.after) << c.name;
    }
}

TEST_F(TreePopupCommandsTest, ReadOnAChannelLowersItsStatesFirst) {
    TTOLKObject* channel = device->Objects.get();
    channel->MemConfigState = 8;
    channel->MemStateState = 0;
    core->PopupObject = channel;
    commands->ReadAllClick();
    EXPECT_EQ(channel->MemConfigState, 1);
    EXPECT_EQ(channel->MemStateState, 0);
    EXPECT_EQ(marks, (std::vector<Mark>{{1, true}}));
}

TEST_F(TreePopupCommandsTest, DevicesThatAreNotAvailableAreNotMarked) {
    device->CMDIMode = 1;  // no remote control
    commands->ReadAllClick();
    commands->WriteDirectClick();
    commands->WriteAllDirectClick();
    commands->InitClick(false);
    EXPECT_TRUE(marks.empty());
}

}  // namespace
