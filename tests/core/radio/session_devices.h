#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/element.h"
#include "tests/core/radio/session_rig.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_radio_device.h"

// Devices with typical memories and objects beside a session rig, each with its element; the
// first is the rig's own device and element. Device k has the ID after the rig's by k.
struct SessionDevices {
    std::vector<std::unique_ptr<SimRadioDevice>> devices;
    std::vector<std::unique_ptr<TTOLKElement>> elements;
    std::vector<std::unique_ptr<SimDeviceObjects>> objects;
    // Device and element k.
    std::vector<SimRadioDevice*> dev;
    std::vector<TTOLKElement*> elem;

    // Adds the next device: memories filled by `seed`, `objectCount` objects; returns its index.
    int Add(SessionRig& t, uint32_t seed, int objectCount) {
        const int k = static_cast<int>(dev.size());
        SimRadioDevice* d = &t.device;
        TTOLKElement* e = &t.element;
        if (k > 0) {
            devices.push_back(std::make_unique<SimRadioDevice>(SessionRig::kDevice + k));
            elements.push_back(std::make_unique<TTOLKElement>());
            d = devices.back().get();
            e = elements.back().get();
            t.air.Attach(*d);
            d->EnableSession("");
            e->Platny = true;
            e->ArrayIdent = 2;
            e->ID = SessionRig::kDevice + k;
            e->CMDIMode = cmdiNormal;
        }
        d->EnableMemories();
        d->memory.FillTypical(seed, objectCount);
        objects.push_back(std::make_unique<SimDeviceObjects>());
        objects.back()->objects.resize(static_cast<size_t>(objectCount));
        d->session.requestHandlers.push_back(objects.back()->Handler());
        dev.push_back(d);
        elem.push_back(e);
        return k;
    }
};
