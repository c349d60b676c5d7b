#include "core/model/retranslator_value.h"

#include "core/model/language.h"

bool RetrIsOn(int32_t v) { return ((static_cast<uint32_t>(v) >> 22) & 3) == 1; }

bool RetrIsEmpty(int32_t v) {
    const uint32_t form = (static_cast<uint32_t>(v) >> 16) & 3;
    return RetrIsOn(v) && (form == 1 || form == 2) && (v & 0xFFFF) == 0;
}

std::string RetrConfigToText(int32_t v, bool withNames) {
    const uint32_t u = static_cast<uint32_t>(v);
    if (!RetrIsOn(v) || (u & 0xFFFF) == 0) return {};
    const uint32_t number = (u >> 3) & 3;
    std::string text = std::to_string((u >> 5) & 0x7FF) + "/";
    if (!withNames) return text + std::to_string((number + 1) & 3);
    switch (number) {
    case 0: return text + LngText(nullptr, "RetrSens/Retr1");
    case 1: return text + LngText(nullptr, "RetrSens/Retr2");
    case 2: return text + LngText(nullptr, "RetrSens/Retr3");
    default: return text + "-";
    }
}
