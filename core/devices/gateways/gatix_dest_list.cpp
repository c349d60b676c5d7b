/*
 * Walks the link records of each project device and lists the device once per matching record, so
 * a device with two such records appears twice.
 */
#include "core/devices/gateways/gatix_dest_list.h"

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"

std::vector<GatixDestItem> FillDestList(const TTOLKElements& elements, int32_t gatewayID) {
    std::vector<GatixDestItem> list;
    // Only the low 24 bits take part in the comparison with a record's ID: 0x81234567 is looked up
    // as 0x234567.
    const int32_t gateway = gatewayID & 0xFFFFFF;
    for (TTOLKElement* device = elements.FirstElement(); device; device = device->Dalsi.get()) {
        for (const TTOLKTxRec* rec = device->PrvniTx.get(); rec; rec = rec->Dalsi.get()) {
            if (rec->GetID() != gateway || rec->GetRecData(3, 0x0F) != 0x0D) continue;
            if (rec->State < 2 || rec->State > 5 || rec->GetRecData(8, 0xFF) != 0) continue;
            list.push_back({device->Nazev(-1, false, false, false) + " (" + device->Nazev(63, false, false, false) + ")",
                            device});
        }
    }
    return list;
}
