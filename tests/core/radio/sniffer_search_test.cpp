/*
 * Runs searches against simulated devices on a simulated air and checks what the kernel sends, how
 * long it waits and what it reports. A search is set up with SearchInit, optionally given a route,
 * and started with SearchStart; RunUntil then moves time on while answers arrive through
 * OnSearchFound, which is called with a null sender at the end. Further tests cover listening for
 * button presses, entering found devices in a project and unsolicited announcements. The fixture
 * clears the static init elements around each test, so none inherits state from another.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/element_relay8.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/transmitters/element_uni_sens.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "tests/core/radio/search_rig.h"
#include "tests/sim/sim_push_button.h"
#include "tests/sim/sim_radio_device.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kInterface = SearchRig::kInterface;

// What the search reported: each device with the element the factory made for it, and how
// often the end was signalled.
struct Findings {
    struct Found {
        int32_t id = 0;
        // A signed strength kept in an unsigned byte: -55 is stored as 201, so comparisons have to
        // cast the expected value.
        uint8_t rssi = 0;
        int32_t type = 0;
        uint8_t routeState = 0;
        int32_t firstHop = 0;
        // Owned here; the sniffer only gets the raw pointer. When the vector grows, the entries
        // move but the elements stay where they are, so pointers already returned remain valid.
        std::unique_ptr<TTOLKElement> element;
    };
    std::vector<Found> found;
    int ends = 0;
    uint32_t endTick = 0;

    void Wire(TRF868SnifferKernel& sniffer) {
        // The handler captures this object by address, so it must stay in place for as long as the
        // sniffer can report.
        sniffer.OnSearchFound = [this](TRF868SnifferKernel* sender, int32_t id, uint8_t rssi, TTOLKMessage* msg,
                                       int32_t type) -> TTOLKElement* {
            if (!sender) {
                EXPECT_EQ(id, 0);
                EXPECT_EQ(msg, nullptr);
                EXPECT_EQ(type, -1);
                ++ends;
                // Taken at the moment of the signal, so the tests can measure how long the search
                // lasted.
                endTick = TestCtx().clock->TickMs();
                return nullptr;
            }
            Found f{id, rssi, type, msg->RouteState, msg->RID.RouteID[0], TTOLKInitElement::NewElementFromSDR(id, *msg)};
            found.push_back(std::move(f));
            return found.back().element.get();
        };
    }
    // Returns null for a device that was not reported. The pointer is good only until the next
    // report, which may move the entries.
    const Found* Of(int32_t id) const {
        for (const Found& f : found)
            if (f.id == id) return &f;
        return nullptr;
    }
};

class SnifferSearch : public ::testing::Test {
protected:
    void SetUp() override { TTOLKInitElement::ClearInitElements(); }
    void TearDown() override { TTOLKInitElement::ClearInitElements(); }
};

TEST_F(SnifferSearch, FindsDevicesDirectlyAndFarOnesThroughARepeater) {
    SearchRig t;
    t.air.SetDefaultRange(false);
    struct Dev {
        int32_t id;
        std::type_index cls;
        // A far device is in range of the repeater only, so an unrouted search cannot reach it.
        bool far;
    };
    const Dev devs[] = {
        {0x2F0012, typeid(TTOLKElementRelay8), false},  {0x3A0001, typeid(TTOLKElementDimm1), false},
        {0x140123, typeid(TTOLKElementSbcgate), false}, {0xFE0005, typeid(TTOLKElementUniSens), false},
        {0x9E0123, typeid(TTOLKElementLuvo2), false},   {0xDA1234, typeid(TTOLKElementLuvo2), true},
        {0xBC0001, typeid(TTOLKElementRelay8), true},
    };
    const int32_t repeater = 0x2F0012;
    std::vector<std::unique_ptr<SimRadioDevice>> sims;
    for (const Dev& d : devs) {
        sims.push_back(std::make_unique<SimRadioDevice>(d.id));
        t.air.Attach(*sims.back());
        // The two strengths differ on purpose: -75 or -55 in a report shows which hop was
        // measured.
        t.air.SetRange(d.far ? repeater : kInterface, d.id, true, static_cast<int8_t>(d.far ? -75 : -55));
    }
    // Index 0 must stay the device whose ID is in repeater, as the sims are built in the order of
    // the table.
    sims[0]->SetRepeater(true);
    // A device of a foreign system answers too but is not reported.
    SimRadioDevice foreign(0xF00001);
    t.air.Attach(foreign);
    t.air.SetRange(kInterface, 0xF00001, true);
    Findings f;
    f.Wire(*t.sniffer);
    ASSERT_TRUE(t.Open());

    t.sniffer->SearchInit(-1, -1, 1, 1);
    const uint32_t start = TestCtx().clock->TickMs();
    ASSERT_GT(t.sniffer->SearchStart(), 0);
    EXPECT_EQ(t.sniffer->SearchCmdMsg.ReplyTimeout, 1300u);
    // The refused second start leaves the running search alone, which still ends once and on time.
    EXPECT_EQ(t.sniffer->SearchStart(), -1) << "one search at a time";
    ASSERT_TRUE(t.RunUntil([&] { return f.ends == 1; }));
    EXPECT_GE(f.endTick - start, 1300u) << "the whole reply window is waited for";
    EXPECT_LT(f.endTick - start, 1400u);
    EXPECT_EQ(t.sniffer->SearchSetup.State, 0);
    // Five of the seven devices are near. The two far ones and the foreign one are missing.
    ASSERT_EQ(f.found.size(), 5u);
    for (const Dev& d : devs) {
        const Findings::Found* found = f.Of(d.id);
        if (d.far) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr) << std::hex << d.id;
        EXPECT_EQ(found->routeState, 0);
        EXPECT_EQ(found->rssi, static_cast<uint8_t>(-55)) << "as the device heard the search";
        EXPECT_EQ(found->type, 0x85);
        ASSERT_NE(found->element, nullptr);
        EXPECT_EQ(std::type_index(typeid(*found->element)), d.cls) << std::hex << d.id;
    }
    for (const auto& sim : sims)
        for (const uint32_t delay : sim->answerDelays) EXPECT_LT(delay, 1300u);
    const auto sent = t.SentOfType(0x84);
    ASSERT_EQ(sent.size(), 1u);
    const std::string cfgi = AirMessageHex({static_cast<uint8_t>(t.sniffer->GetActualCFGI())});
    // The leading 0B counts the 11 bytes after it: type, network byte, two bytes D4 CA, five of
    // search data and two zeros.
    EXPECT_EQ(AirMessageHex(sent[0].message), "0B84" + cfgi + "D4CA" "00FF800000" "0000");

    TTOLKROUTEIDS route;
    route.SetRouteIDs(repeater, 0, 0, 0);
    // A finished search must be set up again before its route is added. The reports add up in the
    // same Findings, so the waits below look for a second end and for 5 + 2 = 7 devices.
    t.sniffer->SearchInit(-1, -1, 1, 1);
    EXPECT_EQ(t.sniffer->SearchSetRoute(route), 1);
    const uint32_t routedStart = TestCtx().clock->TickMs();
    ASSERT_GT(t.sniffer->SearchStart(), 0);
    // The window grows from 1300 to 3988 ms, since question and answers now pass through a
    // repeater.
    EXPECT_EQ(t.sniffer->SearchCmdMsg.ReplyTimeout, 3988u);
    ASSERT_TRUE(t.RunUntil([&] { return f.ends == 2; }, 6000));
    EXPECT_GE(f.endTick - routedStart, 3988u);
    ASSERT_EQ(f.found.size(), 7u);
    for (const Dev& d : devs) {
        if (!d.far) continue;
        const Findings::Found* found = f.Of(d.id);
        ASSERT_NE(found, nullptr) << std::hex << d.id;
        EXPECT_EQ(found->routeState, 0xC8) << "the answer's last hop";
        EXPECT_EQ(found->firstHop, repeater);
        EXPECT_EQ(found->rssi, static_cast<uint8_t>(-75));
        ASSERT_NE(found->element, nullptr);
        EXPECT_EQ(std::type_index(typeid(*found->element)), d.cls) << std::hex << d.id;
    }
    const auto routed = t.SentOfType(0x84);
    ASSERT_EQ(routed.size(), 2u);
    // The route state C1 takes the place of the type, and the real type 84 moves to the end,
    // followed by the repeater's ID. These four bytes raise the length from 0B (11) to 0F (15).
    EXPECT_EQ(AirMessageHex(routed[1].message), "0FC1" + cfgi + "D4DF" "00FF800000" "0000" "84" "2F0012");
}

TEST_F(SnifferSearch, SearchForOneIdEndsAfterTheRoundItAnswers) {
    struct Case {
        int32_t searched;
        size_t rounds;
        size_t found;
    };
    // Three rounds are allowed in both cases. 3A0001 answers the first, so no other is sent;
    // 3A0002 belongs to nobody, so all three go out and nothing is found.
    for (const Case c : {Case{0x3A0001, 1, 1}, Case{0x3A0002, 3, 0}}) {
        SCOPED_TRACE(c.searched);
        SearchRig t;
        SimRadioDevice device(0x3A0001);
        SimRadioDevice other(0x3A0003);
        t.air.Attach(device);
        t.air.Attach(other);
        Findings f;
        f.Wire(*t.sniffer);
        ASSERT_TRUE(t.Open());
        // The mask FFFFFF makes all 24 bits of the ID count, so 3A0003 stays silent although it
        // differs only in the last digit.
        t.sniffer->SearchInit(0xFFFFFF, c.searched, 2, 3);
        ASSERT_GT(t.sniffer->SearchStart(), 0);
        ASSERT_TRUE(t.RunUntil([&] { return f.ends == 1; }, 8000));
        EXPECT_EQ(t.SentOfType(0x84).size(), c.rounds);
        EXPECT_EQ(f.found.size(), c.found);
        EXPECT_EQ(other.searchAnswers, 0) << "its ID does not match";
    }
}

TEST_F(SnifferSearch, InitDefaultsByMode) {
    FakeDeviceServicesPort* services = nullptr;
    {
        auto port = std::make_unique<FakeDeviceServicesPort>();
        // The context takes ownership of the port below; this plain pointer is kept only to set
        // the project on it.
        services = port.get();
        Ctx().SetDeviceServicesPort(std::move(port));
    }
    TTOLKElements project;
    services->project = &project;
    struct Case {
        int32_t mode, rounds, iface;
        bool ifaceInProject;
        // What SearchInit should have chosen: the mode, mask, bits and round count, and the ID of
        // the interface asked in the last round, or 0 for none.
        int32_t mode2, mask, bits, count, ifaceRound;
    };
    // A round count of 0 asks for the default, 5 in mode 1 and 1 elsewhere. In mode 1 the
    // interface gets a round only if its ID is of the asked family, as E00011 is, and not yet in
    // the project. Mode 2 searches for the interface's own ID, but for 0 when it is already in the
    // project or unknown (-1). Mode 9 falls back to mode 0.
    const Case cases[] = {
        {0, 0, 0x123456, false, 0, 0, 0xFF, 1, 0},
        {1, 0, 0x123456, false, 1, 0x8000, 0xFF, 5, 0},
        {1, 2, 0xE00011, false, 1, 0x8000, 0xFF, 2, 0xE00011},
        {1, 2, 0xE00011, true, 1, 0x8000, 0xFF, 2, 0},
        {2, 0, 0x123456, false, 2, 0xFFFFFF, 0x123456, 1, 0},
        {2, 0, 0x123456, true, 2, 0xFFFFFF, 0, 1, 0},
        {2, 0, -1, false, 2, 0xFFFFFF, 0, 1, 0},
        {3, 0, 0x123456, false, 3, 0xFFFFFF, 0, 1, 0},
        {9, 0, 0x123456, false, 0, 0, 0xFF, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << std::hex << c.iface << "/" << c.ifaceInProject);
        // The project is shared by the cases, so an interface added for one must be gone before
        // the next.
        project.Clear(acForce);
        if (c.ifaceInProject) {
            auto element = std::make_unique<TTOLKElement>();
            element->ID = c.iface;
            element->ArrayIdent = 2;
            element->Platny = true;
            project.Add(std::move(element));
        }
        // Must be set before SearchInit, whose choice of bits and interface round depends on it.
        Ctx().RFInterfaceDevID = c.iface;
        TRF868SnifferKernel sniffer(nullptr);
        sniffer.SearchInit(-1, -1, c.mode, c.rounds);
        const TSearchParams& s = sniffer.SearchSetup;
        EXPECT_EQ(s.SearchMode, c.mode2);
        EXPECT_EQ(s.IDA, c.mask);
        EXPECT_EQ(s.IDB, c.bits);
        EXPECT_EQ(s.SearchRoundCount, c.count);
        EXPECT_EQ(s.SearchInterfaceID, c.ifaceRound);
        EXPECT_EQ(s.RSTIME, 10);
        EXPECT_EQ(sniffer.SearchStartSpecificID(TTOLKROUTEIDS{}, 0x2F0001), -1) << "not a project device";
    }
}

// Listening: what the handler was told.
struct Heard {
    std::vector<std::pair<int32_t, int32_t>> reports;
    void Wire(TRF868SnifferKernel& sniffer) {
        sniffer.SearchListenMode = true;
        sniffer.OnSearchFound = [this](TRF868SnifferKernel* sender, int32_t id, uint8_t, TTOLKMessage* msg,
                                       int32_t type) -> TTOLKElement* {
            // Listening has no end signal, so unlike in a search the sender is never expected to
            // be null here.
            EXPECT_NE(sender, nullptr);
            EXPECT_NE(msg, nullptr);
            reports.emplace_back(id, type);
            return nullptr;
        };
    }
};

TEST_F(SnifferSearch, ListeningRegistersAButtonPressedTwiceWithinThreeSeconds) {
    struct Case {
        int32_t id;
        uint32_t gapMs;
        uint8_t control;
        size_t reports;
    };
    // The limit lies at three seconds: 2900 ms still pairs two presses, 3300 ms does not. A button
    // sends several copies per press, as the four reports for two presses in the last case show,
    // yet copies of one press must not pass for a second press.
    const Case cases[] = {
        {0xBF1234, 1000, 0x00, 1},  // the second press is the sign
        {0xBF1234, 2900, 0x00, 1},
        {0xBF1234, 3300, 0x00, 0},  // too late: a new first press
        {0xBE1234, 1000, 0x00, 0},  // not a push-button family
        {0xBE1234, 1000, 0x80, 4},  // announcing itself: every copy counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " gap " << std::dec << c.gapMs);
        SearchRig t;
        SimPushButton button(t.air, c.id);
        button.control = c.control;
        Heard h;
        h.Wire(*t.sniffer);
        ASSERT_TRUE(t.Open());
        button.Press();
        t.Run(static_cast<int>(c.gapMs));
        EXPECT_TRUE(c.control != 0 || h.reports.empty()) << "one press is not enough";
        button.Press();
        // Gives the copies of the second press time to arrive before the reports are counted.
        t.Run(200);
        ASSERT_EQ(h.reports.size(), c.reports);
        for (const auto& [id, type] : h.reports) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(type, 1);
        }
    }
}

TEST_F(SnifferSearch, ListeningIsSilentWhenOff) {
    SearchRig t;
    SimPushButton button(t.air, 0xBF0101);
    Heard h;
    h.Wire(*t.sniffer);
    // Wire switches listening on, so it has to be switched off after that call. The two presses
    // are about 500 ms apart and would be reported otherwise.
    t.sniffer->SearchListenMode = false;
    ASSERT_TRUE(t.Open());
    button.Press();
    t.Run(500);
    button.Press();
    t.Run(200);
    EXPECT_TRUE(h.reports.empty());
}

}  // namespace

namespace {

// The program's compatibility rule with a project to register found devices in.
class ProjectServices final : public TTOLKDeviceServices {
public:
    TTOLKElements* ProjectElements() const override { return project; }
    // Not owned; the test's own project is lent to the context through this pointer.
    TTOLKElements* project = nullptr;
};

TEST_F(SnifferSearch, FoundDevicesEnterTheProjectThroughTheSessionKernel) {
    SearchRig t;
    TTOLKElements project;
    auto services = std::make_unique<ProjectServices>();
    services->project = &project;
    Ctx().SetDeviceServicesPort(std::move(services));
    TTOLKKernel kernel;
    // Wired as the main window wires it, the end signal included.
    t.sniffer->OnSearchFound = [&](TRF868SnifferKernel* sender, int32_t id, uint8_t rssi, TTOLKMessage* msg,
                                   int32_t type) { return kernel.NewIDProcess(sender, id, rssi, msg, type); };
    t.air.SetDefaultRange(false);
    SimRadioDevice repeater(0x2F0012);
    SimRadioDevice far(0x3A0001);
    repeater.SetRepeater(true);
    t.air.Attach(repeater);
    t.air.Attach(far);
    t.air.SetRange(kInterface, 0x2F0012, true, -50);
    t.air.SetRange(0x2F0012, 0x3A0001, true, -70);
    ASSERT_TRUE(t.Open());

    TTOLKROUTEIDS route;
    route.SetRouteIDs(0x2F0012, 0, 0, 0);
    t.sniffer->SearchInit(-1, -1, 1, 1);
    t.sniffer->SearchSetRoute(route);
    ASSERT_GT(t.sniffer->SearchStart(), 0);
    // Nothing counts the ends here, so the wait looks at the search state, which returns to 0 when
    // the search is over.
    ASSERT_TRUE(t.RunUntil([&] { return t.sniffer->SearchSetup.State == 0; }, 6000));

    const TTOLKElement* found = project.SearchElementID(0x3A0001, 0x7FFF, true);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(dynamic_cast<const TTOLKElementDimm1*>(found), nullptr);
    EXPECT_EQ(found->RID.RouteID[0], 0x2F0012) << "reached through the repeater";
    int count = 0;
    // Walks the whole chain of elements. The repeater passed the search on but does not become an
    // element itself, so one entry is expected.
    for (const TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get()) ++count;
    EXPECT_EQ(count, 1) << "only the device that answered, nothing for the end of the search";
}

}  // namespace

namespace {

TEST_F(SnifferSearch, UnsolicitedAnnouncementGoesToTheResetHandlerWithItsImage) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    // Without a port there are no real packets to hold back the virtual one, so each tick takes it
    // at once.
    TRF868SnifferKernel sniffer(nullptr);
    // Makes 56 our own network, so the second packet is ignored because no search runs and not
    // because it is foreign.
    sniffer.SetCFGI(0x56);
    int found = 0;
    std::vector<std::pair<int32_t, TRF868SnifferKernel::TSearchImage>> resets;
    sniffer.OnSearchFound = [&](TRF868SnifferKernel*, int32_t, uint8_t, TTOLKMessage*, int32_t) -> TTOLKElement* {
        ++found;
        return nullptr;
    };
    sniffer.OnResetFound = [&](TRF868SnifferKernel*, int32_t id, uint8_t, const TRF868SnifferKernel::TSearchImage& image,
                               int32_t type) -> TTOLKElement* {
        EXPECT_EQ(type, -1);
        resets.emplace_back(id, image);
        return nullptr;
    };
    // Announcement (network byte 0), then a reply to a search that is not running; each packet
    // ends with its RSSI, link-quality and time bytes.
    for (const char* packet : {"1285" "00" "3A0001" "C4" "A0A1A2A3A4A5A6A7" "01020304" "C43201",
                               "1285" "56" "3A0002" "C4" "A0A1A2A3A4A5A6A7" "01020304" "C43201"}) {
        // There is room for one virtual packet only, so each must be taken by a tick before the
        // next is stored.
        sniffer.VirtualRx = packet;
        sniffer.RxTimerTimer();
    }
    EXPECT_EQ(found, 0) << "no search runs";
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].first, 0x3A0001);
    const auto& image = resets[0].second;
    // The image is not a plain copy of the packet. Packet bytes 7 to 14 (A0 to A7) land at 24 to
    // 31, and bytes 15 to 18 (01 to 04) at 13 to 16; byte 0, which the packet does not supply,
    // reads zero.
    EXPECT_EQ(image[24], 0xA0);
    EXPECT_EQ(image[31], 0xA7);
    EXPECT_EQ(image[13], 0x01);
    EXPECT_EQ(image[16], 0x04);
    EXPECT_EQ(image[0], 0x00);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
