/*
 * Decodes a statistics image made of a header, a fixed block, 3-byte timers, 2-byte counters and a
 * short tail, and prints it as text. Update splits the header into sizes and counts, and the
 * reading methods turn a selector into an offset from those fields, so they depend on the last
 * Update. The constructor, GetStartCounterString and GetStatusString run it themselves.
 * GetStatusString then joins the service lines with a summary taken from a second memory, which is
 * decoded separately.
 */
#include "core/model/servis_mem.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/platform/date_time.h"
#include "core/platform/date_time_text.h"

namespace {

constexpr const char* kEol = "\r\n";
// Two counters of 2 bytes, four temperatures of 1 byte and two timers of 3 bytes.
constexpr int32_t kStaticSize = 14;
// Header bytes 2..7 that a short header leaves out read as these limits.
constexpr std::array<uint8_t, 8> kHeaderDefaults{0, 0, 127, 0x80, 127, 0x80, 0x80, 0x80};

int32_t Signed8(uint32_t b) { return static_cast<int32_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }

std::string Hex(const std::vector<uint8_t>& bytes, int32_t from, int32_t to) {
    std::string s;
    // Both ends are held inside the image, so a header size larger than the image is cut.
    for (int32_t i = std::max(from, 0); i < to && i < static_cast<int32_t>(bytes.size()); ++i)
        s += ByteToHex2(bytes[static_cast<size_t>(i)]);
    return s;
}

// Years, days and the smaller units of a duration counted in `unit` (minutes or hours).
std::string CompoundTime(int32_t v, int32_t perDay, int32_t perHour, bool withMinutes) {
    const int32_t perYear = 365 * perDay;
    // Larger units the value does not reach are left out, while the smallest is always written:
    // 1500 minutes give 1d1h0min. A year counts 365 days, and perHour is used only with minutes.
    std::string s;
    if (v >= perYear) s += std::to_string(v / perYear) + "y";
    if (v >= perDay) s += std::to_string(v / perDay % 365) + "d";
    if (withMinutes) {
        if (v >= perHour) s += std::to_string(v / perHour % 24) + "h";
        s += std::to_string(v % 60) + "min";
    } else {
        s += std::to_string(v % 24) + "h";
    }
    return s;
}

std::string TimeText(int32_t v, int32_t show, bool minutes) {
    // The largest value the field can hold, three bytes for minutes and two for hours, is worded
    // as a lower bound instead of an exact duration.
    const int32_t overflow = minutes ? 0xFFFFFF : 0xFFFF;
    std::string s;
    // Bit 0 asks for the compound text and hides the plain number of bit 4. The value 15 used
    // below thus gives the compound text followed by the hexadecimal value.
    if (show & 1) {
        const std::string t = minutes ? CompoundTime(v, 1440, 60, true) : CompoundTime(v, 24, 1, false);
        s = v == overflow ? "more then " + t + "!" : t;
        if (show & 2) s += " ";
    } else if (show & 0x10) {
        s += std::to_string(v);
    }
    if (show & 0x20) s += minutes ? " min" : " hod";
    if (show & 4) s += " (0x" + IntToHexStrAnsi(static_cast<uint32_t>(v), minutes ? 6 : 4) + ")";
    return s;
}

}  // namespace

TTOLKServisMem::TTOLKServisMem(TTOLKElement* nElement) : Element(nElement) {
    // The pointer is fetched once and only borrowed; later calls of Update read the image again
    // through it.
    if (Element) pMem = Element->GetMemP(kMemServis);
    Update();
}

TTOLKServisMem::~TTOLKServisMem() {
    Element = nullptr;
    pMem = nullptr;
}

