/*
 * Compares the status rows built from a communication kernel with fixed texts. The fixture fills
 * the driver record and the kernel's own fields by hand, then one call turns them into 44 rows and
 * three summary strings. What would change from run to run is pinned down: object addresses become
 * short labels, and the driver thread is started in manual mode.
 */
#include "core/radio/com_drv_status_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/radio/com_kernel.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A kernel with a known driver record: a USB transceiver, firmware $12, ID $0A0B0C, IDNUM 4,
// two register requests, a failed last status, the log switched on with lines waiting.
class StatusRowsTest : public testing::Test {
protected:
    void SetUp() override {
        auto manual = std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual);
        // The kernel takes over the thread object, so it is reached through the kernel from here
        // on.
        kernel = std::make_unique<TRF868ComKernel>(std::move(manual));
        k().SetSetupString("COM /dev/ttyUSB0");
        TRF868ComDrvData& d = k().DrvData;
        // Emptying both tables first makes the registers not set below show as "--".
        for (int32_t reg = kReadAllEntry; reg < kRegisterCount; ++reg) {
            d.SetBuff[reg] = kRequestNone;
            d.SetBuffRq[reg] = kRequestNone;
        }
        d.SetBuff[6] = 0x12;
        d.SetBuff[7] = 0x40;
        d.SetBuff[19] = 0x0A;
        d.SetBuff[20] = 0x0B;
        d.SetBuff[21] = 0x0C;
        d.SetBuff[22] = 4;
        d.SetBuff[3] = kRegisterUnknown;
        d.SetBuff[4] = kRequestRead;
        // A waiting value points towards the device, "(33) ==> [--]", while the waiting read of
        // register 8 points back, "(RD) <== [--]".
        d.SetBuffRq[5] = 0x33;
        d.SetBuffRq[8] = kRequestRead;
        d.ComLogEnabled = true;
        // Write index 7 less read index 4 leaves the three waiting lines that row 6 shows.
        d.ComLogWrIndex = 7;
        d.ComLogRdIndex = 4;
        k().OnLogDataEnabled = true;
        k().GoSnifferMode = true;
        // These two feed the OnStatus row, "Error, errcode = -2". The driver's own state stays
        // Created with code 0, as drvState shows at the end.
        k().LastDrvState = dstError;
        k().LastErrCode = -2;
        k().MonitorPeriod = 4000;
        // The clock counts in days, hence the division. With a period of 4000 ms and the last run
        // 1000 ms ago, row 8 shows 3000 left.
        k().MonitorLastTime = Ctx().clock().Now() - 1000 / kMsPerDay;
    }
    TRF868ComKernel& k() { return *kernel; }
    // Gives an object's address a fixed label, "0" for null and "other" for an object not in the
    // table, so the expected texts can name objects.
    std::string Identity(const void* object) {
        const std::map<const void*, std::string> names = {{k().DrvThread.get(), "T"},
                                                          {k().Driver.get(), "D0"},
                                                          {k().DrvSerial.get(), "D1"},
                                                          {k().DrvTcpIp.get(), "D2"},
                                                          {nullptr, "0"}};
        const auto it = names.find(object);
        return it == names.end() ? "other" : it->second;
    }
    std::unique_ptr<TRF868ComKernel> kernel;
};

TEST_F(StatusRowsTest, SnapshotOfAKnownDriverRecord) {
    const TComDrvStatusView view = ComDrvStatusView(k(), [this](const void* o) { return Identity(o); });
    EXPECT_EQ(view.sregState, view.rows[11].value +
                                  "  S-Regs:  -- -- -- -- ?? RD -- 12 40 -- -- -- -- -- -- -- -- -- -- -- 0A 0B 0C 04 --");
    ASSERT_EQ(view.rows.size(), 44u);
    // With the test's identities instead of addresses and the manual clock, the rows are fixed.
    const std::pair<int, TComDrvStatusRow> expected[] = {
        {0, {"Drv-base D0", "Interface = $0"}},
        {1, {"Drv-SERIAL D1", "Interface = $0"}},
        {2, {"Drv-TCP/IP D2", "Interface = $0"}},
        {3, {"DrvSetupString", "COM /dev/ttyUSB0"}},
        {4, {"OnStatus ", "Error, errcode = -2"}},
        {5, {"Drv-GoSnifferMode", "(TRUE) ==> [FALSE] FF"}},
        {6, {"Drv-OnLogDataEnabled", "(TRUE) ==> [TRUE]  Wr: 7 Rr: 4 Wait: 3"}},
        {7, {"Drv-OnlyIdenfity", "(FALSE) ==> [FALSE]"}},
        {8, {"Drv-MonitorPeriod", view.rows[8].value.substr(0, view.rows[8].value.find('[')) + "[3000]"}},
        {9, {"Drv-LastRxFrame", "00:00:00.000[-]"}},
        {10, {"TxLatency ", "0ms / 0ms (0ms,0ms,0ms)55ms  0 x reply"}},
        {11, {"PcbHwType/FW/ID/IDNUM/CFGI", "USB/12/$0A0B0C/4/$C3(195)"}},
        {12, {"FramesBuff[S]", "Out:[FREE](-)<0ms,0ms,0ms>,In:[FREE](-), (00:00:00.000)"}},
        {18, {"FramesBuff[}]", "Out:[FREE](-)<0ms,0ms,0ms>,In:[FREE](-), (00:00:00.000)"}},
        {19, {"Registr S-1", "(--) <== [--]"}},
        {23, {"Registr S3", "(--) <== [??]"}},
        {24, {"Registr S4", "(--) <== [RD]"}},
        {25, {"Registr S5", "(33) ==> [--]"}},
        {26, {"Registr S6", "(--) <== [12]"}},
        {28, {"Registr S8", "(RD) <== [--]"}},
        {30, {"Registr SA", "(--) <== [--]"}},
        {41, {"Registr S15", "(--) <== [0C]"}},
        {43, {"Registr S17", "(--) <== [--]"}},
    };
    // Register rows start at 19 with S-1 and number in hex, so register 21 is row 19 + 22 = 41,
    // named S15. Row 8 borrows its text up to the bracket from the view, which leaves only the
    // remaining time to compare.
    for (const auto& [row, want] : expected) {
        SCOPED_TRACE(row);
        EXPECT_EQ(view.rows[static_cast<size_t>(row)], want);
    }
    // The T after DrvThread is the label from Identity, standing where the address would be.
    EXPECT_EQ(view.threadState, "DrvThread T=state = INIT, ActDrv = $0, Step = 0");
    EXPECT_EQ(view.drvState, "DrvState =Created, errcode = 0 ($00000000=)[0ms]");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
