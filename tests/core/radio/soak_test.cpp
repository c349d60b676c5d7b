#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of the heap in use (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "core/model/cmdi_state.h"
#include "core/radio/element_work.h"
#include "tests/core/radio/session_devices.h"
#include "tests/core/radio/session_rig.h"

namespace VORNA_UNITY_ID {

// A soak of the session road on bad air: a few devices behind the simulated transceiver, one in
// ten transmissions lost and one in two hundred garbled, read whole and written in turn for a
// number of rounds, as an installer repeats Read all and Write changes. After every round each
// device is either read or written exactly as the device holds it, or left marked as failed
// with its work still to do; nothing is ever taken as done with data missing. The heap must not
// grow from round to round. Time runs on the manual clock, so the soak is not timed.

namespace {

constexpr int kDevices = 4;
constexpr int kRounds = 6;
constexpr int kMemories = 9;
// Requests of the same work before a device is left as failed (an installer presses again).
constexpr int kMaxPasses = 8;
// The memory the rounds write: the device's configuration.
constexpr int32_t kWritten = 1;
// Heap growth allowed between the first round and the last (caches reaching their size).
constexpr size_t kHeapSlack = 64 * 1024;
// The element's requests of the two commands.
constexpr int32_t kReadAll = 1;
constexpr int32_t kWriteChanges = 32;

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Weather drawn by `seed`: a share lost, a share garbled (in thousandths), a share
// duplicated whose second copies come up to `duplicateLagMs` late.
struct Weather {
    uint32_t seed = 2024;
    int lossPercent = 10;
    int garblePerMille = 5;
    int duplicatePercent = 0;
    uint32_t duplicateLagMs = 0;
};

struct SoakRig {
    SessionRig t;
    SessionDevices network;
    std::vector<SimRadioDevice*>& dev = network.dev;
    std::vector<TTOLKElement*>& elem = network.elem;

    explicit SoakRig(const Weather& weather = Weather(), int devices = kDevices) {
        t.dataAnswer = -1;
        for (int k = 0; k < devices; ++k) network.Add(t, static_cast<uint32_t>(k + 7), 1 + k % 3);
        t.air.SeedWeather(weather.seed);
        t.air.SetLoss(weather.lossPercent);
        t.air.SetGarblingPerMille(weather.garblePerMille);
        t.air.SetDuplication(weather.duplicatePercent);
        t.air.SetDuplicateLag(weather.duplicateLagMs);
    }

    bool WorkLeft(TTOLKElement* e) { return (t.kernel->GetElementState(e, false) & kWorkToLogIn) != 0; }

    // Requests `work` of device k `passes` times (a read takes two: the memories, then the
    // objects they announce) and repeats it while a lost session leaves work to do, as often as
    // an installer would; the kernel is idle at the end.
    void Run(int k, int32_t work, int passes) {
        TTOLKElement* e = elem[static_cast<size_t>(k)];
        for (int pass = 0; pass < passes || (WorkLeft(e) && pass < kMaxPasses); ++pass) {
            t.kernel->SetElementState(e, work, true);
            ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 600000)) << "device " << k << " never ends its session";
        }
    }

    const std::vector<uint8_t>& Held(int k, int32_t memId) {
        return dev[static_cast<size_t>(k)]->memory.mems[static_cast<size_t>(memId)]->bytes;
    }
};

// A device ends a round either done, its images what the device holds, or failed with its work
// still marked; `what` names the round in the messages.
void ExpectReadOrMarkedFailed(SoakRig& r, int k, const std::string& what, int& done, int& failed) {
    TTOLKElement* e = r.elem[static_cast<size_t>(k)];
    if (r.WorkLeft(e) || e->CMDIState >= stCMDILost) {
        ++failed;
        EXPECT_TRUE(r.WorkLeft(e)) << what << ": device " << k << " failed but nothing is left to do";
        return;
    }
    ++done;
    for (int32_t id = 0; id < kMemories; ++id) {
        const TTOLKMem* mem = e->GetMemP(id);
        ASSERT_NE(mem, nullptr);
        EXPECT_EQ(mem->State, 8) << what << ": device " << k << " memory " << id;
        EXPECT_EQ(mem->Mem, r.Held(k, id)) << what << ": device " << k << " memory " << id;
    }
    int objects = 0;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next(), ++objects) {
        EXPECT_EQ(o->MemConfigState, 8) << what << ": device " << k << " object " << o->Index;
        EXPECT_EQ(o->MemStateState, 8) << what << ": device " << k << " object " << o->Index;
    }
    EXPECT_EQ(objects, static_cast<int>(r.network.objects[static_cast<size_t>(k)]->objects.size()))
        << what << ": device " << k << " objects";
}

