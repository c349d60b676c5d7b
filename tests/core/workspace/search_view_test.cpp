// The search and listening view: typed IDs, the route query and drops, find, stop, listen,
// grouping, progress and the clean button.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/model/app_mode_flags.h"
#include "core/radio/search_params.h"
#include "core/radio/sniffer_kernel.h"
#include "core/setup/typed_value.h"
#include "core/workspace/search_view.h"
#include "core/workspace/search_view_input.h"
#include "core/workspace/view_modes.h"
#include "tests/core/workspace/main_trees_fixture.h"

namespace VORNA_UNITY_ID {

using namespace main_trees_test;

// The fake registry knows families 0x7A and 0xA0, the family being the top byte of the ID. A text
// counts only as exactly six hex digits in either letter case. "A00001" gives 0 without debug
// functions and 0xA00001 with them, while family 0x5B is refused even with them because the
// registry does not list it. The answer 0 means no ID, so "000000" cannot be told from a refusal.
TEST(SearchViewInput, TypedIDs) {
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    services.compatibleFamilies = {0x7A, 0xA0};
    struct Case {
        const char* text;
        bool debug;
        int32_t id;
    };
    const Case cases[] = {
        {"7A0001", false, 0x7A0001}, {"7a0001", false, 0x7A0001}, {"A00001", false, 0},
        {"A00001", true, 0xA00001},  {"7A001", false, 0},         {"7A00010", false, 0},
        {"000000", true, 0},         {"??????", true, 0},         {"7A 001", true, 0},
        {"", true, 0},               {"5B0001", true, 0},  // family unknown to the registry
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAddSearchID(c.text, c.debug), c.id) << c.text << " " << c.debug;
}

// This parser is lenient. The colon parts the route from the device ID, and a part it cannot read
// comes back empty or 0 while the other part is kept, so "2200A0:ZZ11F0" still gives the route. A
// route holds four repeaters, and a fifth ID is dropped. TakeRouteQuery below treats the same
// texts more strictly.
TEST(SearchViewInput, RouteQueries) {
    struct Case {
        const char* text;
        std::string route;
        int32_t id;
    };
    const Case cases[] = {
        {"2200A0:2711F0", "2200A0", 0x2711F0},
        {"2200A0 2200B0", "2200A0 2200B0", 0},
        {"2200A0:ZZ11F0", "2200A0", 0},
        {":2711F0", "", 0x2711F0},
        {"2200A0:", "2200A0", 0},
        {"11 22 33 44 55 66 77 88 99 00 AA", "", 0},
        {"::::", "", 0},
        {"1A0001 1A0002 1A0003 1A0004 1A0005", "1A0001 1A0002 1A0003 1A0004", 0},
        {"\xff\xfe:\x80", "", 0},
    };
    // The route is compared through GetRouteString(0), which joins the used IDs with single blanks
    // and gives an empty string for an empty route.
    for (const Case& c : cases) {
        const TRouteQuery q = ParseRouteQuery(c.text);
        EXPECT_EQ(q.Route.GetRouteString(0), c.route) << c.text;
        EXPECT_EQ(q.DeviceID, c.id) << c.text;
    }
}

// A typed route query goes the road of a device's own route: a typo anywhere keeps the query
// as it was, never a route cut short or an ID dropped without a word.
TEST(SearchViewInput, TypedRouteQueriesAreTakenWholeOrRefused) {
    struct Case {
        const char* text;
        bool read;
        std::string route;  // afterwards; "2F0001" before
        int32_t id;         // afterwards; 0x123456 before
    };
    // Empty text is a valid query that clears both the route and the ID, which is not the same as
    // a refusal. "2200A0:ZZ11F0" and the five-repeater route, which ParseRouteQuery takes in part,
    // are refused here.
    const Case cases[] = {
        {"2200A0:2711F0", true, "2200A0", 0x2711F0},
        {"2200A0 2200B0", true, "2200A0 2200B0", 0},
        {":2711F0", true, "", 0x2711F0},
        {"2200A0: ", true, "2200A0", 0},
        {"", true, "", 0},
        {"2200A0:ZZ11F0", false, "2F0001", 0x123456},
        {"2200A0:2711F01", false, "2F0001", 0x123456},
        {"11 22 33", false, "2F0001", 0x123456},
        {"1A0001 1A0002 1A0003 1A0004 1A0005", false, "2F0001", 0x123456},
        {"2200AX:2711F0", false, "2F0001", 0x123456},
        {"::::", false, "2F0001", 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The query starts with a route and an ID that no accepted row produces, so a refusal that
        // cleared or half wrote it would show.
        TRouteQuery q;
        q.Route.SetRouteByString("2F0001");
        q.DeviceID = 0x123456;
        EXPECT_EQ(TakeRouteQuery(c.text, q).Read(), c.read);
        EXPECT_EQ(q.Route.GetRouteString(0), c.route);
        EXPECT_EQ(q.DeviceID, c.id);
    }
}

// The search area reads as one line: the same " > " between the interface, every repeater
// and the question mark.
TEST(SearchViewInput, RouteEditTextHasEvenSeparators) {
    // The separator belongs to the parts and not to the route as a whole: an empty route gives one
    // " > " and four repeaters give five.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Interface > ?"},
        {"2F0101", "Interface > 2F0101 > ?"},
        {"2F0101 2F0102", "Interface > 2F0101 > 2F0102 > ?"},
        {"1A0001 1A0002 1A0003 1A0004", "Interface > 1A0001 > 1A0002 > 1A0003 > 1A0004 > ?"},
    };
    for (const auto& [route, text] : cases) {
        TTOLKROUTEIDS ids;
        ids.SetRouteByString(route);
        EXPECT_EQ(SearchRouteEditText(ids, "Interface"), text) << route;
    }
}

// Bit 0x10 is in each mask. The first flag adds 0x10000000 and the second 0x1000, independently,
// so both together give 0x10001010.
TEST(SearchViewInput, GroupingMasksAndProgress) {
    EXPECT_EQ(SearchGroupingMask(false, false), 0x10u);
    EXPECT_EQ(SearchGroupingMask(true, false), 0x10000010u);
    EXPECT_EQ(SearchGroupingMask(false, true), 0x1010u);
    EXPECT_EQ(SearchGroupingMask(true, true), 0x10001010u);

    TSearchParams s;
    s.SearchRoundCount = 5;
    for (int round = 0; round < 5; ++round) {
        // SearchRound counts from zero and the round under way already counts in full: round 0 of
        // 5 shows 20 and round 4 shows 100.
        s.SearchRound = round;
        EXPECT_EQ(SearchProgressPercent(s), 20 * (round + 1));
    }
    // A count of zero cannot serve as a divisor, so it has an answer of its own.
    s.SearchRoundCount = 0;
    EXPECT_EQ(SearchProgressPercent(s), 100) << "no round count: the bar is full";
}

// Runs a TSearchView on the window core of TreesFixture. Tests press the view's handlers directly,
// then call Refresh and read Controls(), which holds what the window would show. Refresh has to be
// called by hand after a change, since nothing here ticks it.
class SearchViewTest : public TreesFixture {
protected:
    void SetUp() override {
        TreesFixture::SetUp();
        view = std::make_unique<TSearchView>(*core);
        // The lambda reads the flag when the view asks, so a test can switch identListens after
        // SetUp.
        view->IdentListening = [this] { return identListens; };
    }
    void TearDown() override {
        // The view works on *core, so it is released before the base fixture takes its own things
        // down.
        view.reset();
        // Some tests switch the debug functions on in the program context, and the flag goes back
        // to 0 here whatever the test did.
        Ctx().appModeFlags.DbgFcnEn = 0;
        TreesFixture::TearDown();
    }
    // Returns the kernel's own record by reference. Tests read from it what the view asked for,
    // and write State and SearchRound into it to play a search in progress.
    TSearchParams& Search() { return core->SnifferKernel->SearchSetup; }
    std::unique_ptr<TSearchView> view;
    bool identListens = false;
};

// Follows one search from the start through the stop to the loss of the connection. Each Refresh
// derives the controls anew from the kernel's record and from whether the device is accepted.
TEST_F(SearchViewTest, FindRunsModeOneWithFiveRoundsThroughTheRoute) {
    core->SearchRoute.SetRouteIDs(0x2200A0, 0, 0, 0);
    view->SearchFindStart();
    EXPECT_EQ(Search().SearchMode, 1);
    EXPECT_EQ(Search().SearchRoundCount, 5);
    EXPECT_EQ(Search().RID.GetRouteString(0), "2200A0");

    // No radio runs the search here, so the test sets the progress itself. Round 1 of 5 is the
    // second round, hence 20 * 2 = 40 percent below.
    Search().State = 1;
    Search().SearchRound = 1;
    view->Refresh(true);
    EXPECT_FALSE(view->Controls().FindVisible);
    EXPECT_TRUE(view->Controls().ProgressVisible);
    EXPECT_EQ(view->Controls().Progress, 40);
    EXPECT_TRUE(view->Controls().StopEnabled);
    EXPECT_FALSE(view->Controls().CleanEnabled) << "not while the search runs";

    // Stopping does not break off the round: it only lowers the round count to 1. The Stop button
    // therefore stays visible until the search ends, but disabled, so it cannot be pressed again.
    view->SearchStopButtonClick();
    EXPECT_EQ(Search().SearchRoundCount, 1) << "the round under way is the last";
    view->Refresh(true);
    EXPECT_TRUE(view->Controls().StopVisible);
    EXPECT_FALSE(view->Controls().StopEnabled);

    // Being offline outweighs the search state: Find takes the place of Stop again though nobody
    // reset the search, and it stays disabled until the device is accepted.
    view->Refresh(false);
    EXPECT_TRUE(view->Controls().FindVisible);
    EXPECT_FALSE(view->Controls().FindEnabled) << "offline";
    EXPECT_FALSE(view->Controls().ProgressVisible);
    EXPECT_FALSE(view->Controls().RouteBtnEnabled);
}

// The answer to the route query does two things: it stores the route in core->SearchRoute, and, if
// the ID may be searched, starts mode 2 for that one device through the same route.
TEST_F(SearchViewTest, RouteQuerySearchesOneDeviceThroughTheRepeater) {
    // Being in the project makes this ID searchable while the debug functions are off.
    AddDevice(0x2711F0, 1);
    view->SearchRouteQueryAnswer("2200A0:2711F0");
    EXPECT_EQ(core->SearchRoute.GetRouteString(0), "2200A0");
    EXPECT_EQ(Search().SearchMode, 2);
    EXPECT_EQ(Search().IDB, 0x2711F0);
    EXPECT_EQ(Search().RID.GetRouteString(0), "2200A0");
    EXPECT_EQ(view->RouteQueryText(), "2200A0");
    view->Refresh(true);
    EXPECT_EQ(view->Controls().RouteEditText, "Interface > 2200A0 > ?");
    EXPECT_EQ(view->Controls().RouteBtnCaption, "-");

    // The record is emptied first, otherwise IDB would still hold 0x2711F0 from the search above
    // and the check for 0 would mean nothing.
    Search() = TSearchParams{};
    view->SearchRouteQueryAnswer("2200B0:3A0001");
    EXPECT_EQ(Search().IDB, 0) << "not a project device, no debug functions: nothing searched";
    Ctx().appModeFlags.DbgFcnEn = 1;
    view->SearchRouteQueryAnswer("2200B0:3A0001");
    EXPECT_EQ(Search().IDB, 0x3A0001);

    // An empty answer removes the route. The button caption follows it: "-" while a route is set,
    // "+" when there is none.
    view->SearchRouteQueryAnswer("");
    view->Refresh(true);
    EXPECT_EQ(view->Controls().RouteEditText, "Interface > ?");
    EXPECT_EQ(view->Controls().RouteBtnCaption, "+");
}

TEST_F(SearchViewTest, RouteDrops) {
    TTOLKElement* repeater = AddDevice(0x2200C0, 2);
    core->SetViewMode(kViewSearch, 0);
    core->SearchRoute.SetRouteIDs(0x2200A0, 0x2200B0, 0, 0);
    // The dropped item may be a channel object as well as a device; for an object the route takes
    // the ID of the device it belongs to.
    EXPECT_TRUE(view->SearchRouteDrop(repeater->Objects.get(), true, true));
    EXPECT_EQ(core->SearchRoute.GetRouteString(0), "2200A0 2200B0 2200C0") << "Shift appends the object's device";
    EXPECT_TRUE(view->SearchRouteDrop(repeater, false, true));
    EXPECT_EQ(core->SearchRoute.GetRouteString(0), "2200C0") << "without Shift the route is replaced";

    // With all four places taken, Shift has nowhere to append, and the route must neither lose its
    // first repeater nor be replaced.
    core->SearchRoute.SetRouteIDs(0x2200A0, 0x2200B0, 0x2200D0, 0x2200E0);
    view->SearchRouteDrop(repeater, true, true);
    EXPECT_EQ(core->SearchRoute.GetRouteString(0), "2200A0 2200B0 2200D0 2200E0") << "a full route stays";

    EXPECT_FALSE(view->SearchRouteDrop(nullptr, false, false));
    // The same repeater was accepted above, so the view mode alone makes the difference here.
    core->SetViewMode(kViewInfo, 0);
    EXPECT_FALSE(view->SearchRouteDrop(repeater, false, false)) << "only in the search view";
}

// The listen button is a toggle: the clicks below switch listening on, off, and on again.
// SearchListenAll needs both arguments true, as the first and third clicks show.
TEST_F(SearchViewTest, ListenFollowsTheButtonUnlessIdentificationListens) {
    TRF868SnifferKernel& k = *core->SnifferKernel;
    view->SearchListenButtonClick(true, false);
    EXPECT_TRUE(k.SearchListenMode);
    EXPECT_FALSE(k.SearchListenAll) << "a hidden check box counts as unchecked";
    view->Refresh(true);
    EXPECT_EQ(view->Controls().ListenCaption, LngText(nullptr, "SearchTab/ListenStop"));
    EXPECT_FALSE(view->Controls().ListenAllEnabled);
    view->SearchListenButtonClick(true, true);
    EXPECT_FALSE(k.SearchListenMode);
    view->SearchListenButtonClick(true, true);
    EXPECT_TRUE(k.SearchListenAll);

    // Without this guard the next click would switch listening off and clear the choice of all
    // messages, taking the receiver from the identification that is using it.
    identListens = true;
    view->SearchListenButtonClick(false, false);
    EXPECT_TRUE(k.SearchListenMode) << "ignored while identification listens";
    view->Refresh(true);
    EXPECT_FALSE(view->Controls().ListenEnabled);
    EXPECT_TRUE(view->Controls().ListenAllChecked) << "the check box shows the message layer's choice";
}

// Entering an ID takes two steps: TakeAddSearchID reads the typed text into a plain ID string, and
// SearchAddID checks the family and adds the device.
TEST_F(SearchViewTest, TypedIDEntersTheSearchLists) {
    core->StartTimers();  // the device-type registry
    services.compatibleFamilies = {0x3A};
    EXPECT_FALSE(view->SearchAddID("3A0001")) << "family outside the ranges without debug functions";
    // Holds a value before the first attempt, so the checks below can show that a refused text
    // leaves it untouched.
    std::string id = "kept";
    EXPECT_EQ(TakeAddSearchID("3A0001", id).Take, TTypedTake::Unreadable);
    Ctx().appModeFlags.DbgFcnEn = 1;
    EXPECT_FALSE(view->SearchAddID("3A001"));
    // The add box's answer: blanks around the ID dropped, a text of no ID left in the box.
    for (const char* refused : {"3A001", "3A00G1", "??????", ""}) {
        EXPECT_EQ(TakeAddSearchID(refused, id).Take, TTypedTake::Unreadable) << refused;
        EXPECT_EQ(id, "kept") << refused;
    }
    EXPECT_EQ(TakeAddSearchID(" 3A0001 ", id).Take, TTypedTake::Taken);
    EXPECT_EQ(id, "3A0001");
    EXPECT_TRUE(view->SearchAddID("3A0001"));
    // laAny finds the element in whichever list it stands; the check after it shows that a typed
    // ID does not make the device part of the project.
    const TTOLKElement* e = Project().Elements->SearchElementID(0x3A0001, laAny, false);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsInArray(laProject));
}

