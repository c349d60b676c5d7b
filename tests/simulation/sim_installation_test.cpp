#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/device_floats.h"
#include "core/platform/serial_port.h"
#include "tests/sim/lightreg/sim_quvex_objects.h"
#include "tests/sim/sim_fervo.h"
#include "tests/simulation/installation_file.h"
#include "tests/simulation/sim_console.h"
#include "tests/simulation/sim_installation.h"

// The installation engine in process, stepped on its own time: what the console answers, and
// what presses, loss and delay put on the air.

namespace {

const char* const kFlat =
    "400001 Button4 direct rssi=-52\n"
    "2F0012 Relay8  direct rssi=-48\n"
    "230005 Relay8  2F0012 password=ab\n"
    "3A0001 Dimm1   none locked\n";

struct Engine {
    std::unique_ptr<SimInstallation> sim;
    uint32_t now = 1000;

    explicit Engine(const char* text = kFlat) {
        InstallationPlan plan;
        std::string error;
        EXPECT_TRUE(ParseInstallation(text, plan, error)) << error;
        sim = SimInstallation::Create(plan, {0, false}, error);
        EXPECT_NE(sim, nullptr) << error;
    }
    std::vector<std::string> Run(const std::string& line) { return RunConsoleCommand(*sim, line).lines; }
    std::string First(const std::string& line) {
        const auto lines = Run(line);
        return lines.empty() ? std::string() : lines.front();
    }
    void Step(uint32_t ms) {
        for (uint32_t end = now + ms; now < end; now += 5) sim->Step(now);
    }
};

TEST(SimInstallation, ATypeTheRegistryDoesNotGiveTheIdIsNamedByItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"2F0012 Relay8 direct\n3A0001 Relay8 direct\n",
         "line 2: ID 3A0001 is a Dimm1 in the device-type registry, not a Relay8"},
        {"050001 Relay8 direct\n", "line 1: no built-in device type covers ID 050001"},
        {"2F8012 Relay8 direct\n", "line 1: the device-type registry makes no Relay8 with ID 2F8012"},
        {"2F0012 Relay8 direct dali=2\n", "line 1: 2F0012 has no DALI object for dali=2"},
        {"2F0012 Relay8 direct\n9E0101 Luvo2 direct\n",
         "line 2: a Luvo2 takes 7 IDs from 9E0100: give it that ID, not 9E0101"},
    };
    for (const Case& c : cases) {
        InstallationPlan plan;
        std::string error;
        ASSERT_TRUE(ParseInstallation(c.text, plan, error)) << error;
        EXPECT_EQ(SimInstallation::Create(plan, {0, false}, error), nullptr) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(SimInstallation, EveryCommandAnswersOneLineAndABadOneAnError) {
    Engine e;
    ASSERT_NE(e.sim, nullptr);
    struct Case {
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"bogus 1", "error: unknown command \"bogus\" (help lists them)"},
        {"press", "error: usage: press ID [BUTTON]  (a push button; BUTTON as named below or two hex digits, 18 by default)"},
        {"press 400001 a b c d", "error: usage: press ID [BUTTON]  (a push button; BUTTON as named below or two hex digits, 18 by default)"},
        {"press 400001 01 02", "error: \"01 02\" is no button of 400001 (a name help lists, or a code of two hexadecimal digits; 18 by default)"},
        {"press 40001", "error: \"40001\" is no device ID (six hexadecimal digits, as list shows them)"},
        {"press 999999", "error: no device 999999 in the installation"},
        {"press 2F0012", "error: 2F0012 is a Relay8, not a push button"},
        {"press 400001 1", "error: \"1\" is no button of 400001 (a name help lists, or a code of two hexadecimal digits; 18 by default)"},
        {"press 400001 0a", "ok: pressed 400001 button 0A"},
        {"learn 400001", "ok: pressed 400001 button 18 in learning mode"},
        {"learn 2F0012 18", "error: 2F0012 is a Relay8, not a push button"},
        {"frames 0", "error: \"0\" is no number of seconds from 1 to 60"},
        {"frames 61", "error: \"61\" is no number of seconds from 1 to 60"},
        {"frames -3", "error: \"-3\" is no number of seconds from 1 to 60"},
        {"loss 101", "error: \"101\" is no percentage from 0 to 100"},
        {"loss 30", "ok: the air loses 30 % of the transmissions"},
        {"loss", "error: usage: loss PERCENT  (share of the transmissions the air loses)"},
        {"delay 5001", "error: \"5001\" is no delay from 0 to 5000 ms"},
        {"delay 250", "ok: the air delays every transmission by 250 ms"},
        {"silent xyz", "error: \"xyz\" is no device ID (six hexadecimal digits, as list shows them)"},
        {"silent 3A0001", "ok: 3A0001 is silent"},
        {"answer 3A0001", "ok: 3A0001 answers again"},
        {"lightfault 3A0001", "error: 3A0001 has no light sensor"},
        {"lightok 400001", "error: 400001 has no light sensor"},
        {"lightfault 999999", "error: no device 999999 in the installation"},
        {"lightfault", "error: usage: lightfault ID  (a presence and light regulator's light sensor fails)"},
        {"list now", "error: usage: list  (the devices)"},
        {"objects 400001", "error: 400001 is a Button4, which has no objects"},
        {"objects 999999", "error: no device 999999 in the installation"},
        {"objects 1C01", "error: \"1C01\" is no device ID (six hexadecimal digits, as list shows them)"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = e.Run(c.line);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines.front(), c.answer) << c.line;
    }
    EXPECT_TRUE(e.Run("   ").empty());
    const ConsoleAnswer quit = RunConsoleCommand(*e.sim, "QUIT");
    EXPECT_EQ(quit.lines, std::vector<std::string>{"ok: bye"});
    EXPECT_TRUE(quit.quit);
    EXPECT_FALSE(RunConsoleCommand(*e.sim, "list").quit);
}

