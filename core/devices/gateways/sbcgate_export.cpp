/*
 * Renders the channels and their data points as two texts in memory, then writes each to disk. The
 * channels drive the walk: a point is reached only through a channel's slot, so a point that no
 * slot names is not exported and one named by two slots is written twice. One line buffer is
 * passed to each encoder in turn, and its content is appended before the next call.
 */
#include "core/devices/gateways/sbcgate_export.h"

#include <filesystem>
#include <string_view>

#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_z9ch.h"
#include "core/platform/safe_file.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
// The openHAB line starts with its kind and a tab, which the items file does not have.
constexpr size_t kItemLinePrefix = 8;

void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += kLineEnd;
}

}  // namespace

SbcgateExportFiles BuildSbcgateExport(const TSBCGATEZ9CHList& channels, const TSBCGATEPIDList& points) {
    SbcgateExportFiles files{std::string(kBom), std::string(kBom)};
    std::string line;
    for (const TSBCGATEZ9CH* channel = channels.First(); channel; channel = channel->Next()) {
        channel->EncodeTSVLine(line);
        AddLine(files.Config, line);
        for (uint16_t slot : channel->PIDs) {
            // Slot 3 stands for a value type and is skipped; slot 30000 is looked up as a PID.
            if (slot <= kSbcgateMaxSlotType) continue;
            const TSBCGATEPID* point = points.Search(slot);
            if (!point) continue;
            point->EncodeTSVLine(line, "PID");
            AddLine(files.Config, line);
            if (point->LogEnabled) {
                point->EncodeTSVLine(line, "z9logd");
                AddLine(files.Config, line);
            }
            if (point->QzXml.Enabled) {
                point->EncodeTSVLine(line, "qzxmle");
                AddLine(files.Config, line);
            }
            if (point->OHItem) {
                point->OHItem->EncodeTSVLine(line, "OHI");
                AddLine(files.Config, line);
                point->OHItem->EncodeTSVLine(line, "OHILINE");
                // Cuts off "OHILINE" and its tab, 7 + 1 characters, as openHAB reads only the
                // item.
                AddLine(files.Items, line.size() > kItemLinePrefix ? line.substr(kItemLinePrefix) : std::string());
            }
        }
    }
    return files;
}

bool ExportConfig(const std::string& fileName, const std::string& workFolder, const TSBCGATEZ9CHList& channels,
                  const TSBCGATEPIDList& points, std::string& error) {
    const std::filesystem::path config =
        fileName.empty() ? std::filesystem::path(workFolder) / kSbcgateConfigFileName : std::filesystem::path(fileName);
    // A bare file name has an empty parent path, so the items then go to the current folder as
    // well.
    const std::filesystem::path items = config.parent_path() / kSbcgateItemsFileName;
    const SbcgateExportFiles files = BuildSbcgateExport(channels, points);
    return WriteFileAtomically(config.string(), files.Config, &error) &&
           WriteFileAtomically(items.string(), files.Items, &error);
}