int32_t TTOLKServisMem::Update() {
    actMemSize = pMem ? pMem->ByteCount() : 0;
    ServisHeaderDef = kHeaderDefaults;
    // Zeroing the size makes Inside refuse every later read, and GetStatusString takes the
    // returned 0 as no service memory.
    if (actMemSize <= 4) {
        actMemSize = 0;
        ServisHeaderSize = ServisStaticSize = ServisVer = ServisAOTC = ServisACC = 0;
        firstDynamicIndex = UsedSize = 0;
        return 0;
    }
    const std::vector<uint8_t>& m = pMem->Mem;
    // Each of the first two bytes holds two values of four bits. Bytes 18 23 hex mean version 1,
    // header size 8, 2 counters and 3 timers; the timers then start at 8 + 14 = 22, and UsedSize
    // is 22 + 9 + 4 = 35 if the image is that long.
    ServisVer = m[0] >> 4;
    ServisHeaderSize = m[0] & 0x0F;
    ServisACC = m[1] >> 4;
    ServisAOTC = m[1] & 0x0F;
    // Bytes 0 and 1 are present at this point; the others replace their default only when both the
    // header and the image reach them.
    for (int32_t i = 0; i < 8; ++i)
        if (i < 2 || (i < ServisHeaderSize && i < actMemSize)) ServisHeaderDef[static_cast<size_t>(i)] = m[static_cast<size_t>(i)];
    ServisStaticSize = kStaticSize;
    firstDynamicIndex = ServisHeaderSize + kStaticSize;
    UsedSize = std::min(firstDynamicIndex + 3 * ServisAOTC + 2 * ServisACC, actMemSize);
    return actMemSize;
}

// Reads stay inside the image as last decoded: an image too short to decode reads nothing.
bool TTOLKServisMem::Inside(int32_t offset, int32_t size) const {
    // Taking the smaller size also covers an image that shrank after the last Update.
    return pMem && offset >= 0 && offset + size <= std::min(actMemSize, pMem->ByteCount());
}

uint32_t TTOLKServisMem::ReadLE(int32_t offset, int32_t size) const {
    uint32_t v = 0;
    // Starting at the last byte makes the first one the lowest: 34 12 reads as 1234 hex. The
    // caller checks the range with Inside beforehand.
    for (int32_t i = size - 1; i >= 0; --i) v = (v << 8) | pMem->Mem[static_cast<size_t>(offset + i)];
    return v;
}

int32_t TTOLKServisMem::GetCounter(int32_t aSelector) const {
    const int32_t h = ServisHeaderSize;
    int32_t offset = aSelector;
    // With header size 8, 3 timers and 2 counters, selector -3001 is the second counter, at 22 + 9
    // + 2 = 33. An unknown selector, or a counter number beyond ServisACC, gives -1.
    if (aSelector == -1008 || aSelector == -1009) offset = h;
    else if (aSelector == -1010 || aSelector == -1011) offset = h + 2;
    else if (aSelector <= -3000 && aSelector > -3008 && -3000 - aSelector < ServisACC)
        offset = firstDynamicIndex + 3 * ServisAOTC + 2 * (-3000 - aSelector);
    else if (aSelector < -1000) return -1;
    return Inside(offset, 2) ? static_cast<int32_t>(ReadLE(offset, 2)) : -1;
}

int32_t TTOLKServisMem::GetTemperature(int32_t aSelector) const {
    int32_t offset = aSelector;
    // Read from ServisHeaderDef and not from the image, so limits missing in a short header show
    // their defaults; byte 80 hex reads as -128.
    if (aSelector <= -1002 && aSelector >= -1007) return Signed8(ServisHeaderDef[static_cast<size_t>(-1000 - aSelector)]);
    if (aSelector <= -1012 && aSelector >= -1015) offset = ServisHeaderSize + 4 + (-1012 - aSelector);
    else if (aSelector < -1000) return 0;
    return Inside(offset, 1) ? Signed8(ReadLE(offset, 1)) : 0;
}

