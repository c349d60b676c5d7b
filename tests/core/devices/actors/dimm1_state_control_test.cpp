// The channels' state and manual control of the first-generation dimmer setup without its
// controls: the set-level command 0x21, reads that never drop a waiting command, the DALI
// addressing of a gateway channel with its rolling status requests, the level and status texts of
// the first generation, and that nothing is sent offline. The session kernel is played by the
// test on the manual clock.
#include "core/devices/dimm_state_control.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/actors/dimm1_setup_model.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/actors/dimm_kernel_answer.h"
#include "tests/core/devices/actors/dimm1_setup_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Plays both sides of a session: Open connects a device to the model and the control, a test
// queues something through the control, KernelAnswers supplies the reply the kernel would bring,
// and Tick lets the control react to it. The queue is observed through each object's CMD bytes and
// MemStateState, where 64 is a waiting command, 1 a requested read and 8 a finished exchange.
class Dimm1StateControlTest : public Dimm1SetupTest {
protected:
    // The model is loaded before the control, which works on that model. Calling Open again moves
    // the fixture to another device.
    void Open(TTOLKElementDimm1& e, bool online = true) {
        element = &e;
        model.Load(e, online, 0);
        control.Load(false);
    }
    TTOLKObject& Obj(int index) { return *element->ObjectOfIndex(index); }
    void KernelAnswers(int channel, Bytes state) { DimmKernelAnswers(Obj(channel), std::move(state)); }
    // Time passes only here, so the clock is moved before the poll and no test has to sleep.
    void Tick() {
        TestCtx().clock->Advance(1001);
        control.Poll();
    }
    // Expected texts are looked up by key in the loaded language, so rewording a translation does
    // not break the tests.
    std::string Key(const char* key) const { return LngText(nullptr, key); }

    // Not owned: the test holds the device and must keep it alive for as long as the control is
    // used after Open.
    TTOLKElementDimm1* element = nullptr;
    // Must stay declared before the control, which is constructed with a reference to it; members
    // are built in this order and destroyed in reverse.
    TDimm1SetupModel model;
    TDimmStateControl control{model};
};

TEST_F(Dimm1StateControlTest, ApplySendsLevelsWith0x21AndPollsUntilTheLevelStands) {
    auto e = Device(0x250010, {Dimmer(), Dimmer(), Dimmer()});
    Open(*e);
    // The first command byte counts the bytes that follow, here three. Levels are in half percent,
    // so 75 is 37.5 %, and the last byte equals the ramp byte 0x33 of the Dimmer() configuration.
    ASSERT_TRUE(control.GoUp(2, 75));
    EXPECT_EQ(Obj(2).CMD, (Bytes{3, 0x21, 75, 0x33}));
    EXPECT_EQ(Obj(2).MemStateState, 64);
    EXPECT_EQ(control.Channel(2).StateInit, 1);
    EXPECT_EQ(control.Channel(2).ReadStateStable, 0);
    EXPECT_EQ(control.Channel(2).ReadStateLastLevel, 75);
    EXPECT_TRUE(Obj(0).CMD.empty());
    EXPECT_EQ(Obj(0).MemStateState, 0) << "nothing else is touched";

    // The first poll comes as soon as the command is done; the level still ramps, then stands.
    KernelAnswers(2, {0x01, 40, 0, 0, 0});
    control.Poll();
    EXPECT_EQ(Obj(2).MemStateState, 1) << "polled at once after the command";
    // The first 75 differs from the 40 read before it and so does not count as stable; the second
    // and third do. After the third answer no new read is requested and the state stays at 8.
    for (const uint8_t level : {75, 75, 75}) {
        KernelAnswers(2, {0x00, level, 0, 0, 0});
        Tick();
    }
    EXPECT_EQ(Obj(2).MemStateState, 8) << "two readings equal to the one before end the polling";
    EXPECT_EQ(control.Channel(2).StateInit, 0) << "the bar follows the settled level once";
    Tick();
    EXPECT_EQ(Obj(2).MemStateState, 8);
}