TEST(SimInstallation, HelpAndListShowOneIndentedLineEach) {
    Engine e;
    ASSERT_NE(e.sim, nullptr);
    const std::vector<std::string> help = e.Run("help");
    ASSERT_EQ(help.size(), 15u) << "no button names without the program's texts";
    EXPECT_EQ(help[0], "ok: 14 commands");
    EXPECT_EQ(help[3], "  press ID [BUTTON]  (a push button; BUTTON as named below or two hex digits, 18 by default)");
    e.Run("silent 2F0012");
    const std::vector<std::string> list = e.Run("list");
    const std::string tcp = e.sim->TcpSetupString();
    EXPECT_EQ(list, (std::vector<std::string>{
                        "ok: 4 devices; transceiver 123456 on " + tcp + "; loss 0 %, delay 0 ms",
                        "  400001 Button4 direct rssi=-52 push-button",
                        "  2F0012 Relay8 direct rssi=-48 repeater silent",
                        "  230005 Relay8 2F0012 rssi=-60 password=ab",
                        "  3A0001 Dimm1 none dali=4 locked",
                    }));
}

TEST(SimInstallation, PressesLossAndDelayShowInTheFrames) {
    Engine e;
    ASSERT_NE(e.sim, nullptr);
    e.Step(50);
    EXPECT_EQ(e.First("press 400001"), "ok: pressed 400001 button 18");
    e.Step(100);
    std::vector<std::string> frames = e.Run("frames 5");
    ASSERT_EQ(frames.size(), 3u) << "two copies of the press";
    EXPECT_EQ(frames[0], "ok: 2 transmissions in the last 5 s (at 1.145 s)");
    // A push button's message carries the group of its channels (0); the relay beside the
    // transceiver hears it too.
    EXPECT_EQ(frames[1], "  1.050 400001 06000040000118 heard by 2F0012,123456");
    EXPECT_EQ(frames[2], "  1.065 400001 06000040000118 heard by 2F0012,123456");

    e.Run("loss 100");
    e.Run("press 400001 02");
    e.Step(100);
    frames = e.Run("frames 1");
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[3], "  1.150 400001 06100040000102 heard by nobody (lost)") << "the next press counts up";

    e.Run("loss 0");
    e.Run("delay 200");
    e.Run("press 400001");
    e.Step(100);
    frames = e.Run("frames 1");
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[5], "  1.250 400001 06200040000118 heard by nobody (delayed)") << "not heard yet";
    e.Step(200);
    frames = e.Run("frames 1");
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[5], "  1.250 400001 06200040000118 heard by 2F0012,123456 (delayed)");

    // In learning mode the press carries the announce bit of its control byte.
    e.Run("delay 0");
    e.Run("learn 400001 14");
    e.Step(100);
    frames = e.Run("frames 1");
    EXPECT_NE(std::find_if(frames.begin(), frames.end(),
                           [](const std::string& f) { return f.find("400001 06308040000114 heard by 2F0012,123456") != f.npos; }),
              frames.end());

    EXPECT_EQ(e.First("silent 400001"), "ok: 400001 is silent");
    EXPECT_EQ(e.First("press 400001"), "ok: 400001 is silent, the press sent nothing");
    e.Step(70000);
    EXPECT_EQ(e.First("frames 60"), "ok: 0 transmissions in the last 60 s (at 71.645 s)");
}

