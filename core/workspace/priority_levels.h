#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKObject;

// Access priority levels of output channels: the largest level offered and the object
// priority word (bits 0-7 level known from the device, 8-15 extra reply byte, 16-23 level
// to be set, 24-31 transfer state) as the priority dialogs request reads and sets in it.

// Transfer states in the top byte of the priority word.
inline constexpr uint32_t kPriorityReadRequested = 2;
inline constexpr uint32_t kPriorityDone = 8;
inline constexpr uint32_t kPrioritySetRequested = 0x20;

// 15, or 20 with the debug functions, the beta functions or a debug mode on.
uint8_t PriorityMaxLevel();

// Requests setting the object's level to min(value, maxPriority) (a negative value as 0);
// the low 16 bits of the word are kept. A device whose session is lost or in an active menu
// is reset to off, so that the session kernel tries again.
void PrioritySetLevel(TTOLKObject& object, int32_t value, uint8_t maxPriority);

// Requests reading the levels of every object of the device, or only of the object with
// index objIndex when it is 0 or more (bits 0-23 kept). A device with the multi-object
// command reads them all at once through the command "80E8" of object 0.
void PriorityReadLevels(TTOLKElement& device, int32_t objIndex);
