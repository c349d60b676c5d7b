// The composition root: the one file of the core that sees every floor. It builds the program
// context, whose header on the device model's floor knows the higher subsystems' state only
// by name, and registers what those subsystems lend to the model.
#include "core/model/program_context.h"

#include <cstdio>

#include "core/app/app_setup.h"
#include "core/app/app_setup_record.h"
#include "core/app/device_image_catalogue.h"
#include "core/app/init_element.h"
#include "core/app/init_element_registry_port.h"
#include "core/app/project_file.h"
#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/device_template_list.h"
#include "core/model/language_document.h"
#include "core/model/lng_cache.h"
#include "core/model/settings_choice.h"
#include "core/radio/device_name_list.h"
#include "core/setup/uni_sens_grafika.h"

struct ProgramContext::HigherState {
    TAppSetup appSetup;
    TDaliFlashCfgRec daliFlashCfg;
    TDeviceTemplateList deviceTemplates;
};

namespace {

// Without a user interface a message cannot be answered: it is written to the
// error stream and answered with its default button.
class StderrMessagePort final : public IMessagePort {
public:
    int ShowMessage(const MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return request.defaultResult;
    }
};

// Without an event loop there is nothing to run while waiting.
class NoPump final : public IPumpPort {
public:
    void PumpFor(uint32_t) override {}
};

// Replaces a port only with a real one, so a caller can never leave the context without it.
template <typename Port>
void Install(std::unique_ptr<Port>& slot, std::unique_ptr<Port> port) {
    if (port) slot = std::move(port);
}

}  // namespace

ProgramContext::ProgramContext()
    : higher_(std::make_unique<HigherState>()),
      appSetup(higher_->appSetup),
      appModeFlags(higher_->appSetup),
      daliFlashCfg(higher_->daliFlashCfg),
      deviceTemplates(higher_->deviceTemplates),
      sensInputText(&TUniSensGrafika::DejVstupPopis),
      clock_(std::make_unique<RealClock>()),
      messagePort_(std::make_unique<StderrMessagePort>()),
      pumpPort_(std::make_unique<NoPump>()),
      workspacePort_(std::make_unique<IWorkspacePort>()),
      deviceServicesPort_(std::make_unique<IDeviceServicesPort>()),
      deviceRegistryPort_(std::make_unique<TInitElementRegistryPort>()),
      fileDialogPort_(std::make_unique<IFileDialogPort>()),
      projectPlacesPort_(std::make_unique<IProjectPlacesPort>()),
      sensPanelPort_(std::make_unique<ISensPanelPort>()),
      rng_(std::random_device{}()) {
    appSetupObject = std::make_unique<TTOLKAPPSETUP>(appSetup);
}

ProgramContext::~ProgramContext() {
    // The project's devices go first, while the rest of the context still stands.
    mainProject.reset();
}

void SettingsChosen() {
    if (HasCtx() && Ctx().appSetupObject) Ctx().appSetupObject->SaveChosenSettings();
}

void ProgramContext::SetClock(std::unique_ptr<IClock> clock) { Install(clock_, std::move(clock)); }
void ProgramContext::SetMessagePort(std::unique_ptr<IMessagePort> port) { Install(messagePort_, std::move(port)); }
void ProgramContext::SetPumpPort(std::unique_ptr<IPumpPort> port) { Install(pumpPort_, std::move(port)); }
void ProgramContext::SetWorkspacePort(std::unique_ptr<IWorkspacePort> port) {
    Install(workspacePort_, std::move(port));
}
void ProgramContext::SetDeviceServicesPort(std::unique_ptr<IDeviceServicesPort> port) {
    Install(deviceServicesPort_, std::move(port));
}
void ProgramContext::SetFileDialogPort(std::unique_ptr<IFileDialogPort> port) {
    Install(fileDialogPort_, std::move(port));
}
void ProgramContext::SetProjectPlacesPort(std::unique_ptr<IProjectPlacesPort> port) {
    Install(projectPlacesPort_, std::move(port));
}
void ProgramContext::SetSensPanelPort(std::unique_ptr<ISensPanelPort> port) {
    Install(sensPanelPort_, std::move(port));
}
