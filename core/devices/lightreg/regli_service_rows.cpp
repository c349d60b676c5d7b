/*
 * Turns raw state bytes of a PIR and a light sensor, and a light-correction record, into texts for
 * the service views. PirServiceRows pushes its ten rows in grid order and then hands the same list
 * to DiagnosticRows, which appends the last four. Nothing is kept between calls. State bytes that
 * are too few give "?" as the value instead of dropping a row, so the grid keeps its length and
 * order.
 */
#include "core/devices/lightreg/regli_service_rows.h"

#include "core/devices/lightreg/light_corr.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/model/time_codes.h"

namespace {

constexpr size_t kDiagFirst = 6;
constexpr size_t kDiagBytes = 4;
constexpr uint32_t kLedSecondsMax = 65535;

std::string Bit(uint8_t byte, int bit) { return (byte >> bit) & 1 ? "1" : "0"; }

// Zero is answered before the layout is looked at, since it means OFF in both. In the seconds
// layout 255 is the ceiling and shows as "> 254 s"; otherwise the byte is a time code turned into
// tenths.
std::string TimeToOff(const std::vector<uint8_t>& s, const TPirServiceEnv& env) {
    if (s.size() < 6) return "?";
    const int32_t n = s[5];
    if (n == 0) return "0 ==> OFF ";
    const std::string head = std::to_string(n) + " ==> ";
    if (env.SecondsLayout) return head + (n == 255 ? "> 254 s" : std::to_string(n) + " s");
    const int32_t tenths = TimeCodeToTenths(static_cast<uint8_t>(n), 0, 0);
    // Whole seconds print without decimals: 30 tenths give "3", while 35 tenths keep one decimal.
    const std::string seconds =
        tenths % 10 == 0 ? std::to_string(tenths / 10) : FloatToStrFixed(tenths / 10.0, 15, 1);
    return head + seconds + " s";
}

// Rows 11-14 from the diagnostic word.
void DiagnosticRows(const std::vector<uint8_t>& s, const TPirServiceEnv& env, std::vector<TServiceRow>& rows) {
    // The word counts only when all of bytes 6 to 9 are there, so a state of fewer than 10 bytes
    // shows "?" in all four rows.
    const bool valid = env.Diagnostics && s.size() >= kDiagFirst + kDiagBytes;
    uint32_t word = 0;
    // Byte 6 is the lowest. Bytes 29 05 2C 01 (hex) make 0x012C0529: identification 5, LEDs 300,
    // bit 3 set for "aktivni", kind 1 and count 2, which shows as 20.
    for (size_t i = 0; valid && i < kDiagBytes; ++i) word |= static_cast<uint32_t>(s[kDiagFirst + i]) << (8 * i);
    const std::string none = valid ? "" : "?";
    rows.push_back({"Identifikace [s]", valid ? std::to_string((word >> 8) & 0xFF) : none});
    const uint32_t led = word >> 16;
    rows.push_back({"Pir LEDS [s]", valid ? (led >= kLedSecondsMax ? ">65000" : std::to_string(led)) : none});
    rows.push_back({"PIRDiagTX", valid ? ((word & 0x08) ? "aktivni" : "-") : none});
    static constexpr const char* kKinds[] = {"OnUpDown [vzorky]", "PirInitMaxTime [s]", "xx2", "xx3"};
    const uint32_t kind = word & 0x03;
    const uint32_t count = (word >> 4) & 0x0F;
    // Kind 1 counts in steps of ten. Without a valid word kind stays 0, so the row is still named,
    // after the first entry of kKinds.
    rows.push_back({kKinds[kind], valid ? std::to_string(kind == 1 ? count * 10 : count) : none});
}

}  // namespace

std::vector<TServiceRow> PirServiceRows(const std::vector<uint8_t>& s, const TPirServiceEnv& env) {
    const auto has = [&s](size_t i) { return i < s.size(); };
    // The length check sits in this helper, so single-bit rows need none of their own. The
    // combined rows test byte 1 themselves to show one "?" instead of three.
    const auto bit = [&](size_t i, int b) { return has(i) ? Bit(s[i], b) : std::string("?"); };
    const auto trim = [&](size_t i, const char* range) {
        return has(i) ? std::to_string(s[i]) + "  " + range : std::string("?");
    };
    std::vector<TServiceRow> rows;
    rows.push_back({"PIR - BPIR", bit(0, 7)});
    rows.push_back({"PIR - PIR_S", bit(0, 3)});
    rows.push_back({"PIR - PIR_S0,1,2", has(1) ? bit(1, 0) + "," + bit(1, 1) + "," + bit(1, 2) : "?"});
    rows.push_back({"PIR - PIR_OV", bit(1, 3)});
    rows.push_back({"PIR - EPIR0,1,2", has(1) ? bit(1, 4) + "," + bit(1, 5) + "," + bit(1, 6) : "?"});
    rows.push_back({"PIR - NOSEN", bit(1, 7)});
    rows.push_back({"PIR - Trimer TIME", trim(2, "(0-127)")});
    rows.push_back({"PIR - Trimer Light", trim(3, "(0-255)")});
    rows.push_back({"PIR - Trimer MODE", trim(4, "(0-255)")});
    rows.push_back({"PIR - Time to OFF", TimeToOff(s, env)});
    DiagnosticRows(s, env, rows);
    return rows;
}

std::string PirOffTimeStepText(int32_t code) {
    // Codes 0 and 1 are no multiples of half a second and get no step text. Code 5 gives 5 / 2 = 2
    // with a remainder, hence "2,5 s".
    if (code < 2 || code >= kPirOffTimeCodes) return {};
    return std::to_string(code / 2) + "," + (code % 2 ? "5" : "0") + " s";
}

std::string LightSensorsRowText(uint8_t b) {
    std::string text;
    if (b & 0x80) text += "NOSEN! ";
    if (b & 0x40) text += "S2,";
    if (b & 0x20) text += "S1,";
    if (b & 0x10) text += "S0";
    return text;
}

std::string LightCStateRowText(uint8_t b) {
    // Four bits never exceed 15, so one hexadecimal digit is enough: 0x5C gives "12 0xC".
    const uint32_t state = b & 0x0F;
    return std::to_string(state) + " 0x" + IntToHexStrAnsi(state, 1);
}

std::vector<TServiceRow> LightCorrServiceRows(const TLIGHTCORRREC& corr) {
    static constexpr struct {
        const char* Name;
        int32_t Index;
    } kRows[] = {
        {"KKP: LSm * CORR3", 7},        {"KKPOVS: Tab(RegOut)*CORR", 8}, {"KKPOVS/ActLigth [%]", 14},
        {"KKBP: -1* |LS1-LS2|*CORR2", 9}, {"KKBP/ActLigth [%]", 15},
    };
    std::vector<TServiceRow> rows;
    for (const auto& r : kRows) rows.push_back({r.Name, LightCorrText(corr, r.Index, true)});
    return rows;
}
