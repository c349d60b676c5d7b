#include "core/workspace/write_marks.h"

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/workspace/read_all_run.h"

namespace {

// The element state rule's query, which only logs in.
constexpr int32_t kQueryOnly = -1;

}  // namespace

bool MarkForWriting(const std::function<int32_t(TTOLKElement*, int32_t, bool)>& setElementState,
                    TTOLKElement& device, int32_t writeState) {
    // The rule ends a failed session's state whenever writing is asked for; with nothing to
    // write nothing is tried, and the failure stays marked.
    const TCMDIState before = device.CMDIState;
    if (!HasWritesPending(setElementState(&device, writeState, false))) {
        device.CMDIState = before;
        return false;
    }
    setElementState(&device, kQueryOnly, true);
    return true;
}
