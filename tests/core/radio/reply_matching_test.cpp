#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/radio/element_work.h"
#include "tests/core/radio/session_devices.h"
#include "tests/core/radio/session_rig.h"

namespace VORNA_UNITY_ID {

// Copies of replies that come late, and replies that belong to no frame, on the road from the
// session kernel through the message layer to a simulated device: whatever the air does, a
// reply answers only the frame it belongs to, and only a frame the interface has already put
// on the air. A reply taken for the wrong frame stops that frame's watch, so the session
// waits its whole reply time (more than 5 s) before it sends again: the time of a reading
// shows it.

namespace {

constexpr int kMemories = 9;

uint16_t CounterOf(const TTOLKMessage& msg) { return static_cast<uint16_t>(msg.MsgData[7] << 8 | msg.MsgData[8]); }

// A session rig reading the memories of its device (no password, so frames go unsecured)
// that checks every reply the message layer matches to the pending frame.
struct MatchRig {
    SessionRig t;
    SessionDevices network;
    // Frames the session kernel handed to the message layer.
    size_t handed = 0;
    // Matched replies whose frame was not yet on the air, or which carry the counter of
    // another frame.
    std::vector<std::string> wrongMatches;
    size_t matched = 0;
    // States of the pending frame when a reply came that answers none.
    std::set<int32_t> strayMet;

    MatchRig() {
        t.dataAnswer = -1;
        network.Add(t, 5, 2);
        t.kernel->RMSendCmd = [this](TTOLKMessage* m) {
            ++handed;
            return t.sniffer->RMSendCmd(m);
        };
        t.sniffer->OnRMMessage = [this](TRF868SnifferKernel& s, TTOLKMessage* m) {
            if (m != s.pRMCmdMsg && m->DecodeState == kMsgReplied) Check(*s.pRMCmdMsg, *m);
            if (m != s.pRMCmdMsg && (m->MsgType & 0x01) && m->DecodeState == 0 && s.pRMCmdMsg)
                strayMet.insert(s.pRMCmdMsg->DecodeState);
            t.kernel->ProcessMsg(&s, m);
        };
    }

    void Check(const TTOLKMessage& cmd, const TTOLKMessage& reply) {
        ++matched;
        const uint16_t sent = CounterOf(cmd);
        const bool login = (cmd.MsgType & 0xFC) == 0x90 && sent == 0;
        const bool logout = (cmd.MsgType & 0xFC) == 0x90 && cmd.MsgData[9] == 1;
        const bool counted = login || logout || reply.MsgData[6] >= 0xC0 || CounterOf(reply) == sent + 1;
        if (t.Sent().size() < handed || !counted)
            wrongMatches.push_back(std::string(reply.RAWData) + " for " + std::string(cmd.RAWData) + " (" +
                                   std::to_string(t.Sent().size()) + " frames on the air of " +
                                   std::to_string(handed) + ")");
    }

    // Reads memories 0..8 as Read all does; the simulated time it took.
    uint32_t ReadAll() {
        EXPECT_TRUE(t.Open());
        const uint32_t start = TestCtx().clock->TickMs();
        t.kernel->SetElementState(&t.element, 1, true);
        EXPECT_TRUE(t.RunUntil([&] { return t.Idle(); }, 120000));
        return TestCtx().clock->TickMs() - start;
    }
    int Resends() const {
        const auto& log = t.device.session.log;
        return static_cast<int>(std::count(log.begin(), log.end(), "repeat"));
    }
};

// A frame the device answers with a copy of its reply that carries the counter of the frame
// (as a late copy of the reply before does), and the real reply lost.
void AnswerOnceWithTheFramesOwnCounter(SimRadioDevice& device, int frame) {
    auto seen = std::make_shared<int>(0);
    device.AddBehaviour([seen, frame](SimRadioDevice& d, RadioAir& air, const SimRadioMessage& msg) {
        if (msg.type != 0x98 || !d.IsForMe(msg) || ++*seen != frame) return false;
        AirMessage reply = d.Plain(msg);
        reply[1] = static_cast<uint8_t>(msg.type | 0x01);
        reply[6] = 0;
        d.Answer(air, msg, reply);
        d.session.dropAnswers = 1;
        return false;
    });
}

struct FaultCase {
    const char* name;
    // How late the device hears the frames (the air's delay of every transmission that no
    // fault takes, so not of the device's duplicated answers).
    uint32_t airDelayMs;
    // Duplicates every transmission of the device, the second copy this much later; -1 none.
    int duplicateLagMs;
    bool wrongCounter;
    int resends;
    // The state of the pending frame that a stray reply must have met.
    int32_t met;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class ReplyMatching : public testing::TestWithParam<FaultCase> {};

TEST_P(ReplyMatching, AnswersOnlyTheFrameOnTheAirItBelongsTo) {
    const FaultCase& c = GetParam();
    uint32_t clean = 0;
    {
        MatchRig r;
        r.t.air.SetDelay(c.airDelayMs);
        clean = r.ReadAll();
        ASSERT_GT(r.matched, 0u);
    }
    MatchRig r;
    r.t.air.SetDelay(c.airDelayMs);
    if (c.duplicateLagMs >= 0)
        r.t.air.AddFault({AirFault::Kind::Duplicate, SessionRig::kDevice, 1000, static_cast<uint32_t>(c.duplicateLagMs)});
    if (c.wrongCounter) AnswerOnceWithTheFramesOwnCounter(r.t.device, 5);
    const uint32_t took = r.ReadAll();

    for (int id = 0; id < kMemories; ++id) {
        EXPECT_EQ(r.t.element.GetMemP(id)->State, 8) << "memory " << id;
        EXPECT_EQ(r.t.element.GetMemP(id)->Mem, r.t.device.memory.mems[static_cast<size_t>(id)]->bytes) << "memory " << id;
    }
    EXPECT_EQ(r.wrongMatches, std::vector<std::string>{});
    EXPECT_EQ(r.Resends(), c.resends);
    // A frame taken as answered by a wrong reply costs the whole reply time (5455 ms); a lost
    // reply found out by the message layer costs about 0.4 s.
    EXPECT_LT(took, clean + 1000) << "clean reading " << clean << " ms";
    EXPECT_TRUE(r.strayMet.contains(c.met)) << "no stray reply met a frame in state " << c.met;
}

INSTANTIATE_TEST_SUITE_P(
    AirFaults, ReplyMatching,
    testing::Values(FaultCase{"duplicate at once", 0, 0, false, 0, kMsgToSend},
                    FaultCase{"duplicate a tick late", 0, 10, false, 0, kMsgToSend},
                    FaultCase{"duplicate after the next request went out", 40, 40, false, 0, kMsgSent},
                    FaultCase{"reply with the counter of its frame, the real one lost", 0, -1, true, 1, kMsgSent}),
    [](const testing::TestParamInfo<FaultCase>& info) {
        std::string name;
        bool upper = true;
        for (const char ch : std::string(info.param.name)) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        }
        return name;
    });

}  // namespace

}  // namespace VORNA_UNITY_ID
