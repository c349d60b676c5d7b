/*
 * Follows a set of devices while the session kernel works on them, then sums up how they ended.
 * Start, Add and AddFailed fill devices_; Step is called repeatedly, refreshes done_, and once no
 * device is busy it builds the result and empties the list, which is what ends the run.
 * ProgressText and BarPosition rely on the done_ of the last Step, while NotDone, StopLine and
 * CloseLine ask the kernel anew. The device pointers are not owned here, so Step first drops those
 * that have left the kernel's list. Every text is chosen through KeysOf by the kind of run.
 */
#include "core/workspace/read_all_run.h"

#include <algorithm>
#include <utility>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mem_read_faults.h"
#include "core/model/text_helpers.h"
#include "core/model/unread_change.h"
#include "core/radio/element_work.h"
#include "core/workspace/device_work_meter.h"
#include "core/workspace/elements_process.h"
#include "core/workspace/session_failure_line.h"

namespace {

struct TRunKeys {
    const char* progress;  // a run over devices: its count; a device's command: what is done now
    const char* summary;   // a run over devices; a device's command when it is done
    const char* failed;    // a device's command that failed
    const char* notReached;
    const char* stopped;   // stopped with the transceiver disconnected (a device's command: none)
    const char* stoppedSummary;  // the end of a run so stopped, with the devices it left
    const char* closing;   // what closing the program leaves of it undone
};

// The null entries carry meaning: a set `failed` key is what makes a kind a device's command for
// IsDeviceCommand, and a null `stopped` key is what keeps StopLine empty. A new kind needs its own
// case, or it gets the texts of ReadAll, which leaves the switch for the last return.
TRunKeys KeysOf(TDeviceRunKind kind) {
    switch (kind) {
        case TDeviceRunKind::WriteChanges:
            return {"ReadAll/WriteProgress", "ReadAll/WriteSummary", nullptr, "ReadAll/NotWritten",
                    "ReadAll/WriteStopped", "ReadAll/WriteSummaryStopped", "ReadAll/WriteCloseStops"};
        case TDeviceRunKind::WriteAll:
            return {"ReadAll/WriteAllProgress", "ReadAll/WriteAllSummary", nullptr, "ReadAll/NotWritten",
                    "ReadAll/WriteAllStopped", "ReadAll/WriteAllSummaryStopped", "ReadAll/WriteAllCloseStops"};
        case TDeviceRunKind::TakeIn:
            return {"ReadAll/TakeInProgress", "ReadAll/TakeInSummary", nullptr, "ReadAll/NotReached",
                    "ReadAll/TakeInStopped", "ReadAll/TakeInSummaryStopped", "ReadAll/TakeInCloseStops"};
        case TDeviceRunKind::Resume:
            return {"ReadAll/ResumeProgress", "ReadAll/ResumeSummary", nullptr, "ReadAll/NotDone",
                    "ReadAll/ResumeStopped", "ReadAll/ResumeSummaryStopped", "ReadAll/ResumeCloseStops"};
        case TDeviceRunKind::ReadDevice:
            return {"ReadAll/DeviceReadProgress", "ReadAll/DeviceRead", "ReadAll/DeviceReadFailed", "ReadAll/NotReached",
                    nullptr, nullptr, "ReadAll/DeviceReadCloseStops"};
        case TDeviceRunKind::ReadWriteDevice:
            return {"ReadAll/DeviceReadWriteProgress", "ReadAll/DeviceReadWrite", "ReadAll/DeviceReadWriteFailed",
                    "ReadAll/NotReached", nullptr, nullptr, "ReadAll/DeviceReadWriteCloseStops"};
        case TDeviceRunKind::WriteDevice:
            return {"ReadAll/DeviceWriteProgress", "ReadAll/DeviceWrite", "ReadAll/DeviceWriteFailed",
                    "ReadAll/NotWritten", nullptr, nullptr, "ReadAll/DeviceWriteCloseStops"};
        case TDeviceRunKind::WriteAllDevice:
            return {"ReadAll/DeviceWriteAllProgress", "ReadAll/DeviceWriteAll", "ReadAll/DeviceWriteAllFailed",
                    "ReadAll/NotWritten", nullptr, nullptr, "ReadAll/DeviceWriteAllCloseStops"};
        case TDeviceRunKind::Reconnect:
            return {"ReadAll/DeviceReconnectProgress", "ReadAll/DeviceReconnect", "ReadAll/DeviceReconnectFailed",
                    "ReadAll/NotDone", nullptr, nullptr, "ReadAll/DeviceReconnectCloseStops"};
        case TDeviceRunKind::ReadAll: break;
    }
    return {"ReadAll/Progress", "ReadAll/Summary", nullptr, "ReadAll/NotReached", "ReadAll/Stopped", "ReadAll/SummaryStopped",
            "ReadAll/CloseStops"};
}

// Element state bits of writing: to write, write everything, writing.
constexpr int32_t kWriteWork = 0xE0;

// The run writes changes (the reading that waited may come first).
bool Writes(TDeviceRunKind kind) {
    switch (kind) {
        case TDeviceRunKind::WriteChanges:
        case TDeviceRunKind::WriteAll:
        case TDeviceRunKind::ReadWriteDevice:
        case TDeviceRunKind::WriteDevice:
        case TDeviceRunKind::WriteAllDevice: return true;
        default: return false;
    }
}

// Compares addresses only and never reads through `device`, so it can be asked about a pointer
// whose device may be gone already.
bool InList(const TTOLKElement* device, TTOLKElement* first) {
    for (TTOLKElement* e = first; e; e = e->Dalsi.get())
        if (e == device) return true;
    return false;
}

}  // namespace

