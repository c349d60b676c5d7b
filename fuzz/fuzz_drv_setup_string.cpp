// Setup strings of the transceiver transports as the settings history keeps them: every line
// of the input parsed as a serial and as a TCP setup string, its port and filler read, and
// taken by the communication kernel as its setup, whose drivers verify it.
#include <memory>
#include <string>
#include <string_view>

#include "core/radio/com_kernel.h"
#include "core/radio/drv_setup_string.h"
#include "fuzz/fuzz_env.h"

namespace {

constexpr int kMaxLines = 32;

TRF868ComKernel& Kernel() {
    static const auto kernel = std::make_unique<TRF868ComKernel>(
        std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
    return *kernel;
}

void Parse(std::string_view setup) {
    ParseSerialSetup(setup);
    ParseTcpSetup(setup);
    std::string text(setup);
    TakeFillerOption(text);
    const std::string port = SerialPortText(setup);
    SerialPortNumber(port);
    SerialPortDevice(port);
    SerialPortNumber(setup);
    SerialPortDevice(setup);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    TRF868ComKernel& kernel = Kernel();
    kernel.DrvSetupHistory.clear();
    const std::string_view text = FuzzText(data, size);
    ForEachLine(text, kMaxLines, [&](std::string_view setup) {
        Parse(setup);
        kernel.ChangeSetupString(std::string(setup), false, false);
        kernel.GetPort();
        kernel.DrvSerial->VerifyDrvSetup();
        kernel.DrvTcpIp->VerifyDrvSetup();
    });
    kernel.GetDrvSetupHistory(true, -1);
    kernel.SetSetupString("");
    return 0;
}
