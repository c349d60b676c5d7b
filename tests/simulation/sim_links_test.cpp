// The simulated installation obeys the links written into its receivers: each function the
// relay, shutter and dimmer link editors offer, written by the program's editor and the push
// button's own condition panel, then pressed on the simulated air, gives the output state its
// text promises; a link that is not for the press changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actors/dimm_sens_model.h"
#include "core/devices/actors/relay_sens_model.h"
#include "core/devices/actors/shutter_sens_model.h"
#include "core/devices/transmitter_element.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/simulation/installation_file.h"
#include "tests/simulation/sim_console.h"
#include "tests/simulation/sim_installation.h"

namespace {

constexpr int32_t kButton = 0x400001;
constexpr int32_t kOtherButton = 0x410002;
constexpr int32_t kRelay = 0x2F0012;
constexpr int32_t kShutter = 0x240001;
constexpr int32_t kDimmer = 0x3A0001;

const char* const kRoom =
    "400001 Button4 direct rssi=-52\n"
    "410002 Button4 direct rssi=-58\n"
    "2F0012 Relay8  direct rssi=-48\n"
    "240001 Roll6   direct rssi=-55\n"
    "3A0001 Dimm1   direct rssi=-61\n";

// The buttons of the four-button transmitter as masks of a condition and of a press.
constexpr uint8_t kTopLeft = 0x08, kBottomLeft = 0x04, kTopRight = 0x02, kBottomRight = 0x01;

// What an editor does to a record: chooses the action and its values, the outputs and OK.
using Editor = std::function<void(TTOLKElement& receiver, TTOLKTxRec& record, int32_t inputKinds, int32_t presses)>;

// The installation stepped on its own time, and the program's own elements of its devices.
class LinkedRoom : public testing::Test {
protected:
    void SetUp() override { Fresh(); }

    // The installation as built, every output off and every link memory empty.
    void Fresh() {
        sim.reset();
        elements.clear();
        ASSERT_NE(LoadLngFile(kLngCodeEnglish), 0) << "the program's texts name the buttons";
        InstallationPlan plan;
        std::string error;
        ASSERT_TRUE(ParseInstallation(kRoom, plan, error)) << error;
        sim = SimInstallation::Create(plan, {0, false}, error);
        ASSERT_NE(sim, nullptr) << error;
        for (const int32_t id : {kButton, kOtherButton, kRelay, kShutter, kDimmer}) {
            elements.push_back(TTOLKInitElement::NewElement(id, 0));
            ASSERT_NE(elements.back(), nullptr);
        }
    }

    TTOLKElement& Element(int32_t id) {
        for (const auto& e : elements)
            if (e->ID == id) return *e;
        throw std::runtime_error("no element");
    }

    // A link of `receiver`'s channel 1 from `transmitter`'s buttons `condition`, as the program
    // makes it: a new record, the condition ticked in the transmitter's panel, the editor's OK;
    // its 16 bytes.
    std::vector<uint8_t> MakeLink(int32_t receiver, uint8_t condition, const Editor& edit, int32_t transmitter = kButton) {
        TTOLKElement& rx = Element(receiver);
        TTOLKElement& tx = Element(transmitter);
        TTOLKObject* input = tx.ObjectOfIndex(0);
        TTOLKTxRec* record = rx.NewSens(rx.ObjectOfIndex(0), input);
        EXPECT_NE(record, nullptr);
        if (!record) return {};
        auto* family = dynamic_cast<TTOLKTransmitterElement*>(&tx);
        const std::optional<TTxChannelSens> sens = family ? family->ChannelSens(input) : std::nullopt;
        EXPECT_TRUE(sens.has_value());
        if (!sens) return {};
        TUniSensGrafika panel(input, record, TSensHost{600, 120, 96, {}});
        panel.SetSensType(static_cast<int32_t>(sens->SensType), sens->LngPath);
        panel.Show(0);
        const std::array<std::pair<uint8_t, TSensControl>, 4> boxes = {{{kTopLeft, TSensControl::BSOn1Box},
                                                                        {kBottomLeft, TSensControl::BSOff1Box},
                                                                        {kTopRight, TSensControl::BSOn2Box},
                                                                        {kBottomRight, TSensControl::BSOff2Box}}};
        for (const auto& [mask, box] : boxes) {
            panel.Control(box).Checked = (condition & mask) != 0;
            panel.ControlChanged(box);
        }
        panel.TxRecUpdate(nullptr, nullptr);
        edit(rx, *record, panel.SensUniType, panel.SensBtn);
        std::vector<uint8_t> bytes(record->Data(), record->Data() + 16);
        rx.DeleteSens(record, true, false, false);
        return bytes;
    }