bool IsDeviceCommand(TDeviceRunKind kind) { return KeysOf(kind).failed != nullptr; }

// One bit of the three is enough: 0x21 & 0xE0 gives 0x20, so true, while 0x01 & 0xE0 gives 0, so
// false.
bool HasWritesPending(int32_t elementState) { return (elementState & kWriteWork) != 0; }

std::string TReadAllResult::Summary() const {
    const TRunKeys keys = KeysOf(kind);
    if (IsDeviceCommand(kind)) {
        // Changes that wait are told only when the command did not fail; with a reason set, the
        // failure line takes precedence.
        if (reason.empty() && !held.empty())
            return StrReplace(LngGetTextRepl(nullptr, "ReadAll/DeviceReadChangesWait", "%i", deviceId), "%w", held, true);
        // An empty reason stands for success. onlyWriteFailed is looked at only after that, so it
        // merely chooses between the two failure texts.
        const char* key = reason.empty() ? keys.summary : onlyWriteFailed ? "ReadAll/DeviceReadNotWritten" : keys.failed;
        const std::string text = LngGetTextRepl(nullptr, key, "%i", deviceId);
        return StrReplace(text, "%r", reason, true);
    }
    // All three counts must be zero: a run that only failed or was stopped still gets its counts
    // told.
    if (kind == TDeviceRunKind::WriteChanges && read == 0 && failed == 0 && left == 0)
        return LngText(nullptr, "ReadAll/WriteNothing");
    // With left at 16 and read at 4 the stopped text is taken; with left at 0 the plain summary
    // is, even if the transceiver closed at the end.
    const char* key = left > 0 && keys.stoppedSummary ? keys.stoppedSummary : keys.summary;
    std::string text = LngGetTextRepl(nullptr, key, "%r", std::to_string(read));
    text = StrReplace(text, "%f", std::to_string(failed), true);
    return StrReplace(text, "%l", std::to_string(left), true);
}

// Resets the take-in totals too, so nothing counted earlier gets into this run. The devices are
// stored as given, without the null and duplicate checks of Add, and each entry counts as one
// device in the progress.
void TReadAllRun::Start(std::vector<TTOLKElement*> devices) {
    devices_.clear();
    for (TTOLKElement* device : devices) devices_.push_back({device, {}, {}});
    done_ = 0;
    shownProgress_.clear();
    takenRead_ = takenFailed_ = 0;
    newTakeIn_ = false;
}

void TReadAllRun::AddFailed(TTOLKElement* device, const char* reasonKey) {
    if (!device) return;
    // Add leaves a device that is already followed alone, so the loop below finds exactly the
    // entry to mark, whether new or old. The failure line stored there makes Step treat the device
    // as done and failed, whatever the kernel says of it.
    Add(device);
    for (TEntry& entry : devices_) {
        if (entry.device != device) continue;
        entry.failure = SessionFailureLine(*device, reasonKey);
        entry.reason = SessionFailureReason(*device, reasonKey);
    }
}

void TReadAllRun::Add(TTOLKElement* device) {
    if (!device || Follows(device)) return;
    // An empty list means the last run is over, so this device starts a new one. A device joining
    // a run under way keeps done_ and the shown text.
    if (devices_.empty()) {
        done_ = 0;
        shownProgress_.clear();
        // The flag is used up here and only when a run starts: NewTakeIn called during a run takes
        // effect with the first device added after that run has ended. Without the flag the totals
        // go on from the earlier runs.
        if (std::exchange(newTakeIn_, false)) takenRead_ = takenFailed_ = 0;
    }
    devices_.push_back({device, {}, {}});
}

