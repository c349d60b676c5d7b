#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TTOLKElement;
class TTOLKElements;
class TTOLKInitElement;

// The name after a given one: the last digit is raised with carry into the digits before it; a
// character that is not a digit gets "1" after it ("Lamp9" -> "Lamp10", "Light" -> "Light1");
// a name of nines only wraps to zeros.
std::string NextVirtualDeviceName(const std::string& name);

// The virtual device dialog's create step: count devices of the row at the first free IDs.
// realID (0: none) goes to the first device made and is then forgotten (a real ID another planned
// device holds is not given: that device is made without it, and a message names the holder and
// the new device); name is the name field,
// given to each device and numbered on after it ("=" names each device by its real ID). Each
// device is added to project, marked for redrawing and the window is told; afterPass runs after
// every pass. A block with no free ID ends the loop (the factory has said so to the user).
// Returns the devices made, in order (owned by the project).
std::vector<TTOLKElement*> CreateVirtualDevices(const TTOLKInitElement& row, int32_t count, int32_t& realID,
                                                std::string& name, TTOLKElements& project,
                                                const std::function<void()>& afterPass = {});

// What the dialog says after a Create: the devices made, each by its ID and name and the real
// device assigned to it, and those of them that the project tree does not show (shownInTree
// answers false); or that none was made.
std::string VirtualDevicesCreatedText(const std::vector<TTOLKElement*>& made,
                                      const std::function<bool(TTOLKElement&)>& shownInTree);
