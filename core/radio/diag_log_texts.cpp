/*
 * Turns the numeric codes of a diagnostic logger into display texts. Three independent functions
 * each take one code and keep no state. Source codes below $80 and the irregular trigger types
 * share one table lookup, while converter channels and value comparisons are composed from the
 * code's bit fields. Sources and triggers answer a code outside 0..255, or one without a text,
 * with an empty string; a state without a name is shown in hex instead.
 */
#include "core/radio/diag_log_texts.h"

#include <array>

#include "core/model/hex_texts.h"

namespace {

struct CodeText {
    int32_t code;
    const char* text;
};

// Sources with texts of their own (the converter channels $80-$FF are built below).
constexpr CodeText kSources[] = {
    {0x00, "----"},
    {0x10, "TEMP1 (Cpu) [stC]"},
    {0x11, "TEMP2 (Ext.NTC) [stC]"},
    {0x12, "VDD [16 mV]"},
    {0x13, "Ext. VDD"},
    {0x14, "appRunTime( 7: 0)"},
    {0x15, "appRunTime(15: 8)"},
    {0x16, "appRunTime(23:16)"},
    {0x17, "appRunTime(31:24)"},
    {0x20, "GPIO: PA7-PA0"},
    {0x21, "GPIO: PA15-PA8"},
    {0x22, "GPIO: PB7-PB0"},
    {0x23, "GPIO: PB15-PB8"},
    {0x24, "GPIO: PC7-PC0"},
    {0x25, "GPIO: PC15-PC8"},
    {0x26, "GPIO: PD7-PD2,PH1-PH0"},
    {0x27, "MENU: BAT,NOC,ERC,REC,RFTX,BTPROG,LED2,LED1"},
    {0x28, "GPIO: OUT4,OUT3,OUT2,OUT1, LED4,LED3,LED2,LED1"},
    {0x29, "GPIO: OUT8,OUT7,OUT6,OUT5, LED8,LED7,LED6,LED5"},
    {0x38, "PIRLIM_UPDOWN(x20ms)"},
    {0x39, "PIRLIM_CALM(x20ms)"},
    {0x3A, "PIRLIM_HALF(x20ms)"},
    {0x3B, "PIRLIM_DOUBLE(x20ms)"},
    {0x3C, "PIRLED_GREENmask"},
    {0x3D, "PIRLED_REDmask"},
    {0x3E, "PIRLED_Timer(x20ms)"},
    {0x3F, "PIRLED_PA11/10/9"},
    {0x40, "PIR_REF(/16)"},
    {0x41, "PIR1 (/16)"},
    {0x42, "PIR2 (/16)"},
    {0x43, "PIR3 (/16)"},
    {0x44, "PIR4 (/16)"},
    {0x45, "PirState(7:0) = NOSEN,EPIR2,EPIR1,EPIR0,PIR_OV,PIR_S2,PIR_S1,PIR_S0"},
    {0x46, "PirState(15:8) = BPIR,0,RQTX,PCHANGE,PIR_S,OFF,0,0,"},
    {0x47, "PIRSENS (/16)"},
    {0x48, "PIRSENSLOW (0-255, tj. do cca 200 mV)"},
    {0x49, "PIR1-PIR_REF (-128..+127, tj. cca +- 100mV)"},
    {0x4A, "PIR2-PIR_REF (-128..+127, tj. cca +- 100mV)"},
    {0x4B, "PIR3-PIR_REF (-128..+127, tj. cca +- 100mV)"},
    {0x4C, "PIR4-PIR_REF (-128..+127, tj. cca +- 100mV)"},
    {0x4D, "PIR1-PIR_REF/16 (-128..+127, tj. cca +- 1,5V)"},
    {0x4E, "PirEvent: PIRisOFF,PIRisON,PIRON,AdcOn,AdcHighOn,AdcLowOn,AdcHigh,AdcLow"},
    {0x4F, "Pir: BPIR,PCHANGE,ON,OFF,PIR_OV,PIR_S2,PIR_S1,PIR_S0"},
    {0x50, "DDState: ENABLED,DALIREADY,DALIPWR,DALIOVERLOAD,?RELAY,ASTATE,INITIALISE,ACTIVE"},
    {0x51, "(DDBusPowerDownTime+9)/10 [10ms] ... pri prekroceni pouzit 0xFF"},
    {0x52, "DDGPIO: CDEN,DALION,RX3,CD,TXIN,TXOUT,PA2,RX2"},
    {0x54, "DDTTUDPWR[0] Start"},
    {0x55, "DDTTUDPWR[1] High"},
    {0x56, "DDTTUDPWR[2] Low"},
    {0x57, "DDTTUDPWR[3] Max"},
    {0x58, "DDTTGPIO[0] Start"},
    {0x59, "DDTTGPIO[1] High"},
    {0x5A, "DDTTGPIO[2] Low"},
    {0x5B, "DDTTGPIO[3] Max"},
};

// Converter channels 16..31 of the $80-$FF sources.
constexpr const char* kAdcChannels[] = {"TEMP1 Cpu", "TEMP2 Ext.", "VDD (proti Uref.)", "VDD Ext.", "DALI PWR",
                                        "DALI RX",   "DALI CD",    "0x17",              "PIRREF",   "PIR1",
                                        "PIR2",      "PIR3",       "PIR4",              "TRIMT",    "TRIMS",
                                        "TRIML"};

// Reached only for types that the switch in DiagLogTriggerText does not claim: an entry at
// 0x10-0x17, 0x20-0x27 and so on up to 0x50-0x57 would never be shown.
constexpr CodeText kTriggers[] = {
    {0x00, "----"},
    {0x60, "0x60"},
    {0x61, "(BT Prog)?"},
    {0x62, "(BT Channel)?"},
    {0x63, "RF Tx (zahajeni TX)"},
    {0x64, "Power down (on main?)"},
    {0x70, "PIR switch off"},
    {0x71, "PIR switch on"},
    {0x78, "DaliPWR switch off"},
    {0x79, "DaliPWR switch on"},
    {0x7A, "DaliDRV CDISR (kolize tx)"},
    {0x7B, "DaliDRV STOPBIT (konec ramce)"},
    {0x80, "Force trigger (ihned)"},
};

// Scans from the start and returns the first match, so the order of a table matters only if a code
// is entered twice. A gap such as 0x53 gives an empty string. Taking the array by reference lets
// its length follow from its type.
template <size_t N>
std::string Lookup(const CodeText (&table)[N], int32_t code) {
    for (const CodeText& entry : table)
        if (entry.code == code) return entry.text;
    return {};
}

}  // namespace

