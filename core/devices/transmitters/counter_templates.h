#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/counter_setup_rows.h"

class LanguageDocument;

// The meter templates of the pulse counter setup: each fills both object configurations
// (bytes 1..8), may name the objects, and its word (base bytes 38-39) locks parts of them.
struct TCounterTemplate {
    uint16_t Data;
    // Configuration bytes from byte 1 on as hexadecimal pairs; empty: left unchanged.
    const char* Cfg0;
    const char* Cfg1;
    // Names for edits still holding their default; null: left as they are.
    const char* Name0;
    const char* Name1;
    // The factory template clears both names and is stored as word 0.
    bool Factory;
};

const std::vector<TCounterTemplate>& CounterTemplates();
// The template of an id (bits 0-7 of the word) that loads anything; none for id 0 and
// unknown ids.
const TCounterTemplate* CounterTemplateOfId(int32_t id);
// The item text of the template list.
std::string CounterTemplateText(const LanguageDocument* lng, const TCounterTemplate& t);

// Loads a template's configurations into the rows (at most length - 1 bytes from byte 1).
void ApplyCounterTemplate(TCounterRows& rows, const TCounterTemplate& t);
