#pragma once
#include <string>

#include "core/devices/datanode/datix_msg_header.h"

class TTOLKCfgRecord;

// The template editor's working copy of one message template: nothing reaches the
// record before StoreTo.
struct TDatixMsgShadow {
    bool MsgTypeTx = true;  // a transmit template (record type 1), else a receive template
    TDatixMsgHeader ShadowHeader{};
    std::string ShadowData;  // the template bytes
    bool ShadowDisabled = false;
    std::string Note;

    static TDatixMsgShadow FromRecord(const TTOLKCfgRecord& rec);

    // The receive filter as the editor chooses it: the two transmit templates after
    // which the template applies, or both 0 (always) without `ifTxMsg`.
    void SetRxFilter(bool ifTxMsg, uint8_t afterTxMsg1, uint8_t afterTxMsg2);

    // Writes the header up to its last non-zero byte, the data (at most the template
    // length), the disabled flag and the note. False when the record cannot take them;
    // the record is then left as it was.
    bool StoreTo(TTOLKCfgRecord& rec) const;
};