TEST(SimInstallation, AValveDrivesChannelsAreValveOutputsInUse) {
    Engine e("3D0103 Valve direct\n");
    // The object memory: a size byte per object, then per object its length byte and bytes.
    const std::vector<uint8_t> memory = e.sim->Memory(0x3D0103, 2);
    ASSERT_FALSE(memory.empty());
    // Every object takes 8 bytes: its length byte and seven configuration bytes.
    size_t objects = 0;
    while (objects < memory.size() && memory[objects] == 8) ++objects;
    ASSERT_GT(objects, 0u);
    for (size_t i = 0, pos = objects; i < objects; pos += memory[i], ++i) {
        ASSERT_LE(pos + 8, memory.size());
        EXPECT_EQ(memory[pos], 7);
        EXPECT_EQ(memory[pos + 1] & 0x7F, 7) << "valve output";
        EXPECT_NE(memory[pos + 2] & 0x80, 0) << "in use";
    }
    EXPECT_EQ(e.sim->Memory(0x3D0103, 1).size(), 8u) << "the radio processor's four diagnostic words";
}

TEST(SimInstallation, AFloorHeatingRegulatorHasItsRelayAndFloorSensorWithoutABuiltInRow) {
    Engine e("B50101 Fervo direct\n");
    const std::vector<uint8_t> base = e.sim->Memory(0xB50101, 0);
    ASSERT_GE(base.size(), 26u);
    EXPECT_EQ(base[14] << 8 | base[15], 0x0201) << "second generation";
    EXPECT_EQ(base[25], 2) << "objects announced";
    // The object memory: a size byte per object, then the relay's and the floor sensor's
    // configurations with their length bytes.
    const std::vector<uint8_t> memory = e.sim->Memory(0xB50101, 2);
    ASSERT_GE(memory.size(), 2u);
    const size_t relay = 2;
    const size_t floor = relay + memory[0];
    ASSERT_LT(floor + 1, memory.size());
    EXPECT_EQ(memory[relay], 15);
    EXPECT_EQ(memory[relay + 1], 17) << "relay";
    EXPECT_EQ(memory[floor + 1], 80) << "temperature";
    EXPECT_FALSE(e.sim->Memory(0xB50101, 3).empty()) << "a name memory for the label";
    EXPECT_EQ(base[27], 0x49) << "visible, manual programming off";
    EXPECT_EQ(base[29], 0x82) << "repeater off";
}

