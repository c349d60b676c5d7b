#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/devices/lightreg/luvo_link_model.h"
#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_sens_set.h"

class TTOLKElement;
class TTOLKTxRec;

// The link editor of the regulator object of a first-generation presence and light sensor
// without its controls: the shadow of the record, the action table with the radio firmware each
// row needs, the rules of the parameter area, what the controls show and the bytes OK writes.
// The dialog shows the view fields and calls the handlers; it decides nothing itself.
class TLuvoRegliSensModel final : public TLuvoLinkModel {
public:
    // Param bits of the table: which groups and fields a function uses.
    static constexpr int32_t kOn = 0x001;          // the ON action applies
    static constexpr int32_t kOff = 0x002;         // the OFF action applies
    static constexpr int32_t kSaveBox = 0x004;     // the level-rewrite box applies
    static constexpr int32_t kLightValue = 0x008;  // the transmitter sends an illuminance
    static constexpr int32_t kDirect = 0x010;      // the transmitter sends the output level
    static constexpr int32_t kUni = 0x020;         // one universal action
    static constexpr int32_t kOnOff = 0x040;       // on, off and otherwise
    static constexpr int32_t kCommands = 0x080;    // the transmitter's buttons choose the modes
    static constexpr int32_t kDimm = 0x100;        // both actions dimm with the link's level
    static constexpr int32_t kSpecial = 0x200;     // special requests

    static constexpr int kItems = 12;
    static constexpr int kModes = 6;  // 0 no effect, 1 automatic, 2 off, 3 low, 4 normal, 5 dimm
    static constexpr int kTimeActions = 4;  // 0 no effect, 1 reset, 2 configured, 3 new time
    static constexpr int kNewTime = 3;
    static constexpr int32_t kFirmwareDimm = 262;     // radio firmware of 0x77 and 0x78
    static constexpr int32_t kFirmwareSpecial = 512;  // radio firmware of 0x79

    // The table in search order, and the radio firmware a row needs.
    static const std::array<TSensSet, kItems>& Actions();
    static int32_t NeededVerzeMaster(int row);
    // The row an action item shows, -1 for none.
    static int RowOfItem(int item);
    // The caption key of an item ("ObjRegli/TxFnc/TxFnc" and the function code in hex).
    static std::string ItemCaptionKey(int item);

    // Opening: versions, the output, the shadow, the remembered choices, the selected action.
    void Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    void ActionGroupClick(int item);

    // Parameter changes of the ON (on = true) or OFF group and the rest; each ends with the
    // refresh of the view.
    void ModeChange(bool on, int mode);
    void NormalTimeChange(bool on, int action);
    void LowTimeChange(bool on, int action);
    void NewLevelChange(bool on, bool checked);
    void SaveBoxChange(bool checked);
    void LevelSourceChange(bool useLCV);
    void SpecialBoxChange(int bit, bool checked);

    // The four typed values.
    enum class TEdit { NormalTime, LowTime, Light, InitLevel };
    void Spin(TEdit edit, bool up);
    // A typed text: taken, kept at the nearest value the byte holds and said, or no number or
    // time (the byte unchanged). A disabled edit takes nothing.
    TTypedOutcome Take(TEdit edit, std::string_view text);

    bool CanApply() const;
    // Writes bytes 3 and 7-15 of the record's 16 data bytes; false (nothing written) when the
    // choice is not valid.
    bool Write(uint8_t* data);

    // --- fields of the dialog ---
    int CurSensSet = -1;  // row of the action table, -1 none
    bool RewriteNotAllowed = false;  // the level-rewrite box's remembered "not allowed"
    bool LightUseLCV = false;        // 0x7E: decode the set value from the received one
    int32_t SpecialBits = 0;         // 0x79: the requests of byte 10
    bool DebugBoxes = false;         // the special boxes of bits 5-0 are shown

    // --- what the controls show ---
    struct TModeGroup {
        bool Visible = true;
        bool Enabled = false;
        bool ModeEnabled = false;
        std::string CaptionKey;  // empty: no caption
        int Mode = -1;           // -1 none selected
        int NormalTime = -1, LowTime = -1;
        TLinkFlagBox NewLevel;
        std::string NewLevelKey;
    };
    std::array<bool, kItems> ItemAvailable{};  // the device's radio firmware offers the row
    std::array<bool, kItems> ItemEnabled{};
    int Selected = -1;  // selected action item, -1 none
    TModeGroup On, Off;
    bool CommandsVisible = false;
    std::array<bool, 5> Commands{};  // automatic, off, low, normal, dimm
    bool SpecialVisible = false;
    std::array<TLinkFlagBox, 8> SpecialBoxes{};  // bits 7 down to 0
    bool LightVisible = true, LightEnabled = false;
    bool InitVisible = true, InitEnabled = false;
    bool SourceVisible = false;
    std::string LightText, InitText;  // empty while the edit is disabled
    TLinkFlagBox SaveBox;
    bool NormalTimeEnabled = false, LowTimeEnabled = false;
    std::string NormalTimeText, LowTimeText;
    bool OKEnabled = false;

private:
    int32_t Param() const;
    bool RowUsable(int row) const;
    bool RowApplies(int row) const;
    int FirstApplyingRow(int item) const;
    void UpdateActions();
    void ControlUpdate() override;
    void OnGroup(int32_t P);
    void OffGroup(int32_t P);
    void Levels(int32_t P);
    int32_t Byte9Action(int32_t fnc) const;
};
