#include "core/setup/typed_tcp_port.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/model/language.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A whole number with an optional sign; one too long for 64 bits gives its nearer end.
std::optional<int64_t> WholeNumber(std::string_view s) {
    s = Trim(s);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int64_t value = 0;
    for (const char c : s) {
        value = value * 10 + (c - '0');
        if (value > kTcpPortMax) break;  // beyond the range, the size no longer matters
    }
    return negative ? -value : value;
}

}  // namespace

TTypedOutcome TakeTcpPort(std::string_view typed, std::string& port) {
    const std::optional<int64_t> number = WholeNumber(typed);
    if (!number) {
        return {TTypedTake::Unreadable, LngText(nullptr, "CommSetup/PortNotValid") + " \"" + std::string(typed) + "\""};
    }
    const TFittedCount fitted = FitTypedCount(*number, kTcpPortMin, kTcpPortMax);
    port = std::to_string(fitted.Count);
    if (!fitted.Kept) return {};
    return TypedKept(typed, std::to_string(kTcpPortMin), std::to_string(kTcpPortMax), port);
}

bool IsTcpPort(std::string_view port) {
    const std::optional<int64_t> number = WholeNumber(port);
    return number && *number >= kTcpPortMin && *number <= kTcpPortMax;
}
