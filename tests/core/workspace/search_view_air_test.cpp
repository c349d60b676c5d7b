// Find of the search view end to end: the window core's own kernels over a pseudo-terminal to
// the transceiver simulator on the air, with devices in direct reach and one behind a repeater.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/model/hex_texts.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view.h"
#include "core/workspace/view_modes.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/core/workspace/fake_window_shell.h"
#include "tests/core/workspace/search_view_on_the_air.h"
#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// An interface of the families $E0-$E3 ($38 in bits 18-23): mode 1's last round asks for it.
constexpr int32_t kInterface = 0xE01234;
constexpr int32_t kRepeater = 0x2F0012;
constexpr int32_t kNear = 0x3A0001;
constexpr int32_t kFar = 0x230005;
constexpr uint8_t kSearchType = 0x84;

// The window core with the search view, its kernels on the rig's driver thread; time runs on
// the manual clock: 5 ms driver cycles, the message layer's 10 ms tick, the session kernel's
// tick and the window's 100 ms refresh tick.
class SearchViewOnTheAir : public SearchViewAirBase {
protected:
    SearchViewOnTheAir() : SearchViewAirBase(kInterface) {}

    void SetUp() override {
        PutOnTheAir({kRepeater, kNear, kFar});
        devices[0]->SetRepeater(true);
        air.SetRange(kInterface, kRepeater, true, -55);
        air.SetRange(kInterface, kNear, true, -62);
        air.SetRange(kRepeater, kFar, true, -75);
        ShowSearchView();
    }

    // The interface's searches on the air, direct or sent through a route.
    int Searches() const {
        int n = 0;
        for (const AirRecord& r : air.Records()) {
            if (r.sender != kInterface || r.message.size() < 2) continue;
            const bool routed = r.message[1] >= 0xC1;
            const uint8_t inner =
                routed ? r.message[r.message.size() - 3 * (((r.message[1] >> 4) & 3) + 1) - 1] : r.message[1];
            if (inner == kSearchType) ++n;
        }
        return n;
    }
    bool SearchRuns() const { return core->SnifferKernel->SearchSetup.State != 0; }
    TTreeNode* NodeOf(int32_t id) const {
        for (TTreeNode* node = core->SearchTree.GetFirstNode(); node; node = node->GetNext()) {
            const TTOLKElement* device = node->Data() ? asTTOLKElement(node->Data(), false) : nullptr;
            if (device && device->ID == id) return node;
        }
        return nullptr;
    }

};

