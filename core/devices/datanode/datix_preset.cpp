/*
 * Converts preset XML to a sorted list of parts, and wizard data to the same XML. Reading turns
 * element names into integer keys, decodes the hex attributes, leaves out what cannot be used and
 * sorts the rest. Writing goes straight from the wizard's blocks and record list to elements,
 * without building parts. Both directions share the name constants and the record group table, so
 * a change there alters the file format for reading and writing alike.
 */
#include "core/devices/datanode/datix_preset.h"

#include <algorithm>
#include <span>

#include <pugixml.hpp>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_msg_forms.h"
#include "core/devices/datanode/datix_wizard_data.h"
#include "core/model/cfg_record.h"
#include "core/model/hex_texts.h"
#include "core/model/xml_document_text.h"

namespace {

constexpr char kRoot[] = "Z9DATIX";
constexpr char kWizardData[] = "WizardData";
constexpr char kName[] = "Name";
constexpr char kCfg[] = "Cfg";
constexpr char kData[] = "Data";
constexpr std::string_view kConfig = "CONFIG";
constexpr std::string_view kConfigTx = "CONFIGTX";

// The record types in the order their elements follow the blocks, with their element names.
struct RecordGroup {
    int32_t type;
    std::string_view element;
};
constexpr RecordGroup kRecordGroups[] = {
    {kDatixRecVariable, "VAR"},
    {kDatixRecTxMsg, "TXMSG"},
    {kDatixRecRxMsg, "RXMSG"},
};

// A record's header holds its header byte and at most this many header data bytes; one more
// would spill the header length into the record type.
constexpr size_t kMaxCfgBytes = TTOLKCfgRecord::kMaxHeaderLen - 1;

// The number after a prefix, written as the files write it (decimal, no leading zero), within
// 1..max; 0 for anything else.
int32_t NumberAfter(std::string_view name, std::string_view prefix, int32_t max) {
    if (!name.starts_with(prefix)) return 0;
    const std::string_view digits = name.substr(prefix.size());
    // Three digits at most keep the value under 1000, so it can neither overflow nor reach into
    // the type part of a key. Refusing a leading zero gives each number one spelling: "VAR01" is
    // not a second name for "VAR1".
    if (digits.empty() || digits.size() > 3 || digits.front() == '0') return 0;
    int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value <= max ? value : 0;
}

// The part key an element name stands for; 0 when it names no part.
int32_t KeyOfElement(std::string_view name) {
    if (name == kConfig) return 1;
    // "CONFIGTX1" is refused because block 1 is written as "CONFIG"; accepting both would give one
    // key two names.
    if (const int32_t block = NumberAfter(name, kConfigTx, TDatixWizardData::kBlocks); block >= 2) return block;
    for (const RecordGroup& group : kRecordGroups) {
        if (const int32_t n = NumberAfter(name, group.element, kDatixPresetMaxNumber); n > 0)
            return DatixPresetRecordKey(group.type, n);
    }
    return 0;
}

// The order of the parts: blocks, variables, transmit templates, receive templates.
int32_t Rank(int32_t key) {
    if (key < kDatixPresetKeyStep) return 0;
    // Rank differs from key order because variables come first among the records although their
    // type number is the highest: key 3002 gets rank 1, key 1001 rank 2 and key 2001 rank 3.
    const int32_t type = key / kDatixPresetKeyStep;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kRecordGroups)); ++i)
        if (kRecordGroups[i].type == type) return i + 1;
    return static_cast<int32_t>(std::size(kRecordGroups)) + 1;
}

std::string Bytes(const char* hex) {
    std::string bytes = DatixMsgFromHexForm(hex, {});
    // Bytes over the limit are dropped silently; this does not count the part as damaged.
    if (bytes.size() > static_cast<size_t>(kDatixPresetMaxBytes)) bytes.resize(static_cast<size_t>(kDatixPresetMaxBytes));
    return bytes;
}

std::string Hex(std::span<const uint8_t> bytes) { return BytesToHexAnsiAll(bytes, ""); }

