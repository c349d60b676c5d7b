#pragma once
#include <string>

class TSBCGATEPIDList;
class TSBCGATEZ9CHList;

inline constexpr const char* kSbcgateConfigFileName = "bexgate.config";
inline constexpr const char* kSbcgateItemsFileName = "default.items";

// The two files of the single-board gateway, as they are written: UTF-8 with a byte-order
// mark, every line ending with CR LF.
struct SbcgateExportFiles {
    std::string Config;  // the channels' lines with their data points' lines
    std::string Items;   // the openHAB items of the data points
};

// For each channel in order: its "z9ch" line, then for each slot holding a PID of the
// list the point's "PID" line, its "z9logd" line when logged, its "qzxmle" line when that
// entry is enabled and its item's "OHI" line; the item's openHAB line goes to the items.
SbcgateExportFiles BuildSbcgateExport(const TSBCGATEZ9CHList& channels, const TSBCGATEPIDList& points);

// Writes the configuration to `fileName` (empty: "bexgate.config" in `workFolder`) and the
// items to "default.items" beside it, each through a temporary file renamed over the old
// one. False with `error` set when a file cannot be written; a file that failed keeps its
// old content and the items are not written after a failed configuration.
bool ExportConfig(const std::string& fileName, const std::string& workFolder, const TSBCGATEZ9CHList& channels,
                  const TSBCGATEPIDList& points, std::string& error);
