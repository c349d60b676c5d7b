#pragma once
#include <string>
#include <vector>

// The project the window opens shortly after the start, from the command-line parameters
// (up to the first empty one): the first "-recent" (the most recent project) or the first
// existing ".z9c" file wins; another existing file is passed over. Without either: "new".
std::string AutoOpenFromCommandLine(const std::vector<std::string>& params);

// When the parameters choose no project but name a file or folder (not "-recent", not
// "language=..."): the message that says why the first of them was not opened (a folder, a
// missing file, a file that is not a project) and that a new project was started instead.
// Empty otherwise.
std::string AutoOpenComplaint(const std::vector<std::string>& params);
