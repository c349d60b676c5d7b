#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/app/element_xml.h"
#include "core/app/init_element.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/device_dialogs.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/source_paths.h"

// Devices for tests that open every registered setup dialog: one device of each class and family
// of the device-type registry, with what a setup needs to open.

// The ID and firmware word of one device of each class and family of the registry (the families
// of a class may get dialogs of their own), then the gateway and the sensor families that only
// their ID gives (firmware 0). The registry must be filled.
inline std::vector<std::pair<int32_t, uint32_t>> OneDevicePerClassAndFamily() {
    std::set<std::pair<int32_t, int32_t>> tried;
    std::vector<std::pair<int32_t, uint32_t>> ids;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get())
        if (tried.insert({row->ElementClassType, (row->IDbits >> 16) & 0xFF}).second)
            ids.emplace_back(row->IDbits | (0x000101 & ~row->IDMask), row->TempVarVerBuild());
    for (const int32_t id : {0x140101, 0xFE0101}) ids.emplace_back(id, 0);
    return ids;
}

// A device of the ID with what its setup needs to open: a base memory of 64 bytes or more, each
// object's configuration and state (a registry row may leave them to the device to report).
inline std::unique_ptr<TTOLKElement> RegisteredDeviceOf(int32_t id, uint32_t tempVarVerBuild) {
    constexpr size_t kMinBaseBytes = 64;
    constexpr size_t kStateBytes = 16;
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

// A test over every registered setup dialog: English texts, the dialogs registered, the registry
// filled.
class RegisteredDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().programFolder = SourceDir();
        RegisterDeviceDialogs(Ctx().settingsDialogs);
        TTOLKInitElement::FillInitElements();
    }
};

// The device as the project file keeps it: what a dialog changed shows as a difference here.
inline std::string SavedAsInProject(TTOLKElement& element) {
    pugi::xml_document doc;
    ElementToXml(doc.append_child("Project"), element);
    std::ostringstream text;
    doc.save(text);
    return text.str();
}