int32_t TTOLKServisMem::GetTimer(int32_t aSelector) const {
    int32_t offset = aSelector;
    if (aSelector <= -1016 && aSelector >= -1018) offset = ServisHeaderSize + 8;
    else if (aSelector <= -1019 && aSelector >= -1021) offset = ServisHeaderSize + 11;
    else if (aSelector <= -2000 && aSelector > -2008 && -2000 - aSelector < ServisAOTC)
        offset = firstDynamicIndex + 3 * (-2000 - aSelector);
    else if (aSelector < -1000) return 0;
    return Inside(offset, 3) ? static_cast<int32_t>(ReadLE(offset, 3)) : -1;
}

std::string TTOLKServisMem::Counter2Str(int32_t aCnt, int32_t show) {
    const int32_t v = aCnt < -1000 ? GetCounter(aCnt) : aCnt;
    std::string s;
    if (show & 1) s += std::to_string(v);
    if (show & 2) s += "x";
    if (show & 4) s += " (0x" + IntToHexStrAnsi(static_cast<uint32_t>(v), 4) + ")";
    return s;
}

std::string TTOLKServisMem::Temperature2Str(int32_t aTemp, int32_t show) {
    int32_t v = aTemp < -1000 ? GetTemperature(aTemp) : aTemp;
    // Lets a caller pass the raw byte as well: 200 becomes -56.
    if (v >= 128) v -= 256;
    std::string s;
    if (show & 1) s += std::to_string(v);
    if (show & 2) s += " \u00B0C";
    if (show & 4) s += " (0x" + IntToHexStrAnsi(static_cast<uint32_t>(v), 2) + ")";
    return s;
}

std::string TTOLKServisMem::Timer2Str(int32_t aTime, int32_t show) {
    return TimeText(aTime < -1000 ? GetTimer(aTime) : aTime, show, true);
}

std::string TTOLKServisMem::TimerH2Str(int32_t aTime, int32_t show) { return TimeText(aTime, show, false); }

std::string TTOLKServisMem::GetStartCounterString(int32_t /*aMode*/) {
    Update();
    return "Start:" + std::to_string(GetCounter(-1010)) + "/" + std::to_string(GetCounter(-1008));
}

std::string TTOLKServisMem::GetStatusString(int32_t /*aMode*/) {
    // Update must run before UsedSize is looked at, and its non-zero result is what guarantees
    // ServiceLines a valid pMem.
    std::string s = Update() == 0 || UsedSize == 0 ? std::string("Pamet SERVIS neni dostupna!") + kEol
                                                    : ServiceLines();
    s += kEol;
    s += kEol;
    return s + BaseMemLines();
}

