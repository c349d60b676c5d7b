#pragma once
#include <array>
#include <cstdint>

#include "core/setup/link_editor_sens_set.h"

// Param bits of the data node's link actions: which record fields an action uses.
inline constexpr int32_t kDatixParamVariable = 0x001;   // variable index in byte 15
inline constexpr int32_t kDatixParamConstant = 0x002;   // a constant typed in the value edit
inline constexpr int32_t kDatixParamValueSel = 0x004;   // value size and selector in bytes 13-14
inline constexpr int32_t kDatixParamOneMsg = 0x008;     // one message
inline constexpr int32_t kDatixParamOnOff = 0x010;      // on and off messages
inline constexpr int32_t kDatixParamShortHold = 0x020;  // short and hold messages
inline constexpr int32_t kDatixParamHold = 0x040;       // hold and after-hold messages, short option
inline constexpr int32_t kDatixParamOnOffShort = 0x080; // on and off messages, short option
inline constexpr int32_t kDatixParamStop = 0x100;       // the off list offers to stop the on message
inline constexpr int32_t kDatixParamDelay = 0x200;      // send delay
inline constexpr int32_t kDatixParamRepeat = 0x400;     // repeat count and repeat time
// Actions with a second message list.
inline constexpr int32_t kDatixParamSecondMsg =
    kDatixParamOnOff | kDatixParamShortHold | kDatixParamHold | kDatixParamOnOffShort;
// Actions with the short-message flags in bit 7 of bytes 9 and 13.
inline constexpr int32_t kDatixParamShortFlags = kDatixParamHold | kDatixParamOnOffShort;

// The actions of a link on the data channel, in the order the dialog searches them.
inline constexpr int kDatixSensSetCount = 16;
inline constexpr int kDatixSensItems = 11;  // radio rows 0..10
const std::array<TSensSet, kDatixSensSetCount>& DatixSensSets();

// The first action of a function code; null when the table has none.
const TSensSet* DatixSensSetOfFnc(uint8_t fnc);
// Whether an action applies to the transmitter's reported input type (the whole word).
inline bool DatixSensSetApplies(const TSensSet& set, int32_t sensInputType) {
    return (set.SITMask & sensInputType) != 0;
}
// The first action of a radio row that applies to the input type; null when none does.
const TSensSet* DatixSensSetOfItem(int32_t item, int32_t sensInputType);

// The input type a transmitter panel reports, as the actions read it: the transmitter with
// ID $040000 counts as input kind $10 whatever its panel says of kinds 0-3.
inline constexpr int32_t kDatixSpecialSensId = 0x040000;
int32_t DatixSensInputType(int32_t reported, int32_t transmitterId);

// Byte 15 of the record: variable index and operation.
inline constexpr int32_t kDatixOpSet = 0;
inline constexpr int32_t kDatixOpInit = 64;
inline constexpr int32_t kDatixOpSub = 128;
inline constexpr int32_t kDatixOpAdd = 192;
inline constexpr int32_t kDatixMaxVarSet = 63;    // set and initialise keep bits 0-5
inline constexpr int32_t kDatixMaxVarStep = 31;   // subtract, add and actions without a constant: bits 0-4
int32_t DatixByte15Var(uint8_t b15);
int32_t DatixByte15Op(uint8_t b15);
bool DatixByte15Rotate(uint8_t b15);
// Byte 15 of a variable with an operation (rotate only for subtract and add).
uint8_t DatixByte15(int32_t var, int32_t op, bool rotate);