// Read all takes a device's options (manual control and programming, search visibility) from
// base byte 27: every radio device of the ready installations holds each of them set, as a device
// leaves the factory, and none reads as a setting it lacks.
TEST(SimInstallation, EveryDeviceHoldsItsOptionsAsItLeavesTheFactory) {
    for (const char* file : {"small_flat.txt", "building.txt", "faults.txt"}) {
        InstallationPlan plan;
        std::string error;
        ASSERT_TRUE(ReadInstallationFile(std::string(VORNA_INSTALLATIONS_DIR) + "/" + file, plan, error)) << error;
        const std::unique_ptr<SimInstallation> sim = SimInstallation::Create(plan, {0, false}, error);
        ASSERT_NE(sim, nullptr) << error;
        for (const InstallationDevice& d : plan.devices) {
            if (d.IsPushButton()) continue;
            const std::vector<uint8_t> base = sim->Memory(d.id, 0);
            ASSERT_GT(base.size(), 27u) << file << " " << SimIdText(d.id);
            for (const int field : {0x03, 0x0C, 0xC0})
                EXPECT_NE(base[27] & field, 0) << file << " " << SimIdText(d.id) << " field " << field;
        }
    }
}

TEST(SimInstallation, TheRegulatorsRowInARowFileMakesTheProgramTakeItAsOne) {
    // What the program does with the same row read from a row file beside it.
    TTOLKInitElement::ClearInitElements();
    AddBuiltInTxRows();
    AddBuiltInTextRows();
    EXPECT_EQ(TTOLKInitElement::NewElement(0xB50101, 0x000201), nullptr) << "no built-in row knows the ID";
    ASSERT_NE(TTOLKInitElement::CreateByLine("} CreateByStr('" + SimFervo::RowText(0xB50101, true) + "',true);"),
              nullptr);
    for (const bool second : {true, false}) {
        const std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(0xB50101, second ? 0x000201 : 0x00001F);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ElementClassType, ectFervo);
        ASSERT_NE(e->ObjectOfIndex(0), nullptr);
        EXPECT_EQ(e->DejTyp(e->ObjectOfIndex(0), true), 17);
        EXPECT_EQ(e->ObjectOfIndex(1)->ObjType, 80);
        EXPECT_EQ(e->Nazev(0, false, false, false), LngText(nullptr, "FERVO/Info/Relay"));
    }
    TTOLKInitElement::ClearInitElements();
}

// Like a real transceiver, the installation's sends a frame the program leaves unacknowledged
// again after 100 ms of its clock, three times in all, and then goes on with the next: the program
// drops an acknowledgement it cannot write in time, and a transceiver waiting for it for ever
// would queue every later register answer behind that frame, silent to the program's monitor.
TEST(SimInstallation, ARegisterAnswerLeftUnacknowledgedIsSentAgainAndTheNextFollows) {
    InstallationPlan plan;
    std::string error;
    ASSERT_TRUE(ParseInstallation("2F0012 Relay8 direct\n", plan, error));
    const std::unique_ptr<SimInstallation> sim = SimInstallation::Create(plan, {0, true}, error);
    ASSERT_NE(sim, nullptr) << error;
    TSerial program(sim->PtySetupString().substr(4), 115200);
    uint32_t now = 1000;
    std::string heard;
    const auto step = [&](uint32_t ms) {
        for (uint32_t end = now + ms; now < end; now += 5) {
            sim->Step(now);
            for (uint8_t b = 0; program.ReadByte(b);) heard += static_cast<char>(b);
        }
    };
    const auto count = [&](const std::string& frame) {
        size_t n = 0;
        for (size_t at = heard.find(frame); at != std::string::npos; at = heard.find(frame, at + 1)) ++n;
        return n;
    };
    step(20);
    // Registers 6 and 7 asked for; neither answer is acknowledged.
    for (const char c : std::string(":S06FA\r:S07F9\r")) program.WriteByte(static_cast<uint8_t>(c));
    step(20);
    EXPECT_EQ(count(":S0608"), 1u);
    EXPECT_EQ(count(":S0740"), 0u) << "the next waits for the first";
    step(100);
    EXPECT_EQ(count(":S0608"), 2u) << "sent again";
    step(200);
    EXPECT_EQ(count(":S0608"), 3u);
    EXPECT_EQ(count(":S0740"), 1u) << "then the next follows";
}

