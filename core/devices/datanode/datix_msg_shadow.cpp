/*
 * Copies a record into a detached working copy and writes it back as one step. The writes that can
 * fail come first, and the flag and note follow once both have succeeded.
 */
#include "core/devices/datanode/datix_msg_shadow.h"

#include <span>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_msg_forms.h"
#include "core/model/cfg_record.h"

TDatixMsgShadow TDatixMsgShadow::FromRecord(const TTOLKCfgRecord& rec) {
    TDatixMsgShadow shadow;
    shadow.MsgTypeTx = rec.GetRecType() == kDatixRecTxMsg;
    shadow.ShadowHeader = DatixReadMsgHeader(rec);
    shadow.ShadowData.assign(rec.iData.begin(), rec.iData.end());
    shadow.ShadowDisabled = rec.IsDisabled();
    shadow.Note = rec.Note;
    return shadow;
}

void TDatixMsgShadow::SetRxFilter(bool ifTxMsg, uint8_t afterTxMsg1, uint8_t afterTxMsg2) {
    // Without ifTxMsg the given numbers are ignored and both bytes become 0, which the filter
    // reads as always.
    ShadowHeader[0] = ifTxMsg ? afterTxMsg1 : 0;
    ShadowHeader[1] = ifTxMsg ? afterTxMsg2 : 0;
}

bool TDatixMsgShadow::StoreTo(TTOLKCfgRecord& rec) const {
    // The data may already be written when the header is refused, so undoing needs a full copy.
    TTOLKCfgRecord before;
    before.CloneFrom(&rec);
    const std::string data = ShadowData.substr(0, static_cast<size_t>(kDatixMsgMaxData));
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    if (!rec.WriteData(std::span<const uint8_t>(bytes, data.size()), static_cast<int32_t>(data.size())) ||
        !DatixWriteMsgHeader(rec, ShadowHeader)) {
        rec.CloneFrom(&before);
        return false;
    }
    rec.SetRecDisable(ShadowDisabled ? 1 : 0);
    rec.Note = Note;
    return true;
}
