#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/devices/actors/dimm_channel_page.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/actors/dimm_time_combos.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/shutter_setup_model.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/devices/datanode/datix_test_cmds.h"
#include "core/devices/datanode/datix_test_state.h"
#include "core/devices/dali/dali_search.h"
#include "core/devices/dali_ac_state_text.h"
#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/devices/transmitters/tanalog_calibration_data.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/quvex_light_cfg.h"
#include "core/devices/lightreg/quvex_pir_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/transmitters/tanalog_service_protocol.h"
#include "core/model/cmdi_state.h"
#include "core/model/combo_lists.h"
#include "core/model/device_floats.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/unread_change.h"
#include "core/radio/tolk_kernel.h"
#include "tests/sim/lightreg/sim_quvex_objects.h"
#include "tests/sim/lightreg/sim_quvex_pir.h"
#include "tests/sim/loopback_listener.h"
#include "tests/simulation/installation_file.h"
#include "tests/simulation/real_time_program.h"
#include "tests/simulation/simulator_process.h"
#include "tests/support/temp_folder.h"

// The simulation program end to end, run as a child process the way a person runs it; the
// program's own radio road connects to it by the setup string the simulation prints.

namespace {

const std::string kFlat = std::string(VORNA_INSTALLATIONS_DIR) + "/small_flat.txt";

// The devices of an installation file that answer a search (push buttons only send).
std::set<int32_t> Answering(const std::string& file) {
    InstallationPlan plan;
    std::string error;
    EXPECT_TRUE(ReadInstallationFile(file, plan, error)) << error;
    std::set<int32_t> ids;
    for (const InstallationDevice& d : plan.devices)
        if (!d.IsPushButton() && d.reach == InstallationDevice::Reach::Direct) ids.insert(d.id);
    return ids;
}

std::set<int32_t> Found(const RealTimeProgram& program) {
    std::set<int32_t> ids;
    for (const auto& [id, element] : program.found) ids.insert(id);
    return ids;
}

// Starts the simulation and reads the setup string it prints for `kind` ("TCP " or "COM "). The
// simulator loads its installation first, which takes seconds on a busy machine: the budget is far
// above that, and a simulator that is up prints its line at once.
std::string StartedSetup(SimulatorProcess& sim, const std::string& kind) {
    constexpr int kStartBudgetMs = 60000;
    for (std::string line; !(line = sim.Line(kStartBudgetMs)).empty();) {
        const size_t at = line.find(": " + kind);
        if (at != std::string::npos) return line.substr(at + 2);
    }
    return {};
}

// The simulation of `file` run as a child process, its transceiver reached through `kind`:
// "TCP ", or "COM " for the pseudo-terminal.
struct Simulation {
    explicit Simulation(const std::string& file, const std::string& kind = "TCP ")
        : process(kind == "COM " ? std::vector<std::string>{file, "--port", "0", "--pty"}
                                 : std::vector<std::string>{file, "--port", "0"}),
          setup(StartedSetup(process, kind)) {}
    // Connects the program as its communication setup would.
    bool Connect(RealTimeProgram& program) {
        if (setup.empty()) ADD_FAILURE() << "the simulation did not start: " << process.Errors(500);
        return !setup.empty() && program.Connect(setup, kSimTransceiverId);
    }

    // Connects the program, searches and gives the device `id` it found; null (the test fails)
    // when any of it does not happen.
    TTOLKElement* Find(RealTimeProgram& program, int32_t id) {
        if (!Connect(program) || !program.Search()) return nullptr;
        const auto found = program.found.find(id);
        if (found == program.found.end() || !found->second) ADD_FAILURE() << SimIdText(id) << " was not found";
        return found == program.found.end() ? nullptr : found->second.get();
    }

    SimulatorProcess process;
    std::string setup;
};

class SimulationProgram : public testing::TestWithParam<std::string> {};

TEST_P(SimulationProgram, TheProgramConnectsAndFindsExactlyTheInstallationsDevices) {
    Simulation sim(kFlat, GetParam());
    {
        RealTimeProgram program;
        ASSERT_TRUE(sim.Connect(program)) << sim.setup;
        ASSERT_TRUE(program.Search());
        EXPECT_EQ(Found(program), Answering(kFlat));
        // Each device comes out of the registry as the class the file gave it.
        InstallationPlan plan;
        std::string error;
        ASSERT_TRUE(ReadInstallationFile(kFlat, plan, error));
        for (const auto& [id, element] : program.found) {
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->ElementClassType, plan.Find(id)->classType) << SimIdText(id);
        }
    }
    // The program closes and comes back, as a person restarts it: the simulation still answers.
    RealTimeProgram again;
    ASSERT_TRUE(sim.Connect(again)) << "reconnecting to " << sim.setup;
    ASSERT_TRUE(again.Search());
    EXPECT_EQ(Found(again), Answering(kFlat));
    sim.process.Send("quit");
    EXPECT_EQ(sim.process.LineStarting("ok: bye"), "ok: bye");
    EXPECT_EQ(sim.process.Wait(5000), 0);
}

// A program that vanishes in the middle of an exchange: it asks for the transceiver's
// registers and goes without acknowledging the answer.
void VanishMidExchange(const std::string& setup) {
    int fd = -1;
    std::string opening;
    if (setup.rfind("COM ", 0) == 0) {
        fd = ::open(setup.substr(4).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        if (fd >= 0 && ::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
    } else {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(std::stoi(setup.substr(setup.rfind(':') + 1))));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "no connection";
        opening = ":T0\r";  // the pipe to the transceiver first
    }
    ASSERT_GE(fd, 0);
    const std::string request = opening + ":SFF01\r";
    EXPECT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::string answer;
    for (int i = 0; i < 100 && answer.find(":SFF") == std::string::npos; ++i) {
        pollfd pfd{fd, POLLIN, 0};
        char chunk[256];
        if (::poll(&pfd, 1, 20) > 0) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) answer.append(chunk, static_cast<size_t>(n));
        }
    }
    EXPECT_NE(answer.find(":SFF"), std::string::npos) << "the registers came and were never acknowledged";
    ::close(fd);
}

TEST_P(SimulationProgram, AProgramThatVanishedMidExchangeLeavesNothingInTheWay) {
    Simulation sim(kFlat, GetParam());
    ASSERT_FALSE(sim.setup.empty()) << sim.process.Errors(500);
    VanishMidExchange(sim.setup);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    EXPECT_EQ(Found(program), Answering(kFlat));
}

INSTANTIATE_TEST_SUITE_P(TcpAndPty, SimulationProgram, testing::Values("TCP ", "COM "),
                         [](const auto& info) { return info.param == "TCP " ? "Tcp" : "Pty"; });

