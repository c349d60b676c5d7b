/*
 * Builds the register-map export: the rows of a table, their text lines and the bytes of the file
 * to save. TableBuilder keeps one set of current cell values that lives on from row to row; its
 * methods change only what differs and AddRow copies the configured columns out of it. Values must
 * therefore be set, or cleared, before the row that needs them, and rows that are left out still
 * prepare the values of later ones. The gateway's application rows come first, then the object
 * types in the order of kTypes, with the register image deciding which blocks are in use.
 * MBExportTableLines and MBExportFileBytes then turn the result into delimited lines and code-page
 * text.
 */
#include "core/devices/gateways/gatix_mb_export_table.h"

#include <algorithm>
#include <array>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_keyboard_keys.h"
#include "core/devices/gateways/gatix_mb_export_config.h"
#include "core/devices/gateways/gatix_object_grids.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"

namespace {

// Column types that carry a value from row to row.
enum Col : size_t {
    // The numbers are the column types of the settings and at the same time the index into the
    // builder's values. Types 1 and 10 are absent: AddRow computes the first and leaves the second
    // empty.
    cGroup = 2,
    cObject = 3,
    cRegister = 4,
    cAddress = 5,
    cDataType = 6,
    cAccess = 7,
    cValue = 8,
    cDescription = 9,
    cID = 11,
    cChannel = 12,
    cDeviceType = 13,
};

// One number serves as the bit in OBJTypes, as the index into the map's MBObj and as the type
// compared with the object list's MBType, so it cannot be changed here alone.
enum ObjKind { kRelay = 1, kRoll = 2, kDimm = 3, kButton = 4, kContact = 5, kPercent = 6, kAV = 7, kKbd = 8,
               kEPerc = 9, kRData = 18, kTData = 19 };

struct TypeInfo {
    int32_t type;
    const char* group;
    const char* prefix;  // object name prefix of the types with configuration blocks
};
// Types in the order of the table.
constexpr std::array<TypeInfo, 11> kTypes = {{
    {kRelay, "Z9R8_Relay", "Z9R8_"},
    {kRoll, "Z9R_Roll", "Z9Roll_"},
    {kDimm, "Z9R_Dimm", "Z9Dimm_"},
    {kButton, "Z9T_Btn", "Z9T_Btn_"},
    {kContact, "Z9T_C", "Z9T_C_"},
    {kPercent, "Z9T_P", "Z9T_P_"},
    {kAV, "Z9T_AV", "Z9T_AV_"},
    {kRData, "Z9R_Data", "Z9R_Data_"},
    {kKbd, "Z9E_KBD", ""},
    {kEPerc, "Z9E_Percent", ""},
    {kTData, "Z9T_Data", ""},
}};

std::string Hex(uint32_t value, int digits) { return IntToHexStrAnsi(value, digits); }
std::string Dec(int64_t value) { return std::to_string(value); }
// Drops the top 8 bits, so that an ID compares with the low 24 bits of a configuration value.
uint32_t Id24(int32_t id) { return static_cast<uint32_t>(id) & 0xFFFFFF; }

// The range check comes first because shifting by a negative count or by 32 and more is undefined.
// A bit out of range counts as not set.
bool Bit(int32_t set, int32_t bit) { return bit >= 0 && bit < 32 && (static_cast<uint32_t>(set) >> bit & 1u) != 0; }

// The default is meant for received data. The keyboard, percent emulator and transmitted data
// types would land there too, but their rows are built without a grid lookup.
GatixGridKind GridOf(int32_t type) {
    switch (type) {
    case kRelay: return GatixGridKind::Relay;
    case kRoll: return GatixGridKind::Roll;
    case kDimm: return GatixGridKind::Dimm;
    case kButton: return GatixGridKind::Button;
    case kContact: return GatixGridKind::Contact;
    case kPercent: return GatixGridKind::Percent;
    case kAV: return GatixGridKind::AV;
    default: return GatixGridKind::RData;
    }
}

std::string DeviceLabel(TTOLKElement& device) { return device.Nazev(-1, true, false, false); }
std::string TypeName(TTOLKElement& device) { return device.Nazev(63, false, false, false); }
// A channel's label; empty when the device has no such channel.
std::string ChannelLabel(TTOLKElement* device, int32_t index) {
    // The check comes before the label is asked for, so a row for a channel the device lacks, or
    // for an unknown device, has an empty description.
    if (!device || !device->ObjectOfIndex(index)) return {};
    return device->Nazev(index, true, false, true);
}

// Fills the rows: the current values of the 13 column types, and the rows they become.
class TableBuilder {
public:
    // Map and Gateway are dereferenced here and must be set, while Grids, Objects and Keys may be
    // null and are tested where they are used. Config and source are kept as references and must
    // outlive the builder.
    TableBuilder(const TMBExportConfig& config, const GatixMBExportSource& source)
        : config_(config), src_(source), map_(*source.Map), gateway_(*source.Gateway) {
        for (int32_t i = 0; i < MBExportColCount(config); ++i) columns_.push_back(config.ColType[static_cast<size_t>(i)]);
    }