// The tool button's argument picks which grouping to toggle, true for device group and false for
// family. The two are independent: after the three clicks the group is off again while the family
// stays on.
TEST_F(SearchViewTest, GroupingButtonsAndClean) {
    TTOLKElement* inProject = AddDevice(0x2711F0, 1);
    AddDevice(0x3A0009, 1, laSearch100);
    core->SetViewMode(kViewSearch, 0);
    view->SearchTreeToolGroupClick(true);
    EXPECT_TRUE(view->GroupedByDeviceGroup());
    EXPECT_FALSE(view->GroupedByFamily());
    view->SearchTreeToolGroupClick(false);
    EXPECT_TRUE(view->GroupedByFamily());
    view->SearchTreeToolGroupClick(true);
    EXPECT_FALSE(view->GroupedByDeviceGroup());
    EXPECT_TRUE(view->GroupedByFamily());

    view->Refresh(true);
    EXPECT_TRUE(view->Controls().CleanEnabled);
    // Cleaning removes devices known only from the search. The project device must remain the same
    // element, which the pointer comparison below checks, though the search tree ends up empty.
    view->SearchCleanButtonClick();
    EXPECT_EQ(Project().Elements->SearchElementID(0x3A0009, laAny, false), nullptr);
    EXPECT_EQ(Project().Elements->SearchElementID(0x2711F0, laAny, false), inProject);
    EXPECT_EQ(core->SearchTree.Count(), 0);
}

