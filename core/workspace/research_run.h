#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct TSearchParams;

// "Search the device again": one device searched for over its route. While the search runs its
// progress can be shown; when it ends, one line says whether the device answered and how well.
class TResearchRun {
public:
    // A search for the device was started (or, with started false, could not be: another
    // search runs). The line to show at once is returned.
    std::string Start(int32_t deviceID, const std::string& deviceName, bool started);
    // A device answered a search; the run takes the answer of its own device.
    void Heard(int32_t id, int32_t rssi);
    bool Running() const { return deviceID_ != 0; }
    // Once the search has ended, the closing line (once: the run is then over); nothing while it
    // runs, when ProgressText says how far it is.
    std::optional<std::string> Step(const TSearchParams& search);
    std::string ProgressText(const TSearchParams& search) const;

private:
    int32_t deviceID_ = 0;
    std::string name_;
    bool answered_ = false;
    int32_t rssi_ = -128;
};
