/*
 * Runs whole sessions between the kernel and a simulated device that logs what it receives. A test
 * sets passwords and refusals on both sides, starts with Login or SendDbgCmd, lets time pass until
 * the kernel is idle, then compares the device log, the frames sent and the final element state.
 * In the frames, byte 0 is the length, byte 1 the type, bytes 7 and 8 the counter and byte 9 the
 * sub-command, so in hexadecimal text a byte starts at twice its number. The last test runs the
 * same login against a pseudo-terminal in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/model/radio_security.h"
#include "tests/core/radio/real_time_rig.h"
#include "tests/core/radio/session_rig.h"

namespace VORNA_UNITY_ID {

// Sessions with a simulated device behind the transceiver simulator: logins, fallbacks,
// refusals, silence, counters, keep-alive, logout, password change and routes.

namespace {

using Refusal = SimDeviceSession::Refusal;
using Log = std::vector<std::string>;

// Byte i of a frame given as hexadecimal text.
std::string ByteAt(const std::string& hex, size_t i) { return hex.size() >= 2 * i + 2 ? hex.substr(2 * i, 2) : ""; }

// Reduces each frame to its type byte, which shows the password step: 92 carries a password, 90
// does not. A frame too short to have a type gives an empty string, so it still counts in the
// comparison.
std::vector<std::string> Types(const std::vector<std::string>& frames) {
    std::vector<std::string> types;
    for (const auto& f : frames) types.push_back(ByteAt(f, 1));
    return types;
}

std::vector<std::string> Hex(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(TolkSession, LoginWithTheStoredPasswordThenKeepAliveAndLogout) {
    SessionRig t;
    t.device.EnableSession("secret");
    t.element.Heslo = "secret";
    ASSERT_TRUE(t.Open());

    EXPECT_EQ(t.kernel->Login(&t.element, true), 1);
    // The element is locked from the login until the session ends; the check for 0 below makes
    // sure the lock is given back.
    EXPECT_EQ(t.element.Lock, 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));

    EXPECT_EQ(t.device.session.log, (Log{"login", "keep-alive", "logout"}));
    const auto frames = t.device.Commands();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(Types(frames), Hex({"92", "92", "92"})) << "every frame carries the password";
    // Bytes 6 to 9: FF, the counter 0000 and sub-command 00. No counter is known before the first
    // reply.
    EXPECT_EQ(frames[0].substr(12, 8), "FF000000") << "login: counter 0, sub-command 0";
    EXPECT_EQ(frames[1].substr(14, 6), "123002") << "keep-alive with the login's counter";
    EXPECT_EQ(frames[2].substr(14, 6), "123101") << "logout with the counter after the keep-alive";
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
    EXPECT_EQ(t.element.HesloState, hsPass);
    EXPECT_EQ(t.element.Lock, 0);
    EXPECT_EQ(t.element.TraficOut, 3);
    EXPECT_EQ(t.element.TraficIn, 3);
    // Each reply raises the counter by one: 0x1230 for the login, 0x1231 for the keep-alive,
    // 0x1232 for the logout. A frame carries the counter of the reply before it.
    EXPECT_EQ(t.kernel->LastCMDI, 0x1232);
    EXPECT_EQ(t.changes, (std::vector<TCMDIState>{stCMDILogin, stCMDIConnect, stCMDIOff}));
    // No request was made, so ending the session must not report a result.
    EXPECT_TRUE(t.data.empty());
}

struct FallbackCase {
    const char* name;
    const char* devicePass;
    // Makes the device refuse whatever password arrives, even when the kernel tries the right one.
    bool refuseAll;
    const char* heslo;
    const char* hesloNew;
    const char* masterKey;
    Log log;
    std::vector<std::string> types;
    TCMDIState end;
    // The two fields after the session. A password that worked moves into Heslo and the replaced
    // one into HesloNew, so neither is lost.
    const char* hesloAfter;
    const char* hesloNewAfter;
    THesloState state;
};

class TolkLoginFallback : public testing::TestWithParam<FallbackCase> {};

// The kernel tries its passwords in a fixed order and stops at the first one accepted. The frame
// types show which step each login belongs to.
TEST_P(TolkLoginFallback, FollowsThePasswordSteps) {
    const FallbackCase& c = GetParam();
    SessionRig t;
    t.device.EnableSession(c.devicePass);
    if (c.refuseAll) t.device.session.refusal = Refusal::Password;
    t.element.Heslo = c.heslo;
    t.element.HesloNew = c.hesloNew;
    t.element.MasterKey = c.masterKey;
    ASSERT_TRUE(t.Open());

    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    EXPECT_EQ(t.device.session.log, c.log);
    EXPECT_EQ(Types(t.device.Commands()), c.types);
    EXPECT_EQ(t.element.CMDIState, c.end);
    EXPECT_EQ(t.element.Heslo, c.hesloAfter);
    EXPECT_EQ(t.element.HesloNew, c.hesloNewAfter);
    EXPECT_EQ(t.element.HesloState, c.state);
    EXPECT_TRUE(t.element.MasterKey.empty()) << "a malformed key is cleared, a used one too";
    // Only a session that ends in refusal reports a result; a login that worked had no request to
    // answer.
    if (c.end == stCMDIBadPass) {
        ASSERT_EQ(t.data.size(), 1u);
        EXPECT_EQ(t.data[0].result, -1);
    } else {
        EXPECT_TRUE(t.data.empty());
    }
}

// With a stored password, "EveryPasswordRefused" needs three logins: 92 for the stored one, then
// two without a password. With none stored, the first step falls away and two remain. In the
// malformed key the part after the dash has 11 digits instead of 12, so the master key step is
// skipped and the stored password goes first.
INSTANTIATE_TEST_SUITE_P(
    Steps, TolkLoginFallback,
    testing::Values(
        FallbackCase{"RefusedPasswordFallsToEmpty", "", false, "old", "", "",
                     Log{"login refused", "login", "keep-alive", "logout"}, Hex({"92", "90", "90", "90"}), stCMDIOff,
                     "", "old", hsClear},
        FallbackCase{"RefusedPasswordFallsToTheNewOne", "new", false, "old", "new", "",
                     Log{"login refused", "login", "keep-alive", "logout"}, Hex({"92", "92", "92", "92"}), stCMDIOff,
                     "new", "old", hsChange},
        FallbackCase{"EveryPasswordRefused", "", true, "old", "", "",
                     Log{"login refused", "login refused", "login refused"}, Hex({"92", "90", "90"}), stCMDIBadPass,
                     "old", "", hsNone},
        FallbackCase{"NoPasswordRefused", "x", false, "", "", "", Log{"login refused", "login refused"},
                     Hex({"90", "90"}), stCMDIBadPass, "", "", hsNone},
        FallbackCase{"MalformedMasterKeyIsClearedAndThePasswordUsed", "pw", false, "pw", "",
                     "00112233445566778899AABBCCDDEEFF-A1B2C3D4E5F", Log{"login", "keep-alive", "logout"},
                     Hex({"92", "92", "92"}), stCMDIOff, "pw", "", hsPass}),
    [](const auto& info) { return std::string(info.param.name); });

// 32 hexadecimal digits, 16 bytes on the air.
constexpr const char* kMasterKey = "00112233445566778899AABBCCDDEEFF";

TEST(TolkSession, MasterKeyOpensTheDeviceAndItsPasswordBecomesTheNewOne) {
    SessionRig t;
    t.device.EnableSession("forgotten");
    t.device.session.masterKey = kMasterKey;
    t.device.session.passwordAfterMasterKey = "A1B2C3D4E5F6";
    t.element.Heslo = "guess";
    // The part after the dash is the password the device will have once the key is accepted. It is
    // given in lower case here and ends up in Heslo in upper case.
    t.element.MasterKey = std::string(kMasterKey) + "-a1b2c3d4e5f6";
    ASSERT_TRUE(t.Open());

    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    EXPECT_EQ(t.device.session.log, (Log{"login refused", "master key", "keep-alive", "logout"}));
    const auto frames = t.device.Commands();
    ASSERT_EQ(frames.size(), 4u);
    // 0x19 = 25: nine bytes from the type to the sub-command, then the 16 bytes of the key.
    EXPECT_EQ(ByteAt(frames[1], 0) + ByteAt(frames[1], 1), "1990") << "length 25, no password";
    // Counter 0000 and sub-command 07, followed by nothing but the key; the password after the
    // dash is not sent.
    EXPECT_EQ(frames[1].substr(14), "000007" + std::string(kMasterKey));
    EXPECT_EQ(ByteAt(frames[2], 1), "92") << "the keep-alive carries the new password";
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
    EXPECT_EQ(t.element.Heslo, "A1B2C3D4E5F6");
    // The password that failed is kept as the other one, just as in the fallback to a new
    // password.
    EXPECT_EQ(t.element.HesloNew, "guess");
    EXPECT_EQ(t.element.HesloState, hsChange);
    EXPECT_TRUE(t.element.MasterKey.empty());
}

TEST(TolkSession, RefusedMasterKeyLeavesThePasswordOfTheProject) {
    SessionRig t;
    t.device.EnableSession("forgotten");
    // Differs from the key in the element, so this step is refused like the others and the kernel
    // goes on down the list.
    t.device.session.masterKey = "FFEEDDCCBBAA99887766554433221100";
    t.element.Heslo = "guess";
    t.element.MasterKey = std::string(kMasterKey) + "-A1B2C3D4E5F6";
    ASSERT_TRUE(t.Open());

    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    // Round brackets are needed: they make four equal entries, where braces would list the
    // elements themselves.
    EXPECT_EQ(t.device.session.log, Log(4, "login refused"));
    EXPECT_EQ(Types(t.device.Commands()), Hex({"92", "90", "90", "90"})) << "password, master key, empty, default";
    EXPECT_EQ(t.element.CMDIState, stCMDIBadPass);
    EXPECT_EQ(t.element.Heslo, "guess");
    // The password from the key text is kept as the new one although the key was refused, while
    // Heslo is left as it was.
    EXPECT_EQ(t.element.HesloNew, "A1B2C3D4E5F6");
}

struct SilenceCase {
    const char* name;
    const char* hesloNew;
    std::vector<std::string> types;
};

class TolkSilence : public testing::TestWithParam<SilenceCase> {};

// Silence gives no reason to change the password at once, so each step is sent three times before
// the next one starts.
TEST_P(TolkSilence, ThreeSendsPerLoginStepThenTheSessionIsLost) {
    SessionRig t;
    t.device.session.refusal = Refusal::Silent;
    t.element.Heslo = "old";
    t.element.HesloNew = GetParam().hesloNew;
    ASSERT_TRUE(t.Open());

    std::vector<TLoginState> states;
    // Notes the login step at the moment each frame reaches the device. Returning false lets the
    // device go on with its own handling, which here is to stay silent.
    t.device.AddBehaviour([&](SimRadioDevice&, RadioAir&, const SimRadioMessage&) {
        states.push_back(t.kernel->LoginState);
        return false;
    });
    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 20000));
    EXPECT_EQ(Types(t.device.Commands()), GetParam().types);
    // Protects the access to states[3] below, the first frame of the second step.
    ASSERT_GE(states.size(), 6u);
    EXPECT_EQ(states[3], t.element.HesloNew.empty() ? lsLogin3 : lsLoginHesloNew);
    EXPECT_EQ(states.back(), lsLogin3);
    EXPECT_EQ(t.element.CMDIState, stCMDILost);
    ASSERT_EQ(t.data.size(), 1u);
    EXPECT_EQ(t.data[0].result, -1);
    EXPECT_EQ(t.element.Lock, 0);
}

// Two steps of three sends make 6 frames; a new password adds a step and makes 9.
INSTANTIATE_TEST_SUITE_P(Counts, TolkSilence,
                         testing::Values(SilenceCase{"WithoutNewPassword", "", Hex({"92", "92", "92", "90", "90", "90"})},
                                         SilenceCase{"WithNewPassword", "new",
                                                     Hex({"92", "92", "92", "92", "92", "92", "90", "90", "90"})}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply counts only if its counter has moved on. One with the old counter must neither finish
// the command nor end the wait, so the keep-alive is sent a second time when the wait runs out.
TEST(TolkSession, RepeatedCounterIsIgnoredAndTheWaitGoesOn) {
    SessionRig t;
    bool staleSent = false;
    // The first keep-alive is answered with the counter of the login reply (a repeat).
    t.device.AddBehaviour([&](SimRadioDevice& d, RadioAir& air, const SimRadioMessage& m) {
        // Picks the first keep-alive (sub-command 2 in byte 9) once the device is logged in. The
        // size test comes first because it protects the reads of the frame bytes.
        if (staleSent || m.inner.size() < 10 || m.inner[9] != 2 || !d.session.loggedIn) return false;
        staleSent = true;
        // The device has not handled this keep-alive, so its counter is still the one from the
        // login reply.
        const uint16_t c = d.session.counter;
        d.Answer(air, m, {0x09, 0x91, m.inner[2], 0x2A, 0x00, 0x11, 0x02, uint8_t(c >> 8), uint8_t(c), 0x02});
        // Returning true marks the frame as handled, so it does not reach the device's own
        // handling and is missing from its log.
        return true;
    });
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->Login(&t.element, false), 1);
    ASSERT_TRUE(t.RunUntil([&] { return staleSent; }));
    t.Run(200);
    EXPECT_EQ(t.kernel->LoginState, lsConnect);
    EXPECT_EQ(t.kernel->LastCMDI, 0x1230) << "the repeat is not taken";
    EXPECT_GT(t.kernel->LastCMDReplyTime, 0) << "still waiting";
    // The repeat is still counted as a received frame: the login reply and this one make 2.
    EXPECT_EQ(t.element.TraficIn, 2);

    ASSERT_TRUE(t.RunUntil([&] { return t.kernel->LastCMDReplyTime == 0; }));
    EXPECT_EQ(t.kernel->LastCMDI, 0x1231);
    EXPECT_EQ(t.kernel->LastCMDAtt, 2) << "sent again after the wait; keep-alive replies keep the count";
    EXPECT_EQ(t.device.session.log, (Log{"login", "keep-alive"}));
    // Login was called without automatic logout, so the session would stay open and Idle would not
    // be reached.
    EXPECT_EQ(t.kernel->Logout(&t.element), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
}

struct RefusalCase {
    const char* name;
    Refusal refusal;
    TCMDIState end;
    const char* detail;
    // How many frames the device answers with the refusal before the kernel gives up.
    int replies;
};

class TolkRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(TolkRefusal, EndsTheSessionWithItsStateAndDetail) {
    const RefusalCase& c = GetParam();
    SessionRig t;
    t.device.session.refusal = c.refusal;
    t.device.session.detail = {0x01, 0x02, 0x03};
    ASSERT_TRUE(t.Open());
    // No Login call is made: the request opens the session itself, and it must come back with an
    // error when the login fails.
    t.kernel->SendDbgCmd(&t.element, 0x90, std::vector<uint8_t>{0x20, 0x21}, 2);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 40000));
    EXPECT_EQ(t.element.CMDIState, c.end);
    // How much of the three detail bytes is kept depends on the status: two for the locked device,
    // none for the open menu, all three for the missing base ID.
    EXPECT_EQ(t.element.CMDIErrDataGet(c.end), c.detail);
    EXPECT_EQ(static_cast<int>(t.device.session.log.size()), c.replies);
    ASSERT_EQ(t.data.size(), 1u);
    EXPECT_EQ(t.data[0].result, -1);
    EXPECT_EQ(t.data[0].payload, "2021") << "the request that was not sent";
}

// Locked and open menu end the session at the first reply. The missing base ID is given more
// tries, five when the reply carries a detail.
INSTANTIATE_TEST_SUITE_P(
    Statuses, TolkRefusal,
    testing::Values(RefusalCase{"Locked", Refusal::Locked, stCMDIDeviceLock, "0102", 1},
                    RefusalCase{"MenuOpen", Refusal::MenuOpen, stCMDIActiveMenu, "", 1},
                    RefusalCase{"NoBaseIdAfterFiveReplies", Refusal::NoBaseId, stCMDINoBaseID, "010203", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Replies are counted, not frames: five frames with four answers each reach the limit of twenty.
TEST(TolkSession, NoBaseIdWithoutDetailNeedsTwentyReplies) {
    SessionRig t;
    int frames = 0;
    // Every frame is answered four times with the no-base-ID status and no detail.
    t.device.AddBehaviour([&](SimRadioDevice&, RadioAir& air, const SimRadioMessage& m) {
        ++frames;
        for (int i = 0; i < 4; ++i)
            t.device.Answer(air, m, {0x0B, 0x91, m.inner[2], 0x2A, 0x00, 0x11, 0xF0, 0, 0, 0, 0, 0});
        return true;
    });
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 40000));
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(t.element.CMDIState, stCMDINoBaseID);
    EXPECT_EQ(t.element.CMDIErrDataGet(stCMDINoBaseID), "000000");
}

TEST(TolkSession, BusyReplyOnlyExtendsTheWait) {
    SessionRig t;
    t.device.session.refusal = Refusal::Busy;
    // Only the first login is answered as busy; the repeat is then accepted normally.
    t.device.session.refusalCount = 1;
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return !t.device.session.log.empty(); }));
    t.Run(50);
    // The running wait of 5455 grows by 100. The login step and the send count stay the same, so a
    // busy device does not use up its tries.
    EXPECT_EQ(t.kernel->LastCMDReplyTime, 5455 + 100);
    EXPECT_EQ(t.kernel->LoginState, lsLoginHeslo);
    EXPECT_EQ(t.element.CMDIState, stCMDILogin);
    EXPECT_EQ(t.kernel->LastCMDAtt, 1);

    // No resend before the extended wait is over.
    t.Run(5400);
    EXPECT_EQ(t.Sent().size(), 1u);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    EXPECT_EQ(t.device.session.log, (Log{"busy", "login", "keep-alive", "logout"}));
    const auto times = t.SentTimes();
    ASSERT_GE(times.size(), 2u);
    EXPECT_GT(times[1] - times[0], 5500u) << "the wait with its extension";
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
}

// The first keep-alive follows the login directly, the next two come about 20 and 40 seconds
// later, and the logout comes at about 50.
TEST(TolkSession, KeepAliveEveryTwentySecondsAndLogoutWhenTheHoldTimeIsOver) {
    SessionRig t;
    ASSERT_TRUE(t.Open());
    t.element.SetCMDIHoldTime(50000);
    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }, 60000));
    EXPECT_EQ(t.device.session.log, (Log{"login", "keep-alive", "keep-alive", "keep-alive", "logout"}));
    const auto times = t.SentTimes();
    ASSERT_EQ(times.size(), 5u);
    // Times are taken on the air: a frame can reach it one driver cycle (5 ms) later or
    // earlier than the one before, depending on when the pseudo-terminal delivers it.
    for (size_t i : {2u, 3u}) {
        EXPECT_GE(times[i] - times[i - 1], 20000u - 10u) << i;
        EXPECT_LE(times[i] - times[i - 1], 20300u) << i;
    }
    EXPECT_GE(times[4] - times[0], 49500u) << "held until the hold time";
}

TEST(TolkSession, WithoutAutoLogoutTheSessionStaysUntilLogout) {
    SessionRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->Login(&t.element, false), 1);
    // Long enough for the keep-alives near 0, 20 and 40 seconds, so three are expected and no
    // logout.
    t.Run(45000);
    EXPECT_EQ(t.kernel->LoginState, lsConnect);
    EXPECT_EQ(t.device.session.log, (Log{"login", "keep-alive", "keep-alive", "keep-alive"}));
    // A null element is refused and leaves the session open, so the call after it still has
    // something to close.
    EXPECT_EQ(t.kernel->Logout(nullptr), -1);
    EXPECT_EQ(t.kernel->Logout(&t.element), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    EXPECT_EQ(t.device.session.log.back(), "logout");
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
}

TEST(TolkSession, PasswordChangeIsSentAfterLoginAndTheNewPasswordLogsIn) {
    SessionRig t;
    t.device.EnableSession("old");
    ASSERT_TRUE(t.Open());
    // Bytes of an earlier request must not reach the frame.
    t.kernel->RqData.fill(0xEE);
    // Called without a session, so the change only waits in the element and is sent once the login
    // has worked.
    t.kernel->ChangePass(&t.element, "old", "new");
    ASSERT_EQ(t.kernel->Login(&t.element, true), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));

    EXPECT_EQ(t.device.session.log, (Log{"login", "password change", "login", "keep-alive", "logout"}));
    const std::string change = t.device.Commands()[1];
    // The text form of a password is not what goes on the air, so the expected bytes come from the
    // same conversion.
    TPassBytes expected{};
    PassTextToBytes("new", expected);
    EXPECT_EQ(ByteAt(change, 0) + ByteAt(change, 1), "1792") << "length 23 with the password";
    EXPECT_EQ(change.substr(18, 2), "04");
    // Bytes 10 to 15 hold the new password, right after sub-command 04 in byte 9.
    EXPECT_EQ(change.substr(20, 12), AirMessageHex(AirMessage(expected.begin(), expected.end())));
    EXPECT_EQ(change.substr(32), std::string(16, '0')) << "bytes 16-23";
    EXPECT_EQ(t.element.Heslo, "new");
    EXPECT_EQ(t.element.HesloNew, "old");
    EXPECT_EQ(t.element.HesloState, hsChange);
    // The request is cleared after the change; left set, it would count as pending work for the
    // device.
    EXPECT_FALSE(t.element.HesloRqSet);
    EXPECT_EQ(t.element.CMDIState, stCMDIOff);
}

TEST(TolkSession, FourRepeatersAndTheLengthLimit) {
    SessionRig t;
    const std::vector<int32_t> chain = {SessionRig::kInterface, 0x2B0001, 0x2B0002, 0x2B0003, 0x2B0004,
                                        SessionRig::kDevice};
    std::vector<std::unique_ptr<SimRadioDevice>> repeaters;
    for (size_t i = 1; i + 1 < chain.size(); ++i) {
        repeaters.push_back(std::make_unique<SimRadioDevice>(chain[i]));
        repeaters.back()->SetRepeater(true);
        t.air.Attach(*repeaters.back());
    }
    // Cuts every pair that is not adjacent in the chain. The interface cannot hear 0x2B0002, for
    // example, so a frame only arrives if it passes all four repeaters in order.
    for (size_t a = 0; a < chain.size(); ++a)
        for (size_t b = a + 2; b < chain.size(); ++b) t.air.SetRange(chain[a], chain[b], false);
    t.element.RID.SetRouteIDs(chain[1], chain[2], chain[3], chain[4]);
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(t.kernel->GetMaxMessageLen(&t.element), 32);

    // The largest request that fits: 24 data bytes and 8 other bytes make the 32 allowed. The
    // values rise from 0x20, so a lost or swapped byte would show in the reply.
    std::vector<uint8_t> payload(24);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(0x20 + i);
    ASSERT_EQ(t.kernel->SendDbgCmd(&t.element, 0x90, payload, 24), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
    EXPECT_EQ(t.device.session.log, (Log{"login", "request", "logout"}));
    ASSERT_EQ(t.data.size(), 1u);
    EXPECT_EQ(t.data[0].result, 0);
    EXPECT_EQ(t.data[0].payload, AirMessageHex(payload));
    EXPECT_EQ(ByteAt(t.Sent()[1], 0), "2D") << "the longest frame: 32 bytes and 13 of the route";

    payload.push_back(0x38);
    // Forgets the frames of the first session, so the count below covers the second login only.
    t.air.ClearRecords();
    // Accepting the request does not mean that it fits: one byte too many still returns 1 and
    // opens a session, and the length is checked when it is to be sent.
    ASSERT_EQ(t.kernel->SendDbgCmd(&t.element, 0x90, payload, 25), 1);
    t.Run(3000);
    EXPECT_EQ(t.device.session.log.back(), "login") << "the request was not sent";
    EXPECT_EQ(t.Sent().size(), 1u);
    EXPECT_EQ(t.kernel->LoginState, lsConnect);
    // As the request is never sent, it does not finish by itself, and the session has to be closed
    // with Logout.
    EXPECT_EQ(t.kernel->RqMsgType, 0x90) << "the request stays";
    EXPECT_EQ(t.kernel->Logout(&t.element), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.Idle(); }));
}

TEST(TolkSession, LostSessionIsReloggedAfterThreeSends) {
    SessionRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->Login(&t.element, false), 1);
    // Waits for the login and the first keep-alive, so the silence hits an open session and not
    // its start.
    ASSERT_TRUE(t.RunUntil([&] { return t.device.session.log.size() == 2; }));
    t.device.session.refusal = Refusal::Silent;
    // Exactly the three sends of one command; with more, the new login would meet silence too.
    t.device.session.refusalCount = 3;
    t.Run(25000);
    EXPECT_EQ(t.device.session.log,
              (Log{"login", "keep-alive", "silent", "silent", "silent", "login", "keep-alive"}));
    EXPECT_EQ(t.kernel->LoginState, lsConnect);
    EXPECT_EQ(t.element.CMDIState, stCMDIConnect);
}

TEST(TolkSession, PasswordRefusedInTheSessionLogsInAgain) {
    SessionRig t;
    ASSERT_TRUE(t.Open());
    ASSERT_EQ(t.kernel->Login(&t.element, false), 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.device.session.log.size() == 2; }));
    t.device.session.loggedIn = false;  // the device has ended the session on its side
    // Drops the changes of the first login, leaving those of the repeated one. They show that the
    // state goes straight back to login, without passing through off or lost.
    t.changes.clear();
    t.Run(21000);
    EXPECT_EQ(t.device.session.log, (Log{"login", "keep-alive", "login refused", "login", "keep-alive"}));
    EXPECT_EQ(t.changes, (std::vector<TCMDIState>{stCMDILogin, stCMDIConnect}));
    EXPECT_EQ(t.kernel->LoginState, lsConnect);
}

}  // namespace

namespace {

// The same exchange as in the first test, but with real clocks, a driver and a pseudo-terminal.
// The test plays the owner and calls the timers of the three kernels itself.
TEST(TolkSessionOnTheDriverThread, LoginKeepAliveAndLogoutInRealTime) {
    RealTimeContext realTime;

    TransceiverLink link(TransceiverLink::Kind::Pty);
    ASSERT_TRUE(link.Valid());
    link.sim.SetIdentity(8, 0x40, SessionRig::kInterface);
    RadioAir air;
    AirTransceiver radio(link.sim, air, SessionRig::kInterface);
    SimRadioDevice device(SessionRig::kDevice);
    device.EnableSession("secret");
    air.Attach(device);
    link.StartBackground();
    {
        TRF868ComKernel com;
        // The pump holds a plain pointer to a local object, so it is reset to null before the
        // block ends.
        realTime.pump->kernel = &com;
        com.SetSetupString(link.SetupString());
        TRF868SnifferKernel sniffer(&com);
        TTOLKKernel kernel;
        // Joins the two kernels: received messages go from the sniffer to the session kernel, and
        // its commands go back on the next line. Both functions refer to locals and must not
        // outlive this block.
        sniffer.OnRMMessage = [&](TRF868SnifferKernel& s, TTOLKMessage* m) { kernel.ProcessMsg(&s, m); };
        kernel.RMSendCmd = [&](TTOLKMessage* m) { return sniffer.RMSendCmd(m); };
        TTOLKElement element;
        element.Platny = true;
        element.ArrayIdent = 2;
        element.ID = SessionRig::kDevice;
        element.Heslo = "secret";

        // The owner's timers: 10 ms for the two kernels, the session clock at its interval.
        const auto runUntil = [&](auto done, int limitMs) {
            const uint32_t start = Ctx().clock().TickMs();
            uint32_t lastFast = start, lastSession = start;
            // Ends when the condition holds or the time limit has passed, so a stuck session fails
            // the test and does not hang it.
            while (!done() && TickElapsed(Ctx().clock().TickMs(), start) < static_cast<uint32_t>(limitMs)) {
                const uint32_t now = Ctx().clock().TickMs();
                if (TickElapsed(now, lastFast) >= 10) {
                    lastFast = now;
                    com.AutomatTimerTimer();
                    sniffer.RxTimerTimer();
                }
                // The interval is read again on each pass, so a change made by the kernel takes
                // effect at once.
                if (TickElapsed(now, lastSession) >= static_cast<uint32_t>(kernel.ProcessTimer.Interval)) {
                    lastSession = now;
                    kernel.ProcessTimerTimer();
                }
                air.Poll(now);
                radio.KeepTime(now);
                // Shorter than the 10 ms step, so a pause costs little accuracy, yet the other
                // threads get time to run.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Asks once more, which tells a finished run from one that hit the limit.
            return done();
        };
        ASSERT_GT(sniffer.ComOpen(false), 0);
        // The interface ID is learned from the transceiver after opening, and the login starts
        // only when it is known.
        ASSERT_TRUE(runUntil([] { return Ctx().RFInterfaceDevID == SessionRig::kInterface; }, 5000));
        ASSERT_EQ(kernel.Login(&element, true), 1);
        // The kernel lets go of the element when the session is over, so a null pointer marks the
        // end.
        EXPECT_TRUE(runUntil([&] { return kernel.GetLastPrvek() == nullptr; }, 10000));
        EXPECT_EQ(device.session.log, (Log{"login", "keep-alive", "logout"}));
        EXPECT_EQ(element.CMDIState, stCMDIOff);
        EXPECT_EQ(element.HesloState, hsPass);
        EXPECT_EQ(element.TraficIn, 3);
        // Closes the port while both kernels still exist, before the pointers to them are cleared.
        com.Close();
        realTime.pump->kernel = nullptr;
        // The session kernel was declared last and is destroyed first, so the sniffer must not
        // keep a command message beyond this point.
        sniffer.pRMCmdMsg = nullptr;
    }
    link.StopBackground();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
