#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/lightreg/regli_write_cfg_values.h"
#include "core/model/combo_lists.h"
#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_sens_set.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKTxRec;

// Param bits of the regulator link functions: which groups and fields a function uses.
enum : int32_t {
    rspOn = 0x001,          // the ON settings apply
    rspOff = 0x002,         // the OFF settings apply
    rspSaveBox = 0x004,     // the level-overwrite option is offered
    rspLightValue = 0x008,  // the received value is a light value (byte 12 := 92)
    rspDirect = 0x010,      // the received value is the output level (byte 12 := 93)
    rspUni = 0x020,         // one setting for both groups
    rspOnOff = 0x040,       // a toggle: ON unless the regulator is in the ON mode, else OFF
    rspCommands = 0x080,    // the transmitter's buttons choose the mode (allowed commands)
    rspDimmLevel = 0x100,   // ON and OFF dimm with the link's level (bytes 12, 13 := 13)
    rspSpecial = 0x200,     // special functions, no ON/OFF actions
    rspSpecialOff = 0x400,  // special functions for OFF as well
    rspNoOff = 0x800,       // neither the OFF group nor the level group
};

// The regulator link editor without its controls: the shadow of a link record to regulator
// outputs of a second-generation light regulator, its fields, the action table with its rules,
// the decode of both record formats, the rules that set the controls and the bytes OK writes.
// The dialog shows the view fields below and calls the handlers; it decides nothing itself.
class TLuvo2RegliSensModel {
public:
    static constexpr int kItems = 14;
    static constexpr int kOutputs = 4;
    static constexpr int kModes = 6;  // 0 no effect, 1 automatic, 2 off, 3 low, 4 normal, 5 dimm
    static constexpr int32_t kInitialSensInputType = 0x7F00FFFF;
    static constexpr int32_t kDefaultDOSV = 200;

    static const std::array<TSensSet, kItems>& Actions();
    // The row of the table (in search order) shown by an action item, -1 for none.
    static int RowOfItem(int item);
    // The caption key of an item ("ObjRegli/TxFnc/TxFnc" and the function code in hex).
    static std::string ItemCaptionKey(int item);
    // The cycle of the initial-level "<" button.
    static int32_t NextInitLevel(int32_t level);
    // Lines a time list drops down: fewer when one of its three "set" items is chosen.
    static int TimeListLines(int32_t data);
    // The cycle of the mode-change "<" button.
    static int32_t NextSpecialMode(int32_t mode);

    // Show: the device's versions and capabilities, the output boxes, the items and lists, the
    // shadow and fields decoded from the record, and the selected action.
    void Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // The user chose an action item, or clicked an output box (only the OK rule changes).
    void ActionGroupClick(int item);
    void OutputClick(int box, bool checked);

    // Parameter changes of the ON (on = true) or OFF group; each ends with the control update.
    enum class TTimeList { Dimm, Normal, Low };
    void ModeChange(bool on, int index);
    void NewLevelChange(bool on, bool checked);
    void TimeChange(bool on, TTimeList list, int32_t data);
    void InitLevelChange(int32_t level);  // the initial-level list, track bar and popup items
    void InitLevelCycle();
    void LightLevelSpin(bool up);
    void InitLevelSpin(bool up);
    void SaveBoxChange(bool checked);
    void LevelSourceChange(bool useLCV);
    void PirActionChange(int value, bool on = true);
    void OffsetChange(int value, bool on = true);
    // Special functions: a box of the ON or OFF special group by its bit (7..4), the parameter
    // (a key of the parameter list), the value (an item of the value list or the track bar's
    // position), its "<" button, the "apply" box, the mode change and its "<", the filter.
    enum class TModeField { Mode, Dimm, High, Low };
    void SpecialBoxChange(bool on, int bit, bool checked);
    void ParameterChange(uint32_t key);
    void ValueChange(int index);
    void ValueTrackChange(int position);
    void ValueRounder();
    void ApplyChange(bool checked);
    void SpecialModeChange(TModeField field, int32_t data);
    void SpecialModeCycle();
    void FilterChange(int32_t data);
    // The debug text of the parameter label: the key and the value in hex.
    std::string WriteCfgDebugText() const;
    // Takes a typed illuminance (the first code that reaches it) or initial level (percent, in
    // half percents): a value beyond what the field holds is kept at the nearest and said, a text
    // that is no number leaves the level.
    TTypedOutcome TakeLightLevel(std::string_view text);
    TTypedOutcome TakeInitLevel(std::string_view text);

    // The texts of the level edits.
    std::string LightLevelText() const;
    std::string InitLevelText() const;

    bool CanApply() const;
    // Writes bytes 3 and 7-15 of the record's 16 data bytes; false (nothing written) without a
    // function that may be written.
    bool Write(uint8_t* data);

