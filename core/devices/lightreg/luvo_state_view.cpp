/*
 * Decodes raw object state bytes into the texts, flags and bar positions the state page shows.
 * Each function works from its arguments alone and keeps nothing between calls. The PIR and
 * regulator views check the length first and return early for a short state, so the fixed indexes
 * after that stay within the bytes.
 */
#include "core/devices/lightreg/luvo_state_view.h"

#include "core/devices/lightreg/luvo2_state_texts.h"
#include "core/model/device_floats.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/model/time_codes.h"

namespace {

constexpr size_t kPirShownFrom = 5;
constexpr size_t kPirTimeByte = 5;
constexpr size_t kRegliValidFrom = 10;
constexpr int32_t kDimmMode = 3;
constexpr int32_t kLevelOff = 0;

std::string Bit(uint8_t b, int n) { return (b >> n) & 1 ? "1" : "0"; }

std::string Bytes(const std::vector<uint8_t>& state) { return BytesToHexAnsiAll(state, " "); }

std::string WholeSeconds(double seconds) { return std::to_string(DelphiRound(seconds)); }

// Bit 7 is a separate flag in the bytes passed here, so 0x80 still reads as code 0 and gives "-
// s".
std::string RemainingText(uint8_t b) {
    const int32_t code = b & 0x7F;
    return (code == 0 ? std::string("-") : WholeSeconds(LuvoStateSeconds(code))) + " s";
}

}  // namespace

double LuvoStateSeconds(int32_t code) {
    // The table is in tenths of a second. An entry of 50 is 5 s for a code below 128; with bit 7
    // set the same entry is 50 s, as the division by ten and the factor of ten cancel out.
    if (code < 128) return TimeTableTenths(code) / 10.0;
    return TimeTableTenths(code & 0x7F);  // tenths times ten, in seconds
}

std::string LuvoHalfPercentText(int32_t level) { return FloatToStrFixed(level / 2.0, 15, 1) + " %"; }

TLuvoPirStateView LuvoPirStateView(const std::vector<uint8_t>& s) {
    TLuvoPirStateView v;
    if (s.size() < kPirShownFrom) return v;
    v.Shown = true;
    v.DebugText = "Pir.State[]= " + Bytes(s);
    v.GridRows = {{"PIR - BPIR", Bit(s[0], 7)},   {"PIR - PIR_S", Bit(s[0], 3)}, {"PIR - PIR_S0", Bit(s[1], 0)},
                  {"PIR - PIR_S1", Bit(s[1], 1)}, {"PIR - PIR_S2", Bit(s[1], 2)}, {"PIR - PIR_OV", Bit(s[1], 3)},
                  {"PIR - EPIR0", Bit(s[1], 4)},  {"PIR - EPIR1", Bit(s[1], 5)}, {"PIR - EPIR2", Bit(s[1], 6)},
                  {"PIR - NOSEN", Bit(s[1], 7)},  {"PIR - Trimer TIME", std::to_string(s[2]) + "  (0-127)"},
                  {"PIR - Trimer Light", std::to_string(s[3]) + "  (0-255)"},
                  {"PIR - Trimer MODE", std::to_string(s[4]) + "  (0-255)"}};
    // Stays in the grid when the state has only its first five bytes.
    std::string toOff = "?";
    if (s.size() > kPirTimeByte) {
        const uint8_t code = s[kPirTimeByte];
        const std::string seconds = FloatToStrGeneral(LuvoStateSeconds(code), 15);
        toOff = code == 0 ? "0 ==> OFF " : std::to_string(code) + " ==> " + seconds + " s";
        v.BarVisible = code >= 1;
        // The bar ends at its maximum; a longer time (a code above it) shows the full bar.
        v.BarPos = std::min<int32_t>(code, kLuvoPirBarMax);
        v.BarHint = "~ " + seconds + " s";
    }
    v.GridRows.emplace_back("PIR - Time to OFF", toOff);
    // Bits 4 to 6 of byte 1 map to the three entries: 0x20 sets PirErr[1] alone.
    for (int i = 0; i < 3; ++i) v.PirErr[i] = (s[1] >> (4 + i)) & 1;
    v.LightErr = (s[1] & 0x80) != 0;
    return v;
}

std::string LuvoLightStateText(const std::vector<uint8_t>& state) { return "Light.State[]= " + Bytes(state); }

TLuvoRegliStateView LuvoRegliStateView(const std::vector<uint8_t>& s, int32_t verzeSlave) {
    TLuvoRegliStateView v;
    if (s.size() < kRegliValidFrom) {
        v.DebugText = "Regli.State[]= ??";
        return v;
    }
    v.Valid = true;
    v.DebugText = "Regli.State[]= " + Bytes(s);
    v.Presence = (s[0] & 0x40) != 0;
    v.LightHigh = (s[0] & 0x20) != 0;
    // The value 3 in the low three bits is a mode of its own, so it is tested before the level
    // bits: 0x43 is dimming with level 0, while 0x46 is automatic with level 2.
    v.Dimm = (s[0] & 0x07) == kDimmMode;
    v.Automatic = !v.Dimm && (s[0] & 0x04) != 0;
    v.Level = v.Dimm ? kLevelOff : s[0] & 0x03;
    v.Out1 = s[1];
    v.Out2 = s[2];
    v.DimmLevel = s[3];
    v.Out1Text = LuvoHalfPercentText(v.Out1);
    v.Out2Text = LuvoHalfPercentText(v.Out2);
    v.DimmText = LuvoHalfPercentText(v.DimmLevel);
    // An unknown version of -1 counts as older. Older firmware shows the PIR box only while the
    // control is disabled and gets no button for it; newer firmware gets exactly one of the two.
    const bool newer = verzeSlave > kLuvoSwitchCmdSlave;
    v.PirRegDisabled = (s[4] & 0x80) != 0;
    v.PirRegBoxVisible = v.PirRegDisabled || newer;
    v.PirRegDisableButton = !v.PirRegDisabled && newer;
    v.PirRegEnableButton = v.PirRegDisabled && newer;
    v.OffsetDisabled = (s[5] & 0x80) != 0;
    v.OffsetButtons = v.OffsetDisabled || newer;
    v.NormalTime = RemainingText(s[4]);
    v.LowTime = RemainingText(s[5]);
    v.WantedVisible = !v.Dimm && v.Level != kLevelOff;
    v.Wanted = s[9];
    v.WantedText = ByteFloatToStr(s[9]) + " lx";
    // Most significant byte first: 0x12, 0x34, 0x56 make 0x123456.
    const uint32_t f24 = (uint32_t{s[6]} << 16) | (uint32_t{s[7]} << 8) | s[8];
    v.Lux = Float24ToFloat(f24);
    v.LuxText = Float24ToStr(f24) + " lx";
    v.LuxBar = Luvo2LightBarCode(v.Lux);
    return v;
}
