/*
 * Unpacks a block's transmit bytes into the word txSetup, lets the editor change it and packs it
 * back on request. The editor's changes go through SetTxSetup, which rebuilds the texts when a
 * masked bit differs. UpdateTexts also derives varType from the source, and the message type
 * methods read that field, so their answers fit the current source only after it has run. txIndex
 * remembers the loaded block, and saving writes to that one.
 */
#include "core/devices/datanode/datix_tx_cfg.h"

#include <algorithm>
#include <array>

#include "core/devices/datanode/datix_setup_state.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/devices/datanode/datix_tx_msg_text.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

// Both tables share the index and must change together: each tenfold entry is ten times the plain
// one, so index 3 is "20 s" here and " 3:20" there.
constexpr std::array<const char*, TDATIXTXCFG::kSpacingSteps> kPlainTimes = {
    "< 5s",  " 5 s",  "10 s",  "20 s",  "30 s",  "40 s",  "50 s",  "1 min",
    "2 min", "3 min", "4 min", "5 min", "6 min", "7 min", "8 min", "10 min"};
constexpr std::array<const char*, TDATIXTXCFG::kSpacingSteps> kTenfoldTimes = {
    "< 50 s", "50 s",   " 1:40",  " 3:20",  " 5 min", " 6:40",  " 8:20",  "10 min",
    "20 min", "30 min", "40 min", "50 min", " 1 h",   "70 min", "80 min", "100 min"};

// Byte 1 bits that belong to the setting: repeat, acknowledge and both transmit-on bits.
constexpr uint8_t kByte1Bits = 0x9C;
constexpr int32_t kMsgAV0 = 5;
constexpr int32_t kMsgAV1 = 6;
constexpr int32_t kMsgDATA = 9;
constexpr int32_t kMsgVAR = 14;
constexpr int32_t kSelectionAll = static_cast<int32_t>(TDATIXTXCFG::kSelectionMask);
constexpr char kTypeKeyPath[] = "DATIX/ObjData/Config/TxMsgType";

// The "on" of both editor buttons: bit 28 and, so that the node really transmits, bit 31.
constexpr uint32_t kOn = TDATIXTXCFG::kTxOnBits;
constexpr uint32_t kSourceAndSelection = TDATIXTXCFG::kSourceMask | TDATIXTXCFG::kSelectionMask;
constexpr uint32_t kFirstVariable = 1;
constexpr uint32_t kFirstTemplate = 129;

// An index outside the word gives an empty mask, so IsEnabled reads false and SetInvBitSetup
// changes nothing; the test also avoids an undefined shift.
uint32_t Bit(int32_t index) { return index >= 0 && index < 32 ? 1u << index : 0u; }

}  // namespace

std::string DatixTxTimeString(int32_t index, bool mul10) {
    if (index < 0 || index >= TDATIXTXCFG::kSpacingSteps) return "?";
    return (mul10 ? kTenfoldTimes : kPlainTimes)[static_cast<size_t>(index)];
}

// The form is held by reference and must outlive this object; its firmware flag is copied, so a
// later change there is not seen here.
TDATIXTXCFG::TDATIXTXCFG(TDatixSetupState& form, int32_t nTxIndex, const LanguageDocument* lng)
    : dsf(form), Lng(lng), IsFw0112(form.IsFw0112) {
    LoadFromConfig(nTxIndex);
}

void TDATIXTXCFG::LoadFromConfig(int32_t nTxIndex) {
    // A bad index keeps the setting as it was; from the constructor that leaves txIndex at -1,
    // which makes SaveToConfig do nothing.
    if (nTxIndex < 0 || nTxIndex >= TDatixSetupState::kBlocks) return;
    const TDatixObjCfg& block = dsf.NastaveniDATA[static_cast<size_t>(nTxIndex)];
    // Byte 1 goes to bits 24-31, byte 7 to 8-15 and byte 6 to 0-7. Bytes 0x90, 0xC3 and 0x05 give
    // 0x9000C305: on, selection 3, spacing index 3, variable 5.
    const uint32_t value = (static_cast<uint32_t>(block.Byte(1) & kByte1Bits) << 24) |
                           (static_cast<uint32_t>(block.Byte(7)) << 8) | block.Byte(6);
    if (nTxIndex != txIndex) txSetup = 0;
    txIndex = nTxIndex;
    SetTxSetup(value, kAllBits);
    // The texts also follow the record list and a block that reads as the previous setting.
    UpdateTexts();
}

