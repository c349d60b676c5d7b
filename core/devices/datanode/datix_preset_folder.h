#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/datanode/datix_preset.h"

struct TDatixWizardData;

// The data node's preset files: the "*.xml" files of the work folder's "ZAVZ9DATIX" folder.

// The preset folder of the program context's work folder.
std::string DatixPresetFolder();
// Makes the preset folder when it is missing; whether it is there.
bool DatixMakePresetFolder();

struct TDatixPresetEntry {
    std::string Name;
    std::string FileName;  // without the folder
    std::string Path;
    // What the list shows: the name, " (", the file name and ")".
    std::string Caption() const { return Name + " (" + FileName + ")"; }
};

struct TDatixPresetDamage {
    std::string FileName;
    std::string Error;
};

struct TDatixPresetListing {
    std::vector<TDatixPresetEntry> Entries;
    // Files that are not well-formed XML or do not read; every other file is still listed.
    std::vector<TDatixPresetDamage> Damaged;
};

// Every preset of the folder in file name order; files that are no preset are skipped.
TDatixPresetListing DatixListPresets(const std::string& folder);

// Reads one preset file.
TDatixPresetRead DatixReadPresetFile(const std::string& path);

// Writes the preset file of the wizard's data (safely: a failed write leaves an old file as it
// was). False with the reason in `error` when it could not be written.
bool DatixSavePreset(const std::string& path, std::string_view name, const TDatixWizardData& data,
                     std::string* error = nullptr);

// The fixed message of a preset file that could not be built or saved.
std::string DatixPresetFileError(std::string_view fileName);
