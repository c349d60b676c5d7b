// Link-condition texts: the transmitter half of a link record (bytes 0-6) as one line.
#include <bit>
#include <string>

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/setup/analog_threshold.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Builds one display line from bytes 0-6 of a link record. DejVstupPopis first matches the record
// against the channel, then splits bytes 4-6 into a Condition and hands it to the wording function
// for the channel's message-type group. There the high nibble of byte 4 chooses the wording, while
// the low nibble gives state items or part of a threshold, depending on the group. An empty result
// means there is nothing to describe; the collision text means that the channel, its display code
// and the record disagree about the group.
const char kCollision[] = "!!!Kolize!!!Collision!!!";
// Marks an inverted condition in the texts.
const char kInversionMark[] = "\x12 ";

// The condition bytes of a link record.
struct Condition {
    uint32_t H = 0;  // kind: high nibble of byte 4, in place
    uint32_t L = 0;  // low nibble of byte 4
    uint32_t b5 = 0;
    uint32_t b6 = 0;
};

// Byte 5 is the high byte: b5 = 0x12 and b6 = 0x34 give "[#1234] ". Without a group code mode the
// result is empty, so callers can prepend it unconditionally.
std::string GroupCodePrefix(const Condition& c, int32_t aSensType) {
    if (SensGroupCodeMode(aSensType) == 0) return {};
    return "[#" + IntToHexStrAnsi(c.b5 * 256 + c.b6, 4) + "] ";
}

// Only groups 1 and 3 show a group code here. An unknown kind still returns that prefix, without a
// mask.
std::string ButtonCondition(int32_t T, const Condition& c, int32_t aSensType, const std::string& path) {
    std::string text = (T == 1 || T == 3) ? GroupCodePrefix(c, aSensType) : std::string();
    const std::string mask = TUniSensGrafika::BSBtMaskDesc(aSensType, static_cast<int32_t>(c.L), path);
    switch (c.H) {
    case 0x00: return text + mask;
    case 0x10: return text + kInversionMark + mask;
    case 0x20: return text + SensText(path, "BS/When") + " " + mask;
    default: return text;
    }
}

std::string PercentCondition(int32_t T, const Condition& c, int32_t aSensType, const std::string& path) {
    const std::string prefix = T == 7 ? GroupCodePrefix(c, aSensType) : std::string();
    const std::string state = (aSensType & kSensStateCaption) ? SensText(path, "P0/State") + ": " : std::string();
    const uint32_t S = SensStateSet(c.L, aSensType);
    switch (c.H) {
    case 0x00:
        // Bits 2-3 of the low nibble decide whether byte 5 is shown, bits 0-1 whether byte 6 is.
        // An unused half becomes a dash, so L = 8 shows byte 5 and then "-".
        return prefix + SensText(path, "P0/Convert2") + ((c.L & 0xC) ? " (" + HalfPercent(c.b5) + "; " : " (-; ") +
               ((c.L & 3) ? HalfPercent(c.b6) + ")" : "-)");
    case 0x40: return prefix + state + SensStateList(S, TSensListKind::Plain, "P0/", path);
    case 0x50: return prefix + state + kInversionMark + SensStateList(S, TSensListKind::OffFirst, "P0/", path);
    case 0x60:
        return prefix + state + LngTextAlt(nullptr, path + "P0/When", "Base/Sens/BS/When") + " " +
               SensStateList(S, TSensListKind::When, "P0/", path);
    // This kind names the second value before the first; the default branch uses the opposite
    // order.
    case 0xC0: return prefix + SensText(path, "P0/SecondVal") + "," + SensText(path, "P0/FirstVal");
    case 0x10:
    case 0x20:
    case 0x30:
    case 0x70: return prefix;
    default: return prefix + SensText(path, "P0/FirstVal") + "," + SensText(path, "P0/SecondVal");
    }
}