    GatixMBExportTable Build() {
        GatixMBExportTable table;
        for (const int32_t type : columns_) table.Header.push_back(MBExportColTypeText(type));
        if (Bit(config_.Sections, kMBExportSecApp)) AppRows();
        for (const TypeInfo& info : kTypes) {
            const TZ9GatixMBECfg& obj = map_.MBObj[static_cast<size_t>(info.type)];
            // Skipped types must not reach StartGroup, which would be harmless for rows but is
            // pointless without objects; the map's count decides how many blocks are walked.
            if (!Bit(config_.OBJTypes, info.type) || obj.Count <= 0) continue;
            StartGroup(info.group);
            for (int32_t n = 0; n < obj.Count; ++n) ObjectRows(info, obj, n);
        }
        // The rows are moved out, so a builder serves for one Build.
        table.Rows = std::move(rows_);
        // A table without content still has one row, of empty cells and as wide as the header.
        if (table.Rows.empty()) table.Rows.emplace_back(columns_.size());
        return table;
    }

private:
    void Clear() { values_.fill({}); }
    void Set(Col col, std::string text) { values_[col] = std::move(text); }
    const std::string& Get(Col col) const { return values_[col]; }
    void StartGroup(const char* group) {
        // Without clearing, the ID, channel or description of the previous group would show up in
        // rows that do not set them. Within a group nothing is cleared between objects.
        Clear();
        Set(cGroup, group);
    }
    // MBExportSetRegister: columns 4 to 8.
    void SetRegister(int64_t address, std::string name, const char* dataType, std::string value, const char* access) {
        Set(cAddress, Dec(address));
        Set(cRegister, std::move(name));
        Set(cDataType, dataType);
        Set(cValue, std::move(value));
        Set(cAccess, access);
    }
    // MBExportAddRow: the current values into the next row, when the part is exported.
    void AddRow(bool exported = true) {
        // A row left out takes no running number, and the values set for it stay in place for the
        // rows that follow.
        if (!exported) return;
        std::vector<std::string> row;
        row.reserve(columns_.size());
        // One cell is added per configured column, whatever its type, which keeps the rows aligned
        // with the header. Type 10 and types above 13 give an empty cell.
        for (const int32_t type : columns_) {
            // The number counts the rows already in the table, application rows included, and
            // starts at 1.
            if (type == 1) row.push_back(Dec(static_cast<int64_t>(rows_.size()) + 1));
            else if (type >= 2 && type <= kMBExportColTypeMax && type != 10) row.push_back(values_[static_cast<size_t>(type)]);
            else row.emplace_back();
        }
        rows_.push_back(std::move(row));
    }
    bool ConfigRows() const { return Bit(config_.Sections, kMBExportSecConfig); }
    bool StateRows() const { return Bit(config_.Sections, kMBExportSecState); }
    bool AllObjects() const { return Bit(config_.Sections, kMBExportSecAllObjects); }

