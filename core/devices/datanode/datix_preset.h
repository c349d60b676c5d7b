#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TDatixWizardData;

// A preset of the data node: a named set of parts (the data channels' settings, variables and
// message templates) kept as an XML file, root "Z9DATIX" with one "WizardData" element named by
// its "Name" attribute. Its children are the parts: "CONFIG" (the data channel's settings),
// "CONFIGTX2" to "CONFIGTX4" (the data transmit channels'), "VARi", "TXMSGi" and "RXMSGi"
// (variable, transmit and receive template i). Byte strings are upper-case hexadecimal pairs
// without separators in the attributes "Data" (settings, record data) and "Cfg" (record header
// data); a record's note is the element's text.

// Part keys: 1 to 4 the data blocks, type x 1000 + i record i of a record type (1 transmit
// templates, 2 receive templates, 3 variables).
inline constexpr int32_t kDatixPresetKeyStep = 1000;
inline constexpr int32_t DatixPresetRecordKey(int32_t recType, int32_t number) {
    return recType * kDatixPresetKeyStep + number;
}
// A byte string read from a file gives at most this many bytes.
inline constexpr int32_t kDatixPresetMaxBytes = 200;
// Record numbers read from a file: no node can report a larger capacity.
inline constexpr int32_t kDatixPresetMaxNumber = 255;

struct TDatixPresetPart {
    int32_t Key = 0;
    std::string Cfg;   // header data bytes of a record
    std::string Data;  // setting bytes of a block, data bytes of a record
    std::string Note;  // program text
    bool IsBlock() const { return Key < kDatixPresetKeyStep; }
    int32_t RecType() const { return Key / kDatixPresetKeyStep; }
    int32_t Number() const { return IsBlock() ? Key : Key % kDatixPresetKeyStep; }
};

struct TDatixPreset {
    std::string Name;
    // Blocks by number, then variables, transmit and receive templates, each by number.
    std::vector<TDatixPresetPart> Parts;
    const TDatixPresetPart* Find(int32_t key) const;
};

enum class TDatixPresetStatus {
    Preset,     // a preset (possibly with damaged parts left out)
    NotPreset,  // well-formed XML, but no "Z9DATIX" root with "WizardData"
    Damaged,    // not well-formed XML (or the file does not read)
};

struct TDatixPresetRead {
    TDatixPresetStatus Status = TDatixPresetStatus::NotPreset;
    TDatixPreset Preset;
    // Damaged: why (the parser's own text).
    std::string Error;
    // Parts left out because their header bytes would not fit a record's header.
    int32_t DamagedParts = 0;
};

// Reads a preset from the file's text. Of parts named alike the first counts; a block needs
// its "Data", a variable its "Cfg", a template its "Data". Elements whose names are no part
// are ignored.
TDatixPresetRead DatixParsePreset(std::string_view xml);

// The preset file's text of the wizard's data: the first `ObjDataCount` blocks and every
// existing variable and template up to its type's capacity, UTF-8 with the declaration, indented.
std::string DatixPresetXml(std::string_view name, const TDatixWizardData& data);