// State kinds return at once. Comparison kinds only set the wording and go on to the shared
// threshold code below the switch.
std::string AnalogCondition(const Condition& c, int32_t aSensType, const std::string& path) {
    const uint32_t S = SensStateSet(c.L, aSensType);
    std::string text;
    switch (c.H) {
    case 0x00: return SensText(path, "AV/Value");
    case 0x40: return SensStateList(S, TSensListKind::Plain, "AV/", path);
    case 0x50: return SensStateList(S, TSensListKind::OffFirst, "AV/", path);
    case 0x60:
        return LngTextAlt(nullptr, path + "AV/When", "Base/Sens/BS/When") + " " +
               SensStateList(S, TSensListKind::When, "AV/", path);
    case 0x80:
    case 0xC0: text = SensText(path, "AV/ConvBoxMax"); break;
    case 0x90:
    case 0xD0: text = SensText(path, "AV/ConvBoxMin"); break;
    case 0xA0:
    case 0xE0: text = SensText(path, "AV/ConvBoxIs"); break;
    case 0xB0:
    case 0xF0: text = SensText(path, "AV/ConvBoxIsnt"); break;
    default: return {};
    }
    // The threshold is spread over the low nibble and both bytes, so L holds no state items for
    // these kinds. Group 5 prints it as an integer, group 6 as a real number.
    const int32_t code = ThresholdCodeOf(c.L, c.b5, c.b6);
    if (SensGroupNibble(aSensType) == 5) return text + " " + std::to_string(IntThresholdValue(code));
    return text + " " + FloatToAutoStr(RealThresholdValue(code));
}

std::string DataCondition(TTOLKObject* Kanal, const Condition& c, int32_t aSensType, const std::string& path) {
    const int32_t group = SensGroupOf(aSensType);
    const auto byteBits = static_cast<int32_t>(c.b5 & 0x3F);
    // GetDataName's byte number is byte 5 as it stands for group 9, but one higher for group 14: a
    // stored 3 becomes 3 or 4.
    const int32_t I = group == 9 ? byteBits : group == 14 ? byteBits + 1 : 0;
    auto name = [&](int32_t index) { return TUniSensGrafika::GetDataName(index, 1, Kanal, aSensType, path); };
    switch (c.H) {
    case 0xF0: return SensText(path, "DATA/Sens0");
    case 0x00:
    case 0x10: return SensText(path, "DATA/Sens1") + " " + name(I) + " (" + std::to_string(c.b6) + ")";
    case 0x20:
    case 0x30:
        // A single tested bit is named by byte * 256 + bit number: I = 2 with b6 = 0x08 asks for
        // 515. A zero mask has no single bit and takes the mask wording below.
        if (std::has_single_bit(c.b6))
            return SensText(path, "DATA/Sens2One") + " " + name(I * 256 + std::countr_zero(c.b6));
        return SensText(path, "DATA/Sens2More") + " " + name(I) + " (" +
               TUniSensGrafika::BitMaskToString(static_cast<int32_t>(c.b6), "1", "x") + ")";
    default: return "?";
    }
}

}  // namespace

std::string TUniSensGrafika::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                           const std::string& aLngPath) {
    // A record without its transmitter half counts as no record.
    if (!Kanal || !ATxRec || !ATxRec->Data() || ATxRec->Length() < 7) return {};
    auto byte = [ATxRec](int32_t index) { return ATxRec->GetRecData(index, 0xFF); };
    const auto recordID = static_cast<int32_t>(byte(0) << 16 | byte(1) << 8 | byte(2));
    if (recordID != Kanal->ID) return {};
    const int32_t T = Kanal->DejTyp(false);
    // These two types must leave before the group comparisons, which would otherwise report them
    // as collisions.
    if (T == 15 || T == -1) return {};
    // Only the low byte of the display code is the group; its higher bits hold options and must
    // not count as a difference.
    if (((T ^ aSensType) & 0xFF) != 0) return kCollision;
    if (T != static_cast<int32_t>(byte(3) & 0x0F)) return kCollision;
    // The high nibble stays in place, so byte 4 = 0x5A gives H = 0x50 and L = 0x0A.
    const Condition c{byte(4) & 0xF0, byte(4) & 0x0F, byte(5), byte(6)};
    switch (T) {
    case 0:
    case 1:
    case 2:
    case 3: return ButtonCondition(T, c, aSensType, aLngPath);
    case 4:
    case 7: return PercentCondition(T, c, aSensType, aLngPath);
    case 5:
    case 6: return AnalogCondition(c, aSensType, aLngPath);
    case 9:
    case 14: return DataCondition(Kanal, c, aSensType, aLngPath);
    default: return {};
    }
}
