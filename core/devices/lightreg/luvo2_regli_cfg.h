#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/cfg_record.h"
#include "core/model/combo_lists.h"

// The configuration of a constant-light regulator object in its two layouts: the second
// (object type 20) and the first (type 19). The setup dialog edits it in a shadow of 32 bytes
// whose byte k holds configuration byte k-1 (byte 0 holds the configuration's length), so
// configuration byte 0, the message type, is never touched here.

using TRegliShadow = std::array<uint8_t, 32>;
// The set-points a regulator last used with each control type: bytes 0..2 the low set-point
// of types 0..2, bytes 4..6 the normal set-point. Never written to the device.
using TRegliPomocne = std::array<uint8_t, 10>;

// What the device offers the regulator page.
struct TLuvo2RegliCaps {
    bool Regli2Used = false;       // second layout
    bool Regli29Used = false;      // extended second layout
    bool RegliWithDALI = false;    // DALI application controller behind the regulators
    bool RegliWithDALI215 = false; // offset may follow the DALI device-group state
    bool NewLayout = false;        // second layout or the second light-object layout
    int32_t VerzeSlave = 0;
    uint32_t DeviceFeatures = 0;
    bool DbgMode = false;          // the debug-mode setting
    bool BetaFcn = false;          // the beta functions
    int32_t PocetRegli = 0;

    bool operator==(const TLuvo2RegliCaps&) const = default;
};

// Control types of the normal and low levels.
enum TRegliType : int32_t { rtRegulation = 0, rtCurve = 1, rtFixed = 2 };

// The controls of the regulator page whose edits RegliBoxWrite applies.
enum class TRegliCtl {
    NormalType, LowType,
    DimmLevel, NormalLevel, NormalLevelBar, LowLevel, LowLevelBar,
    DimmTime, NormalTime, LowTime, Preload, AutoMode,
    Hysteresis, Step, Period, LightSource, Rise, Decay,
    MinLevel, DMinLevel, InitAdapt, OffTime, OffLight, MaxLevel, Offset, OffsetBar, InitLevel,
    PwrOn,                                           // a power-on radio, value its Tag
    PwrOnDimmTime, PwrOnNormalTime, PwrOnLowTime,    // the automatic power-on time boxes
    Tx, Repeat, Ack, TxOnlyDALI, TxDALIRF,
};

// Tags of the power-on radios and boxes.
enum : int32_t {
    rpOff = 0, rpLow = 1, rpNormal = 2, rpDimm = 3, rpAuto = 8, rpRestore = 16,
    rpDimmTimeTag = 12, rpNormalTimeTag = 10, rpLowTimeTag = 9,
};

// Configuration byte numbers of the fields that move between the layouts.
struct TRegliCfgBytes {
    int32_t DimmLevel, NormalLevel, LowLevel, NormalTime, LowTime, Preload, OffTime, OffLight, Offset, RiseDecay;
};
TRegliCfgBytes RegliCfgBytes(bool secondLayout);

// Where the regulator page keeps its settings in the configuration of the `regulator`-th regulator,
// by layout (the PIR page's reactions in bytes 19-21 not among them), with the bytes a change was
// made on and what it made of them: a control type chosen with the set-point it brings is the
// type's choice alone, laid as the type list sets it (on a device of that type already, its own
// set-point stays).
class TSettingMap;
TSettingMap RegliCfgSettings(bool secondLayout, int32_t regulator, const std::vector<uint8_t>& base,
                             const std::vector<uint8_t>& made);

// Configuration byte n of a shadow (0 for n outside 0..30).
uint8_t RegliCfgByte(const TRegliShadow& s, int32_t n);