TEST(Soak, ReadAllAndWriteChangesOnBadAirEndReadOrFailedAndTheHeapStaysFlat) {
    SoakRig r;
    ASSERT_TRUE(r.t.Open());
    size_t heapAfterFirst = 0;
    int failedInAll = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string readRound = "round " + std::to_string(round) + " read";
        int done = 0, failed = 0;
        for (int k = 0; k < kDevices; ++k) r.Run(k, kReadAll, 2);
        for (int k = 0; k < kDevices; ++k) ExpectReadOrMarkedFailed(r, k, readRound, done, failed);
        failedInAll += failed;

        // Write changes: a changed configuration byte on every device that was read.
        const std::string writeRound = "round " + std::to_string(round) + " write";
        std::vector<std::vector<uint8_t>> wanted(kDevices);
        for (int k = 0; k < kDevices; ++k) {
            TTOLKMem* mem = r.elem[static_cast<size_t>(k)]->GetMemP(kWritten);
            if (mem->State != 8) continue;
            mem->Mem[static_cast<size_t>(3 + round)] ^= static_cast<uint8_t>(0x5A + k);
            mem->State = 16;
            wanted[static_cast<size_t>(k)] = mem->Mem;
            r.Run(k, kWriteChanges, 1);
        }
        for (int k = 0; k < kDevices; ++k) {
            const TTOLKMem* mem = r.elem[static_cast<size_t>(k)]->GetMemP(kWritten);
            if (wanted[static_cast<size_t>(k)].empty()) continue;
            if (mem->State == 8) {
                EXPECT_EQ(r.Held(k, kWritten), wanted[static_cast<size_t>(k)]) << writeRound << ": device " << k;
                EXPECT_EQ(mem->Mem, wanted[static_cast<size_t>(k)]) << writeRound << ": device " << k;
            } else {
                ++failedInAll;
                EXPECT_EQ(mem->State, 16) << writeRound << ": device " << k << " neither written nor still to write";
            }
        }
        // What the air, the transceiver and the devices remember of the past is the rig's, not
        // the program's.
        r.t.air.ForgetRecordsBefore(TestCtx().clock->TickMs());
        r.t.rig.link.sim.ClearRecords();
        r.t.data = {};
        r.t.changes = {};
        for (SimRadioDevice* d : r.dev) d->ClearRecords();
        if (round == 0) heapAfterFirst = HeapInUse();
    }
    const size_t heapAtEnd = HeapInUse();
    std::printf("soak: %d devices, %d rounds, %d failed sessions left, heap %zu -> %zu bytes\n", kDevices, kRounds,
                failedInAll, heapAfterFirst, heapAtEnd);
    EXPECT_LE(heapAtEnd, heapAfterFirst + kHeapSlack) << "the heap grows from round to round";
}

// Seeds of the run over many weathers: VORNA_SOAK_SEEDS when set (a long run by hand), else a few.
uint32_t SeedsToRun() {
    const char* text = std::getenv("VORNA_SOAK_SEEDS");
    const long seeds = text ? std::strtol(text, nullptr, 10) : 0;
    return seeds > 0 ? static_cast<uint32_t>(seeds) : 3;
}

// Read all twice over many weathers, each drawn by its seed: a device that ends read holds
// every memory and every object state read; one that does not ends marked failed with its
// work still to do. Duplicates come late here too, after the next frame went out.
TEST(Soak, ReadAllTwiceOverManyWeathersNeverEndsReadWithAnythingMissing) {
    constexpr int kSeedDevices = 3;
    const uint32_t seeds = SeedsToRun();
    int failedInAll = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        Weather weather;
        weather.seed = seed;
        weather.lossPercent = 5 + static_cast<int>(seed % 11);
        weather.garblePerMille = static_cast<int>(seed % 4) * 5;
        weather.duplicatePercent = static_cast<int>(seed % 6);
        weather.duplicateLagMs = 150;
        SoakRig r(weather, kSeedDevices);
        ASSERT_TRUE(r.t.Open()) << "seed " << seed;
        for (int round = 0; round < 2; ++round) {
            const std::string what = "seed " + std::to_string(seed) + " read " + std::to_string(round);
            int done = 0, failed = 0;
            for (int k = 0; k < kSeedDevices; ++k) r.Run(k, kReadAll, 2);
            for (int k = 0; k < kSeedDevices; ++k) ExpectReadOrMarkedFailed(r, k, what, done, failed);
            failedInAll += failed;
            if (::testing::Test::HasFailure()) return;
        }
    }
    std::printf("soak over %u weathers: %d devices each read twice, %d failed sessions left\n", seeds,
                kSeedDevices, failedInAll);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
