#pragma once
#include <cstdint>
#include <string>

// Tests of the developer, debug, beta and language settings of the installed
// program context's TAppSetup; they keep no state of their own.
bool DbgFcnOn();
bool DbgFcnTest(uint32_t mask);
bool DbgModeOn();
int GetDbgMode();
bool BetaFcnOn();
int GetVazbyDebug();
bool LanguageIsCzech();
bool IsDevInstallPath(bool flag);
uint16_t FeatureMask(bool flag);
bool FeatureMaskTest(uint32_t mask);
std::string ProductTitleText(bool flag);
