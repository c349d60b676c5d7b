// Init-record texts (row files, device templates in the settings file): the input decoded as
// one record, appended and walked record by record, and applied to a fresh device, whose
// configuration is then read back into a text.
#include <string>
#include <string_view>

#include "core/model/element.h"
#include "core/model/init_data.h"
#include "fuzz/fuzz_env.h"

namespace {

constexpr int32_t kMaxRecords = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    const std::string_view text = FuzzText(data, size);

    TTOLKInitRec rec;
    rec.DecodeRec(text);
    rec.EncodeRec(0);
    rec.GetRecDataStr(7);
    rec.AddRec(text, 1);
    for (int32_t i = 0; i < kMaxRecords && !rec.SearchRec(i, true).empty(); ++i) {
    }

    TTOLKElement device;
    TTOLKInitData init{std::string(text), &device};
    init.WriteToElement(size % 2 ? kInitWriteNoLinks : 0);
    TTOLKInitData back("", &device);
    back.ReadFromElement(kInitReadAllMems);
    return 0;
}
