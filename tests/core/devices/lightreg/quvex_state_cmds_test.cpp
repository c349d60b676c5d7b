// The four-channel regulator's state reads and commands on the manual clock: which objects a
// read asks and how (one multi-object exchange or plain marks), the identification and PIR
// diagnostic commands with their target and bytes, a read that leaves a pending command alone,
// and the read after a command no sooner than 1.2 s after it was queued.
#include "core/devices/lightreg/quvex_state_cmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/element_class_type.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// MemStateState values as these tests meet them: a read marks an object 1, an object the read
// passes over shows 8, and a queued command leaves 64.
constexpr int32_t kStateRead = 1;
constexpr int32_t kStateDone = 8;
constexpr int32_t kStatePending = 64;

// Builds a device with exactly the objects a test names, so each test can run a control, a read or
// a poll on a TQuvexSetupModel and then look at the objects' marks and commands directly.
class QuvexStateCmdsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Objects of the given message types, switched on unless listed in `off`; protocol 10 and
    // later have the multi-object exchange.
    static std::unique_ptr<TTOLKElementQuvex> Device(const std::vector<uint8_t>& types, uint8_t protocol = 8,
                                                     const std::vector<size_t>& off = {}) {
        ActorDeviceSpec spec;
        spec.id = 0x1C0010;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.protocol = protocol;
        spec.config = Bytes(16, 0);
        // Emptied first so that position i in `types` is also the object's index, which the tests
        // use as their target.
        spec.channels.clear();
        for (size_t i = 0; i < types.size(); ++i) {
            // Type 20, a regulator, gets 22 configuration bytes and the others 9. Byte 0 holds the
            // type, and bit 7 of byte 1 is the on switch.
            Bytes cfg(types[i] == 20 ? 22 : 9, 0);
            cfg[0] = types[i];
            cfg[1] = std::find(off.begin(), off.end(), i) == off.end() ? 0x80 : 0x00;
            spec.channels.push_back(cfg);
            spec.states.push_back({0x00, 0x00});
        }
        auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
        device->FWVer = spec.fwVer;
        return device;
    }
    static std::vector<int32_t> States(const TTOLKElement& e) {
        std::vector<int32_t> all;
        // The states come out in list order while callers look them up by Index, so the two orders
        // must agree.
        for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) all.push_back(o->MemStateState);
        return all;
    }
    static uint32_t Now() { return Ctx().clock().TickMs(); }
};

