/*
 * Holds the state behind a link editor as a copy of the 16 record bytes, widened to ints. LoadLink
 * has to run first: it fills that copy and derives the output box and link flags from it.
 * ShowSwitches then turns byte 9 into list positions, while the change handlers edit the copy and
 * end in ControlUpdate, which the derived editor supplies. WriteFlagsAndOutput puts only bytes 3
 * and 7 into the caller's buffer.
 */
#include "core/devices/lightreg/luvo_link_model.h"

#include <algorithm>
#include <vector>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"

namespace {

constexpr size_t kSlaveVersionByte = 30;
constexpr size_t kMasterVersionHigh = 14;
constexpr size_t kMasterVersionLow = 15;
constexpr int32_t kTimeCodeMax = 127;

}  // namespace

TLuvoVersions LuvoVersions(const TTOLKElement& Prvek) {
    const std::vector<uint8_t>& base = Prvek.MemBase.Mem;
    const std::vector<uint8_t>& config = Prvek.MemConfig.Mem;
    if (base.size() <= kMasterVersionLow || config.size() <= kSlaveVersionByte) return {};
    // The radio's version is stored high byte first: bytes 1 and 4 give 260.
    return {config[kSlaveVersionByte], base[kMasterVersionHigh] * 256 + base[kMasterVersionLow]};
}

std::string LuvoTimeCodeText(int32_t code) {
    return SecondsToTimeText(TimeTableTenths(code & kTimeCodeMax) / 10.0, 1, false);
}

int32_t LuvoTimeCodeOf(double seconds, int32_t from) {
    // A negative start searches from 0; one above 127 skips the loop and yields 127.
    for (int32_t code = std::max(from, 0); code <= kTimeCodeMax; ++code)
        if (!(TimeTableTenths(code) / 10.0 < seconds)) return code;
    return kTimeCodeMax;
}

void ShowTxRecDebug(const uint8_t* data) {
    // Data that is not null must hold at least 16 bytes, as no length is passed.
    if (!data || GetVazbyDebug() == 0) return;
    std::string text = "TxRec[]= ";
    for (int i = 0; i < 16; ++i) text += IntToHexStrAnsi(data[i], 2) + " ";
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, "", MB_OK));
}

TTypedOutcome TakeLuvoTimeCode(std::string_view text, int32_t from, int32_t& byte) {
    double seconds = 0;
    if (!TextToSeconds(text, seconds)) return TypedNotRead(text, true);
    // Clamped here so that the limits named in the message match where the search starts.
    const int32_t first = std::clamp(from, 0, kTimeCodeMax);
    const int32_t code = LuvoTimeCodeOf(seconds, first);
    // Bit 7 survives: 0x85 with code 10 becomes 0x8A.
    byte = (byte & 0x80) | code;
    // Between two codes the longer one is taken as typed; beyond both ends the nearest is kept.
    if (seconds < TimeTableTenths(first) / 10.0 || seconds > TimeTableTenths(kTimeCodeMax) / 10.0)
        return TypedKept(text, LuvoTimeCodeText(first), LuvoTimeCodeText(kTimeCodeMax), LuvoTimeCodeText(code));
    return {};
}

int TLuvoLinkModel::RowOfFunction(std::span<const TSensSet> rows, int32_t fnc) {
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].FNC == fnc) return static_cast<int>(r);
    return -1;
}

void TLuvoLinkModel::LoadLink(TTOLKElement& Prvek, const TTOLKTxRec& TxRec, int32_t outputType) {
    const TLuvoVersions versions = LuvoVersions(Prvek);
    VerzeSlave = versions.VerzeSlave;
    VerzeMaster = versions.VerzeMaster;

    // A missing or short record leaves all zeros, so the output box starts unticked.
    ShadowTxRec.fill(0);
    const uint8_t* d = TxRec.Data();
    if (d && TxRec.Length() >= 16)
        for (size_t i = 0; i < ShadowTxRec.size(); ++i) ShadowTxRec[i] = d[i];

    OutputIndex = -1;
    OutputName.clear();
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next())
        if (o->ObjType == outputType) {
            OutputIndex = o->Index;
            OutputName = Prvek.Nazev(o->Index, true, false, false);
            break;
        }
    // Byte 7 is a bit mask by object index: index 2 is ticked by 0x04. The range test also keeps
    // the -1 of a missing object out of the shift.
    Output = {OutputIndex >= 0 && OutputIndex < 8 && ((ShadowTxRec[7] >> OutputIndex) & 1) != 0, true,
              OutputIndex >= 0};
    Flags.Load(static_cast<uint8_t>(ShadowTxRec[3]));
    SensInputType = kInitialSensInputType;
    SensBtns = 15;
}

void TLuvoLinkModel::ReportSens(int32_t ASensInputType, int32_t ASensBtns) {
    SensInputType = ASensInputType;
    SensBtns = ASensBtns;
    Flags.SensSupport(SensInputType);
}

void TLuvoLinkModel::ShowSwitches() {
    // Both bits set (12) matches neither case and shows as item 0; the byte itself stays as it is.
    const int32_t pir = ShadowTxRec[9] & 0x0C;
    PirAction = pir == 4 ? 1 : pir == 8 ? 2 : 0;
    const int32_t offset = ShadowTxRec[9] & 0x03;
    Offset = offset == 1 ? 1 : offset == 2 ? 2 : 0;
    PirActionVisible = VerzeSlave > kSlaveSwitchLists || PirAction != 0;
    OffsetVisible = VerzeSlave > kSlaveSwitchLists || Offset != 0;
}

void TLuvoLinkModel::OutputClick() {
    Output.Checked = true;
    ControlUpdate();
}

void TLuvoLinkModel::PirActionChange(int item) {
    if (item < 0 || item > 2) return;
    // Only bits 2 and 3 change: 0x05 with item 2 becomes 0x09.
    ShadowTxRec[9] = (ShadowTxRec[9] & 0xF3) | (item == 1 ? 4 : item == 2 ? 8 : 0);
    ControlUpdate();
}

void TLuvoLinkModel::OffsetChange(int item) {
    if (item < 0 || item > 2) return;
    // Here the item number equals the stored bits, so it needs no mapping.
    ShadowTxRec[9] = (ShadowTxRec[9] & 0xFC) | item;
    ControlUpdate();
}

void TLuvoLinkModel::WriteFlagsAndOutput(uint8_t* data) const {
    data[3] = Flags.Store(data[3], TLinkFlagWrite::ClearDisabled);
    // The whole byte is replaced, so bits of other outputs are dropped; an unticked or missing
    // output writes 0.
    data[7] = static_cast<uint8_t>(OutputWritable() ? 1u << OutputIndex : 0u);
}
