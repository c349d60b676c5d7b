#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"
#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_sens_set.h"

class TTOLKElement;
class TTOLKTxRec;

// Param bits of the PIR link functions: which options and times a function uses.
enum : int32_t {
    pspPirLight = 0x001,   // the PIR-light option is offered (byte 10 bit 0)
    pspLongOff = 0x002,    // the long-off option is offered (byte 10 bit 1)
    pspTimer = 0x004,      // the PIR timer is used (byte 11)
    pspOffLock = 0x008,    // the motion-suppression time after OFF is offered (byte 10 bits 7-2)
    pspActionMask = 0x0F0, // the action code of byte 9's high nibble
    pspLedTest = 0x100,    // the LED test instead of the timer
};

// The link editor of a presence (PIR) output without its controls: the shadow of the link
// record, the action table with its rules, the remembered option values, what the controls show
// and the bytes OK writes. The dialog shows the view fields and calls the handlers.
class TLuvo2SensModel {
public:
    static constexpr int kItems = 5;  // EXCITE, OFF, TIMER, ADDTIMER, PIRLED
    static constexpr int kLedItem = 4;
    static constexpr int32_t kInitialSensInputType = 0x7F00FFFF;
    static constexpr int32_t kDefaultPirTime = 75;
    static constexpr int32_t kDefaultLedPattern = 0x19800F;
    static constexpr int32_t kFirmwareLedTest = 514;

    static const std::vector<TSensSet>& Actions();

    // Show: versions, capabilities, the lists, the output, the shadow and remembered values
    // decoded from the record, and the selected action.
    void Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    void ActionGroupClick(int item);
    // The output cannot be cleared: the box stays ticked.
    void OutputClick(bool checked);

    // Parameter changes; each ends with the control update.
    void LedTimeChange(int32_t seconds);
    void LedPatternChange(int32_t pattern);
    void PirLightChange(bool checked);
    void LongOffChange(bool checked);
    void PirActionChange(int item);
    void OffsetChange(int item);
    void PirTimeChange(int32_t code);
    void OffTimeChange(int32_t code);

    bool CanApply() const;
    // Writes bytes 3 and 7-15 of the record's 16 data bytes; false (nothing written) when the
    // choice is not valid.
    bool Write(uint8_t* data);

    // --- fields of the dialog ---
    int CurSensSet = -1;  // row of the action table, -1 none
    std::array<int32_t, 16> ShadowTxRec{};
    int32_t SensInputType = kInitialSensInputType;
    int32_t SensBtns = 15;
    int32_t VerzeSlave = 0;
    int32_t VerzeMaster = 0;
    uint32_t DeviceFeatures = 0;
    // Remembered values: what an action that uses the field starts with.
    bool RememberedPirLight = false;
    bool RememberedLongOff = false;
    int32_t RememberedPirTime = kDefaultPirTime;
    int32_t RememberedOffTime = 0;
    int32_t LedTime = 0;  // seconds, 0 off, 0xFFFF for ever
    int32_t LedPattern = kDefaultLedPattern;

    // --- what the controls show ---
    std::array<bool, kItems> ItemAvailable{};
    std::array<bool, kItems> ItemEnabled{};
    int Selected = -1;  // selected action item, -1 none
    std::string TimeCaptionKey;
    bool LedVisible = false;
    bool PirTimeVisible = true, PirTimeEnabled = false;
    int32_t PirTime = -1;  // list data, -1 none
    bool OffTimeVisible = false;
    int32_t OffTime = -1;
    TLinkFlagBox PirLightBox, LongOffBox;
    bool PirActionVisible = false, OffsetVisible = false;
    int PirAction = 0, Offset = 0;
    bool OKEnabled = false;

    TLinkEditorFlags Flags;
    TLinkFlagBox Output;
    std::string OutputName;
    int32_t PirIndex = -1;

    // Items of the lists: data is the time code, the LED time in seconds, the LED pattern.
    std::vector<ComboListItem> PirTimeItems, OffTimeItems, LedTimeItems, LedPatternItems;

private:
    int32_t Param() const;
    bool Has(uint32_t feature) const { return (DeviceFeatures & feature) != 0; }
    bool RowApplies(int row) const;
    int FirstApplyingRow(int item) const;
    void UpdateActions();
    void ControlUpdate();
};
