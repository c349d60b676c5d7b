#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

// A gateway of the project as its registry row makes it: a destination, a keyboard emulator,
// a percent emulator and (IP gateway) a data transmitter, with an empty name memory. The
// device is remotely configurable, so that the element alone decides that its labels are
// never written to it.
template <class T>
std::unique_ptr<T> MakeGateway(int32_t id, int objects) {
    static const char* const kConfigs[] = {"4DD80D00", "68D00100", "5CD00700", "19900E00"};
    auto e = std::make_unique<T>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiNormal;
    e->IDNum = 16;
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    for (int i = 0; i < objects && i < 4; ++i) e->ObjectOfIndex(i)->ReplaceConfigByStr(kConfigs[i], msRead);
    e->MemOBJName.Mem.assign(static_cast<size_t>(32 * (objects + 1)), 0);
    e->MemOBJName.Length = static_cast<int32_t>(e->MemOBJName.Mem.size());
    e->MemOBJName.State = msRead;
    return e;
}

// A link record from the object: bytes 0-2 its ID, byte 3 enabled and secured with the
// message type, byte 4 the condition, bytes 5-6 the sub-channel code.
inline std::unique_ptr<TTOLKTxRec> LinkFrom(const TTOLKObject& o, int32_t msgType, uint8_t condition, int32_t code) {
    auto rec = std::make_unique<TTOLKTxRec>();
    std::vector<uint8_t> bytes(16, 0);
    bytes[0] = static_cast<uint8_t>(o.ID >> 16);
    bytes[1] = static_cast<uint8_t>(o.ID >> 8);
    bytes[2] = static_cast<uint8_t>(o.ID);
    bytes[3] = static_cast<uint8_t>(0xB0 | msgType);
    bytes[4] = condition;
    bytes[5] = static_cast<uint8_t>(code >> 8);
    bytes[6] = static_cast<uint8_t>(code);
    rec->SetOwnData(bytes);
    rec->State = trsREAD;
    return rec;
}
