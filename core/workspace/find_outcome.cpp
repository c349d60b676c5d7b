/*
 * Collects the devices that answer a search and sums them up in one closing sentence. Begin opens
 * the collection, Heard adds to it while it is open, and End closes it, sorts each answer into one
 * group and empties the list. Only IDs are kept between the calls, so the sorting reflects the
 * project and filter at the end.
 */
#include "core/workspace/find_outcome.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/text_helpers.h"
#include "core/workspace/tree_filter.h"

namespace {

// Objects of this configuration type (the DALI application controller) are listed only with
// the developer functions on.
constexpr uint8_t kDeveloperOnlyType = 8;

// Why a device that answered is not in the search tree.
enum class TUnlisted { NoRow, Developer, SwitchedOff };

bool HasDeveloperOnlyObject(const TTOLKElement& device) {
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (o->MemConfig.size() >= 2 && o->MemConfig[0] == kDeveloperOnlyType) return true;
    return false;
}

// The text of a key that counts: its "One" form for exactly one.
std::string Counted(const std::string& key, size_t n) {
    const std::string text = LngText(nullptr, n == 1 ? key + "One" : key);
    return StrReplace(text, "%d", std::to_string(n), true);
}

std::string IdList(const std::vector<int32_t>& ids) {
    std::string text;
    for (const int32_t id : ids) text += (text.empty() ? "" : ", ") + IntToHexStrAnsi(static_cast<uint32_t>(id), 6);
    return text;
}

}  // namespace

void TFindOutcome::Begin() {
    active_ = true;
    heard_.clear();
}

void TFindOutcome::Heard(int32_t id, const TTOLKElement* device) {
    if (!active_) return;
    const int32_t deviceId = device ? device->ID : 0;
    // A device answers each round, and a device of several IDs may answer with any of them.
    const bool known = std::ranges::any_of(heard_, [&](const THeard& h) {
        // An answer with a device matches on the base ID, so a device with base ID 16 answering as
        // 16 and then 17 is kept once, under 16. An answer without a device matches on the heard
        // ID, among entries that have no device either.
        return deviceId != 0 ? h.deviceId == deviceId : h.deviceId == 0 && h.id == id;
    });
    if (!known) heard_.push_back({id, deviceId});
}

std::string TFindOutcome::End(const TTOLKTreeFilter& searchFilter) {
    active_ = false;
    if (heard_.empty()) return LngText(nullptr, "SearchTab/FindEndNone");
    const TTOLKElements* list = ProjectElements();
    size_t fresh = 0;
    size_t inProject = 0;
    // Indexed by TUnlisted; the reasons array below must keep the same order.
    std::vector<int32_t> unlisted[3];
    for (const THeard& h : heard_) {
        // The device is looked up afresh by its base ID; one that is no longer found counts as
        // having no row.
        TTOLKElement* device = h.deviceId != 0 && list ? list->SearchElementID(h.deviceId, laAny, true) : nullptr;
        if (!device) {
            unlisted[static_cast<int>(TUnlisted::NoRow)].push_back(h.id);
        } else if (device->IsInArray(laProject)) {
            ++inProject;
        } else if (searchFilter.AnyObjectPasses(*device)) {
            ++fresh;
        } else {
            // The order of the tests matters: project membership comes first, then the filter, and
            // only a device failing both needs a reason. With the developer functions on, that
            // reason is SwitchedOff even if it has a developer-only object.
            const bool developer = !DbgFcnOn() && HasDeveloperOnlyObject(*device);
            unlisted[static_cast<int>(developer ? TUnlisted::Developer : TUnlisted::SwitchedOff)].push_back(h.id);
        }
    }
    const size_t total = heard_.size();
    heard_.clear();
    // With 5 answers, 2 of them new, 2 in the project and 1 without a row, this shortcut is passed
    // over and the line gets 5, 2 and 2, followed by one reason that lists the single ID.
    if (inProject == total) return Counted("SearchTab/FindEndAllInProject", total);
    std::string line = Counted("SearchTab/FindEndAnswered", total);
    line = StrReplace(StrReplace(line, "%n", std::to_string(fresh), true), "%p", std::to_string(inProject), true);
    const char* const reasons[] = {"SearchTab/FindEndNoRow", "SearchTab/FindEndDeveloper", "SearchTab/FindEndSwitchedOff"};
    for (size_t r = 0; r < std::size(reasons); ++r) {
        if (unlisted[r].empty()) continue;
        line += "; " + StrReplace(Counted(reasons[r], unlisted[r].size()), "%s", IdList(unlisted[r]), true);
    }
    return line;
}
