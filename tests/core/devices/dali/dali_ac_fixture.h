#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "tests/support/actor_device.h"

// A DALI device of a test: application channels (message type 4) and, unless told otherwise,
// the AC object (message type 8) behind them with its configuration bytes.
struct DaliDeviceSpec {
    int32_t id = 0x3A0000;
    int32_t fwVer = 0x0500;
    int appChannels = 4;
    bool withAC = true;
    std::vector<uint8_t> acConfig = std::vector<uint8_t>(16, 0);
    std::vector<uint8_t> elementConfig;

    DaliDeviceSpec& Id(int32_t v) { return id = v, *this; }
    DaliDeviceSpec& Fw(int32_t v) { return fwVer = v, *this; }
    DaliDeviceSpec& Apps(int v) { return appChannels = v, *this; }
    DaliDeviceSpec& WithAC(bool v) { return withAC = v, *this; }
    DaliDeviceSpec& AcCfg(std::vector<uint8_t> v) { return acConfig = std::move(v), *this; }
    DaliDeviceSpec& ElementCfg(std::vector<uint8_t> v) { return elementConfig = std::move(v), *this; }
};

inline std::unique_ptr<TTOLKElement> MakeDaliDevice(const DaliDeviceSpec& s = {}) {
    ActorDeviceSpec spec;
    spec.id = s.id;
    spec.fwVer = s.fwVer;
    spec.channels.assign(static_cast<size_t>(s.appChannels), {0x04, 0x80, 0x00, 0x00});
    if (s.withAC) {
        std::vector<uint8_t> ac = s.acConfig;
        if (!ac.empty()) ac[0] = 0x08;
        spec.channels.push_back(ac);
    }
    spec.config = s.elementConfig;
    return MakeActorDevice<TTOLKElement>(spec);
}

inline TTOLKObject* ACObject(TTOLKElement& e) {
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (!o->MemConfig.empty() && o->MemConfig[0] == 0x08) return o;
    return nullptr;
}

// A link-table image of `size` bytes, read from the device, with bytes set at the given offsets.
inline std::vector<uint8_t> Mem6Image(size_t size, std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> parts) {
    std::vector<uint8_t> m(size, 0);
    for (const auto& [at, bytes] : parts)
        for (size_t i = 0; i < bytes.size() && at + i < size; ++i) m[at + i] = bytes[i];
    return m;
}

inline void SetMem6(TTOLKElement& e, std::vector<uint8_t> bytes) { SetReadMemory(e.MemType6, std::move(bytes)); }