TEST_F(SearchViewOnTheAir, FindRunsFiveRoundsAndFindsDevicesDirectlyAndThroughARepeater) {
    ASSERT_GT(core->SnifferKernel->ComOpen(false), 0);
    ASSERT_TRUE(RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000));
    view->Refresh(true);
    ASSERT_TRUE(view->Controls().FindEnabled);

    // Find: mode 1, five rounds, the last asking for the interface itself, which answers.
    view->SearchFindStart();
    EXPECT_EQ(core->SnifferKernel->SearchSetup.SearchMode, 1);
    ASSERT_EQ(core->SnifferKernel->SearchSetup.SearchRoundCount, 5);
    ASSERT_TRUE(RunUntil([&] { return SearchRuns(); }, 1000));
    ASSERT_TRUE(RunUntil([&] { return !SearchRuns(); }, 30000));
    EXPECT_EQ(Searches(), 5) << "five rounds";
    EXPECT_EQ(radio->ownSearchAnswers, 1) << "the last round asks for the interface, which answers";
    RunUntil([] { return false; }, 300);
    ASSERT_NE(NodeOf(kRepeater), nullptr) << "found directly";
    ASSERT_NE(NodeOf(kNear), nullptr) << "found directly";
    EXPECT_EQ(NodeOf(kFar), nullptr) << "out of the interface's reach";

    // The repeater found becomes the search area, as dropped onto the route edit; Find again.
    ASSERT_TRUE(view->SearchRouteDrop(NodeOf(kRepeater)->Data(), false, true));
    EXPECT_EQ(core->SearchRoute.GetRouteString(0), "2F0012");
    view->SearchFindStart();
    EXPECT_EQ(core->SnifferKernel->SearchSetup.RID.GetRouteString(0), "2F0012");
    ASSERT_TRUE(RunUntil([&] { return SearchRuns(); }, 1000));
    ASSERT_TRUE(RunUntil([&] { return !SearchRuns(); }, 60000));
    EXPECT_EQ(Searches(), 10) << "five more rounds, through the repeater";
    RunUntil([] { return false; }, 300);

    // The search tree holds the three devices, the grid's rows tell them.
    const TGridStateOptions options = GridStateOptionsNow();
    for (int32_t id : {kRepeater, kNear, kFar}) {
        TTreeNode* node = NodeOf(id);
        ASSERT_NE(node, nullptr) << std::hex << id;
        TTOLKElement& device = *asTTOLKElement(node->Data(), false);
        EXPECT_TRUE(device.IsInArray(laSearch)) << std::hex << id;
        const TGridRow row = SearchGridDeviceRow(device, options);
        EXPECT_EQ(row[0].Text, device.IDhexStr(31));
        EXPECT_NE(row[2].Value, 0u) << "a signal image: " << std::hex << id;
        EXPECT_FALSE(row[2].Text.empty());
    }
    TTOLKElement& far = *asTTOLKElement(NodeOf(kFar)->Data(), false);
    EXPECT_EQ(far.RID.GetRouteString(0), "2F0012") << "reached through the repeater";
    const TGridRow farRow = SearchGridDeviceRow(far, options);
    EXPECT_NE(farRow[2].Text.find("2F0012"), std::string::npos) << farRow[2].Text;
    EXPECT_EQ(farRow[3].Text.rfind(LngText(nullptr, "FCS/FC23"), 0), 0u) << "the type name: " << farRow[3].Text;
    EXPECT_EQ(SearchGridDeviceRow(*asTTOLKElement(NodeOf(kNear)->Data(), false), options)[3].Text.rfind(
                  LngText(nullptr, "FCS/FC3A"), 0),
              0u);
}

// "Search the device again" over the device's route: the status bar shows the search going on
// and then whether the device answered; a device out of reach is said to be so.
TEST_F(SearchViewOnTheAir, SearchingADeviceAgainShowsItsProgressAndWhatItFound) {
    ASSERT_GT(core->SnifferKernel->ComOpen(false), 0);
    ASSERT_TRUE(RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000));
    TTOLKInitElement::FillInitElements();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* far = project_builder::AddDevice(project, kFar, 1);
    ASSERT_NE(far, nullptr);
    far->RID.SetRouteByString("2F0012");
    TTOLKElement* gone = project_builder::AddDevice(project, 0x3A0077, 2);  // nobody hears it
    ASSERT_NE(gone, nullptr);
    const auto statusLine = [this] { return shell.status[3]; };

    struct Case {
        TTOLKElement* device;
        const char* endKey;
    };
    for (const Case& c : {Case{far, "PopupMenu/ResearchAnswered"}, Case{gone, "PopupMenu/ResearchNoAnswer"}}) {
        SCOPED_TRACE(c.endKey);
        core->ResearchStart(*c.device);
        ASSERT_TRUE(core->ResearchRun.Running());
        EXPECT_NE(statusLine().find(c.device->IDhexStr(1)), std::string::npos) << statusLine();
        ASSERT_TRUE(RunUntil([&] { return SearchRuns(); }, 1000));
        RunUntil([] { return false; }, 200);
        const std::string during = statusLine();
        EXPECT_NE(during.find('%'), std::string::npos) << "its progress: " << during;
        ASSERT_TRUE(RunUntil([&] { return !core->ResearchRun.Running(); }, 30000));
        const std::string end = statusLine();
        const std::string head = LngText(nullptr, c.endKey);
        EXPECT_EQ(end.rfind(head.substr(0, head.find("%n")), 0), 0u) << end;
        EXPECT_NE(end.find(c.device->IDhexStr(1)), std::string::npos) << end;
        EXPECT_EQ(shell.traffic.empty() ? std::string() : shell.traffic.back(), end) << "also in the text log";
    }
    EXPECT_NE(shell.traffic.at(shell.traffic.size() - 2).find("dBm"), std::string::npos) << "with its signal";

    // A search already under way leaves no room for another: the user is told.
    view->SearchFindStart();
    ASSERT_TRUE(RunUntil([&] { return SearchRuns(); }, 1000));
    core->ResearchStart(*far);
    EXPECT_FALSE(core->ResearchRun.Running());
    const std::string refused = LngText(nullptr, "PopupMenu/ResearchNotStarted");
    EXPECT_EQ(statusLine().rfind(refused.substr(0, refused.find("%n")), 0), 0u) << statusLine();
}