TEST(SimulationBuilding, ARoutedSearchFindsTheFloorBehindTheRepeaters) {
    const std::string building = std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt";
    InstallationPlan plan;
    std::string error;
    ASSERT_TRUE(ReadInstallationFile(building, plan, error)) << error;
    Simulation sim(building);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    for (const std::vector<int32_t>& route : {std::vector<int32_t>{0x2F0101}, {0x2F0101, 0x2F0102, 0x2F0103}}) {
        // Who hears the last repeater: the devices behind it and the one before it.
        std::set<int32_t> expected;
        for (const InstallationDevice& d : plan.devices)
            if (!d.IsPushButton() && d.reach == InstallationDevice::Reach::Route && d.Neighbour() == route.back())
                expected.insert(d.id);
        if (route.size() > 1) expected.insert(route[route.size() - 2]);
        TTOLKROUTEIDS ids;
        ids.SetRouteIDs(route[0], route.size() > 1 ? route[1] : 0, route.size() > 2 ? route[2] : 0, 0);
        ASSERT_TRUE(program.SearchRouted(ids));
        EXPECT_EQ(Found(program), expected) << route.size() << " repeaters";
        for (const auto& [id, element] : program.found)
            EXPECT_EQ(element->ElementClassType, plan.Find(id)->classType) << SimIdText(id);
    }
}

TEST(SimulationConsole, PressSilentAnswerAndQuitChangeWhatTheAirCarries) {
    Simulation simulation(kFlat);
    SimulatorProcess& sim = simulation.process;
    RealTimeProgram program;
    ASSERT_TRUE(simulation.Connect(program));

    // Listening takes in a transmitter pressed in learning mode, not one pressed as usual.
    program.Sniffer().SearchListenMode = true;
    sim.Send("press 400001");
    EXPECT_EQ(sim.LineStarting("ok"), "ok: pressed 400001 button 18");
    ASSERT_TRUE(program.RunUntil([&] { return std::count(program.heard.begin(), program.heard.end(), 0x400001) > 0; },
                                 2000))
        << "the program hears the press";
    EXPECT_EQ(program.found.count(0x400001), 0u);
    sim.Send("learn 400001");
    EXPECT_EQ(sim.LineStarting("ok"), "ok: pressed 400001 button 18 in learning mode");
    ASSERT_TRUE(program.RunUntil([&] { return program.found.count(0x400001) > 0; }, 2000))
        << "listening takes the transmitter in";
    program.Sniffer().SearchListenMode = false;
    sim.Send("frames 5");
    const std::string header = sim.LineStarting("ok: ");
    EXPECT_NE(header.find("transmissions in the last 5 s"), std::string::npos) << header;
    bool pressSeen = false;
    for (std::string line; !(line = sim.Line(300)).empty();)
        pressSeen = pressSeen || line.find(" 400001 06") != std::string::npos;
    EXPECT_TRUE(pressSeen) << "frames lists the button's message";

    sim.Send("silent 2F0012");
    EXPECT_EQ(sim.LineStarting("ok"), "ok: 2F0012 is silent");
    ASSERT_TRUE(program.Search());
    std::set<int32_t> without = Answering(kFlat);
    without.erase(0x2F0012);
    EXPECT_EQ(Found(program), without);

    sim.Send("answer 2F0012");
    EXPECT_EQ(sim.LineStarting("ok"), "ok: 2F0012 answers again");
    ASSERT_TRUE(program.Search());
    EXPECT_EQ(Found(program), Answering(kFlat));

    sim.Send("quit");
    EXPECT_EQ(sim.LineStarting("ok"), "ok: bye");
    EXPECT_EQ(sim.Wait(5000), 0);
}

TEST(SimulationConsole, TheProgramReadsTheRegistryImagesAndTheDeviceKeepsWhatItWrites) {
    Simulation simulation(kFlat);
    SimulatorProcess& sim = simulation.process;
    RealTimeProgram program;
    ASSERT_TRUE(simulation.Connect(program));
    ASSERT_TRUE(program.Search());
    ASSERT_EQ(program.found.count(0x3A0001), 1u);
    TTOLKElement& dimmer = *program.found[0x3A0001];
    const std::vector<uint8_t> registryScan = dimmer.MemLowBat.Mem;
    ASSERT_FALSE(registryScan.empty());

    dimmer.MemLowBat.Mem.assign(registryScan.size(), 0xEE);
    ASSERT_EQ(program.Session().ReadMem(&dimmer, 5), 1);
    ASSERT_TRUE(program.SessionIdle());
    EXPECT_EQ(dimmer.MemLowBat.State, 8);
    EXPECT_EQ(dimmer.MemLowBat.Mem, registryScan) << "the device holds its registry row's scan memory";

    dimmer.MemOBJName.Mem[0] = 'K';
    dimmer.MemOBJName.Mem[1] = 'i';
    dimmer.MemOBJName.State = 16;
    ASSERT_EQ(program.Session().WriteMem(&dimmer, 3), 1);
    ASSERT_TRUE(program.SessionIdle());
    const std::vector<uint8_t> written = dimmer.MemOBJName.Mem;
    dimmer.MemOBJName.Mem.assign(written.size(), 0);
    ASSERT_EQ(program.Session().ReadMem(&dimmer, 3), 1);
    ASSERT_TRUE(program.SessionIdle());
    EXPECT_EQ(dimmer.MemOBJName.Mem, written) << "the device keeps what the program wrote";
    sim.Send("quit");
    EXPECT_EQ(sim.Wait(5000), 0);
}

TEST(SimulationStart, AMalformedLineIsNamedAndNothingListens) {
    TempFolder folder;
    const std::string file = folder / "bad.txt";
    TempFolder::WriteFile(file, "# a flat\n2F0012 Relay8 direct\n3A0001 Dimmer direct\n");
    const RefusingLoopbackPort held;
    const uint16_t port = held.Port();
    SimulatorProcess sim({file, "--port", std::to_string(port)});
    EXPECT_NE(sim.Wait(10000), 0);
    const std::string errors = sim.Errors(1000);
    EXPECT_NE(errors.find("bad.txt, line 3: unknown device type \"Dimmer\""), std::string::npos) << errors;
    LoopbackListener free(port);
    EXPECT_TRUE(free.Valid()) << "the port was never taken";
}

// The gateway simulator, started from the build folder, serves the map of its default variant and
// says which file it read: the tests' map, or the one a developer put beside it to try the
// program's gateway pages (the guide to the simulators says how).
TEST(SimulationStart, TheGatewaySimulatorFindsTheTestsMapFromTheBuildFolder) {
    const std::filesystem::path installed =
        std::filesystem::path(VORNA_GATIX_SIMULATOR).parent_path() / "Z9_GATIX" / "variants.xml";
    const std::string expected = std::filesystem::exists(installed) ? installed.string() : "gatix_test_map";
    SimulatorProcess gateway({"--port", "0"}, VORNA_GATIX_SIMULATOR);
    ASSERT_TRUE(gateway.Started());
    const std::string first = gateway.Line(10000);
    EXPECT_EQ(first.rfind("simulated gateway, variant 12 version 15", 0), 0u) << first << gateway.Errors(1000);
    const std::string map = gateway.Line(5000);
    EXPECT_EQ(map.rfind("register map: ", 0), 0u) << map;
    EXPECT_NE(map.find(expected), std::string::npos) << map;
    gateway.Send("quit");
    EXPECT_EQ(gateway.Wait(10000), 0);
}

