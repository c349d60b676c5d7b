#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/device_services_port.h"
#include "core/model/program_context.h"
#include "core/workspace/workspace_port.h"

// Records the main window's notices and answers MainOnline as the test sets it.
class RecordingWorkspacePort final : public IWorkspacePort {
public:
    void NotifyProjectChanged(int32_t elementId) override { sent.push_back(elementId); }
    void PostProjectChanged(int32_t elementId) override { posted.push_back(elementId); }
    bool MainOnline() const override { return online; }
    std::vector<int32_t> sent;
    std::vector<int32_t> posted;
    bool online = false;
};

// Answers the model's service questions from tables the test fills, and records the questions.
class FakeDeviceServicesPort final : public IDeviceServicesPort {
public:
    std::string DeviceNameOf(int32_t deviceId) const override {
        const auto it = names.find(deviceId);
        return it == names.end() ? std::string() : it->second;
    }
    bool IdIsRFSysCompatible(int32_t testID) const override {
        asked.push_back(testID);
        return compatibleFamilies.count((testID >> 16) & 0xFF) != 0;
    }
    bool IsTheElementUsed(const TTOLKElement* element) const override { return element && element == used; }
    TTOLKElements* ProjectElements() const override { return project; }

    std::map<int32_t, std::string> names;
    std::set<int32_t> compatibleFamilies;
    const TTOLKElement* used = nullptr;
    TTOLKElements* project = nullptr;
    mutable std::vector<int32_t> asked;
};

// Installs the fakes on the test's context and returns them.
inline RecordingWorkspacePort& InstallRecordingWorkspacePort() {
    auto port = std::make_unique<RecordingWorkspacePort>();
    RecordingWorkspacePort& ref = *port;
    Ctx().SetWorkspacePort(std::move(port));
    return ref;
}

inline FakeDeviceServicesPort& InstallFakeDeviceServices() {
    auto port = std::make_unique<FakeDeviceServicesPort>();
    FakeDeviceServicesPort& ref = *port;
    Ctx().SetDeviceServicesPort(std::move(port));
    return ref;
}
