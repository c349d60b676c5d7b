/*
 * Turns the state of a device and of the session into texts for display. GetElementInfoString
 * joins its parts into one line, with bits of AMode choosing how much is shown, while
 * GetElementInfo and GetObjInfo fill a list with one entry per fact. State numbers are turned into
 * words by tables or a switch, each with a fallback for numbers it does not know, and durations go
 * through FloatToTimeStr.
 */
#include <cstdio>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/radio/tolk_kernel.h"

// Status-bar and info texts of the session kernel (developer views: fixed texts).

namespace {

// The value is cut to its low 32 bits, so a negative number appears in two's complement form.
std::string Hex(int64_t value, int digits) { return IntToHexStrAnsi(static_cast<uint32_t>(value), digits); }

// The position in each of these tables is the numeric value of the state, so a new state must be
// added at its own number and the order kept.
const char* const kCSText[] = {",CS: Off",  ",CS: Login",      ",CS: Logout",     ",CS: Connect", ",CS: Lost",
                               ",CS: NoBaseID", ",CS: DeviceLock", ",CS: ActiveMenu", ",CS: BadPass",
                               ",CS: NotRead"};
const char* const kHSText[] = {",HS: None", ",HS: Pass", ",HS: Clear", ",HS: Set", ",HS: Change", ",HS: Unknown"};
const char* const kLSText[] = {",LS: Disconnect", ",LS: Error",         ",LS: LoginHeslo", ",LS: LoginHesloNew",
                               ",LS: Login3",     ",LS: LoginDefHeslo", ",LS: Connect",    ",LS: Logout"};

// The array size N comes from the table itself, so the bound follows when a text is added. A state
// outside the table gives an empty text, and its part simply drops out of the line.
template <size_t N>
std::string Pick(const char* const (&texts)[N], int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < N ? texts[i] : "";
}

std::string TxMsgText(int32_t state) {
    switch (state) {
    case 0: return ",TxMsg: EDIT";
    case 10: return ",TxMsg: RQ";
    case 11: return ",TxMsg: COMP";
    case 20: return ",TxMsg: TOSEND";
    case 21: return ",TxMsg: TRANSF";
    case 22: return ",TxMsg: PROCESS";
    case 30: return ",TxMsg: SENDED";
    case 40: return ",TxMsg: REPLIED";
    case -30: return ",TxMsg: NOREPLY!";
    case -22: return ",TxMsg: TXLOST!";
    case -21: return ",TxMsg: DRVERR!";
    case -20: return ",TxMsg: DRVOFF!";
    case -11: return ",TxMsg: INVALID!";
    case -10: return ",TxMsg: BUSY!";
    case -2: return ",TxMsg:-2 ERR";
    case -1: return ",TxMsg: FREE";
    default: return ",TxMsg: " + std::to_string(state);
    }
}

// The text needs at most eight characters for a time such as 23:59:59, and snprintf would cut a
// longer one to the buffer.
std::string TimeOfDay(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", c.hour, c.minute, c.second);
    return text;
}

}  // namespace

void TTOLKKernel::MemStateToStr(int32_t AState, std::string& APopis) { APopis = TolkMemStateToStr(AState); }

// TimeF is in seconds. For 3725.5 the hours are 1, the rest 125.5, the minutes 2 and the seconds
// 5.5; minutes and seconds below 10 get a leading zero because a larger unit stands before them.
// Leading units that are zero are left out, so 60 gives "1:00" and 3600 gives "1:00:00".
std::string TTOLKKernel::FloatToTimeStr(double TimeF) {
    if (TimeF == 0) return "0";
    const auto whole = static_cast<int64_t>(TimeF);
    const int64_t hours = whole / 3600;
    double rest = TimeF - static_cast<double>(hours * 3600);
    std::string text;
    if (hours > 0) text = std::to_string(hours) + ":";
    const auto minutes = static_cast<int64_t>(rest) / 60;
    rest -= static_cast<double>(minutes * 60);
    // Once hours are written, zero minutes must still be shown, or the seconds would be taken for
    // minutes.
    if (minutes > 0) text += (minutes < 10 && hours > 0 ? "0" : "") + std::to_string(minutes) + ":";
    else if (hours > 0) text += "00:";
    if (rest > 0) text += (rest < 10 && !text.empty() ? "0" : "") + FloatToStrFixed(rest, 3, 1);
    else if (!text.empty()) text += "00";
    return text;
}

