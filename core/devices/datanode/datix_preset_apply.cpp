/*
 * Lists the parts of a parsed preset that fit the node and copies the chosen ones into the
 * wizard's data. The list and the apply step use the same Offered test, so a key that was not on
 * offer is ignored when applied. Blocks are overwritten in place, while records are appended to
 * the record list. A record's new number therefore follows from the list and the order of the
 * keys, not from its number in the preset.
 */
#include "core/devices/datanode/datix_preset_apply.h"

#include <algorithm>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_preset.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/devices/datanode/datix_wizard_data.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

bool IsPresetRecordType(int32_t type) {
    return type == kDatixRecTxMsg || type == kDatixRecRxMsg || type == kDatixRecVariable;
}

// A block part names a data block the node has; a record part a number within its capacity.
bool Offered(const TDatixPresetPart& part, const TDatixWizardData& data) {
    // This bound also protects ApplyBlock, which uses Key - 1 as an array index without a check of
    // its own.
    if (part.IsBlock()) return part.Key >= 1 && part.Key <= std::min(data.ObjDataCount, TDatixWizardData::kBlocks);
    return IsPresetRecordType(part.RecType()) && part.Number() >= 1 &&
           part.Number() <= data.Caps.MaxOfType(part.RecType());
}

std::string ItemText(const TDatixPresetPart& part, const TDatixWizardData& data) {
    const LanguageDocument* doc = data.Prvek ? data.Prvek->lngSoubor : nullptr;
    const std::string setting = LngText(doc, "Base/Config/Setting");
    if (part.Key == 1) return "[" + setting + "] ";
    if (part.IsBlock()) {
        const std::string channel =
            StrReplace(LngText(doc, "DATIX/Info/ObjTypeDataTx"), "%i", std::to_string(part.Key), false);
        return "[" + setting + " - " + channel + "] ";
    }
    if (part.RecType() == kDatixRecVariable) {
        // The variable type is taken from the first header data byte; a part without header data
        // is listed as type 0.
        const int32_t varType = part.Cfg.empty() ? 0 : static_cast<uint8_t>(part.Cfg[0]) & kDatixVarTypeMask;
        return "[" + LngText(doc, "DATIX/ObjData/Variables/Title") + "] " + part.Note + " (" +
               DatixVarTypeName(data.Prvek, varType) + ")";
    }
    const char* title = part.RecType() == kDatixRecTxMsg ? "DATIX/ObjData/Msgs/TxTitle" : "DATIX/ObjData/Msgs/RxTitle";
    return "[" + LngText(doc, title) + "] " + part.Note + " (" + BytesToHexAnsiAll(part.Data, " ") + ")";
}

void ClearRecords(TTOLKCfgRecord::Head& list) {
    TTOLKCfgRecord* rec = list.get();
    while (rec) {
        // The successor is fetched before the deletion, since the record cannot be asked for it
        // afterwards. Records of other types stay in the list.
        TTOLKCfgRecord* next = rec->Next();
        if (IsPresetRecordType(rec->GetRecType())) TTOLKCfgRecord::DeleteRec(list, rec);
        rec = next;
    }
}

void ApplyBlock(const TDatixPresetPart& part, TDatixWizardData& data) {
    TDatixObjCfg& block = data.NastaveniDATA[static_cast<size_t>(part.Key - 1)];
    // The shortest of the three sizes counts. With a block length of 15 and a part of 14 bytes,
    // byte 14 keeps its value; a longer part is cut. Length itself does not change.
    const auto n = std::min({static_cast<size_t>(std::clamp(block.Length, 0, TDatixObjCfg::kMaxBytes)),
                             part.Data.size(), block.Bytes.size()});
    std::copy_n(part.Data.begin(), n, block.Bytes.begin());
}

void AppendRecord(const TDatixPresetPart& part, TTOLKCfgRecord::Head& list, const TDatixCapacities& caps) {
    const int32_t type = part.RecType();
    std::string bytes = part.Data;
    // This must come before the test for a deleted record: a variable with only a note gets data
    // here and so is not taken for a deleted one.
    if (type == kDatixRecVariable && bytes.empty() && !part.Note.empty()) {
        bytes = DatixTextToAnsi(part.Note);  // the variable's name
        bytes.resize(std::min(bytes.size(), static_cast<size_t>(kDatixPresetMaxBytes)));
    }
    // Tested before a record is added, so there is nothing to undo. The header length passed below
    // is one more than the header data, for the header byte.
    if (part.Cfg.size() >= static_cast<size_t>(TTOLKCfgRecord::kMaxHeaderLen)) return;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRec(list, type, caps.MaxOfType(type));
    if (!rec) return;
    // Neither header nor data is what a deleted template leaves: it keeps the numbers of the
    // records behind it and stays disabled, as it was where the preset was saved.
    const bool deleted = part.Cfg.empty() && bytes.empty();
    // The sizes are set before the copies below, which write into both buffers without checking
    // their room. If this fails, the new record is removed again so that it does not take up a
    // number.
    if (!rec->SetRecType(type, deleted, static_cast<int32_t>(part.Cfg.size()) + 1, static_cast<int32_t>(bytes.size()))) {
        TTOLKCfgRecord::DeleteRec(list, rec);
        return;
    }
    std::copy(part.Cfg.begin(), part.Cfg.end(), rec->iHeaderData.begin());
    std::copy(bytes.begin(), bytes.end(), rec->iData.begin());
    rec->Note = part.Note;
}

}  // namespace

std::vector<TDatixPresetItem> DatixPresetItems(const TDatixPreset& preset, const TDatixWizardData& data) {
    std::vector<TDatixPresetItem> items;
    for (const TDatixPresetPart& part : preset.Parts)
        if (Offered(part, data)) items.push_back({part.Key, ItemText(part, data)});
    return items;
}

void DatixApplyPreset(const TDatixPreset& preset, const std::vector<int32_t>& keys, bool clear,
                      TDatixWizardData& data) {
    // Clearing comes before the appending, so the new records count from 1 and have the full
    // capacity. Without it, VAR1 applied to a node with two variables becomes the third.
    if (clear && data.CfgRec) ClearRecords(*data.CfgRec);
    for (const int32_t key : keys) {
        const TDatixPresetPart* part = preset.Find(key);
        // Offered tests the number in the preset; AddRec receives the capacity for the number the
        // record really gets. A record key given twice is appended twice.
        if (!part || !Offered(*part, data)) continue;
        if (part->IsBlock()) ApplyBlock(*part, data);
        else if (data.CfgRec) AppendRecord(*part, *data.CfgRec, data.Caps);
    }
}
