/*
 * Translates the transmitter's configuration codes into names, period texts and raw scales. The
 * name lists are constant tables handed out as spans, and TAnalogCodeText searches whichever one
 * it is given, taking the text from the language document or from the entry itself. Periods are
 * looked up by position instead, and the raw scale depends on the low three bits of the input type
 * alone.
 */
#include "core/devices/transmitters/tanalog_codes.h"

#include <array>

#include "core/model/language.h"

namespace {

// An entry without a key needs a fixed text, because TAnalogCodeText builds a string from it and a
// null pointer there would be undefined behaviour.
constexpr std::array<TTAnalogCodeName, 9> kInputTypes{{
    {0, "TANALOG/Analog/Config/InputTypeNone", nullptr},
    {kTAnalogTestInputType, nullptr, " Testovací režim - vše připojeno"},
    {0x21, "TANALOG/Analog/Config/InputTypeU10V", nullptr},
    {0x31, "TANALOG/Analog/Config/InputTypeU3V", nullptr},
    {0x92, "TANALOG/Analog/Config/InputTypeI20mA", nullptr},
    {0x43, "TANALOG/Analog/Config/InputTypeR10k", nullptr},
    {0x54, "TANALOG/Analog/Config/InputTypeR2k", nullptr},
    {0x154, "TANALOG/Analog/Config/InputTypePT1000", nullptr},
    {0x254, "TANALOG/Analog/Config/InputTypeNI1000", nullptr},
}};

constexpr std::array<TTAnalogCodeName, 6> kTransforms{{
    {atrNone, "TANALOG/Analog/Config/TransformNone", nullptr},
    {atrPT1000, "TANALOG/Analog/Config/TransformPT1000", nullptr},
    {atrNI1000, "TANALOG/Analog/Config/TransformNI1000", nullptr},
    {atrFunction, "TANALOG/Analog/Config/TransformFcn", nullptr},
    {atrTable1, "TANALOG/Analog/Config/TransformTable1", nullptr},
    {atrTable2, "TANALOG/Analog/Config/TransformTable2", nullptr},
}};

constexpr std::array<TTAnalogCodeName, 4> kTxModes{{
    {atmNone, "TANALOG/Analog/Config/TxModeNone", nullptr},
    {atmAsync, "TANALOG/Analog/Config/TxModeAsync", nullptr},
    {atmSync, "TANALOG/Analog/Config/TxModeSync", nullptr},
    {atmStatic, "TANALOG/Analog/Config/TxModeStatic", nullptr},
}};

// The position is the period code, so reordering changes the meaning of stored codes.
constexpr std::array<const char*, kTAnalogPeriodCount> kPeriods{
    "5 s", "10 s", "20 s", "30 s", "40 s", "50 s", " 1:00", " 1:30",
    " 2:00", " 2:30", " 3:00", " 5:00", " 6:40", " 8:00", "10:00", "15:00",
};

}  // namespace

TTAnalogRawScale TAnalogRawScale(int32_t inputType) {
    // The mask drops the transform bits: 0x154 and 0x54 both give 4, so 48000 counts of 0.0625 Ω,
    // or 3000 Ω at full scale.
    switch (inputType & 7) {
    case aqVoltage: return {1.0 / 4096, 0xB000};
    case aqCurrent: return {1.0 / 2048, 61440};
    case aqResistanceHigh: return {0.25, 40000};
    case aqResistanceLow: return {0.0625, 48000};
    default: return {};
    }
}

std::span<const TTAnalogCodeName> TAnalogInputTypes() { return kInputTypes; }
std::span<const TTAnalogCodeName> TAnalogTransforms() { return kTransforms; }
std::span<const TTAnalogCodeName> TAnalogTxModes() { return kTxModes; }

std::string TAnalogCodeText(std::span<const TTAnalogCodeName> list, int32_t code, const LanguageDocument* doc) {
    for (const TTAnalogCodeName& entry : list) {
        // The whole code is compared, so 0x54 and 0x154 find different names.
        if (entry.Code != code) continue;
        return entry.Key ? LngText(doc, entry.Key) : std::string(entry.FixedText);
    }
    return {};
}

std::string TAnalogPeriodText(int32_t code) {
    if (code < 0 || code >= kTAnalogPeriodCount) return {};
    return kPeriods[static_cast<size_t>(code)];
}
