/*
 * Builds the text snapshot of a communication kernel that a status window displays: three labels
 * plus a list of name and value rows. Small helpers turn flags, times, states and register values
 * into fixed text forms, and ComDrvStatusView joins them while reading the kernel, its thread and
 * the shared driver data. Absent threads and drivers get placeholder text instead of being
 * skipped, so the rows keep their count and order. Values are read one after another without a
 * common lock here, so a snapshot can mix moments.
 */
#include "core/radio/com_drv_status_rows.h"

#include <cstdint>
#include <cstdio>

#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "core/platform/date_time.h"
#include "core/radio/com_kernel.h"
#include "core/radio/z9_frame.h"

namespace {

// `digits` is a minimum width filled with zeros, so 0x1AB with 6 gives 0001AB, while a longer
// value keeps all its digits. A width above 23 would be cut by the buffer.
std::string HexText(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// Only the low byte is shown, so -1 comes out as FF.
std::string Hex2(int32_t value) { return HexText(static_cast<uint32_t>(value) & 0xFFu, 2); }

std::string Bool(bool value) { return value ? "TRUE" : "FALSE"; }

// Round brackets mark what the kernel was asked for; the square brackets of Record mark what the
// driver data currently holds.
std::string Wish(bool value) { return "(" + Bool(value) + ")"; }

std::string Record(bool value) { return " ==> [" + Bool(value) + "]"; }

std::string TimeText(TDateTime time) {
    const CalendarTime c = DateTimeToCalendar(time);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", c.hour, c.minute, c.second, c.millisecond);
    return text;
}

// Milliseconds from `from` to `to`, signed.
long long MsBetweenTimes(TDateTime from, TDateTime to) {
    const double ms = (to - from) * kMsPerDay;
    // The cast drops the fraction, so half a unit is added away from zero first: 2.6 becomes 3 and
    // -2.6 becomes -3.
    return static_cast<long long>(ms < 0 ? ms - 0.5 : ms + 0.5);
}

std::string ThreadStateText(int32_t state) {
    switch (state) {
        case 0: return "state = INIT";
        case 1: return "state = IDLE";
        case 2: return "state = SETTING";
        case 3: return "state = RUN";
        case -2: return "state = TERMINATED";
        case -1: return "state = GOTERMINATE";
        default: return "state = UNKNOWN";
    }
}

std::string HwTypeText(TPcbHWType type) {
    switch (type) {
        case phtPCB: return "PCB/";
        case phtUSB: return "USB/";
        case phtBX417: return "BX417/";
        case pht3: return "OTHER/";
        default: return "?/";
    }
}

// A register mirror value: none, unknown, being read or two hex digits.
std::string MirrorValue(int32_t value) {
    if (value == kRegisterUnknown) return "??";
    if (value == kRequestRead) return "RD";
    if (value < 0) return "--";
    return Hex2(value);
}

std::string RequestText(int32_t request) {
    if (request == kRegisterUnknown) return "(?" "?) <== ";
    if (request == kRequestRead) return "(RD) <== ";
    if (request < 0) return "(--) <== ";
    return "(" + Hex2(request) + ") ==> ";
}

// Splits at the first equals sign only, so "OnStatus =X, errcode = 0" gives the name "OnStatus "
// and the value "X, errcode = 0". Text without the sign becomes a name with an empty value.
TComDrvStatusRow Row(const std::string& text) {
    const size_t at = text.find('=');
    if (at == std::string::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace

TComDrvStatusView ComDrvStatusView(TRF868ComKernel& k, const TComStatusIdentity& identity) {
    const auto id = [&identity](const void* object) {
        if (identity) return identity(object);
        return HexText(reinterpret_cast<uintptr_t>(object), 1);
    };
    TComDrvStatusView view;
    TRF868ComDrvData& d = k.DrvData;
    // Null both without a thread and once the thread has been told to terminate, so no driver is
    // then marked as locked.
    const TRF868ComDrv* active = k.DrvThread ? k.DrvThread->GetActiveDriver() : nullptr;
    if (k.DrvThread)
        view.threadState = "DrvThread " + id(k.DrvThread.get()) + "=" + ThreadStateText(k.DrvThread->GetThreadState()) +
                           ", ActDrv = $" + id(active) + ", Step = " + HexText(k.DrvThread->ThreadStep.load(), 1);
    else
        view.threadState = "DrvThread -=" + ThreadStateText(-99);

    const std::pair<const char*, TRF868ComDrv*> drivers[] = {
        {"Drv-base ", k.Driver.get()}, {"Drv-SERIAL ", k.DrvSerial.get()}, {"Drv-TCP/IP ", k.DrvTcpIp.get()}};
    for (const auto& [label, drv] : drivers) {
        std::string text = label + id(drv) + "=";
        // A missing driver leaves nothing after the equals sign, hence a row with an empty value.
        if (drv) {
            text += "Interface = $" + HexText(drv->GetInterfaceAddress(), 1);
            if (drv == active) text += ", Lock in THREAD";
        }
        view.rows.push_back(Row(text));
    }
    view.rows.push_back({"DrvSetupString", k.GetSetupString()});

    const uint32_t drvTime = k.GetDrvTime();
    view.drvState = "DrvState =" + (k.Driver ? k.Driver->ActDrvStateStr() : DrvStateToStr(d.DrvState.load())) +
                    ", errcode = " + std::to_string(d.ErrCode.load()) + " (" + DrvStepToStr(d.Loops.load(), true) +
                    ")" + "[" + std::to_string(drvTime) + "ms]";
    if (k.Driver) {
        const int32_t paused = k.IsRadioLocked();
        if (paused > 0) view.drvState += "-" + std::to_string(paused) + "ms";
    }
    view.rows.push_back(Row("OnStatus =" + DrvStateToStr(k.LastDrvState) + ", errcode = " + std::to_string(k.LastErrCode)));
    // Without a driver, -1 is passed to Hex2 and the row ends in FF.
    view.rows.push_back(Row("Drv-GoSnifferMode=" + Wish(k.GoSnifferMode) + Record(d.GoSnifferMode.load()) + " " +
                            Hex2(k.Driver ? k.IsSnifferMode() : -1)));
    std::string log = "Drv-OnLogDataEnabled=" + Wish(k.OnLogDataEnabled);
    if (d.ComLogEnabled.load()) {
        const int32_t wr = d.ComLogWrIndex.load();
        const int32_t rd = d.ComLogRdIndex.load();
        log += " ==> [TRUE]  Wr: " + std::to_string(wr) + " Rr: " + std::to_string(rd);
        // The difference of the indices is what has been logged but not yet read: Wr 12 and Rr 9
        // show Wait 3.
        if (wr - rd > 0) log += " Wait: " + std::to_string(wr - rd);
    } else {
        log += Record(false);
    }
    view.rows.push_back(Row(log));
    view.rows.push_back(Row("Drv-OnlyIdenfity=" + Wish(k.OnlyIdentifyDevice) + Record(d.OnlyIdentifyDevice.load())));

    const TDateTime now = Ctx().clock().Now();
    const long long sinceMonitor = MsBetweenTimes(k.MonitorLastTime, now);
    // The square bracket holds the time left: a period of 1000 with 1200 ms elapsed shows -200,
    // meaning overdue.
    view.rows.push_back(Row("Drv-MonitorPeriod=" + std::to_string(k.MonitorPeriod) + " (" + TimeText(k.MonitorLastTime) +
                            ")" + "[" + std::to_string(k.MonitorPeriod - sinceMonitor) + "]"));
    const TDateTime lastRx = k.Driver ? k.Driver->GetLastRxFrameTime() : 0.0;
    // Before the first frame there is no time since it.
    const std::string sinceRx = lastRx == 0.0 ? "-" : std::to_string(MsBetweenTimes(lastRx, now));
    view.rows.push_back(Row("Drv-LastRxFrame=" + TimeText(lastRx) + "[" + sinceRx + "]"));
    std::string latency = "TxLatency =";
    if (k.Driver)
        latency += std::to_string(k.GetTxLatency(4)) + "ms / " + std::to_string(k.GetTxLatency(6)) + "ms (" +
                   std::to_string(k.GetTxLatency(1)) + "ms," + std::to_string(k.GetTxLatency(0)) + "ms," +
                   std::to_string(k.GetTxLatency(2)) + "ms)" + std::to_string(k.GetTxLatency(5)) + "ms  " +
                   std::to_string(d.TxLatencyCount.load()) + " x reply";
    view.rows.push_back(Row(latency));

    const int32_t cfgi = k.GetDefaultCFGI();
    // The ID is cut to 24 bits and padded to six digits. A CFGI of 10 reads $0A(10), a negative
    // one only a question mark.
    const std::string hardware = HwTypeText(k.GetPcbHwType()) + Hex2(k.GetFW()) + "/$" +
                                 HexText(static_cast<uint32_t>(k.GetDeviceID()) & 0xFFFFFFu, 6) + "/" +
                                 std::to_string(k.GetIDNum()) + "/" +
                                 (cfgi >= 0 ? "$" + Hex2(cfgi) + "(" + std::to_string(cfgi) + ")" : std::string("?"));
    view.rows.push_back({"PcbHwType/FW/ID/IDNUM/CFGI", hardware});
    view.sregState = hardware + "  S-Regs: ";
    // The loop starts at kReadAllEntry, which may be negative, so SetBuff has to accept such an
    // index.
    for (int32_t reg = kReadAllEntry; reg < kRegisterCount; ++reg) view.sregState += " " + MirrorValue(d.SetBuff[reg]);

    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) {
        const std::string slot = k.Driver ? k.Driver->GetStateFramesBuff(ft) : "[],[]";
        view.rows.push_back({std::string("FramesBuff[") + FrameTypeOfSlot(ft) + "]",
                             slot + ", (" + TimeText(k.GetFrameTimes[static_cast<size_t>(ft)]) + ")"});
    }
    for (int32_t reg = kReadAllEntry; reg < kRegisterCount; ++reg) {
        // A negative index gets a fixed text because the unsigned cast would print -1 as FFFFFFFF.
        const std::string name = "Registr S" + (reg < 0 ? std::string("-1") : HexText(static_cast<uint32_t>(reg), 1));
        if (!k.Driver) {
            view.rows.push_back({name, "(--)"});
            continue;
        }
        view.rows.push_back({name, RequestText(d.SetBuffRq[reg]) + "[" + MirrorValue(d.SetBuff[reg]) + "]"});
    }
    return view;
}