    // --- fields of the dialog ---
    int CurSensSet = -1;  // row of the action table, -1 none
    std::array<int32_t, 16> ShadowTxRec{};
    int32_t ShadowSTDx = 0;
    int32_t ShadowTMDV = 0;
    int32_t ShadowSpecialOn = 0;
    int32_t ShadowSpecialOff = 0;
    int32_t ShadowLCV = 0;
    int32_t ShadowDOSV = kDefaultDOSV;
    uint32_t ShadowWriteCfg = 0;
    int32_t ShadowWriteCfgValue = 0;
    int32_t ShadowSpecialMode = 0;
    int32_t ShadowSpecialCheckCS = 0;
    int32_t SpecialVersion = 0;
    int32_t SensInputType = kInitialSensInputType;
    int32_t SensBtns = 15;
    int32_t VerzeSlave = 0;
    int32_t VerzeMaster = 0;
    uint32_t DeviceFeatures = 0;
    bool Regli2Used = false;
    bool Regli29Used = false;
    bool Regli1Mode = false;
    int32_t ActionSaveValue = 1;  // remembered level-overwrite option: 0 allowed, 1 not
    bool LightUseLCV = false;     // 0x7E: the level is decoded from the received value
    int32_t ObjectCount = 0;      // objects of the device (curves of the write values)
    bool DebugBoxes = false;      // the debug special boxes are shown
    // The transmitter panel's text of a condition (-1 the condition as a whole); none without a panel.
    std::function<std::string(int32_t)> SensText;

    // --- what the controls show ---
    struct TModeGroup {
        bool Visible = false;
        bool Enabled = false;
        std::string CaptionKey;  // empty: no caption
        bool ModeVisible = true;  // the buttons choose the mode: no ON mode shown
        int Mode = -1;            // -1 none selected
        bool DimmTimeVisible = false;
        int32_t DimmTime = -1, NormalTime = -1, LowTime = -1;  // item data, -1 none
        TLinkFlagBox NewLevel;
        std::string NewLevelKey;
    };
    struct TLevelGroup {
        bool Visible = false;
        bool LightVisible = false, LightEnabled = false;
        bool InitVisible = false, InitEnabled = false;
        bool SourceVisible = false;
        TLinkFlagBox SaveBox;
    };

    std::array<bool, kItems> ItemAvailable{};
    std::array<bool, kItems> ItemEnabled{};
    int Selected = -1;  // selected action item, -1 none
    TModeGroup On, Off;
    bool CommandsVisible = false;
    std::array<bool, 5> Commands{};  // automatic, off, low, normal, dimm
    TLevelGroup Level;
    bool PirListsVisible = false;
    int PirAction = -1, Offset = -1;
    bool OKEnabled = false;

    // A special group (ON, and OFF for 0x7A): boxes of bits 7, 6, 5 and 4, PIR and offset lists.
    struct TSpecialGroup {
        bool Visible = false;
        std::string TitleKey;  // a second part of the title after " - "; empty: the group's name alone
        std::array<TLinkFlagBox, 4> Boxes{};
        int PirAction = -1, Offset = -1;
    };
    TSpecialGroup SpecialOn, SpecialOff;
    // Mode change: list data of the mode (0..5), dimm (j shl 8), normal (j shl 6) and low (j shl 4) time.
    bool ModeChangeVisible = false;
    int32_t ModeChangeMode = -1, ModeChangeDimm = -1, ModeChangeHigh = -1, ModeChangeLow = -1;
    // Condition filter: items 0 (always) and 16..31; the label red when only the filter asks for it.
    bool FilterVisible = false;
    bool FilterRed = false;
    std::vector<ComboListItem> FilterItems;
    // Write configuration: the parameter and value lists, the chosen value's item, the "apply" box.
    bool WriteCfgVisible = false;
    bool WriteCfgEnabled = false;
    std::vector<ComboListItem> ParamItems;
    TRegliWriteCfgValues Values;
    int ValuesVersion = 0;  // counts rebuilds of the value list
    int ValueIndex = -1;
    TLinkFlagBox ApplyBox;

    TLinkEditorFlags Flags;
    std::array<TLinkFlagBox, kOutputs> Outputs{};
    std::array<std::string, kOutputs> OutputNames{};
    std::array<int32_t, kOutputs> OutputIndex{};

    // Items of the time lists and the initial-level list.
    std::vector<ComboListItem> TimeItems;
    std::vector<ComboListItem> LevelItems;

private:
    int32_t Param() const;
    bool RowApplies(int row) const;
    bool SecondGeneration() const { return !Regli1Mode && Regli2Used; }
    // Whether byte 10 carries the output level (a dimm mode with the link's level) or the light level.
    bool ByteTenIsDOSV() const;
    void Decode();
    void UpdateActions();
    void ControlUpdate();
    void ModeGroup(TModeGroup& g, bool on, int32_t P);
    void SpecialUpdate(int32_t P);
    TRegliWriteCfgContext WriteCfgContext() const;
    void WriteSpecial(int32_t fnc, bool G, int32_t& d);
    bool controlUpdating_ = false;
    uint32_t valuesKey_ = 0xFFFFFFFFu;  // the key and transmitter the value list was built for
    int32_t valuesSensInputType_ = 0;
};
