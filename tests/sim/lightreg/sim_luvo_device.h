#pragma once
#include <vector>

#include "tests/sim/sim_device_objects.h"

class SimRadioDevice;

// The first-generation presence and light sensor of a simulated installation, as one in use:
// sensor firmware 70 in byte 30 of its configuration memory and radio firmware 2.05 in base bytes
// 14-15 (so every setting of its setup pages is offered); a PIR switching on and off after a
// minute below 400 lx, a light sensor that transmits, a regulator holding 800 lx (200 lx low);
// and a PIR state whose trimmers stand at 1 min, 400 lx and the mode trimmer near its top.
// Runs after the objects got their regulator states.
void GiveLuvoFirstGeneration(SimRadioDevice& radio, std::vector<SimDeviceObjects::Object>& objects);