    void Put(int32_t receiver, int32_t address, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(bytes.size(), 16u);
        ASSERT_TRUE(sim->PutMemory(receiver, 7, static_cast<size_t>(address), bytes));
    }

    void Press(uint8_t buttons, int32_t transmitter = kButton) {
        const std::string answer = sim->Press(transmitter, static_cast<uint8_t>(0x10 | buttons));
        EXPECT_EQ(answer.rfind("ok: pressed", 0), 0u) << answer;
    }
    // A message without buttons: the buttons let go.
    void LetGo() { sim->Press(kButton, 0x10); }

    void Advance(uint32_t ms) {
        for (uint32_t end = now + ms; now < end; now += 10) sim->Step(now);
    }
    // Channel 1 of a receiver as "state" shows it.
    std::string Channel1(int32_t receiver) {
        const std::vector<std::string> lines = sim->State(receiver);
        return lines.size() > 1 ? lines[1] : (lines.empty() ? std::string() : lines[0]);
    }

    std::unique_ptr<SimInstallation> sim;
    std::vector<std::unique_ptr<TTOLKElement>> elements;
    uint32_t now = 1000;
};

// One step of a case: a press (or none), the time after it, and what channel 1 then shows.
struct Step {
    enum What { kNothing, kPress, kLetGo } what;
    uint8_t buttons;
    uint32_t afterMs;
    const char* state;
};
constexpr Step P(uint8_t buttons, const char* state, uint32_t afterMs = 100) { return {Step::kPress, buttons, afterMs, state}; }
constexpr Step Wait(uint32_t ms, const char* state) { return {Step::kNothing, 0, ms, state}; }
constexpr Step Release(const char* state) { return {Step::kLetGo, 0, 100, state}; }

struct Case {
    int item;
    const char* name;
    uint8_t condition;
    // Typed into the editor's time fields (empty: as the editor shows them).
    const char* timer;
    const char* delay;
    std::vector<Step> steps;
};

class LinkFunctions : public LinkedRoom {
protected:
    // Link 1: the case's function; link 2: a plain switch-on (or open) from the top right button
    // that brings the output into the state a function starts from. Then the steps: channel 1's
    // line must start with each step's state.
    void Run(int32_t receiver, const Case& c, const Editor& edit, const Editor& helper) {
        SCOPED_TRACE(c.name);
        Fresh();
        Put(receiver, 0, MakeLink(receiver, c.condition, edit));
        Put(receiver, 16, MakeLink(receiver, kTopRight, helper));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.what == Step::kPress) Press(s.buttons);
            if (s.what == Step::kLetGo) LetGo();
            Advance(s.afterMs);
            const std::string shown = Channel1(receiver);
            EXPECT_EQ(shown.rfind(std::string("  channel 1: ") + s.state, 0), 0u)
                << c.name << ", step " << i + 1 << ": " << shown;
        }
    }
};

Editor RelayEditor(int item, const char* timer, const char* delay) {
    return [=](TTOLKElement& rx, TTOLKTxRec& record, int32_t K, int32_t B) {
        TRelaySensModel m;
        m.Prepare(rx);
        m.SensChanged(K, B);
        m.Load(record);
        m.Selected = item;
        m.Outputs[0].Checked = true;
        m.ActionGroupClick();
        ASSERT_TRUE(m.CanApply()) << "item " << item;
        if (*timer) {
            ASSERT_EQ(m.TakeTimer(timer).Take, TTypedTake::Taken);
        }
        if (*delay) {
            ASSERT_EQ(m.TakeDelay(delay).Take, TTypedTake::Taken);
        }
        m.Write(record.Data());
    };
}

