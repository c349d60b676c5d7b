#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The manuals the Help menu offers: PDF files of the program folder, of its "Doc" subfolder
// and of the work folder's "Doc" subfolder.

// Items of the Help menu's manual submenu; further manuals are not offered.
inline constexpr size_t kHelpMenuItems = 6;

// Whole paths of the manuals, sorted without regard to case, with the manual of the language
// (a path containing "manual_" and its code) first, else the English one.
std::vector<std::string> FindHelpFiles(const std::string& programFolder, const std::string& workFolder,
                                       const std::string& languageCode);
// A manual's menu caption: its file name without the extension.
std::string HelpFileCaption(const std::string& path);
