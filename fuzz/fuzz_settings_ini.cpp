// The settings file: the input read as INI text (as it stands, with its line ends changed to
// CR LF and to LF, and with another legacy code page), and then as the program's settings file
// through the start-up reading and the load pass of every owner of its sections (application
// setup, autosave and recent files, [DALIConfig], [DeviceTemplates], [ViewFilter], [Setup]),
// followed by the save pass.
#include <memory>
#include <string>
#include <string_view>

#include "core/app/app_setup.h"
#include "core/app/project_file.h"
#include "core/app/view_filter_settings.h"
#include "core/platform/ini_file.h"
#include "core/radio/com_kernel.h"
#include "fuzz/fuzz_env.h"

namespace {

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    return out.append(text.substr(start));
}

// Reads everything the file holds, as the owners of sections do.
void ReadAll(const IniFile& ini) {
    for (const std::string& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionPairs(section)) {
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
        }
        ini.ReadSectionValues(section);
    }
    IniFile::FromText(ini.ToText());
}

TRF868ComKernel& Kernel() {
    static const auto kernel = std::make_unique<TRF868ComKernel>(
        std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
    return *kernel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzBegin();
    const std::string_view text = FuzzText(data, size);
    const std::string lf = Replaced(text, "\r\n", "\n");
    ReadAll(IniFile::FromText(text));
    ReadAll(IniFile::FromText(lf));
    ReadAll(IniFile::FromText(Replaced(lf, "\n", "\r\n")));
    ReadAll(IniFile::FromText(text, "windows-1252"));

    env.context.settingsFileName = FuzzWriteFile("VORNA.ini", text);
    TTOLKAPPSETUP& setup = AppSetupObject();
    TTOLKProjectFile::InstallSettings();
    AddViewFilterSettings(setup);
    setup.AddSettingsParticipant(ComKernelSettingsParticipant(Kernel()));
    setup.LoadBaseAppSetup();
    setup.RunSettingsLoadPass();
    setup.RunSettingsSavePass();
    return 0;
}
