// Rebuilds the message log grid for a 10,000-message log with the repeated-copy test on: through
// the index of messages seen and by walking back over the log for each message, as the view's
// filter rebuild does; prints both times and their ratio.
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "core/model/view_filter.h"
#include "core/radio/message_logger.h"
#include "core/workspace/log_grid.h"

namespace {

constexpr int kMessages = 10000;
constexpr int kIndexRuns = 21;
constexpr int kWalkRuns = 3;

// Device messages from 200 devices with running counters; every tenth a repeated copy of the
// one before it, as a message heard directly and again through a repeater.
void FillLog(TTOLKMessageLogger& log) {
    for (int i = 0; i < kMessages; ++i) {
        auto m = std::make_unique<TTOLKMessage>();
        const int n = i % 10 == 9 ? i - 1 : i;
        m->MsgType = static_cast<uint8_t>(n % 3);
        m->DevID = 0x2F0000 + n % 200;
        m->MsgData[0] = 12;
        m->MsgData[2] = 0x28;
        m->CntL = static_cast<uint8_t>(n / 200);
        m->CntH = static_cast<uint8_t>(n / 200 / 256);
        m->Time = static_cast<uint32_t>(i * 37);
        log.AddMessage(std::move(m));
    }
}

double RebuildMs(TTOLKMessageLogger& log, const TTOLKFilter& filter, bool useIndex, int runs, size_t& rows) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        TLogGrid grid(filter);
        grid.UseRepeatIndex = useIndex;
        times.push_back(TimeMs([&] { grid.Rebuild(&log); }));
        rows = grid.RowCount();
    }
    return Median(times);
}

}  // namespace

int main() {
    ProgramContext context;
    ProgramContextScope scope(context);
    TTOLKMessageLogger log;
    FillLog(log);
    TTOLKFilter filter;
    filter.RefreshFilter = true;
    size_t indexRows = 0;
    size_t walkRows = 0;
    const double index = RebuildMs(log, filter, true, kIndexRuns, indexRows);
    const double walk = RebuildMs(log, filter, false, kWalkRuns, walkRows);
    std::printf("message log grid rebuild: %d messages, repeated-copy test on, %zu rows shown\n", kMessages, indexRows);
    std::printf("through the index   %10.3f ms (median of %d)\n", index, kIndexRuns);
    std::printf("walking back        %10.3f ms (median of %d)   %zu rows\n", walk, kWalkRuns, walkRows);
    std::printf("ratio walk / index  %10.1f\n", walk / index);
    return indexRows == walkRows ? 0 : 1;
}
