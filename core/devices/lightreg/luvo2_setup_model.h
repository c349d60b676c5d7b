#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/devices/lightreg/light_corr.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/model/cfg_record.h"
#include "core/model/debug_log_timer.h"
#include "core/setup/retr_choice.h"

class TDALIAC;
class TLIGHTCALIB;
class TTOLKElement;
class TTOLKObject;

// The regulator layout the dialog opens a device in: the second where the device has it or one of
// its first four regulators is of that type (Regli2Used).
bool Luvo2SecondLayout(const TTOLKElement& device);
// Whether the dialog keeps the PIR's reactions in the regulators' bytes 19-21 rather than in PIR
// bytes 6 and 7 (IsNewLayout(false)): the second regulator layout or the second light layout.
bool Luvo2ReactionsInRegulators(const TTOLKElement& device);

// The PIR off-time index of base byte 39 as the dialog reads it (bits 0-5).
int32_t Luvo2Bm39OffTimeIndex(uint8_t byte39);

// The setup dialog of the second-generation presence and light regulator without its controls:
// shadows of the object configurations (index k of a shadow holds configuration byte k - 1, index
// 0 the configuration's length), the device-wide settings of base bytes 27, 29-31 and 39, the
// record list, the change flags and the write-back. Nothing reaches the element before Write,
// except the DALI application controller, which its model edits in place and Close restores
// unless OK kept it. The pages of the dialog read and change the fields directly and set the
// change flag of what they changed.
class TLuvo2SetupModel {
public:
    static constexpr int32_t kRegulators = 4;
    static constexpr int32_t kDimmers = 4;
    static constexpr int32_t kNames = 8;
    static constexpr int32_t kSmallShadow = 16;     // PIR, light, dimmer: length + 15 bytes
    static constexpr int32_t kRegShadow = 32;       // regulator: length + 31 bytes
    static constexpr int32_t kSetPointSlots = 10;   // per regulator: low 0..2, normal 4..6
    static constexpr int32_t kPolledObjects = 6;
    static constexpr int32_t kCmdWords = 13;
    static constexpr int32_t kModeByte = kRegliModeByte;
    static constexpr int32_t kRetrByte = kRegliRetrByte;  // 29..31, most significant first
    static constexpr int32_t kBM39Byte = kRegliBM39Byte;
    static constexpr int32_t kStateStartIndex = 100;
    static constexpr uint32_t kStateTimerMs = 200;

    // Object types by DejTyp(object, true).
    static constexpr int32_t kTypeDimm = kRegliTypeDimm;
    static constexpr int32_t kTypeDaliAC = kRegliTypeDaliAC;
    static constexpr int32_t kTypeRegli1 = kRegliTypeRegli1;
    static constexpr int32_t kTypeRegli2 = kRegliTypeRegli2;
    static constexpr int32_t kTypePir = kRegliTypePir;
    static constexpr int32_t kTypeLight = kRegliTypeLight;

    using SmallShadow = std::array<uint8_t, kSmallShadow>;
    using RegShadow = std::array<uint8_t, kRegShadow>;

    // The page the dialog opens with.
    enum class TStartPage { State, Settings, Pir, Light, Regulator };
    struct TStartChoice {
        TStartPage Page = TStartPage::Settings;
        int32_t Regulator = 0;  // the regulator tab 0..3 for TStartPage::Regulator
    };

    // A cell of the correction grid.
    struct TGridPoint {
        int32_t X = -1;
        int32_t Y = -1;
    };

    TLuvo2SetupModel();
    ~TLuvo2SetupModel();
    TLuvo2SetupModel(const TLuvo2SetupModel&) = delete;
    TLuvo2SetupModel& operator=(const TLuvo2SetupModel&) = delete;

    // The data part of the opening: versions, features, shadows (warning about unexpected
    // configuration lengths), names, record list, device box, repeater word, change flags and
    // polling fields. Starts the timing log; the dialog marks its own steps with LogStep.
    void Load(TTOLKElement& element, bool online, int32_t startObjIndex);
    // Adds a marked step to the timing log of the opening.
    void LogStep(const std::string& step);
    // Ends the timing log ("Hotovo") and gives every line its times.
    void FinishLog();

    // Where the dialog opens, by StartObjIndex.
    TStartChoice StartPage() const;
    // Whether opening reads the states at once.
    bool ReadStatesAtOnce() const { return Online && StartObjIndex >= kStateStartIndex; }

    bool HasFeature(uint32_t mask) const { return (DeviceFeatures & mask) == mask; }
    bool IsNewLayout(bool flag) const { return Regli2Used || (!flag && HasFeature(lf2LIGHT2)); }

    // A warning box over the dialog. Each argument is a language key unless it begins with a
    // blank; an empty caption gives the dialog's caption, an empty text "!".
    void ShowWarning(const std::string& captionKey, const std::string& textKey) const;

