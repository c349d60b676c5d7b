#pragma once
#include <functional>
#include <string>

#include "core/platform/ini_file.h"

// One owner of settings-file keys that reads them in the load pass and writes them in
// the save pass, through the file object the pass keeps open. Sections without an
// owner are left in the file as they stand.
struct TSettingsParticipant {
    std::string name;
    std::function<void(IniFile&)> load;
    std::function<void(IniFile&)> save;
};
