#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/language.h"
#include "core/workspace/device_work_meter.h"
#include "tests/core/radio/session_devices.h"
#include "tests/core/radio/session_rig.h"
#include "tests/sim/sim_device_objects.h"

namespace VORNA_UNITY_ID {

// The main road end to end: a network of 20 simulated devices (direct and behind one, two
// or three repeaters) behind the simulated transceiver on a pseudo-terminal; memories 0 to 8
// of every device are read through the driver thread, the communication kernel, the message
// layer and the session kernel, as the read-all command marks them through the element state
// rule, and each element's images must equal the device's; the objects the base memory
// announces are then read by the same rule (configuration, state, scenes).
// Prints the frames sent, the frames the memory sizes need at least, and the time taken on
// the session's clock. The reading is repeated on air that loses, garbles and duplicates.
// Meanwhile the progress the window shows is looked at on each of its 100 ms refresh steps: it
// moves while a device is read, and the bar never stands full while devices remain.

namespace {

constexpr int kDevices = 20;
constexpr int32_t kRepeater1 = 0x2B0001;
constexpr int kMemories = 9;
// Wall-clock bound of the whole reading, only against a hang: time runs on the manual clock,
// so the reading itself takes 20-90 s of a loaded machine's sanitized run and must not fail by it.
constexpr auto kDeadline = std::chrono::seconds(400);
// Passes of the state rule per device at most (two without losses: memories, then objects).
constexpr int kMaxPasses = 12;

int HopsOf(int k) { return k < 8 ? 0 : k < 13 ? 1 : k < 17 ? 2 : 3; }

int SegmentForHops(int hops) { return hops == 0 ? 32 : hops <= 2 ? 24 : 16; }

int SegmentBytes(int code) { return code <= 3 ? (code + 1) * 8 : 8; }

struct ReadAllRig {
    SessionRig t;
    std::vector<std::unique_ptr<SimRadioDevice>> repeaters;
    SessionDevices network;
    // Device and element k; the first is the rig's own.
    std::vector<SimRadioDevice*>& dev = network.dev;
    std::vector<TTOLKElement*>& elem = network.elem;

    ReadAllRig() {
        t.dataAnswer = -1;
        for (int r = 0; r < 3; ++r) {
            repeaters.push_back(std::make_unique<SimRadioDevice>(kRepeater1 + r));
            repeaters.back()->SetRepeater(true);
            t.air.Attach(*repeaters.back());
        }
        // Repeaters are in range of their neighbours in the chain only.
        t.air.SetRange(SessionRig::kInterface, kRepeater1 + 1, false);
        t.air.SetRange(SessionRig::kInterface, kRepeater1 + 2, false);
        t.air.SetRange(kRepeater1, kRepeater1 + 2, false);
        for (int k = 0; k < kDevices; ++k) {
            network.Add(t, static_cast<uint32_t>(k + 1), 1 + k % 4);
            SimRadioDevice* d = dev.back();
            TTOLKElement* e = elem.back();
            std::vector<SimDeviceObjects::Object>& objects = network.objects.back()->objects;
            for (size_t i = 0; i < objects.size(); ++i)
                objects[i].state = {static_cast<uint8_t>(k), static_cast<uint8_t>(i)};
            const int hops = HopsOf(k);
            std::array<int32_t, 4> route{};
            for (int h = 0; h < hops; ++h) route[static_cast<size_t>(h)] = kRepeater1 + h;
            e->RID.SetRouteIDs(route[0], route[1], route[2], route[3]);
            if (hops > 0) t.air.SetRange(SessionRig::kInterface, d->AirId(), false);
            for (int h = 0; h + 1 < hops; ++h) t.air.SetRange(kRepeater1 + h, d->AirId(), false);
        }
    }

    // Frames the memory sizes need at the segment size of each device's route.
    int MinimumFrames() const {
        int frames = 0;
        for (int k = 0; k < kDevices; ++k)
            for (int id = 0; id < kMemories; ++id) {
                const SimMemory& m = *dev[static_cast<size_t>(k)]->memory.mems[static_cast<size_t>(id)];
                const int segment = std::min(SegmentForHops(HopsOf(k)), SegmentBytes(m.blockCode));
                frames += (static_cast<int>(m.bytes.size()) + segment - 1) / segment;
            }
        return frames;
    }
};

// What the window shows of the reading at each 100 ms refresh step (on the session's clock):
// the line of what is done with the device and the bar of the whole reading.
struct ProgressWatch {
    static constexpr uint32_t kStepMs = 100;
    TDeviceWorkMeter meter;
    uint32_t nextStep = 0;
    // Per device: the distinct lines and bars shown while it was read.
    std::vector<std::set<std::pair<std::string, int32_t>>> shown = std::vector<std::set<std::pair<std::string, int32_t>>>(kDevices);
    // The longest the screen stood still while the device answered twice or more meanwhile.
    uint32_t longestStillAnswering = 0;
    std::pair<std::string, int32_t> last;
    uint32_t stillSince = 0;
    int32_t repliesAtStill = 0;
    int fullWhileLeft = 0;

