#include "core/setup/link_editor_apply.h"

#include <algorithm>
#include <vector>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/object.h"

TLinkApplyResult LinkEditorApply(TTOLKTxRec& TxRec, TTOLKObject* SensObj, const std::function<bool()>& readTypedValues,
                                 const std::function<void(uint8_t* data)>& writeFamilyBytes) {
    if (readTypedValues && !readTypedValues()) return TLinkApplyResult::TypedValueBad;
    if (!TxRec.Data() || TxRec.Length() < 16) return TLinkApplyResult::NoRecordData;
    const std::vector<uint8_t> before(TxRec.Data(), TxRec.Data() + TxRec.Length());
    if (SensObj && SensObj->Parent && SensObj->Parent->ZapisSnimacData(SensObj, &TxRec) < 0)
        return TLinkApplyResult::TransmitterRefused;
    // The transmitter may have moved the record's image; take its bytes afresh.
    uint8_t* data = TxRec.Data();
    if (!data) return TLinkApplyResult::NoRecordData;
    if (writeFamilyBytes) writeFamilyBytes(data);
    // An OK over the link as it stood changes nothing: the record is not marked to be written.
    // A new record confirmed is one to write, whatever its bytes.
    const uint8_t* after = TxRec.Data();
    const bool same = after && static_cast<size_t>(TxRec.Length()) == before.size() &&
                      std::equal(before.begin(), before.end(), after);
    if (!same || TxRec.State == trsNEWx) TxRec.State = trsEDIT;
    return TLinkApplyResult::Applied;
}
