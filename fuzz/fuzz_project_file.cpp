// The project reader: the input is a project file ("*.z9c") opened as the program opens it,
// with its devices read through the device-type registry; a file that opened is saved and
// must open again with the same devices.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element_list.h"
#include "core/radio/message_logger.h"
#include "fuzz/fuzz_env.h"

namespace {

// The registry's rows as the program starts with them; refilled when a load added rows.
void KeepRegistryRows() {
    static int32_t builtIn = -1;
    if (builtIn < 0 || TTOLKInitElement::InitElementCount() != builtIn) {
        TTOLKInitElement::FillInitElements();
        builtIn = TTOLKInitElement::InitElementCount();
    }
}

void Fail(const char* what, int32_t first, int32_t second) {
    std::fprintf(stderr, "project file: %s (%d, %d)\n", what, first, second);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    KeepRegistryRows();
    const std::string file = FuzzWriteFile("fuzz.z9c", FuzzText(data, size));
    TTOLKProjectFile project;
    if (project.LoadFromFile(file) != kPFLoadOk) return 0;

    const std::string saved = FuzzWriteFile("saved.z9c", "");
    if (project.SaveToFile(saved) != 0) Fail("a project that opened could not be saved", 0, 0);
    TTOLKProjectFile reopened;
    const int32_t result = reopened.LoadFromFile(saved);
    if (result != kPFLoadOk) Fail("a saved project does not open again", result, 0);
    const int32_t devices = project.Elements->Count(15);
    if (reopened.Elements->Count(15) != devices)
        Fail("devices lost between save and open", devices, reopened.Elements->Count(15));
    if (reopened.Log->iMessageCount() != project.Log->iMessageCount())
        Fail("log lines lost between save and open", project.Log->iMessageCount(), reopened.Log->iMessageCount());
    return 0;
}