TEST(SimulationStart, APortInUseIsSaidPlainly) {
    LoopbackListener taken;
    ASSERT_TRUE(taken.Valid());
    SimulatorProcess sim({kFlat, "--port", std::to_string(taken.Port())});
    EXPECT_NE(sim.Wait(10000), 0);
    const std::string errors = sim.Errors(1000);
    EXPECT_NE(errors.find("port " + std::to_string(taken.Port()) + " is in use"), std::string::npos) << errors;
}

}  // namespace

// The setup dialogs ask for the states of a device's objects by marking them; the session
// kernel logs into the device and reads them. Every actor of the building answers so.
TEST(SimulationBuilding, TheActorsAnswerTheirObjectStates) {
    const std::string building = std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt";
    Simulation sim(building);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    for (const int32_t id : {0x200101, 0x3A0101, 0x240101, 0x340101}) {
        SCOPED_TRACE(SimIdText(id));
        ASSERT_EQ(program.found.count(id), 1u);
        TTOLKElement& device = *program.found[id];
        ASSERT_NE(device.Objects, nullptr);
        const bool read = program.ReadObjectStates(device);
        for (TTOLKObject* o = device.Objects.get(); o; o = o->Next())
            EXPECT_EQ(o->MemStateState, 8) << "object " << o->MemSlaveIndex << " CMDI " << device.CMDIState;
        EXPECT_TRUE(read);
        ASSERT_TRUE(program.SessionIdle());
    }
}

// The building's data node answers as its test page expects: a state read with its 12-byte
// state, a variable read with a reply image (number, type, age, value) the kernel keeps.
TEST(SimulationBuilding, TheDataNodeAnswersItsTestCommands) {
    const std::string building = std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt";
    Simulation sim(building);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    ASSERT_EQ(program.found.count(0xAE0100), 1u);
    TTOLKElement& node = *program.found[0xAE0100];
    // The registry row types the node's objects otherwise; a read of their configurations tells.
    for (TTOLKObject* o = node.Objects.get(); o; o = o->Next()) o->MemConfigState = 1;
    ASSERT_TRUE(program.RunUntil(
        [&] {
            program.Session().GetElementState(&node, true);
            for (const TTOLKObject* o = node.Objects.get(); o; o = o->Next())
                if (o->MemConfigState != 8) return false;
            return true;
        },
        20000));
    ASSERT_TRUE(program.SessionIdle());
    TTOLKObject* data = node.ObjectOfIndex(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ObjType, 24);
    ASSERT_TRUE(DatixPutCommand(*data, DatixCmdReadVar(1)));
    ASSERT_TRUE(program.RunUntil(
        [&] {
            program.Session().GetElementState(&node, true);
            return data->MemStateState == 8;
        },
        20000));
    EXPECT_EQ(data->MemState.size(), 12u);
    const std::optional<TDatixReply> reply = DatixDecodeReply(*data);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->Number, 1);
    EXPECT_EQ(reply->VarType, 30);
    EXPECT_EQ(DatixReplyValueText(*reply), "21");
}

// A read of each actor's object memory gives every object its configuration of the type the
// registry made it: a registry image in another layout once turned a relay's channels into
// one-byte configurations of type $80.
TEST(SimulationBuilding, EveryActorsObjectMemoryReadsBackItsObjectsTypes) {
    const std::string building = std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt";
    Simulation sim(building);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    for (const int32_t id : {0x2F0101, 0x200101, 0x3A0101, 0x240101, 0x340101}) {
        SCOPED_TRACE(SimIdText(id));
        ASSERT_EQ(program.found.count(id), 1u);
        TTOLKElement& device = *program.found[id];
        std::vector<int32_t> types;
        for (TTOLKObject* o = device.Objects.get(); o; o = o->Next()) {
            types.push_back(o->ObjType);
            o->MemConfig.clear();
        }
        ASSERT_FALSE(types.empty());
        ASSERT_EQ(program.Session().ReadMem(&device, 2), 1);
        ASSERT_TRUE(program.SessionIdle());
        size_t i = 0;
        for (TTOLKObject* o = device.Objects.get(); o; o = o->Next(), ++i) {
            EXPECT_EQ(o->MemConfigState, 8) << "object " << i;
            ASSERT_GE(o->MemConfig.size(), 2u) << "object " << i;
            EXPECT_EQ(o->MemConfig[0], types[i]) << "object " << i;
            EXPECT_EQ(o->ObjType, types[i]) << "object " << i;
        }
    }
}

// A second-generation presence and light sensor reports its PIR, light sensor and regulators
// (the registry row types them all alike) and answers the states its state page shows.
// Has the program write `config` into `object` of `device` and read the object memory back: the
// configuration the read gave the object (empty, and the test failed, when a step did not happen).
static std::vector<uint8_t> WrittenAndReadBack(RealTimeProgram& program, TTOLKElement& device, TTOLKObject& object,
                                               const std::vector<uint8_t>& config) {
    object.MemConfig = config;
    object.MemConfigState = 32;
    const bool written = program.RunUntil(
        [&] {
            program.Session().GetElementState(&device, true);
            return object.MemConfigState == 8;
        },
        20000);
    if (!written || !program.SessionIdle()) {
        ADD_FAILURE() << "the configuration was not written";
        return {};
    }
    object.MemConfig.clear();
    object.MemConfigState = 0;
    if (program.Session().ReadMem(&device, 2) != 1 || !program.SessionIdle()) {
        ADD_FAILURE() << "the object memory was not read";
        return {};
    }
    return object.MemConfig;
}

// A simulated installation of the one device a row describes, the program connected to it and
// the device found with its base memory (which announces its objects) and its object memory read,
// as Read all reads them (device null, the test failed, otherwise).
struct OneDeviceSimulation {
    OneDeviceSimulation(const std::string& row, int32_t id) : sim(RowFile(folder, row)) {
        device = sim.Find(program, id);
        for (const int32_t memory : {0, 2}) {
            if (device && (program.Session().ReadMem(device, memory) != 1 || !program.SessionIdle())) {
                ADD_FAILURE() << "memory " << memory << " of " << row << " was not read";
                device = nullptr;
            }
        }
    }
    static std::string RowFile(TempFolder& folder, const std::string& row) {
        const std::string file = folder / "device.txt";
        TempFolder::WriteFile(file, row + "\n");
        return file;
    }

