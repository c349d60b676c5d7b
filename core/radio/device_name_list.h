#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Readable names of device IDs, kept in a small text file: one entry a line, the ID as
// six hexadecimal digits, one separator (tab, blank, ":" or "=") and the name.

// The program's own list file in the per-user work folder.
inline constexpr const char* kDeviceNameListFile = "NameOfDeviceID.txt";
// Stands for the program's own list file where a file name is asked for.
inline constexpr const char* kDeviceNameListLocal = "local";

struct TDeviceNameEntry {
    std::string Name;
    int32_t ID = 0;
};

// The program-wide list and the file it was last loaded from or saved to.
class TDeviceNameList {
public:
    // Replaces the name of the entry with the ID, or adds one.
    void SetName(int32_t id, const std::string& name);
    // The name of an ID; empty when there is none.
    std::string NameOf(int32_t id) const;
    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }

    std::vector<TDeviceNameEntry> Entries;
    std::string FileName;
};

// The full path of the program's own list file.
std::string OwnDeviceNameListFile();

// Reads the file (the remembered one when FileName is empty; "local" is the own file) into
// the list, merging by ID; the number of entries, -1 when the file does not exist.
int32_t LoadDeviceNameList(const std::string& FileName);
// Writes the whole list to the file (the remembered one when FileName is empty); the number
// of entries, -1 without a file name or list, -2 when writing fails.
int32_t SaveDeviceNameList(const std::string& FileName);
// Merges the list of FileName with the program's list file and writes both; the file loaded
// second (the program's with FromFile set) wins where both name an ID. 1, or -1 when FileName
// does not exist.
int32_t SyncDeviceNameFiles(const std::string& FileName, bool FromFile);
// The name of an ID; empty when the list has none.
std::string GetDeviceNameOfID(int32_t ID);
