#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/lightreg/luvo_link_model.h"
#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_sens_set.h"

class TTOLKElement;
class TTOLKTxRec;

// The link editor of the PIR object of a first-generation presence and light sensor without its
// controls: the shadow of the record, the action table with its rules, the remembered option
// values, what the controls show and the bytes OK writes. The dialog shows the view fields and
// calls the handlers.
class TLuvoSensModel final : public TLuvoLinkModel {
public:
    // Param bits of the table: which options a function uses.
    static constexpr int32_t kPirLight = 0x01;  // the light condition (byte 10 bit 0)
    static constexpr int32_t kLongOff = 0x02;   // long off (byte 10 bit 1)
    static constexpr int32_t kTime = 0x04;      // the time (byte 11)
    static constexpr int32_t kAddedTime = 0xF0; // the marker whose time is an added time

    static constexpr int kItems = 4;  // EXCITE, OFF, TIMER, ADDTIMER
    static constexpr int32_t kDefaultTime = 75;  // 900 s
    static constexpr int32_t kTimeMin = 5;
    static constexpr int32_t kTimeMax = 127;

    static const std::vector<TSensSet>& Actions();

    // Opening: versions, the output, the shadow and remembered values, the selected action.
    void Prepare(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    void ActionGroupClick(int item);

    // Parameter changes; each ends with the refresh of the view.
    void PirLightChange(bool checked);
    void LongOffChange(bool checked);
    void TimeSpin(bool up);
    // A typed time, while the time applies: taken, kept at the nearest code (5..127) and said,
    // or no time (the byte unchanged).
    TTypedOutcome TakeTime(std::string_view text);

    bool CanApply() const;
    // Writes bytes 3 and 7-15 of the record's 16 data bytes; false (nothing written) when the
    // choice is not valid.
    bool Write(uint8_t* data);

    // --- fields of the dialog ---
    int CurSensSet = -1;  // row of the action table, -1 none
    bool RememberedPirLight = false;
    bool RememberedLongOff = false;
    int32_t RememberedTime = kDefaultTime;

    // --- what the controls show ---
    std::array<bool, kItems> ItemEnabled{};
    int Selected = -1;  // selected action item, -1 none
    std::string TimeCaptionKey;
    bool TimeEnabled = false;
    std::string TimeText;  // empty while the time does not apply
    TLinkFlagBox PirLightBox, LongOffBox;
    bool OKEnabled = false;

private:
    int32_t Param() const;
    bool RowApplies(int row) const;
    int FirstApplyingRow(int item) const;
    void UpdateActions();
    void ControlUpdate() override;
};