    TempFolder folder;
    Simulation sim;
    RealTimeProgram program;
    TTOLKElement* device = nullptr;
};

TEST(SimulationBuilding, ALightRegulatorReportsItsObjectsAndAnswersTheirStates) {
    OneDeviceSimulation one("990100 Luvo2 direct", 0x990100);
    ASSERT_NE(one.device, nullptr);
    TTOLKElement& device = *one.device;
    RealTimeProgram& program = one.program;
    std::vector<int32_t> types;
    for (TTOLKObject* o = device.Objects.get(); o; o = o->Next()) types.push_back(o->ObjType);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], 67) << "the PIR";
    EXPECT_EQ(types[1], 83) << "the light sensor";
    for (size_t i = 2; i < types.size(); ++i) EXPECT_TRUE(types[i] == 19 || types[i] == 20) << "regulator " << i;
    ASSERT_TRUE(program.ReadObjectStates(device));
    EXPECT_EQ(device.Objects->MemState, (std::vector<uint8_t>{0x08, 0x08, 10, 169, 0, 42})) << "someone moving";
    EXPECT_EQ(device.ObjectOfIndex(1)->MemState.size(), 14u) << "the light and its three side readings";
    EXPECT_EQ(device.ObjectOfIndex(2)->MemState.size(), 12u);
}

// The program reads a relay's, a dimmer's, a shutter drive's and a data node's base memory with
// each visible permanently, as it leaves the factory: the setup shows that entry of its list.
TEST(SimulationBuilding, ReadDevicesAreVisiblePermanently) {
    TempFolder folder;
    const std::string file = folder / "visible.txt";
    TempFolder::WriteFile(file, "2F0101 Relay8 direct\n3A0101 Dimm1 direct\n240101 Roll6 direct\nAE0100 Datix direct\n");
    Simulation sim(file);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    for (const int32_t id : {0x2F0101, 0x3A0101, 0x240101, 0xAE0100}) {
        SCOPED_TRACE(SimIdText(id));
        const auto found = program.found.find(id);
        ASSERT_TRUE(found != program.found.end() && found->second);
        TTOLKElement& device = *found->second;
        ASSERT_EQ(program.Session().ReadMem(&device, 0), 1);
        ASSERT_TRUE(program.SessionIdle());
        ASSERT_GT(device.MemBase.Mem.size(), 27u);
        EXPECT_EQ(device.MemBase.Mem[27] >> 6, 1) << "visible permanently";
    }
}

// A first-generation presence and light sensor gives its setup pages firmware versions that offer
// every setting, working configurations and a PIR state with its trimmers.
TEST(SimulationBuilding, AFirstGenerationSensorReportsItsFirmwareConfigurationsAndTrimmers) {
    TempFolder folder;
    const std::string file = folder / "sensor.txt";
    TempFolder::WriteFile(file, "950100 Luvo direct\n");
    Simulation sim(file);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    ASSERT_EQ(program.found.count(0x950100), 1u);
    TTOLKElement& device = *program.found[0x950100];
    for (const int32_t memory : {0, 1, 2}) {
        ASSERT_EQ(program.Session().ReadMem(&device, memory), 1) << memory;
        ASSERT_TRUE(program.SessionIdle()) << memory;
    }
    ASSERT_GT(device.MemConfig.Mem.size(), 30u);
    EXPECT_EQ(device.MemConfig.Mem[30], 70) << "the sensor firmware";
    ASSERT_GT(device.MemBase.Mem.size(), 15u);
    EXPECT_EQ(device.MemBase.Mem[14] * 256 + device.MemBase.Mem[15], 0x0205) << "the radio firmware";
    EXPECT_EQ(device.Objects->MemConfig, (std::vector<uint8_t>{67, 0x90, 0x20, 21, 169, 40, 0x84, 0x52}));
    EXPECT_EQ(device.ObjectOfIndex(2)->MemConfig.size(), 14u);
    ASSERT_TRUE(program.ReadObjectStates(device));
    const std::vector<uint8_t>& pir = device.Objects->MemState;
    ASSERT_GE(pir.size(), 5u);
    EXPECT_EQ(pir[2], 21) << "time trimmer: 1 min";
    EXPECT_EQ(pir[3], 169) << "light trimmer: 400 lx";
    EXPECT_EQ(pir[4], 220) << "mode trimmer";
}

// A four-channel regulator's PIR answers with the values its trimmers are set to: time code,
// light code and sensitivity in state bytes 2 to 4.
TEST(SimulationBuilding, AFourChannelRegulatorsPirReportsItsTrimmers) {
    OneDeviceSimulation one("1C0100 Quvex direct", 0x1C0100);
    ASSERT_NE(one.device, nullptr);
    TTOLKElement& device = *one.device;
    ASSERT_EQ(device.Objects->ObjType, 67);
    ASSERT_TRUE(one.program.ReadObjectStates(device));
    const SimQuvexPir trimmers;
    EXPECT_EQ(device.Objects->MemState,
              (std::vector<uint8_t>{0x08, 0x08, trimmers.time, trimmers.light, trimmers.sens, 42}));
}

// A four-channel regulator announces seven objects in its base memory: once the program has read
// it and the object memory, the device has its PIR, light sensor, four regulators and the DALI
// application controller its setup dialog edits; the controller's state tells of the bus and its
// instances, and a controller configuration the program writes is what the device then holds.
TEST(SimulationBuilding, AFourChannelRegulatorHasItsRegulatorsAndDaliControllerOnceRead) {
    OneDeviceSimulation one("1C0100 Quvex direct", 0x1C0100);
    ASSERT_NE(one.device, nullptr);
    TTOLKElement& device = *one.device;
    RealTimeProgram& program = one.program;
    std::vector<int32_t> types;
    for (TTOLKObject* o = device.Objects.get(); o; o = o->Next()) types.push_back(device.DejTyp(o, true));
    EXPECT_EQ(types, (std::vector<int32_t>{67, 83, 20, 20, 20, 20, 8}));
    TTOLKObject* controller = device.ObjectOfIndex(SimQuvexObjects::kController);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->MemConfig, SimQuvexObjects::ControllerConfig());
    ASSERT_TRUE(program.ReadObjectStates(device));
    const std::string state = DaliAcStateStr(controller, 4 | 16);
    EXPECT_NE(state.find("[DaliOn][DaliReady][DaliPwr]"), std::string::npos) << state;
    EXPECT_NE(state.find("[ACPresent] [ACActive]NoI:4"), std::string::npos) << state;
    EXPECT_EQ(device.ObjectOfIndex(5)->MemState.size(), 12u) << "the fourth regulator's state";

    std::vector<uint8_t> changed = controller->MemConfig;
    changed[2] = 0x05;  // device groups 1 and 3
    EXPECT_EQ(WrittenAndReadBack(program, device, *controller, changed), changed);
    one.sim.process.Send("objects 1C0100");
    EXPECT_EQ(one.sim.process.LineStarting("ok: 1C0100"), "ok: 1C0100 Quvex, 7 objects");
    EXPECT_EQ(one.sim.process.LineStarting("  object 6").rfind("  object 6: config 08 80 05 00 FF C4", 0), 0u);
}

