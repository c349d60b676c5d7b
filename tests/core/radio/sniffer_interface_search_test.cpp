// A search of new devices whose last round asks for the transceiver itself, over the air.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/init_element.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/core/radio/search_rig.h"
#include "tests/sim/sim_radio_device.h"

namespace VORNA_UNITY_ID {

namespace {

// An interface of the family that a search asks for in its last round ($38 in bits 18-23).
constexpr int32_t kAskedInterface = 0xE01234;

// The interface ID 0xE01234 starts with E0, binary 1110 0000, so its bits 18-23 read 111000, which
// is 38 hex; that makes the kernel reserve the last round for it.
TEST(SnifferInterfaceSearch, FiveRoundsTheLastAskingForTheInterfaceWhichAnswers) {
    TTOLKInitElement::ClearInitElements();
    SearchRig t(kAskedInterface);
    // With the default range off, only the pairs given to SetRange hear each other.
    t.air.SetDefaultRange(false);
    std::vector<std::unique_ptr<SimRadioDevice>> sims;
    for (int32_t id : {0x2F0012, 0x3A0001}) {
        sims.push_back(std::make_unique<SimRadioDevice>(id));
        t.air.Attach(*sims.back());
        t.air.SetRange(kAskedInterface, id, true, -60);
    }
    std::vector<int32_t> found;
    int ends = 0;
    t.sniffer->OnSearchFound = [&](TRF868SnifferKernel* sender, int32_t id, uint8_t, TTOLKMessage*,
                                   int32_t) -> TTOLKElement* {
        // A null sender is the end-of-search signal and brings no device, so it is counted apart;
        // the wait below depends on it.
        if (!sender) ++ends;
        else found.push_back(id);
        return nullptr;
    };
    ASSERT_TRUE(t.Open());

    // The -1 arguments leave mask, bits and round count to the kernel, which picks five rounds for
    // mode 1.
    t.sniffer->SearchInit(-1, -1, 1, -1);
    ASSERT_EQ(t.sniffer->SearchSetup.SearchRoundCount, 5);
    EXPECT_EQ(t.sniffer->SearchSetup.SearchInterfaceID, kAskedInterface);
    ASSERT_GT(t.sniffer->SearchStart(), 0);
    ASSERT_TRUE(t.RunUntil([&] { return ends == 1; }, 20000));

    int searches = 0;
    // Byte 1 is the message type, read only after the size check. Filtering by sender leaves out
    // whatever the devices transmit.
    for (const AirRecord& r : t.air.Records())
        if (r.sender == kAskedInterface && r.message.size() > 1 && r.message[1] == 0x84) ++searches;
    EXPECT_EQ(searches, 5) << "five rounds";
    EXPECT_EQ(t.radio->ownSearchAnswers, 1) << "the last round asks for the interface, which answers";
    EXPECT_NE(std::find(found.begin(), found.end(), 0x2F0012), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), 0x3A0001), found.end());
    TTOLKInitElement::ClearInitElements();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
