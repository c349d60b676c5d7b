#pragma once
#include <string>
#include <string_view>

#include "core/setup/typed_value.h"

// A network port typed into a field: a whole number from 1 to 65535.
inline constexpr int kTcpPortMin = 1;
inline constexpr int kTcpPortMax = 65535;

// Takes a typed port into `port` as its digits. A number beyond 1..65535 is kept as the nearest
// port and said; a text that is no whole number (also an empty one) leaves `port` as it is and is
// said in the words of "CommSetup/PortNotValid".
TTypedOutcome TakeTcpPort(std::string_view typed, std::string& port);
// Whether a port the program holds (from the history, say) is one that can be connected to.
bool IsTcpPort(std::string_view port);