TEST(SimInstallation, ThePortsAreThoseTheProgramTakes) {
    InstallationPlan plan;
    std::string error;
    ASSERT_TRUE(ParseInstallation("2F0012 Relay8 direct\n", plan, error));
    const std::unique_ptr<SimInstallation> sim = SimInstallation::Create(plan, {0, true}, error);
    ASSERT_NE(sim, nullptr) << error;
    EXPECT_EQ(sim->TcpSetupString().rfind("TCP 127.0.0.1:", 0), 0u) << sim->TcpSetupString();
    EXPECT_NE(sim->TcpSetupString(), "TCP 127.0.0.1:0");
    EXPECT_EQ(sim->PtySetupString().rfind("COM /dev/pts/", 0), 0u) << sim->PtySetupString();
}

}  // namespace

namespace {

// An older DALI gateway (family 0x38: two type-4 channels, no DALI object) gets the driver behind
// its first channel, gear on the groups of its channels and a configuration memory the older DALI
// dialog reads: version, channel flags and group addresses.
TEST(SimInstallation, ARegulatorWithDaliOutputHasItsControllerBehindTheRegulators) {
    Engine e("9E0100 Luvo2 direct\n");
    // The configuration memory's first record is the DALI driver's, with the version that scans lamps.
    const std::vector<uint8_t> cfg = e.sim->Memory(0x9E0100, 1);
    ASSERT_GT(cfg.size(), 0x20u);
    EXPECT_EQ(cfg[0], 0x20);
    EXPECT_EQ(cfg[1], 4);
    EXPECT_EQ(cfg[2] << 8 | cfg[3], 0x0605);
    EXPECT_EQ(cfg[0x20], 0) << "the chain ends after it";
    // The object memory: a size byte per object, then per object its length byte and bytes.
    const std::vector<uint8_t> memory = e.sim->Memory(0x9E0100, 2);
    constexpr size_t kObjects = 7;
    ASSERT_GT(memory.size(), kObjects);
    std::vector<uint8_t> types;
    for (size_t i = 0, pos = kObjects; i < kObjects && pos + 1 < memory.size(); pos += memory[i], ++i)
        types.push_back(memory[pos + 1]);
    EXPECT_EQ(types, (std::vector<uint8_t>{67, 83, 20, 20, 20, 20, 8})) << "PIR, light, four regulators, controller";
}

// The settings page shows a regulator's configured set-points (configuration bytes 5 and 6), the
// state page the set-point it regulates to (state byte 9): a simulated regulator's state tells
// the set-point of its configuration, not a figure of its own: the registry row's 512 lx (256 lx
// at the low level), or 400 lx (200 lx) where nothing gives it one (the four-channel device's
// regulators, which it announces itself).
TEST(SimInstallation, ARegulatorsStateReportsTheSetPointOfItsConfiguration) {
    const auto bytes = [](const std::string& line, const std::string& what) {
        std::vector<uint8_t> out;
        size_t at = line.find(what + " ");
        if (at == std::string::npos) return out;
        at += what.size() + 1;
        for (; at + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[at])); at += 3)
            out.push_back(static_cast<uint8_t>(std::stoi(line.substr(at, 2), nullptr, 16)));
        return out;
    };
    const struct {
        const char* line;
        const char* normal;
        const char* low;
    } devices[] = {{"1C0101 Quvex direct\n", "400", "200"}, {"9E0100 Luvo2 direct\n", "512", "256"}};
    for (const auto& [line, normal, low] : devices) {
        Engine e(line);
        const std::string id = std::string(line).substr(0, 6);
        const std::vector<std::string> lines = e.Run("objects " + id);
        int regulators = 0;
        for (const std::string& l : lines) {
            const std::vector<uint8_t> config = bytes(l, "config");
            const std::vector<uint8_t> state = bytes(l, "state");
            if (config.size() < 22 || config[0] != 20) continue;
            ++regulators;
            EXPECT_EQ(ByteFloatToStr(config[6]), normal) << l;
            EXPECT_EQ(ByteFloatToStr(config[5]), low) << l;
            ASSERT_GT(state.size(), 9u) << l;
            EXPECT_EQ(state[9], config[6]) << l;
        }
        EXPECT_EQ(regulators, 4) << line;
    }
}

