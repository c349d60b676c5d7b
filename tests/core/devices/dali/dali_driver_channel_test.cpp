/*
 * Sends commands through the DALI engine, compares the bytes left in the controller object's
 * buffer and feeds driver replies back by hand, without a session kernel or simulated gateway. A
 * test builds a Channel, lets the engine fill the buffer, then calls Reply, which empties it and
 * has the engine process the answer. The steps of a test share the engine's sequence number and
 * frame in flight, so their order matters: a send needs an empty buffer, and an answer counts
 * under the sequence in flight. Time moves when a test advances the manual clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// The command channel to a gateway's DALI driver on the manual clock: driver commands in the
// controller object's buffer, the driver's replies taken back, the frame in flight and its
// answer, the repeat allowance of older gateways and the connection watch.

namespace {

using Bytes = std::vector<uint8_t>;

// CMDIHoldTime and the clock count in days, so the difference is scaled to milliseconds. The clock
// stands still between sends, which makes this the full hold of the last send; callers allow 1 ms
// for the rounding of day fractions.
double HoldMs(const TTOLKElement& e) { return (e.CMDIHoldTime - TestCtx().clock->Now()) * kMsPerDay; }

// The engine works on a raw pointer to the device, so device is declared first and destroyed last.
// obj is borrowed from the engine and must not be used after it.
struct Channel {
    std::unique_ptr<TTOLKElement> device;
    std::unique_ptr<TDALISEARCH> engine;
    TTOLKObject* obj = nullptr;

    explicit Channel(const DaliDeviceSpec& spec = {}) {
        device = MakeDaliDevice(spec);
        engine = std::make_unique<TDALISEARCH>(device.get(), true);
        obj = engine->DaliACObject;
        // Reply leaves the same value, so a test starts as if an exchange had just finished, and
        // the 32 set by a send shows as a change.
        if (obj) obj->MemStateState = 8;
    }
    // What the session kernel does once it has sent the buffer and read the driver's reply.
    void Reply(const Bytes& reply) {
        // The buffer is emptied before the reply is processed because the engine may answer with a
        // follow-up command at once. Clearing it afterwards would wipe that command, and not
        // clearing it would have the command refused as busy.
        obj->CMD.clear();
        obj->MemStateState = 8;
        obj->MemSlaveState = reply;
        engine->ProcessDriverReply(true);
    }
};

TEST(DaliDriverChannel, DriverCommandGoesIntoTheBufferWithItsHoldTime) {
    Channel c;
    ASSERT_NE(c.obj, nullptr);
    EXPECT_EQ(c.obj->MemConfig[0], 0x08) << "the controller object is the channel";
    // The top byte 00 comes back as FF, the mark of a three-byte command. In the buffer the first
    // byte counts what follows: FE plus 40 00 00 makes 4.
    EXPECT_EQ(c.engine->SendDriverCmd(0x400000, true), 0xFF400000u);
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x40, 0x00, 0x00}));
    EXPECT_EQ(c.obj->MemStateState, 32);
    EXPECT_EQ(c.obj->MemSlaveIndex, -1);
    EXPECT_NEAR(HoldMs(*c.device), 1000, 1);
    EXPECT_TRUE(c.engine->ReadDimmObjRq);
    EXPECT_FALSE(c.engine->Volny());

    // A busy buffer and a zero command are refused and change nothing.
    EXPECT_EQ(c.engine->SendDriverCmd(0x410000, true), 0u);
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x40, 0x00, 0x00}));
    // With the buffer empty again, the refusal of the zero command can come from its value alone.
    c.obj->CMD.clear();
    EXPECT_EQ(c.engine->SendDriverCmd(0, true), 0u);
    EXPECT_TRUE(c.obj->CMD.empty());

    // While the engine works, other commands hold the device 5 s; four bytes when the top byte is not FF.
    c.engine->AState = 7;
    // The first send set this flag. It is reset by hand so that the check after the next send
    // shows whether that command sets it too.
    c.engine->ReadDimmObjRq = false;
    EXPECT_EQ(c.engine->SendDriverCmd(0x1F000005, false), 0x1F000005u);
    // Here the top byte 1F is sent as well, highest byte first, so the count rises to 5.
    EXPECT_EQ(c.obj->CMD, (Bytes{5, 0xFE, 0x1F, 0x00, 0x00, 0x05}));
    EXPECT_NEAR(HoldMs(*c.device), 5000, 1);
    EXPECT_FALSE(c.engine->ReadDimmObjRq);
    c.obj->CMD.clear();
    // AState is still 7, so the return from 5000 to 1000 ms comes from the command and not from
    // the engine's state.
    c.engine->SendDriverCmd(0x410203, true);
    EXPECT_NEAR(HoldMs(*c.device), 1000, 1) << "the lock keeps the short hold";

    // An engine without a device has no channel: sends return 0 as for a refusal, and Volny says
    // false, so a caller that waits for a free channel does not send.
    TDALISEARCH none(nullptr, false);
    EXPECT_EQ(none.SendDriverCmd(0x400000, true), 0u);
    EXPECT_FALSE(none.Volny());
}

TEST(DaliDriverChannel, FrameAnswerMatchedBySequenceReachesTheLamp) {
    Channel c;
    std::vector<std::string> log;
    c.engine->LogMemo = [&](const std::string& s) { log.push_back(s); };
    // 80 + 5 sets the sequence to 5, and the next frame takes 6.
    c.engine->ResetDaliSeq(80 + 5);
    c.engine->SendDriverCmd(0x01000390, true);  // QUERY STATUS to A1
    // The top byte 01 selects a DALI frame and is not sent itself. Its place is taken by 0x20 plus
    // the sequence: 0x20 + 6 = 0x26, followed by the frame 03 90.
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x26, 0x03, 0x90}));
    EXPECT_EQ(c.obj->MemSlaveIndex, 6);
    EXPECT_EQ(log.back(), ">>:  26 03 90");

    c.Reply({0x05, 0x20, 0x99});  // another sequence's answer
    EXPECT_EQ(c.engine->DaliCmd.status, 0);
    EXPECT_EQ(c.engine->Lamp(1)->Values[144], 0);
    EXPECT_TRUE(c.obj->MemSlaveState.empty()) << "the reply is used up";

    c.Reply({0x26, 0x00, 0x00});  // still pending: its answer is asked for
    // The reply came back with bit 0x20 still set, so the frame has no answer yet. The fetch names
    // the same sequence without that bit, 0x26 becoming 0x06, and clears MemSlaveIndex to -1.
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x06, 0x00, 0x01}));
    EXPECT_EQ(c.obj->MemSlaveIndex, -1);
    c.Reply({0x25, 0x00, 0x00});
    EXPECT_TRUE(c.obj->CMD.empty()) << "a pending frame of another sequence is left alone";

    // Bit 0x20 is clear and sequence 6 matches, so status 0x20 and answer 0x99 are taken. Address
    // byte 0x03 shifted right by one gives lamp 1, and opcode 0x90 gives value index 144.
    c.Reply({0x06, 0x20, 0x99});
    EXPECT_EQ(c.engine->DaliCmd.status, 0x20);
    EXPECT_EQ(c.engine->DaliCmd.answer, 0x99);
    EXPECT_EQ(c.engine->Lamp(1)->Values[144], 0x99 | kDaliValValid);
    EXPECT_EQ(c.engine->Lamp(1)->ConfigState, 6) << "an answered STATUS marks the gear present";
    EXPECT_EQ(log.back(), "<<: 06 03 90 20 99");
    EXPECT_EQ(c.engine->AttemptsToCon, 0);
    EXPECT_EQ(c.engine->LastRxSlaveState, "06 20 99 ");
}

TEST(DaliDriverChannel, GroupAndBroadcastAnswersGoStraightIntoTheirSlot) {
    struct Case {
        uint8_t addr;
        int slot;
        uint8_t status;
        int32_t value;
    };
    // Group addresses map to slots from 64 up: 0x85 is group 2, slot 66, and 0x9F is group 15,
    // slot 79; broadcast 0xFF takes slot 80. The status picks the flag: 0x20 valid, 0x10 no
    // answer, 0x40 failed. The first two keep the answer byte 0x44, the last drops it.
    const Case cases[] = {
        {0x85, 66, 0x20, 0x44 | kDaliValValid},
        {0x85, 66, 0x10, 0x44 | kDaliValNoAnswer},
        {0x9F, 79, 0x40, kDaliValFailed},
        {0xFF, 80, 0x20, 0x44 | kDaliValValid},
        {0x80, -1, 0x20, 0},  // a level to a group is no query: no slot takes it
    };
    for (const Case& k : cases) {
        Channel c;
        // The first frame of a fresh engine has sequence 1, which is why the reply below starts
        // with 0x01.
        c.engine->SendDriverCmd(0x01000090u | k.addr << 8, true);
        c.Reply({0x01, k.status, 0x44});
        EXPECT_EQ(c.engine->DaliCmd.status, k.status);
        // The whole table is scanned, so a value written to a second slot would show as well.
        for (int n = 0; n < kDaliLampCount; ++n)
            EXPECT_EQ(c.engine->Lamp(n)->Values[0x90], n == k.slot ? k.value : 0) << n << " " << std::hex << int(k.addr);
    }
}

TEST(DaliDriverChannel, LevelFrameAnswerLeavesTheQueryValueOfTheSameNumber) {
    Channel c;
    c.engine->Lamp(1)->Values[144] = 0x04 | kDaliValValid;
    // Address 0x02 has its low bit clear, so 0x90 is a light level and not an opcode. It equals
    // the index of QUERY STATUS, and without the distinction this no-answer status would overwrite
    // the stored 0x04.
    c.engine->SendDriverCmd(0x01000290, true);  // direct arc power 144 to A1
    c.Reply({0x01, 0x10, 0x00});
    EXPECT_EQ(c.engine->DaliCmd.status, 0x10);
    EXPECT_EQ(c.engine->Lamp(1)->Values[144], 0x04 | kDaliValValid);
}

TEST(DaliDriverChannel, SendCmdExtChoosesItsLength) {
    struct Case {
        uint32_t features;
        uint32_t word0;
        Bytes cmd;
    };
    const uint32_t words[3] = {0, 0x44332211, 0x88776655};
    // With length -1 the method picks the size. The extra words go out when kDaliDrvRCF0_5 is
    // present: 4 + 8 bytes plus FE give the count 13. Otherwise the first word goes alone, as four
    // bytes, or as three when its top byte is FF. A top byte of 00 is sent in the E3 rows but
    // dropped in the DE row, which has no features. Bytes leave lowest first, the reverse of
    // SendDriverCmd.
    const Case cases[] = {
        {kDaliDrvRCache | kDaliDrvRCF0_5, 0x00E083E3,
         {13, 0xFE, 0xE3, 0x83, 0xE0, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
        {kDaliDrvRCache, 0x00E083E3, {5, 0xFE, 0xE3, 0x83, 0xE0, 0x00}},
        {kDaliDrvRCache, 0x3F00001F, {5, 0xFE, 0x1F, 0x00, 0x00, 0x3F}},
        {kDaliDrvRCache, 0xFF01001F, {4, 0xFE, 0x1F, 0x00, 0x01}},
        {0, 0x000000DE, {4, 0xFE, 0xDE, 0x00, 0x00}},
    };
    for (const Case& k : cases) {
        Channel c;
        // The driver features decide the length, so they have to be set before the send.
        c.engine->SetDriverInfo(0x0500, k.features);
        uint32_t w[3] = {k.word0, words[1], words[2]};
        EXPECT_EQ(c.engine->SendCmdExt(-1, w, 2), k.word0);
        EXPECT_EQ(c.obj->CMD, k.cmd) << std::hex << k.word0;
        EXPECT_EQ(c.obj->MemStateState, 32);
        EXPECT_NEAR(HoldMs(*c.device), 5000, 1);
    }
    Channel c;
    uint32_t w[3] = {0x00E083E3, 0, 0};
    EXPECT_EQ(c.engine->SendCmdExt(2, w, 2), 0u) << "fewer than three bytes";
    w[0] = 0;
    EXPECT_EQ(c.engine->SendCmdExt(-1, w, 2), 0u);
    EXPECT_TRUE(c.obj->CMD.empty());
    // A frame records the frame in flight and leaves the pending sequence alone.
    c.obj->MemSlaveIndex = 9;
    w[0] = 0xFF039025;
    // 0x25 is 0x20 plus 5, so this counts as a DALI frame under sequence 5 with address byte 0x90.
    // SendDriverCmd would also have written the sequence to MemSlaveIndex; the 9 put there
    // beforehand proves that this path does not.
    c.engine->SendCmdExt(3, w, 0);
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x25, 0x90, 0x03}));
    EXPECT_EQ(c.engine->DaliCmd.seq, 5);
    EXPECT_EQ(c.engine->DaliCmd.addr, 0x90);
    EXPECT_EQ(c.obj->MemSlaveIndex, 9);
}

TEST(DaliDriverChannel, DriverVersionGivesTheMacroRecords) {
    // 0x04FF and 0x0500 are neighbours, which pins the step from 32 to 56 records exactly at
    // 0x0500. A driver of 0x0300 gets none.
    const std::pair<uint32_t, int> cases[] = {{0x0605, 56}, {0x0500, 56}, {0x04FF, 32}, {0x0400, 32}, {0x0300, 0}};
    Channel c;
    for (auto [version, records] : cases) {
        c.engine->SetDriverInfo(version, 0x1F);
        EXPECT_EQ(c.engine->RCFWDMaxCount, records) << std::hex << version;
    }
    // With the flash feature alone kind 4 is available and kind 1 is not, yet isDaliDrvWithRCache
    // still says true. Code that needs a particular kind has to ask RCAvailable.
    c.engine->SetDriverInfo(0x0500, kDaliDrvRCFlash);
    EXPECT_TRUE(c.engine->RCAvailable(4));
    EXPECT_FALSE(c.engine->RCAvailable(1));
    EXPECT_TRUE(c.engine->isDaliDrvWithRCache());
    EXPECT_FALSE(c.engine->RCAvailable(9));
}

// Older gateways whose channel is a dimmer object take an application extended
// configuration frame once; the kernel repeats it under the next sequence.
TEST(DaliDriverChannel, RepeatAllowanceOfOlderGateways) {
    struct Case {
        int32_t fw2;
        bool withAC;
        uint32_t frame;
        int seqBefore;
        uint8_t inBuffer;
        int inFlight;
        int slaveIndex;
    };
    // From sequence 5 the frame goes out as 6, 0x26 in the buffer. If a repeat is expected, the
    // engine waits for 7 and MemSlaveIndex is -1; if not, both stay 6. From 14 the next would be
    // 15, whose repeat does not fit, so the count wraps to 0 and the repeat is 1.
    const Case cases[] = {
        {0x0201, false, 0x03E3, 5, 0x26, 7, -1},   // SELECT DIMMING CURVE to A1
        {0x0201, false, 0x03E3, 13, 0x2E, 15, -1},
        {0x0201, false, 0x03E3, 14, 0x20, 1, -1},  // never sequence 15: its repeat would be 16
        {0x0201, false, 0xFFE0, 5, 0x26, 7, -1},   // broadcast
        {0x0201, false, 0x03EC, 5, 0x26, 6, 6},    // opcode 236 is no configuration frame
        {0x0201, false, 0x02E3, 5, 0x26, 6, 6},    // a level
        {0x0201, false, 0xA3E3, 5, 0x26, 6, 6},    // a special command
        {0x0202, false, 0x03E3, 5, 0x26, 6, 6},    // firmware 514
        {0x0201, true, 0x03E3, 5, 0x26, 6, 6},     // a controller object
    };
    for (const Case& k : cases) {
        // Without a controller object the channel is a dimmer object, so obj is still set; the
        // last row has the controller object and gets no repeat.
        Channel c(DaliDeviceSpec().WithAC(k.withAC));
        c.device->FW2Ver = k.fw2;
        c.device->FWVer = 0x0500;
        c.device->FWAbleFnc |= 1;
        ASSERT_NE(c.obj, nullptr);
        c.engine->ResetDaliSeq(80 + k.seqBefore);
        c.engine->SendDriverCmd(0x01000000 | k.frame, true);
        EXPECT_EQ(c.obj->CMD[2], k.inBuffer) << std::hex << k.frame << " fw " << k.fw2;
        EXPECT_EQ(c.engine->DaliCmd.seq, k.inFlight) << std::hex << k.frame;
        EXPECT_EQ(c.obj->MemSlaveIndex, k.slaveIndex) << std::hex << k.frame;
        // Only the answer under the sequence in flight is taken.
        c.Reply({static_cast<uint8_t>(k.inBuffer & 0x1F), 0x10, 0x00});
        // Masking with 0x1F removes the pending bit, leaving 6 from 0x26. Where 7 is in flight the
        // answer under 6 is passed over and the status stays 0 until the second reply.
        EXPECT_EQ(c.engine->DaliCmd.status, k.inFlight == (k.inBuffer & 0x1F) ? 0x10 : 0);
        c.Reply({static_cast<uint8_t>(k.inFlight), 0x10, 0x00});
        EXPECT_EQ(c.engine->DaliCmd.status, 0x10);
    }
}

TEST(DaliDriverChannel, DaliCmdRequestDrivesTheRequestedFrameToItsAnswer) {
    Channel c;
    c.engine->NewRqDaliCmd = 0x0390;
    EXPECT_EQ(c.engine->DaliCmdRequest(0, 0), -2) << "not in flight, not sent";
    EXPECT_TRUE(c.obj->CMD.empty());
    std::vector<std::pair<int32_t, std::string>> progress;
    c.engine->OnProgress = [&](int32_t p, const std::string& t) { progress.emplace_back(p, t); };
    // The result is -2 again although the frame is sent this time: it reports what the call found,
    // not what it did.
    EXPECT_EQ(c.engine->DaliCmdRequest(1 | 4, 25), -2);
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x21, 0x03, 0x90}));
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].first, 25);
    EXPECT_EQ(c.engine->DaliCmdRequest(1, 0), 0) << "busy with the requested frame";
    c.engine->NewRqDaliCmd = 0x0591;
    EXPECT_EQ(c.engine->DaliCmdRequest(1, 0), -3) << "busy with another frame";
    // The request has to name the frame in flight again, or the calls below would report -3.
    c.engine->NewRqDaliCmd = 0x0390;

    c.Reply({0x21, 0x00, 0x00});
    // The pending reply before this made the engine put a fetch into the buffer. This one has a
    // foreign sequence and changes nothing, but Reply empties the buffer, so the channel is free
    // while the frame is still unanswered.
    c.Reply({0x04, 0x00, 0x00});  // lost; the fetch is freed by hand
    EXPECT_EQ(c.engine->DaliCmdRequest(2, 0), -1) << "no answer yet: sent again";
    EXPECT_EQ(c.obj->CMD, (Bytes{4, 0xFE, 0x22, 0x03, 0x90}));
    c.Reply({0x02, 0x20, 0x0C});
    // The result joins status and answer, 0x20 in the high byte and 0x0C in the low byte. Together
    // the three flags also close the step, as the checks below show.
    EXPECT_EQ(c.engine->DaliCmdRequest(16 | 32 | 64, 0), 0x200C);
    EXPECT_EQ(c.engine->NewRqDaliCmd, 0) << "the step ended";
    EXPECT_EQ(c.engine->DaliCmd.opcode, 255);
    EXPECT_EQ(c.engine->AState, 2);
    EXPECT_EQ(progress.back(), (std::pair<int32_t, std::string>{100, " "}));
}

TEST(DaliDriverChannel, ControllerStateGivesDriverInfoAndSearchState) {
    Channel c;
    // The first byte gives the search flags, the third the high byte of the driver version, 06 for
    // 0x0600, and the fourth the feature bits.
    c.obj->MemState = {0x0E, 0x00, 0x06, 0x1F, 0xFF, 0x00, 0x00, 0x00};
    c.engine->ProcessDriverReply(false);
    EXPECT_EQ(c.engine->DaliDrvVersion, 0x0600u);
    EXPECT_EQ(c.engine->RCacheAvailable, 0x1Fu);
    EXPECT_EQ(c.engine->SearchLastFlags, 0x0E);

    // A state that carries a driver reply keeps the driver information.
    c.obj->MemState = {0x1E, 0xC1, 0x41, 0x02, 0x03};
    // The state repeats this reply from its third byte on. Read as driver information, the 0x41
    // there would turn the version into 0x4100.
    c.Reply({0x41, 0x02, 0x03});
    EXPECT_EQ(c.engine->SearchAState, 0xC1);
    EXPECT_EQ(c.engine->DaliDrvVersion, 0x0600u);
    EXPECT_EQ(c.engine->SearchINDEX, 0) << "counters only in the scan states";
    EXPECT_EQ(c.obj->MemStateState, 32) << "the search-state report asks for the state again";

    // In this state a 0x41 reply loads SearchINDEX and SearchSHORT from its second and third
    // bytes; the same kind of reply left them alone above.
    c.engine->AState = 48;
    c.obj->MemState = {0x1E, 0x00};
    c.Reply({0xA0, 0x00, 0x00});
    EXPECT_EQ(c.engine->SearchAState, 0);
    EXPECT_EQ(c.engine->SearchLastFlags, 0) << "a short state";
    c.Reply({0x41, 0x07, 0x0B});
    EXPECT_EQ(c.engine->SearchINDEX, 7);
    EXPECT_EQ(c.engine->SearchSHORT, 0x0B);
}

TEST(DaliDriverChannel, FlashingStatusReplyTakesCountAndCacheKind) {
    struct Case {
        uint32_t features;
        Bytes reply;
        uint32_t flashing;
        int kind;
    };
    // A 0xDE reply carries the cache kind in its second byte and the count in its third. The count
    // replaces the top byte of the flashing state and the low 24 bits stay: 0x00123456 becomes
    // 0x07123456. An unknown kind still delivers its count. 0xFE differs from 0xDE by the pending
    // bit 0x20 and is not taken.
    const Case cases[] = {
        {kDaliDrvRCache | kDaliDrvRCFlash, {0xDE, 0x04, 0x07}, 0x07123456, 4},
        {kDaliDrvRCache | kDaliDrvRCFlash, {0xFE, 0x04, 0x07}, 0x00123456, 2},  // no driver status
        {kDaliDrvRCache | kDaliDrvRCFlash, {0xDE, 0x7F, 0x07}, 0x07123456, 2},  // an unknown kind
        {kDaliDrvRCFlash, {0xDE, 0x04, 0x07}, 0x00123456, 2},                   // no record cache
        {kDaliDrvRCache, {0xDE, 0x04, 0x07}, 0x00123456, 2},                    // no driver flashing
    };
    for (const Case& k : cases) {
        Channel c;
        c.engine->SetDriverInfo(0x0605, k.features);
        c.engine->SetRCType(2, 0);
        // Record 0 gets a 1 so that the clearing on a change of kind can be seen.
        c.engine->RCSetData(0, 1, 1);
        c.engine->RCFlash_FlashingState = 0x00123456;
        c.Reply(k.reply);
        EXPECT_EQ(c.engine->RCFlash_FlashingState, k.flashing) << std::hex << k.features << " " << int(k.reply[1]);
        EXPECT_EQ(c.engine->RCType, k.kind);
        EXPECT_EQ(c.engine->RCGetDataLow(0), k.kind == 2 ? 1u : 0u) << "a new kind clears the records";
    }
}

TEST(DaliDriverChannel, ShortAndUnknownRepliesAreOnlyLogged) {
    Channel c;
    std::vector<std::string> log;
    c.engine->LogMemo = [&](const std::string& s) { log.push_back(s); };
    const TDateTime before = c.engine->LastRxTime;
    // The clock moves on first; otherwise a LastRxTime updated by a short reply would equal the
    // old one.
    TestCtx().clock->Advance(100);
    for (const Bytes& r : {Bytes{}, Bytes{0x06}, Bytes{0x06, 0x20}}) {
        c.Reply(r);
        EXPECT_TRUE(c.obj->MemSlaveState.empty());
    }
    EXPECT_EQ(c.engine->LastRxTime, before) << "too short to count as a reply";
    EXPECT_TRUE(log.empty());
    c.Reply({0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A});
    c.Reply({0xE5, 0xFF, 0xFF});
    ASSERT_EQ(log.size(), 2u);
    // The log splits a long reply after the third, fourth and eighth bytes.
    EXPECT_EQ(log[0], "<<: 80 01 02 | 03 < 04 05 06 07 | 08 09 0A ");
    EXPECT_EQ(c.engine->RCLastRec, 0) << "eleven bytes carry no record";
    EXPECT_GT(c.engine->LastRxTime, before);
}

TEST(DaliDriverChannel, ConnectionWatchGivesUpAfterTwoAttempts) {
    Channel c;
    auto& clock = *TestCtx().clock;
    auto lose = [&] { c.device->CMDIState = stCMDILost; };
    lose();
    clock.Advance(5000);
    c.engine->ConnectionWatch();
    EXPECT_EQ(c.engine->AttemptsToCon, 0) << "five seconds are allowed";
    // The buffer is filled to show that an attempt throws away a waiting command.
    c.obj->CMD = {4, 0xFE, 0x1F, 0, 0};
    // Exactly 5000 ms still counts as in time; the 5001st starts the attempt.
    clock.Advance(1);
    c.engine->ConnectionWatch();
    EXPECT_EQ(c.engine->AttemptsToCon, 1);
    EXPECT_EQ(c.device->CMDIState, stCMDIOff);
    EXPECT_TRUE(c.obj->CMD.empty());
    EXPECT_EQ(c.obj->MemStateState, 1);

    clock.Advance(3000);
    lose();
    c.engine->ConnectionWatch();
    EXPECT_EQ(c.engine->AttemptsToCon, 1) << "the attempt restarted the five seconds";
    // 3000 + 2001 is 5001 ms since the first attempt, just over the limit.
    clock.Advance(2001);
    c.engine->ConnectionWatch();
    EXPECT_EQ(c.engine->AttemptsToCon, 2);
    clock.Advance(5001);
    c.engine->ConnectionWatch();
    // After attempts 1 and 2 the next expiry sets 100 instead of 3, the mark of having given up.
    EXPECT_EQ(c.engine->AttemptsToCon, 100);

    // A reply brings the connection back.
    c.Reply({0xA0, 0, 0});
    EXPECT_EQ(c.engine->AttemptsToCon, 0);
    // A device that is merely slow is not touched.
    clock.Advance(6000);
    c.engine->ConnectionWatch();
    EXPECT_EQ(c.engine->AttemptsToCon, 0);
}

TEST(DaliDriverChannel, ResetSequenceAndTheDebugCommand) {
    Channel c;
    c.engine->ResetDaliSeq(80 + 3);
    EXPECT_EQ(c.engine->DaliCmd.seq, 3);
    EXPECT_EQ(c.engine->DaliCmd.opcode, 255);
    EXPECT_EQ(c.engine->DaliCmd.status, 240);
    // A small value moves the sequence on, 3 + 2 = 5, and 0 leaves it; 80 + n sets it to n.
    c.engine->ResetDaliSeq(2);
    EXPECT_EQ(c.engine->DaliCmd.seq, 5);
    c.engine->ResetDaliSeq(0);
    EXPECT_EQ(c.engine->DaliCmd.seq, 5);

    c.engine->dbgCmdEdit(20, 0, "1F 00 00 3F");
    // The first byte of the text becomes the lowest of the word, so 1F is sent first.
    EXPECT_EQ(c.engine->dbgCmd[0], 0x3F00001Fu);
    // Byte 3 is 0x3F, and 0x3F masked with 0x0F is 0x0F. Mask bit 0x100 is passed through, which
    // gives 0x10F.
    EXPECT_EQ(c.engine->dbgGetCmdByte(3, 0x10F), 0x10Fu & (0x3F | 0x100));
    EXPECT_EQ(c.engine->dbgGetCmdByte(12, 0xFF), 0u);
    // Byte 4 is the lowest byte of the second word. The mask lets through the low half of 0xAB,
    // hence 0x0B.
    c.engine->dbgSetCmdByte(4, 0x0F, 0xAB);
    EXPECT_EQ(c.engine->dbgCmd[1], 0x0Bu);
    EXPECT_EQ(c.engine->dbgSetCmd(2, 0xFF00, 0x1234), 0x1200u);
    c.obj->CMD = {1};
    c.engine->dbgProcess(true);
    EXPECT_TRUE(c.engine->dbgCmdWait) << "the channel is busy";
    c.obj->CMD.clear();
    c.engine->SetDriverInfo(0x0500, kDaliDrvRCache);
    // The waiting command goes out on a later call once the buffer is free, so the caller need not
    // ask again.
    c.engine->dbgProcess(false);
    EXPECT_FALSE(c.engine->dbgCmdWait);
    EXPECT_EQ(c.obj->CMD, (Bytes{5, 0xFE, 0x1F, 0x00, 0x00, 0x3F}));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
