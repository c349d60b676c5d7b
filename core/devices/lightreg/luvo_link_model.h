#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_sens_set.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKTxRec;

// The firmware versions of a first-generation sensor the link editors decide by: the sensor's
// (configuration byte 30) and the radio's (base bytes 14 and 15); both -1 unless both images hold them.
struct TLuvoVersions {
    int32_t VerzeSlave = -1;
    int32_t VerzeMaster = -1;
};
TLuvoVersions LuvoVersions(const TTOLKElement& Prvek);

// Time codes of the first-generation link records (bits 0-6 of a byte, the device time table).
// The text of a code, with one decimal.
std::string LuvoTimeCodeText(int32_t code);
// The first code from `from` on whose time reaches the seconds; 127 when none does.
int32_t LuvoTimeCodeOf(double seconds, int32_t from);

// With the links debug setting on, the user is shown the 16 bytes OK wrote.
void ShowTxRecDebug(const uint8_t* data);
// Takes a typed time into bits 0-6 of a time byte, bit 7 kept: the first code from `from` on
// whose time reaches the seconds. A time shorter than that code's or longer than the longest
// keeps the nearest code and says so; a text that is no time leaves the byte.
TTypedOutcome TakeLuvoTimeCode(std::string_view text, int32_t from, int32_t& byte);

// What both link editors of a first-generation sensor share: the record's shadow, the
// transmitter's report, the firmware versions, the one output object, the link flags, the
// PIR-control and offset switches of byte 9, and bytes 3 and 7 as OK writes them.
class TLuvoLinkModel {
public:
    static constexpr int32_t kInitialSensInputType = 0x7F00FFFF;
    // Sensor firmware from which the PIR-control and offset lists are always shown.
    static constexpr int32_t kSlaveSwitchLists = 66;

    // The output cannot be cleared: the box stays ticked.
    void OutputClick();
    // The switch lists: item 0 no effect, 1 enable, 2 disable.
    void PirActionChange(int item);
    void OffsetChange(int item);

    std::array<int32_t, 16> ShadowTxRec{};
    int32_t SensInputType = kInitialSensInputType;
    int32_t SensBtns = 15;
    int32_t VerzeSlave = -1;
    int32_t VerzeMaster = -1;
    TLinkEditorFlags Flags;
    TLinkFlagBox Output;
    std::string OutputName;
    int32_t OutputIndex = -1;
    bool PirActionVisible = false, OffsetVisible = false;
    int PirAction = 0, Offset = 0;

protected:
    // The first row of the table with the function code, -1 for none.
    static int RowOfFunction(std::span<const TSensSet> rows, int32_t fnc);
    // Opening: the versions, the shadow, the device's object of the output type, the flags.
    void LoadLink(TTOLKElement& Prvek, const TTOLKTxRec& TxRec, int32_t outputType);
    // The transmitter panel's report.
    void ReportSens(int32_t ASensInputType, int32_t ASensBtns);
    // The switch lists from byte 9; older sensors show one only while the record uses it.
    void ShowSwitches();
    bool OutputWritable() const { return Output.Checked && OutputIndex >= 0 && OutputIndex < 8; }
    // Bytes 3 (flags of enabled boxes only) and 7 (the output's bit).
    void WriteFlagsAndOutput(uint8_t* data) const;
    // The editor's refresh after a change.
    virtual void ControlUpdate() = 0;
    ~TLuvoLinkModel() = default;
};
