#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TQuvexSetupModel;

// The light-sensor corrections of the four-channel regulator's dialog: the side-light factor
// LCORR2 (light bytes 5-6) and the environment factor LCORR3 (bytes 7-8), each the upper half of
// a single, and the sensor chip (byte 1 bits 0-1), edited in the dialog's light shadow.

// The LCORR3 track: 0..1024 over the factor words 0x3E00.., its marked band around 1.0.
inline constexpr int32_t kQuvexLcorr3SelStart = 380;
inline constexpr int32_t kQuvexLcorr3SelEnd = 388;
// The LCORR2 track: 0..1000 thousandths, its marked band 0.05 .. 0.1.
inline constexpr int32_t kQuvexLcorr2SelStart = 50;
inline constexpr int32_t kQuvexLcorr2SelEnd = 100;

// Which rows exist (fixed at the opening) and whether their labels carry the factor hints.
struct TQuvexLightRows {
    bool Lcorr3 = false;
    bool Lcorr2 = false;
    bool LabelHints = false;
    bool GroupShown() const { return Lcorr3 || Lcorr2; }
};
TQuvexLightRows QuvexLightRows(const TQuvexSetupModel& m);
// The LCORR2 label: the debug functions show what the factor is for.
std::string QuvexLcorr2Caption(bool dbgFcn);

// What the rows and the chip list show.
struct TQuvexLightView {
    double Lcorr3 = 0;
    std::string Lcorr3Text;
    int32_t Lcorr3Track = 0;
    bool Lcorr3Enabled = false;
    double Lcorr2 = 0;
    std::string Lcorr2Text;
    int32_t Lcorr2Track = 0;
    bool Lcorr2Enabled = false;  // and its label shown
    int32_t Chip = 0;
    bool ChipShown = false;
};
TQuvexLightView QuvexLightView(const TQuvexSetupModel& m);

// The controls of the group and the chip list.
enum class TQuvexLightCtl { Lcorr3Track, Lcorr3Def, Lcorr2Track, Lcorr2Def, Chip };
// Writes the edit (a track's position, a chip item's index; the buttons take none) and marks the
// light shadow changed; false when the device or the shadow has no room for it, or the LCORR3
// default is there already.
bool QuvexLightBoxClick(TQuvexSetupModel& m, TQuvexLightCtl ctl, int32_t value);

// The chip list, by item index.
std::vector<std::string> QuvexLightChipItems();
