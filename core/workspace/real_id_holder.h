#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKElements;

// One real device stands for one planned (virtual) device: the planned device of the list,
// other than `except`, that already holds realID; nullptr when none does (or realID is 0).
TTOLKElement* RealIDHolder(const TTOLKElements& list, int32_t realID, const TTOLKElement* except);

// Why realID is not given to another planned device: it names the device that holds it.
std::string RealIDHeldText(int32_t realID, TTOLKElement& holder);
// Why the planned device just made (`made`) was created without realID: it names the device
// that holds it, the new one, and how to move it.
std::string RealIDHeldNewDeviceText(int32_t realID, TTOLKElement& holder, TTOLKElement& made);