    uint16_t Word(int64_t reg) const {
        // A register outside the image reads as 0, so with a short or empty image the blocks look
        // unused instead of causing a read past the end.
        return reg >= 0 && reg < static_cast<int64_t>(src_.Image.size()) ? src_.Image[static_cast<size_t>(reg)] : 0;
    }
    // The high word comes first: registers 0x0105 and 0x0A0B give 0x01050A0B. Widening to 32 bits
    // before the shift keeps a high word of 0x8000 or more out of the sign bit of an int.
    uint32_t Long(int64_t reg) const { return uint32_t{Word(reg)} << 16 | Word(reg + 1); }

    void AppRow(const char* name, int64_t address, const char* access, std::string value, std::string description) {
        // Each application row starts from empty values, so a description does not carry over to
        // the next one.
        Clear();
        Set(cGroup, "App");
        Set(cID, "#" + Hex(Id24(gateway_.ID), 6));
        Set(cDeviceType, TypeName(gateway_));
        Set(cObject, name);
        SetRegister(address, name, "Word", std::move(value), access);
        Set(cDescription, std::move(description));
        AddRow();
    }

    void AppRows() {
        const uint16_t version = Word(92);
        // The version in the image wins; if that register is 0 the source's AppVersion is used,
        // with a negative one shown as 0.
        AppRow("Version", 92, "R", Dec(version != 0 ? version : std::max(src_.AppVersion, 0)), DeviceLabel(gateway_));
        AppRow("Visible", 94, "R/W", Dec(Word(94)), {});
        AppRow("ModBus_adres", 96, "R/W", Dec(Word(96)), "IP: " + src_.IPAddressText);
        // The value cell of the lock register stays empty; its content is not exported.
        AppRow("Zamek_1", 98, "R", {}, {});
    }

    void ObjectRows(const TypeInfo& info, const TZ9GatixMBECfg& obj, int32_t n) {
        // The products are formed in 64 bits so that a large step or count cannot overflow. With
        // an offset of 1000 and a step of 4, the third object (n = 2) starts at register 1008.
        const int64_t config = int64_t{obj.ConfigOffset} + int64_t{n} * obj.ConfigStep;
        const int64_t data = int64_t{obj.DataOffset} + int64_t{n} * obj.DataStep;
        const int64_t coils = int64_t{obj.CoilOffset} + int64_t{n} * obj.CoilStep;
        const uint32_t value = Long(config);
        // Emulators and data sets have no configuration block: they exist by the map's count.
        const bool configured = obj.ConfigStep < 1 || (Word(config) < 0x8000 && value != 0);
        // A block counts as unused when its first word has the top bit set or when both words are
        // 0: 0xFFFFFFFF and 0 are passed over, 0x01050A0B is listed. The all-objects bit lists the
        // unused ones as well.
        if (!configured && !AllObjects()) return;
        switch (info.type) {
        case kKbd: KeyboardRows(n, data); break;
        case kEPerc: PercentEmulatorRows(n, data); break;
        case kTData: TDataRows(n, data); break;
        default: BlockObjectRows(info, obj, n, config, data, coils, value); break;
        }
    }

    // The row of the object grid that stands for the block; null when none.
    const GatixGridRow* GridRow(int32_t type, uint32_t value, int32_t code) const {
        if (!src_.Grids) return nullptr;
        for (const GatixGridRow& row : src_.Grids->Grid(GridOf(type)).Rows) {
            // A receiver is found by its device ID alone, so the code is ignored for it; the other
            // types need the object ID and the code to match, because one object can stand in
            // several rows with different codes.
            const bool receivers = type == kRelay || type == kRoll || type == kDimm;
            if (receivers && row.Prvek && Id24(row.Prvek->ID) == (value & 0xFFFFFF)) return &row;
            if (!receivers && row.Kanal && Id24(row.Kanal->ID) == (value & 0xFFFFFF) && row.Code == code) return &row;
        }
        return nullptr;
    }

