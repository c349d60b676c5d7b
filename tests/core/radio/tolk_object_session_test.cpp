/*
 * Runs whole sessions between the kernel and a simulated device and checks what object and memory
 * transfers leave on both sides. A test seeds the device, marks objects or memories with state
 * numbers, starts the work through GetElementState or SetElementState and pumps the rig until it
 * goes idle. It then compares the simulator's command log, which also fixes the order of commands,
 * with the element's fields. For scenes and priorities the state number sits in the top byte of
 * the same 32-bit word as the value, so 0x10001234 is state 16 with value 0x1234.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/firmware_flags.h"
#include "tests/core/radio/object_fixture.h"
#include "tests/core/radio/session_rig.h"
#include "tests/sim/sim_device_objects.h"

namespace VORNA_UNITY_ID {

// Object commands in sessions with a simulated device: whole devices read through the
// element state rule and written back, replies taken into scenes and priorities, the
// multi-object exchange in pieces, and the follow-up commands of a few object types.

namespace {

using Log = std::vector<std::string>;

// Session rig whose element and simulator hold the same number of objects, so that Obj(i) and
// sim.objects[i] can be seeded and compared as a pair.
struct ObjectRig : SessionRig {
    SimDeviceObjects sim;
    explicit ObjectRig(int objects, int sceneSize = 1) {
        // The kernel handles the replies itself.
        dataAnswer = -1;
        AddTestObjects(element, objects, sceneSize);
        sim.objects.resize(static_cast<size_t>(objects));
        device.session.requestHandlers.push_back(sim.Handler());
    }
    TTOLKObject& Obj(int i) { return *element.ObjectOfIndex(i); }
    bool Work(int limitMs = 60000) { return RunUntil([&] { return Idle(); }, limitMs); }
    // Objects of the element: nothing left to read or write.
    bool Settled() {
        // Priorities are not looked at here, so a test that cares about them has to check their
        // top byte itself.
        for (TTOLKObject* o = element.Objects.get(); o; o = o->Next()) {
            if (o->MemConfigState != 8 || o->MemStateState != 8) return false;
            for (uint32_t s : o->Scene)
                if ((s >> 24) != 8) return false;
        }
        return true;
    }
};

TEST(TolkObjectSession, WholeDeviceReadThroughTheStateRuleAndWrittenBack) {
    ObjectRig t(2, 2);
    // A device with link memory and output objects has priorities.
    t.element.MemTx.Mem.assign(16, 0xFF);
    // Each object gets different values, so a reply stored in the wrong object would show: object
    // 0 has scenes from 0x0100 and priority 0x11, object 1 scenes from 0x0200 and priority 0x12.
    for (int i = 0; i < 2; ++i) {
        auto& o = t.sim.objects[static_cast<size_t>(i)];
        o.config = {static_cast<uint8_t>(0x81 + i), 0x80, 0x20};
        o.state = {static_cast<uint8_t>(0x40 + i)};
        o.sceneSize = 2;
        for (uint32_t s = 0; s < 16; ++s) o.scenes[s] = 0x0100 * (i + 1) + s;
        o.priority = static_cast<uint8_t>(0x11 + i);
        // Two bytes that differ from the device's three, so the read has to replace both content
        // and length.
        t.Obj(i).MemConfig = {0x00, 0x80};
    }
    ASSERT_TRUE(t.Open());

    const int32_t state = t.kernel->SetElementState(&t.element, 1, true);
    EXPECT_NE(state & 1, 0);
    EXPECT_EQ(t.kernel->GetLastPrvek(), &t.element) << "the rule logs in by itself";
    ASSERT_TRUE(t.Work());

    for (int i = 0; i < 2; ++i) {
        TTOLKObject& o = t.Obj(i);
        EXPECT_EQ(o.MemConfig, (std::vector<uint8_t>{static_cast<uint8_t>(0x81 + i), 0x80, 0x20}));
        EXPECT_EQ(o.ObjType, 0x81 + i);
        EXPECT_EQ(o.MemConfigState, 8);
        EXPECT_EQ(o.MemState, (std::vector<uint8_t>{static_cast<uint8_t>(0x40 + i)}));
        EXPECT_EQ(o.MemStateState, 8);
        // State 8, then 0xFF, then the 16-bit scene value: scene 7 of object 1 is 0x0207 and gives
        // 0x08FF0207.
        EXPECT_EQ(o.Scene[7], 0x08FF0000u | (0x0100u * (i + 1) + 7));
        // The shift binds tighter than the OR. The level appears twice, in bits 16-23 and in the
        // low byte, so object 0 gives 0x08116011.
        EXPECT_EQ(o.Priority, 0x08000000u | (0x11u + i) << 16 | 0x6000u | (0x11u + i));
    }
    EXPECT_TRUE(t.Settled());
    EXPECT_EQ(t.sim.log.front(), "cfg read 0");

    // The user changes a configuration, a scene and a priority; only those go out.
    t.sim.log.clear();
    t.Obj(1).MemConfig = {0x82, 0x80, 0x77};
    // State 16 marks a value to be written; the scene and priority below carry the same number as
    // 0x10 in their top byte.
    t.Obj(1).MemConfigState = 16;
    t.Obj(0).Scene[3] = 0x10001234;
    t.Obj(0).Priority = 0x10050005;
    t.kernel->SetElementState(&t.element, 32, true);
    ASSERT_TRUE(t.Work());
    // Object 0 goes first although object 1 was changed first, and its scene precedes its
    // priority. The exact match also rules out any further logged command, such as a read after
    // the write.
    EXPECT_EQ(t.sim.log, (Log{"scene write 0/3", "priority write 0", "cfg write 1"}));
    EXPECT_EQ(t.sim.objects[1].config, (std::vector<uint8_t>{0x82, 0x80, 0x77}));
    EXPECT_EQ(t.sim.objects[0].scenes[3], 0x1234u);
    EXPECT_EQ(t.sim.objects[0].priority, 0x05);
    EXPECT_TRUE(t.Settled());
    EXPECT_EQ(t.Obj(0).Priority >> 24, 8u);
}

TEST(TolkObjectSession, StateCommandAndTheSceneReadForms) {
    ObjectRig t(1);
    t.sim.objects[0].scenes[5] = 0x12;
    ASSERT_TRUE(t.Open());
    TTOLKObject& o = t.Obj(0);
    o.MemStateState = 32;
    o.MemCMD = {0x01, 0x02};
    // The low five bits of the state byte choose the read form, sent as form << 5 | scene: 0x24 on
    // scene 5 gives 0x85, and 0x27 on scene 6 gives 0xE6. Scene 5 is then asked once more with
    // form 2, which is 0x45.
    o.Scene[5] = 0x24FFFFFF;
    o.Scene[6] = 0x27FFFFFF;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Work());
    const auto frames = t.device.Commands();
    std::vector<std::string> payloads;
    // Frames are hex text, two characters a byte: the second byte selects the command and the
    // payload starts at the tenth byte. Other commands of the session are skipped.
    for (const auto& f : frames)
        if (f.substr(2, 2) == "94") payloads.push_back(f.substr(18));
    EXPECT_EQ(payloads, (std::vector<std::string>{"00020102", "004185", "004145", "0041E6"}));
    EXPECT_EQ(t.sim.objects[0].state, (std::vector<uint8_t>{0x01, 0x02}));
    EXPECT_EQ(o.MemState, (std::vector<uint8_t>{0x01, 0x02}));
    EXPECT_EQ(o.MemStateState, 8);
    // Only the low byte was filled from the device's 0x12; the two bytes above it keep their 0xFF.
    EXPECT_EQ(o.Scene[5], 0x08FFFF12u);
}

TEST(TolkObjectSession, MultiObjectExchangeInPieces) {
    ObjectRig t(3);
    t.element.FWAbleFnc |= fwMultiObjCmd;
    t.sim.pieceSize = 5;
    for (int i = 0; i < 3; ++i) t.sim.objects[static_cast<size_t>(i)].state = {static_cast<uint8_t>(i), 0xAA};
    ASSERT_TRUE(t.Open());
    // Object 1 is given a command, the others are asked for their state; object 7 does not exist.
    t.element.ObjMultiCmdCache = {0x80, 0x00, 0x81, 0x02, 0x55, 0x66, 0x82, 0x00};
    t.element.ObjMultiState = 32;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Work());
    // Three objects at 4 reply bytes each make 12, which arrive as 5, 5 and 2: hence two
    // continues, with entries split across pieces.
    EXPECT_EQ(t.sim.log, (Log{"multi", "state 0", "command 1", "state 2", "continue", "continue"}))
        << "12 reply bytes in pieces of 5";
    EXPECT_EQ(t.element.ObjMultiState, 8);
    EXPECT_EQ(t.Obj(0).MemState, (std::vector<uint8_t>{0x00, 0xAA}));
    EXPECT_EQ(t.Obj(1).MemState, (std::vector<uint8_t>{0x55, 0x66}));
    EXPECT_EQ(t.Obj(2).MemState, (std::vector<uint8_t>{0x02, 0xAA}));
}

TEST(TolkObjectSession, FailedObjectCommandsReadAgainOrSettle) {
    ObjectRig t(2);
    ASSERT_TRUE(t.Open());
    // Object 5 does not answer: a configuration being read settles at 0.
    TTOLKObject& o = t.Obj(1);
    o.Index = 5;
    o.MemConfigState = 1;
    o.Priority = 0x01000000;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Work());
    EXPECT_EQ(o.MemConfigState, 0);
}

TEST(TolkObjectSession, SlotTableObjectAsksTheMarkedSlotsThenItsState) {
    ObjectRig t(1);
    auto& sim = t.sim.objects[0];
    sim.slotTable.resize(32);
    for (size_t k = 0; k < 32; ++k) {
        // Slot number split into a group in bits 6-7 and a position in bits 0-2: slot 9 becomes
        // 0x41, slot 31 becomes 0xC7.
        const uint8_t slotByte = static_cast<uint8_t>((k >> 3) << 6 | (k & 7));
        sim.slotTable[k] = {0x80, slotByte, static_cast<uint8_t>(k), 1, 2, 3, 4, 5, 6, 7};
    }
    sim.state = {0x01, 0x02, 0x03};
    ASSERT_TRUE(t.Open());
    TTOLKObject& o = t.Obj(0);
    o.ObjType = 84;
    o.MemSlaveData.assign(256, 0);
    // A bit mask with one bit per slot, here slots 2 and 9. Each slot owns 8 bytes of
    // MemSlaveData, so 32 slots fill the 256 bytes.
    o.MemSlaveIndex = (1 << 2) | (1 << 9);
    o.CMD = {0x02, 0xFE, 0x00};
    o.MemStateState = 32;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Work());
    EXPECT_EQ(t.sim.log, (Log{"command 0", "command 0", "command 0", "state 0"}));
    EXPECT_EQ(o.MemSlaveData[2 * 8], 2) << "slot 2 stored";
    EXPECT_EQ(o.MemSlaveData[9 * 8], 9) << "slot 9 stored";
    EXPECT_EQ(o.MemState, (std::vector<uint8_t>{0x01, 0x02, 0x03})) << "a short state is ordinary state data";
    EXPECT_EQ(o.MemStateState, 8);
}

}  // namespace

namespace {

TEST(TolkObjectSession, PriorityLevelWritten) {
    struct Case {
        uint32_t priority;
        uint8_t written;
    };
    // The level comes from bits 16-23; 0x80 there passes the choice to the low byte, and 0x80 in
    // both ends as level 0.
    for (const Case c : {Case{0x20120000, 0x12}, Case{0x20800005, 0x05}, Case{0x20808080, 0x00}}) {
        ObjectRig t(1);
        t.element.MemTx.Mem.assign(16, 0xFF);
        t.Obj(0).MemConfig = {0x00, 0x80};
        t.Obj(0).Priority = c.priority;
        ASSERT_TRUE(t.Open());
        t.kernel->GetElementState(&t.element, true);
        ASSERT_TRUE(t.Work());
        EXPECT_EQ(t.sim.log, (Log{"priority write 0"}));
        EXPECT_EQ(t.sim.objects[0].priority, c.written) << std::hex << c.priority;
        EXPECT_EQ(t.Obj(0).Priority, 0x08006000u | c.written << 16 | c.written);
    }
}

TEST(TolkObjectSession, BusQueryObjectPollsUntilItsAnswerComes) {
    ObjectRig t(1);
    // The poll is answered with bit 4 of the first byte set and address 3 in the third.
    t.sim.objects[0].pollAnswer = {0x10, 0x00, 0x03, 0x44, 0x55};
    ASSERT_TRUE(t.Open());
    TTOLKObject& o = t.Obj(0);
    o.ObjType = 8;
    // With -1 no address is expected, so the first answer is accepted whatever address it carries.
    o.MemSlaveIndex = -1;
    o.CMD = {0x01, 0xFE};
    o.MemStateState = 32;
    t.kernel->GetElementState(&t.element, true);
    ASSERT_TRUE(t.Work());
    EXPECT_EQ(t.sim.log, (Log{"command 0"}));
    EXPECT_EQ(o.MemState, (std::vector<uint8_t>{0x10, 0x00, 0x03, 0x44, 0x55}));
    // The answer from its third byte on, starting with the address.
    EXPECT_EQ(o.MemSlaveState, (std::vector<uint8_t>{0x03, 0x44, 0x55}));
    EXPECT_EQ(o.MemStateState, 8);
    EXPECT_TRUE(o.CMD.empty());

    // With a known address that the answer does not carry, the object polls again.
    o.MemSlaveIndex = 5;
    o.CMD = {0x01, 0xFE};
    o.MemStateState = 32;
    t.sim.log.clear();
    t.kernel->GetElementState(&t.element, true);
    // The simulator keeps answering with address 3, never 5, so waiting for idle would not fit
    // here. The run stops at the second poll, which keeps the log comparison exact.
    t.RunUntil([&] { return t.sim.log.size() >= 2; });
    EXPECT_EQ(t.sim.log, (Log{"command 0", "command 0"}));
}

}  // namespace

namespace {

TEST(TolkStateResume, ASessionLostInAMemoryTransferResumesThroughTheStateRule) {
    SessionRig t;
    t.dataAnswer = -1;
    t.device.EnableMemories();
    t.device.memory.FillTypical(7, 2);
    ASSERT_TRUE(t.Open());
    // State 1 asks for a read of each of the nine memories.
    for (int id = 0; id < 9; ++id) t.element.GetMemP(id)->State = 1;
    t.kernel->GetElementState(&t.element, true);
    // Lose the device while memory 1 is being read segment by segment.
    ASSERT_TRUE(t.RunUntil([&] { return t.element.MemConfig.State == 4; }));
    t.device.session.refusal = SimDeviceSession::Refusal::Silent;
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 60000));
    EXPECT_EQ(t.element.CMDIState, stCMDILost);
    EXPECT_EQ(t.element.MemConfig.State, 4) << "the transfer stays marked";
    EXPECT_EQ(t.kernel->GetElementState(&t.element, true) & 1, 1);
    EXPECT_TRUE(t.Idle()) << "no login for a lost device on a query";

    // The device has to answer again before the next call, because that call starts the login.
    t.device.session.refusal = SimDeviceSession::Refusal::None;
    EXPECT_NE(t.kernel->SetElementState(&t.element, 0xFFFF, true) & 1, 0);
    EXPECT_EQ(t.element.MemConfig.State, 1) << "reading again from the start";
    EXPECT_EQ(t.kernel->GetLastPrvek(), &t.element) << "back to off, the login starts";
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 60000));
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
    for (int id = 0; id < 9; ++id) {
        EXPECT_EQ(t.element.GetMemP(id)->State, 8) << "memory " << id;
        // Comparing all bytes shows that the part read before the loss left nothing missing or
        // doubled.
        EXPECT_EQ(t.element.GetMemP(id)->Mem, t.device.memory.mems[static_cast<size_t>(id)]->bytes) << "memory " << id;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
