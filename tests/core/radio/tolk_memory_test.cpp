#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/memory_image.h"
#include "core/model/unread_change.h"
#include "tests/core/radio/session_rig.h"

namespace VORNA_UNITY_ID {

// Memory transfers of the session kernel against a simulated device that holds real memory
// images: segment sizes by route, verified writes, the link memory read skipping free space,
// link records written and erased one by one, errors, short and lost answers, and the
// take-over of object configurations and scenes.

namespace {

using Log = std::vector<std::string>;

std::vector<uint8_t> Counting(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// A link memory of 128 bytes: a record of one block at $20, one of two blocks at $40, the rest free.
std::vector<uint8_t> LinkMemory() {
    std::vector<uint8_t> bytes(128, 0xFF);
    for (int i = 0; i < 16; ++i) bytes[static_cast<size_t>(0x20 + i)] = static_cast<uint8_t>(0x30 + i);
    for (int i = 0; i < 32; ++i) bytes[static_cast<size_t>(0x40 + i)] = static_cast<uint8_t>(0x50 + i);
    bytes[0x50] = 1;
    return bytes;
}

struct MemoryRig : SessionRig {
    std::vector<std::unique_ptr<SimRadioDevice>> repeaters;

    MemoryRig() {
        device.EnableMemories();
        dataAnswer = -1;  // the kernel handles the replies itself
    }

    // Puts `hops` repeaters between the interface and the device.
    void Route(int hops) {
        std::vector<int32_t> chain = {kInterface};
        for (int i = 0; i < hops; ++i) chain.push_back(0x2B0001 + i);
        chain.push_back(kDevice);
        for (size_t i = 1; i + 1 < chain.size(); ++i) {
            repeaters.push_back(std::make_unique<SimRadioDevice>(chain[i]));
            repeaters.back()->SetRepeater(true);
            air.Attach(*repeaters.back());
        }
        for (size_t a = 0; a < chain.size(); ++a)
            for (size_t b = a + 2; b < chain.size(); ++b) air.SetRange(chain[a], chain[b], false);
        const auto hop = [&](size_t i) { return i + 1 < chain.size() - 1 ? chain[i + 1] : 0; };
        element.RID.SetRouteIDs(hop(0), hop(1), hop(2), hop(3));
    }
    bool Done() { return RunUntil([this] { return Idle(); }, 60000); }
    // A change made in a setup to the 40-byte configuration memory never read: byte 3 set to $50
    // over the program's zeros.
    void ChangeTheUnreadConfigurationMemory() {
        TOLKMEM(&element.MemConfig).Init(1, 40, -1, 0);
        KeepUnreadBases(element);
        element.MemConfig.Mem[3] = 0x50;
        element.MemConfig.State = msChange;
    }
    // A device of typical memories and two channels, of which the program read the base memory only.
    bool OnlyTheBaseRead() {
        device.memory.FillTypical(3, 2);
        element.MemBase.State = 1;
        return Open() && kernel->ReadMem(&element, 0) == 1 && Done();
    }
    const std::vector<uint8_t>& Device(int id) { return device.memory.mems[static_cast<size_t>(id)]->bytes; }
    std::vector<int32_t> Records() const {
        std::vector<int32_t> list;
        for (const TTOLKTxRec* r = element.FirstTxRec(); r; r = r->Next())
            list.push_back(r->Adresa << 8 | r->Delka << 0 | r->State << 24);
        return list;
    }
};

// Where a class keeps its settings in the configuration memory: each half of each of 40 bytes.
TSettingMap HalvesOfEachByte() {
    TSettingMap map;
    for (size_t at = 0; at < 40; ++at) map.Bits(at, 0xF0).Bits(at, 0x0F);
    return map;
}

// Address, length and state of a link record in one number.
int32_t Rec(int32_t addr, int32_t length, int32_t state) { return addr << 8 | length | state << 24; }

struct RouteCase {
    const char* name;
    int hops;
    Log log;
};

class TolkMemoryRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(TolkMemoryRoute, ReadsInTheLargestSegmentsTheRouteCarries) {
    const RouteCase& c = GetParam();
    MemoryRig t;
    t.device.memory.Set(1, Counting(40, 0x10));
    t.Route(c.hops);
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log, c.log);
    EXPECT_EQ(t.element.MemConfig.Mem, t.Device(1));
    EXPECT_EQ(t.element.MemConfig.State, 8);
    EXPECT_EQ(t.element.MemConfig.MemChange, 0x0100);
    EXPECT_EQ(t.kernel->LastMemActive, -1);
}

INSTANTIATE_TEST_SUITE_P(Routes, TolkMemoryRoute,
                         testing::Values(RouteCase{"Direct", 0, {"state 1", "read 1 0000", "read 1 0020"}},
                                         RouteCase{"TwoRepeaters", 2, {"state 1", "read 1 0000", "read 1 0018"}},
                                         RouteCase{"FourRepeaters", 4,
                                                   {"state 1", "read 1 0000", "read 1 0010", "read 1 0020"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TolkMemory, WriteIsVerifiedByItsStateRead) {
    MemoryRig t;
    t.device.memory.Set(1, Counting(40, 0x10));
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    t.device.memory.log.clear();

    t.element.MemConfig.Mem[3] = 0xA5;
    t.element.MemConfig.Mem[39] = 0x5A;
    t.element.MemConfig.State = 16;
    ASSERT_EQ(t.kernel->WriteMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log, (Log{"write 1 0000", "write 1 0020", "state 1"})) << "no read after the write";
    EXPECT_EQ(t.Device(1), t.element.MemConfig.Mem);
    EXPECT_EQ(t.element.MemConfig.State, 8);
    EXPECT_EQ(t.element.MemConfig.MemChange, 0x0102) << "the device's counter after two segments";

    t.device.memory.log.clear();
    ASSERT_EQ(t.kernel->ReadMemState(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log, (Log{"state 1"})) << "an unchanged counter reads nothing";
}

// How a device refuses one memory request: the class of request (0 state, 2 read, 7 write) and the status.
SimDeviceSession::RequestHandler Refuse(int32_t memId, int requestClass, uint8_t refusal) {
    return [=](SimRadioDevice&, const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
        if ((plain[1] & 0xFC) != 0x98 || (plain[9] & 0x0F) != memId || plain[9] >> 5 != requestClass) return false;
        status = refusal;
        payload = {plain[9], plain[10], plain[11]};
        return true;
    };
}

struct ErrorCase {
    const char* name;
    bool readOnly;
    bool absent;
    int shortAnswers;
    uint8_t stateRefusal;  // the state read that verifies the write is refused so
    Log log;               // empty: not looked at (a refusal of the session's own is not logged)
    int32_t state;
    int32_t fault;
    TCMDIState endState;
};

class TolkMemoryError : public testing::TestWithParam<ErrorCase> {};

// A write whose answers come back refused, short or unverified is a failed write of the memory:
// it keeps the change as it was made, marked as changed and not written, and the session ends
// failed; nothing is read back over the change. A few short answers are written again.
TEST_P(TolkMemoryError, EndsAsTheDeviceAnswers) {
    const ErrorCase& c = GetParam();
    MemoryRig t;
    if (!c.absent) t.device.memory.Set(1, Counting(40, 0x10)).readOnly = c.readOnly;
    t.device.memory.shortAnswers = c.shortAnswers;
    if (c.stateRefusal != 0)
        t.device.session.requestHandlers.insert(t.device.session.requestHandlers.begin(), Refuse(1, 0, c.stateRefusal));
    ASSERT_TRUE(t.Open());
    TOLKMEM(&t.element.MemConfig).Init(1, 40, -1, 16);
    t.element.MemConfig.Mem = Counting(40, 0x80);
    t.element.MemConfig.DataSize = 3;
    ASSERT_EQ(t.kernel->WriteMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    if (!c.log.empty()) {
        EXPECT_EQ(t.device.memory.log, c.log);
    }
    EXPECT_EQ(t.element.MemConfig.State, c.state);
    EXPECT_EQ(t.element.MemConfig.WriteFault, c.fault);
    EXPECT_EQ(t.element.CMDIState, c.endState);
    EXPECT_EQ(t.element.MemConfig.Mem, Counting(40, 0x80)) << "the change is kept, nothing read back over it";
    EXPECT_EQ(t.kernel->LastMemActive, -1);
    EXPECT_EQ(t.kernel->GetElementState(&t.element, true) & 0x63, 0) << "no new session for the failed write";
    EXPECT_TRUE(t.Idle());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, TolkMemoryError,
    testing::Values(
        ErrorCase{"Written", false, false, 0, 0, {"write 1 0000", "write 1 0020", "state 1"}, 8, 0, stCMDIOff},
        ErrorCase{"ShortTwiceIsWrittenAgain",
                  false,
                  false,
                  2,
                  0,
                  {"write 1 0000", "write 1 0000", "write 1 0000", "write 1 0020", "state 1"},
                  8,
                  0,
                  stCMDIOff},
        ErrorCase{"AlwaysShortFails",
                  false,
                  false,
                  1000,
                  0,
                  {"write 1 0000", "write 1 0000", "write 1 0000", "write 1 0000"},
                  16,
                  kReadFaultShort,
                  stCMDINotWritten},
        ErrorCase{"ReadOnlyFails", true, false, 0, 0, {"write 1 0000 !8E"}, 16, 0x8E, stCMDINotWritten},
        ErrorCase{"AbsentMemoryFails", false, true, 0, 0, {"write 1 0000 !90"}, 16, 0x90, stCMDINotWritten},
        ErrorCase{"UnverifiedFails", false, false, 0, 0x8D, {}, 16, 0x8D, stCMDINotWritten}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed write stays a failure through the sessions after it, until the change is written.
TEST(TolkMemory, AFailedWriteIsWrittenByTheNextWriteChanges) {
    MemoryRig t;
    t.device.memory.Set(1, Counting(40, 0x10));
    t.device.memory.shortAnswers = 1000;
    ASSERT_TRUE(t.Open());
    TOLKMEM(&t.element.MemConfig).Init(1, 40, -1, 16);
    t.element.MemConfig.Mem = Counting(40, 0x80);
    t.element.MemConfig.ReadDate = 46000.5;  // read in an earlier session: a change of it is written
    ASSERT_EQ(t.kernel->WriteMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    ASSERT_EQ(t.element.CMDIState, stCMDINotWritten);
    EXPECT_EQ(t.Device(1)[0], 0x80) << "the device took the bytes, which its answers did not confirm";

    t.device.memory.shortAnswers = 0;
    t.device.memory.log.clear();
    EXPECT_NE(t.kernel->SetElementState(&t.element, 32, true) & 0x20, 0) << "the change is to be written again";
    EXPECT_EQ(t.element.MemConfig.WriteFault, 0) << "a new write is asked for";
    ASSERT_TRUE(t.Done());
    // No state was read since the failed write, so the segments keep the size that write used.
    EXPECT_EQ(t.device.memory.log,
              (Log{"write 1 0000", "write 1 0008", "write 1 0010", "write 1 0018", "write 1 0020", "state 1"}));
    EXPECT_EQ(t.element.MemConfig.State, 8);
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
    EXPECT_EQ(t.Device(1), Counting(40, 0x80));
}

struct FaultCase {
    const char* name;
    int shortAnswers;
    int dropAnswers;
    Log log;
    int32_t state = 8;
};

class TolkMemoryFault : public testing::TestWithParam<FaultCase> {};

TEST_P(TolkMemoryFault, ReadsTheSegmentAgain) {
    const FaultCase& c = GetParam();
    MemoryRig t;
    t.device.memory.Set(1, Counting(40, 0x10));
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 1), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.device.memory.log.size() == 1; }));
    t.device.memory.shortAnswers = c.shortAnswers;
    t.device.session.dropAnswers = c.dropAnswers;
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log, c.log);
    EXPECT_EQ(t.element.MemConfig.State, c.state);
    EXPECT_EQ(t.kernel->LastMemActive, -1);
    if (c.state == 8) {
        EXPECT_EQ(t.element.MemConfig.Mem, t.Device(1));
    } else {
        EXPECT_EQ(t.element.MemConfig.Mem, std::vector<uint8_t>(40, 0)) << "nothing of the short answers";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TolkMemoryFault,
    testing::Values(FaultCase{"ShortAnswer", 1, 0, {"state 1", "read 1 0000", "read 1 0000", "read 1 0020"}},
                    FaultCase{"LostAnswer", 0, 1, {"state 1", "read 1 0000", "read 1 0020"}},
                    FaultCase{"AlwaysShortGivesUp",
                              100,
                              0,
                              {"state 1", "read 1 0000", "read 1 0000", "read 1 0000", "read 1 0000"},
                              0}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    bool present;
    int shortAnswers;
    int refusedClass;
    uint8_t refusal;
    TCMDIState endState;
    int32_t memState;
    int32_t fault;
};

class TolkMemoryReadEnd : public testing::TestWithParam<EndCase> {};

// A session whose memory was not read does not end as done: its end state is a failure, and the
// memory keeps why, empty of anything the device answered.
TEST_P(TolkMemoryReadEnd, SessionEndsAsTheReadWent) {
    const EndCase& c = GetParam();
    MemoryRig t;
    if (c.present) t.device.memory.Set(1, Counting(40, 0x10));
    t.device.memory.shortAnswers = c.shortAnswers;
    if (c.refusal != 0)
        t.device.session.requestHandlers.insert(t.device.session.requestHandlers.begin(),
                                                Refuse(1, c.refusedClass, c.refusal));
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    ASSERT_FALSE(t.changes.empty());
    EXPECT_EQ(t.changes.back(), c.endState);
    EXPECT_EQ(t.element.CMDIState, c.endState);
    EXPECT_EQ(t.element.MemConfig.State, c.memState);
    EXPECT_EQ(t.element.MemConfig.ReadFault, c.fault);
    if (c.memState == 8) {
        EXPECT_EQ(t.element.MemConfig.Mem, t.Device(1));
    } else {
        EXPECT_EQ(t.element.MemConfig.Mem, std::vector<uint8_t>(t.element.MemConfig.Mem.size(), 0))
            << "nothing of the device's answers";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TolkMemoryReadEnd,
    testing::Values(EndCase{"Read", true, 0, 0, 0, stCMDIOff, 8, 0},
                    EndCase{"AnswersAlwaysShort", true, 1000, 0, 0, stCMDINotRead, 0, kReadFaultShort},
                    EndCase{"SegmentRefused", true, 0, 2, 0xA0, stCMDINotRead, 0, 0xA0},
                    EndCase{"SegmentNotImplemented", true, 0, 2, 0x90, stCMDINotRead, 0, 0x90},
                    EndCase{"StateRefused", true, 0, 0, 0x8D, stCMDINotRead, 0, 0x8D},
                    // The device has no such memory: nothing is missing.
                    EndCase{"NoSuchMemory", false, 0, 0, 0, stCMDIOff, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A memory left unread stays so through sessions for other work, which the device still takes,
// is never written, and is no longer a failure once it is read.
TEST(TolkMemory, UnreadMemoryStaysAFailureUntilItIsRead) {
    MemoryRig t;
    t.device.memory.Set(1, Counting(40, 0x10));
    t.device.memory.Set(5, Counting(16, 0x40));
    t.device.memory.shortAnswers = 1000;
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 1), 1);
    ASSERT_TRUE(t.Done());
    ASSERT_EQ(t.element.CMDIState, stCMDINotRead);

    t.device.memory.shortAnswers = 0;
    t.device.memory.log.clear();
    t.element.MemLowBat.State = 1;
    EXPECT_NE(t.kernel->GetElementState(&t.element, true) & 1, 0);
    EXPECT_EQ(t.kernel->GetLastPrvek(), &t.element) << "new work starts a session by itself";
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.element.MemLowBat.State, 8);
    EXPECT_EQ(t.element.CMDIState, stCMDINotRead) << "memory 1 is still unread";

    t.element.MemConfig.Mem[0] = 0xEE;
    t.device.memory.log.clear();
    t.kernel->SetElementState(&t.element, 64, true);
    EXPECT_EQ(t.element.MemConfig.State, 0) << "a write of everything leaves the unread memory alone";
    ASSERT_TRUE(t.Done());
    EXPECT_NE(std::find(t.device.memory.log.begin(), t.device.memory.log.end(), "write 5 0000"),
              t.device.memory.log.end())
        << "what was read is written";
    for (const std::string& entry : t.device.memory.log) EXPECT_NE(entry.rfind("write 1", 0), 0u) << entry;

    t.kernel->SetElementState(&t.element, 1, true);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
    EXPECT_EQ(t.element.MemConfig.State, 8);
    EXPECT_EQ(t.element.MemConfig.ReadFault, 0);
    EXPECT_EQ(t.element.MemConfig.Mem, t.Device(1));
}

struct UnreadCase {
    const char* name;
    size_t deviceLength;
    uint8_t readRefusal;  // the device refuses to read the memory out so (0: it does not)
    bool laid;
    bool mapped = true;  // the class says where its settings lie: a code in each half of a byte
    bool devicesRead = false;  // the device's own Read (state 1) reads it, not a session for other work
};

class TolkMemoryUnread : public testing::TestWithParam<UnreadCase> {};

// A memory never read, changed in a setup (byte 3 set to $50 over the program's zeros): a write
// leaves it alone, and the session that reads the device reads it too and lays the change over
// the device's bytes, which the next write puts in the device; only the change differs from what
// the device held. A read that fails, or finds the memory of another length, leaves the change
// as it was made, still held back, and nothing of it reaches the device; so does a read of a
// device whose class does not say where its settings lie. The device's own Read keeps the change
// for the read to lay (it is nothing a read overwrites); once a read could not lay it, the next
// Read would overwrite it.
TEST_P(TolkMemoryUnread, AChangeMadeBeforeTheFirstReadMeetsTheDevicesBytes) {
    const UnreadCase& c = GetParam();
    MemoryRig t;
    const std::vector<uint8_t> own = Counting(c.deviceLength, 0x10);
    t.device.memory.Set(1, own);
    t.device.memory.Set(5, Counting(16, 0x40));
    if (c.readRefusal != 0)
        t.device.session.requestHandlers.insert(t.device.session.requestHandlers.begin(), Refuse(1, 2, c.readRefusal));
    ASSERT_TRUE(t.Open());
    if (c.mapped) t.element.memSettings = [](int32_t id) { return id == kMemConfig ? HalvesOfEachByte() : TSettingMap{}; };
    t.ChangeTheUnreadConfigurationMemory();
    const std::vector<uint8_t> made = t.element.MemConfig.Mem;

    EXPECT_EQ(t.kernel->SetElementState(&t.element, 32, true) & 0x60, 0) << "nothing to write";
    EXPECT_EQ(t.element.MemConfig.State, msChange);

    EXPECT_TRUE(TTOLKKernel::ChangesWaiting(t.element));
    EXPECT_FALSE(TTOLKKernel::ChangesReadOverwrites(t.element)) << "the read lays it";
    if (c.devicesRead) {
        t.kernel->SetElementState(&t.element, 1, true);
        EXPECT_EQ(t.element.MemConfig.Unread.base.size(), 40u) << "kept for the read to lay the change";
    } else {
        t.element.MemLowBat.State = 1;
        t.kernel->GetElementState(&t.element, true);
    }
    ASSERT_TRUE(t.Done());
    EXPECT_TRUE(TTOLKKernel::ChangesReadOverwrites(t.element)) << "laid or not, a read now overwrites it";
    std::vector<uint8_t> laid = own;
    laid[3] = static_cast<uint8_t>(0x50 | (own[3] & 0x0F));
    EXPECT_EQ(t.element.MemConfig.Mem, c.laid ? laid : made);
    EXPECT_EQ(t.element.MemConfig.State, msChange);
    EXPECT_EQ(MemChangeHeldBack(t.element.MemConfig), !c.laid);
    EXPECT_EQ(t.element.MemLowBat.State, 8) << "the rest of the device was read";

    t.device.memory.log.clear();
    t.kernel->SetElementState(&t.element, 32, true);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.Device(1), c.laid ? laid : own);
    EXPECT_EQ(t.element.MemConfig.State, c.laid ? 8 : msChange);
}

INSTANTIATE_TEST_SUITE_P(LaidOrHeldBack, TolkMemoryUnread,
                         testing::Values(UnreadCase{"Laid", 40, 0, true},
                                         UnreadCase{"ReadRefused", 40, 0x8E, false},
                                         UnreadCase{"AnotherLength", 48, 0, false},
                                         UnreadCase{"ClassNamesNoSetting", 40, 0, false, false},
                                         UnreadCase{"LaidByTheDevicesRead", 40, 0, true, true, true},
                                         UnreadCase{"AnotherLengthOnTheDevicesRead", 48, 0, false, true, true},
                                         UnreadCase{"RefusedOnTheDevicesRead", 40, 0x8E, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TolkMemory, LinkMemoryReadSkipsFreeSpaceAndEndsWithNoMoreData) {
    MemoryRig t;
    t.device.memory.Set(7, LinkMemory(), 1);
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 7), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log,
              (Log{"state 7", "read used 7 0000", "read used 7 0030", "read used 7 0050", "read used 7 0060 !8F"}));
    EXPECT_EQ(t.element.MemTx.Mem, t.Device(7));
    EXPECT_EQ(t.Records(), (std::vector<int32_t>{Rec(0x20, 16, trsREAD), Rec(0x40, 32, trsREAD)}));
    EXPECT_EQ(t.element.MemTx.State, 8);

    // The device lost its record at $20 and got one at $70: the element follows it.
    auto& bytes = t.device.memory.mems[7]->bytes;
    std::fill(bytes.begin() + 0x20, bytes.begin() + 0x30, 0xFF);
    std::fill(bytes.begin() + 0x70, bytes.end(), 0x44);
    ++t.device.memory.mems[7]->change;
    t.device.memory.log.clear();
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 7), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log, (Log{"state 7", "read used 7 0000", "read used 7 0050", "read used 7 0060"}));
    EXPECT_EQ(t.element.MemTx.Mem, t.Device(7));
    EXPECT_EQ(t.Records(), (std::vector<int32_t>{Rec(0x40, 32, trsREAD), Rec(0x70, 16, trsREAD)}));
}

struct RecordCase {
    const char* name;
    bool locked;
    Log log;
};

class TolkLinkRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(TolkLinkRecords, WrittenAndErasedOneByOne) {
    const RecordCase& c = GetParam();
    MemoryRig t;
    t.device.memory.Set(7, LinkMemory(), 1);
    if (c.locked) t.device.memory.lockedRecords.insert(0x20);
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 7), 1);
    ASSERT_TRUE(t.Done());
    t.device.memory.log.clear();

    TTOLKTxRec* first = t.element.FirstTxRec();
    ASSERT_TRUE(first && first->Next());
    first->State = trsTOER;
    TTOLKTxRec* second = first->Next();
    t.element.MemTx.Mem[0x45] = 0x99;
    t.element.MemTx.Mem[0x5E] = 0x98;
    second->State = trsTOWR;
    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.Done());

    EXPECT_EQ(t.device.memory.log, c.log);
    std::vector<uint8_t> expected = LinkMemory();
    std::fill(expected.begin() + 0x20, expected.begin() + 0x30, 0xFF);
    expected[0x45] = 0x99;
    expected[0x5E] = 0x98;
    EXPECT_EQ(t.Device(7), expected);
    EXPECT_EQ(t.element.MemTx.Mem, expected);
    EXPECT_EQ(t.Records(), (std::vector<int32_t>{Rec(0x40, 32, trsREAD)}));
    EXPECT_EQ(t.element.MemTx.State, 8);
    EXPECT_EQ(t.element.TxMemStrategy, tmsNone);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TolkLinkRecords,
    testing::Values(RecordCase{"Erased", false, {"erase record 0020", "write 7 0040", "write 7 0050", "state 7"}},
                    RecordCase{"LockedIsOverwrittenFree",
                               true,
                               {"erase record 0020 !8D", "write 7 0020", "write 7 0040", "write 7 0050", "state 7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A device that reports 8-byte segments for its link memory is read half a block at a time:
// the second half of a block is no record of its own, and the record it belongs to stays whole.
struct HalfBlockCase {
    const char* name;
    bool writeFirst;
    // The record at $20 ends in 8 bytes of $FF, which the device skips as free space.
    bool freeTail;
    Log log;
};

class TolkLinkHalfBlocks : public testing::TestWithParam<HalfBlockCase> {};

TEST_P(TolkLinkHalfBlocks, RecordsStayWhole) {
    const HalfBlockCase& c = GetParam();
    MemoryRig t;
    std::vector<uint8_t> expected = LinkMemory();
    if (c.freeTail) std::fill(expected.begin() + 0x28, expected.begin() + 0x30, 0xFF);
    t.device.memory.Set(7, expected, 0);
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 7), 1);
    ASSERT_TRUE(t.Done());
    std::vector<int32_t> records = {Rec(0x20, 16, trsREAD), Rec(0x40, 32, trsREAD)};
    if (c.writeFirst) {
        // A new one-block link in the first free place, written record by record and read back.
        TTOLKTxRec* added = t.element.NewTxRec(16, 0x400101);
        ASSERT_TRUE(added && added->Adresa == 0);
        const std::vector<uint8_t> bytes = {0x40, 0x01, 0x01, 0x80, 0x00, 0x00, 0x00, 0x01,
                                            0x63, 0xE0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
        std::copy(bytes.begin(), bytes.end(), t.element.MemTx.Mem.begin());
        std::copy(bytes.begin(), bytes.end(), expected.begin());
        t.element.SetTxRecMemState(32, tmsNone);
        records.insert(records.begin(), Rec(0, 16, trsREAD));
        t.device.memory.log.clear();
        ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
        ASSERT_TRUE(t.Done());
    }
    EXPECT_EQ(t.device.memory.log, c.log);
    EXPECT_EQ(t.Device(7), expected);
    EXPECT_EQ(t.element.MemTx.Mem, expected);
    EXPECT_EQ(t.Records(), records);
    EXPECT_EQ(t.element.MemTx.State, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, TolkLinkHalfBlocks,
    testing::Values(HalfBlockCase{"Read",
                                  false,
                                  false,
                                  {"state 7", "read used 7 0000", "read used 7 0028", "read used 7 0030",
                                   "read used 7 0048", "read used 7 0050", "read used 7 0058",
                                   "read used 7 0060 !8F"}},
                    HalfBlockCase{"FreeTailSkipped",
                                  false,
                                  true,
                                  {"state 7", "read used 7 0000", "read used 7 0028", "read used 7 0040",
                                   "read used 7 0048", "read used 7 0050", "read used 7 0058",
                                   "read used 7 0060 !8F"}},
                    HalfBlockCase{"WrittenAndReadBack",
                                  true,
                                  false,
                                  {"write 7 0000", "state 7", "read used 7 0000", "read used 7 0008",
                                   "read used 7 0010", "read used 7 0028", "read used 7 0030",
                                   "read used 7 0048", "read used 7 0050", "read used 7 0058",
                                   "read used 7 0060 !8F"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TolkMemory, EraseReadsTheMemoryAgain) {
    MemoryRig t;
    t.device.memory.Set(5, Counting(16, 0x10));
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->EraseMem(&t.element, 5), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.device.memory.log, (Log{"erase 5", "state 5", "read 5 0000"}));
    EXPECT_EQ(t.element.MemLowBat.Mem, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(t.element.MemLowBat.State, 8);
}

TEST(TolkMemory, ObjectConfigurationsAndScenesAreTakenOver) {
    MemoryRig t;
    SimDeviceMemories& m = t.device.memory;
    m.FillTypical(3, 2);
    ASSERT_TRUE(t.Open());
    for (int id : {0, 2, 4}) t.element.GetMemP(id)->State = 1;
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 0), 1);
    ASSERT_TRUE(t.Done());
    ASSERT_EQ(t.element.ObjNum, 2);
    const auto& cfg = t.Device(2);
    const auto& scenes = t.Device(4);
    size_t pos = 2;
    size_t column = 2;
    const size_t row = scenes[0] + scenes[1];
    for (int i = 0; i < 2; ++i) {
        TTOLKObject* obj = t.element.ObjectOfIndex(i);
        ASSERT_NE(obj, nullptr);
        const std::vector<uint8_t> record(cfg.begin() + static_cast<long>(pos) + 1,
                                          cfg.begin() + static_cast<long>(pos + cfg[static_cast<size_t>(i)]));
        EXPECT_EQ(obj->MemConfig, record);
        EXPECT_EQ(obj->ObjType, record[0]);
        EXPECT_EQ(obj->MemConfigState, 8);
        pos += cfg[static_cast<size_t>(i)];
        const size_t size = scenes[static_cast<size_t>(i)];
        ASSERT_EQ(obj->SceneNum, 16);
        ASSERT_EQ(obj->Scene.size(), 16u);
        for (size_t j = 0; j < 16; ++j) {
            uint32_t value = 0xFFFFFF;
            for (size_t b = 0; b < size; ++b) value = (value << 8 | scenes[column + j * row + b]) & 0xFFFFFF;
            EXPECT_EQ(obj->Scene[j], 0x08000000u | value) << "object " << i << " scene " << j;
        }
        column += size;
    }

    // Sizes that run past the memory change no object; an edited scene keeps its value.
    TTOLKObject* obj = t.element.ObjectOfIndex(0);
    // Changed but not yet to be written, so that no object command writes it in the meantime.
    obj->Scene[2] = 0x10123456;
    const std::vector<uint32_t> before = obj->Scene;
    auto& sceneBytes = m.mems[4]->bytes;
    ++m.mems[4]->change;
    for (size_t i = 16; i < sceneBytes.size(); ++i) sceneBytes[i] ^= 0x5A;
    auto& cfgBytes = m.mems[2]->bytes;
    for (size_t i = 2; i < cfgBytes.size(); ++i) cfgBytes[i] ^= 0x5A;
    cfgBytes[0] = 0xF0;
    ++m.mems[2]->change;
    const std::vector<uint8_t> configBefore = obj->MemConfig;
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 2), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(obj->MemConfig, configBefore);
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 4), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(obj->Scene[2], 0x10123456u);
    EXPECT_NE(obj->Scene, before);

    sceneBytes[0] = 0xF0;
    ++m.mems[4]->change;
    const std::vector<uint32_t> kept = obj->Scene;
    ASSERT_EQ(t.kernel->ReadMem(&t.element, 4), 1);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(obj->Scene, kept) << "scene sizes past the memory's length";
}

// A change made on the configuration memory before the device's first read, the device's channels
// not read either: a setting there may take its meaning from a channel's configuration (an analog
// input's hysteresis from the channel's input type), so the read lays the change only once the
// channels are in, and the class's map then sees the device's channels, not the program's.
TEST(TolkMemory, AConfigurationMemoryChangeIsLaidOnceTheChannelsAreRead) {
    MemoryRig t;
    ASSERT_TRUE(t.OnlyTheBaseRead());
    TTOLKObject* channel = t.element.ObjectOfIndex(0);
    ASSERT_NE(channel, nullptr);
    const std::vector<uint8_t>& objects = t.Device(2);
    const std::vector<uint8_t> devices(objects.begin() + 3, objects.begin() + 2 + objects[0]);
    for (TTOLKObject* o = t.element.Objects.get(); o; o = o->Next()) {
        o->MemConfig.assign(devices.size(), 0);
        o->ConfigTaken = false;
        o->MemConfigState = 0;
    }
    std::vector<std::vector<uint8_t>> seen;
    t.element.memSettings = [&](int32_t id) {
        if (id != kMemConfig) return TSettingMap{};
        seen.push_back(channel->MemConfig);
        return HalvesOfEachByte();
    };
    t.ChangeTheUnreadConfigurationMemory();

    t.element.MemOBJ.State = 1;
    t.kernel->SetElementState(&t.element, 1, true);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(channel->MemConfig, devices) << "the channel read";
    ASSERT_FALSE(seen.empty());
    for (const std::vector<uint8_t>& bytes : seen) EXPECT_EQ(bytes, devices) << "the map saw the program's channel";
    std::vector<uint8_t> laid = t.Device(1);
    laid[3] = static_cast<uint8_t>(0x50 | (laid[3] & 0x0F));
    EXPECT_EQ(t.element.MemConfig.Mem, laid);
    EXPECT_FALSE(MemChangeHeldBack(t.element.MemConfig));
}

// While a setup is open on the device, a read of settings it shows that were never read waits: the
// setup would write the program's bytes it shows over what the read brought. No session logs in
// for it, the device still counts it as work, and it goes on when the setup closes. A read of what
// was read before (a setup's own reading), or of what no setup shows, goes on meanwhile.
TEST(TolkMemory, ASettingsReadNeverMadeWaitsWhileTheDevicesSetupIsOpen) {
    MemoryRig t;
    ASSERT_TRUE(t.OnlyTheBaseRead());
    TOLKMEM(&t.element.MemConfig).Init(1, 40, -1, 0);
    t.element.MemConfig.State = 1;

    ++t.element.SetupsOpen;
    EXPECT_EQ(t.kernel->GetElementState(&t.element, true) & 1, 1) << "work still";
    EXPECT_TRUE(t.Idle()) << "no session for a read that waits";
    t.element.MemBase.State = 1;
    t.element.MemLowBat.State = 1;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.element.MemBase.State, msRead);
    EXPECT_EQ(t.element.MemLowBat.State, msRead);
    EXPECT_EQ(t.element.MemConfig.State, 1) << "waits for the setup";
    EXPECT_TRUE(MemNeverRead(t.element.MemConfig));

    --t.element.SetupsOpen;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Done());
    EXPECT_EQ(t.element.MemConfig.State, msRead);
    EXPECT_EQ(t.element.MemConfig.Mem, t.Device(1));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
