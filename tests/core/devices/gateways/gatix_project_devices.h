#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"

namespace gatix_devices {

// Devices of a project around an IP gateway: fixed labels ("<label>" for the device, "<label>
// <n>" for object n, 1-based, "Relay type" for the device type) and objects that answer the message type kept in their first
// configuration byte (none without one).
class LabelledDevice : public TTOLKElement {
public:
    std::string Label;
    std::string Nazev(int32_t LabelID, bool, bool, bool) override {
        if (LabelID == 63) return "Relay type";
        return LabelID < 0 ? Label : Label + " " + std::to_string(LabelID + 1);
    }
    int32_t DejTyp(const TTOLKObject* Kanal, bool) override {
        return Kanal && !Kanal->MemConfig.empty() ? Kanal->MemConfig[0] : -1;
    }
};

struct ObjectSpec {
    int32_t objType;
    int32_t msgType;  // -1: none
};

// A device in the project's lists `lists` with the command mode and objects given.
inline TTOLKElement* AddDevice(TTOLKElements& project, int32_t id, const std::string& label, int32_t cmdiMode,
                               const std::vector<ObjectSpec>& objects, int32_t lists = laReal) {
    auto e = std::make_unique<LabelledDevice>();
    e->ID = id;
    e->Label = label;
    e->Platny = true;
    e->ArrayIdent = lists;
    e->CMDIMode = cmdiMode;
    e->IDNum = static_cast<uint8_t>(objects.size() + 2);
    e->ObjNum = static_cast<uint8_t>(objects.size());
    e->CheckObjectCount(true, true, false);
    size_t i = 0;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next(), ++i) {
        o->ObjType = objects[i].objType;
        if (objects[i].msgType >= 0) o->MemConfig = {static_cast<uint8_t>(objects[i].msgType)};
    }
    return project.Add(std::move(e));
}

// A link record of the device that takes the gateway's destination message, in the given state.
inline void AddDestinationRecord(TTOLKElement& device, int32_t gatewayID, int32_t state) {
    if (device.MemTx.Mem.empty()) {
        device.MemTx.Mem.assign(128, 0xFF);
        device.MemTx.Length = 128;
    }
    TTOLKTxRec* rec = device.NewTxRec(16, gatewayID);
    ASSERT_NE(rec, nullptr);
    rec->Data()[3] = 0x0D;
    rec->Data()[8] = 0;
    rec->State = state;
}

}  // namespace gatix_devices
