/*
 * Builds one multi-line string from the active logger data: the state of its memory image, the
 * first raw bytes and samples, the decoded header fields and last the command block. It only
 * reads, so a call leaves the request state and the redraw flag as they were. Header values come
 * through the getters of the data object, which give 0 outside the image, so a partly read image
 * still yields a full text.
 */
#include <cstdio>
#include <string>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "core/platform/date_time.h"
#include "core/radio/diag_log_manager.h"
#include "core/radio/diag_log_texts.h"

// The debug text of the diagnostic-log manager, shown in the window's debug tab.

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

// A read time within half a day of now as its time only, else with its date.
std::string ReadTimeText(TDateTime t) {
    if (t <= 0) return "----";
    const CalendarTime c = DateTimeToCalendar(t);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    return text;
}

// The trailing space lets the caller put the time directly behind the date.
std::string DateText(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d ", c.day, c.month, c.year);
    return text;
}

}  // namespace

std::string TTolkDiagLog::GetDebugString() const {
    std::string s = fEnabled ? "[ENABLED]" : "[DISABLED]";
    // Everything below dereferences the active data, so the text ends here when there is none.
    if (!DLD) return s + " --none--";
    const TTolkDiagLogData& d = *DLD;
    const TTOLKMem& m = d.DiagLogMem;
    s += "[" + std::to_string(d.Index) + "]Dev: " + (d.Element ? d.Element->IDhexStr(1) : std::string());
    s += "  AState:" + std::to_string(d.AState) + " " + d.GetStateString(true) + "\n";

    // The low three bits of DataSize are merged into the length, so the two can be told apart only
    // while the length is a multiple of 8.
    s += "DiagLogMem:0x" + Hex(static_cast<uint32_t>(m.Length | (m.DataSize & 7)), 4) + ", " +
         std::to_string(m.Length) + "B, " + TolkMemStateToStr(m.State);
    if (m.ReadDate > 0) {
        // Without a program context the read time stands in for now, the difference is 0 and the
        // date is left out. TDateTime counts in days, so 0.5 is twelve hours, and the check runs
        // both ways for a read time ahead of the clock.
        const TDateTime now = HasCtx() ? Ctx().clock().Now() : m.ReadDate;
        const bool recent = now - m.ReadDate < 0.5 && now - m.ReadDate > -0.5;
        s += ", RDT=" + (recent ? std::string() : DateText(m.ReadDate)) + ReadTimeText(m.ReadDate);
    }
    s += "\nD=";
    for (int32_t i = 0; i < 32 && i < m.ByteCount(); ++i) {
        if (i > 0 && i % 4 == 0) s += ' ';
        s += ByteToHex2(m.Mem[static_cast<size_t>(i)]);
    }
    if (m.ByteCount() > 32) s += "..";
    s += " LS=";
    // Sample -1 is the live value, one byte for each source; a sample size of 0 leaves this part
    // empty.
    for (int32_t i = 0; i < d.GetSourceType(-1); ++i) s += ByteToHex2(static_cast<uint8_t>(d.GetSampleValue(-1, i, false)));
    s += " Sample[0,1,2]=";
    for (int32_t n = 0; n < 3; ++n) {
        if (n > 0) s += ',';
        for (int32_t i = 0; i < d.GetSourceType(-1); ++i) s += ByteToHex2(static_cast<uint8_t>(d.GetSampleValue(n, i, true)));
    }

    s += "\nST:" + std::to_string(d.GetSamplePeriodExt());
    s += d.GetSampleSync() < 0 ? "ms, " : "ms(SYNC=" + std::to_string(d.GetSampleSync()) + "), ";
    s += std::to_string(d.GetSampleCountMax()) + "x" + std::to_string(d.GetSourceType(-1)) + "B, ";
    s += "TRIG:" + Hex(static_cast<uint32_t>(d.GetTriggerType()), 2) + "h," + Hex(static_cast<uint32_t>(d.GetTriggerMin()), 2) +
         "h.." + Hex(static_cast<uint32_t>(d.GetTriggerMax()), 2) + "h,delay:" + std::to_string(d.GetTriggerDelay()) + "x, ";
    s += "STATE:" + DiagLogStateName(d.GetState()) + "\n";

    s += "RES:" + std::to_string(d.GetResultCount()) + "x (Read:" + std::to_string(d.GetResultCountRead()) +
         "),TriggerOffset:+" + std::to_string(d.GetSampleTriggerOffset()) +
         ",WriteOffset:+" + std::to_string(d.GetSampleWriteOffset()) + ",MemSize:" + std::to_string(d.GetSampleMemSize()) +
         "B,Age:" + std::to_string(d.GetAgeTime()) + ",Timer:" + std::to_string(d.GetSamplingTimer()) + "\n";

    s += "DiagLogCmd:0x" + Hex(d.GetCmdValue(), 8) + ", D=";
    for (size_t i = 0; i < d.DiagLogCmd.size(); ++i) {
        if (i > 0 && i % 4 == 0) s += ' ';
        s += ByteToHex2(d.DiagLogCmd[i]);
    }
    const int32_t filter = d.GetdbgUsart2Filter();
    s += "\ndbgUSART2filter(0x" + Hex(static_cast<uint32_t>(filter), 1) + "):";
    if (filter & 8) s += "[DIAGLOG]";
    if (filter & 4) s += "[DALIRX]";
    // Bits 8 and 4 are independent flags, while the low two bits pick one entry, so the mask keeps
    // the index within 0 to 3. A filter of 6 gives [DALIRX][PIRDATA].
    static constexpr const char* kOutputs[] = {"[APPDATA]", "[reserva]", "[PIRDATA]", ""};
    s += kOutputs[filter & 3];
    return s;
}
