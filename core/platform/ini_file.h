#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A settings file in the classic Windows INI format, held in memory: sections in
// brackets, "key=value" lines split at the first "=" (values keep ";" and "="),
// no inline comments, section and key names compared without regard to ASCII
// case. Files written on Windows (CRLF, an 8-bit code page) read correctly; the
// file is written as UTF-8 with CRLF line ends, through a temporary file that
// replaces the old one only when complete.
class IniFile {
public:
    // Reads `path` when it exists (a missing or unreadable file reads as empty).
    // Text that is not valid UTF-8 is taken to be in `legacyCodePage`.
    explicit IniFile(std::string path, std::string legacyCodePage = "windows-1250");

    // Parses INI text held in memory (tests, imports).
    static IniFile FromText(std::string_view text, std::string legacyCodePage = "windows-1250");

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal or "$"/"0x" hexadecimal; anything else, or a number out of range, gives def.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // Keys of a section in file order, duplicates kept.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // "key=value" lines of a section in file order, duplicates kept.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    // The same as pairs.
    std::vector<std::pair<std::string, std::string>> ReadSectionPairs(std::string_view section) const;

    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // The whole file as text.
    std::string ToText() const;
    // Writes the file safely; false (and the old file untouched) on failure.
    bool UpdateFile(std::string* error = nullptr) const;

private:
    struct Line {
        bool isValue = false;  // false: a comment or other line kept as it stands
        std::string key;
        std::string value;     // the value, or the raw text of a kept line
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    void Parse(std::string_view text);
    const Section* Find(std::string_view section) const;
    Section* Find(std::string_view section);
    Section& FindOrAdd(std::string_view section);

    std::string path_;
    std::string legacyCodePage_;
    std::vector<Section> sections_;  // an unnamed first section holds lines before any header
};