TEST_F(Dimm1StateControlTest, ReadsNeverDropAWaitingCommandAndReadAllTakesTheEnabledChannels) {
    auto e = Device(0x250010, {Dimmer(), Dimmer(0x00), Dimmer()});
    Open(*e);
    ASSERT_TRUE(control.GoUp(0, 100));
    // The read is accepted, but the state must stay at 64 with the same CMD bytes. Replacing it
    // with a read request would lose the level the user has just set.
    ASSERT_TRUE(control.ReadState(0));
    EXPECT_EQ(Obj(0).MemStateState, 64) << "the command waits and is read after it is sent";
    EXPECT_EQ(Obj(0).CMD, (Bytes{3, 0x21, 100, 0x33}));

    Obj(2).MemStateState = 32;  // queued by the kernel
    control.ReadAll(true);
    EXPECT_EQ(Obj(0).MemStateState, 64);
    EXPECT_EQ(Obj(1).MemStateState, 0) << "disabled";
    EXPECT_EQ(Obj(2).MemStateState, 32);
    // Once the exchange is finished a read may be requested. The stable count starts at 1 here,
    // against 0 after a command, because no ramp is expected and a single unchanged reading is
    // enough.
    Obj(2).MemStateState = 8;
    control.ReadAll(true);
    EXPECT_EQ(Obj(2).MemStateState, 1);
    EXPECT_EQ(control.Channel(2).ReadStateStable, 1) << "one unchanged reading ends a read";
}

TEST_F(Dimm1StateControlTest, OfflineNothingIsSentOrEnabled) {
    auto e = Gateway();
    Open(*e, false);
    // Yes is prepared as the answer so that an addressing wrongly allowed offline would go through
    // and be noticed. The empty message list at the end shows that the question is not even asked.
    TestCtx().messages->answers = {mrYes};
    EXPECT_FALSE(control.GoUp(0, 100));
    EXPECT_FALSE(control.ReadState(0));
    control.ReadAll(true);
    EXPECT_FALSE(control.DaliAdresaButtonClick(0));
    control.Poll();
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(Obj(n).CMD.empty()) << n;
        EXPECT_EQ(Obj(n).MemStateState, 0) << n;
        EXPECT_FALSE(control.ControlsEnabled(n)) << n;
        EXPECT_FALSE(control.DaliAdresaButtonEnabled(n)) << n;
    }
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(Dimm1StateControlTest, AddressingAChannelsGearCountsItsStatusRequestsFromTheOpening) {
    auto e = Gateway();
    Open(*e);
    RecordingMessagePort& messages = *TestCtx().messages;
    // No and Cancel must both stop before anything is queued. The two recorded messages are then
    // used to check the caption, the buttons and that the %D placeholder has been filled in.
    for (const int answer : {mrNo, mrCancel}) {
        messages.answers = {answer};
        EXPECT_FALSE(control.DaliAdresaButtonClick(1));
        EXPECT_TRUE(Obj(1).CMD.empty()) << "only Yes goes on";
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, MainWindowCaption());
    EXPECT_EQ(messages.shown[0].buttons, mbtYes | mbtNo | mbtCancel);
    EXPECT_EQ(messages.shown[0].text.find("%D"), std::string::npos) << messages.shown[0].text;

    messages.shown.clear();
    messages.answers = {mrYes};
    ASSERT_TRUE(control.DaliAdresaButtonClick(2));
    EXPECT_EQ(Obj(2).CMD, (Bytes{4, 0xFE, 0x92, 0xB4, 0x80})) << "the third channel";
    EXPECT_EQ(Obj(2).MemStateState, 64);
    EXPECT_EQ(messages.shown.size(), 1u) << "no controller, no warning";
    EXPECT_FALSE(control.DaliAdresaButtonEnabled(2));
    EXPECT_FALSE(control.DaliAdresaButtonEnabled(0)) << "one addressing at a time";

    // Running replies keep it going with the rolling status request; the progress is the hint.
    std::vector<int> counters;
    // Seventeen running replies take the counter past its end: it goes from 1 to 15, then to 0 and
    // 1, so it stays within four bits. The last reply carries 17 in its final byte, and the hint
    // shows it in hexadecimal as 11.
    for (int i = 0; i < 17; ++i) {
        KernelAnswers(2, {0x10, 0, 0x80, 0xFF, static_cast<uint8_t>(i + 1)});
        Tick();
        ASSERT_EQ(Obj(2).CMD.size(), 5u);
        EXPECT_EQ(Obj(2).CMD[0], 4);
        EXPECT_EQ(Obj(2).CMD[1], 0xFE);
        counters.push_back(Obj(2).CMD[2]);
        EXPECT_EQ(Obj(2).MemStateState, 64);
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1}));
    EXPECT_EQ(control.DaliAdresaButtonHint(2, "idle"), "11");
    // The third state byte is 0xA0 instead of the 0x80 of a running reply. That ends the watch,
    // brings back the idle hint given by the caller and frees the button for the next addressing.
    KernelAnswers(2, {0x10, 0, 0xA0, 0x03, 0x04});
    Tick();
    EXPECT_EQ(control.DaliAdresace, -1) << "a reply other than running ends it";
    EXPECT_EQ(control.DaliAdresaButtonHint(2, "idle"), "idle");
    EXPECT_TRUE(control.DaliAdresaButtonEnabled(2));

    // A new addressing goes on counting; reading the channel by hand ends the watch.
    messages.answers = {mrYes};
    // The counter is not reset between addressings: the last request carried 1, so the first one
    // for channel 0 carries 2.
    ASSERT_TRUE(control.DaliAdresaButtonClick(0));
    KernelAnswers(0, {0x10, 0, 0x80, 0xFF, 1});
    Tick();
    EXPECT_EQ(Obj(0).CMD, (Bytes{4, 0xFE, 0x02, 0, 0}));
    KernelAnswers(0, {0x10, 0, 0x80, 0xFF, 2});
    // The waiting reply still says running, so it is the manual read, not the reply, that ends the
    // watch.
    ASSERT_TRUE(control.ReadState(0));
    EXPECT_EQ(control.DaliAdresace, -1);
}

