// The communication setup button's history menu.
#include <gtest/gtest.h>

#include "core/radio/com_kernel.h"
#include "core/workspace/setup_history_menu.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace VORNA_UNITY_ID {

using namespace main_trees_test;

namespace {

// A project device with a TCP connection setup of its own.
class TcpDevice final : public TTOLKElement {
public:
    // String index 2 is where the menu looks for a device's connection setup; other indexes keep
    // the base behaviour.
    std::string GetDeviceString(int32_t strIndex, int32_t iStrMode) override {
        return strIndex == 2 ? setup : TTOLKElement::GetDeviceString(strIndex, iStrMode);
    }
    std::string setup;
};

}  // namespace

class SetupHistoryMenuTest : public TreesFixture {
protected:
    // The default list makes the element a project device; passing laSearch100 gives one known
    // only from the search. The fields are set before Add because the project takes ownership
    // there and d is empty afterwards.
    void AddTcp(int32_t id, const std::string& setup, int32_t lists = laReal) {
        auto d = std::make_unique<TcpDevice>();
        d->ID = id;
        d->Platny = true;
        d->ArrayIdent = lists;
        d->setup = setup;
        Project().Elements->Add(std::move(d));
    }
};

// The current setup and the two history entries make three visible history items. On the project
// side, the device with an empty setup and the one known only from the search are passed over.
TEST_F(SetupHistoryMenuTest, HistoryThenFiveProjectDevices) {
    TRF868ComKernel& kernel = *core->KomKernel;
    kernel.ChangeSetupString("TCP 10.0.0.9:9500", false, false);
    kernel.DrvSetupHistory = {"COM7", "TCP 10.0.0.1:9500"};
    AddTcp(0x2A0001, "TCP 10.0.0.11:9500");
    AddTcp(0x2A0002, "");
    AddTcp(0x2A0003, "TCP 10.0.0.13:9500", laSearch100);  // not a project device
    // Adds five devices, ending in 14 to 18. With the first device, ending in 11, six qualify for
    // five items, so the one ending in 18 is left out.
    for (int i = 4; i <= 8; ++i) AddTcp(0x2A0000 + i, "TCP 10.0.0.1" + std::to_string(i) + ":9500");

    const TSetupHistoryMenu menu = BuildSetupHistoryMenu(kernel, Project().Elements.get());
    ASSERT_FALSE(kernel.GetSetupString().empty());
    EXPECT_EQ(menu.History[0].Caption, kernel.GetSetupString()) << "the current setup heads the history";
    EXPECT_TRUE(menu.History[0].Visible);
    int visible = 0;
    for (size_t i = 0; i < menu.History.size(); ++i) {
        EXPECT_EQ(menu.History[i].Tag, int32_t(i));
        EXPECT_EQ(menu.History[i].Visible, !menu.History[i].Caption.empty());
        visible += menu.History[i].Visible;
    }
    EXPECT_EQ(visible, 3) << "unused history items hidden";

    const std::vector<std::string> project = {"TCP 10.0.0.11:9500", "TCP 10.0.0.14:9500", "TCP 10.0.0.15:9500",
                                              "TCP 10.0.0.16:9500", "TCP 10.0.0.17:9500"};
    for (size_t i = 0; i < menu.Project.size(); ++i) {
        EXPECT_EQ(menu.Project[i].Caption, project[i]) << "the sixth TCP device gets no item";
        // History tags count from 0 and project tags from 100, so the tag alone tells which part
        // of the menu an item belongs to.
        EXPECT_EQ(menu.Project[i].Tag, int32_t(100 + i));
        EXPECT_TRUE(menu.Project[i].Visible);
    }

    // Without an element list the menu is still built, and its project items are hidden.
    const TSetupHistoryMenu none = BuildSetupHistoryMenu(kernel, nullptr);
    EXPECT_FALSE(none.Project[0].Visible);
}

}  // namespace VORNA_UNITY_ID