void TDATIXTXCFG::SaveToConfig() {
    if (txIndex < 0 || txIndex >= TDatixSetupState::kBlocks) return;
    TDatixObjCfg& block = dsf.NastaveniDATA[static_cast<size_t>(txIndex)];
    // The bits that are not part of the setting are read afresh here, so edits made to them since
    // loading survive.
    const auto byte1 = static_cast<uint8_t>((block.Byte(1) & ~kByte1Bits) | ((txSetup >> 24) & kByte1Bits));
    const std::array<std::pair<int32_t, uint8_t>, 3> bytes = {{{1, byte1},
                                                               {7, static_cast<uint8_t>(txSetup >> 8)},
                                                               {6, static_cast<uint8_t>(txSetup)}}};
    for (const auto& [index, value] : bytes) {
        if (block.Byte(index) == value) continue;
        block.SetByte(index, value);
        dsf.ChangeObjDATA = true;
    }
}

bool TDATIXTXCFG::IsEnabled(int32_t bitIndex) const { return (txSetup & Bit(bitIndex)) != 0; }

void TDATIXTXCFG::SetValID(int32_t nValID) { SetTxSetup(static_cast<uint32_t>(nValID), kSourceMask); }

void TDATIXTXCFG::SetTxSetup(uint32_t nTxSetup, uint32_t nMask) {
    // Bits outside the mask are ignored, so callers may pass a full word.
    if (((nTxSetup ^ txSetup) & nMask) == 0) return;
    txSetup = (nTxSetup & nMask) | (txSetup & ~nMask);
    UpdateTexts();
}

void TDATIXTXCFG::SetInvBitSetup(int32_t bitIndex) { SetTxSetup(txSetup ^ Bit(bitIndex), Bit(bitIndex)); }

int32_t TDATIXTXCFG::GetMsgTypeByVarType(int32_t cfgMsgType, bool bExt) const {
    if (cfgMsgType < 0) cfgMsgType = static_cast<int32_t>(txSetup & kSelectionMask);
    if (varType == 0) return -1;
    const int32_t selection = cfgMsgType & kSelectionAll;
    int32_t type = kMsgVAR;
    if (selection != kSelectionAll) {
        // Selection 1 swaps AV0 and AV1 for the integer and float types; the remaining types give
        // DATA with selection 0 and VAR with 1 or 2.
        const bool sel1 = (selection >> kSelectionShift) == 1;
        if (varType == kDatixVarUINT32 || varType == kDatixVarMSGID || varType == kDatixVarINT32)
            type = sel1 ? kMsgAV1 : kMsgAV0;
        else if (varType == kDatixVarFLOAT)
            type = sel1 ? kMsgAV0 : kMsgAV1;
        else
            type = selection == 0 ? kMsgDATA : kMsgVAR;
    }
    // A float with selection 1 gives 0x4000 | 5, that is 0x4005.
    return bExt ? (cfgMsgType | type) : type;
}

int32_t TDATIXTXCFG::MsgTypeByVar() const {
    if (!TxEnabled() || TemplateSource() || ValID() == 0) return -1;
    // Answered before varType is looked at, so a variable number without a record still gives VAR
    // with this selection.
    if (Selection() == 3) return kMsgVAR;
    return GetMsgTypeByVarType(-1, false);
}

int32_t TDATIXTXCFG::MsgTypeByMsg() const {
    if (TxEnabled() && ValID() > kDatixTxSourceTemplate) return GetMsgTypeByVarType(-1, false);
    return -1;
}