// The console fails a four-channel regulator's light sensor: its light state's status byte says
// no sensor until the console mends it; the illuminance stays.
TEST(SimulationBuilding, AFourChannelRegulatorsLightSensorFailsOnTheConsole) {
    OneDeviceSimulation one("1C0100 Quvex direct", 0x1C0100);
    ASSERT_NE(one.device, nullptr);
    TTOLKElement& device = *one.device;
    TTOLKObject* light = device.ObjectOfIndex(1);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->ObjType, 83);
    ASSERT_TRUE(one.program.ReadObjectStates(device));
    ASSERT_GT(light->MemState.size(), 4u);
    const std::vector<uint8_t> working = light->MemState;
    EXPECT_EQ(working[0] & 0x80, 0);

    one.sim.process.Send("lightfault 1C0100");
    EXPECT_EQ(one.sim.process.LineStarting("ok: 1C0100"), "ok: 1C0100 reports its light sensor failed");
    ASSERT_TRUE(one.program.ReadObjectStates(device));
    std::vector<uint8_t> failed = working;
    failed[0] |= 0x80;
    EXPECT_EQ(light->MemState, failed);

    one.sim.process.Send("lightok 1C0100");
    EXPECT_EQ(one.sim.process.LineStarting("ok: 1C0100"), "ok: 1C0100 reports its light sensor working");
    ASSERT_TRUE(one.program.ReadObjectStates(device));
    EXPECT_EQ(light->MemState, working);
}

// Once read, the four-channel regulator's dialog shows what the device holds: its PIR switching on
// and off after 1 min, at 400 lx, its light multiplier (1.000 x), and its channels' descriptions
// in the trees and grids, never a placeholder.
TEST(SimulationBuilding, AFourChannelRegulatorShowsItsPirLightAndChannelSettingsOnceRead) {
    OneDeviceSimulation one("1C0101 Quvex direct", 0x1C0101);
    ASSERT_NE(one.device, nullptr);
    TTOLKElement& device = *one.device;
    TQuvexSetupModel m;
    m.Load(device, false, 0);
    const TQuvexPirView pir = QuvexPirView(m, QuvexPirState(m), false);
    EXPECT_TRUE(pir.Param.OnOffMode) << "switches on and off: the time is the PIR timer's";
    EXPECT_FALSE(pir.Param.Trim);
    std::string time;
    for (const ComboListItem& item : PirTimeItems(false))
        if (item.data == pir.Param.Time) time = item.text;
    EXPECT_EQ(time, "1 min");
    ASSERT_GE(pir.Param.Light, 0);
    EXPECT_EQ(ByteFloatToStr(pir.Param.Light), "400");
    EXPECT_EQ(pir.Param.Sens, 45);

    // The environment correction; the device has no side-light correction row.
    ASSERT_TRUE(QuvexLightRows(m).Lcorr3);
    EXPECT_EQ(QuvexLightView(m).Lcorr3Text, "1.000 x");

    std::ifstream english(std::string(VORNA_INSTALLATIONS_DIR) + "/../../../lang/EN.lng", std::ios::binary);
    std::stringstream texts;
    texts << english.rdbuf();
    Ctx().lngDocument = LanguageDocument::FromText(texts.str());
    ASSERT_NE(Ctx().lngDocument, nullptr);
    for (int32_t index = 2; index <= 5; ++index)
        EXPECT_EQ(device.Nazev(index + 256, false, false, false), "Regulator [" + std::to_string(index - 1) + "]");
    EXPECT_EQ(device.Nazev(SimQuvexObjects::kController + 256, false, false, false), "DALI application controller");
}

// Once read, each DALI channel of the four-channel dimmer shows the limits and ramps it holds: a
// maximum of 100 % and a fade time of 2 s, not empty boxes.
TEST(SimulationBuilding, AFourChannelDimmersChannelsShowTheirLimitsAndFadeTimeOnceRead) {
    OneDeviceSimulation one("3A0101 Dimm1 direct", 0x3A0101);
    ASSERT_NE(one.device, nullptr);
    auto* dimmer = dynamic_cast<TTOLKElementDimm1*>(one.device);
    ASSERT_NE(dimmer, nullptr);
    TDimmSetup2Model m;
    m.Load(*dimmer, false, 0, true, dimmer->isDimmDefineV3());
    ASSERT_TRUE(m.DefV3);
    auto itemText = [](const std::vector<ComboListItem>& items, std::optional<int> data) {
        for (const ComboListItem& item : items)
            if (data && item.data == *data) return item.text;
        return std::string("(none)");
    };
    for (int channel = 0; channel < TDimmSetup2Model::kChannels; ++channel) {
        SCOPED_TRACE(channel);
        const TDimmChannelView v = DimmChannelView(m, channel);
        EXPECT_EQ(itemText(DimLevelComboItems(v.Max.Flags), DimLevelComboData(v.Max.Value, v.Max.Flags)), "100 %");
        EXPECT_EQ(itemText(DimLevelComboItems(v.Min.Flags), DimLevelComboData(v.Min.Value, v.Min.Flags)), "0.5 %");
        const TDimmRampPlan ramps = PlanDimmRampCombos(v.RampValue, v.RampFlags, 0);
        ASSERT_TRUE(ramps.fade.visible);
        EXPECT_EQ(itemText(ramps.fade.items, ramps.fade.select), "2 s");
        const TDimmManualTimePlan manual = PlanDimmManualTimeCombo(v.ManualCode, v.ManualFlags, 0, true, true);
        EXPECT_EQ(itemText(manual.list.items, manual.list.select), "5 s");
    }
}

// A read of a shutter drive's object memory gives each channel the configuration its drive
// runs by, and a configuration the program writes comes back from the next read.
TEST(SimulationBuilding, AShutterDrivesObjectMemoryHoldsItsChannelConfigurations) {
    const std::string building = std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt";
    Simulation sim(building);
    RealTimeProgram program;
    TTOLKElement* found = sim.Find(program, 0x240101);
    ASSERT_NE(found, nullptr);
    TTOLKElement& drive = *found;
    ASSERT_EQ(program.Session().ReadMem(&drive, 2), 1);
    ASSERT_TRUE(program.SessionIdle());
    TTOLKObject* channel = drive.Objects.get();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->MemConfigState, 8);
    ASSERT_GE(channel->MemConfig.size(), 6u);
    EXPECT_NE(channel->MemConfig[5], 0) << "a channel the drive can run by";

    std::vector<uint8_t> changed = channel->MemConfig;
    changed[4] = 40;
    EXPECT_EQ(WrittenAndReadBack(program, drive, *channel, changed), changed);
}

