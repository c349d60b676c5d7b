/*
 * Builds the list text for a transmit template number, walking the linked records to find the
 * template and falling back to fixed texts.
 */
#include "core/devices/datanode/datix_tx_msg_text.h"

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/model/cfg_record.h"
#include "core/model/language.h"

namespace {

// Templates count from 1 in list order: for number 2 the first match lowers it to 1, the second to
// 0 and is returned.
const TTOLKCfgRecord* TxTemplate(const TTOLKCfgRecord* list, int32_t number) {
    for (const TTOLKCfgRecord* r = list; r; r = r->Next())
        if (r->GetRecType() == kDatixRecTxMsg && --number == 0) return r;
    return nullptr;
}

}  // namespace

std::string TxMsgText(const TTOLKCfgRecord* list, int32_t maxTxMsg, int32_t n, const LanguageDocument* doc) {
    if (n < 0) return " Input new value";
    if (n == 0) return "0 - " + LngText(doc, "ObjData/Control/MsgSendIndexNone");
    if (n > maxTxMsg) return std::to_string(n);
    if (const TTOLKCfgRecord* rec = TxTemplate(list, n))
        return std::to_string(n) + " - " + rec->Note + " [" + rec->ReadStringEx(TOLKcrsAUTO, true) + "]";
    return std::to_string(n) + " - " + LngText(doc, "ObjData/Control/MsgUnknownIndex");
}