int32_t TDATIXTXCFG::MsgType() const { return TemplateSource() ? MsgTypeByMsg() : MsgTypeByVar(); }

std::string TDATIXTXCFG::GetMsgTypeString(int32_t aMsgType, bool bAdvance) const {
    // -1 has all bits set, so adding the selection bits leaves it at -1 and no name is chosen
    // below.
    if (aMsgType < 0) aMsgType = MsgType() | static_cast<int32_t>(txSetup & kSelectionMask);
    std::string name;
    if (aMsgType >= 0) {
        switch (aMsgType & 0x0F) {
            case kMsgAV0: name = "AV0"; break;
            case kMsgAV1: name = "AV1"; break;
            case kMsgDATA: name = "DATA"; break;
            case kMsgVAR:
                switch ((aMsgType & kSelectionAll) >> kSelectionShift) {
                    case 1:
                    case 3: name = "VAR0"; break;
                    case 2: name = "VARX"; break;
                    default: return {};
                }
                break;
            default: break;
        }
    }
    if (name.empty()) return bAdvance ? std::string() : LngText(Lng, "Base/Config/TxDisabled");
    // The hint of an AV0 message has the key ending in "TxMsgTypeAV0adv".
    return LngText(Lng, kTypeKeyPath + name + (bAdvance ? "adv" : ""));
}

std::string TDATIXTXCFG::GetTxTimeString(int32_t aIndex, bool mul10) const {
    return DatixTxTimeString(aIndex < 0 ? SpacingIndex() : aIndex, mul10);
}

std::string TDATIXTXCFG::GetConfigString() const {
    std::string text = txMsgType + "\r\n";
    if (!txHint.empty()) text += " - " + txHint;
    return text + "\r\n" + txParam;
}

void TDATIXTXCFG::UpdateTexts() {
    std::string prefix;
    int32_t type = -1;
    if (TemplateSource()) {
        varLabel = LngText(Lng, "DATIX/ObjData/Config/TxMsgNo");
        varName = TxMsgText(dsf.CfgRec.get(), dsf.Caps.MaxTxMsg, ValID() - kDatixTxSourceTemplate, Lng);
        // Set before the type is worked out, because MsgTypeByMsg reads it; the variable branch
        // keeps the same order.
        varType = kTemplateVarType;
        prefix = LngText(Lng, "DATIX/ObjData/Config/TxMsgAs") + " ";
        type = MsgTypeByMsg();
    } else {
        varLabel = LngText(Lng, "DATIX/ObjData/Config/TxVarNo");
        const TTOLKCfgRecord* rec = ValID() == 0 ? nullptr : TTOLKCfgRecord::GetRecOfIndex(dsf.CfgRec, kDatixRecVariable, ValID());
        varName = DatixValueIndexText(rec, ValID(), kDatixIndexTxSource);
        varType = rec ? DatixVarTypeOf(*rec) : 0;
        prefix = LngText(Lng, "DATIX/ObjData/Config/TxVarAs") + " ";
        type = MsgTypeByVar();
    }
    if (type < 0) {
        txMsgType = LngText(Lng, "Base/Config/TxDisabled");
        txHint.clear();
    } else {
        txMsgType = prefix + GetMsgTypeString(-1, false);
        txHint = GetMsgTypeString(-1, true);
    }

    txParam.clear();
    if (!TxEnabled()) return;
    const std::string plain = GetTxTimeString(-1, false);
    if (IsEnabled(kBitRepeat)) {
        // Fast repeat uses the plain time for the repeats too: index 3 gives 20 s for both,
        // without it 20 s and 3:20.
        const std::string repeat = IsEnabled(kBitFastRepeat) ? plain : GetTxTimeString(-1, true);
        txParam = StrReplace(StrReplace(LngText(Lng, "Base/Config/TxSpacingWitRepeat"), "%", plain, false), "%",
                             repeat, false);
    } else {
        txParam = StrReplace(LngText(Lng, "Base/Config/TxSpacing"), "%", plain, false);
    }
    if (IsEnabled(kBitAck)) txParam += ". " + LngText(Lng, "Base/Config/Ack");
    if (IsEnabled(kBitCut)) txParam += ". " + LngText(Lng, "DATIX/ObjData/Config/TxDataCut");
}

