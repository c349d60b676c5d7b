#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/setup/typed_value.h"

class LanguageDocument;
class TSettingMap;

// Where the light page keeps its settings in the light configuration: the transmission boxes
// and the sensor choice of byte 1, the correction mode and the period of byte 2, and the three
// factors (each the upper half of a single, two bytes).
TSettingMap LightCfgSettings();

// The light object's configuration as the light page of the second-generation regulator edits
// it in the dialog's light shadow (NastaveniLight: index k holds configuration byte k - 1):
// byte 1 enable, transmission and sensor choice, byte 2 correction mode and transmit period,
// bytes 3-4, 5-6, 7-8 the factors LCORR, LCORR2 and LCORR3 as the upper halves of singles.

inline constexpr int32_t kLightByteFlags = 1;
inline constexpr int32_t kLightByteMode = 2;
inline constexpr int32_t kLightByteLcorr = 3;
inline constexpr int32_t kLightByteLcorr2 = 5;
inline constexpr int32_t kLightByteLcorr3 = 7;

// Factor words: track position = word - kLightTrackBase (0..1024 give 0.125 .. 32.0).
inline constexpr uint16_t kLightTrackBase = 0x3E00;
inline constexpr int32_t kLightTrackMax = 1024;
inline constexpr uint16_t kLightFactorDefault = 0x3F80;  // 1.0
// LCORR2: position x 0.001 on a track 0..1000.
inline constexpr int32_t kLcorr2TrackMax = 1000;
inline constexpr double kLcorr2Step = 0.001;
inline constexpr uint16_t kLcorr2Default = 0x3D85;  // about 0.065
// The reference track of the LCORR3 tool.
inline constexpr int32_t kLightRefTrackMin = 100;
inline constexpr int32_t kLightRefTrackMax = 1100;

using TLightShadow = TLuvo2SetupModel::SmallShadow;

// Configuration byte b of the shadow (0 beyond it).
uint8_t LightCfgByte(const TLightShadow& shadow, int32_t b);
void SetLightCfgByte(TLightShadow& shadow, int32_t b, uint8_t value);
// The factor word at bytes b (most significant) and b + 1.
uint16_t LightFactorWord(const TLightShadow& shadow, int32_t b);
void SetLightFactorWord(TLightShadow& shadow, int32_t b, uint16_t word);
// A factor word as the single whose upper half it is, and the upper half of a single (the lower
// half is dropped, as the device keeps it).
float FactorWordToSingle(uint16_t word);
uint16_t SingleUpperHalf(float value);
uint16_t LightTrackWord(int32_t position);
int32_t LightTrackPosition(uint16_t word);
uint16_t Lcorr2TrackWord(int32_t position);
int32_t Lcorr2TrackPosition(double value);
// "1.000 x"
std::string LightFactorText(double value);
// The reference light (lx) of a reference-track position.
double LightRefTrackValue(int32_t position);

// The rows of the correction factors by the device's capabilities: LCORR3 with LIGHT2, LCORR2
// with CORRSUN, each when the regulators are of the layout that knows them or the device has
// LCORRNEW.
bool Lcorr3RowShown(uint32_t features, bool regli2Used);
bool Lcorr2RowShown(uint32_t features, bool layout);
// The sensor choice (byte 1 bits 0-1) is offered with second-generation regulators from firmware
// 263 on; the flags with another choice, the transmission bits kept.
bool LightSensorChoiceShown(bool regli2Used, int32_t fwVer);
uint8_t WithLightSensorChoice(uint8_t flags, int32_t index);

// An item of the mode or period list: its data and text.
struct TLightItem {
    int32_t Data = 0;
    std::string Text;
};
struct TLightItemList {
    std::string Caption;
    std::vector<TLightItem> Items;
    bool Shown = false;  // the list is offered at all
};
// The text of the item with this data; when there is none, words that say the value is no item.
std::string LightItemText(const TLightItemList& list, int32_t data);
// The hint of a value no item names: it is kept until an item is chosen.
std::string LightItemUnlistedHint(int32_t data);
// Index of the item with this data, -1 when there is none.
int32_t LightItemIndex(const TLightItemList& list, int32_t data);

// What the light page depends on beside the model.
struct TLightPageEnv {
    bool DbgFcn = false;       // the debug functions are on
    bool DbgMode = false;      // the debug-mode setting is non-zero
    bool MultiId = false;      // the device has more than one ID
    uint8_t LightState = 0x10; // light state byte 0 (only S0 valid when the state is short)
};

// The correction modes the device offers.
TLightItemList LightModeItems(const TLuvo2SetupModel& m, const TLightPageEnv& env, const LanguageDocument* lng);
// The transmit periods (the fast one also when the shadow holds it).
TLightItemList LightPeriodItems(const TLuvo2SetupModel& m, const TLightPageEnv& env, const LanguageDocument* lng);

// Light state byte 0 of the light object (0x10 when its state image is not longer than 4 bytes).
uint8_t LightStateByte(const TLuvo2SetupModel& m);

// Everything the light page shows, worked out from the shadow.
struct TLightPageView {
    std::string ServiceText;  // "LigCfg:" + hex of the configuration
    bool TxGroupShown = false;
    bool Transmit = false, TransmitEnabled = false;
    bool Repeat = false, Ack = false, RepeatAckEnabled = false;
    bool PeriodShown = false;
    int32_t Period = 0;
    bool SensGroupShown = false;
    int32_t Mode = 0;
    bool ModeEnabled = false;
    double LcorrOld = 1.0;
    bool LcorrOldShown = false;
    double LcorrNew = 1.0;
    bool LcorrNewShown = false, LcorrNewEnabled = false;
    double Lcorr2 = 0;
    bool Lcorr2Shown = false, Lcorr2Red = false;
    double Lcorr3 = 0;
    bool Lcorr3Shown = false, Lcorr3Enabled = false;
    bool GeneratorShown = false;
    bool TableShown = false;
    bool Lcorr3ToolShown = false;
    int32_t SensorChoice = 0;
    bool SensorChoiceShown = false;
};
// The page's view of the shadow; stores the factors in LightCorr 4, 5 and 6.
TLightPageView UpdateLightPage(TLuvo2SetupModel& m, const TLightPageEnv& env);

// The controls of the light page and the service view's sensor choice.
enum class TLightControl {
    ModeCombo,
    OldTrack,
    NewTrack,
    OldDef,
    NewDef,
    Lcorr2Track,
    Lcorr2Def,
    Lcorr3Track,
    Lcorr3Def,
    Lcorr3Result,
    TransmitBox,
    RepeatBox,
    AckBox,
    PeriodCombo,
    SensorChoice,
};
struct TLightBoxes {
    bool Transmit = false;
    bool Repeat = false;
    bool Ack = false;
};
// A control of the light page changed (value: track position, item data or item index); the
// boxes are the transmission boxes as they stand. Writes the shadow, marks it changed and
// answers the boxes as they are to be shown (a checked transmit box checks repeat).
TLightBoxes LightBoxClick(TLuvo2SetupModel& m, TLightControl control, int32_t value, TLightBoxes boxes);

// Works the light-correction values out (LSm is LS1 on devices with capability bit 17).
void LightCorrCompute(TLuvo2SetupModel& m);
// Takes the reference value typed into the LCORR3 tool into `reference`; a text that is no
// number leaves it as it was and is said; one beyond what a single float holds is kept at the
// largest and said.
TTypedOutcome TakeLightReference(const std::string& typed, double& reference);
// Sets the LCORR3 tool's reference and works the correction out anew.
void SetLightReference(TLuvo2SetupModel& m, double reference);