void AddRecordElements(pugi::xml_node wizard, const TDatixWizardData& data) {
    if (!data.CfgRec) return;
    for (const RecordGroup& group : kRecordGroups) {
        // The second limit matches the reader, which ignores record numbers above 255.
        const int32_t capacity = std::min(data.Caps.MaxOfType(group.type), kDatixPresetMaxNumber);
        for (int32_t i = 1; i <= capacity; ++i) {
            const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(*data.CfgRec, group.type, i);
            if (!rec) break;  // records of a type are numbered without gaps
            pugi::xml_node node = wizard.append_child((std::string(group.element) + std::to_string(i)).c_str());
            // The header byte itself is not written, only the header data after it. Both
            // attributes are written even when empty, because the reader checks that an attribute
            // exists and not that it has content; a deleted template thus survives the round trip.
            node.append_attribute(kCfg) = Hex(rec->iHeaderData).c_str();
            node.append_attribute(kData) = Hex(rec->iData).c_str();
            if (!rec->Note.empty()) node.text().set(rec->Note.c_str());
        }
    }
}

}  // namespace

const TDatixPresetPart* TDatixPreset::Find(int32_t key) const {
    // The result points into Parts, so it is valid only until that vector changes.
    for (const TDatixPresetPart& part : Parts)
        if (part.Key == key) return &part;
    return nullptr;
}

TDatixPresetRead DatixParsePreset(std::string_view xml) {
    TDatixPresetRead read;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        read.Status = TDatixPresetStatus::Damaged;
        read.Error = parsed.description();
        return read;
    }
    const pugi::xml_node root = doc.document_element();
    // A wrong root name and a missing child both give an empty node, so both leave below with the
    // initial status NotPreset.
    const pugi::xml_node wizard = std::string_view(root.name()) == kRoot ? root.child(kWizardData) : pugi::xml_node();
    if (!wizard) return read;
    read.Status = TDatixPresetStatus::Preset;
    read.Preset.Name = wizard.attribute(kName).value();

    for (pugi::xml_node node = wizard.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        TDatixPresetPart part;
        part.Key = KeyOfElement(node.name());
        // Only accepted parts are searched, so an element skipped for a missing attribute or an
        // oversized header does not block a later one of the same name.
        if (part.Key == 0 || read.Preset.Find(part.Key)) continue;
        const pugi::xml_attribute cfg = node.attribute(kCfg);
        const pugi::xml_attribute bytes = node.attribute(kData);
        const bool needsCfg = part.RecType() == kDatixRecVariable;
        // A variable may lack its data because its note can supply the name later.
        if (needsCfg ? !cfg : !bytes) continue;
        part.Data = Bytes(bytes.value());
        if (!part.IsBlock()) {
            part.Cfg = Bytes(cfg.value());
            part.Note = node.child_value();
            // Checked here so that the list never offers a record whose header could not be
            // stored.
            if (part.Cfg.size() > kMaxCfgBytes) {
                ++read.DamagedParts;
                continue;
            }
        }
        read.Preset.Parts.push_back(std::move(part));
    }
    std::stable_sort(read.Preset.Parts.begin(), read.Preset.Parts.end(),
                     [](const TDatixPresetPart& a, const TDatixPresetPart& b) {
                         const int32_t ra = Rank(a.Key), rb = Rank(b.Key);
                         // Within a rank the key decides, which gives number order: VAR2 comes
                         // before VAR10, unlike a sort by name.
                         return ra != rb ? ra < rb : a.Key < b.Key;
                     });
    return read;
}

std::string DatixPresetXml(std::string_view name, const TDatixWizardData& data) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node wizard = doc.append_child(kRoot).append_child(kWizardData);
    wizard.append_attribute(kName) = std::string(name).c_str();

    const int32_t blocks = std::clamp(data.ObjDataCount, 0, TDatixWizardData::kBlocks);
    for (int32_t b = 0; b < blocks; ++b) {
        const TDatixObjCfg& block = data.NastaveniDATA[static_cast<size_t>(b)];
        // The stored length can exceed the array, since it is the object's real size; without the
        // clamp the span would run past Bytes.
        const auto n = static_cast<size_t>(std::clamp(block.Length, 0, TDatixObjCfg::kMaxBytes));
        // Names count from 1 while the array counts from 0: index 0 is "CONFIG" and index 1 is
        // "CONFIGTX2".
        const std::string element = b == 0 ? std::string(kConfig) : std::string(kConfigTx) + std::to_string(b + 1);
        wizard.append_child(element.c_str()).append_attribute(kData) =
            Hex(std::span<const uint8_t>(block.Bytes.data(), n)).c_str();
    }
    AddRecordElements(wizard, data);
    return XmlDocumentText(doc, true);
}
