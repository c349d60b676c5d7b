// The receive road of a transceiver driver: bytes arrive over the in-memory channel of the
// simulator in chunks of sizes drawn from the input, the driver splits them into frames,
// validates and dispatches them into its slots, answers with control frames, and the kernel
// side takes what the slots hold. Byte 0 chooses the driver's state and modes, byte 1 seeds
// the chunk sizes, the rest is the receive stream.
#include <string>
#include <string_view>

#include "core/radio/com_drv.h"
#include "fuzz/fuzz_env.h"
#include "tests/sim/byte_channel.h"
#include "tests/sim/channel_com_drv.h"

namespace {

constexpr uint32_t kCycleMs = 5;
constexpr int kSettleCycles = 8;

struct Rig {
    TRF868ComDrvData data;
    ByteChannel channel;
    ChannelComDrv drv{&data, channel};
    ManualClock& clock;

    Rig(ManualClock& c, uint8_t modes) : clock(c) {
        drv.Init(0xFFFF);
        data.DrvSetupString = "SIM 1";
        data.ComLogEnabled = (modes & 8) != 0;
        data.DisableControlFrame = (modes & 4) != 0;
        drv.CreateInterface();
        const bool identifying = (modes & 1) != 0;
        TRF868ComDrv::DrvDataInitFrames(&data);
        TRF868ComDrv::DrvDataInitSetBuff(&data, identifying ? 4 : 2);
        if (modes & 2) data.SetBuff[4] = kSnifferModeU;
        if (modes & 16) data.SetBuff[4] = kSnifferModeT;
        drv.SetNewDrvState(identifying ? dstIdentifying : dstOpened, 0);
    }

    // One cycle of the driver thread, then the kernel's side of the slots.
    void Cycle(bool takePackets) {
        drv.DrvRxProcess();
        drv.DrvDataProcess();
        drv.DrvTxProcess();
        drv.SetBuffProcess();
        channel.PeerEnd().Read();
        if (takePackets) {
            std::string msg;
            uint32_t time = 0;
            for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) drv.GetPacket(ft, msg, time);
        }
        std::string line;
        while (drv.ReadComLog(line)) {
        }
        clock.Advance(kCycleMs);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    FuzzEnv& env = FuzzBegin();
    const std::string_view text = FuzzText(data, size);
    const uint8_t modes = data[0];
    uint32_t seed = data[1];
    const std::string_view stream = text.substr(2);

    // The validator on its own, with the whole stream and with a length shorter than the text.
    ValidateFrame(stream, static_cast<int32_t>(stream.size()));
    ValidateFrame(stream, static_cast<int32_t>(seed % (stream.size() + 1)));

    Rig rig(*env.clock, modes);
    size_t pos = 0;
    for (int chunk = 0; pos < stream.size(); ++chunk) {
        seed = seed * 1103515245u + 12345u;
        const size_t length = 1 + (seed >> 16) % 80;
        rig.channel.PeerEnd().Write(stream.substr(pos, length));
        pos += length;
        rig.Cycle((modes & 32) == 0 || chunk % 4 == 3);
    }
    for (int i = 0; i < kSettleCycles; ++i) rig.Cycle(true);
    rig.drv.FreeInterface();
    return 0;
}
