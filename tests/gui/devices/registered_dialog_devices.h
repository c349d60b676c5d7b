#pragma once
// The devices through which the table tests over every registered setup dialog reach them: one
// device of each class and family the device-type registry makes, and the families only their ID
// gives, each with what its setup needs to open offline.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace registered_dialogs {

constexpr size_t kMinBaseBytes = 64;
constexpr size_t kStateBytes = 16;
// The gateway and the sensor families that only their ID gives.
constexpr int32_t kFallbackIds[] = {0x140101, 0xFE0101};

// ID and firmware word of one device per class and family of the registry (the families of a
// class may get dialogs of their own), then the families made from their ID alone.
inline std::vector<std::pair<int32_t, uint32_t>> DeviceIds() {
    std::set<std::pair<int32_t, int32_t>> tried;
    std::vector<std::pair<int32_t, uint32_t>> ids;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get())
        if (tried.insert({row->ElementClassType, (row->IDbits >> 16) & 0xFF}).second)
            ids.emplace_back(row->IDbits | (0x000101 & ~row->IDMask), row->TempVarVerBuild());
    for (const int32_t id : kFallbackIds) ids.emplace_back(id, 0);
    return ids;
}

// A device of the ID with what its setup needs to open: a base memory, each object's
// configuration and state (a registry row may leave them to the device to report).
inline std::unique_ptr<TTOLKElement> DeviceOf(int32_t id, uint32_t tempVarVerBuild) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(id, tempVarVerBuild);
    if (!e) return nullptr;
    if (e->MemBase.Mem.size() < kMinBaseBytes) e->MemBase.Mem.resize(kMinBaseBytes, 0);
    e->MemBase.Length = std::max(e->MemBase.Length, static_cast<int32_t>(kMinBaseBytes));
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        if (o->MemConfig.size() < 2) o->MemConfig = {static_cast<uint8_t>(o->ObjType), 0x80};
        if (o->MemState.empty()) o->MemState.assign(kStateBytes, 0);
    }
    // A transmit-only device's labels stay in the project: its name memory counts as read once
    // any label is given, and its setup says so whatever closes it.
    if (e->CMDIMode == cmdiTxOnly) e->MemOBJName.State = msRead;
    return e;
}

}  // namespace registered_dialogs
