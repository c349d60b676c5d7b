#pragma once
#include <cstdint>
#include <optional>
#include <string>

class GatixModbusSession;
class TTOLKElement;

// The IP gateway's configuration kept in its project element: the registers that matter as
// sub-channels of object 0 (code = register address + 1) and a summary in the value store's
// entry -21, so that the setup dialog shows the stored assignments before any connection.

// Value-store entries the dialog writes.
inline constexpr int32_t kGatixCfgPlusSummary = -21;
inline constexpr int32_t kGatixCfgPlusExport = -20;

// What the dialog holds besides the session: the visibility combo, the pending-change mark
// and, once the export page was opened, its preset and settings.
struct GatixStoredFields {
    int32_t SearchIndex = 0;
    int32_t MarkBits = 0;
    struct Export {
        int32_t PresetIndex = 0;
        std::string Settings;
    };
    std::optional<Export> ExportPage;
};

// The summary text of entry -21 for the session's map.
std::string GatixSummaryText(const GatixModbusSession& session);

// The session's register image and fields into the element. While the session holds no
// object types (the stored variant's map could not be loaded) object 0's entries and entry
// -21 are kept as they were: rebuilding them from an image without a map would erase the
// stored assignments.
void StoreModbusConfigToElement(const GatixModbusSession& session, const GatixStoredFields& fields,
                                TTOLKElement& element);

// The unit ID the gateway answers to since a change that went through: kept in the element at
// once, with the project told it changed, since the gateway no longer answers to the old one
// whatever button then closes the dialog. Nothing without object 0.
void KeepModbusUnitIdInElement(const GatixModbusSession& session, TTOLKElement& element);

// The element into the session: a cleared image, the stored variant's map, the registers,
// the address and unit-ID texts, the radio ID; returns the combo index and mark bits.
GatixStoredFields LoadModbusConfigFromElement(GatixModbusSession& session, TTOLKElement& element);
