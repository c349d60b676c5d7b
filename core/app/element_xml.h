#pragma once
#include <cstdint>
#include <string>

#include <pugixml.hpp>

class TEIOClass;
class TTOLKElement;

// One device as an "Element" element of the project file.

// Writes the device under `parent` and returns its element; a null node when anything
// fails (what was written by then stays in the document).
pugi::xml_node ElementToXml(pugi::xml_node parent, TTOLKElement& element);

// What the file keeps of the device that the user's work and the device's data make, without
// what the radio's traffic leaves there as it goes: the reads' dates and progress, the objects'
// state images, the signal history and a session state that is no failure. Two texts differ when
// the device holds other data, passwords, route, work to do or a failure.
std::string ElementWorkText(TTOLKElement& element);

// Fills the device from its "Element" element. 1 on success; -1 when the target is not a
// device or the node is missing; otherwise the stage that failed: -2 identity, passwords
// and route, -3 memory images, -4 link records, -5 objects and the value store.
int32_t ElementFromXml(pugi::xml_node node, TEIOClass* element);