// A shutter drive of the simulated building that did not answer when it was to be read, with the
// travel time given in its setup before its first read (20 s; the drive holds another). `own` is
// what the drive holds, read by a program that went before.
struct UnreadDrive {
    static constexpr int32_t kDrive = 0x240101;
    static constexpr size_t kTravel = TRollSetupModel::kPosScaleByte;

    Simulation sim{std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt"};
    std::vector<uint8_t> own;
    RealTimeProgram program;
    TTOLKElement* drive = nullptr;
    TTOLKObject* channel = nullptr;

    // False (the test failed) where the road could not be made: the drive found, its first read
    // failed, and it answers again.
    bool Pending() {
        {
            RealTimeProgram first;
            TTOLKElement* read = sim.Find(first, kDrive);
            if (!read || first.Session().ReadMem(read, 2) != 1 || !first.SessionIdle() || !read->Objects) return false;
            own = read->Objects->MemConfig;
        }
        EXPECT_GT(own.size(), kTravel);
        if (own.size() <= kTravel || own[kTravel] == 20) return false;
        drive = sim.Find(program, kDrive);
        if (!drive || !drive->Objects) return false;
        channel = drive->Objects.get();
        sim.process.Send("silent 240101");
        EXPECT_EQ(sim.process.LineStarting("ok: 240101"), "ok: 240101 is silent");
        program.Session().SetElementState(drive, 1, true);
        EXPECT_TRUE(program.RunUntil([&] { return drive->CMDIState >= stCMDILost; }, 30000)) << "the read fails";
        if (!program.SessionIdle() || channel->MemConfigState == 8) return false;
        sim.process.Send("answer 240101");
        EXPECT_EQ(sim.process.LineStarting("ok: 240101"), "ok: 240101 answers again");
        return true;
    }

    bool Make() { return Pending() && Edit(false); }

    // The travel time given in the drive's setup (opened online: it follows the channel's state
    // while open, as the device's Device setup opens it).
    bool Edit(bool online) {

        // The program's defaults differ from the drive's own beside the travel time too.
        std::vector<uint8_t> defaults = channel->MemConfig;
        EXPECT_EQ(defaults.size(), own.size());
        defaults[kTravel] = own[kTravel];
        EXPECT_NE(defaults, own);

        // The setup: what it changes in settings never read is kept apart from what it was made on.
        KeepUnreadBases(*drive);
        TRollSetupModel setup;
        setup.FormShow(*drive, online, 0);
        if (online) {
            // Open a while before the user types, as the setup's dialog is: the session follows the
            // channel's state, and the program's refresh lets it take up the work the drive owes.
            const uint32_t until = Ctx().clock().TickMs() + 8000;
            program.RunUntil(
                [&] {
                    program.Session().GetElementState(drive, true);
                    setup.ObjReadTimerTimer();
                    return Ctx().clock().TickMs() >= until;
                },
                20000);
        }
        EXPECT_TRUE(setup.ApplyChannelEdit(kTravel, TRollSetupModel::ValueText(kTravel, 20)).Read());
        setup.Write(*drive);
        EXPECT_EQ(channel->MemConfigState, 16);
        EXPECT_EQ(channel->MemConfig[kTravel], 20);
        return HoldsUnreadChanges(*drive);
    }

    // Runs the session until the drive has nothing left to read or write.
    bool Settled() {
        TTOLKKernel& session = program.Session();
        return program.RunUntil(
            [&] { return (session.GetElementState(drive, true) & 0x67) == 0 && !session.GetLastPrvek(); }, 30000);
    }

    // The configuration line of the drive's channel, as the simulator holds it now.
    std::string Held() {
        sim.process.Send("objects 240101");
        EXPECT_EQ(sim.process.LineStarting("ok: 240101"), "ok: 240101 Roll6, 1 objects");
        return sim.process.LineStarting("  object 0");
    }

    // The line the simulator gives for `config`.
    static std::string LineOf(const std::vector<uint8_t>& config) {
        std::string line = "  object 0: config";
        for (const uint8_t b : config) line += " " + ByteToHex2(b);
        return line;
    }
};

// The travel time is laid by the device's Read over the drive's own settings (it overwrites
// nothing, so nothing is to be asked first), and the next write puts it in the drive beside the
// drive's other settings, byte for byte.
TEST(SimulationBuilding, ATravelTimeGivenBeforeTheFirstReadIsLaidOverTheDrivesOwnSettingsByItsRead) {
    UnreadDrive road;
    ASSERT_TRUE(road.Make());
    TTOLKElement& drive = *road.drive;
    TTOLKObject* channel = road.channel;
    EXPECT_FALSE(TTOLKKernel::ChangesReadOverwrites(drive)) << "the device's Read asks nothing";

    road.program.Session().SetElementState(&drive, 1, true);
    ASSERT_TRUE(road.Settled());
    std::vector<uint8_t> laid = road.own;
    laid[UnreadDrive::kTravel] = 20;
    EXPECT_EQ(channel->MemConfig, laid) << "the drive's own settings, the travel time given";
    EXPECT_EQ(channel->MemConfigState, 16) << "waits to be written";
    EXPECT_FALSE(HoldsUnreadChanges(drive));
    const std::vector<uint8_t> held = channel->MemConfig;
    EXPECT_EQ(WrittenAndReadBack(road.program, drive, *channel, held), laid);
}

// The drive's memories read again (the object memory among them, as a read resumed when the drive
// answers again reads it) after the travel time was given: the change is laid over the channel's
// configuration it brings, not left unread and then overwritten by the next read.
TEST(SimulationBuilding, ATravelTimeGivenBeforeTheFirstReadIsLaidByAReadOfTheObjectMemory) {
    UnreadDrive road;
    ASSERT_TRUE(road.Make());
    TTOLKElement& drive = *road.drive;
    ASSERT_EQ(road.program.Session().ReadMem(&drive, 2), 1);
    ASSERT_TRUE(road.program.SessionIdle());
    std::vector<uint8_t> laid = road.own;
    laid[UnreadDrive::kTravel] = 20;
    EXPECT_EQ(road.channel->MemConfig, laid) << "the drive's own settings, the travel time given";
    EXPECT_EQ(road.channel->MemConfigState, 16) << "waits to be written";
    EXPECT_FALSE(HoldsUnreadChanges(drive));
}

// The drive's Device setup opened online on the drive that answers again: the session it starts
// to follow the channel's state reads nothing of the drive's settings while the setup is open (the
// setup would write the program's bytes it shows over them), and afterwards lays the travel time
// over the drive's own settings, byte for byte on the drive.
TEST(SimulationBuilding, ATravelTimeGivenInTheSetupOpenedOnlineIsLaidOverTheDrivesOwnSettings) {
    UnreadDrive road;
    ASSERT_TRUE(road.Pending());
    TTOLKElement& drive = *road.drive;
    bool edited = false;
    Ctx().settingsDialogs.Register(drive.ElementClassType, [&](TTOLKElement&, bool online, int32_t) {
        EXPECT_TRUE(online);
        edited = road.Edit(online);
        return 1;
    });
    ASSERT_EQ(drive.Nastaveni(true, 0), 1);
    ASSERT_TRUE(edited) << "the change waits for the read";
    EXPECT_FALSE(TTOLKKernel::ChangesReadOverwrites(drive)) << "the device's Read asks nothing";
    ASSERT_TRUE(road.Settled());
    std::vector<uint8_t> laid = road.own;
    laid[UnreadDrive::kTravel] = 20;
    EXPECT_EQ(road.channel->MemConfig, laid) << "the drive's own settings, the travel time given";
    EXPECT_FALSE(HoldsUnreadChanges(drive));
    const std::vector<uint8_t> held = road.channel->MemConfig;
    EXPECT_EQ(WrittenAndReadBack(road.program, drive, *road.channel, held), laid);
}

// Write all before the drive's first read writes none of the program's defaults over the drive's
// own settings: the drive keeps what it held, the travel time given at most beside it.
TEST(SimulationBuilding, WriteAllBeforeTheFirstReadLeavesTheDrivesOwnSettings) {
    UnreadDrive road;
    ASSERT_TRUE(road.Make());
    road.program.Session().SetElementState(road.drive, 64, true);
    ASSERT_TRUE(road.Settled());
    std::vector<uint8_t> laid = road.own;
    laid[UnreadDrive::kTravel] = 20;
    const std::string held = road.Held();
    EXPECT_TRUE(held.rfind(UnreadDrive::LineOf(road.own) + ";", 0) == 0 ||
                held.rfind(UnreadDrive::LineOf(laid) + ";", 0) == 0)
        << held << "\nthe drive's own: " << UnreadDrive::LineOf(road.own);
}

// A dimmer channel answers the five state bytes its setup shows and takes the level the
// setup's Apply sends: the building's dimmer with a DALI channel (kind 4) and a first-generation
// dimmer output (kind 3).
TEST(SimulationBuilding, ADimmerChannelTakesTheLevelItIsSetTo) {
    TempFolder folder;
    const std::string file = folder / "dimmers.txt";
    TempFolder::WriteFile(file, "3A0101 Dimm1 direct\n250102 Dimm1 direct\n");
    Simulation sim(file);
    RealTimeProgram program;
    ASSERT_TRUE(sim.Connect(program));
    ASSERT_TRUE(program.Search());
    for (const int32_t id : {0x3A0101, 0x250102}) {
        SCOPED_TRACE(SimIdText(id));
        const auto found = program.found.find(id);
        ASSERT_TRUE(found != program.found.end() && found->second);
        TTOLKElement& dimmer = *found->second;
        TTOLKObject* channel = dimmer.Objects.get();
        ASSERT_NE(channel, nullptr);
        const auto settled = [&] {
            return program.RunUntil(
                [&] {
                    program.Session().GetElementState(&dimmer, true);
                    return channel->MemStateState == 8;
                },
                20000);
        };
        channel->MemStateState = 1;
        ASSERT_TRUE(settled());
        ASSERT_GE(channel->MemState.size(), 5u);
        EXPECT_EQ(channel->MemState[1], 0);

        channel->CMD = {3, 0x21, 150, 0x33};
        channel->MemStateState = 64;
        ASSERT_TRUE(settled());
        ASSERT_TRUE(program.SessionIdle());
        channel->MemStateState = 1;
        ASSERT_TRUE(settled());
        ASSERT_GE(channel->MemState.size(), 5u);
        EXPECT_EQ(channel->MemState[1], 150);
    }
}

// The DALI configuration dialog's engine on a device of the simulation, stepped as the dialog's
// 200 ms timer steps it, with the session kernel sending what the engine queued; its reports are
// kept.
namespace {
struct DaliEngineOnAir : IDaliSearchView {
    DaliEngineOnAir(RealTimeProgram& program, TTOLKElement& device) : program(program), device(device), engine(&device, true) {
        engine.SetSearchState(0);
        engine.View = this;
    }
    void ShowProgress(const TDaliProgressView&) override {}
    void Log(const std::string&) override {}
    void DrawAddressPanel(TDaliPanelMode) override {}
    void ShowReport(bool, const std::string& t, const std::string&, const std::string&, const std::string&,
                    const std::string&) override {
        if (!t.empty()) report = t;
    }
    template <typename Pred>
    bool RunUntil(Pred done, int limitMs) {
        uint32_t last = 0;
        return program.RunUntil(
            [&] {
                const uint32_t now = Ctx().clock().TickMs();
                if (now - last >= 200) {
                    last = now;
                    program.Session().GetElementState(&device, true);
                    engine.TimeProcess(200);
                }
                return done();
            },
            limitMs);
    }
    bool Locked() const { return engine.AState == 1 && engine.SearchAState == 0xC1; }
    bool RunToLocked(int limitMs) {
        return RunUntil([&] { return Locked(); }, limitMs);
    }

