#pragma once
#include <string>
#include <vector>

// The project the window opens shortly after the start, from the command-line parameters
// (up to the first empty one): the first "-recent" (the most recent project) or the first
// existing ".z9c" file wins; another existing file is passed over. Without either: "new".
std::string AutoOpenFromCommandLine(const std::vector<std::string>& params);