bool TReadAllRun::Follows(const TTOLKElement* device) const {
    return std::ranges::any_of(devices_, [device](const TEntry& e) { return e.device == device; });
}

std::string TReadAllRun::ProgressText(const TDeviceWorkMeter* meter) const {
    const char* key = KeysOf(kind_).progress;
    if (devices_.empty()) return {};
    const std::string step = WorksOn(meter) ? meter->StepText() : std::string();
    // A device's command has no count to show, so without a step there is no text at all, and
    // ProgressChange then reports no change.
    if (IsDeviceCommand(kind_)) return step.empty() ? std::string() : LngGetTextRepl(nullptr, key, "%s", step);
    std::string text = LngGetTextRepl(nullptr, key, "%d", std::to_string(done_));
    text = StrReplace(text, "%n", std::to_string(devices_.size()), true);
    if (step.empty()) return text;
    return StrReplace(LngGetTextRepl(nullptr, "ReadAll/ProgressStep", "%p", text), "%s", step, true);
}

std::optional<std::string> TReadAllRun::ProgressChange(const TDeviceWorkMeter* meter) {
    std::string text = ProgressText(meter);
    // An empty text does not replace the remembered one: if the same text comes back after a
    // pause, it is not reported a second time.
    if (text.empty() || text == shownProgress_) return std::nullopt;
    shownProgress_ = text;
    return text;
}

bool TReadAllRun::WorksOn(const TDeviceWorkMeter* meter) const {
    // The check on done_ keeps the share of a session from being added to a run that already
    // counts all its devices as done.
    return meter && meter->InSession() && done_ < devices_.size() && Follows(meter->Device());
}

int32_t TReadAllRun::BarPosition(const TDeviceWorkMeter& meter) const {
    const double share = WorksOn(&meter) ? meter.Share() : 0.0;
    // Whole devices and the current share are added up: 4 devices done and a share of 0.5 give
    // 4.5, out of the number of entries.
    return WorkBarPosition(static_cast<double>(done_) + share, devices_.size());
}

// A refused device may keep its work bits, but they do not count as work left here. Otherwise Step
// would wait for it and the run could not end while the transceiver is open.
bool TReadAllRun::WorkLeft(IElementsProcessKernel& kernel, TTOLKElement* device) {
    return (kernel.GetElementState(device, false) & kWorkToLogIn) != 0 && !SessionRefused(device->CMDIState);
}

// Does not ask whether the transceiver is open, unlike the busy test in Step, so the count still
// holds after a disconnection. Entries from AddFailed are skipped, and the device the kernel has
// in session counts even with no work bit set.
int32_t TReadAllRun::NotDone(IElementsProcessKernel& kernel) const {
    int32_t left = 0;
    for (const TEntry& entry : devices_) {
        TTOLKElement* d = entry.device;
        if (!entry.failure.empty()) continue;
        if (kernel.GetLastPrvek() == d || WorkLeft(kernel, d)) ++left;
    }
    return left;
}

std::string TReadAllRun::StopLine(IElementsProcessKernel& kernel) const {
    const char* key = KeysOf(kind_).stopped;
    if (!key || devices_.empty()) return {};
    const std::string text = LngGetTextRepl(nullptr, key, "%n", std::to_string(NotDone(kernel)));
    return StrReplace(text, "%c", std::to_string(Count()), true);
}

std::string TReadAllRun::CloseLine(IElementsProcessKernel& kernel) const {
    const int32_t left = NotDone(kernel);
    // NotDone gives 0 for an empty list, so this return also guarantees that front() below has an
    // element.
    if (left == 0) return {};
    const char* key = KeysOf(kind_).closing;
    if (IsDeviceCommand(kind_)) return LngGetTextRepl(nullptr, key, "%i", devices_.front().device->IDhexStr(1));
    const std::string text = LngGetTextRepl(nullptr, key, "%n", std::to_string(left));
    return StrReplace(text, "%c", std::to_string(Count()), true);
}

