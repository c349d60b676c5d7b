/*
 * Keeps the notes of transmit, receive and variable records as subchannels of the data channel
 * object. Loading copies them into the records and storing writes them back, both finding an entry
 * by the code computed from record type and number.
 */
#include "core/devices/datanode/datix_notes.h"

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kNotedTypes[] = {kDatixRecTxMsg, kDatixRecRxMsg, kDatixRecVariable};

}  // namespace

// Type 1, number 5 gives -1005. Codes stay distinct while numbers are below 1000; 0 means the type
// carries no notes.
int32_t DatixNoteCode(int32_t recType, int32_t number) {
    for (int32_t type : kNotedTypes)
        if (type == recType) return -(1000 * type + number);
    return 0;
}

void DatixLoadNotes(const TTOLKObject& dataChannel, TTOLKCfgRecord::Head& list, const TDatixCapacities& caps) {
    for (int32_t type : kNotedTypes) {
        const int32_t max = caps.MaxOfType(type);
        for (int32_t n = 1; n <= max; ++n) {
            TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, type, n);
            // Ends this type at the first number without a record.
            if (!rec) break;
            const TTOLKSubChannel* entry = TTOLKSubChannel::Find(dataChannel.SubChannel, DatixNoteCode(type, n));
            // A record without an entry gets an empty note, which clears an earlier one.
            rec->Note = entry ? entry->Text() : std::string();
        }
    }
}

void DatixStoreNotes(TTOLKObject& dataChannel, const TTOLKCfgRecord::Head& list, const TDatixCapacities& caps) {
    for (int32_t type : kNotedTypes) {
        const int32_t max = caps.MaxOfType(type);
        // Runs on to the capacity even past missing records, so that notes of deleted records are
        // removed too.
        for (int32_t n = 1; n <= max; ++n) {
            const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, type, n);
            const int32_t code = DatixNoteCode(type, n);
            if (rec && !rec->Note.empty()) dataChannel.SetSubChannel(code, type, rec->Note);
            else dataChannel.DeleteSubChannel(code);
        }
    }
}
