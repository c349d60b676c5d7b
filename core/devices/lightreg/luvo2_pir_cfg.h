#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"
#include "core/setup/typed_value.h"

class TLuvo2SetupModel;
class TSettingMap;
class TTOLKElement;

// The PIR object of the second-generation regulator as its setup page edits it: the PIR shadow
// of the setup model (index k holds configuration byte k - 1) and, for the reactions of the
// regulators on presence, the regulator shadows (new layout) or PIR bytes 6 and 7 (older ones).
// Every write marks what it changed; nothing here reaches the device.

// Configuration byte n of the PIR shadow (0 outside 0..14).
uint8_t PirCfgByte(const TLuvo2SetupModel& m, int32_t n);

// The regulators in use: one more than the index of the last enabled regulator (configuration
// byte 1 bit 7), 0 when none is enabled.
int32_t ActiveRegliCount(const TLuvo2SetupModel& m);

// What the page reads of the PIR object's state image (only an image of 5 bytes or more counts).
struct TPirState {
    bool Valid = false;
    int32_t TrimTime = 0;   // byte 2 bits 0-6: time index set on the trimmer
    int32_t TrimLight = 0;  // byte 3: light code set on the trimmer
    int32_t Mode = 0;       // byte 4: sensitivity and TMode value of the device
};
TPirState PirStateOf(const std::vector<uint8_t>& image);

// ---- reaction words ----
// Bits 0-2 level (0 no effect, 1 automatic, 2 off, 3 low, 4 normal, 5 dimmer), bits 4-5 the
// low-time action, 6-7 the normal-time action, 8-9 the dimmer-time action (0..2).
enum class TPirReactField : int32_t { Level = 0, LowTime = 1, NormalTime = 2, DimmTime = 3 };
constexpr int32_t kPirReactFields = 4;
using TPirReactValues = std::array<int32_t, kPirReactFields>;  // -1: no common value
int32_t PirReactField(uint16_t word, TPirReactField field);
// The activation or deactivation word of regulator r (new layout), else PIR byte 6 or 7.
uint16_t PirReactionWord(const TLuvo2SetupModel& m, int32_t r, bool activation);
// The fields of the words of several regulators; a field in which they differ is -1.
TPirReactValues MergePirReactions(const std::vector<uint16_t>& words);
// The regulators a reaction tab stands for: tab 0 all active ones, tab i regulator i - 1.
std::vector<int32_t> PirTabRegulators(const TLuvo2SetupModel& m, int32_t tab);

// ---- the controls whose edits PirBoxWrite applies ----
enum class TPirCtl {
    Mode,            // value: item 0 switch on and off, 1 switch on only
    Time, Light,     // item data
    SensTrack,       // track position
    Preset,          // the button's Tag
    Tx, Repeat, Ack, Sensor0, Sensor1, Sensor2, Trim, SensOnDevice, PowerUp, TMode,  // value 1 checked, 0 not
    ActLevel, ActLowTime, ActNormalTime, ActDimmTime,
    DeactLevel, DeactLowTime, DeactNormalTime, DeactDimmTime,  // item data into the tab's regulators
};
// Applies one edit; tab is the selected reaction tab. False when nothing was written (no item
// chosen, a reaction while TMode rules them, a dimmer time without the new layout).
bool PirBoxWrite(TLuvo2SetupModel& m, TPirCtl ctl, int32_t value, int32_t tab);

// Where the PIR page keeps its settings: in the PIR configuration (with the reactions in bytes 6
// and 7 where the regulators do not hold them: `reactionsInRegulators` says where the switch to
// ON only clears the OFF reaction), and the reactions in a regulator's bytes 19-21. A reaction is
// set as the page sets it: not while the PIR the regulators follow (`pirTMode`, asked when the
// reaction is set) is in TMode; the reactions TMode sets in every regulator are one value.
TSettingMap PirCfgSettings(bool reactionsInRegulators);
TSettingMap PirRegReactionSettings(const std::function<bool()>& pirTMode, const std::vector<uint8_t>& base,
                                   const std::vector<uint8_t>& made);

