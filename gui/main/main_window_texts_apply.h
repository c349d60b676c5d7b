#pragma once
#include <string>
#include <vector>

class QWidget;

// Puts the main window's texts (core/workspace/main_window_texts.h) on its controls, found by
// object name under `window`. Returns the names of the table's controls the window lacks.
// At first show the log grid's fixed headings stay; a forced language replaces them.
std::vector<std::string> ApplyMainWindowTexts(QWidget& window, bool firstShow = false);
