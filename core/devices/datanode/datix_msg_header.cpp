/*
 * Moves a template's header bytes between a record and a fixed array padded with zeros. The
 * receive filter changes its two bytes in a full copy of that array, so the other bytes survive
 * the rewrite.
 */
#include "core/devices/datanode/datix_msg_header.h"

#include "core/model/cfg_record.h"

TDatixMsgHeader DatixReadMsgHeader(const TTOLKCfgRecord& rec) {
    TDatixMsgHeader header{};
    for (int32_t i = 0; i < kDatixMsgHeaderBytes; ++i) header[static_cast<size_t>(i)] = static_cast<uint8_t>(rec.GetHeaderData(i, 0));
    return header;
}

bool DatixWriteMsgHeader(TTOLKCfgRecord& rec, const TDatixMsgHeader& header) {
    // Trailing zeros need no storage, as they read back as 0: for 3, 0, 5 and then zeros, stored
    // is 3 and the header length 4.
    int32_t stored = kDatixMsgHeaderBytes;
    while (stored > 0 && header[static_cast<size_t>(stored - 1)] == 0) --stored;
    if (!rec.SetHeaderLen(stored + 1)) return false;
    for (int32_t i = 0; i < stored; ++i) rec.SetHeaderData(i, header[static_cast<size_t>(i)]);
    return true;
}

TDatixRxFilter TDatixRxFilter::FromRecord(const TTOLKCfgRecord& rec) {
    const TDatixMsgHeader header = DatixReadMsgHeader(rec);
    return {header[0], header[1]};
}

bool TDatixRxFilter::StoreTo(TTOLKCfgRecord& rec) const {
    TDatixMsgHeader header = DatixReadMsgHeader(rec);
    header[0] = AfterTxMsg1;
    header[1] = AfterTxMsg2;
    return DatixWriteMsgHeader(rec, header);
}
