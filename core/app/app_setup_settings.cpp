// The settings-file part of the application setup: the kept file object and the
// application's own keys of the load and save passes.
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/app/app_setup.h"
#include "core/devices/dali/dali_flash_cfg.h"
#include "core/devices/device_template_list.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"

namespace {

constexpr size_t kMaxTemplateChars = 1000;
constexpr uint32_t kDefaultFlashWord1 = 0x0AC10003u;
constexpr uint32_t kDefaultFlashWord2 = 0x05DC0301u;

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string FirstChars(const std::string& text, size_t count) {
    const std::u16string chars = Utf8ToUtf16(text);
    if (chars.size() <= count) return text;
    return Utf16ToUtf8(std::u16string_view(chars).substr(0, count));
}

// The language code as the file keeps it: its text, and " *" for a source language.
std::string LanguageKeyText(int32_t code) {
    std::string text = LngCodeToStr(code);
    if (((static_cast<uint32_t>(code) >> 24) & 0xFF) == 1) text += " *";
    return text;
}

// Runs one owner's part of a pass; a failure there must not stop the others.
template <typename F>
void Guarded(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

IniFile* TTOLKAPPSETUP::CreateIniFile(bool /*bForWrite*/) {
    CloseIniFile();
    const ProgramContext& ctx = Ctx();
    if (ctx.settingsFileName.empty()) return nullptr;
    saveIniSoubor = std::make_unique<IniFile>(ctx.settingsFileName, ctx.ansiCodePage);
    keptIniText_ = saveIniSoubor->ToText();
    return saveIniSoubor.get();
}

bool TTOLKAPPSETUP::CloseIniFile() {
    if (saveIniSoubor) {
        // The file is held in memory; what a pass changed goes to disk when it is closed.
        // A failed write leaves the old file whole and is not reported.
        if (saveIniSoubor->ToText() != keptIniText_) saveIniSoubor->UpdateFile();
        saveIniSoubor.reset();
        keptIniText_.clear();
    }
    return true;
}

int TTOLKAPPSETUP::LoadAdvanceAppSetup(IniFile* IniSoubor) {
    StartTimeLogAdd("LoadAdvance start");
    ProgramContext& ctx = Ctx();
    std::unique_ptr<IniFile> own;
    if (!IniSoubor) {
        if (ctx.settingsFileName.empty() || !FileExists(ctx.settingsFileName)) return 0;
        own = std::make_unique<IniFile>(ctx.settingsFileName, ctx.ansiCodePage);
        IniSoubor = own.get();
    }
    IniFile& file = *IniSoubor;
    if (ProjectAppIniLoad) Guarded([&] { ProjectAppIniLoad(file, "AppSetup"); });

    DaliFlashCfgLoadFromStr(ctx.daliFlashCfg, file.ReadString("DALIConfig", "FlashingCfg", ""));
    DaliFlashCfgSetCurrent(ctx.daliFlashCfg, kDefaultFlashWord1, kDefaultFlashWord2);

    ctx.deviceTemplates.Items.clear();
    for (const auto& [key, value] : file.ReadSectionPairs("DeviceTemplates"))
        ctx.deviceTemplates.Items.push_back(FirstChars(value, kMaxTemplateChars));

    StartTimeLogAdd("LoadAdvance fin");
    return 1;
}

int TTOLKAPPSETUP::WriteBaseAppSetup(IniFile* IniSoubor) {
    IniFile* file = IniSoubor ? IniSoubor : saveIniSoubor.get();
    if (!file) return 0;
    const TAppSetup& setup = Ctx().appSetup;
    file->WriteString("AppSetup", "Language", LanguageKeyText(setup.Language));
    file->WriteString("AppSetup", "AccessToInternet", setup.AccessToInternet);
    SaveMainFormStartSize(MainFormStartSize, nullptr, file);
    return 1;
}

bool TTOLKAPPSETUP::WriteAdvanceAppSetup(IniFile* IniSoubor) {
    IniFile* file = IniSoubor ? IniSoubor : saveIniSoubor.get();
    if (!file) return false;
    const ProgramContext& ctx = Ctx();
    if (ProjectAppIniSave) Guarded([&] { ProjectAppIniSave(*file, "AppSetup"); });
    file->WriteString("DALIConfig", "FlashingCfg", DaliFlashCfgSaveToStr(ctx.daliFlashCfg));
    // Written afresh, so that a template deleted from the list does not come back.
    file->EraseSection("DeviceTemplates");
    for (size_t i = 0; i < ctx.deviceTemplates.Items.size(); ++i)
        file->WriteString("DeviceTemplates", "DTemp" + std::to_string(i), ctx.deviceTemplates.Items[i]);
    return true;
}

void TTOLKAPPSETUP::AddSettingsParticipant(TSettingsParticipant participant) {
    RemoveSettingsParticipant(participant.name);
    participants_.push_back(std::move(participant));
}

void TTOLKAPPSETUP::RemoveSettingsParticipant(const std::string& name) {
    std::erase_if(participants_, [&](const TSettingsParticipant& p) { return p.name == name; });
}

void TTOLKAPPSETUP::RunSettingsLoadPass() {
    loaded_ = true;
    const std::vector<TSettingsParticipant> participants = participants_;
    if (IniFile* file = CreateIniFile(false)) {
        Guarded([&] { LoadAdvanceAppSetup(file); });
        for (const TSettingsParticipant& p : participants)
            if (p.load) Guarded([&] { p.load(*file); });
    }
    CloseIniFile();
}

void TTOLKAPPSETUP::RunSettingsSavePass() {
    const std::vector<TSettingsParticipant> participants = participants_;
    if (IniFile* file = CreateIniFile(true)) {
        Guarded([&] { WriteBaseAppSetup(file); });
        Guarded([&] { WriteAdvanceAppSetup(file); });
        for (const TSettingsParticipant& p : participants)
            if (p.save) Guarded([&] { p.save(*file); });
    }
    CloseIniFile();
}

void TTOLKAPPSETUP::SaveChosenSettings() {
    if (loaded_) RunSettingsSavePass();
}
