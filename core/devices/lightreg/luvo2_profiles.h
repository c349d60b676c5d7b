#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_regli_cfg.h"

class TLuvo2SetupModel;

// Ready-made combinations of the second-generation regulator's settings: how the PIR works
// (PIR profile), how each regulator reacts to it (PIR-control profile) and how each regulator
// controls its outputs (regulator profile). Each profile is a 32-bit code computed from the
// shadows of the setup model; choosing an item writes its code back into the shadows.

// One item of a profile list: its text and the code it stands for.
struct TProfileItem {
    std::string Text;
    uint32_t Code = 0;
    bool operator==(const TProfileItem&) const = default;
};

// The position in items of the first code found, trying the codes in order; -1 when none is.
int32_t ProfileItemIndex(const std::vector<TProfileItem>& items, std::initializer_list<uint32_t> codes);

// ---- PIR profile ----
// Bits of a PIR profile code (bits 0-3 and 16-31 carry the first regulator's reactions).
enum : uint32_t {
    ppEnabled = 0x100,       // PIR byte 1 bit 7
    ppTx = 0x200,            // PIR byte 1 bit 4: the PIR state is transmitted
    ppOther = 0x400,         // marks the "other" items; never read from the device
    ppTMode = 0x800,         // PIR byte 2 bit 3
    ppTrim = 0x1000,         // PIR byte 2 bit 4: time and light set by the trimmers
    ppOnOff = 0x2000,        // PIR byte 2 bit 5: switch-on-and-off mode
    ppPowerUp = 0x4000,      // PIR byte 2 bit 6
    ppSensOnDevice = 0x8000, // PIR byte 2 bit 7
};

// The PIR profile code of the shadows (0 while the PIR is off or its shadow too short).
uint32_t PirProfileCode(const TLuvo2SetupModel& m);
// The items of the PIR profile combo: "disable", then the mode A and mode B combinations
// (the trimmer ones only with feature TRIM).
std::vector<TProfileItem> PirProfileItems(uint32_t features);
// The item shown for a PIR code: the exact one, else the "other" item of its mode and
// transmission, else the bare mode's item; -1 when none fits.
int32_t PirProfileIndex(const std::vector<TProfileItem>& items, uint32_t pirCode);
// Writes a chosen PIR profile into the PIR shadow; false (nothing written) when the PIR
// shadow holds fewer than 6 bytes.
bool ChoosePirProfile(TLuvo2SetupModel& m, uint32_t code);

// ---- PIR-control profile of regulator r (0..3) ----
uint32_t PirControlCode(const TLuvo2SetupModel& m, int32_t r);
// The part of a PIR-control code its item list depends on: the list is rebuilt when it changes.
constexpr uint32_t PirControlListKey(uint32_t code) { return code & 0x2900; }
// The items for regulator r under the code's PIR mode; none while the PIR is off.
std::vector<TProfileItem> PirControlItems(int32_t r, uint32_t code, uint32_t features);
int32_t PirControlIndex(const std::vector<TProfileItem>& items, uint32_t code);
// Writes a chosen PIR-control item into the PIR shadow (TMode, first regulator only) and the
// regulator's reaction bytes 19-21; an "other" item writes nothing but still counts as a PIR
// change. False when the PIR shadow holds fewer than 6 bytes.
bool ChoosePirControl(TLuvo2SetupModel& m, int32_t r, uint32_t code);

// ---- regulator profile ----
// The capabilities the regulator profiles depend on, as the setup model has them.
TLuvo2RegliCaps RegliCapsOf(const TLuvo2SetupModel& m);
// The regulator's profile code (0 while it is disabled or its shadow too short).
uint32_t RegliProfileCode(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
// The item of a code: its text and the code it applies (a lock or unlock item without bit 31).
TProfileItem SetRegliProfileItem(uint32_t code);
// The regulator profile list of regulator r: its current profile first (in the regulator
// page's template combo without the set-points), lock or unlock and disable, then the
// ready-made profiles the regulator and the layout offer.
std::vector<TProfileItem> RegliProfileItems(const TRegliShadow& s, int32_t r, const TLuvo2RegliCaps& caps,
                                            bool templateCombo);
// Applies a profile code to regulator pos's shadow (code 0 means disable); bytes change only in
// the second layout.
void ApplyRegliProfile(TRegliShadow& s, int32_t pos, uint32_t code, const TLuvo2RegliCaps& caps);
// The same on the setup model; the regulator is marked changed in every case.
void ApplyRegliProfile(TLuvo2SetupModel& m, int32_t pos, uint32_t code);

// ---- DALI transmission button of a regulator ----
struct TTxModeButton {
    std::string Caption;
    std::string Hint;
    int32_t Tag = 144;  // the configuration byte 1 bits 7 and 4 a click leaves
    bool Enabled = false;
};
TTxModeButton UpdateTxModeButton(const TRegliShadow& s);
// A click: byte 1 bit 4 := Tag bit 4 (DALI alone or DALI and radio).
void TxModeButtonClick(TRegliShadow& s, int32_t tag);