// The four-channel regulator's row gives it two objects; the device announces seven in its base
// memory and holds their configurations in its object memory, the DALI controller last, whose
// state reports the bus and the flags it is set up with; the console shows both.
TEST(SimInstallation, AFourChannelRegulatorAnnouncesItsRegulatorsAndDaliController) {
    Engine e("1C0101 Quvex direct\n");
    const std::vector<uint8_t> base = e.sim->Memory(0x1C0101, 0);
    ASSERT_GT(base.size(), 25u);
    EXPECT_EQ(base[25], SimQuvexObjects::kObjects);
    EXPECT_EQ(base[27], 0x49) << "visible permanently, manual programming off";
    EXPECT_EQ(base[29], 0x82) << "repeater off";
    const std::vector<uint8_t> memory = e.sim->Memory(0x1C0101, 2);
    constexpr size_t kObjects = SimQuvexObjects::kObjects;
    ASSERT_GT(memory.size(), kObjects);
    std::vector<std::vector<uint8_t>> configs;
    for (size_t i = 0, pos = kObjects; i < kObjects && pos + memory[pos] < memory.size(); pos += memory[i], ++i)
        configs.emplace_back(memory.begin() + static_cast<std::ptrdiff_t>(pos + 1),
                             memory.begin() + static_cast<std::ptrdiff_t>(pos + 1 + memory[pos]));
    ASSERT_EQ(configs.size(), kObjects);
    std::vector<uint8_t> types;
    for (const std::vector<uint8_t>& c : configs) types.push_back(c.empty() ? 0 : c[0]);
    EXPECT_EQ(types, (std::vector<uint8_t>{67, 83, 20, 20, 20, 20, 8})) << "PIR, light, four regulators, controller";
    EXPECT_EQ(configs[2].size(), 22u) << "the regulators' second layout";
    EXPECT_EQ(configs[6], SimQuvexObjects::ControllerConfig());

    const std::vector<std::string> lines = e.Run("objects 1C0101");
    ASSERT_EQ(lines.size(), 1 + kObjects);
    EXPECT_EQ(lines[0], "ok: 1C0101 Quvex, 7 objects");
    EXPECT_EQ(lines[6].rfind("  object 5: config 14 80 00", 0), 0u) << lines[6];
    EXPECT_EQ(lines[7], "  object 6: config 08 80 00 00 FF C4 0F 04 00 00; state 0E 00 06 03 FF C4 00 00 00 00 00 00 00 00")
        << "DaliOn, DaliReady, DaliPwr; driver 6 with its features; the controller's flags; no lamp errors scanned";
}

TEST(SimInstallation, AnOlderDaliGatewayHasDriverGearAndChannelAddresses) {
    Engine e("380103 Dimm1 direct dali=3\n");
    const std::vector<std::string> list = e.Run("list");
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const std::string& l) {
        return l.find("380103") != std::string::npos && l.find("dali=3") != std::string::npos;
    }));
    const std::vector<uint8_t> cfg = e.sim->Memory(0x380103, 1);
    ASSERT_GE(cfg.size(), 16u);
    EXPECT_EQ(cfg[2] << 8 | cfg[3], 0x0107);
    EXPECT_EQ(cfg[8], 0xC0);
    EXPECT_EQ(cfg[9], 0x80) << "channel 1 on group 0";
    EXPECT_EQ(cfg[10], 0xC0);
    EXPECT_EQ(cfg[11], 0x82) << "channel 2 on group 1";
}

}  // namespace
