#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/gateways/gatix_export_file.h"

struct TMBExportConfig;
struct TZ9GatixCfgRegMap;
class GatixKeyboardKeys;
class GatixObjectGrids;
class TGatixElementList;
class TTOLKElement;

// The IP gateway's register-map table for the integrator of a Modbus master: one row per
// register or coil of the application and of every configured gateway object, with the
// columns the export settings choose, and its CSV form.

// What the table is built from: the dialog's register image (after its grids were put into
// it), the loaded map and version, the gateway and what its pages hold.
struct GatixMBExportSource {
    std::span<const uint16_t> Image;
    const TZ9GatixCfgRegMap* Map = nullptr;
    // The loaded application version; shown when the image holds none.
    int32_t AppVersion = 0;
    TTOLKElement* Gateway = nullptr;
    std::string IPAddressText;
    // Each may be null: the descriptions then fall back to the object names.
    const GatixObjectGrids* Grids = nullptr;
    const GatixKeyboardKeys* Keys = nullptr;
    const TGatixElementList* Objects = nullptr;
};

struct GatixMBExportTable {
    // One header text per column.
    std::vector<std::string> Header;
    // Data rows of Header.size() cells; a table without rows keeps one empty row.
    std::vector<std::vector<std::string>> Rows;
};

// The header text of a column type ("Gatix/Config/ExpSheet/MBColType" + the type).
std::string MBExportColTypeText(int32_t type);

GatixMBExportTable MBExportBuildTable(const TMBExportConfig& Config, const GatixMBExportSource& Source);

// Every row, the header first, as one line of cells each followed by the delimiter.
std::vector<std::string> MBExportTableLines(const GatixMBExportTable& Table, const std::string& Delimiter);

// The file offered for the gateway: "Z9GATIX_" + its ID as 6 hex digits + ".csv".
std::string MBExportFileName(int32_t GatewayID);
// The lines as the file holds them: 8-bit text in the code page (a character it lacks
// becomes "?"), every line ending with CR LF, no byte-order mark.
std::string MBExportFileBytes(const std::vector<std::string>& Lines, std::string_view CodePage);

// Asks for the file (always offering the gateway's own file name and the CSV filter) and
// writes the lines through a temporary file renamed over the old one. Nothing when the
// dialog is cancelled; the message to show when the file could not be written.
using MBExportSaveResult = GatixExportSaveResult;
MBExportSaveResult MBExportSaveFile(const std::vector<std::string>& Lines, int32_t GatewayID,
                                    const std::string& InitialFolder);
