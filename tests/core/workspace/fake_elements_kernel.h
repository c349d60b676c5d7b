#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/model/element.h"
#include "core/workspace/elements_process.h"

// A session kernel over a chain of devices that records what the tick asked and becomes busy
// with the first device it is asked to log into (or the one the test names).
class FakeSessionKernel final : public IElementsProcessKernel {
public:
    TTOLKElement* PrvniPrvek() const override { return first; }
    TTOLKElement* GetLastPrvek() const override { return current; }
    int32_t GetElementState(TTOLKElement* device, bool autoLogin) override {
        asked.emplace_back(device, autoLogin);
        if (onAsk) onAsk();
        if (device == busyWith) current = device;
        const auto it = states.find(device);
        return it == states.end() ? 0 : it->second;
    }
    bool Opened() override { return opened; }

    TTOLKElement* first = nullptr;
    TTOLKElement* current = nullptr;
    TTOLKElement* busyWith = nullptr;
    bool opened = true;
    std::vector<std::pair<TTOLKElement*, bool>> asked;
    std::function<void()> onAsk;
    // The combined state each device answers (0 for the others).
    std::map<TTOLKElement*, int32_t> states;
};

// Devices linked in a list: each given as (CMDIMode, ArrayIdent).
struct DeviceChain {
    explicit DeviceChain(const std::vector<std::pair<int32_t, int32_t>>& devices) {
        std::unique_ptr<TTOLKElement>* slot = &head;
        for (const auto& [mode, lists] : devices) {
            *slot = std::make_unique<TTOLKElement>();
            (*slot)->Platny = true;
            (*slot)->CMDIMode = mode;
            (*slot)->ArrayIdent = lists;
            all.push_back(slot->get());
            slot = &(*slot)->Dalsi;
        }
    }
    std::unique_ptr<TTOLKElement> head;
    std::vector<TTOLKElement*> all;
};
