/*
 * Drives TTOLKKernel directly, with no radio behind it. ObjDevice builds a device with a chain of
 * objects, and OBJSendCMD or OBJRead turns a command on one of them into the request fields
 * RqMsgType, RqData and RqDataLength, which the tests read back. A test that sends twice on one
 * kernel clears RqMsgType itself, because a filled request blocks the next one. The later tests
 * cover how transfer states merge, how SetElementState spreads a new state over memories, objects
 * and scenes and may start a login, and how the kernel formats its texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/radio/tolk_kernel.h"
#include "tests/sim/radio_air.h"

namespace VORNA_UNITY_ID {

// Object commands as the kernel encodes them, the merge of transfer states and the element
// state rule, without a radio.

namespace {

// A device with three objects (indexes 0..2) that the kernel can attach.
struct ObjDevice {
    // The objects keep the address of this member as their Parent, so an ObjDevice must stay where
    // it was built.
    TTOLKElement dev;
    explicit ObjDevice(int objects = 3) {
        dev.Platny = true;
        dev.ArrayIdent = 2;
        dev.ID = 0x2A0011;
        dev.CMDIMode = cmdiNormal;
        // Points at the owning pointer to fill next: first dev.Objects, then the Dalsi of the
        // object just made. This appends in index order without a special case for the first,
        // giving Objects -> 0 -> 1 -> 2.
        std::unique_ptr<TTOLKObject>* link = &dev.Objects;
        TTOLKObject* prev = nullptr;
        for (int i = 0; i < objects; ++i) {
            *link = std::make_unique<TTOLKObject>();
            (*link)->Index = i;
            (*link)->Parent = &dev;
            (*link)->Predchozi = prev;
            prev = link->get();
            link = &(*link)->Dalsi;
        }
        // Kept equal to the length of the chain; the cast limits a test device to 255 objects.
        dev.ObjNum = static_cast<uint8_t>(objects);
    }
    // Dereferences the lookup without a check, so the index must be below the count given to the
    // constructor; a device built with 0 objects has none to ask for.
    TTOLKObject& Obj(int i) { return *dev.ObjectOfIndex(i); }
};

// Shows only the first RqDataLength bytes as hexadecimal text, so leftovers of an earlier request
// behind that length do not affect a comparison.
std::string Payload(const TTOLKKernel& k) {
    std::string hex;
    for (int32_t i = 0; i < k.RqDataLength; ++i) hex += AirMessageHex({k.RqData[static_cast<size_t>(i)]});
    return hex;
}

struct EncodeCase {
    const char* name;
    // Selects the encoding. 1 and 240 go through the overload that takes a number, the rest
    // through the one that takes a buffer.
    int32_t cmd;
    std::vector<uint8_t> buffer;
    uint32_t value;  // scenes and priority
    // Depends on the command: for -1 it is the offset in the buffer where the command starts, for
    // scenes it is the byte sent right after the command byte.
    int32_t sAddr;
    // Number of data bytes to send. Command -1 does not need it, as its length comes from the low
    // bits of the first buffer byte.
    int32_t length;
    const char* payload;  // empty: refused
};

class TolkObjSendCmd : public testing::TestWithParam<EncodeCase> {};

TEST_P(TolkObjSendCmd, EncodesThePayload) {
    const EncodeCase& c = GetParam();
    ObjDevice d;
    // Used by command -3 only: the address goes out with the two top bits set, 0x0185 | 0xC000 =
    // 0xC185, and no object index in front.
    d.dev.ObjMultiSessionAddr = 0x0185;
    // Used by command -2 only: the cached block is sent unchanged, again without an object index.
    d.dev.ObjMultiCmdCache = {0x81, 0x00, 0x82, 0x80};
    TTOLKKernel k;
    // The two overloads differ in their third argument, so the case has to pick the one that reads
    // its data field.
    const bool byValue = c.cmd == 1 || c.cmd == 240;
    const int32_t r = byValue ? k.OBJSendCMD(&d.Obj(1), c.cmd, c.value, c.sAddr, c.length)
                              : k.OBJSendCMD(&d.Obj(1), c.cmd, std::span<const uint8_t>(c.buffer), c.sAddr, c.length);
    // A refused command must leave the request untouched: the type stays 0, so nothing is left for
    // a later send.
    if (std::string(c.payload).empty()) {
        EXPECT_EQ(r, -1);
        EXPECT_EQ(k.RqMsgType, 0);
        return;
    }
    ASSERT_EQ(r, 1);
    EXPECT_EQ(k.RqMsgType, 0x94);
    EXPECT_EQ(Payload(k), c.payload);
    EXPECT_EQ(k.GetLastPrvek(), &d.dev) << "an idle kernel attaches the device";
    EXPECT_EQ(k.LastObj, &d.Obj(1));
}

// Apart from the last two cases the payload starts with object index 1, then a command byte
// holding the data length in its low bits. ConfigWrite with 3 bytes gives 0x80 | 3 = 0x83,
// Extended gives 0xC8 | 2 = 0xCA. SceneWriteLowBytes counts the scene byte too, so two value bytes
// give 0x43, then E5 and the low bytes 34 56 of 0x123456. The short buffer asks for 3 bytes but
// holds one, so its length byte is rewritten to 1.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TolkObjSendCmd,
    testing::Values(
        EncodeCase{"CompleteLengthFieldWins", -1, {0x83, 1, 2, 3, 4}, 0, 0, 0, "0183010203"},
        EncodeCase{"CompleteConfigRead", -1, {0x80}, 0, 0, 0, "0180"},
        EncodeCase{"CompleteStateRead", -1, {0x00}, 0, 0, 0, "0100"},
        EncodeCase{"CompleteWithoutBuffer", -1, {}, 0, 0, 0, "0100"},
        EncodeCase{"CompleteShortBufferSendsWhatItHas", -1, {0x03, 9}, 0, 0, 0, "010109"},
        EncodeCase{"CompleteSceneUnchanged", -1, {0x41, 0x45, 0x99}, 0, 0, 0, "014145"},
        EncodeCase{"CompleteFromSAddr", -1, {0xEE, 0x02, 7, 8}, 0, 1, 0, "01020708"},
        EncodeCase{"StateRead", 0, {}, 0, 0, 0, "0100"},
        EncodeCase{"StateData", 0, {0xAA, 0xBB, 0xCC}, 0, 0, 2, "0102AABB"},
        EncodeCase{"ConfigWrite", 2, {0x11, 0x22, 0x33}, 0, 0, 3, "0183112233"},
        EncodeCase{"ConfigRead", 2, {}, 0, 0, 0, "0180"},
        EncodeCase{"SceneRead", 1, {}, 0x123456, 0x45, 0, "014145"},
        EncodeCase{"SceneWriteLowBytes", 1, {}, 0x123456, 0xE5, 2, "0143E53456"},
        EncodeCase{"SceneWriteNoValue", 1, {}, 0x123456, 0xE7, 0, "0141E7"},
        EncodeCase{"AllScenes", 64, {}, 0, 0, 0, "0140"},
        EncodeCase{"PriorityRead", 240, {}, 0x12, 0, 0, "01F0"},
        EncodeCase{"PriorityWrite", 240, {}, 0x1234, 0, 1, "01F134"},
        EncodeCase{"Extended", 0xC8, {1, 2, 3}, 0, 0, 2, "01CA0102"},
        EncodeCase{"UnknownRefused", 100, {1}, 0, 0, 1, ""},
        EncodeCase{"Continuation", -3, {}, 0, 0, 0, "C185"},
        EncodeCase{"MultiBlock", -2, {}, 0, 0, 0, "81008280"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refusal is set up so that just one condition can cause it.
TEST(TolkObjSendCmd, RefusedWhileARequestIsPendingOrAnotherDeviceIsAttached) {
    ObjDevice a;
    ObjDevice b;
    b.dev.ID = 0x2A0022;
    TTOLKKernel k;
    ASSERT_EQ(k.OBJSendCMD(&a.Obj(0), 0, std::span<const uint8_t>{}, 0, 0), 1);
    EXPECT_EQ(k.OBJSendCMD(&a.Obj(1), 0, std::span<const uint8_t>{}, 0, 0), -1) << "request pending";
    // Empties the request by hand but leaves device a attached, so the next refusal can come only
    // from the attachment.
    k.RqMsgType = 0;
    k.RqDataLength = 0;
    EXPECT_EQ(k.OBJSendCMD(&b.Obj(0), 0, std::span<const uint8_t>{}, 0, 0), -1) << "another device attached";
    EXPECT_EQ(k.OBJSendCMD(nullptr, 0, std::span<const uint8_t>{}, 0, 0), -1);
    // The request is free and the device is the attached one, so a session address of 0 is the one
    // reason left to refuse.
    a.dev.ObjMultiSessionAddr = 0;
    EXPECT_EQ(k.OBJSendCMD(&a.Obj(0), -3, std::span<const uint8_t>{}, 0, 0), -1) << "no exchange to continue";
}

// Sending moves a waiting state to its running one: 1 becomes 4 for a read, 32 becomes 128 for a
// write. SetElementState with 0xFFFF later relies on these running values to find what was
// interrupted.
TEST(TolkObjSendCmd, MarksStateAndConfigurationInTransfer) {
    ObjDevice d;
    TTOLKKernel k;
    d.Obj(0).MemStateState = 1;
    const std::vector<uint8_t> data{5};
    ASSERT_EQ(k.OBJSendCMD(&d.Obj(0), 0, std::span<const uint8_t>{}, 0, 0), 1);
    EXPECT_EQ(d.Obj(0).MemStateState, 4);
    // Clearing the type alone is enough to free the kernel; the old data length is still set here
    // and the next command is accepted.
    k.RqMsgType = 0;
    d.Obj(0).MemConfigState = 32;
    ASSERT_EQ(k.OBJSendCMD(&d.Obj(0), 2, std::span<const uint8_t>(data), 0, 1), 1);
    EXPECT_EQ(d.Obj(0).MemConfigState, 128);
    k.RqMsgType = 0;
    // State 0 means the state is not tracked, so even a write of real data must not turn it into a
    // running transfer.
    d.Obj(1).MemStateState = 0;
    ASSERT_EQ(k.OBJSendCMD(&d.Obj(1), 0, std::span<const uint8_t>(data), 0, 1), 1);
    EXPECT_EQ(d.Obj(1).MemStateState, 0) << "an object without state to track stays untouched";
}

// Both parts are marked for reading, but one request carries one of them. The configuration goes
// first and is at 4, while the state waits at 1 for its turn. Queued commands are dropped, so they
// are not sent after the read.
TEST(TolkObjRead, ClearsCommandsAndReadsConfigurationFirst) {
    ObjDevice d;
    TTOLKKernel k;
    d.Obj(2).CMD = {1, 2};
    d.Obj(2).MemCMD = {3};
    ASSERT_EQ(k.OBJRead(&d.Obj(2)), 1);
    // Object index 2, then the configuration command 0x80 with a data length of 0, which makes it
    // a read.
    EXPECT_EQ(Payload(k), "0280");
    EXPECT_TRUE(d.Obj(2).CMD.empty());
    EXPECT_TRUE(d.Obj(2).MemCMD.empty());
    EXPECT_EQ(d.Obj(2).MemConfigState, 4);
    EXPECT_EQ(d.Obj(2).MemStateState, 1);
    EXPECT_EQ(k.OBJRead(nullptr), -1);
}

TEST(TolkMergeState, FollowsTheTable) {
    // The columns of the table. 288 is 256 + 32, a combined value that has to be matched as a
    // whole.
    const int32_t olds[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 288};
    struct Row {
        int32_t newState;
        std::vector<int32_t> expected;  // for each old state above
    };
    // 0 and 1 replace whatever was there. An old 0 gives way only to 1, so other requests cannot
    // start tracking. 64 turns 8, 16, 128 and 288 into 32, but leaves reads at 1 and 4 alone.
    // 0xFFFF sends running transfers back to waiting, 4 to 1 and 128 to 32. Values outside the
    // table, here -1 and 7, change nothing.
    const Row rows[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {16, {0, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {32, {0, 1, 2, 4, 8, 32, 32, 64, 32, 288}},
        {64, {0, 1, 2, 4, 32, 32, 32, 64, 32, 32}},
        {0xFFFF, {0, 1, 2, 1, 8, 16, 32, 64, 32, 288}},
        {-1, {0, 1, 2, 4, 8, 16, 32, 64, 128, 288}},
        {7, {0, 1, 2, 4, 8, 16, 32, 64, 128, 288}},
    };
    // The position in expected matches the position in olds, so a new old state needs one more
    // value in each row.
    for (const Row& row : rows)
        for (size_t i = 0; i < std::size(olds); ++i)
            EXPECT_EQ(TTOLKKernel::MergeState(olds[i], row.newState), row.expected[i])
                << "old " << olds[i] << " new " << row.newState;
}

struct MemCase {
    int memID;
    int32_t state;
    // Whether the memory holds contents. Its Length is 16 either way, so the two are told apart by
    // Mem alone.
    bool data;
    int32_t newState;
    int32_t expected;
};

// The merge result is adjusted for each memory. Memories 2 and 4 stay at 8 when everything is to
// be written, where memory 1 goes to 32. A memory without contents drops to 0 when 16 is asked
// for, since it has nothing to keep, yet a read (1) is accepted because it will bring the
// contents.
TEST(TolkElementState, MemoriesFollowTheRule) {
    const MemCase cases[] = {
        {1, 8, true, 16, 16},  {1, 8, true, 64, 32}, {1, 8, true, 32, 8},   {1, 0, true, 16, 0},
        {1, 0, false, 1, 1},   {2, 8, true, 64, 8},  {4, 8, true, 64, 8},   {1, 8, false, 16, 0},
        {3, 4, true, 0xFFFF, 1}, {3, 128, true, 0xFFFF, 32}, {3, 8, true, -1, 8},
    };
    for (const MemCase& c : cases) {
        // Without objects, no object state can mix into the combined result checked below.
        ObjDevice d(0);
        TTOLKKernel k;
        TTOLKMem& mem = *d.dev.GetMemP(c.memID);
        mem.State = c.state;
        mem.Length = 16;
        if (c.data) mem.Mem.assign(16, 0x55);
        const int32_t result = k.SetElementState(&d.dev, c.newState, false);
        EXPECT_EQ(mem.State, c.expected) << "memory " << c.memID << " state " << c.state << " new " << c.newState;
        // The result combines the whole device, so only the bits expected from this memory are
        // tested.
        EXPECT_EQ(result & c.expected, c.expected);
        EXPECT_EQ(d.dev.LastElementState, result);
    }
}

TEST(TolkElementState, ObjectsResumeAfterALostSession) {
    ObjDevice d;
    TTOLKKernel k;
    TTOLKObject& o = d.Obj(1);
    o.MemStateState = 128;
    o.MemConfigState = 4;
    o.SceneNum = 16;
    // A scene holds its transfer state in the top byte and its value in the lower 24 bits; here
    // all sixteen start in state 8.
    o.Scene.assign(16, 0x08FFFFFF);
    // State 4 with value 0x12: it becomes state 1 and the value survives, 0x04000012 to
    // 0x01000012.
    o.Scene[3] = 0x04000012;
    // The top byte 0x24 is 32 and 4 together, not a plain 4, so the scene is left as it is.
    o.Scene[5] = 0x24FFFFFF;
    const int32_t result = k.SetElementState(&d.dev, 0xFFFF, false);
    EXPECT_EQ(o.MemStateState, 32);
    EXPECT_EQ(o.MemConfigState, 1);
    EXPECT_EQ(o.Scene[3], 0x01000012u) << "a scene being read is read again";
    EXPECT_EQ(o.Scene[5], 0x24FFFFFFu);
    // 32 comes from the state, 1 from the configuration and scene 3, 8 from the untouched scenes.
    // The 4 still inside scene 5 does not appear in the sum.
    EXPECT_EQ(o.LastObjectState, 32 | 1 | 8);
    EXPECT_EQ(result, 32 | 1 | 8);
    EXPECT_TRUE(d.dev.ZmenaZobrazeni);

    // Write everything: the state (a command) is not written again, the configuration is.
    o.MemConfigState = 8;
    o.MemStateState = 8;
    k.SetElementState(&d.dev, 64, false);
    EXPECT_EQ(o.MemConfigState, 32);
    EXPECT_EQ(o.MemStateState, 8);
    // The scenes are written again as well: state 8 becomes 32 (0x20) in the top byte and the
    // value bits stay.
    EXPECT_EQ(o.Scene[0], 0x20FFFFFFu);
}

TEST(TolkElementState, PasswordChangeAndRefusedDevicesAndAutoLogin) {
    ObjDevice d;
    TTOLKKernel k;
    d.dev.CMDIState = stCMDIBadPass;
    d.dev.HesloRqSet = true;
    // The pending password change alone makes the device report work to write, 0x20 being the
    // waiting write state 32.
    EXPECT_EQ(k.GetElementState(&d.dev, true), 0x20);
    EXPECT_EQ(d.dev.CMDIState, stCMDIBadPass) << "a query does not clear a refusal";
    EXPECT_TRUE(k.GetLastPrvek() == nullptr) << "no login for a refused device";

    d.Obj(0).MemStateState = 8;
    // Setting a state counts as a new order, so it clears the refusal that the query left alone.
    // The mask drops the 0x20 which the password change still adds.
    EXPECT_EQ(k.SetElementState(&d.dev, 1, true) & 1, 1);
    EXPECT_EQ(d.dev.CMDIState, stCMDILogin) << "back to off, then the login starts";
    EXPECT_EQ(k.GetLastPrvek(), &d.dev);
    EXPECT_EQ(k.LoginState, lsLoginHeslo);
}

TEST(TolkElementState, NoLoginForTransmitOnlyOrBusyKernelOrVirtualDevice) {
    ObjDevice d;
    ObjDevice other;
    other.dev.ID = 0x2A0099;
    TTOLKKernel k;
    // Gives the device a read to do; without work, a missing login would prove nothing.
    d.Obj(0).MemStateState = 1;
    d.dev.CMDIMode = cmdiTxOnly;
    EXPECT_EQ(k.GetElementState(&d.dev, true), 1);
    EXPECT_EQ(k.GetLastPrvek(), nullptr);
    d.dev.CMDIMode = cmdiNormal;
    // Occupies the kernel with another device, which the query must not push out.
    ASSERT_EQ(k.SetLastPrvek(&other.dev), 0);
    k.GetElementState(&d.dev, true);
    EXPECT_EQ(k.GetLastPrvek(), &other.dev);
    // The virtual device of the test name: no state is set and the result is 0, the same as for a
    // null device.
    d.dev.ArrayIdent = 1;
    EXPECT_EQ(k.SetElementState(&d.dev, 1, true), 0);
    EXPECT_EQ(k.SetElementState(nullptr, 1, true), 0);
}

// 3725.5 is 1 * 3600 + 2 * 60 + 5.5. A whole number of hours shows no decimal, while 5 and 65
// seconds do, and 0 is a bare digit.
TEST(TolkKernelTexts, TimesAndRetranslationIDs) {
    EXPECT_EQ(TTOLKKernel::FloatToTimeStr(3725.5), "1:02:05.5");
    EXPECT_EQ(TTOLKKernel::FloatToTimeStr(5), "5.0");
    EXPECT_EQ(TTOLKKernel::FloatToTimeStr(0), "0");
    EXPECT_EQ(TTOLKKernel::FloatToTimeStr(3600), "1:00:00");
    EXPECT_EQ(TTOLKKernel::FloatToTimeStr(65), "1:05.0");
    // With the low 16 bits at zero they are filled in from the second ID. In the next case they
    // are already set, so the ID comes back unchanged and the second one is ignored.
    EXPECT_EQ(TTOLKKernel::GetRetrID(0x420000, 0x123456), 0x425654);
    EXPECT_EQ(TTOLKKernel::GetRetrID(0x421234, 0x999999), 0x421234);
    EXPECT_EQ(TTOLKKernel::GetRetrID(0x400000, 0x123456), 0);
    // The address is shown without its low bits: 0x5654 appears as 0x5640, and 0x00E8 below as
    // 0xE0.
    EXPECT_EQ(TTOLKKernel::GetRetrIDText(0x425654), "RT2 0x5640 [2]");
    EXPECT_EQ(TTOLKKernel::GetRetrIDText(0x0100E8), "RT1 0xE0 [1]");
    EXPECT_EQ(TTOLKKernel::GetRetrIDText(0), "-");
    EXPECT_EQ(TTOLKKernel::IDToStr(0x2a0011), "2A0011");
}

TEST(TolkKernelTexts, StatusBarText) {
    ObjDevice d;
    TTOLKKernel k;
    std::string text;
    k.GetElementInfoString(nullptr, text, 3);
    EXPECT_EQ(text, "??");
    d.dev.CMDIState = stCMDILost;
    // The percentage is replies over sends, 3 of 4 = 75%, with the number of sends in brackets.
    d.dev.TraficOut = 4;
    d.dev.TraficIn = 3;
    k.GetElementInfoString(&d.dev, text, 1);
    // rfind with position 0 only matches at the very start, so this compares the beginning and
    // leaves the rest of the text open.
    EXPECT_EQ(text.rfind("ID: 2A0011,CS: Lost,HS: None,ES: ", 0), 0u) << text;
    EXPECT_NE(text.find(",Prenos: 75% (4)"), std::string::npos) << text;
    EXPECT_EQ(text.find(",LS: "), std::string::npos) << "the login state only for the session device";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