    // ---- device-wide settings ----
    void LabelEdit0Change(const std::string& text);
    // The name edit of the shown regulator (object index objIndex) changed.
    void RegChNameChange(int32_t objIndex, const std::string& text);
    // The manual boxes, the visibility list or the device profile changed.
    void CfgBoxClick() { ChangeConfig = true; }
    // A repeater control was clicked (sender None: refresh from RetrCfgData). The view says what
    // the box and the list show; TakeListChanged of Retr tells whether the list was rebuilt.
    TRetrChoice::View RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked, int32_t selectedIndex);
    // Base byte 39 as OK writes it.
    uint8_t BM39Value() const;

    // ---- states ----
    // Requests fresh states of the PIR, light and enabled regulators and the AC object; only online.
    void ReadStateButtonClick();

    // ---- configuration-memory viewer ----
    // The viewer is wanted: online the configuration memory is to be read again, unless a write
    // is pending there; then the read waits until the write is done, so the write is not lost.
    void RequestCfgMemView();
    // One timer tick of the wanted viewer: true (once) when the configuration memory is read
    // and the viewer may open; requests the held-back read once the pending write is done.
    bool CfgMemViewReady();

    // ---- settings templates ----
    // The template texts of this device's family, in list order.
    std::vector<std::string> TemplateTexts() const;
    // Stores the shadows as a new template of the family and tells the user.
    void CreateTemplate(const std::string& description);
    // Applies a template text to the PIR, light and first regulator shadows, then refreshes the
    // pages (refreshPages may be empty) and tells the user.
    void ApplyTemplate(const std::string& text, const std::function<void()>& refreshPages);

    // ---- OK, Cancel ----
    // The write-back of OK: names, changed shadows, bytes 27, 29-31 and 39, the record list. When
    // the record list is to be written but does not fit the configuration memory, nothing is
    // written and the result is false, so the user can shorten the list.
    bool Write();
    // Whether the record list fits the configuration memory (records and markers).
    bool CfgRecFits();
    // The dialog closes (after OK or not): an AC configuration change that OK did not keep is undone.
    void Close();

    // The regulator object of the list order, null beyond the last.
    TTOLKObject* RegulatorObject(int32_t regulator) const;
    bool HasDaliAC() const;
    TLIGHTCALIB& LightCalibTool();

    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    int32_t StartObjIndex = 0;
    std::string Caption;

    SmallShadow NastaveniPIR{};
    SmallShadow NastaveniLight{};
    std::array<RegShadow, kRegulators> NastaveniRegLi{};
    std::array<SmallShadow, kDimmers> NastaveniDimm{};
    std::array<std::array<uint8_t, kSetPointSlots>, kRegulators> RegLiPomocneH{};
    std::array<std::string, kNames> JmenoKanalu{};
    int32_t PocetPir = 0;
    int32_t PocetLight = 0;
    int32_t PocetRegli = 0;
    int32_t PocetDimm = 0;
    int32_t VybranaRegli = 0;
    uint32_t DeviceFeatures = 0;
    int32_t VerzeMaster = 0;
    int32_t VerzeSlave = 0;
    bool Regli2Used = false;
    bool Regli29Used = false;
    bool RegliWithDALI = false;
    bool RegliWithDALI215 = false;
    bool isRegliServiceMode = false;
    TTOLKCfgRecord::Head CfgRec;
    std::unique_ptr<TDALIAC> DaliAC;
    TLIGHTCORRREC LightCorr{};
    std::unique_ptr<TLIGHTCALIB> LightCalib;
    std::array<int32_t, kCmdWords> ControlRegliCmd{};

    // Change flags: what OK writes.
    bool ChangeLabels = false;
    uint32_t ChangeJmenoKanalu = 0;  // bit i: object name i
    bool ChangeConfig = false;       // base bytes 27 and 29-31
    bool ChangeBM39 = false;         // base byte 39
    bool ChangeObjPIR = false;
    // Switch-on-only cleared the regulators' OFF reactions: on a device never read the read clears
    // them on the device's regulators too.
    bool PirReactionsCleared = false;
    std::array<bool, kRegulators> ChangeObjRegLiX{};
    bool ChangeObjLight = false;
    bool ChangeObjDaliAC = false;
    bool ChangeCfgRec = false;

    bool DifferentCfgInDevice = false;
    std::array<uint32_t, kPolledObjects> ReadStateTime{};
    std::array<int32_t, kPolledObjects> ReadStateStable{};
    std::array<int32_t, kPolledObjects> StateInit{};
    int32_t OldState = -1;
    uint16_t StateObjEnabled = 0;  // bit i: object i enabled; bit 8 + i: its configuration read
    double LastLightValue = 0;
    bool ShowCfgMem = false;
    bool CfgMemReadHeld = false;  // the viewer's read waits for a pending write
    bool RegliCfgUpdateNow = false;
    TGridPoint LightSensTabLastEdit;

    // The device box and the repeater (base bytes 27, 29-31).
    std::string DeviceName;
    bool ManProg = false;
    bool ManControl = false;
    int32_t SearchMode = -1;  // visibility index; -1 when base byte 27 has none
    bool ManProgEnabled = false;
    bool RetrShown = false;
    int32_t RetrCfgData = 0;
    TRetrChoice Retr;
    // Base byte 39 (feature BM39): as read (255 when missing), the PIR off-time index (-1: none
    // selected) and whether the LED stops shining after the device starts.
    uint8_t BaseByte39 = 255;
    int32_t Bm39OffTimeIndex = -1;
    bool Bm39LedStartOff = false;

    TDEBUGLOGTIMER OpenLog;

private:
    void LoadObjects();
    void Say(const std::string& text) const;
    void WarnLength(int32_t type, int32_t length) const;
};
