#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/date_time.h"

// A grid of texts as the DALI configuration dialog shows it: the column headers, their widths
// in pixels (kGridRestWidth: the rest of the grid's width) and the data rows below the header,
// each with one text per column.
inline constexpr int32_t kGridRestWidth = -1;

struct TDaliGridText {
    std::vector<std::string> headers;
    std::vector<int32_t> widths;
    std::vector<std::vector<std::string>> rows;

    // Sets up `columns` columns and `count` empty data rows.
    void Reset(size_t columns, size_t count) {
        headers.assign(columns, std::string());
        widths.assign(columns, 0);
        rows.assign(count, std::vector<std::string>(columns));
    }
};

