/*
 * Fills, edits and words the transmitter half of a link record. The constructor loads the record
 * into the working copy ActTxRecData; TxRecUpdate writes it back to that same record, or has
 * TxRecNew put defaults into a different one. GetSensText splits byte 4 of the copy into a kind
 * nibble and a mask nibble and, with the group taken from SensType, picks a control's text or a
 * mask description. DoSensChange passes SensUniType and SensBtn to the device's handler, so both
 * must be up to date before it is called.
 */
#include "core/setup/uni_sens_grafika.h"

#include <string>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_state_items.h"

namespace {

// Bytes of the transmitter half of a link record.
constexpr int32_t kTxHalfLength = 7;

// The record's bytes when it holds the transmitter half, else null.
uint8_t* TxHalf(TTOLKTxRec* record) {
    if (!record || record->Length() < kTxHalfLength) return nullptr;
    return record->Data();
}

// A new link of the record's device starts from a changed default when the device's first
// object is of type 1.
bool FirstObjectIsType1(const TTOLKTxRec& record) {
    const TTOLKElement* owner = record.Parent();
    return owner && owner->Objects && owner->Objects->ObjType == 1;
}

// Condition bytes 4-6 of a new link on a channel of group T; false for a group without default.
bool DefaultCondition(int32_t T, const TTOLKTxRec& record, int32_t objectID, uint8_t (&c)[3]) {
    c[0] = c[1] = c[2] = 0;
    switch (T) {
    case 0:
        c[0] = objectID == 0x040000 ? 0x08 : 0x0F;
        c[1] = c[2] = 0xFF;
        return true;
    case 2: c[0] = 0x0F; c[1] = c[2] = 0xFF; return true;
    case 1:
    case 3: c[0] = 0x0F; return true;
    // 0x0C is kind nibble 0 with mask 0xC, 0x80 is kind nibble 8 with an empty mask; GetSensText
    // splits the byte the same way.
    case 4: c[0] = FirstObjectIsType1(record) ? 0x0C : 0x80; return true;
    case 5:
    case 6: c[0] = FirstObjectIsType1(record) ? 0x80 : 0x00; return true;
    case 7: c[0] = 0x80; return true;
    case 9:
    case 14: c[0] = c[1] = c[2] = 0xFF; return true;
    // Group 13 has a default that is all zeros; the same bytes with a false result mean that the
    // group has none.
    case 13: return true;
    default: return false;
    }
}

}  // namespace

TUniSensGrafika::TUniSensGrafika(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec, const TSensHost& host)
    : SensObj(ASensObj), TxRec(ATxRec) {
    if (ATxRec)
        for (int32_t i = 0; i < 8; ++i) ActTxRecData[static_cast<size_t>(i)] = static_cast<uint8_t>(ATxRec->GetRecData(i, 0xFF));
    CreateControls(host);
}

std::string TUniSensGrafika::ControlText(TSensControl control) const {
    const TSensControlView& view = Control(control);
    if (view.Kind != TSensControlKind::ComboBox) return view.Caption;
    // A combo box with nothing selected has no text to quote.
    if (view.ItemIndex < 0 || view.ItemIndex >= static_cast<int32_t>(view.Items.size())) return {};
    return view.Items[static_cast<size_t>(view.ItemIndex)].Text;
}

void TUniSensGrafika::UpdateDpiScale(int32_t dotsPerInch) {
    // The scale is a percentage and must be set before ScaleDpi uses it: 96 dpi gives 100, 144 dpi
    // gives 150, which turns 20 and 30 into 30 and 45.
    hDPIscale = dotsPerInch * 100 / 96;
    defDeltaTopBox = ScaleDpi(20);
    defDeltaTopCombo = ScaleDpi(30);
}

int32_t TUniSensGrafika::TxRecNew(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec) {
    // TxHalf accepts a null record, so it can run ahead of the argument check.
    uint8_t* d = TxHalf(aTxRec);
    if (!aSensObj || !aTxRec) return -2;
    const int32_t T = aSensObj->DejTyp(false);
    // A record too short for the transmitter half is no place to write it.
    if (T < 0 || !d) return -2;
    // The object ID is stored high byte first: 0x040102 becomes 04 01 02.
    d[0] = static_cast<uint8_t>(aSensObj->ID >> 16);
    d[1] = static_cast<uint8_t>(aSensObj->ID >> 8);
    d[2] = static_cast<uint8_t>(aSensObj->ID);
    d[3] = static_cast<uint8_t>(0xB0 | (T & 0x0F));  // enabled, secured, acknowledged
    uint8_t condition[3];
    const bool known = DefaultCondition(T, *aTxRec, aSensObj->ID, condition);
    d[4] = condition[0];
    d[5] = condition[1];
    d[6] = condition[2];
    // With -1 the record has been written all the same, its condition bytes zero.
    return known ? T : -1;
}

int32_t TUniSensGrafika::TxRecUpdate(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec) {
    // Null arguments are replaced before the comparison below, so they count as the panel's own
    // pair.
    if (!aSensObj) aSensObj = SensObj;
    if (!aTxRec) aTxRec = TxRec;
    if (aTxRec != TxRec || aSensObj != SensObj) {
        TxRecNew(aSensObj, aTxRec);
        return 0;
    }
    uint8_t* d = TxHalf(aTxRec);
    if (!d) return 0;
    d[0] = ActTxRecData[0];
    d[1] = ActTxRecData[1];
    d[2] = ActTxRecData[2];
    // Only the group nibble comes from the copy: a record byte 0xB4 and a copy byte 0x95 give
    // 0xB5.
    d[3] = static_cast<uint8_t>((d[3] & 0xF0) | (ActTxRecData[3] & 0x0F));  // the record's flags stay
    d[4] = ActTxRecData[4];
    d[5] = ActTxRecData[5];
    d[6] = ActTxRecData[6];
    return 1;
}