std::string DiagLogSourceText(int32_t code) {
    if (code < 0 || code > 0xFF) return {};
    if (code < 0x80) return Lookup(kSources, code);
    // Bit 6 only changes the prefix: $80-$BF and $C0-$FF hold the same 64 channels. $90 is channel
    // 16, "ADC: TEMP1 Cpu", and $C5 is channel 5, "ADC_AVG: ADCBuff[5]".
    std::string text = code < 0xC0 ? "ADC: " : "ADC_AVG: ";
    const int32_t channel = code & 0x3F;
    if (channel < 16) return text + "ADCBuff[" + std::to_string(channel) + "]";
    // The names are found by position, so the table must keep exactly sixteen entries in channel
    // order. Channel 23 is index 7, whose text is just its own number, 0x17.
    if (channel < 32) return text + kAdcChannels[channel - 16];
    // Channels 32..63 are numbered from 0 again: $A3 is channel 35 and reads "ADC: chann. ADC3".
    return text + "chann. ADC" + std::to_string(channel & 0x1F);
}

std::string DiagLogTriggerText(int32_t type) {
    if (type < 0 || type > 0xFF) return {};
    // The upper five bits choose the comparison and the lower three the value it tests. 0x32 is
    // kind 0x30 with n = 2 and reads "(VAL2 < VMin) || (VAL2 > VMax)".
    const int32_t kind = type & 0xF8;
    const std::string n = std::to_string(type & 7);
    const std::string val = "(VAL" + n;
    switch (kind) {
    case 0x10: return val + " < VMin)";
    case 0x20: return val + " > VMax)";
    case 0x30: return val + " < VMin) || " + val + " > VMax)";
    case 0x40: return val + " & VMax) == VMin";
    case 0x50: return val + " & VMax) != VMin";
    // Looks up the whole type, not the kind, because 0x61 and 0x62 share a kind but have different
    // texts.
    default: return Lookup(kTriggers, type);
    }
}

std::string DiagLogStateName(int32_t state) {
    static constexpr std::array<const char*, 9> kNames = {"RESET", "STOP", "FIN", "ERROR", "DELAY",
                                                          "WAITT", "TRIG", "LOG", nullptr};
    if (state == 0) return "IDLE";
    // Only a single set bit has a name: 0x02 is STOP and 0x80 is LOG. Two bits together, such as
    // 0x03, match nothing and end up as hex. The loop stops before the null entry.
    for (int bit = 0; bit < 8; ++bit)
        if (state == 1 << bit) return kNames[static_cast<size_t>(bit)];
    return "0x" + IntToHexStrAnsi(static_cast<uint32_t>(state), 2);
}
