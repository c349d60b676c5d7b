#pragma once
#include <cstdint>

// Keeps the main window's periodic work quiet while a modal file dialog is open.
void ModalBusyEnter();
void ModalBusyLeave();
bool ModalBusyTick(int32_t step);