std::string TTOLKServisMem::ServiceLines() {
    const std::vector<uint8_t>& m = pMem->Mem;
    const int32_t h = ServisHeaderSize;
    const auto line = [](const std::string& text) { return text + kEol; };
    std::string s;
    s += line("SERVISMEM: Size/Used [B]: " + std::to_string(actMemSize) + " / " + std::to_string(UsedSize) +
              "   read: " + DottedDateTimeText(pMem->ReadDate));
    s += line("HEADER: " + Hex(m, 0, h));
    s += line("> VER/HSIZE/ACC/AOTC: " + std::to_string(ServisVer) + " / " + std::to_string(h) + " / " +
              std::to_string(ServisACC) + " / " + std::to_string(ServisAOTC));
    std::string limits;
    for (int32_t sel = -1002; sel >= -1007; --sel)
        limits += (sel == -1002 ? "" : " / ") + std::to_string(GetTemperature(sel));
    s += line("> T1URV/T1LRV/T2URV/T2LRV/T1C/T2C [\u00B0C]: " + limits);
    s += line("BASE: " + Hex(m, h, h + kStaticSize));
    const int32_t cold = GetCounter(-1008);
    const int32_t good = GetCounter(-1010);
    s += line("> ColdStart: " + Counter2Str(cold, 3));
    std::string goodLine = "> OKRunStart(after 15min): " + Counter2Str(good, 3);
    // A cold count of 0, or -1 for an unreadable one, gets no percentage.
    if (cold >= 1) goodLine += "   (" + std::to_string(good * 100 / cold) + "%)";
    s += line(goodLine);
    s += line("> T1MAX/T1MIN: " + Temperature2Str(GetTemperature(-1012), 3) + " / " +
              Temperature2Str(GetTemperature(-1013), 3));
    s += line("> T2MAX/T2MIN: " + Temperature2Str(GetTemperature(-1014), 3) + " / " +
              Temperature2Str(GetTemperature(-1015), 3));
    const int32_t over = GetTimer(-1016);
    const int32_t run = GetTimer(-1019);
    std::string overLine = "> OverTemp [min]: " + Timer2Str(over, 15);
    if (run > 0) overLine += "  (" + std::to_string(static_cast<int64_t>(over) * 100 / run) + "%)";
    s += line(overLine);
    s += line("> DeviceRun [min]: " + Timer2Str(run, 15));
    s += line("EXTENDED: " + Hex(m, firstDynamicIndex, actMemSize));
    // Read by offset, so that every timer and counter the header announces is shown.
    for (int32_t k = 0; k < ServisAOTC; ++k)
        s += line("> ActiveOutput" + std::to_string(k + 1) +
                  " [min]: " + Timer2Str(GetTimer(firstDynamicIndex + 3 * k), 15));
    for (int32_t k = 0; k < ServisACC; ++k)
        s += line("> AppCounter" + std::to_string(k + 1) + ": " +
                  Counter2Str(GetCounter(firstDynamicIndex + 3 * ServisAOTC + 2 * k), 7));
    // The tail starts behind the announced timers and counters; when UsedSize was clamped to the
    // image size nothing is left and both lines are omitted.
    const int32_t u = UsedSize;
    if (actMemSize - u >= 2)
        s += line("ShadowID_M/ShadowID_L  0x" + ByteToHex2(m[static_cast<size_t>(u)]) + " / 0x" +
                  ByteToHex2(m[static_cast<size_t>(u + 1)]));
    if (actMemSize - u >= 4) {
        // High byte first here, unlike ReadLE: 03 84 hex is 900 seconds and prints as 15min0s.
        const int32_t seconds = (m[static_cast<size_t>(u + 2)] << 8) | m[static_cast<size_t>(u + 3)];
        s += line("TimerWriteServiceMemory = 0x" + Hex(m, u + 2, u + 4) + " (" + std::to_string(seconds / 60) +
                  "min" + std::to_string(seconds % 60) + "s)");
    }
    return s;
}

std::string TTOLKServisMem::BaseMemLines() const {
    const TTOLKMem* base = Element ? Element->GetMemP(kMemBase) : nullptr;
    // Bit 7 of byte 0 marks the service data as present; the size check covers the reads up to
    // byte 7.
    if (!base || base->ByteCount() <= 8 || (base->Mem[0] & 0x80) == 0)
        return std::string("Pamet BASEMEM neobsahuje servisni data.") + kEol;
    const std::vector<uint8_t>& m = base->Mem;
    const int32_t run = (m[1] << 8) | m[2];
    const int32_t over = (m[3] << 8) | m[4];
    const auto temp = [](uint8_t b) { return std::to_string(Signed8(b)) + " \u00B0C"; };
    std::string s;
    s += "BASEMEM: Otisk servisnich dat.   read: " + DottedDateTimeText(base->ReadDate) + kEol;
    s += "Data: " + Hex(m, 0, 8) + kEol;
    s += "> DeviceRun [h]: " + TimerH2Str(run, 15) + kEol;
    // The added 1 keeps the divisor above zero for a run time of 0. The division truncates, so 50
    // of 200 hours give 500000 / 20001 = 24.
    s += "> OverTemp [h]: " + TimerH2Str(over, 15) + "  (" + std::to_string(over * 10000 / (run * 100 + 1)) + "%)" +
         kEol;
    s += "> T1MAX/T1MIN: " + temp(m[5]) + " / " + temp(m[6]) + kEol;
    s += "> T2MAX: " + temp(m[7]) + kEol;
    s += kEol;
    return s;
}
