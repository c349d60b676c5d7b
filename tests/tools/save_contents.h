#pragma once
#include <cstdint>
#include <string>

#include "core/app/app_setup.h"
#include "core/app/app_setup_record.h"
#include "core/app/project_file.h"
#include "core/devices/device_template_list.h"
#include "core/model/program_context.h"
#include "tests/support/project_builder.h"

// The two contents that the save program writes in turn and that the kill test must find
// whole: two large projects (1,000 devices with full memories and 10,000 logged messages,
// the memories of one filled differently from the other's) and two settings contents (the
// application's own keys and a long device-template list, so that a save takes a while).
namespace save_contents {

inline constexpr const char* kProjectFileName = "killed.z9c";
inline constexpr const char* kSettingsFileName = "VORNA.ini";
inline constexpr int kDevices = 1000;
inline constexpr int kLogMessages = 10000;
inline constexpr int kTemplates = 200;

// The choices the choice program makes through the main window's commands before it waits to be
// killed: the transceiver given in the communication setup, the internet access confirmed in the
// program settings and the project saved under this name (which puts it into the recent list).
inline constexpr const char* kChosenAddress = "10.20.30.40";
inline constexpr const char* kChosenPort = "9713";
inline constexpr const char* kChosenSetup = "TCP 10.20.30.40:9713";
inline constexpr const char* kChosenInternetAccess = "YES";
inline constexpr const char* kChosenProjectFileName = "site.z9c";

// `which`: 0 or 1.
inline void FillProject(TTOLKProjectFile& project, int which) {
    project.Config.ProjName = which == 0 ? "First" : "Second";
    for (int i = 0; i < kDevices; ++i) {
        const int32_t id = (i % 2 ? 0x3A0000 : 0xBC0000) + i;
        project_builder::AddDevice(project, id, static_cast<uint32_t>(i + which * 7919));
    }
    project_builder::AddLog(project, kLogMessages);
}

// The settings content `which` (0 or 1) into the context and the application setup.
inline void FillSettings(int which) {
    ProgramContext& ctx = Ctx();
    ctx.appSetup.AccessToInternet = which == 0 ? "NO" : "YES";
    AppSetupObject().MainFormStartSize.iniWidth = 1000 + 24 * which;
    ctx.deviceTemplates.Items.clear();
    for (int i = 0; i < kTemplates; ++i) {
        const char fill = static_cast<char>('A' + (i + which) % 26);
        ctx.deviceTemplates.Items.push_back("Template" + std::to_string(i) + ";(Room " + std::to_string(which) +
                                            ");OC0=" + std::string(400, fill));
    }
}

}  // namespace save_contents
