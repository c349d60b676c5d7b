#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"

// Builds projects with real device classes, filled memories and a message log, for the
// project file's tests and benchmark.
namespace project_builder {

// Fills every memory image except the base memory (its numbers shape the device) and the
// link memory with a pattern that depends on the device and the image; marks them read.
inline void FillMemories(TTOLKElement& e, uint32_t seed) {
    for (int32_t id = 1; id < 16; ++id) {
        TTOLKMem* m = e.GetMemP(id);
        if (!m || id == 7) continue;
        if (m->Mem.empty()) continue;
        for (size_t i = 0; i < m->Mem.size(); ++i)
            m->Mem[i] = static_cast<uint8_t>((seed * 31u + static_cast<uint32_t>(id) * 7u + i * 13u) & 0xFF);
        m->Length = static_cast<int32_t>(m->Mem.size());
        m->State = 8;
        m->ReadDate = 46000.25;
    }
}

// A device of a known family (relays from BC0000, dimmers from 3A0000) added to the project.
inline TTOLKElement* AddDevice(TTOLKProjectFile& project, int32_t id, uint32_t seed) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(id, 0);
    if (!e) return nullptr;
    e->ArrayIdent = 2;  // a real device of the project
    FillMemories(*e, seed);
    return project.Elements->Add(std::move(e));
}

inline std::unique_ptr<TTOLKMessage> LogMessage(uint32_t tick) {
    auto m = NewTolkMessage(tick);
    m->Time = tick;
    m->RSSI = static_cast<int8_t>(-40 - static_cast<int>(tick % 50));
    m->LQI = static_cast<uint8_t>(tick % 200);
    m->RAWData = "0B0A3A0001" + std::string(12, static_cast<char>('0' + tick % 10));
    m->TimeRef = tick % 7 == 0;
    return m;
}

inline void AddLog(TTOLKProjectFile& project, int count) {
    for (int i = 1; i <= count; ++i) project.Log->AddMessage(LogMessage(static_cast<uint32_t>(i * 100)));
}

}  // namespace project_builder
