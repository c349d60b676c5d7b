#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/project_places_port.h"
#include "core/model/device_services_port.h"
#include "core/model/element_services_port.h"
#include "core/model/program_context.h"
#include "core/setup/sens_panel_port.h"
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

// Answers the element's later services from values the test sets, and records the questions.
class FakeElementServicesPort final : public IElementServicesPort {
public:
    std::string DiagWordToStr(int32_t kind, int32_t value) override {
        return "dw" + std::to_string(kind) + ":" + std::to_string(value);
    }
    std::string ElementClassTypeToStr(int32_t classType, bool) override { return "ECT" + std::to_string(classType); }
    std::string ServisMemStatusString(TTOLKElement&, int32_t aMode) override { return "servis " + std::to_string(aMode); }
    std::string ServisMemStartCounterString(TTOLKElement&, int32_t) override { return "starts"; }
    int32_t PopupAddCmd(TTOLKPopupObjCmd&, const std::string& title, const std::string& cmd) override {
        popupCommands.emplace_back(title, cmd);
        return static_cast<int32_t>(popupCommands.size()) - 1;
    }
    std::vector<std::pair<std::string, std::string>> popupCommands;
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

// A transmitter panel that records what it was told.
class FakeSensPanel final : public TUniSensGrafika {
public:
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
};

class FakeSensPanelPort final : public ISensPanelPort {
public:
    std::unique_ptr<TUniSensGrafika> Create(TPanelHost* PPanel, TTOLKTxRec*, TTOLKObject*) override {
        auto panel = std::make_unique<FakeSensPanel>();
        panel->host = PPanel;
        last = panel.get();
        ++created;
        return panel;
    }
    FakeSensPanel* last = nullptr;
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

inline FakeElementServicesPort& InstallFakeElementServices() {
    auto port = std::make_unique<FakeElementServicesPort>();
    FakeElementServicesPort& ref = *port;
    Ctx().SetElementServicesPort(std::move(port));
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
