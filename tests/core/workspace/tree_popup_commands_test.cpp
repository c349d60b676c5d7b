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
#include "core/model/program_context.h"
#include "core/radio/com_drv_thread.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/support/fake_ports.h"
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

TEST_F(TreePopupCommandsTest, RouteEditKeepsTheRouteOnATypoAndMarksTheProjectChanged) {
    auto port = std::make_unique<RecordingWorkspacePort>();
    RecordingWorkspacePort* workspace = port.get();
    Ctx().SetWorkspacePort(std::move(port));
    device->RID.SetRouteByString("2A0011 2A0022");
    std::string typed;
    std::string offered;
    commands->InputQuery = [&](const std::string&, const std::string&, std::string& value) {
        offered = value;
        value = typed;
        return true;
    };

    typed = "2A0011 2A00G2";
    commands->RouteEditClick();
    EXPECT_EQ(offered, device->GetRouteString(0));
    EXPECT_EQ(device->RID.GetRouteID(1, 0), 0x2A0022) << "a typo keeps the route";
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "and says the text is not valid";
    EXPECT_TRUE(workspace->sent.empty());

    typed = "2A0033";
    commands->RouteEditClick();
    EXPECT_EQ(device->RID.GetRouteID(0, 0), 0x2A0033);
    EXPECT_EQ(device->RID.GetRouteID(1, 0), 0);
    commands->RouteCleanClick();
    EXPECT_FALSE(device->RID.HasRoute(0));
    EXPECT_EQ(workspace->sent, (std::vector<int32_t>{0x2A0010, 0x2A0010}));
    Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
}

}  // namespace
