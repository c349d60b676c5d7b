#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TLIGHTCORRREC;

// Rows of the regulators' service views that every family with a PIR and a light sensor shows
// alike: the PIR diagnostic grid from the PIR state, the light state's sensor and control-state
// rows, the light-correction rows and the texts of the PIR off-time list. Each family puts them
// into its own grid and order.

struct TServiceRow {
    std::string Name;
    std::string Value;
};

// What the PIR grid depends on beside the state bytes.
struct TPirServiceEnv {
    bool SecondsLayout = false;  // the time to off counts seconds (else it is a time-table code)
    bool Diagnostics = false;    // the state carries the diagnostic word in bytes 6-9 (little-endian)
};
inline constexpr int32_t kPirServiceRows = 14;
// The 14 rows of the PIR grid; a value whose byte the state does not hold is "?".
std::vector<TServiceRow> PirServiceRows(const std::vector<uint8_t>& state, const TPirServiceEnv& env);

// The off-time codes (bits 0-5 of the setting byte): 0 no suppression, 1 the firmware's default,
// 2..31 code x 0.5 s.
inline constexpr int32_t kPirOffTimeCodes = 32;
inline constexpr char kPirOffTimeNoneText[] = "0 = Bez potlačení";
inline constexpr char kPirOffTimeFirmwareText[] = "Podle FW (pro FW 1,20 je 3s)";
inline constexpr char kPirOffTimeCaption[] = "Potlačení vzruchů po rozepnutí relé";
inline constexpr char kLedStartOffText[] = "Neprodlužovat svit LED po startu přístroje";
// "1,0 s" .. "15,5 s" for codes 2..31; empty for the others.
std::string PirOffTimeStepText(int32_t code);

// Light state byte 0: "NOSEN! S2,S1,S0" for bits 7, 6, 5, 4 and the control state of bits 0-3
// ("5 0x5").
std::string LightSensorsRowText(uint8_t stateByte0);
std::string LightCStateRowText(uint8_t stateByte0);

// The shares of the light correction: the measured part, the own-luminaire part and its share,
// the difference part and its share, each with its unit.
std::vector<TServiceRow> LightCorrServiceRows(const TLIGHTCORRREC& corr);
