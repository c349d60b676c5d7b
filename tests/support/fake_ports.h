#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/project_places_port.h"
#include "core/model/device_services_port.h"
#include "core/model/program_context.h"
#include "core/model/sens_panel_port.h"
#include "core/model/workspace_port.h"
#include "core/setup/sens_panel_build.h"
#include "core/setup/uni_sens_grafika.h"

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

// A project's place list and device-group names, and a placement dialog answering as told.
class FakeProjectPlacesPort final : public IProjectPlacesPort {
public:
    std::vector<TProjectPlaceEntry> PlaceList() const override { return places; }
    std::string GetDeviceGroupName(uint32_t group, bool) const override { return "Group" + std::to_string(group); }
    int32_t EditPlaceDialog(TEIOClass& instance) override {
        edited.push_back(&instance);
        return dialogResult;
    }
    std::vector<TProjectPlaceEntry> places;
    std::vector<TEIOClass*> edited;
    int32_t dialogResult = 1;
};

// A transmitter panel that records what it was told; it keeps its record as the real one does.
class FakeSensPanel final : public TUniSensGrafika {
public:
    using TUniSensGrafika::TUniSensGrafika;
    int32_t SetSensType(int32_t aSensType, const std::string& aLngPath) override {
        sensType = aSensType;
        lngPath = aLngPath;
        return aSensType;
    }
    int32_t Show(int32_t) override {
        ++shown;
        return 0;
    }
    std::string GetSensText(int32_t) override { return {}; }
    int32_t sensType = -1;
    std::string lngPath;
    int shown = 0;
    void* host = nullptr;
    // Set when the panel is freed (the test keeps the flag).
    std::shared_ptr<bool> freed = std::make_shared<bool>(false);
    ~FakeSensPanel() override { *freed = true; }
};

// Builds fake panels as the real port builds its panels and records each family's setup.
class FakeSensPanelPort final : public ISensPanelPort {
public:
    std::unique_ptr<ISensPanel> Create(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                       const TSensPanelSetup& setup) override {
        auto panel = std::make_unique<FakeSensPanel>(ASensObj, ATxRec);
        panel->host = PPanel;
        last = panel.get();
        lastSetup = setup;
        ++created;
        BuildSensPanel(*panel, setup);
        return panel;
    }
    FakeSensPanel* last = nullptr;
    TSensPanelSetup lastSetup;
    int created = 0;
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

inline FakeProjectPlacesPort& InstallFakeProjectPlaces() {
    auto port = std::make_unique<FakeProjectPlacesPort>();
    FakeProjectPlacesPort& ref = *port;
    Ctx().SetProjectPlacesPort(std::move(port));
    return ref;
}

inline FakeSensPanelPort& InstallFakeSensPanels() {
    auto port = std::make_unique<FakeSensPanelPort>();
    FakeSensPanelPort& ref = *port;
    Ctx().SetSensPanelPort(std::move(port));
    return ref;
}
