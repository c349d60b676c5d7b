#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/devices/gateways/gatix_session_fixture.h"

// The session against a simulated gateway whose map it has loaded, for the operations that
// move the configuration and the clock.
class GatixTransferTest : public GatixSessionTest {
protected:
    // A gateway of a variant of the shared fixture, checked once so that its map is loaded;
    // the check's traffic and log are forgotten.
    GatixModbusSim& StartChecked(uint16_t variant) {
        GatixSimIdentity identity;
        identity.variant = variant;
        StartGateway(identity);
        EXPECT_EQ(Check().value, 1);
        sim->ClearRequests();
        view.log.clear();
        view.messages.clear();
        view.hooks.clear();
        return *sim;
    }

    // The writes (functions 6 and 16) the gateway received.
    std::vector<GatixSimRequest> Writes() const {
        std::vector<GatixSimRequest> writes;
        for (const GatixSimRequest& request : sim->Requests())
            if (request.function != 3) writes.push_back(request);
        return writes;
    }

    // Index of the first request at `start` with `function`, from `from` on; -1 when none.
    static int32_t IndexOf(const std::vector<GatixSimRequest>& requests, int function, int start, size_t from = 0) {
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].function == function && requests[i].start == start) return static_cast<int32_t>(i);
        return -1;
    }
};

// "start/count" of each request, the form the expectations are written in.
inline std::vector<std::string> StartsAndCounts(const std::vector<GatixSimRequest>& requests) {
    std::vector<std::string> texts;
    for (const GatixSimRequest& request : requests)
        texts.push_back(std::to_string(request.start) + "/" + std::to_string(request.count));
    return texts;
}

// The blocks of an area as "start/count", from the sizes given.
inline void AppendBlocks(std::vector<std::string>& texts, int32_t start, const std::vector<int32_t>& sizes) {
    for (const int32_t size : sizes) {
        texts.push_back(std::to_string(start) + "/" + std::to_string(size));
        start += size;
    }
}

inline std::vector<int32_t> Singles(int32_t n) { return std::vector<int32_t>(static_cast<size_t>(n), 1); }