    void Look(TTOLKKernel& kernel, const TTOLKElement& e, int k) {
        const uint32_t now = TestCtx().clock->TickMs();
        if (static_cast<int32_t>(now - nextStep) < 0) return;
        nextStep = now + kStepMs;
        meter.Follow(kernel.GetSessionProgress());
        if (!meter.InSession()) {
            last = {};
            return;
        }
        const std::pair<std::string, int32_t> state{meter.StepText(), WorkBarPosition(k + meter.Share(), kDevices)};
        if (state.second >= kWorkBarMax) ++fullWhileLeft;
        shown[static_cast<size_t>(k)].insert(state);
        if (state != last) {
            last = state;
            stillSince = now;
            repliesAtStill = e.TraficIn;
        } else if (e.TraficIn - repliesAtStill >= 2) {
            longestStillAnswering = std::max(longestStillAnswering, now - stillSince);
        }
    }
};

// Reads every device and checks each image and object against the device's; prints the
// frames and the time taken under `label`. The session's time per device must stay within
// `maxMsPerDevice`: on clean air what the frames take; on bad air what the retry rule adds
// for each loss (a lost frame found out by the message layer costs about 0.4 s), never a
// whole reply time for a frame that a stray copy of a reply seemed to answer.
void ReadAllAndCompare(ReadAllRig& r, const char* label, uint32_t maxMsPerDevice) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    ASSERT_TRUE(r.t.Open());
    r.t.air.ClearRecords();
    ProgressWatch watch;
    const auto wallStart = std::chrono::steady_clock::now();
    const uint32_t clockStart = TestCtx().clock->TickMs();
    int repeated = 0;
    for (int k = 0; k < kDevices; ++k) {
        TTOLKElement* e = r.elem[static_cast<size_t>(k)];
        const auto left = [&] { return (r.t.kernel->GetElementState(e, false) & 0x63) != 0; };
        // Memories first; the objects they announce are read in a second pass of the rule.
        // A session lost on bad air ends a pass early; the reading is started again, as an
        // installer would, and the rule goes on where it stopped.
        for (int pass = 0; pass < 2 || (left() && pass < kMaxPasses); ++pass) {
            if (pass >= 2) ++repeated;
            EXPECT_NE(r.t.kernel->SetElementState(e, 1, true) & 1, 0) << "device " << k;
            ASSERT_EQ(r.t.kernel->GetLastPrvek(), e) << "device " << k;
            const bool done = r.t.RunUntil(
                [&] {
                    watch.Look(*r.t.kernel, *e, k);
                    return r.t.Idle() || std::chrono::steady_clock::now() - wallStart > kDeadline;
                },
                300000);
            ASSERT_TRUE(done && r.t.Idle()) << "device " << k << " not read in time";
        }
    }
    const uint32_t elapsed = TestCtx().clock->TickMs() - clockStart;

    for (int k = 0; k < kDevices; ++k) {
        TTOLKElement* e = r.elem[static_cast<size_t>(k)];
        for (int id = 0; id < kMemories; ++id) {
            const TTOLKMem* mem = e->GetMemP(id);
            EXPECT_EQ(mem->State, 8) << "device " << k << " memory " << id;
            EXPECT_EQ(mem->Mem, r.dev[static_cast<size_t>(k)]->memory.mems[static_cast<size_t>(id)]->bytes)
                << "device " << k << " memory " << id;
        }
        EXPECT_EQ(e->ObjNum, 1 + k % 4) << "device " << k;
        int count = 0;
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next(), ++count) {
            EXPECT_EQ(o->MemConfigState, 8) << "device " << k << " object " << o->Index;
            EXPECT_EQ(o->MemStateState, 8) << "device " << k << " object " << o->Index;
            EXPECT_EQ(o->MemState, (std::vector<uint8_t>{static_cast<uint8_t>(k), static_cast<uint8_t>(o->Index)}));
        }
        EXPECT_EQ(count, 1 + k % 4) << "device " << k;
        EXPECT_EQ(r.t.kernel->GetElementState(e, false) & 0x63, 0) << "nothing left to read on device " << k;
    }
    const size_t frames = r.t.Sent().size();
    std::map<std::string, int> faults;
    for (const AirRecord& record : r.t.air.Records()) ++faults[record.fault];
    const double perDevice = elapsed / 1000.0 / kDevices;
    std::printf("%s: %d devices, %zu frames, minimum %d frames, %d passes repeated, %u ms, %.2f s per device; on the "
                "air %d lost, %d garbled, %d duplicated\n",
                label, kDevices, frames, r.MinimumFrames(), repeated, static_cast<unsigned>(elapsed), perDevice,
                faults["lost"], faults["garbled"], faults["duplicated"]);
    EXPECT_LE(elapsed, maxMsPerDevice * kDevices) << perDevice << " s per device";

    size_t fewest = SIZE_MAX;
    for (const auto& states : watch.shown) fewest = std::min(fewest, states.size());
    std::printf("%s: at least %zu progress states per device; the screen stood still at most %.1f s while the device "
                "answered\n",
                label, fewest, watch.longestStillAnswering / 1000.0);
    EXPECT_GE(fewest, 10u) << "the progress moves while each device is read";
    EXPECT_EQ(watch.fullWhileLeft, 0) << "the bar stood full while devices were left";
    EXPECT_LT(watch.longestStillAnswering, 2000u) << "the screen stood still while the device answered";
}

TEST(ReadAll, TwentyDevicesMemoriesZeroToEight) {
    ReadAllRig r;
    ReadAllAndCompare(r, "read-all", 6500);
}

// The same reading on bad air: every transmission (each hop of a route on its own) is lost,
// garbled or duplicated at random, by a fixed seed.
TEST(ReadAll, TwentyDevicesThroughLossGarblingAndDuplicates) {
    ReadAllRig r;
    r.t.air.SeedWeather(56);
    r.t.air.SetLoss(10);
    r.t.air.SetGarbling(2);
    r.t.air.SetDuplication(2);
    ReadAllAndCompare(r, "read-all, 10% lost, 2% garbled, 2% duplicated", 46000);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
