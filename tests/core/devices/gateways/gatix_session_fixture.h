#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "tests/sim/gatix_modbus_sim.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

// Records everything the session shows.
class RecordingGatixView final : public IGatixModbusView {
public:
    void AddLogLine(const std::string& line) override { log.push_back(line); }
    void ShowProgress(int32_t position, int32_t max, GatixProgressState state) override {
        progress.push_back({position, max, state});
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void EnableModbusControls(bool enable) override { enabled.push_back(enable); }
    void AppVariantChanged() override { ++variantChanges; }
    void ShowModbusRFID(const GatixRFIDView& view) override { rfid = view; }
    void ShowBattery(const GatixBatteryView& view) override { battery = view; }
    void ShowAppRunState(const GatixRunStateView& view) override { runState = view; }
    void UpdateRTCView(int32_t mode) override { clockModes.push_back(mode); }
    void OperationDone(const GatixModbusResult& result) override { results.push_back(result); }
    bool GridsToModbusTemp() override {
        hooks.push_back("GridsToModbusTemp");
        return gridsToImage ? gridsToImage() : true;
    }
    void ModbusTempToGrids() override { hooks.push_back("ModbusTempToGrids"); }
    void SetModbusChangeMark(int32_t bits) override { hooks.push_back("SetModbusChangeMark " + std::to_string(bits)); }
    void SelectSearchMode(int32_t index) override { hooks.push_back("SelectSearchMode " + std::to_string(index)); }

    struct Progress {
        int32_t position, max;
        GatixProgressState state;
    };
    std::vector<std::string> log;
    std::vector<Progress> progress;
    std::vector<std::string> messages;
    std::vector<bool> enabled;
    int variantChanges = 0;
    GatixRFIDView rfid;
    GatixBatteryView battery;
    GatixRunStateView runState;
    std::vector<int32_t> clockModes;
    std::vector<GatixModbusResult> results;
    // The hooks into the pages, in the order they were called.
    std::vector<std::string> hooks;
    // What GridsToModbusTemp does and answers (none: true).
    std::function<bool()> gridsToImage;
};

// A session on the fake clock, the variant files of the shared fixture in the program folder,
// and a simulated gateway that each test starts (and that stops with the test).
class GatixSessionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml", *ReadWholeFile(FixturePath("variants.xml")));
        session.ElementDeviceID = static_cast<int32_t>(GatixSimIdentity{}.radioId);
        // Real time: a loaded test machine may answer late; only the silent-gateway cases wait it out.
        session.AnswerTimeoutMs = 1000;
        session.ConnectTimeoutMs = 1000;
    }

    static std::string FixturePath(const std::string& name) {
        return SourceDir() + "/tests/core/devices/gateways/fixtures/" + name;
    }

    static TZ9GatixCfgRegMap Layout(int32_t variant, int32_t version) {
        TZ9GatixCfgRegMap map;
        EXPECT_GT(LoadCfgRegMap(map, variant, version).Result, 0);
        return map;
    }

    // Starts a gateway of the identity's variant and points the address edit at it.
    GatixModbusSim& StartGateway(const GatixSimIdentity& identity = {}) {
        sim = std::make_unique<GatixModbusSim>(Layout(identity.variant, identity.version), identity);
        EXPECT_TRUE(sim->Start());
        session.ModbusIPAddressText = sim->HostText();
        return *sim;
    }

    // A pause of an operation, with the number of requests the gateway had received by then.
    struct Pause {
        uint32_t ms;
        size_t afterRequests;
        bool operator==(const Pause&) const = default;
    };

    // Ticks until the started operation ends (at most a few seconds of real time); each pause
    // is waited out on the fake clock at once and recorded in `pauses`.
    GatixModbusResult Run(bool started) {
        EXPECT_TRUE(started);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (session.Busy() && std::chrono::steady_clock::now() < giveUp) {
            session.Tick();
            if (const std::optional<uint32_t> deadline = session.PauseDeadline()) {
                const uint32_t ms = *deadline - TestCtx().clock->TickMs();
                pauses.push_back({ms, sim ? sim->Requests().size() : 0});
                TestCtx().clock->Advance(ms);
            } else if (session.Busy()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        EXPECT_FALSE(session.Busy()) << "the operation did not end";
        return session.LastResult().value_or(GatixModbusResult{});
    }

    GatixModbusResult Check(bool readClock = false) { return Run(session.StartConnectRead(true, readClock)); }

    TempFolder tmp;
    RecordingGatixView view;
    std::vector<Pause> pauses;
    GatixModbusSession session{&view};
    std::unique_ptr<GatixModbusSim> sim;
};
