// Row files of the device-type registry: every line of the input is read as a row text on its
// own, and the whole input as a row file appended to the registry; each row read from the file
// makes a device that takes the row's initial configuration, and the row is written back as
// its code text.
#include <string>
#include <string_view>

#include "core/app/init_element.h"
#include "fuzz/fuzz_env.h"

namespace {

constexpr int kMaxLines = 64;
constexpr int32_t kMaxDevices = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    const std::string_view text = FuzzText(data, size);
    ForEachLine(text, kMaxLines, [](std::string_view line) {
        TTOLKInitElement::CreateByStr(line)->GetCodeStr("%D %T%P%F", true);
    });

    TTOLKInitElement::ClearInitElements();
    TTOLKInitElement::FillInitElementsFromFile(FuzzWriteFile("RFDevices.Inits", text));
    int32_t made = 0;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row && made < kMaxDevices;
         row = row->Dalsi.get(), ++made) {
        row->GetCodeStr("", false);
        if (auto device = TTOLKInitElement::CreateElementByInit(ectUnknown, row)) row->InitElement(device.get(), 0);
    }
    TTOLKInitElement::ClearInitElements();
    return 0;
}