TEST_F(LinkFunctions, EveryRelayFunctionSwitchesAsItsTextPromises) {
    constexpr uint8_t kTL = kTopLeft, kBL = kBottomLeft, kTR = kTopRight;
    constexpr uint8_t kPair = kTopLeft | kBottomLeft;
    const std::vector<Case> cases = {
        {0, "ON/OFF", kTL, "", "", {P(kTL, "ON"), P(kTL, "OFF"), P(kTL, "ON")}},
        {1, "ON+OFF", kPair, "", "", {P(kTL, "ON"), P(kTL, "ON"), P(kBL, "OFF")}},
        {2, "OFF+ON", kPair, "", "", {P(kBL, "ON"), P(kTL, "OFF")}},
        {3, "ON", kTL, "", "", {P(kTL, "ON"), P(kTL, "ON")}},
        {3, "ON after its delay", kTL, "", "1", {P(kTL, "OFF", 500), Wait(600, "ON")}},
        {4, "OFF", kTL, "", "", {P(kTR, "ON"), P(kTL, "OFF"), P(kTL, "OFF")}},
        {5, "PUSH", kTL, "", "", {P(kTL, "ON"), Release("OFF")}},
        {6, "TIMER", kTL, "2", "", {P(kTL, "ON"), Wait(1500, "ON"), Wait(500, "OFF")}},
        {7, "TIMER/OFF", kTL, "2", "", {P(kTL, "ON"), P(kTL, "OFF"), P(kTL, "ON"), Wait(2000, "OFF")}},
        {8, "TIMER+OFF", kPair, "2", "", {P(kTL, "ON"), P(kBL, "OFF"), P(kTL, "ON"), Wait(2000, "OFF")}},
        // The largest time 10 s, 3 s a press: a second press after 2 s leaves 1 + 3 s.
        {9, "ADDTIMER", kTL, "10", "3", {P(kTL, "ON", 2000), P(kTL, "ON", 3500), Wait(600, "OFF")}},
        {10, "ADDTIMER/LTOFF", kTL, "10", "3", {P(kTL, "ON", 2900), Wait(200, "OFF")}},
        {11, "ADDTIMER/OFF", kTL, "10", "3", {P(kTL, "ON"), P(kTL, "OFF"), P(kTL, "ON", 2900), Wait(200, "OFF")}},
    };
    for (const Case& c : cases) Run(kRelay, c, RelayEditor(c.item, c.timer, c.delay), RelayEditor(3, "", "0"));
}

Editor ShutterEditor(int item) {
    return [=](TTOLKElement& rx, TTOLKTxRec& record, int32_t K, int32_t B) {
        TRollSensModel m;
        m.Prepare(rx);
        m.Load(record);
        m.SensChanged(K, B);
        m.ActionGroupClick(item);
        m.OutputClick(0, true);
        ASSERT_TRUE(m.CanApply()) << "item " << item;
        m.Write(record.Data());
    };
}

TEST_F(LinkFunctions, EveryShutterFunctionMovesAsItsTextPromises) {
    constexpr uint8_t kTL = kTopLeft, kBL = kBottomLeft, kTR = kTopRight;
    constexpr uint8_t kPair = kTopLeft | kBottomLeft;
    // Three buttons for the three-button functions (top right is not pressed there).
    constexpr uint8_t kThree = kTopLeft | kBottomLeft | kTopRight;
    // A full run takes 10 s and the slats 1 s: after 3 s up the drive still runs.
    const std::vector<Case> cases = {
        {0, "Up/Down (blind)", kPair, "", "", {P(kTL, "moving up", 3000), P(kBL, "moving down")}},
        {1, "Up/Down/Stop (blind)", kThree, "", "", {P(kTL, "moving up", 3000), P(kTL, "stopped"), P(kBL, "moving down")}},
        {2, "Up/Stop/Down/Stop", kTL, "", "", {P(kTL, "moving up", 3000), P(kTL, "stopped"), P(kTL, "moving down"), P(kTL, "stopped")}},
        {3, "Up/Down (shutter)", kPair, "", "", {P(kTL, "moving up", 3000), P(kBL, "moving down")}},
        {4, "Up/Down/Stop (shutter)", kThree, "", "", {P(kTL, "moving up", 3000), P(kBL, "stopped"), P(kBL, "moving down")}},
        {5, "Open", kTL, "", "", {P(kTL, "moving up", 3000), Wait(8500, "stopped, position 100 %")}},
        {6, "Close", kTL, "", "", {P(kTR, "moving up", 3000), P(kTL, "moving down", 500), Wait(5000, "stopped, position 0 %")}},
        {7, "Stop", kTL, "", "", {P(kTR, "moving up", 3000), P(kTL, "stopped")}},
        {8, "Open + Close", kPair, "", "", {P(kTL, "moving up", 3000), P(kBL, "moving down")}},
        {9, "Open + Close + Stop", kThree, "", "", {P(kTL, "moving up", 3000), P(kTL, "stopped"), P(kBL, "moving down")}},
        {10, "Open / Stop", kTL, "", "", {P(kTL, "moving up", 3000), P(kTL, "stopped"), P(kTL, "moving up")}},
        {11, "Close / Stop", kTL, "", "", {P(kTR, "moving up", 3000), P(kTL, "stopped"), P(kTL, "moving down"), P(kTL, "stopped")}},
    };
    for (const Case& c : cases) Run(kShutter, c, ShutterEditor(c.item), ShutterEditor(5));
}

