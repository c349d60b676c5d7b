/*
 * Answers mode questions from the installed program context at the moment of the call, so a
 * changed setting shows at once. Bit 0 of DbgFcnEn also switches on the answers of DbgModeOn and
 * BetaFcnOn.
 */
#include "core/model/mode_flags.h"

#include "core/model/app_mode_flags.h"
#include "core/model/program_context.h"

namespace {
constexpr int32_t kLanguageCzech = 0x435A;
}

bool DbgFcnOn() { return (Ctx().appModeFlags.DbgFcnEn & 1u) != 0; }

bool DbgFcnTest(uint32_t mask) { return (Ctx().appModeFlags.DbgFcnEn & mask) != 0; }

bool DbgModeOn() { return Ctx().appModeFlags.DbgMode || DbgFcnOn(); }

// Reads DbgMode alone; unlike DbgModeOn, bit 0 of DbgFcnEn does not count here.
int GetDbgMode() { return Ctx().appModeFlags.DbgMode ? 1 : 0; }

bool BetaFcnOn() { return Ctx().appModeFlags.BetaFcn || DbgFcnOn(); }

int GetVazbyDebug() { return Ctx().appModeFlags.VazbyDebug ? 1 : 0; }

bool LanguageIsCzech() { return Ctx().appModeFlags.Language == kLanguageCzech; }

bool IsDevInstallPath(bool flag) {
    return DbgFcnOn() && !flag && Ctx().programFolder.find("RF868/Z9") != std::string::npos;
}

uint16_t FeatureMask(bool flag) {
    uint16_t mask = flag ? 0x108 : 0x100;
    // Bit 0 is clear in both start values, so adding 1 sets it: 0x108 becomes 0x109.
    if (DbgFcnOn()) mask += 1;
    return mask;
}

bool FeatureMaskTest(uint32_t mask) { return (mask & 0xFFFFu & FeatureMask(false)) != 0; }

std::string ProductTitleText(bool flag) { return flag ? "VORNA Tamrel" : "Z5"; }