// Find's closing line on the status bar: how many answered, how many are new and how many
// were in the project; and which answered but are not listed, and why: no device-type row for
// the ID (the floor-heating regulator's family), or channels that only the developer functions
// list (a test row whose one channel is a DALI application controller). The data node is listed.
TEST_F(SearchViewOnTheAir, FindEndsWithALineThatTellsWhatAnsweredAndWhyADeviceIsNotListed) {
    constexpr int32_t kNoRow = 0xB50101;
    constexpr int32_t kDataNode = 0xAE0100;
    constexpr int32_t kDeveloperOnly = 0x2D0101;
    ASSERT_NE(TTOLKInitElement::AddByStr("ectDimm1,$FF0000,$2D0000,$00000000,$000000,$00FFFF,$00010101,,*,\"\",,"
                                         ";OC0S3$B=0880..0900;"),
              nullptr);
    for (int32_t id : {kNoRow, kDataNode, kDeveloperOnly}) {
        devices.push_back(std::make_unique<SimRadioDevice>(id));
        air.Attach(*devices.back());
        air.SetRange(kInterface, id, true, -60);
    }
    ASSERT_GT(core->SnifferKernel->ComOpen(false), 0);
    ASSERT_TRUE(RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000));
    view->Refresh(true);
    const auto find = [&] {
        shell.status.erase(kStatusPanelLog);
        view->SearchFindStart();
        EXPECT_TRUE(RunUntil([&] { return SearchRuns(); }, 1000));
        EXPECT_TRUE(RunUntil([&] { return !SearchRuns(); }, 30000));
        RunUntil([] { return false; }, 300);
        return shell.status[kStatusPanelLog];
    };
    const std::string unlisted = "; 1 not listed, as this program has no device-type row for it: B50101"
                                 "; 1 listed only with the developer functions on: 2D0101";

    // Six answer: the repeater, the near device, the interface itself and the three above.
    EXPECT_EQ(find(), "Find: 6 devices answered: 4 new, 0 already in the project" + unlisted);
    view->Refresh(true);
    EXPECT_EQ(view->Controls().FoundText, "New devices: 4") << "the page's counter tells the same";
    ASSERT_NE(NodeOf(kDataNode), nullptr) << "the data node is listed";
    EXPECT_EQ(NodeOf(kNoRow), nullptr);
    EXPECT_EQ(NodeOf(kDeveloperOnly), nullptr);

    // The listed ones are in the project (so the last round no longer asks for the interface):
    // the same Find counts them there.
    std::vector<TTOLKElement*> listed;
    for (TTreeNode* node = core->SearchTree.GetFirstNode(); node; node = node->GetNext())
        if (TTOLKElement* device = node->Data() ? asTTOLKElement(node->Data(), false) : nullptr) listed.push_back(device);
    ASSERT_EQ(listed.size(), 4u);
    for (TTOLKElement* device : listed) device->ArrayIdent = laReal;
    EXPECT_EQ(find(), "Find: 5 devices answered: 0 new, 3 already in the project" + unlisted);

    // Only project devices answer; then none.
    for (int32_t id : {kNoRow, kDeveloperOnly}) air.SetRange(kInterface, id, false);
    EXPECT_EQ(find(), "Find: 3 devices answered; all are already in the project");
    view->Refresh(true);
    EXPECT_EQ(view->Controls().FoundText, "New devices: 0") << "no counter that says nothing was found";
    for (int32_t id : {kRepeater, kNear, kDataNode}) air.SetRange(kInterface, id, false);
    EXPECT_EQ(find(), "Find: no device answered");
}

