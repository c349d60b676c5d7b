// Device memory images as read from a device or a project: the input is a configuration
// memory decoded into its record chain (from a base address taken from byte 0), the records
// rendered as texts and encoded again into a memory of the same size; and it is a service
// memory with a base memory, rendered as the service-memory text.
#include <vector>

#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/servis_mem.h"
#include "fuzz/fuzz_env.h"

namespace {

constexpr int32_t kBaseAddresses = 16;

void ConfigMemory(const std::vector<uint8_t>& image, int32_t base) {
    TTOLKElement device;
    device.MemConfig.Mem = image;
    device.MemConfig.State = 8;
    TTOLKCfgRecord::Head list;
    TTOLKCfgRecord::DeCodeCfgMem(list, &device, base);
    for (const TTOLKCfgRecord* r = list.get(); r; r = r->Next()) {
        for (const TTOLKCFGRECSTYPE form : {TOLKcrsASCII, TOLKcrsASCIIwithESCAPE, TOLKcrsHEX, TOLKcrsAUTO})
            r->ReadStringEx(form, (base & 1) != 0);
        r->ReadString(0);
        r->StoredBytes();
    }
    TTOLKCfgRecord::Analyse(list, &device, base, 0);
    TTOLKElement target;
    target.MemConfig.Mem.assign(image.size(), 0);
    TTOLKCfgRecord::EnCodeCfgMem(list, &target, base);
}

void ServiceMemory(const std::vector<uint8_t>& image) {
    TTOLKElement device;
    device.MemServis.Mem = image;
    device.MemBase.Mem.assign(image.begin(), image.begin() + static_cast<long>(std::min<size_t>(image.size(), 64)));
    TTOLKServisMem servis(&device);
    for (int32_t mode = 0; mode < 4; ++mode) {
        servis.GetStatusString(mode);
        servis.GetStartCounterString(mode);
    }
    for (int32_t selector = -12; selector < 48; ++selector) {
        servis.GetCounter(selector);
        servis.GetTemperature(selector);
        servis.GetTimer(selector);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzBegin();
    const std::vector<uint8_t> image(data + 1, data + size);
    ConfigMemory(image, data[0] % kBaseAddresses);
    ServiceMemory(image);
    return 0;
}
