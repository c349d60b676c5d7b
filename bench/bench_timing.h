#pragma once
// Timing helpers the benchmark programs share.
#include <algorithm>
#include <chrono>
#include <vector>

// Wall time of one run of work, in milliseconds.
template <typename Work>
double TimeMs(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
