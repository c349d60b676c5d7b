#include "core/workspace/read_all_run.h"

#include <algorithm>
#include <utility>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/radio/element_work.h"
#include "core/workspace/elements_process.h"
#include "core/workspace/session_failure_line.h"

namespace {


bool InList(const TTOLKElement* device, TTOLKElement* first) {
    for (TTOLKElement* e = first; e; e = e->Dalsi.get())
        if (e == device) return true;
    return false;
}

}  // namespace

std::string TReadAllResult::Summary() const {
    const std::string text = LngGetTextRepl(nullptr, "ReadAll/Summary", "%r", std::to_string(read));
    return StrReplace(text, "%f", std::to_string(failed), true);
}

void TReadAllRun::Start(std::vector<TTOLKElement*> devices) { devices_ = std::move(devices); }

std::optional<TReadAllResult> TReadAllRun::Step(IElementsProcessKernel& kernel) {
    if (devices_.empty()) return std::nullopt;
    TTOLKElement* first = kernel.PrvniPrvek();
    std::erase_if(devices_, [first](const TTOLKElement* d) { return !InList(d, first); });
    if (devices_.empty()) return std::nullopt;
    const bool open = kernel.Opened();
    for (TTOLKElement* d : devices_) {
        if (kernel.GetLastPrvek() == d) return std::nullopt;
        const bool workLeft = (kernel.GetElementState(d, false) & kWorkToLogIn) != 0;
        if (open && workLeft && !SessionRefused(d->CMDIState)) return std::nullopt;
    }
    TReadAllResult result;
    result.transceiverClosed = !open;
    for (TTOLKElement* d : devices_) {
        const bool workLeft = (kernel.GetElementState(d, false) & kWorkToLogIn) != 0;
        if (d->CMDIState >= stCMDILost || workLeft) {
            ++result.failed;
            result.failures.push_back(SessionFailureLine(*d));
        } else {
            ++result.read;
        }
    }
    devices_.clear();
    return result;
}
