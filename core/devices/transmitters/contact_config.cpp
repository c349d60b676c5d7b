/*
 * Decodes the packed configuration of one contact input, changes single fields of it and packs it
 * again, either into a configuration block or into an integer tag. Data comes in from an object's
 * bytes, a block or a tag and stays in Cfg0123, Cfg45 and St0123, while CfgLevel limits the
 * choices and the period range. CopyAndCreateTag works on a copy of another record and passes menu
 * choices through ApplyGroupChoice to the setters. The mode decides how event type and pairing are
 * read, and changing it resets both, so it has to be set before them.
 */
#include "core/devices/transmitters/contact_config.h"

#include <vector>

#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/text_helpers.h"

namespace {

// Four bytes from `first` on, most significant first; 0 when the bytes are too few.
uint32_t Word32At(const std::vector<uint8_t>& bytes, size_t first) {
    if (bytes.size() < first + 4) return 0;
    return (uint32_t{bytes[first]} << 24) | (uint32_t{bytes[first + 1]} << 16) | (uint32_t{bytes[first + 2]} << 8) |
           bytes[first + 3];
}

int32_t Word16At(const std::vector<uint8_t>& bytes, size_t first) {
    if (bytes.size() < first + 2) return 0;
    return (bytes[first] << 8) | bytes[first + 1];
}

// Bits 16-17: a pure share source has SRC without DST.
bool IsPureShareSource(uint32_t cfg) { return ((cfg >> 16) & 3) == 2; }

// The smallest mask here is 0x8000, well above the group codes below 0x1000, so CopyAndCreateTag
// can take both kinds of number in one argument.
constexpr uint32_t kFlagChoices[] = {TTOLKContactConfig::kNeg, TTOLKContactConfig::kRepeatTx,
                                     TTOLKContactConfig::kAck, TTOLKContactConfig::kTxEn};

// Whether the level of the record allows a choice: 0 none needed, 1 advanced, 2 developer.
bool Allowed(const TTOLKContactConfig& c, int right) { return right == 0 || (right == 1 ? c.isAdv() : c.isDev()); }

// One option of a choice table: the value it sets and the right it needs; value -1: not offered.
struct TChoice {
    int32_t value;
    int right;
};
// The mark is -1 because 0 is a real value in the choice tables.
constexpr TChoice kNone{-1, 0};

// Group 2: input types by mode.
constexpr TChoice kInputTypeChoices[4][4] = {
    {{2, 0}, {6, 0}, kNone, kNone},  // M2
    {{0, 0}, kNone, kNone, kNone},   // M1
    {{0, 0}, {4, 0}, {2, 0}, {6, 0}},  // M3
    {{0, 0}, {4, 0}, {2, 0}, {6, 0}},  // M4
};

// Group 3: event types by InputTypeMode.
constexpr TChoice kEventChoices[8][4] = {
    {{0, 0}, {1, 1}, {2, 1}, kNone},  // M1 one contact
    {{0, 0}, {1, 0}, kNone, kNone},   // M1 two contacts
    {{0, 0}, {3, 1}, {6, 1}, {7, 1}},  // M2 one button
    {{0, 0}, {3, 1}, {6, 1}, {7, 1}},  // M2 two buttons
    {{0, 0}, {1, 1}, {2, 1}, kNone},  // M3/M4 one contact
    {{0, 0}, {1, 1}, kNone, kNone},   // M3/M4 two contacts
    {{6, 0}, {7, 0}, kNone, kNone},   // M3/M4 one button
    {{6, 0}, {7, 0}, kNone, kNone},   // M3/M4 two buttons
};

// Group 4: send types of the state modes by option.
constexpr TChoice kSendTypeChoices[4] = {{0, 0}, {2, 0}, {1, 0}, {3, 2}};

// Applies a choice of group 1..4 and option; false when it is not available.
bool ApplyGroupChoice(TTOLKContactConfig& c, int32_t group, int32_t option) {
    // The option is the low nibble of the code and can reach 15, while the choice tables have four
    // columns; this check keeps the indexing below in range.
    if (option > 3) return false;
    switch (group) {
    case 1: {
        const int right = option == 2 ? 1 : option == 3 ? 2 : 0;
        if (!Allowed(c, right)) return false;
        c.SetTxType(option);
        return true;
    }
    case 2: {
        // Example: mode 0 with option 1 reads 6, a button with two inputs, which sets DST.
        const TChoice choice = kInputTypeChoices[c.TXTYPE()][option];
        if (choice.value < 0) return false;
        // The table values are even, so without ignoreNEG bit 0 of the value would clear NEG each
        // time an input type is chosen.
        c.SetInputType(choice.value, true);
        return true;
    }
    case 3: {
        // The row already depends on mode, kind of input and pairing, so one option number can
        // mean different events: option 1 is event 1 for a mode 1 contact but event 3 for a mode 0
        // button.
        const TChoice choice = kEventChoices[c.InputTypeMode()][option];
        if (choice.value < 0 || !Allowed(c, choice.right)) return false;
        c.SetICSType(choice.value);
        return true;
    }
    case 4: {
        if (c.TXTYPE() == 0 && option != 0) return false;
        // Options 1 and 2 are stored crosswise: option 1 gives send type 2 and option 2 gives send
        // type 1.
        const TChoice choice = kSendTypeChoices[option];
        if (!Allowed(c, choice.right)) return false;
        c.SetSTYPE(choice.value);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

void TTOLKContactConfig::LoadFromObject(const TTOLKObject* aObj, bool autoShareDst) {
    Cfg0123 = 0;
    Cfg45 = 0;
    St0123 = 0;
    if (!aObj) return;
    // Clearing bit 31 keeps this word non-negative as a tag, since InitByTag and SetByTag take a
    // negative tag to be the extension word.
    Cfg0123 = Word32At(aObj->MemConfig, 0) & 0x7FFFFFFF;
    Cfg45 = Word16At(aObj->MemConfig, 4);
    // Passing false ends the recursion after one step, even if the next object is a share source
    // too. Without a next object the record ends up all zero.
    if (autoShareDst && IsPureShareSource(Cfg0123)) LoadFromObject(aObj->Next(), false);
}

bool TTOLKContactConfig::LoadStateFromObject(const TTOLKObject* aObj, bool aCfgLoad) {
    St0123 = 0;
    // This has to run before the state is read, because LoadFromObject resets St0123.
    if (aCfgLoad) LoadFromObject(aObj, false);
    if (aObj) St0123 = Word32At(aObj->MemState, 0);
    return St0123 != 0;
}

bool TTOLKContactConfig::LoadFromShadowObjConfig(std::span<const uint8_t> ShadowConfig) {
    St0123 = 0;
    const std::vector<uint8_t> bytes(ShadowConfig.begin(), ShadowConfig.end());
    // A block of fewer than five bytes decodes to 0 and so reports no share source; one of five or
    // six bytes gives the flags and fields but a zero extension word.
    Cfg0123 = Word32At(bytes, 1) & 0x7FFFFFFF;
    Cfg45 = Word16At(bytes, 5);
    return IsPureShareSource(Cfg0123);
}

bool TTOLKContactConfig::SaveToShadowObjConfig(std::span<uint8_t> ShadowConfig, bool convertToShareSrc) {
    bool result = false;
    if (convertToShareSrc) {
        if (isSHAREDST()) {
            // The conversion changes this record as well as the block, and it also switches T off.
            // A record without DST is written as it is.
            clearBit(kShareDst | kShareSrc | kTxEn);
            setBit(kShareSrc);
        }
    } else {
        // The old flags must be read before they are overwritten below, otherwise a pair that is
        // just being dissolved would go unnoticed. DST alone counts, so both bits set is no
        // destination here.
        const bool oldWasDestination = ShadowConfig.size() > 2 && (ShadowConfig[2] & 3) == 1;
        result = isSHAREDST() || oldWasDestination;
    }
    if (ShadowConfig.size() < 7) return result;
    ShadowConfig[2] = static_cast<uint8_t>(Cfg0123 >> 16);
    ShadowConfig[3] = static_cast<uint8_t>(Cfg0123 >> 8);
    ShadowConfig[4] = static_cast<uint8_t>(Cfg0123);
    ShadowConfig[5] = static_cast<uint8_t>(Cfg45 >> 8);
    ShadowConfig[6] = static_cast<uint8_t>(Cfg45);
    return result;
}

int32_t TTOLKContactConfig::CopyAndCreateTag(const TTOLKContactConfig& srcConfig, int32_t aTypeAndIndex) {
    *this = srcConfig;
    bool available = false;
    if (aTypeAndIndex == 0) {
        available = true;
    } else if (aTypeAndIndex > 0 && aTypeAndIndex < 0x1000) {
        // Example: 0x21 is group 2, option 1. A refused choice returns before any setter runs, so
        // the record is then still a plain copy of the source, including its CfgLevel.
        available = ApplyGroupChoice(*this, aTypeAndIndex >> 4, aTypeAndIndex & 0xF);
    } else {
        for (uint32_t flag : kFlagChoices) {
            if (static_cast<uint32_t>(aTypeAndIndex) != flag) continue;
            // A flag choice toggles, so the tag describes the opposite of the present setting. The
            // value must equal one mask exactly; a combination of masks matches nothing.
            Cfg0123 ^= flag;
            available = true;
        }
    }
    return available ? AsTag(false) : 0;
}

void TTOLKContactConfig::InitByTag(int32_t aTag) {
    // The sign tells which word the tag carries: 0x80001234 sets Cfg45 to 0x1234 and clears
    // Cfg0123. State and level stay as they are.
    if (aTag < 0) {
        Cfg0123 = 0;
        Cfg45 = aTag & 0xFFFF;
    } else {
        Cfg0123 = static_cast<uint32_t>(aTag) & 0x7FFFFFFF;
        Cfg45 = 0;
    }
}

void TTOLKContactConfig::SetByTag(int32_t aTag) {
    if (aTag < 0) {
        Cfg45 = aTag & 0xFFFF;
        return;
    }
    // Unlike InitByTag this replaces only bits 0-22, so the object type and bit 23 of the record
    // survive. The event type tested next is already the new one.
    Cfg0123 = (Cfg0123 & ~0x7FFFFFu) | (static_cast<uint32_t>(aTag) & 0x7FFFFF);
    if (ICSTYPE() < kIcsWithExtension) Cfg45 = 0;
}

int32_t TTOLKContactConfig::AsTag(bool exportCfg45Tag) const {
    if (exportCfg45Tag) return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(Cfg45 & 0xFFFF));
    return static_cast<int32_t>(Cfg0123);
}

bool TTOLKContactConfig::IsEq(const TTOLKContactConfig& srcConfig, uint32_t aCheckMask) const {
    // A mask compares only the chosen bits of Cfg0123 and ignores the extension word. State and
    // level take no part in either comparison.
    if (aCheckMask != 0) return (Cfg0123 & aCheckMask) == (srcConfig.Cfg0123 & aCheckMask);
    return Cfg0123 == srcConfig.Cfg0123 && Cfg45 == srcConfig.Cfg45;
}

void TTOLKContactConfig::setTXPERIOD(int32_t n) {
    Cfg0123 = (Cfg0123 & ~kTxPeriodMask) | (static_cast<uint32_t>(n) & kTxPeriodMask);
}

void TTOLKContactConfig::SetSTYPE(int32_t n) {
    Cfg0123 = (Cfg0123 & ~kSTypeMask) | ((static_cast<uint32_t>(n) & 3) << 10);
}

void TTOLKContactConfig::SetICSType(int32_t n) {
    if (n < 0) return;
    Cfg0123 = (Cfg0123 & ~kIcsTypeMask) | ((static_cast<uint32_t>(n) & 7) << 12);
}

void TTOLKContactConfig::SetTxType(int32_t nTxType) {
    // The start values set T, bit 23 and period 11, and REP too except in mode 0. DST, SRC, send
    // type and event type are not kept, so a mode change drops the pairing.
    static constexpr uint32_t kStart[4] = {0x90000B, 0x94010B, 0x94020B, 0x94030B};
    // Choosing the present mode again must return here, or it would reset the event, send type and
    // period already set.
    if (nTxType < 0 || nTxType > 3 || nTxType == TXTYPE()) return;
    // Keeps NEG, A, bits 21-23 and the object type.
    Cfg0123 = (Cfg0123 & 0xFFE88000) | kStart[nTxType];
}

bool TTOLKContactConfig::SetInputType(int32_t nInputTypeIndex, bool ignoreNEG) {
    const int32_t n = nInputTypeIndex;
    if (!ignoreNEG) {
        if (n & 1) setBit(kNeg);
        else clearBit(kNeg);
    }
    clearBit(kShareSrc);
    if (TXTYPE() == 0) {
        // Mode 0 is a button input by definition, so bit 1 of n is ignored and only a change of
        // pairing is reported. The old DST must be read before it is changed.
        const bool wasDestination = isSHAREDST();
        if (n > 3) setBit(kShareDst);
        else clearBit(kShareDst);
        return wasDestination != (n > 3);
    }
    // Bit 0 is left out of the comparison, so a change of NEG alone gives false and keeps the
    // event type.
    if ((n & 6) == (InputTypeIndex() & 6)) return false;
    if (n > 3) setBit(kShareDst);
    else clearBit(kShareDst);
    // Events from 6 on mark a button, so changing the kind means starting at the first event of
    // the new kind, 6 or 0.
    SetICSType(n & 2 ? 6 : 0);
    return true;
}

int32_t TTOLKContactConfig::InputTypeIndex() const {
    const int32_t mode = TXTYPE();
    // Mode 1 is treated as a contact whatever its event type. Example: mode 2, event 6, NEG and
    // DST give 2 + 1 + 4 = 7.
    int32_t index = (mode == 0 || (mode >= 2 && ICSTypeIsBtn())) ? 2 : 0;
    if (isNEG()) index += 1;
    if (isSHAREDST()) index += 4;
    return index;
}

int32_t TTOLKContactConfig::InputTypeMode() const {
    int32_t mode = 0;
    switch (TXTYPE()) {
    case 0: mode = 2; break;
    case 1: mode = 0; break;
    default: mode = ICSTypeIsBtn() ? 6 : 4; break;
    }
    return mode + (isSHAREDST() ? 1 : 0);
}

int32_t TTOLKContactConfig::ICSTypeIndex(int32_t /*rqImgIndex*/) const {
    const int32_t event = ICSTYPE();
    if (TXTYPE() == 0) {
        switch (event) {
        case 0: return 4;
        case 3: return 5;
        case 6: return 6;
        case 7: return 7;
        default: return -1;
        }
    }
    if (!isSHAREDST()) return event + 8;
    // In a pair, events 1 and 2 share one text index, as do 4 and 5.
    static constexpr int32_t kPairIndex[8] = {16, 17, 17, 18, 19, 19, 20, 21};
    return kPairIndex[event];
}

bool TTOLKContactConfig::RequestAdvMode(bool autoSetAdv) {
    const int32_t mode = TXTYPE();
    // Mode 1 may use send types 1 and 2 on the basic level; in the other modes a non-zero send
    // type already asks for the advanced one.
    const bool request = mode >= 2 || isNEG() || ICSTYPE() > 0 || (STYPE() > 0 && mode != 1) ||
                         (STYPE() == 3 && mode == 1) || Cfg45 != 0;
    if (request && autoSetAdv) CfgLevel |= 1;
    return request;
}

int32_t TTOLKContactConfig::stInputImgIndex() const {
    // Without a state the configuration supplies kind and NEG. Bit 2 is masked off because it
    // means two inputs there but an active input here.
    if (St0123 == 0) return InputTypeIndex() & 3;
    int32_t index = ((St0123 & 0x300) == 0 || (St0123 & 0x4000) != 0) ? 2 : 0;
    if (St0123 & 0x8000) index += 1;
    if (St0123 & 0x10000) index += 4;
    return index;
}

bool TTOLKContactConfig::stObjActive() const {
    // Only the low nibble counts: 20 and 36 both end in 4 and are inactive, while 24 and 40 end in
    // 8 and are active.
    const int32_t low = stObjState() & 0xF;
    return low != 0 && low != 4;
}

std::string TTOLKContactConfig::stObjStateString() const {
    const int32_t state = stObjState();
    switch (TXTYPE()) {
    case 0:
        switch (state) {
        case 36: return " Hold OFF";
        case 40: return " Hold ON";
        case 44: return " Hold ON+OFF";
        default: return {};
        }
    case 1:
    case 2:
        switch (state) {
        case 0: return "init.";
        case 20: return "OFF1";
        case 24: return "ON1";
        case 28: return "ON1+OFF1";
        default: break;
        }
        break;
    default:
        break;
    }
    // Reached by mode 3 and by unlisted states of modes 1 and 2; mode 0 has already returned an
    // empty text for its unlisted states. State 21 shows as "5".
    return std::to_string(state & 0xF);
}

std::string TTOLKContactConfig::stInputString() const { return GetString(1600, stInputImgIndex()); }

uint32_t TTOLKContactConfig::GetNAColor(bool aActive, int32_t nActiveMode) const {
    if (nActiveMode == 0 || nActiveMode == 1) return aActive ? 0x8080FF : 0x80FF80;
    if (nActiveMode == 10) return aActive ? 0x0000FF : 0xC0C0C0;
    return 0xC0C0C0;
}

std::string TTOLKContactConfig::GetTxPeriodString(int32_t /*aMode*/) const {
    if (!isTXEN() || !isREPEATTX()) return {};
    if (STYPE() == 0) return "10 min";
    // One step is 2.56 s, less 0.3 s, cut to whole seconds: period 11 gives (12 * 256 - 30) / 100
    // = 30.
    return "~" + std::to_string(((TXPERIOD() + 1) * 256 - 30) / 100) + " s";
}

TTxPeriodTrack TTOLKContactConfig::TxPeriodToTrackBar(bool checkTXandREP) const {
    TTxPeriodTrack track;
    if (isDev()) {
        track.Min = 3;
        track.Max = 128;
    }
    track.Hint = GetTxPeriodString();
    // With send type 0 the stored period is not shown; the marker rests at the upper end.
    track.Position = STYPE() > 0 ? TXPERIOD() : track.Max;
    track.Result = checkTXandREP ? (isTXEN() && isREPEATTX()) : STYPE() > 0;
    return track;
}

std::string TTOLKContactConfig::GetDbgString(int32_t /*aType*/) const {
    const uint32_t flags = (Cfg0123 >> 16) & 0xFF;
    // IT is the whole nibble of event type and NEG, so event 6 with NEG prints E. The seconds are
    // rounded differently from GetTxPeriodString: period 11 prints 31 here.
    return "Cfg0123,45: " + IntToHexStrAnsi(Cfg0123, 8) + "h " + IntToHexStrAnsi(static_cast<uint32_t>(Cfg45), 4) +
           "h" + " TT=" + std::to_string(TXTYPE()) + " IT=" + IntToHexStrAnsi((Cfg0123 >> 12) & 0xF, 1) +
           " ST=" + std::to_string(STYPE()) + " C1=" + FilterBracketItems(flags, "[DST][SRC][REP][A][T][S][r][E]") +
           " Rep=" + std::to_string(TXPERIOD()) + "x2.56=" + std::to_string(((TXPERIOD() + 1) * 256 + 100) / 100) +
           "s";
}
