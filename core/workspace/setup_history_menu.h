#pragma once
#include <array>
#include <cstdint>
#include <string>

class TRF868ComKernel;
class TTOLKElements;

// One item of the communication setup button's history menu.
struct TSetupHistoryItem {
    std::string Caption;
    int32_t Tag = 0;
    bool Visible = false;
};

// The menu: the last five connection setups (the current one first), then the TCP connection
// setups of up to five project devices. Items without a text are hidden.
struct TSetupHistoryMenu {
    std::array<TSetupHistoryItem, 5> History;
    std::array<TSetupHistoryItem, 5> Project;
};

TSetupHistoryMenu BuildSetupHistoryMenu(TRF868ComKernel& kernel, TTOLKElements* project);
