/*
 * Takes a port through TakeTypedCount with the port limits and rewords only the outcome of a text
 * that is no number.
 */
#include "core/setup/typed_tcp_port.h"

#include <cstdint>

#include "core/model/language.h"
#include "core/setup/typed_count.h"

TTypedOutcome TakeTcpPort(std::string_view typed, std::string& port) {
    int64_t number = 0;
    TTypedOutcome outcome = TakeTypedCount(typed, kTcpPortMin, kTcpPortMax, number);
    // A port that is no number is said in the connection's own words.
    if (!outcome.Read()) {
        return {TTypedTake::Unreadable, LngText(nullptr, "CommSetup/PortNotValid") + " \"" + std::string(typed) + "\""};
    }
    port = std::to_string(number);
    return outcome;
}

bool IsTcpPort(std::string_view port) {
    int64_t number = 0;
    // A kept value fails here: "70000" gives false, although TakeTcpPort would store it as 65535.
    return TakeTypedCount(port, kTcpPortMin, kTcpPortMax, number).Take == TTypedTake::Taken;
}
