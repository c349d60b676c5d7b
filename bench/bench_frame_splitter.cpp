// Feeds a recorded receive stream of valid and damaged frames through the driver's
// splitter, validator and dispatcher, and compares the time per character with the
// line's 190 us per character (57600 baud, 8 data bits, no parity, 2 stop bits).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/model/program_context.h"
#include "core/radio/com_drv.h"

namespace {

constexpr double kLineMicrosPerChar = 190.0;
constexpr size_t kReadChunk = 254;

std::string RecordedStream() {
    std::string stream;
    for (uint32_t i = 0; i < 400; ++i) {
        std::string radio = "C2" + HexByte(i) + HexByte(i * 7) + "0102030405060708" + HexByte(i & 0x3F) + "2001";
        stream += ComposeDataFrame('*', radio);
        switch (i % 8) {
            case 0: stream += ComposeDataFrame('S', "06" + HexByte(i)); break;
            case 1: stream += ":M.\r"; break;
            case 2: stream += ":*0102FF\r"; break;                     // bad checksum
            case 3: stream += "~~garbage~~"; break;                     // noise between frames
            case 4: stream += ":<0A0B"; break;                          // cut off by the next frame
            case 5: stream += ComposeDataFrame('<', "0A0B0C0D"); break;
            case 6: stream += ":S1^0" "2\r"; break;                     // zero byte on the line
            default: stream += ComposeDataFrame('#', "11223344556677"); break;
        }
    }
    return stream;
}

class BenchDriver final : public TRF868ComDrv {
public:
    explicit BenchDriver(TRF868ComDrvData* data) : TRF868ComDrv(data, 0) {
        Init(0xFFFF);
        SetNewDrvState(dstOpened, 0);
    }
    // Takes what the dispatcher stored, as the kernel does each tick.
    void Drain() {
        std::string msg;
        uint32_t time = 0;
        for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft)
            while (GetPacket(ft, msg, time) > 0) benchmark::DoNotOptimize(msg);
    }
};

// One pass of the whole stream, read in chunks as the transport does; returns the characters.
size_t FeedStream(BenchDriver& drv, TRF868ComDrvData& data, const std::string& stream) {
    for (size_t pos = 0; pos < stream.size(); pos += kReadChunk) {
        data.RxBuf.append(stream, pos, kReadChunk);
        benchmark::DoNotOptimize(drv.RxAnalyse());
        drv.Drain();
    }
    return stream.size();
}

void BM_SplitValidateDispatch(benchmark::State& state) {
    ProgramContext context;
    ProgramContextScope scope(context);
    const std::string stream = RecordedStream();
    TRF868ComDrvData data;
    BenchDriver drv(&data);
    size_t chars = 0;
    for (auto _ : state) chars += FeedStream(drv, data, stream);
    state.SetBytesProcessed(static_cast<int64_t>(chars));
}
BENCHMARK(BM_SplitValidateDispatch)->Unit(benchmark::kMillisecond);

// The figure that matters: time per received character against the line's time per character.
void PrintTimePerCharacter() {
    ProgramContext context;
    ProgramContextScope scope(context);
    const std::string stream = RecordedStream();
    TRF868ComDrvData data;
    BenchDriver drv(&data);
    size_t chars = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500))
        chars += FeedStream(drv, data, stream);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double perChar = micros / static_cast<double>(chars);
    std::printf("splitter+validator+dispatcher: %.4f us per character, %.3f%% of the line's %.0f us "
                "per character at 57600 baud 8N2\n",
                perChar, 100.0 * perChar / kLineMicrosPerChar, kLineMicrosPerChar);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintTimePerCharacter();
    benchmark::Shutdown();
    return 0;
}