    // Sets the configuration values first and then goes on to the state rows. The state rows
    // inherit name, ID, description and device type from that first part, so these are set even
    // when the configuration rows themselves are not exported.
    void BlockObjectRows(const TypeInfo& info, const TZ9GatixMBECfg& obj, int32_t n, int64_t config, int64_t data,
                         int64_t coils, uint32_t value) {
        const std::string name = info.prefix + Dec(n + 1);
        // Stands in for the description when no grid row matches: the third relay block with value
        // 0x01050A0B gives "#050A0B as Z9R8_3".
        const std::string unknown = "#" + Hex(value & 0xFFFFFF, 6) + " as " + name;
        Set(cObject, name);
        Set(cID, "#" + Hex(value & 0xFFFFFF, 6));
        SetRegister(config, name + "_config", "Long", "#" + Hex(value, 8), "R");
        const bool receiver = info.type == kRelay || info.type == kRoll || info.type == kDimm;
        TTOLKElement* device = nullptr;
        if (receiver) {
            // Bits 24 to 30 hold the number of channels, which the relay case reads again below.
            // Bit 31 is masked off, as it can be set in unused blocks listed through the
            // all-objects bit.
            Set(cChannel, Dec(value >> 24 & 0x7F));
            const GatixGridRow* row = GridRow(info.type, value, 0);
            device = row ? row->Prvek : nullptr;
            Set(cDescription, device ? DeviceLabel(*device) : unknown);
            Set(cDeviceType, device ? TypeName(*device) : "?");
            AddRow(ConfigRows());
        } else {
            // The second long occupies the third and fourth register of the block. With a smaller
            // step the read would run into the next block, so the code is taken as 0.
            const uint32_t ext = obj.ConfigStep >= 4 ? Long(config + 2) : 0;
            const GatixGridRow* row = GridRow(info.type, value, static_cast<int32_t>(ext));
            TTOLKObject* channel = row ? row->Kanal : nullptr;
            TTOLKElement* parent = channel ? channel->Parent : nullptr;
            Set(cDescription, parent ? parent->Nazev(channel->Index, true, false, true) : unknown);
            Set(cDeviceType, parent ? TypeName(*parent) : "?");
            // A transmitter's row shows channel 1 when its object is found and an empty cell
            // otherwise.
            Set(cChannel, parent ? "1" : "");
            AddRow(ConfigRows());
            if (obj.ConfigStep > 3) {
                SetRegister(config + 2, name + "_ext_config", "Long", "#" + Hex(ext, 8), "R");
                AddRow(ConfigRows());
            }
        }
        const auto state = [&](int64_t offset, const char* suffix, const char* access = "R", const char* type = "Word") {
            // The value cell is emptied here, since it would otherwise still show the
            // configuration value of the row before.
            SetRegister(data + offset, name + suffix, type, {}, access);
            AddRow(StateRows());
        };
        const auto channelRow = [&](int32_t i, const char* suffix) {
            Set(cDescription, ChannelLabel(device, i));
            Set(cChannel, Dec(i + 1));
            // Offset 0 is the error register, so channel i + 1 lies at offset i + 1: for i = 2 the
            // row is "_3_out_state" at data + 3. The temporary string lives until the call
            // returns, which is long enough because the name is copied.
            state(i + 1, ("_" + Dec(i + 1) + suffix).c_str(), "R/W");
        };
        switch (info.type) {
        case kRelay: {
            // The cell still holds the channel count from the configuration row, and the next two
            // registers concern the whole device.
            Set(cChannel, {});
            state(0, "_error");
            state(1, "_output_state", "R/W");
            const int32_t channels = static_cast<int32_t>(value >> 24 & 0x7F);
            // The walk covers all coils reserved for a block, but rows appear only for the
            // configured channels unless all objects are wanted. With a step of 8 and a count of
            // 2, coils 1 and 2 are listed.
            for (int32_t i = 0; i < obj.CoilStep; ++i) {
                Set(cDescription, ChannelLabel(device, i));
                Set(cChannel, Dec(i + 1));
                SetRegister(coils + i, name + "_" + Dec(i + 1), "Coil", {}, "R/W");
                AddRow(StateRows() && (i < channels || AllObjects()));
            }
            break;
        }
        case kRoll:
            Set(cChannel, {});
            state(0, "_error");
            // The size of the data block tells the layout: two registers hold the error and a
            // single state, five or more the error and four channel states. Other sizes give the
            // error row alone.
            if (obj.DataStep == 2) {
                Set(cChannel, "1");
                state(1, "_out_state", "R/W");
            } else if (obj.DataStep >= 5) {
                for (int32_t i = 0; i < 4 && i + 1 < obj.DataStep; ++i) channelRow(i, "_out_state");
            }
            break;
        case kDimm:
            Set(cChannel, {});
            state(0, "_error");
            // The step limits the channels: with 3 registers per block only channels 1 and 2 get a
            // row.
            for (int32_t i = 0; i < 4 && i + 1 < obj.DataStep; ++i) channelRow(i, "_out_state");
            if (obj.DataStep > 5) {
                // The channel rows have overwritten description and channel, so both are put back
                // to the whole device before this last register.
                Set(cDescription, device ? DeviceLabel(*device) : unknown);
                Set(cChannel, {});
                state(5, "_C_state");
            }
            break;
        case kButton:
            state(0, "_error");
            state(1, "_btn_mask");
            break;
        case kContact:
            state(0, "_error");
            state(1, "_contact_state");
            if (obj.DataStep > 2) state(2, "_C_state");
            break;
        case kPercent:
            state(0, "_error");
            state(1, "_value");
            if (obj.DataStep > 2) state(2, "_C_state");
            break;
        case kAV:
            state(0, "_error");
            // The value starts at offset 2; the register at offset 1 gets no row of its own.
            state(2, "_value", "R", "Float");
            break;
        default:  // received data
            state(0, "_error");
            // The rows follow the step: with 10 registers per block they run from "_Value_1" to
            // "_Value_9".
            for (int32_t k = 1; k < obj.DataStep; ++k) state(k, ("_Value_" + Dec(k)).c_str());
            break;
        }
    }

