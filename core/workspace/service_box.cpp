/*
 * Decides what one entry in the service box changes and builds the notice texts that may follow.
 * ApplyServiceEntry does not check the password itself: it goes by `accepted` first, then by an
 * empty entry, then by the keywords, and writes straight into the caller's state through the
 * references in TServiceBoxTarget. It shows nothing; the outcome names the notice, whose wording
 * comes from the text functions.
 */
#include "core/workspace/service_box.h"

#include <cctype>
#include <cstdint>
#include <filesystem>

#include "core/app/app_setup_record.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

namespace {

constexpr const char* kServicePassword = "D6F2";
constexpr uint32_t kDbgFcnService = 0x80;
constexpr uint32_t kDbgFcnDevelopment = 0x100;
// Contains the three single bits defined beside it, so it needs no combining with them.
constexpr uint32_t kDbgFcnAll = 0xFFFFF;
constexpr uint32_t kDbgFcnFirmware = 0x40;
constexpr const char* kAppFileName = "VORNA";

std::string UpperAscii(std::string text) {
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // detour through unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void AllOff(TServiceBoxTarget& t) {
    t.setup.Service = false;
    t.setup.BetaFcn = false;
    t.setup.VazbyDebug = false;
    t.fwViewBox = false;
    t.dbgModeBox = false;
    t.setup.DbgFcnEn = 0;
}

std::string Quoted(const std::string& name, const std::string& value) { return "\r" + name + "=\"" + value + "\""; }

}  // namespace

bool IsServicePassword(const std::string& entry) { return entry == kServicePassword; }

TServiceBoxOutcome ApplyServiceEntry(TServiceBoxTarget t, bool accepted, const std::string& entry) {
    TServiceBoxOutcome outcome;
    TAppSetup& s = t.setup;
    if (accepted) {
        s.Service = true;
        t.fwViewBox = true;
        t.dbgModeBox = true;
        s.BetaFcn = true;
        // Assigned, not merged: bits that a keyword set earlier are dropped here, while VazbyDebug
        // keeps its value.
        s.DbgFcnEn = kDbgFcnService;
        return outcome;
    }
    if (entry.empty()) {
        AllOff(t);
        return outcome;
    }
    const std::string key = UpperAscii(entry);
    // Touches just the two check boxes; the settings copy stays as it was.
    if (key == "VJ") {
        t.fwViewBox = true;
        t.dbgModeBox = false;
    } else if (key == "KOMVIRLUSAT") {
        outcome.notice = TServiceBoxOutcome::Notice::DevelopmentFunctions;
        s.BetaFcn = true;
        // The OR keeps bits that are already set: 0x80 becomes 0x180.
        s.DbgFcnEn |= kDbgFcnDevelopment;
    } else if (key == "GORUNFEX") {
        s.DbgFcnEn |= kDbgFcnDevelopment;
    } else if (key == "KWENT7384") {
        s.DbgFcnEn |= kDbgFcnService;
    } else if (key == "TOLUM") {
        s.Service = true;
        s.BetaFcn = true;
        t.fwViewBox = true;
        t.dbgModeBox = true;
        s.VazbyDebug = true;
        s.DbgFcnEn = kDbgFcnAll;
        outcome.kalderunoMode = true;
    } else if (key == "KREMPOLADUN") {
        // BetaFcn is left alone, and the mask is cut down to the firmware bit.
        s.Service = false;
        t.fwViewBox = true;
        t.dbgModeBox = false;
        s.VazbyDebug = false;
        s.DbgFcnEn = kDbgFcnFirmware;
    } else {
        // A typo must not pass for a choice: the user is told why everything went off.
        outcome.notice = TServiceBoxOutcome::Notice::NotAccepted;
        // These two entries only swap the notice; AllOff still runs for them as for an unknown
        // text.
        if (key == "GRIMO") outcome.notice = TServiceBoxOutcome::Notice::AppPaths;
        if (key == "FEDUKLOR") outcome.notice = TServiceBoxOutcome::Notice::LanguageTests;
        AllOff(t);
    }
    return outcome;
}

std::string DevelopmentFunctionsText() {
    return "Vývojové funkce aplikace jsou dočasně zpřístupněny.\r"
           "Development application functions are temporarily made available.";
}

std::string AppPathsText() {
    const ProgramContext& ctx = Ctx();
    const std::filesystem::path program =
        ctx.programFile.empty() ? std::filesystem::path() : std::filesystem::path(ctx.programFile);
    std::string text = LngTextDef(nullptr, "Messages/AppPaths", "Pracovní adresáře aplikace:");
    text += Quoted("ExeFilePath", ctx.programFolder);
    // Just the file name, since the folder has its own line above; an empty programFile gives an
    // empty value.
    text += Quoted("ExeFileName", program.filename().string());
    text += Quoted("AppFileName", kAppFileName);
    text += Quoted("IniFilePath", ctx.workFolder);
    text += Quoted("IniFilaName", std::filesystem::path(ctx.settingsFileName).filename().string());
    if (const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject())
        text += Quoted("ProjectFile", project->iProjectFileName);
    return text;
}

std::string NotAcceptedText() { return LngText(nullptr, "Messages/ServicePasswordNotAccepted"); }

std::string LanguageTestsText() {
    // A carriage return precedes each text, so the result begins with one.
    std::string text;
    for (const char* key : {"PangramCZ", "PangramSK", "PangramEN", "PangramFR", "PangramDE", "PangramFI", "PangramHU",
                            "PangramPL", "PangramRU"})
        text += "\r" + LngTextDef(nullptr, key, "");
    return text;
}