TEST_F(Dimm1StateControlTest, LevelAndStatusTextsOfTheFirstGeneration) {
    const std::string red = "red", hot = "hot", window = "window";
    struct Case {
        const char* what;
        Bytes config;
        Bytes state;
        std::string level;
        std::string status;  // empty: hidden
        bool caption;
        const char* colour;
    };
    // While identifying, the two percentages come from the last two state bytes: 20 gives 10.0 %
    // and 40 gives 20.0 %. The level text also shows 10.0 %, although the level byte itself is 0.
    const std::string ident = Key("Dimm/State/Status7Ident") + " (10.0 %/20.0 %) ";
    const Case cases[] = {
        {"short state", Dimmer(), {0x00, 100, 0}, "? %", "?", true, ""},
        {"dimmer at rest", Dimmer(), {0x00, 75, 0, 0, 0}, "37.5 %", "", false, ""},
        {"dimmer identifying", Dimmer(), {0x07, 0, 0, 20, 40}, "10.0 %", ident, false, "window"},
        {"full level", Dimmer(), {0x00, 200, 0, 0, 0}, "100.0 %", "", false, ""},
        {"DALI driver error", Dali(), {0x09, 10, 0, 0, 0}, "5.0 %", Key("Dimm/State/StatusErrD2Driver"), true, "red"},
        {"DALI running", Dali(), {0x01, 10, 0, 0, 0}, "5.0 %", Key("Dimm/State/StatusRun"), true, "hot"},
        {"DALI OK", Dali(), {0x00, 10, 0, 0, 0}, "5.0 %", Key("Dimm/State/StatusOK"), true, "hot"},
        {"DALI locked", Dali(), {0x06, 10, 0, 0, 0}, "5.0 %", Key("Dimm/State/StatusErrD2Locked"), true, "red"},
        {"DALI curve bit is no colour", {0x04, 0x80, 0x80, 0x22, 0, 0, 0}, {0x00, 120, 0, 0, 0}, "60.0 %",
         Key("Dimm/State/StatusOK"), true, "hot"},
        {"controller error bit", {0x05, 0x80, 0, 0x22, 0, 0, 0}, {0x0A, 0, 0, 0, 0}, "0.0 %", Key("Dimm/State/StatusErr"),
         true, "red"},
        {"controller OK without diagnostics open", {0x05, 0x80, 0, 0x22, 0, 0, 0}, {0x00, 0, 0, 0, 55}, "0.0 %",
         Key("Dimm/State/StatusOK"), true, "hot"},
    };
    Ctx().appModeFlags.BetaFcn = true;  // no voltage texts on the first generation
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Device(0x290010, {c.config});
        e->ObjectOfIndex(0)->MemState = c.state;
        e->ObjectOfIndex(0)->MemStateTime = 45000.5;
        // Each row has its own device, which is destroyed at the end of its pass, so Open must
        // point the fixture at the new one before the view is built. The state is already in the
        // object, so no poll is needed.
        Open(*e);
        const TDimmStateGroupView v = control.GroupView(0, 0, false, false);
        EXPECT_FALSE(v.Colour);
        EXPECT_EQ(v.ColourKind, 0);
        EXPECT_EQ(v.ValueText, c.level);
        // A state of three bytes is too short to use: the level reads "? %" and no status exists
        // to compare. The question mark in the status column only marks this row.
        if (c.status == "?") {
            EXPECT_FALSE(v.HasState);
            continue;
        }
        EXPECT_EQ(v.StatusVisible, !c.status.empty());
        if (c.status.empty()) continue;
        EXPECT_EQ(v.StatusText, c.status);
        EXPECT_EQ(v.StatusCaptionVisible, c.caption);
        // Turns the colour into the table's words; any value other than Error and Highlight counts
        // as window.
        const std::string colour = v.StatusColour == TDimmStatusColour::Error       ? red
                                   : v.StatusColour == TDimmStatusColour::Highlight ? hot
                                                                                    : window;
        EXPECT_EQ(colour, c.colour);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
