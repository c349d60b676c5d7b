#pragma once
#include <memory>

#include "core/model/element.h"

// Gives a device `count` objects with indexes 0..count-1, each with 16 scenes of
// `sceneSize` bytes in state 0.
inline void AddTestObjects(TTOLKElement& dev, int count, int sceneSize = 1) {
    std::unique_ptr<TTOLKObject>* link = &dev.Objects;
    TTOLKObject* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        auto obj = std::make_unique<TTOLKObject>();
        obj->Index = i;
        obj->Parent = &dev;
        obj->Predchozi = prev;
        obj->SceneNum = 16;
        obj->SceneRecSize = sceneSize;
        obj->Scene.assign(16, 0x00FFFFFF);
        prev = obj.get();
        *link = std::move(obj);
        link = &prev->Dalsi;
    }
    dev.ObjNum = static_cast<uint8_t>(count);
}