    // Columns 11, 12 and 13 of an emulator or data set: the gateway's own object of that kind.
    void EmulatorColumns(int32_t objectIndex, int32_t n) {
        const TTOLKObject* own = gateway_.ObjectOfIndex(objectIndex);
        // All emulators of a kind share the ID of one gateway object and differ by the channel n +
        // 1. If the gateway has no such object, the ID stays empty and the device type is "?".
        Set(cID, own ? "#" + Hex(Id24(own->ID), 6) : std::string());
        Set(cDeviceType, own ? TypeName(gateway_) : "?");
        Set(cChannel, Dec(n + 1));
    }

    // The description of the object list's entry of the type in row n + 1; the name when none.
    std::string ListDescription(int32_t type, int32_t n, const std::string& name) const {
        const TGatixElement* entry = src_.Objects ? src_.Objects->FindRow(type, n + 1) : nullptr;
        // The entry counts only when both its row and its type agree with what was asked for, so a
        // description of some other object is not taken over.
        return entry && entry->RowIndex == n + 1 && entry->MBType == type ? entry->Popis : name;
    }

    void KeyboardRows(int32_t n, int64_t data) {
        const std::string name = "Z9EKBD_" + Dec(n + 1);
        EmulatorColumns(1, n);
        Set(cObject, name);
        std::string description = name;
        if (src_.Keys) {
            for (const GatixKeyRow& key : src_.Keys->Rows)
                if (key.Addr == Dec(data)) {
                    // Keys are matched by the decimal text of the register address, and the first
                    // match supplies the description; without one the name stays.
                    description = key.Desc;
                    break;
                }
        }
        Set(cDescription, description);
        SetRegister(data, name + "_Button_mask", "Word", {}, "W");
        AddRow(StateRows());
    }