// A Find through three repeaters finds the middle one, which hears the last; its answer comes
// back over the whole route, itself on it. Taken in, the device keeps only the hop before it:
// its reading goes out to the first repeater and to it, never on to the last one and back.
TEST_F(SearchViewOnTheAir, ARepeaterFoundThroughARouteThatHoldsItIsReadOverTheHopsBeforeIt) {
    constexpr int32_t kFirst = 0x2F0101, kMiddle = 0x2F0102, kLast = 0x2F0103;
    for (int32_t id : {kFirst, kMiddle, kLast}) {
        devices.push_back(std::make_unique<SimRadioDevice>(id));
        devices.back()->SetRepeater(true);
        air.Attach(*devices.back());
    }
    SimRadioDevice& middle = *devices[devices.size() - 2];
    middle.EnableSession("");
    middle.EnableMemories();
    air.SetRange(kInterface, kFirst, true, -50);
    air.SetRange(kFirst, kMiddle, true, -64);
    air.SetRange(kMiddle, kLast, true, -60);
    ASSERT_GT(core->SnifferKernel->ComOpen(false), 0);
    ASSERT_TRUE(RunUntil([&] { return Ctx().RFInterfaceDevID == kInterface && core->RFInterfaceReady; }, 4000));
    TTOLKInitElement::FillInitElements();

    view->SearchRouteQueryAnswer("2F0101 2F0102 2F0103");
    view->SearchFindStart();
    ASSERT_TRUE(RunUntil([&] { return SearchRuns(); }, 1000));
    ASSERT_TRUE(RunUntil([&] { return !SearchRuns(); }, 60000));
    RunUntil([] { return false; }, 300);
    TTreeNode* node = NodeOf(kMiddle);
    ASSERT_NE(node, nullptr) << "it hears the last repeater";
    TTOLKElement& found = *asTTOLKElement(node->Data(), false);
    EXPECT_EQ(found.RID.GetRouteString(0), "2F0101") << "the hops before it, not the search's whole route";

    // Taken in with the page's add button; its reading runs over the air.
    const size_t before = air.Records().size();
    core->SearchTree.Select(node);
    view->SearchTreeToolAddBtnClick();
    ASSERT_TRUE(found.IsInArray(laProject));
    ASSERT_TRUE(RunUntil([&] { return !core->TakeInRun.Running(); }, 120000));
    int frames = 0;
    int otherRoutes = 0;
    int fromLast = 0;
    const auto& records = air.Records();
    for (size_t k = before; k < records.size(); ++k) {
        const AirRecord& r = records[k];
        if (r.sender == kLast) ++fromLast;
        SimRadioMessage m;
        if (r.sender != kInterface || !ReadSimRadioMessage(r.sender, r.message, 0, m) || m.AddressedId() != kMiddle)
            continue;
        ++frames;
        if (m.jumps != 1 || m.route[0] != kFirst) ++otherRoutes;
    }
    EXPECT_GT(frames, 0) << "the device was read";
    EXPECT_EQ(otherRoutes, 0) << "every frame goes through the first repeater only";
    EXPECT_EQ(fromLast, 0) << "the last repeater carries none of it";
    EXPECT_FALSE(middle.session.log.empty()) << "and answered";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
