#pragma once
#include <string>

#include "core/app/app_setup_record.h"

// 0 never, 1 ask each time, 2 always.
int AccessToInternetMode(const TAppSetup& setup);
void SetAccessToInternetMode(TAppSetup& setup, int mode);
// Opens a web or mail link as the internet-access setting allows: -1 for an empty
// link, 0 when refused or declined, 1 when it was handed to the desktop.
int OpenUrlGuarded(const TAppSetup& setup, const std::string& url);