void TDATIXTXCFG::edClick(int32_t aTag, int32_t value) {
    const bool on = TxEnabled();
    switch (aTag) {
        case tagVarButton:
            if (on && !TemplateSource()) {
                // Clearing one of the two on bits is enough, as TxEnabled needs both; the source
                // stays, so the next click turns the same nonzero variable on again.
                SetTxSetup(0, Bit(kBitTxOn));
            } else if (TemplateSource() || ValID() == 0) {
                // The mask covers the selection too, so the change to variable 1 resets it to 0.
                SetTxSetup(kOn | kFirstVariable, kOn | kSourceAndSelection);
            } else {
                SetTxSetup(kOn, kOn);
            }
            break;
        case tagMsgButton:
            if (on && TemplateSource()) {
                SetTxSetup(0, Bit(kBitTxOn));
            } else if (IsFw0112) {
                // A source of 128 takes the other branch and becomes template 1 with selection 3,
                // sent as VAR.
                if (ValID() > kDatixTxSourceTemplate) SetTxSetup(kOn, kOn);
                else SetTxSetup(kOn | kSelectionMask | kFirstTemplate, kOn | kSourceAndSelection);
            } else if (TemplateSource()) {
                // The selection is in the mask but not in the value, so it returns to 0 while the
                // template number stays.
                SetTxSetup(kOn, kOn | kSelectionMask);
            } else {
                SetTxSetup(kOn | kFirstTemplate, kOn | kSourceAndSelection);
            }
            break;
        case tagVarList:
        case tagMsgList: SetValID(value); break;
        case tagSel0:
        case tagSel1:
        case tagSel2:
        case tagSel3:
            // tagSel2 gives 2 << 14, or 0x8000.
            SetTxSetup(static_cast<uint32_t>(aTag - tagSel0) << kSelectionShift, kSelectionMask);
            break;
        case tagAck: SetInvBitSetup(kBitAck); break;
        case tagRepeat:
            // Fast repeat is in the mask but not in the value, so the click clears it whichever
            // way repeat goes.
            SetTxSetup((txSetup ^ Bit(kBitRepeat)) & Bit(kBitRepeat), Bit(kBitRepeat) | Bit(kBitFastRepeat));
            break;
        case tagRepeat10x:
            // Turning fast repeat off leaves repeat on; turning it on brings repeat with it, since
            // UpdateTexts looks at fast repeat only under repeat.
            if (IsEnabled(kBitFastRepeat)) SetTxSetup(0, Bit(kBitFastRepeat));
            else SetTxSetup(Bit(kBitFastRepeat) | Bit(kBitRepeat), Bit(kBitFastRepeat) | Bit(kBitRepeat));
            break;
        case tagSpacing:
            // Unclamped, 16 would shift to 0x1000, outside the mask, and select index 0.
            SetTxSetup(static_cast<uint32_t>(std::clamp(value, 0, kSpacingSteps - 1)) << 8, kSpacingMask);
            break;
        case tagCut: SetInvBitSetup(kBitCut); break;
        default: break;
    }
}

bool TDATIXTXCFG::SelectionButtonVisible(int32_t selection, bool developMode) const {
    const bool active = Selection() == selection;
    switch (selection) {
        case 0: return true;
        // The active selection keeps its button, so a loaded setting stays visible even when the
        // other conditions fail.
        case 1: return (IsFw0112 && (varType > 27 || developMode)) || active;
        case 2: return (IsFw0112 && developMode) || active;
        case 3: return IsFw0112 || active;
        default: return false;
    }
}
