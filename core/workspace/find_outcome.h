#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TTOLKElement;
class TTOLKTreeFilter;

// What one Find heard: every device that answered, once, and what became of it, so that its
// end can say so in words: how many answered, how many are new in the search tree and how many
// were in the project already, and which answered but are not listed, and why.
class TFindOutcome {
public:
    // A Find starts; what the last one heard is forgotten.
    void Begin();
    bool Active() const { return active_; }
    // A device answered the Find; `device` is what the session kernel made or found for its
    // ID, nil when it made nothing (no device-type row for the ID).
    void Heard(int32_t id, const TTOLKElement* device);
    // The Find ended: its closing line, judged by the project's lists and the search tree's
    // filter as they stand now; the outcome is no longer active afterwards.
    std::string End(const TTOLKTreeFilter& searchFilter);

private:
    struct THeard {
        int32_t id = 0;        // the ID that answered
        int32_t deviceId = 0;  // the base ID of the device made or found for it; 0 for none
    };
    bool active_ = false;
    std::vector<THeard> heard_;
};