void TUniSensGrafika::DoSensChange() {
    TTOLKElement* device = SensObj ? SensObj->Parent : nullptr;
    if (device && device->SensOnChange) device->SensOnChange(SensGroup, SensUniType, SensBtn, this);
    // An empty caption is set as well, which clears an earlier dump once the debug view or bit 0
    // of the tag is off.
    SetGroupCaption(GetVazbyDebug() != 0 && (GroupTag & 1) ? DebugCaption() : std::string());
}

std::string TUniSensGrafika::DebugCaption() const {
    std::string text = "*TxRec[]=";
    for (int32_t i = 0; i < kTxHalfLength; ++i) text += " " + ByteToHex2(ActTxRecData[static_cast<size_t>(i)]);
    text += ", SensUniType= " + IntToHexStrAnsi(static_cast<uint32_t>(SensUniType), 8);
    text += ", SensBtn= " + IntToHexStrAnsi(static_cast<uint32_t>(SensBtn), 2);
    return text + "     (SensType= " + IntToHexStrAnsi(SensType, 8) + ")";
}

namespace {

// The value-condition caption (-1..-3) of group G under kind nibble H: which control's text.
bool ValueCaptionControl(int32_t G, int32_t H, int32_t TextIndex, TSensControl& control) {
    using C = TSensControl;
    // GetSensText lets only -1 to -3 through, which keeps k inside the three-entry tables below.
    const int32_t k = -TextIndex - 1;  // 0, 1, 2 for -1, -2, -3
    if (G == 4 || G == 7) {
        if (H < 4) {
            control = C::P0ConvertCombo;
            return k == 0;
        }
        static const C firstSecond[] = {C::P0StateRadio, C::P0Ch1Radio, C::P0Ch2Radio};
        static const C secondFirst[] = {C::P0StateRadio, C::P0Ch2Radio, C::P0Ch1Radio};
        if (H < 8) {
            control = C::P0StateRadio;
            return k == 0;
        }
        // Kinds 12-15 exchange the two channels: -2 quotes P0Ch1Radio for kind 9 but P0Ch2Radio
        // for kind 12.
        control = (H < 12 ? firstSecond : secondFirst)[k];
        return true;
    }
    if (H < 4) {
        static const C integer[] = {C::P0StateRadio, C::P0Ch1Radio, C::P0Ch1Radio};
        static const C real[] = {C::P0StateRadio, C::P0Ch1Radio, C::P0Ch2Radio};
        // Group 5 quotes P0Ch1Radio for both -2 and -3; group 6 has a control of its own for each.
        control = (G == 5 ? integer : real)[k];
        return true;
    }
    control = H < 8 ? C::P0StateRadio : C::P0ConvertCombo;
    return k == 0;
}

}  // namespace

std::string TUniSensGrafika::GetSensText(int32_t TextIndex) {
    if (!SensObj || TextIndex < -3 || TextIndex > 15) return {};
    const int32_t H = ActTxRecData[4] >> 4;
    const int32_t L = ActTxRecData[4] & 0x0F;
    const int32_t G = SensGroupNibble(static_cast<int32_t>(SensType));
    const bool percent = G == 4 || G == 7;
    const auto sensType = static_cast<int32_t>(SensType);
    if (TextIndex < 0) {
        TSensControl control{};
        if (!(percent || G == 5 || G == 6) || !ValueCaptionControl(G, H, TextIndex, control)) return {};
        return ControlText(control);
    }
    const auto index = static_cast<uint32_t>(TextIndex);
    if (G <= 3 || (percent && H >= 4)) {
        // The low two bits of the kind choose the reading: 0 describes the mask as given, 1
        // describes it after SwapStatePairs, and 2 has a single text, at index 8, made from the
        // condition's own mask L. Kind 3 has no text.
        switch (H & 3) {
        case 0: return BSBtMaskDesc(sensType, TextIndex, LngPath);
        case 1: return BSBtMaskDesc(sensType, static_cast<int32_t>(SwapStatePairs(index)), LngPath);
        case 2: return TextIndex == 8 ? BSBtMaskDesc(sensType, L, LngPath) : std::string();
        default: return {};
        }
    }
    if (!percent || (index & 3) == 3) return {};
    // A range condition: the states of both values, the missing half taken from the condition.
    uint32_t M = (H & 1) ? SwapStatePairs(index) : index;
    const uint32_t low = static_cast<uint32_t>(L) & 3;
    const uint32_t high = static_cast<uint32_t>(L) & 0xC;
    // At most one empty half is filled, with the bit the condition does not name. Index 4 with L =
    // 1 gives 4 + 2 = 6; index 1 with L = 4 gives 1 + 8 = 9. A condition half with both bits set
    // leaves nothing to add, so there is no text.
    if ((M & 3) == 0 && low != 0) {
        if (low == 3) return {};
        M += low == 1 ? 2 : 1;
    } else if ((M & 0xC) == 0 && high != 0) {
        if (high == 0xC) return {};
        M += high == 4 ? 8 : 4;
    }
    static const std::pair<uint32_t, TSensControl> boxes[] = {{kCSOn1, TSensControl::BSOn1Box},
                                                              {kCSOff1, TSensControl::BSOff1Box},
                                                              {kCSOn2, TSensControl::BSOn2Box},
                                                              {kCSOff2, TSensControl::BSOff2Box}};
    std::string text;
    // The table order fixes the order of the parts, whatever the mask; a mask with none of these
    // bits gives an empty text.
    for (const auto& [bit, control] : boxes) {
        if (!(M & bit)) continue;
        if (!text.empty()) text += " & ";
        text += ControlText(control);
    }
    return text;
}