// Bit 1 of AMode adds the device's own state, bit 2 the state of the running session. With
// neither, only the ID and the CMDI state are given.
void TTOLKKernel::GetElementInfoString(const TTOLKElement* APrvek, std::string& APopis, int32_t AMode) const {
    if (!APrvek) {
        APopis = "??";
        return;
    }
    const TTOLKElement& dev = *APrvek;
    std::string s = "ID: " + Hex(dev.ID, 6) + Pick(kCSText, dev.CMDIState);
    if (AMode & 1) {
        s += Pick(kHSText, dev.HesloState);
        if (dev.RID.GetJMPS(kRouteConnectedInterface) > 0) s += ",Route: " + dev.GetRouteString(2);
        std::string state;
        MemStateToStr(dev.LastElementState, state);
        // This is the combined state that SetElementState last stored, not one worked out afresh.
        s += ",ES: " + state;
        // The check keeps the division from a zero divisor, and the 64-bit product keeps large
        // counters from overflowing. With 6 in and 8 out the text is "75% (8)".
        if (dev.TraficOut > 0)
            s += ",Prenos: " + std::to_string(static_cast<int64_t>(dev.TraficIn) * 100 / dev.TraficOut) + "% (" +
                 std::to_string(dev.TraficOut) + ")";
        // The signal part is left out when neither the last value nor an array entry holds
        // anything but zero.
        bool any = dev.LastRSSi() != 0;
        for (const TTOLKRssiRec& r : dev.RssiArray) any = any || r.Rssi != 0;
        if (any) {
            s += ",RSSI: " + std::to_string(dev.LastRSSi()) + "dBm/";
            // Zero marks an empty entry, shown as "--" to keep its place in the row. The others
            // show their low byte, so -80 appears as B0.
            for (const TTOLKRssiRec& r : dev.RssiArray) s += r.Rssi != 0 ? Hex(static_cast<uint8_t>(r.Rssi), 2) : "--";
        }
    }
    // The fields below belong to the kernel, not to the device, so they are shown only for a
    // device that IsTheElementUsed accepts.
    if ((AMode & 2) && IsTheElementUsed(APrvek)) {
        s += Pick(kLSText, LoginState) + ",CMDI: " + Hex(LastCMDI, 4) + "h,RqMsgType: " + Hex(RqMsgType, 2) +
             "h,LastCMDAtt: " + Hex(LastCMDAtt, 2) + "h" + TxMsgText(LastCmdMsg.DecodeState) + "(" +
             std::to_string(LastCmdMsg.Time) + "/" + std::to_string(LastCmdMsg.ReplyTimeout) + "/" +
             TimeOfDay(LastCmdMsg.RealTime) + ")";
        // A negative LastMemActive stands for no memory, and the record and object are printed
        // only when their pointers are set.
        if (LastMemActive >= 0) s += ",LMA: " + Hex(LastMemActive, 2) + "h";
        if (LastRec) s += ",LREC: " + Hex(LastRec->Adresa, 4) + "h";
        if (LastObj) s += ",LOBJ: " + Hex(LastObj->Index, 2) + "h";
    }
    APopis = s;
}

void TTOLKKernel::GetElementInfo(TTOLKElement* APrvek, std::vector<std::string>& AMemo) const {
    AMemo.clear();
    if (!APrvek) return;
    TTOLKElement& dev = *APrvek;
    // A byte beyond the end of the base memory counts as 0, so a short or empty memory gives a
    // zero time instead of a read out of bounds.
    const auto base = [&](int32_t at) -> int64_t {
        return at < static_cast<int32_t>(dev.MemBase.Mem.size()) ? dev.MemBase.Mem[static_cast<size_t>(at)] : 0;
    };
    AMemo.push_back("ID: " + Hex(dev.ID, 6));
    AMemo.push_back("Route: " + dev.GetRouteString(2));
    AMemo.push_back("DG: " + Hex(dev.GetDeviceGroup(), 2));
    AMemo.push_back("IDNUM: " + Hex(dev.IDNum, 2));
    AMemo.push_back("OBJNUM: " + Hex(dev.ObjNum & 0x1F, 2));
    // The counter is three bytes, highest first, in tenths of a second: 00 01 2C is 300, which
    // makes 30 seconds.
    AMemo.push_back("RunTime: " + FloatToTimeStr(static_cast<double>(base(19) << 16 | base(20) << 8 | base(21)) / 10));
    AMemo.push_back("ActTime: " + FloatToTimeStr(static_cast<double>(base(22) << 8 | base(23)) / 10));
    AMemo.emplace_back();
    for (int32_t m = 0; m <= 15; ++m)
        if (const TTOLKMem* mem = dev.GetMemP(m))
            AMemo.push_back("Mem" + std::to_string(m) + " S:" + std::to_string(mem->State) + " Size:" + Hex(mem->Length, 4));
    int32_t n = 0;
    // n is the record's place in the list, while the number in brackets is its address in the
    // memory.
    for (const TTOLKTxRec* rec = dev.FirstTxRec(); rec; rec = rec->Next(), ++n) {
        std::string bytes;
        for (int32_t i = 0; i < rec->Delka; ++i)
            bytes += Hex(static_cast<uint8_t>(dev.GetMemData(7, rec->Adresa + i, 1, 0xFF)), 2);
        AMemo.push_back("Tx " + std::to_string(n) + "(" + Hex(rec->Adresa, 4) + ") - S:" + std::to_string(rec->State) +
                        " D:" + bytes);
    }
}

// Unlike GetElementInfo, this appends to AMemo without clearing it, so a caller can collect
// several objects in one list.
void TTOLKKernel::GetObjInfo(const TTOLKObject* AObj, std::vector<std::string>& AMemo) {
    if (!AObj) return;
    AMemo.push_back("SOI: " + std::to_string(AObj->Index));
    AMemo.push_back("Type: " + std::to_string(AObj->ObjType));
    AMemo.push_back("MemState: " + std::to_string(AObj->MemStateState));
    AMemo.push_back("MemConfig: " + std::to_string(AObj->MemConfigState));
}
