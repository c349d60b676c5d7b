#pragma once
#include <string>

// The main window's caption, which titles the program's questions and warnings.
std::string MainWindowCaption();
