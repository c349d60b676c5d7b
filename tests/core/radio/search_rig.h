#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/device_services.h"
#include "tests/core/radio/air_rig.h"

// The air rig with the program's answer to which IDs belong to the radio system.
struct SearchRig : AirRig {
    explicit SearchRig(int32_t interfaceId = kInterface) : AirRig(interfaceId) {
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    }

    // The frames the interface put on the air whose (inner) type is `type`.
    std::vector<AirRecord> SentOfType(uint8_t type) const {
        std::vector<AirRecord> out;
        for (const AirRecord& r : air.Records()) {
            if (r.sender != kInterface || r.message.size() < 2) continue;
            const bool routed = r.message[1] >= 0xC1;
            const uint8_t inner = routed ? r.message[r.message.size() - 3 * (((r.message[1] >> 4) & 3) + 1) - 1]
                                         : r.message[1];
            if (inner == type) out.push_back(r);
        }
        return out;
    }
};