// Works in two passes: the first counts the devices that are done and returns nothing while one is
// busy, the second sorts each device into failed, left or read. The result is handed out once,
// because the list is emptied with it.
std::optional<TReadAllResult> TReadAllRun::Step(IElementsProcessKernel& kernel) {
    if (devices_.empty()) return std::nullopt;
    TTOLKElement* first = kernel.PrvniPrvek();
    // Must come before anything reads a device: the loops below dereference the pointers, and one
    // no longer in the kernel's list may be freed.
    std::erase_if(devices_, [first](const TEntry& e) { return !InList(e.device, first); });
    if (devices_.empty()) {
        // The project went: so did its take-in.
        takenRead_ = takenFailed_ = 0;
        return std::nullopt;
    }
    const bool open = kernel.Opened();
    size_t done = 0;
    for (const TEntry& entry : devices_) {
        TTOLKElement* d = entry.device;
        // With the transceiver closed, remaining work keeps nothing busy; only the device still in
        // session does. If 3 devices have work left, the transceiver is closed and none is in
        // session, done becomes 3 and the run ends.
        const bool busy = kernel.GetLastPrvek() == d || (open && WorkLeft(kernel, d));
        if (!busy || !entry.failure.empty()) ++done;
    }
    // Stored before the return below, so that the progress text and the bar move on while the run
    // continues.
    done_ = done;
    if (done < devices_.size()) return std::nullopt;
    TReadAllResult result;
    result.kind = kind_;
    result.transceiverClosed = !open;
    const char* notReached = KeysOf(kind_).notReached;
    // What the end of the connection left is not a failure: Connect goes on with it. A device's
    // command ends with its one line, which says why it was not done.
    const bool countLeft = !open && !IsDeviceCommand(kind_);
    // The order of the branches decides the count, as a device can meet several of the conditions:
    // a failure noted beforehand comes first, then work left by the disconnection, then unread
    // changes, then a failed session. Only what passes all of these is counted as read.
    for (const TEntry& entry : devices_) {
        TTOLKElement* d = entry.device;
        // Unlike WorkLeft this includes refused devices: their remaining work is what makes them
        // failed further down.
        const bool workLeft = (kernel.GetElementState(d, false) & kWorkToLogIn) != 0;
        if (!entry.failure.empty()) {
            ++result.failed;
            result.failures.push_back(entry.failure);
            // The reason is overwritten by each failing device. Summary uses it only for a
            // device's command, while a run over several devices tells its reasons through the
            // failures list.
            result.reason = entry.reason;
        } else if (countLeft && workLeft && !SessionRefused(d->CMDIState)) {
            ++result.left;
        } else if (Writes(kind_) && HoldsUnreadChanges(*d)) {
            // Its changes of settings never read from it were left alone: written they would have
            // put the program's defaults over the device's own. After a read that could not lay
            // them, the settings were read: what waits is the change, and how to be rid of it.
            ++result.failed;
            result.reason = HoldsUnmetChanges(*d)
                                ? LngGetTextRepl(nullptr, "ReadAll/ChangesNotLaid", "%w", HeldChangesText(*d))
                                : LngText(nullptr, "ReadAll/NotReadYet");
            result.failures.push_back(DeviceFailureLine(*d, result.reason));
        } else if (d->CMDIState >= stCMDILost || workLeft) {
            // Takes session states from stCMDILost upwards, and devices whose work was not done:
            // refused ones, or that of a device's command when the transceiver closed.
            ++result.failed;
            result.failures.push_back(SessionFailureLine(*d, notReached));
            result.reason = SessionFailureReason(*d, notReached);
        } else {
            // Counts devices done in any kind of run, so for a writing run this is the number
            // written.
            ++result.read;
            // The read could not lay the changes made before it over the device's own settings:
            // they wait, and the device's Read asks before it drops them.
            if (!Writes(kind_) && HoldsUnreadChanges(*d)) {
                result.held = HeldChangesText(*d);
                result.waiting.push_back(DeviceFailureLine(*d, LngGetTextRepl(nullptr, "ReadAll/ChangesWait", "%w", result.held)));
            }
        }
    }
    if (IsDeviceCommand(kind_)) {
        const TTOLKElement& device = *devices_.front().device;
        result.deviceId = device.IDhexStr(1);
        // The reading is done when only memories it was to write were left behind.
        result.onlyWriteFailed = kind_ == TDeviceRunKind::ReadWriteDevice && !result.reason.empty() &&
                                 device.CMDIState == stCMDINotWritten && !HasMemReadFault(device);
    }
    if (kind_ == TDeviceRunKind::TakeIn) {
        // The result of a take-in reports the running totals: if one run read 3 devices and the
        // next reads 2, the second result says 5. The left count is not added up.
        result.read = takenRead_ += result.read;
        result.failed = takenFailed_ += result.failed;
    }
    // Emptying the list makes Running false and the next Step return nothing.
    devices_.clear();
    return result;
}
