#pragma once
#include <string>
#include <vector>

class QWidget;

// Puts the main window's texts (core/workspace/main_window_texts.h) on its controls, found by
// object name under `window`. Returns the names of the table's controls the window lacks.
std::vector<std::string> ApplyMainWindowTexts(QWidget& window);