    void PercentEmulatorRows(int32_t n, int64_t data) {
        const std::string name = "Z9EPerc_" + Dec(n + 1);
        EmulatorColumns(2, n);
        Set(cObject, name);
        Set(cDescription, ListDescription(kEPerc, n, name));
        SetRegister(data, name + "_value", "Word", {}, "W");
        AddRow(StateRows());
        // The value sits in the first register of the pair and the transmit register directly
        // behind it.
        SetRegister(data + 1, name + "_transmit", "Word", {}, "W");
        AddRow(StateRows());
    }

    void TDataRows(int32_t n, int64_t data) {
        // The first set has no number in its name, the second is "Z9T_Data2".
        const std::string name = n == 0 ? std::string("Z9T_Data") : "Z9T_Data" + Dec(n + 1);
        EmulatorColumns(3, n);
        Set(cObject, name);
        Set(cDescription, ListDescription(kTData, n, name));
        // A set spans eleven registers whatever the map's step says: index, nine values, transmit.
        // Starting at 2000, the values are 2001 to 2009 and transmit is 2010. The contents shown
        // for index and transmit are fixed texts, not read from the image.
        SetRegister(data, name + "_Index", "Word", "#0000", "W");
        AddRow(StateRows());
        for (int32_t i = 1; i <= 9; ++i) {
            SetRegister(data + i, name + "_Value_" + Dec(i), "Word", {}, "W");
            AddRow(StateRows());
        }
        SetRegister(data + 10, name + "_Transmit", "Word", "#0001", "W");
        AddRow(StateRows());
    }

    const TMBExportConfig& config_;
    const GatixMBExportSource& src_;
    const TZ9GatixCfgRegMap& map_;
    TTOLKElement& gateway_;
    std::vector<int32_t> columns_;
    // One place more than the highest column type, so that a type indexes it directly; places 0, 1
    // and 10 stay empty.
    std::array<std::string, kMBExportColTypeMax + 1> values_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace

std::string MBExportColTypeText(int32_t type) {
    // The type number ends the text key, so a new column type needs a matching language entry.
    return LngText(nullptr, "Gatix/Config/ExpSheet/MBColType" + std::to_string(type));
}

GatixMBExportTable MBExportBuildTable(const TMBExportConfig& Config, const GatixMBExportSource& Source) {
    return TableBuilder(Config, Source).Build();
}

std::vector<std::string> MBExportTableLines(const GatixMBExportTable& Table, const std::string& Delimiter) {
    std::vector<std::string> lines;
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        // The delimiter also follows the last cell: three cells a, b, c with ";" give "a;b;c;".
        for (const std::string& cell : cells) text += cell + Delimiter;
        lines.push_back(std::move(text));
    };
    line(Table.Header);
    for (const std::vector<std::string>& row : Table.Rows) line(row);
    return lines;
}

// The name uses the low 24 bits of the ID: 0x01050A0B gives "Z9GATIX_050A0B.csv".
std::string MBExportFileName(int32_t GatewayID) { return "Z9GATIX_" + Hex(Id24(GatewayID), 6) + ".csv"; }

std::string MBExportFileBytes(const std::vector<std::string>& Lines, std::string_view CodePage) {
    std::string text;
    // Every line gets CR LF, the last one too, so the lines passed in must not bring their own
    // line ends.
    for (const std::string& line : Lines) text += line + "\r\n";
    return Utf8ToCodePage(text, CodePage);
}

MBExportSaveResult MBExportSaveFile(const std::vector<std::string>& Lines, int32_t GatewayID,
                                    const std::string& InitialFolder) {
    // Always the gateway's own name and the CSV filter: a file chosen for another export is
    // never offered here, so it cannot be overwritten by mistake.
    return SaveGatixExportFile(MBExportFileBytes(Lines, Ctx().ansiCodePage), MBExportFileName(GatewayID), "csv",
                               "CSV (oddělený středníkem) (*.csv)|*.csv", InitialFolder,
                               "Gatix/Config/ExpSheet/SaveError");
}
