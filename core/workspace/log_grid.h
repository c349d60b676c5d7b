#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/workspace/log_filter.h"

struct TTOLKFilter;
struct TTOLKMessage;
class TTOLKMessageLogger;

// The time-difference column of one row: "*REF*" on a reference, the time since the current
// reference in its group's colour (1..6, 0 none), or "+" and the time since the row above
// before the first reference.
struct TLogTimeCell {
    std::string text;
    int group = 0;
    bool operator==(const TLogTimeCell&) const = default;
};

// Walks the rows in order, one row at a time.
class TLogTimeColumn {
public:
    TLogTimeCell Next(const TTOLKMessage& msg);
    void Reset() { *this = TLogTimeColumn(); }

private:
    const TTOLKMessage* ref_ = nullptr;
    const TTOLKMessage* previous_ = nullptr;
    int group_ = 0;
};

// The rows of the message log grid: the messages of the log that pass the view filter, in the
// log's order (the log owns them), with their time-difference column.
class TLogGrid {
public:
    explicit TLogGrid(const TTOLKFilter& filter) : filter_(filter) {}

    size_t RowCount() const { return rows_.size(); }
    TTOLKMessage* Message(size_t row) const { return row < rows_.size() ? rows_[row] : nullptr; }
    const TLogTimeCell& TimeCell(size_t row) const { return times_.at(row); }

    // A message the log has just taken: a new last row when it passes the filter.
    bool AddMessage(TTOLKMessage& msg);
    // Every message of the log that passes the filter, in order (through the log's filter hook,
    // which numbers them); an empty grid without a log.
    void Rebuild(TTOLKMessageLogger* log);
    // Empties the grid (the log is the caller's).
    void Clear();
    // Recomputes the time column of every row.
    void TimeColumnUpdate();
    // Toggles the reference mark of a row's message; false for no such row.
    bool ToggleRef(size_t row);
    // The repeated-copy test through the index (the default) or by walking back over the log.
    bool UseRepeatIndex = true;

private:
    bool Pass(TTOLKMessage& msg);

    const TTOLKFilter& filter_;
    std::vector<TTOLKMessage*> rows_;
    std::vector<TLogTimeCell> times_;
    TLogTimeColumn time_;
    TLogRepeatIndex index_;
};

// Whether the grid follows a new last row: the current row (-1 none) was the last of
// rowsBefore rows, or the grid was empty.
bool LogGridFollows(int currentRow, int rowsBefore);