    RealTimeProgram& program;
    TTOLKElement& device;
    TDALISEARCH engine;
    std::string report;
};
}  // namespace

// A DALI gateway of the building has its bus behind its DALI object: the commissioning engine
// locks the driver, analyses the gear through the driver's address cache, reports three gear with
// an address and one without, and "@Next" gives that one an address, all over the air.
TEST(SimulationBuilding, ADaliGatewaysBusAnswersTheCommissioningEngine) {
    const std::string building = std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt";
    Simulation sim(building);
    RealTimeProgram program;
    TTOLKElement* found = sim.Find(program, 0x3A0101);
    ASSERT_NE(found, nullptr);
    TTOLKElement& gateway = *found;
    ASSERT_TRUE(program.ReadObjectStates(gateway));
    DaliEngineOnAir dali(program, gateway);
    TDALISEARCH& engine = dali.engine;
    ASSERT_NE(engine.DaliACObject, nullptr);
    EXPECT_TRUE(engine.isDaliDrvWithRCache());
    engine.ControlAction(0);
    ASSERT_TRUE(dali.RunToLocked(20000));
    engine.ControlAction(7);
    ASSERT_TRUE(dali.RunUntil([&] { return engine.AState == 18; }, 60000)) << "state " << engine.AState;
    EXPECT_NE(dali.report.find("Celkem nalezeno: 4"), std::string::npos) << dali.report;
    EXPECT_NE(dali.report.find("Bez nastavené adresy: 1"), std::string::npos) << dali.report;
    engine.ShowReportOnClick(1);
    ASSERT_TRUE(dali.RunToLocked(60000)) << "state " << engine.AState;
    for (int n = 0; n < 4; ++n) EXPECT_EQ(engine.Lamp(n)->ConfigState, 3) << n;
}

// The four-channel regulator's gear read once (A0-A2; the fourth has no address) answer a later
// "Analyse all gear": while its report is open and after "@Cancel" none of them is lost, and no
// lost lamp is offered for removal.
TEST(SimulationBuilding, AFourChannelRegulatorsAnalysedGearAreNotLostAfterCancel) {
    OneDeviceSimulation one("1C0101 Quvex direct", 0x1C0101);
    ASSERT_NE(one.device, nullptr);
    ASSERT_TRUE(one.program.ReadObjectStates(*one.device));
    DaliEngineOnAir dali(one.program, *one.device);
    TDALISEARCH& engine = dali.engine;
    ASSERT_NE(engine.DaliACObject, nullptr);
    ASSERT_TRUE(engine.isDaliDrvWithRCache());
    engine.ControlAction(0);
    ASSERT_TRUE(dali.RunToLocked(20000));
    engine.ControlAction(6);  // read the addressed gear
    ASSERT_TRUE(dali.RunUntil([&] { return engine.AState != 1; }, 5000));
    ASSERT_TRUE(dali.RunToLocked(60000)) << "state " << engine.AState;
    for (int n = 0; n < 3; ++n) ASSERT_EQ(engine.Lamp(n)->ConfigState, 3) << n;

    engine.ControlAction(7);  // analyse all gear
    ASSERT_TRUE(dali.RunUntil([&] { return engine.AState == 18; }, 60000)) << "state " << engine.AState;
    EXPECT_NE(dali.report.find("S platnou adresou zařízení: 3"), std::string::npos) << dali.report;
    const auto noneLost = [&](const char* when) {
        SCOPED_TRACE(when);
        engine.GetControlAvailable(0, true, true);
        EXPECT_EQ(engine.LampsLost, 0) << "no lamp to remove";
        for (int n = 0; n < 3; ++n) {
            std::string hint;
            engine.Lamp(n)->GetHintString(3, " ", hint);
            EXPECT_EQ(engine.Lamp(n)->ConfigState, 3) << hint;
        }
    };
    noneLost("the report open");
    engine.ShowReportOnClick(3);  // @Cancel
    ASSERT_TRUE(dali.RunToLocked(20000)) << "state " << engine.AState;
    noneLost("after @Cancel");
}

// The older gateway's driver behind its first channel answers the older dialog's step engine
// through the session kernel: a scan then a search of new gear gives the gear without address
// the first free one, and the groups read back are those the simulation gave the gear.
TEST(SimulationBuilding, AnOlderDaliGatewayAnswersTheOlderStepEngine) {
    TempFolder folder;
    const std::string file = folder / "older.txt";
    TempFolder::WriteFile(file, "380001 Dimm1 direct dali=3\n");
    Simulation sim(file);
    RealTimeProgram program;
    TTOLKElement* found = sim.Find(program, 0x380001);
    ASSERT_NE(found, nullptr);
    TTOLKElement& gateway = *found;
    ASSERT_TRUE(program.ReadObjectStates(gateway));
    TDaliOldEngine engine(&gateway, true);
    // The dialog's 400 ms timer, with the session kernel sending what the engine queued.
    const auto runUntil = [&](auto done, int limitMs) {
        uint32_t last = 0;
        return program.RunUntil(
            [&] {
                const uint32_t now = Ctx().clock().TickMs();
                if (now - last >= TDaliOldEngine::kStepMs) {
                    last = now;
                    program.Session().GetElementState(&gateway, true);
                    engine.AutomatTimerTimer();
                }
                return done();
            },
            limitMs);
    };
    const auto idle = [&] { return engine.AState == TDaliOldEngine::kIdle && engine.SearchAState == 0xC1; };
    ASSERT_TRUE(runUntil(idle, 20000));
    engine.StartSearch(TDaliOldEngine::TSearchMode::New, false);
    ASSERT_TRUE(runUntil([&] { return engine.AState != TDaliOldEngine::kScan; }, 5000));
    ASSERT_TRUE(runUntil(idle, 90000)) << "state " << engine.AState;
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(engine.Lamp(n)->ShortAddr, 2 * n + 1) << n;
        EXPECT_EQ(engine.Lamp(n)->State, TDaliOldLamp::kStateFound) << n;
    }
    EXPECT_EQ(engine.Lamp(0)->GroupsRead, 0x0100u) << "group 0";
    EXPECT_EQ(engine.Lamp(1)->GroupsRead, 0x0200u) << "group 1";
    EXPECT_FALSE(engine.IsPerVarChanged());
}