// Walks the whole object list after each control, so a command that also reached a second object
// would fail, not just one that missed its target.
TEST_F(QuvexStateCmdsTest, IdentificationGoesToTheFirstRegulatorOrTheFirstObject) {
    struct Case {
        const char* name;
        std::vector<uint8_t> types;
        TQuvexControl control;
        std::string item;
        int32_t target;  // -1: nothing queued
        Bytes bytes;
    };
    // The third identification byte is the time in seconds: "120 s" gives 0x78, "" and "ab s" fall
    // back to 10 (0x0A), and stop sends 0 whatever the item says. Type 19 counts as a regulator
    // like 20, so the first case targets index 3, not 4. Without a regulator, identification goes
    // to object 0 but the PIR command is refused.
    const Case cases[] = {
        {"120 s", {67, 83, 8, 19, 20}, TQuvexControl::IdentGo, "120 s", 3, {0x02, 0xFD, 0x78}},
        {"no selection", {67, 83, 20, 20}, TQuvexControl::IdentGo, "", 2, {0x02, 0xFD, 0x0A}},
        {"no number", {67, 83, 20}, TQuvexControl::IdentGo, "ab s", 2, {0x02, 0xFD, 0x0A}},
        {"5 s", {67, 83, 20}, TQuvexControl::IdentGo, "5 s", 2, {0x02, 0xFD, 0x05}},
        {"stop", {67, 83, 20}, TQuvexControl::IdentStop, "30 s", 2, {0x02, 0xFD, 0x00}},
        {"no regulator", {67, 83, 8}, TQuvexControl::IdentGo, "120 s", 0, {0x02, 0xFD, 0x78}},
        {"PIR diagnostics", {67, 83, 20}, TQuvexControl::PirDebugTx, "", 2, {0x04, 0xFD, 0x00, 0x02, 0xFF}},
        {"PIR diagnostics need a regulator", {67, 83, 8}, TQuvexControl::PirDebugTx, "", -1, {}},
    };
    for (const Case& c : cases) {
        auto device = Device(c.types);
        TQuvexSetupModel m;
        m.Load(*device, true, 0);
        const std::vector<int32_t> before = States(*device);
        const bool queued = QuvexControlGo(m, c.control, c.item);
        EXPECT_EQ(queued, c.target >= 0) << c.name;
        EXPECT_EQ(m.LastCmd, c.bytes) << c.name;
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            // A target of -1 matches no index, so a refused command must leave each object as it
            // was in the other branch.
            if (o->Index == c.target) {
                EXPECT_EQ(o->CMD, c.bytes) << c.name;
                EXPECT_EQ(o->MemStateState, kStatePending) << c.name;
                // 0 means a read is still owed after the command; asking turns it to 1, and slots
                // with nothing asked hold 2.
                EXPECT_EQ(m.ReadStateStable[static_cast<size_t>(o->Index)], 0) << c.name;
                // The time is set back by 1800 ms, so a 3000 ms wait runs out 1200 ms after
                // queueing (3000 - 1800). The poll test below depends on this.
                EXPECT_EQ(m.ReadStateTime[static_cast<size_t>(o->Index)], Now() - 1800) << c.name;
            } else {
                EXPECT_TRUE(o->CMD.empty()) << c.name << o->Index;
                EXPECT_EQ(o->MemStateState, before[static_cast<size_t>(o->Index)]) << c.name << o->Index;
            }
        }
    }
    EXPECT_EQ(QuvexIdentTimeItems(), (std::vector<std::string>{"5 s", "10 s", "15 s", "30 s", "60 s", "120 s"}));
    // The default item gives the same 10 s as the fallback for an empty or numberless selection.
    EXPECT_EQ(QuvexIdentTimeItems()[kQuvexIdentDefaultItem], "10 s");
}

TEST_F(QuvexStateCmdsTest, OfflineNothingIsReadOrSent) {
    // Protocol 10 gives the device the multi-object exchange, so a read that slipped through
    // offline would show up in ObjMultiCmdCache.
    auto device = Device({67, 83, 20}, 10);
    const std::vector<int32_t> before = States(*device);
    TQuvexSetupModel m;
    m.Load(*device, false, 150);
    for (TQuvexControl c : {TQuvexControl::IdentGo, TQuvexControl::IdentStop, TQuvexControl::PirDebugTx})
        EXPECT_FALSE(QuvexControlGo(m, c, "10 s"));
    m.ReadStateButtonClick();
    EXPECT_EQ(States(*device), before);
    EXPECT_TRUE(device->ObjMultiCmdCache.empty());
    EXPECT_TRUE(m.LastCmd.empty());
    // An online read leaves OldState at 0, so -1 shows that the click did not get that far.
    EXPECT_EQ(m.OldState, -1);
}