// The shadows a PIR edit works on, whichever regulator dialog holds them: the PIR shadow and the
// shadows of the regulators in use (index k holds configuration byte k - 1).
using TPirShadow = std::array<uint8_t, 16>;
using TPirRegShadow = std::array<uint8_t, 32>;
struct TPirShadows {
    TPirShadow& Pir;
    std::span<TPirRegShadow> Regs;
    bool ReactionsInRegulators = false;  // the PIR OFF reactions live in regulator bytes 19 and 21
};
struct TPirWrite {
    bool Written = false;
    bool RegsChanged = false;  // every regulator of Regs was written
    bool ReactionsCleared = false;  // switch-on-only cleared every regulator's OFF reaction
};
// The configuration bits of a regulator that switch-on-only clears (its OFF reaction).
std::vector<uint8_t> PirClearedRegulatorBits();
// The edits both regulator dialogs make alike: mode (switch-on-only clears every regulator's OFF
// reaction, or PIR byte 7), time, light, sensitivity track and presets, transmission, sensor,
// trimmer, sensitivity-on-device (clearing TMode) and power-up. TMode and the reactions are not
// among them: nothing is written.
TPirWrite PirSharedWrite(const TPirShadows& s, TPirCtl ctl, int32_t value);

// Whether a PIR configuration is in TMode (the regulators follow the device's mode trimmer).
bool PirTModeOn(const std::vector<uint8_t>& pirConfig);
// Whether a PIR configuration switches on and off (not on only).
bool PirSwitchesOnAndOff(const std::vector<uint8_t>& pirConfig);
// The PIR's own part of the TMode box: the bit, and switched on, the sensitivity on the device off.
void PirTModeWrite(TPirShadow& pir, bool on);
// What the TMode box writes into each regulator's reactions (new layout): switch on normal on
// activation, off on deactivation, no dimmer-time action.
void PirRegTModeReactions(std::span<uint8_t> regShadow);
// A reaction field of PIR byte 6 or 7 (layouts without the reactions in the regulators) as the page
// writes it; false, nothing written, while TMode rules the reactions.
bool PirOwnReactionWrite(TPirShadow& pir, bool activation, TPirReactField field, int32_t value);
// The activation or deactivation word of a regulator shadow (new layout), and the word written back.
uint16_t PirRegReactionWord(std::span<const uint8_t> regShadow, bool activation);
void PirPutRegReactionWord(std::span<uint8_t> regShadow, bool activation, uint16_t word);
// A word with one field set.
uint16_t PirReactionWithField(uint16_t word, TPirReactField field, int32_t value);

// Insensitivity (byte 5) of a track position, and the position that shows an insensitivity.
constexpr int32_t kPirSensMin = 8;
constexpr int32_t kPirSensMax = 128;
constexpr int32_t kPirTrackMin = 17;
constexpr int32_t kPirTrackMax = 137;
int32_t PirSensOfTrack(int32_t position);
int32_t PirTrackOfSens(int32_t value);

// ---- typed values ----
struct TPirTyped {
    bool TimeLightRead = false;  // the time and light fields are shown and the trimmer option is off
    std::string Light;
    std::string Time;
    std::string Sens;
    // The insensitivities the field holds: a typed one beyond keeps the nearest.
    int32_t SensMin = kPirSensMin;
    int32_t SensMax = kPirSensMax;
};
enum class TPirTypedResult { Ok, BadLight, BadTime, BadSens };
// Applies the typed light, time and insensitivity to a PIR shadow; the caller marks it changed. On
// a field that is no value nothing is written and the field is named. An insensitivity beyond its
// field is noted in `sensKept` when given.
TPirTypedResult PirTypedWrite(TPirShadow& pir, const TPirTyped& typed, TTypedOutcome* sensKept = nullptr);
// The typed fields of the PIR page one by one, as the page takes each: the value, or the nearest
// its field holds, goes into its byte; the PIR is marked changed only when a byte changed. A text
// that is no value leaves its byte and says "Neplatná hodnota". Time and light are not read while
// the trimmers on the device set them.
TTypedOutcome PirTakeLight(TLuvo2SetupModel& m, const std::string& text);
TTypedOutcome PirTakeTime(TLuvo2SetupModel& m, const std::string& text);
// The insensitivity, a whole number the device takes as 8..128.
TTypedOutcome PirTakeSens(TLuvo2SetupModel& m, const std::string& text);
// The first light code 0..254 whose value is not below lux (255 when none).
int32_t PirLightCodeOf(double lux);
// The first time index whose table entry is not below the seconds (127 when none).
int32_t PirTimeIndexOf(double seconds);

