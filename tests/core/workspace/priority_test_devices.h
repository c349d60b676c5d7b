#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "tests/support/project_device.h"

// A receiving device for the priority dialogs' tests: its channels carry the message types
// the test chooses, it says how far it can set priorities, and its firmware flags are fixed.
class PriorityTestDevice final : public TTOLKElement {
public:
    std::array<int32_t, 8> ChannelTypes{1, 1, 1, 1, 1, 1, 1, 1};
    int32_t Able = 3;
    uint32_t FwFlags = 0x8000;

    int32_t DejTyp(const TTOLKObject* Kanal, bool) override {
        return Kanal && Kanal->Index >= 0 && Kanal->Index < 8 ? ChannelTypes[static_cast<size_t>(Kanal->Index)] : -1;
    }
    int32_t PriorityAble(int32_t) override { return Able; }
    uint32_t GetFWParams(bool) override { return FwFlags; }
};

inline std::unique_ptr<PriorityTestDevice> MakePriorityDevice(int channels, int baseByte16 = 8) {
    auto d = MakeProjectDevice<PriorityTestDevice>(0x2B0010, channels);
    d->MemBase.Mem.assign(17, 0);
    d->MemBase.Mem[16] = static_cast<uint8_t>(baseByte16);
    return d;
}

// A detached 16-byte priority record.
inline std::unique_ptr<TTOLKTxRec> MakePriorityRecord(const std::vector<uint8_t>& bytes) {
    auto r = std::make_unique<TTOLKTxRec>();
    std::vector<uint8_t> b = bytes;
    b.resize(16, 0);
    r->SetOwnData(b);
    r->State = trsREAD;
    return r;
}