TEST_F(QuvexStateCmdsTest, ReadAsksSwitchedOnObjectsAndTheControllerAlways) {
    struct Case {
        const char* name;
        uint8_t protocol;
        std::string exchange;  // the multi-object cache as hex; empty without the capability
    };
    // PIR, light (switched off), two regulators, the second off, the AC object (off, read anyway).
    const std::vector<uint8_t> types{67, 83, 20, 20, 8};
    const std::vector<size_t> off{1, 3, 4};
    // The hex holds two bytes for each object read: 80 00, 82 00 and 84 00 belong to indexes 0, 2
    // and 4. Protocol 8 must set the same marks with an empty cache.
    for (const Case& c : {Case{"multi-object exchange", 10, "800082008400"}, Case{"plain marks", 8, ""}}) {
        auto device = Device(types, c.protocol, off);
        ASSERT_EQ(device->IsFWParam(fwMultiObjCmd, fwMultiObjCmd), c.protocol >= 10) << c.name;
        TQuvexSetupModel m;
        m.Load(*device, true, 0);
        m.ReadStateButtonClick();
        EXPECT_EQ(States(*device), (std::vector<int32_t>{kStateRead, kStateDone, kStateRead, kStateDone, kStateRead}))
            << c.name;
        EXPECT_EQ(device->GetCmdForObjectString(true, true, false), c.exchange) << c.name;
        for (const TTOLKObject* o = device->Objects.get(); o; o = o->Next())
            EXPECT_TRUE(o->CMD.empty()) << c.name << " no single \"00\" command for object " << o->Index;
        // Objects 0 and 2 were asked and hold 1. Object 4 is marked for reading too, yet its slot
        // holds 2, like those of the switched-off objects 1 and 3 and slot 5, which has no object
        // here.
        EXPECT_EQ(m.ReadStateStable, (std::array<int32_t, 6>{1, 2, 1, 2, 2, 2})) << c.name;
        EXPECT_EQ(m.ReadStateTime[0], Now()) << c.name;
        EXPECT_EQ(m.OldState, 0) << c.name;
    }
}

TEST_F(QuvexStateCmdsTest, AReadKeepsAPendingIdentificationAndTheStateIsReadAfterIt) {
    auto device = Device({67, 83, 20}, 10);
    TQuvexSetupModel m;
    m.Load(*device, true, 0);
    ASSERT_TRUE(QuvexControlGo(m, TQuvexControl::IdentGo, "120 s"));
    TTOLKObject& regulator = *device->ObjectOfIndex(2);
    m.ReadStateButtonClick();
    EXPECT_EQ(regulator.CMD, (Bytes{0x02, 0xFD, 0x78})) << "the identification still waits";
    EXPECT_EQ(regulator.MemStateState, kStatePending);
    // Only the object with a waiting command is passed over; the read still marks the others.
    EXPECT_EQ(device->ObjectOfIndex(0)->MemStateState, kStateRead);


    // The command is sent and answered at once: its state is asked again 1.2 s after the queueing.
    auto fresh = Device({67, 83, 20});
    TQuvexSetupModel n;
    n.Load(*fresh, true, 0);
    ASSERT_TRUE(QuvexControlGo(n, TQuvexControl::IdentGo, "10 s"));
    TTOLKObject& target = *fresh->ObjectOfIndex(2);
    // Set by hand in place of a real answer, because nothing in this test carries the command to a
    // device.
    target.MemStateState = kStateDone;
    // With the 1800 ms set-back, 1800 + 1200 = 3000 ms count as elapsed, which is not yet past the
    // limit; one more millisecond makes 3001.
    TestCtx().clock->Advance(1200);
    EXPECT_FALSE(n.PollStates());
    EXPECT_EQ(target.MemStateState, kStateDone) << "not sooner than 1.2 s";
    TestCtx().clock->Advance(1);
    // Still false, because this poll has only just asked for the state; true has to wait until the
    // answer has settled.
    EXPECT_FALSE(n.PollStates());
    EXPECT_EQ(target.MemStateState, kStateRead) << "read again after the command";
    EXPECT_EQ(n.ReadStateStable[2], 1);
    target.MemStateState = kStateDone;
    // The poll restarted the time at its own read without a set-back, so the full 3000 ms apply:
    // 3000 is too early, 3001 is enough.
    TestCtx().clock->Advance(3000);
    EXPECT_FALSE(n.PollStates());
    TestCtx().clock->Advance(1);
    EXPECT_TRUE(n.PollStates()) << "stable 3 s after the read";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