// ---- lists ----
// Time items 127 down to 12, with the debug-mode setting also 11 down to 5 in parentheses.
std::vector<ComboListItem> PirTimeItems(bool debugMode);
std::vector<ComboListItem> PirLightItems();  // codes 255 down to 0
// The text of a value no item holds: the item's text in parentheses.
std::string PirTimeMissingText(int32_t index);
std::string PirLightMissingText(int32_t code);
// Items of the reaction combos: levels "Control/RegliMode" 0..5, times "Control/SetXXXTime" 0..2.
std::vector<ComboListItem> PirLevelItems();
std::vector<ComboListItem> PirTimeActionItems();

// ---- sensitivity presets ----
struct TPirPreset {
    int32_t Tag = 0;         // insensitivity written
    int32_t Shown = 0;       // sensitivity in the caption
    const char* Key = "";
};
std::array<TPirPreset, 4> PirPresets(bool newRange);
struct TPirBand {
    int32_t SelStart = 0, SelEnd = 0, Min = 0, Max = 0;
};
// The marked band and the range of the sensitivity track.
TPirBand PirSensBand(bool newLayout, bool wideRange);

// ---- what the page shows ----
struct TPirPageView {
    bool PageVisible = false;   // PIR object present and enabled
    bool Trim = false;
    int32_t Time = -1;          // item data to select; -1 "?" (trimmer without state)
    int32_t Light = -1;
    bool TimeLightEnabled = true;
    bool SensOnDevice = false;
    bool SensOnDeviceVisible = false;
    bool TrimVisible = false;
    bool SensEnabled = true;
    int32_t Sens = 0;           // insensitivity shown
    int32_t Track = 0;          // track position
    bool TrackOutOfBand = false;
    int32_t ModeIndex = 0;      // 0 switch on and off, 1 switch on only
    bool ModeEnabled = false;
    bool OnOffMode = false;
    bool PowerUp = false;
    bool PowerUpVisible = false;
    std::array<bool, 3> Sensors{};
    bool TxVisible = false;
    bool Tx = false, TxEnabled = false;
    bool Repeat = false, Ack = false, RepeatAckEnabled = false, RepeatVisible = false;
    int32_t RegCount = 0;       // ActiveRegliCount
    bool RegControlVisible = false;
    bool TMode = false;
    bool TModeVisible = false;
    std::string TModeHint;
    int32_t Tabs = 1;           // reaction tabs
    int32_t Tab = 0;            // the tab shown
    TPirReactValues Act{};      // -1: no selection
    TPirReactValues Deact{};
    bool ActEnabled = true;
    bool DeactVisible = true;
    bool DeactEnabled = true;
    bool DimmTimeVisible = false;  // the dimmer-time actions exist (second layout)
};
struct TPirViewInput {
    TPirState State;
    int32_t Tab = 0;            // the tab selected so far
    bool DbgFcn = false;        // the debug functions
    bool SensEditShown = false;
};
TPirPageView PirPageView(const TLuvo2SetupModel& m, const TPirViewInput& in);

// What the parameter part of the view (trimmer, time, light, sensitivity, mode, power-up, sensor
// and transmission fields) is worked out from, whichever dialog shows it.
struct TPirParamSource {
    const TPirShadow& Pir;
    uint32_t Features = 0;
    const TTOLKElement* Prvek = nullptr;
    bool NarrowBand = false;        // the sensitivity band 57..107 (else 55..113)
    bool PowerUpNeedsPir1 = false;  // the power-up box needs PIR1 as well as PON
};
// Fills the parameter fields of v; the reaction and page fields stay as they are.
void PirParamView(TPirPageView& v, const TPirParamSource& src, const TPirViewInput& in);
// Whether the memories let a PIR1 device switch its PIR on after power-up: base memory above 15
// bytes with bytes 14-15 (big-endian) above 259, configuration memory above 30 bytes with byte 30
// above 58.
bool PirPowerUpMemOk(const TTOLKElement* e);
