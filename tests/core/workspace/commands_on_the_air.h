#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"
#include "tests/core/workspace/window_core_on_the_air.h"
#include "tests/support/test_context.h"

// The window core on the air with the commands of its toolbar and of the device's menu, the
// transceiver answering as the radio interface `interfaceId`.
class CommandsOnTheAir : protected WindowCoreOnTheAir {
protected:
    explicit CommandsOnTheAir(int32_t interfaceId) : WindowCoreOnTheAir(interfaceId), interfaceId_(interfaceId) {}

    void StartCore() {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        TTOLKInitElement::FillInitElements();
        core->StartTimers();
        commands = std::make_unique<TMainCommands>(*core, shell);
        popup = std::make_unique<TTreePopupCommands>(*core);
    }
    void StopCore() {
        if (core->KomKernel->Opened()) core->KomKernel->Close();
    }

    bool Connect() {
        return core->SnifferKernel->ComOpen(false) > 0 &&
               RunUntil([&] { return Ctx().RFInterfaceDevID == interfaceId_ && core->RFInterfaceReady; }, 4000);
    }
    // The device found and taken into the project, which reads it.
    TTOLKElement* TakeIn(std::unique_ptr<TTOLKElement> made) {
        if (!made) return nullptr;
        made->ArrayIdent = laSearch;
        TTOLKElement* device = TTOLKProjectFile::GetMainProject()->Elements->Add(std::move(made));
        core->AddElementToProject(device);
        return device;
    }
    TTOLKElement* TakeIn(int32_t id) { return TakeIn(TTOLKInitElement::NewElement(id, 0)); }
    // The command's closing line, once the session kernel is done with the device.
    std::string LineAfter(const std::function<bool()>& ended) {
        if (!RunUntil(ended, 30000)) return "still running";
        return shell.status[kStatusPanelLog];
    }
    // The status bar's line after the air had time for anything more to come.
    std::string LineLater() {
        RunUntil([] { return false; }, 5000);
        return shell.status[kStatusPanelLog];
    }

    std::unique_ptr<TMainCommands> commands;
    std::unique_ptr<TTreePopupCommands> popup;

private:
    int32_t interfaceId_;
};
