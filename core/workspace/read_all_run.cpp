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

struct TRunKeys {
    const char* progress;
    const char* summary;
    const char* notReached;
};

TRunKeys KeysOf(TDeviceRunKind kind) {
    switch (kind) {
        case TDeviceRunKind::WriteChanges:
            return {"ReadAll/WriteProgress", "ReadAll/WriteSummary", "ReadAll/NotWritten"};
        case TDeviceRunKind::TakeIn: return {"ReadAll/TakeInProgress", "ReadAll/TakeInSummary", "ReadAll/NotReached"};
        case TDeviceRunKind::ReadAll: break;
    }
    return {"ReadAll/Progress", "ReadAll/Summary", "ReadAll/NotReached"};
}

// Element state bits of writing: to write, write everything, writing.
constexpr int32_t kWriteWork = 0xE0;

bool InList(const TTOLKElement* device, TTOLKElement* first) {
    for (TTOLKElement* e = first; e; e = e->Dalsi.get())
        if (e == device) return true;
    return false;
}

}  // namespace

bool HasWritesPending(int32_t elementState) { return (elementState & kWriteWork) != 0; }

std::string TReadAllResult::Summary() const {
    if (kind == TDeviceRunKind::WriteChanges && read == 0 && failed == 0)
        return LngText(nullptr, "ReadAll/WriteNothing");
    const std::string text = LngGetTextRepl(nullptr, KeysOf(kind).summary, "%r", std::to_string(read));
    return StrReplace(text, "%f", std::to_string(failed), true);
}

void TReadAllRun::Start(std::vector<TTOLKElement*> devices) {
    devices_ = std::move(devices);
    done_ = 0;
}

void TReadAllRun::Add(TTOLKElement* device) {
    if (!device || std::ranges::find(devices_, device) != devices_.end()) return;
    if (devices_.empty()) done_ = 0;
    devices_.push_back(device);
}

std::string TReadAllRun::ProgressText() const {
    if (devices_.empty()) return {};
    const std::string text = LngGetTextRepl(nullptr, KeysOf(kind_).progress, "%d", std::to_string(done_));
    return StrReplace(text, "%n", std::to_string(devices_.size()), true);
}

std::optional<TReadAllResult> TReadAllRun::Step(IElementsProcessKernel& kernel) {
    if (devices_.empty()) return std::nullopt;
    TTOLKElement* first = kernel.PrvniPrvek();
    std::erase_if(devices_, [first](const TTOLKElement* d) { return !InList(d, first); });
    if (devices_.empty()) return std::nullopt;
    const bool open = kernel.Opened();
    size_t done = 0;
    for (TTOLKElement* d : devices_) {
        const bool workLeft = (kernel.GetElementState(d, false) & kWorkToLogIn) != 0;
        const bool busy = kernel.GetLastPrvek() == d || (open && workLeft && !SessionRefused(d->CMDIState));
        if (!busy) ++done;
    }
    done_ = done;
    if (done < devices_.size()) return std::nullopt;
    TReadAllResult result;
    result.kind = kind_;
    result.transceiverClosed = !open;
    for (TTOLKElement* d : devices_) {
        const bool workLeft = (kernel.GetElementState(d, false) & kWorkToLogIn) != 0;
        if (d->CMDIState >= stCMDILost || workLeft) {
            ++result.failed;
            result.failures.push_back(SessionFailureLine(*d, KeysOf(kind_).notReached));
        } else {
            ++result.read;
        }
    }
    devices_.clear();
    return result;
}
