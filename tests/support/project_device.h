#pragma once
#include <cstdint>
#include <memory>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/name_slot.h"

// A real device of the project of element class T with `objects` objects (IDs from its own on)
// and a name memory with a slot for the device and each object.
template <class T = TTOLKElement>
std::unique_ptr<T> MakeProjectDevice(int32_t id, int objects) {
    auto e = std::make_unique<T>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->CMDIMode = cmdiNormal;
    e->IDNum = static_cast<uint8_t>(objects);
    e->ObjNum = static_cast<uint8_t>(objects);
    e->CheckObjectCount(true, true, false);
    e->MemOBJName.Mem.assign(static_cast<size_t>(objects + 1) * kNameSlotSize, 0);
    e->MemOBJName.Length = (objects + 1) * kNameSlotSize;
    return e;
}
