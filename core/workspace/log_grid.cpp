/*
 * Keeps the grid's rows and their time cells in step. A new message that passes the filter gets
 * one more cell from the running column state, while a rebuild lets the log run the filter over
 * its messages, collects those with a positive FilterIndex and computes the whole column again.
 * The rows are bare pointers into the log, so they must be cleared before the log drops its
 * messages.
 */
#include "core/workspace/log_grid.h"

#include "core/model/radio_message.h"
#include "core/model/value_texts.h"
#include "core/model/view_filter.h"
#include "core/radio/message_logger.h"

namespace {
constexpr int kGroups = 6;
}

TLogTimeCell TLogTimeColumn::Next(const TTOLKMessage& msg) {
    TLogTimeCell cell;
    if (msg.TimeRef) {
        // The group wraps after six: 0 becomes 1, 5 becomes 6, and 6 % 6 + 1 gives 1 again.
        group_ = group_ % kGroups + 1;
        ref_ = &msg;
        cell = {"*REF*", group_};
    } else if (ref_) {
        // Tick times are compared wrap-safely.
        cell = {MsToTimeStr(msg.Time - ref_->Time), group_};
    } else if (previous_) {
        cell = {"+" + MsToTimeStr(msg.Time - previous_->Time), 0};
    }
    previous_ = &msg;
    return cell;
}

bool TLogGrid::Pass(TTOLKMessage& msg) { return LogFilterPass(filter_, msg, UseRepeatIndex ? &index_ : nullptr); }

bool TLogGrid::AddMessage(TTOLKMessage& msg) {
    if (!Pass(msg)) return false;
    rows_.push_back(&msg);
    times_.push_back(time_.Next(msg));
    return true;
}

void TLogGrid::Rebuild(TTOLKMessageLogger* log) {
    Clear();
    if (!log) return;
    // The hook is set only for the rebuild: the log may outlive this grid.
    log->OnFilterPass = [this](TTOLKMessage* msg) { return msg && Pass(*msg) ? 1 : 0; };
    log->FilterRefresh();
    log->OnFilterPass = nullptr;
    for (TTOLKMessage* msg = log->iFirstMessage(); msg; msg = msg->Dalsi)
        if (msg->FilterIndex > 0) rows_.push_back(msg);
    TimeColumnUpdate();
}

void TLogGrid::Clear() {
    rows_.clear();
    times_.clear();
    time_.Reset();
    index_.Clear();
}

void TLogGrid::TimeColumnUpdate() {
    time_.Reset();
    times_.clear();
    times_.reserve(rows_.size());
    for (const TTOLKMessage* msg : rows_) times_.push_back(time_.Next(*msg));
}

bool TLogGrid::ToggleRef(size_t row) {
    TTOLKMessage* msg = Message(row);
    if (!msg) return false;
    // A mark set or removed here shifts the reference and group of later rows, so the whole column
    // is computed again.
    msg->TimeRef = !msg->TimeRef;
    TimeColumnUpdate();
    return true;
}

// With 5 rows before, current row 4 follows and row 3 stays put.
bool LogGridFollows(int currentRow, int rowsBefore) { return rowsBefore == 0 || currentRow == rowsBefore - 1; }
