// The message layer's decoder of received radio messages. Byte 0 chooses whether the project
// has a device password (the default password, and a pending command to the device whose
// reply carries it), a running search and a range detection, and the listen modes; the rest
// is one received packet text a line, each decoded on its own and then received through the
// layer's receive step, which also runs the search, detection and reply handlers.
#include <memory>
#include <string>
#include <string_view>

#include "core/model/hex_texts.h"
#include "core/model/radio_security.h"
#include "core/radio/sniffer_kernel.h"
#include "fuzz/fuzz_env.h"
#include "tests/core/radio/fake_sniffer_port.h"

namespace {

constexpr int kMaxLines = 64;
constexpr int kMaxTicks = 40;

// A pending command to the device the packet names, of the packet's type, carrying the password.
std::unique_ptr<TTOLKMessage> PendingCommand(std::string_view packet) {
    auto cmd = NewTolkMessage(0);
    cmd->MsgType = static_cast<uint8_t>(HexPairToByteDef(packet, 0x90, 2));
    cmd->DevID2 = HexPairToByteDef(packet, 0x15, 4);
    cmd->DevID = HexPairToByteDef(packet, 0, 6) << 16 | HexPairToByteDef(packet, 0, 8) << 8 |
                 HexPairToByteDef(packet, 0, 10);
    cmd->DecodeState = kMsgHandedOver;
    cmd->ReplyTimeout = 1000;
    PassTextToBytes("Heslo1", cmd->PassData);
    return cmd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzBegin();
    const uint8_t modes = data[0];
    const std::string_view text = FuzzText(data, size).substr(1);

    SnifferRig rig;
    TRF868SnifferKernel& layer = *rig.kernel;
    const bool password = (modes & 1) != 0;
    if (password) layer.DefaultPass = "1234";
    layer.SearchListenMode = (modes & 4) != 0;
    layer.SearchListenAll = (modes & 8) != 0;
    layer.OnSearchFound = [](TRF868SnifferKernel*, int32_t, uint8_t, TTOLKMessage*, int32_t) -> TTOLKElement* {
        return nullptr;
    };
    layer.OnResetFound = [](TRF868SnifferKernel*, int32_t, uint8_t, const TRF868SnifferKernel::TSearchImage&,
                            int32_t) -> TTOLKElement* { return nullptr; };
    if (modes & 16) {
        layer.SearchInit(-1, -1, modes >> 6, 1);
        layer.SearchStart();
    }
    if (modes & 32) layer.StartDetectRssi(0x123456, 0x3A0001, 0, 0);

    std::unique_ptr<TTOLKMessage> pending;
    ForEachLine(text, kMaxLines, [&](std::string_view packet) {
        if (password && (modes & 2) && !pending) {
            pending = PendingCommand(packet);
            layer.pRMCmdMsg = pending.get();
        }
        TTOLKMessage msg;
        if (password) PassTextToBytes(layer.DefaultPass, msg.PassData);
        msg.RAWData = std::string(packet);
        layer.DecodeRAWData(&msg, true);
        rig.port->packets.emplace_back(packet);
    });
    for (int tick = 0; tick < kMaxTicks && !rig.port->packets.empty(); ++tick) {
        layer.RxTimerTimer();
        FuzzBegin().clock->Advance(10);
    }
    layer.pRMCmdMsg = nullptr;
    return 0;
}