// ---- reading ----
int32_t RegliNormalType(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
int32_t RegliLowType(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
// Automatic mode 0..7; -1 for the first layout's flag pair that names none.
int32_t RegliAutoMode(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
// Power-on code: the radio Tag of the state (automatic 8 + time boxes) plus 16 for restore;
// 0 while the first layout's power-on group is disabled.
int32_t RegliPwrOnCode(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
bool RegliPwrOnEnabled(const TLuvo2RegliCaps& caps);
int32_t RegliMinLevel(const TRegliShadow& s);  // at most 200
int32_t RegliMaxCode(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
// The maximum level of a maximum-level code (code + 73, so 36.5 % .. 100 %), and the code of a
// level on the 0..200 scale of the minimum's bar (a level below 73 gives code 0): the maximum's
// bar stands on the same scale as the minimum's, so that 36.5 % does not stand where 0 % does.
int32_t RegliMaxLevelOfCode(int32_t code);
int32_t RegliMaxCodeOfLevel(int32_t level);
// Position 0..201 of the offset bar for an offset code.
int32_t RegliOffsetBarPos(int32_t code);

// ---- writing: the edit of one control, value as the page hands it over (a combo's item
// data, a bar's position, a box's or radio's Tag when checked, else -1). The remembered
// set-points take part in the type changes. False when nothing was written: no item chosen,
// or a control the layout lacks.
bool RegliBoxWrite(TRegliShadow& s, TRegliPomocne& h, const TLuvo2RegliCaps& caps, TRegliCtl ctl, int32_t value);

// ---- remembered set-points ----
// Presets of regulator r at opening: low {0, 2r+1, 40}, normal {248, 2r, 200}.
void RegliPomocneInit(TRegliPomocne& h, int32_t r);
// Keeps the shown set-points in the slots of their current types (second layout).
void RegliPomocneStore(TRegliPomocne& h, const TRegliShadow& s, const TLuvo2RegliCaps& caps);

// ---- curves ----
// The editor's parameter for the curve of the normal or low set-point: curve index + 256 ×
// minimum + 65,536 × maximum level (new layout only); -1 when the index names a curve of a
// regulator the device lacks.
int32_t RegliCurveParam(const TRegliShadow& s, const TLuvo2RegliCaps& caps, bool normal);
// True when the curve record of a curve set-point exists with more than 3 data bytes.
bool RegliCurveRecordExists(const TTOLKCfgRecord::Head& CfgRec, int32_t setPoint);

// ---- item lists (item data = the stored value) ----
std::vector<ComboListItem> RegliTypeItems();
// Set-points of a control type: light codes for regulation, curves for curve control,
// levels and outputs for fixed levels.
std::vector<ComboListItem> RegliSetPointItems(int32_t type, const TLuvo2RegliCaps& caps);
// The text of a regulation set-point missing from its list, and whether it goes first.
std::string RegliMissingLightText(int32_t code);
bool RegliMissingLightFirst(int32_t code);
std::vector<ComboListItem> RegliHysteresisItems(const TLuvo2RegliCaps& caps);
std::vector<ComboListItem> RegliStepItems();    // data = step code
std::vector<ComboListItem> RegliPeriodItems();  // data = period code
std::vector<ComboListItem> RegliAutoModeItems(const TLuvo2RegliCaps& caps);
std::vector<ComboListItem> RegliLightSourceItems(const TLuvo2RegliCaps& caps);
std::vector<ComboListItem> RegliDMinItems();
std::vector<ComboListItem> RegliOffsetItems(const TLuvo2RegliCaps& caps);
std::vector<ComboListItem> RegliRampItems(const TLuvo2RegliCaps& caps);  // rise and decay codes 15..0
std::vector<ComboListItem> RegliOffLightItems();
std::vector<ComboListItem> RegliMinLevelItems();
std::vector<ComboListItem> RegliMaxLevelItems();
// The automatic-time lists: dimmer (also normal and low), preload, insensitivity.
std::vector<ComboListItem> RegliDimmTimeItems(const TLuvo2RegliCaps& caps);
std::vector<ComboListItem> RegliPreloadItems(const TLuvo2RegliCaps& caps);
std::vector<ComboListItem> RegliOffTimeItems(const TLuvo2RegliCaps& caps);

// The service view of a regulator shadow: "RegCfg[n]: ", a line break and the hex bytes.
std::string RegliServiceText(int32_t n, const TRegliShadow& s);

// ---- what the page shows of a regulator ----
struct TRegliPageRules {
    bool Groups = false;           // the regulator is enabled: its groups are shown
    bool Locked = false;           // profile lock (second layout)
    bool TypeVisible = false;      // normal and low type choice
    bool TypeEnabled = false;
    bool DimmTimeVisible = false;
    bool PreloadVisible = false;
    bool LightSourceVisible = false;
    bool LightSourceEnabled = false;
    bool PwrOnEnabled = false;
    bool PwrOnDimmVisible = false;
    bool PwrOnTimesVisible = false;
    bool OffTimeVisible = false;   // insensitivity time and switch-off light
    bool DMinVisible = false;
    bool MaxVisible = false;
    bool InitLevelVisible = false;
    bool InitAdaptVisible = false;
    bool RampManualCaption = false; // "Rise/Decay" and "Manual" captions
    bool TxDaliRadios = false;     // the two DALI radios replace the transmit box
    bool TxEnabled = false;
    bool RepeatAckEnabled = false;
    bool RepeatAckVisible = false;
    bool PeriodVisible = false;
};
TRegliPageRules RegliPageRules(const TRegliShadow& s, const TLuvo2RegliCaps& caps);
