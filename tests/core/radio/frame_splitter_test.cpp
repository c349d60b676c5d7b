/*
 * Feeds raw receive buffers to the driver's splitter and checks which frames come out, what is
 * dropped and what stays for later. The recorder overrides the frame handler to collect the
 * frames, and the dropped pieces are recovered from the communication log. Each row gets its own
 * data and driver, so nothing is carried from one buffer to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/radio/com_drv.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Records every frame the splitter hands to the dispatcher and consumes it.
class SplitRecorder final : public TRF868ComDrv {
public:
    explicit SplitRecorder(TRF868ComDrvData* data) : TRF868ComDrv(data, 0) {}
    void ProcessDrvFrame(std::string& frame, int32_t& length) override {
        // The text is copied before length is zeroed, since length says how much of the buffer
        // belongs to the frame.
        frames.push_back(frame.substr(0, static_cast<size_t>(length)));
        length = 0;
    }
    std::vector<std::string> frames;
};

struct SplitCase {
    const char* name;
    std::string input;
    std::vector<std::string> frames;
    std::vector<std::string> dropped;
    std::string left;
};

// Empties the log and keeps what follows the ",ToPC, " mark, which is seven characters long, hence
// at + 7. A line without the mark is kept whole.
std::vector<std::string> DroppedLines(TRF868ComDrv& drv) {
    std::vector<std::string> lines;
    std::string line;
    while (drv.ReadComLog(line)) {
        const size_t at = line.find(",ToPC, ");
        const std::string text = at == std::string::npos ? line : line.substr(at + 7);
        lines.push_back(text);
    }
    return lines;
}

TEST(FrameSplitter, SplitsFramesAndDropsWhatCannotBeAFrame) {
    const std::string cr = "\r";
    // The length rows sit on both sides of the limit. A colon with 249 digits makes 250 characters
    // and still waits for its end; one digit more and all 251 are dropped. Garbage without a colon
    // loses 250 characters, and the 251st stays in the buffer.
    const SplitCase cases[] = {
        {"whole frame", ":S0612E8\r", {":S0612E8\r"}, {}, ""},
        {"two frames", ":S0612E8\r:M0101FE\r", {":S0612E8\r", ":M0101FE\r"}, {}, ""},
        {"garbage first", "xx:S0612E8\r", {":S0612E8\r"}, {"xx"}, ""},
        {"cut frame", ":S06:S0612E8\r", {":S0612E8\r"}, {":S06"}, ""},
        {"line without frame", "noise\r:S.\r", {":S.\r"}, {"noise\r"}, ""},
        {"frame not yet complete", ":S0612", {}, {}, ":S0612"},
        {"zero byte as stored", ":S06^012E8\r", {":S06^012E8\r"}, {}, ""},
        {"251 without end", ":" + std::string(250, 'A'), {}, {":" + std::string(250, 'A')}, ""},
        {"250 without end waits", ":" + std::string(249, 'A'), {}, {}, ":" + std::string(249, 'A')},
        {"251 of garbage", std::string(251, 'x'), {}, {std::string(250, 'x')}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRF868ComDrvData data;
        SplitRecorder drv(&data);
        drv.Init(0xFFFF);
        // Switched on before the analysis, because the dropped pieces are read back from the log.
        data.ComLogEnabled = true;
        data.RxBuf = c.input;
        const int32_t handled = drv.RxAnalyse();
        EXPECT_EQ(drv.frames, c.frames);
        EXPECT_EQ(handled, static_cast<int32_t>(c.frames.size()));
        EXPECT_EQ(data.RxBuf, c.left);
        std::vector<std::string> logged = DroppedLines(drv);
        std::vector<std::string> dropped;
        // Lines equal to an expected frame are left out, so a row's dropped text must differ from
        // its frames.
        for (const auto& line : logged)
            if (std::find(c.frames.begin(), c.frames.end(), line) == c.frames.end()) dropped.push_back(line);
        EXPECT_EQ(dropped, c.dropped);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