Editor DimmerEditor(int item, const char* timer, int level) {
    return [=](TTOLKElement& rx, TTOLKTxRec& record, int32_t K, int32_t B) {
        TDimmSensModel m;
        m.Load(rx, record);
        m.SensChanged(K, B);
        m.Selected = item;
        m.Outputs[0].Checked = true;
        m.UpdateActions();
        ASSERT_TRUE(m.CanApply()) << "item " << item;
        if (level > 0) m.LevelBarChange(level);
        if (*timer) {
            ASSERT_EQ(m.TakeTimer(timer).Take, TTypedTake::Taken);
        }
        m.Write(record.Data());
    };
}

TEST_F(LinkFunctions, EveryDimmerFunctionSetsTheLevelItsTextPromises) {
    constexpr uint8_t kTL = kTopLeft, kBL = kBottomLeft, kTR = kTopRight;
    constexpr uint8_t kPair = kTopLeft | kBottomLeft;
    const std::vector<Case> cases = {
        {0, "DIMM", kTL, "", "", {P(kTL, "level 50.0 %"), P(kTL, "OFF")}},
        {1, "DIMM2", kPair, "", "", {P(kTL, "level 50.0 %"), P(kBL, "OFF")}},
        {2, "ON", kTL, "", "", {P(kTL, "level 50.0 %"), P(kTL, "level 50.0 %")}},
        {3, "OFF", kTL, "", "", {P(kTR, "level 100.0 %"), P(kTL, "OFF")}},
        {4, "ON/OFF?", kTL, "", "", {P(kTL, "level 50.0 %"), P(kTL, "OFF")}},
        {5, "TIMER", kTL, "2", "", {P(kTL, "level 50.0 %", 1500), Wait(600, "OFF")}},
        {6, "TIMER/OFF", kTL, "2", "", {P(kTL, "level 50.0 %"), P(kTL, "OFF"), P(kTL, "level 50.0 %"), Wait(2000, "OFF")}},
        {7, "TIMER+OFF", kPair, "2", "", {P(kTL, "level 50.0 %"), P(kBL, "OFF"), P(kTL, "level 50.0 %"), Wait(2000, "OFF")}},
        {8, "ADDTIMER", kTL, "20", "", {P(kTL, "level 50.0 %")}},
        {9, "ADDTIMER/LTOFF", kTL, "20", "", {P(kTL, "level 50.0 %")}},
        {10, "ADDTIMER/OFF", kTL, "20", "", {P(kTL, "level 50.0 %"), P(kTL, "OFF")}},
    };
    for (const Case& c : cases) Run(kDimmer, c, DimmerEditor(c.item, c.timer, 100), DimmerEditor(2, "", 200));
}

// A link written for another transmitter, for a button it does not name, disabled or marked
// deleted in the link memory changes nothing; the press it is for switches.
TEST_F(LinkedRoom, ALinkNotForThePressChangesNothing) {
    const std::vector<uint8_t> onOff = MakeLink(kRelay, kTopLeft, RelayEditor(0, "", "0"));
    const std::vector<uint8_t> otherTransmitter = MakeLink(kRelay, kTopLeft, RelayEditor(0, "", "0"), kOtherButton);
    std::vector<uint8_t> disabled = onOff;
    disabled[3] &= 0x7F;
    std::vector<uint8_t> deleted(16, 0);
    deleted[0] = 0x02;
    deleted[3] = onOff[3];
    deleted[8] = onOff[8];
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        uint8_t press;
    };
    const Case cases[] = {
        {"another transmitter's link", otherTransmitter, kTopLeft},
        {"a button outside the condition", onOff, kBottomRight},
        {"a disabled link", disabled, kTopLeft},
        {"a link marked deleted", deleted, kTopLeft},
    };
    for (const Case& c : cases) {
        Fresh();
        Put(kRelay, 0, c.record);
        Press(c.press);
        Advance(200);
        EXPECT_EQ(Channel1(kRelay), "  channel 1: OFF") << c.what;
        EXPECT_EQ(sim->TakeEvents(), std::vector<std::string>{}) << c.what;
    }
    Fresh();
    Put(kRelay, 0, onOff);
    Press(kTopLeft);
    Advance(200);
    EXPECT_EQ(Channel1(kRelay), "  channel 1: ON");
}