// Two devices give the tree at least two rows, so a click has to find its node by the y
// coordinate.
TEST_F(SearchViewTest, MouseUpSelectsTheNodeAndTellsItsDataOnTheDebugLabel) {
    TTOLKElement* first = AddDevice(0x3A0008, 1, laSearch100);
    TTOLKElement* second = AddDevice(0x3A0009, 1, laSearch100);
    core->SetViewMode(kViewSearch, 0);
    TTreeNode* node = NodeOf(core->SearchTree, second);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(NodeOf(core->SearchTree, first), nullptr);

    view->SearchTreeViewMouseUp(false, 4, RowY(core->SearchTree, node));
    EXPECT_NE(core->SearchTree.Selected(), node) << "only the left button selects";
    view->SearchTreeViewMouseUp(true, 4, RowY(core->SearchTree, node));
    EXPECT_EQ(core->SearchTree.Selected(), node);
    EXPECT_TRUE(treeViews->debugText.empty()) << "the label is hidden";

    treeViews->debugVisible = true;
    view->SearchTreeViewMouseUp(true, 4, RowY(core->SearchTree, node));
    EXPECT_EQ(treeViews->debugText, second->TreeCacheGetString(4095, " | "));
    // Emptied so that text left by the previous click cannot be mistaken for text written by a
    // click far below the last row.
    treeViews->debugText.clear();
    view->SearchTreeViewMouseUp(true, 4, 100000);
    EXPECT_TRUE(treeViews->debugText.empty()) << "no node there";
}

}  // namespace VORNA_UNITY_ID
