#include "core/workspace/elements_process.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/model/element.h"
#include "core/model/list_membership.h"

namespace {

// A session kernel over a chain of devices that records what the tick asked and becomes busy
// with the first device it is asked to log into (or the one the test names).
class FakeSessionKernel final : public IElementsProcessKernel {
public:
    TTOLKElement* PrvniPrvek() const override { return first; }
    TTOLKElement* GetLastPrvek() const override { return current; }
    int32_t GetElementState(TTOLKElement* device, bool autoLogin) override {
        asked.emplace_back(device, autoLogin);
        if (onAsk) onAsk();
        if (device == busyWith) current = device;
        return 0;
    }
    bool Opened() override { return opened; }

    TTOLKElement* first = nullptr;
    TTOLKElement* current = nullptr;
    TTOLKElement* busyWith = nullptr;
    bool opened = true;
    std::vector<std::pair<TTOLKElement*, bool>> asked;
    std::function<void()> onAsk;
};

// Devices linked in a list: each given as (CMDIMode, ArrayIdent).
struct DeviceChain {
    explicit DeviceChain(const std::vector<std::pair<int32_t, int32_t>>& devices) {
        std::unique_ptr<TTOLKElement>* slot = &head;
        for (const auto& [mode, lists] : devices) {
            *slot = std::make_unique<TTOLKElement>();
            (*slot)->Platny = true;
            (*slot)->CMDIMode = mode;
            (*slot)->ArrayIdent = lists;
            all.push_back(slot->get());
            slot = &(*slot)->Dalsi;
        }
    }
    std::unique_ptr<TTOLKElement> head;
    std::vector<TTOLKElement*> all;
};

TEST(ElementsProcess, AsksEveryDeviceButTransmitOnlyOnesAutoLoginOnlyForProjectDevicesWhileOpen) {
    DeviceChain chain({{cmdiNormal, laReal}, {cmdiTxOnly, laReal}, {cmdiNormal, laVirtual}, {cmdiNormal, laSearch200}});
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "transceiver open" : "transceiver closed");
        FakeSessionKernel kernel;
        kernel.first = chain.all[0];
        kernel.opened = open;
        TWindowTimer timer;
        ElementsProcessTick(timer, kernel);
        const std::vector<std::pair<TTOLKElement*, bool>> expected = {
            {chain.all[0], open}, {chain.all[2], false}, {chain.all[3], false}};
        EXPECT_EQ(kernel.asked, expected);
        EXPECT_EQ(timer.Tag, 0);
    }
}

TEST(ElementsProcess, WalkEndsWhenTheKernelTakesADeviceAndNeverStartsWhileBusy) {
    DeviceChain chain({{cmdiNormal, laReal}, {cmdiNormal, laReal}, {cmdiNormal, laReal}});
    FakeSessionKernel kernel;
    kernel.first = chain.all[0];
    kernel.busyWith = chain.all[1];
    TWindowTimer timer;
    ElementsProcessTick(timer, kernel);
    ASSERT_EQ(kernel.asked.size(), 2u);
    EXPECT_EQ(kernel.asked[1].first, chain.all[1]);
    kernel.asked.clear();
    ElementsProcessTick(timer, kernel);
    EXPECT_TRUE(kernel.asked.empty()) << "the kernel has a current device";
}

TEST(ElementsProcess, AReenteredTickCountsDownAndAWalkStartsOnlyAfterAHundred) {
    DeviceChain chain({{cmdiNormal, laReal}});
    FakeSessionKernel kernel;
    kernel.first = chain.all[0];
    TWindowTimer timer;
    int walks = 0;
    int reentries = 0;
    std::vector<int32_t> tags;
    // A nested event loop inside the walk runs the timer again and again.
    kernel.onAsk = [&] {
        ++walks;
        if (walks > 1) return;
        for (reentries = 0; reentries < 100; ++reentries) {
            ElementsProcessTick(timer, kernel);
            tags.push_back(timer.Tag);
        }
        EXPECT_EQ(walks, 1) << "no second walk while the countdown runs";
        ElementsProcessTick(timer, kernel);
    };
    ElementsProcessTick(timer, kernel);
    ASSERT_EQ(tags.size(), 100u);
    EXPECT_EQ(tags.front(), 99);
    EXPECT_EQ(tags.back(), 0);
    EXPECT_EQ(walks, 2) << "the 101st re-entered tick walks again";
    EXPECT_EQ(timer.Tag, 0) << "every run ends with the countdown at 0";
}

}  // namespace