// The building's analog input transmitter: once its objects are read, the calibration's
// service protocol reads a channel's service memory and finds the factory coefficients there,
// takes a voltage reference locked, and closing releases the lock.
TEST(SimulationBuilding, TheAnalogInputTransmitterAnswersTheCalibrationProtocol) {
    Simulation sim(std::string(VORNA_INSTALLATIONS_DIR) + "/building.txt");
    RealTimeProgram program;
    TTOLKElement* device = sim.Find(program, 0x8C0100);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(program.Session().ReadMem(device, 2), 1);
    ASSERT_TRUE(program.SessionIdle());
    TTOLKObject* channel = device->ObjectOfIndex(0);
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->ObjType, 84);
    TTAnalogCalibration cal{device, channel};
    TTAnalogServiceProtocol protocol{cal};
    // The dialog's 100 ms timer, the main window asking the kernel to log in for the work.
    const auto ticksUntil = [&](auto done, int limitMs) {
        uint32_t last = 0;
        return program.RunUntil(
            [&] {
                const uint32_t now = Ctx().clock().TickMs();
                if (now - last >= 100) {
                    last = now;
                    protocol.Tick();
                    program.Session().GetElementState(device, true);
                }
                return done();
            },
            limitMs);
    };
    protocol.Begin();
    ASSERT_TRUE(ticksUntil([&] { return protocol.AState == apsIdle && protocol.Idle(); }, 20000));
    protocol.Tick();
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(cal.CalibData.DeviceSet[i], kTAnalogFactoryCoefficients[i]) << "C" << i;
    EXPECT_NEAR(cal.CalibData.ValuesDevice[avUIn] / 4096.0, 5.0, 0.01) << "about 5 V on the input";
    protocol.ChooseReference(apkVoltage);
    ASSERT_TRUE(ticksUntil([&] { return protocol.Panel.ValuesShown; }, 10000));
    EXPECT_EQ(channel->MemSlaveData[128], 0x40);
    // What closing sends; the device answers with the control block as it now holds it.
    protocol.Release();
    ASSERT_TRUE(program.RunUntil(
        [&] {
            program.Session().GetElementState(device, true);
            return protocol.Idle();
        },
        5000));
    EXPECT_EQ(channel->MemSlaveData[128], 0x00);
}
