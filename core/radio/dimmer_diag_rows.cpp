/*
 * Decodes two raw diagnostic blocks in a dimmer's configuration memory into rows of text for a
 * grid. Each public function first checks that enough bytes are there, then reads words at fixed
 * even offsets and adds one row per word through its local helpers. The two blocks differ in byte
 * order, so each function has its own word reader, while row layout and the thermistor conversion
 * are shared. Scaling is done in integers, so shown values are cut off, not rounded.
 */
#include "core/radio/dimmer_diag_rows.h"

#include <cstdio>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/diag_words.h"

namespace {

// The last word read starts at offset 30 and takes in byte 31, so the size check made once at the
// start covers every read. kRadioCpuMinBytes does the same for the word at offset 6.
constexpr int32_t kControllerBytes = 32;
constexpr int32_t kRadioCpuMinBytes = 8;

std::string Str(int64_t n) { return std::to_string(n); }

// Microseconds as "ms,µµµ ms".
std::string MsText(int64_t us) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld,%03lld ms", static_cast<long long>(us / 1000),
                  static_cast<long long>(us % 1000));
    return buf;
}

// The conversion kind goes in above bit 12 of the first argument and the word travels separately.
// The numeric result is dropped; only the text is used.
std::string Thermistor(int32_t word, bool withRaw) {
    double value = 0;
    std::string text;
    DiagWordToStr(kDiagThermistor << 12, word, value, text, withRaw);
    return text;
}

// Gives whole volts: a reading of 250 is 98500 / 4095, shown as 24 VDC.
std::string SupplyVolts(int64_t d) { return Str(d * 394 / 4095) + " VDC"; }

// Bits 8-11 hold the Up number, bits 12-15 the Down number and the low byte the flags. 0x2341
// reads "Up:3, Down:2, DC:PRIDA,+LOG".
std::string RampText(int64_t d) {
    std::string s = "Up:" + Str((d >> 8) & 0xF) + ", Down:" + Str((d >> 12) & 0xF) + ", DC:";
    if (d & 0x80) s += "UROVEN,";
    if (d & 0x40) s += "PRIDA,";
    if (d & 0x20) s += "UBIRA,";
    if (d & 0x10) s += "STOP,";
    if (d & 0x02) s += "MINVAL,";
    s += (d & 0x01) ? "+LOG" : "+LIN";
    return s;
}

TDiagRow Row(const TTOLKMem& mem, int32_t offset, int64_t word, std::string name, std::string value,
             std::string description) {
    std::string address = "0x" + IntToHexStrAnsi(static_cast<uint32_t>(offset), 2);
    // Any State other than 8 marks the address of the row with a question mark; the values are
    // still shown.
    if (mem.State != 8) address += " ?";
    return TDiagRow{std::move(address), "0x" + IntToHexStrAnsi(static_cast<uint32_t>(word), 4), std::move(name),
                    std::move(value), std::move(description)};
}

}  // namespace