// A link whose condition or function the simulator cannot play is named on the console and
// left alone.
TEST_F(LinkedRoom, ALinkTheSimulatorCannotPlayIsNamedAndLeftAlone) {
    const std::vector<uint8_t> onOff = MakeLink(kRelay, kTopLeft, RelayEditor(0, "", "0"));
    std::vector<uint8_t> compliance = onOff;
    compliance[4] = 0x28;
    std::vector<uint8_t> special = onOff;
    special[8] = 0x2D;
    std::vector<uint8_t> holdOnly = onOff;
    holdOnly[15] = 0x10;
    struct Case {
        std::vector<uint8_t> record;
        const char* line;
    };
    const Case cases[] = {
        {compliance, "2F0012 link 1 from 400001 top left: condition 28 is not simulated"},
        {special, "2F0012 link 1 from 400001 top left: function 2D is not simulated"},
        {holdOnly, "2F0012 link 1 from 400001 top left: reacting to hold states only is not simulated"},
    };
    for (const Case& c : cases) {
        Fresh();
        Put(kRelay, 0, c.record);
        Press(kTopLeft);
        Advance(200);
        EXPECT_EQ(sim->TakeEvents(), std::vector<std::string>{c.line});
        EXPECT_EQ(Channel1(kRelay), "  channel 1: OFF") << c.line;
    }
}

// The console presses a button by the name the program shows, says each output change in one
// line and shows the states; help names the buttons of each transmitter.
TEST_F(LinkedRoom, TheConsolePressesByNameAndSaysWhatTheOutputsDid) {
    Put(kRelay, 0, MakeLink(kRelay, kTopLeft | kBottomLeft, RelayEditor(1, "", "0")));
    const std::vector<std::string> help = RunConsoleCommand(*sim, "help").lines;
    EXPECT_NE(std::find(help.begin(), help.end(), "    400001: top left (18), top right (12), bottom left (14), bottom right (11)"),
              help.end());
    EXPECT_NE(std::find(help.begin(), help.end(), "    410002: top (18), bottom (14)"), help.end());

    EXPECT_EQ(RunConsoleCommand(*sim, "press 400001 Top Left").lines, std::vector<std::string>{"ok: pressed 400001 button 18"});
    Advance(200);
    EXPECT_EQ(sim->TakeEvents(), std::vector<std::string>{"2F0012 channel 1: ON (link 1 from 400001 top left)"});
    EXPECT_EQ(RunConsoleCommand(*sim, "press 400001 14").lines, std::vector<std::string>{"ok: pressed 400001 button 14"});
    Advance(200);
    EXPECT_EQ(sim->TakeEvents(), std::vector<std::string>{"2F0012 channel 1: OFF (link 1 from 400001 bottom left)"});

    const std::vector<std::string> state = RunConsoleCommand(*sim, "state 2F0012").lines;
    ASSERT_GE(state.size(), 2u);
    EXPECT_EQ(state[0].rfind("ok: 2F0012 Relay8, ", 0), 0u) << state[0];
    EXPECT_EQ(state[1], "  channel 1: OFF");
    EXPECT_EQ(RunConsoleCommand(*sim, "state 400001").lines,
              std::vector<std::string>{"error: 400001 is a Button4, which has no outputs that links drive"});
    EXPECT_EQ(RunConsoleCommand(*sim, "press 410002 top left").lines,
              std::vector<std::string>{"error: \"top left\" is no button of 410002 (a name help lists, or a code of two "
                                       "hexadecimal digits; 18 by default)"});
}

}  // namespace