std::optional<TDiagBlock> DimmControllerDiagRows(const TTOLKElement& APrvek) {
    const TTOLKMem& mem = APrvek.MemConfig;
    if (mem.ByteCount() < kControllerBytes) return std::nullopt;
    auto word = [&](int32_t offset) -> int64_t { return mem.Mem[offset] | (mem.Mem[offset + 1] << 8); };
    // One count is 0.375 microseconds, so 26666 counts give 9999 us.
    auto fraction = [&](int32_t offset) { return word(offset) * 375 / 1000; };

    TDiagBlock block;
    auto add = [&](int32_t offset, const char* name, std::string value, const char* description) {
        block.Rows.push_back(Row(mem, offset, word(offset), name, std::move(value), description));
    };

    const int64_t period = fraction(0);
    const int64_t d0 = word(0);
    std::string periodText = MsText(period);
    // A zero word would divide by zero, hence the "? Hz" text. For 26666 the quotient is 1000
    // tenths of a hertz, and the row reads "9,999 ms (100,0 Hz)".
    if (d0 > 0) {
        const int64_t decihertz = 26666500 / d0;
        periodText += " (" + Str(decihertz / 10) + "," + Str(decihertz % 10) + " Hz)";
    } else {
        periodText += " (? Hz)";
    }
    add(0, "Perioda", periodText, "Aktuálně používaná perioda sítě");

    const int64_t level = fraction(2);
    std::string levelText = MsText(level);
    // The period needs its own test although its word was checked above: a word of 1 or 2 scales
    // down to 0 us. The level is measured against half the period, so 2500 us of 9999 us is about
    // 50 %.
    if (level > 0 && period > 0) levelText += " (~" + Str(level * 200 / period) + " %)";
    add(2, "DimLevel", levelText, "Uhel otevreni");

    add(4, "ADC1_TMP_I (B20K00103K)", Thermistor(static_cast<int32_t>(word(4)), true),
        "Teplota výstupních tranzistorů");
    add(6, "ADC1_UNAP", SupplyVolts(word(6)), "Napětí zdroje");
    const int64_t chip = word(8);
    // Zero is shown as unknown because the formula would turn it into -224 °C. A word of 625 gives
    // 251 - 224 = 27 °C.
    add(8, "TMP_CHIP", chip == 0 ? std::string(" ???") : Str(chip * 10000 / 24823 - 224) + " °C",
        "Aktuální teplota čipu STM32L100C6");
    // The flags leave through StateBits, which is why the value of this row stays empty.
    block.StateBits = static_cast<uint16_t>(word(10));
    add(10, "DimmerState", std::string(), "Stav stmívače - viz příznaky vlevo");
    const int64_t minTenths = word(12) * 10 / 255;
    add(12, "MinLevel", Str(word(12)) + " (" + Str(minTenths / 10) + "," + Str(minTenths % 10) + " %)",
        "Nastavená minimální hodnota");
    add(14, "UnapDvoudrat", Str(word(14)) + " ???", "Napětí dvoudrátu, kdy začal ubírat");
    add(16, "MIN_TMP_I (B20K00103K)", Thermistor(static_cast<int32_t>(word(16)), false),
        "Minimum teploty výstupních tranzistorů");
    add(18, "MAX_TMP_I (B20K00103K)", Thermistor(static_cast<int32_t>(word(18)), false),
        "Maximum teploty výstupních tranzistorů");
    add(20, "MIN_UNAP", SupplyVolts(word(20)), "Minimum napětí zdroje");
    add(22, "MAX_UNAP", SupplyVolts(word(22)), "Naximum napětí zdroje");
    add(24, "CHNL_STATE", Str(word(24)) + " ", "Stav dimmeru pro UART");
    add(26, "Rezerva1", "?", "?");
    add(28, "Rampy+DimmCon", RampText(word(28)), "Poslední příkaz pro stmívač");
    add(30, "Verze FW", Str(word(30) >> 4) + "," + Str(word(30) & 0xF), "Aktuální verze FW řadiče");
    return block;
}

std::optional<TDiagBlock> DimmRadioCpuDiagRows(const TTOLKElement& APrvek) {
    const TTOLKMem& mem = APrvek.MemConfig;
    if (mem.ByteCount() < kRadioCpuMinBytes) return std::nullopt;
    auto word = [&](int32_t offset) -> int64_t { return (mem.Mem[offset] << 8) | mem.Mem[offset + 1]; };

    TDiagBlock block;
    auto add = [&](int32_t offset, const char* name, std::string value, const char* description) {
        block.Rows.push_back(Row(mem, offset, word(offset), name, std::move(value), description));
    };

    // Only the low twelve bits count, with 4095 standing for 3750 mV. A reading of 3604 gives 3300
    // mV, shown as "3,3 V".
    const int64_t vdd = (word(0) & 0xFFF) * 3750 / 4095;
    add(0, "VDD", Str(vdd / 1000) + "," + Str(vdd % 1000 / 100) + " V", "Napětí chipu");
    // The output voltage is scaled by the measured supply, but a reading under 3000 mV is replaced
    // by 3300 mV for that purpose. With 3300 mV a word of 32768 gives 1650 mV and then 216 tenths,
    // shown as "21,6 V".
    const int64_t supply = vdd < 3000 ? 3300 : vdd;
    const int64_t outMv = word(2) * supply / 65536;
    const int64_t outTenths = outMv * 131429 / 1000000;
    add(2, "ADC0_UOUT",
        Str(outTenths / 10) + "," + Str(outTenths % 10) + " V" + " (13,14 x " + Str(outMv) + " mV)",
        "Napětí vystupu");
    double value = 0;
    std::string cpuText;
    DiagWordToStr(kDiagCpuTemp << 12, static_cast<int32_t>(word(4)), value, cpuText, false);
    add(4, "TMP_CC1110", cpuText, "Teplota CPU");
    // Dividing by 16 drops the low four bits, which leaves a value of 0..4095 for the conversion.
    add(6, "ADC1_TMP_I (B20K00103K)", Thermistor(static_cast<int32_t>(word(6) / 16), false),
        "Teplota výstupních tranzistorů");
    return block;
}
