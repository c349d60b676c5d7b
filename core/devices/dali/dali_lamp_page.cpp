/*
 * Translates the selected address byte into a record of the engine, shows that record's value
 * words as tree, rows and buttons, and turns the page's actions into engine work. A value command
 * marks words in the record for writing or reading and then starts the engine's lamp-value phase,
 * so the marks have to be set before the state changes. Level, reset and colour commands bypass
 * these marks and hand over a frame or a macro. The button tags made for a row come back with the
 * command and are unpacked there, so both sides must agree on their layout.
 */
#include "core/devices/dali/dali_lamp_page.h"

#include "core/devices/dali/dali_frame_texts.h"
#include "core/devices/dali/dali_reply_texts.h"
#include "core/devices/dali/dali_search.h"
#include "core/setup/typed_count.h"

namespace {

constexpr int32_t kGroups = 16;
constexpr int32_t kDeviceTypeCode = 153;
constexpr int32_t kDeviceType6 = 6;
constexpr int32_t kPendingBits = 0xF00000;
// Group g is bit 8 + g of GroupsRead, so group 3 is 0x800.
constexpr uint32_t kGroupBit0 = 0x100;
constexpr int32_t kOpReset = 0x20;
constexpr int32_t kStateSingleCmd = 256;
constexpr int32_t kStateLampValues = 0x20000;
constexpr int32_t kStatePreparedMacro = 0x70001;
constexpr uint32_t kMakroColour = 0x80008;
constexpr uint32_t kColourTemperature = 5;
constexpr int32_t kSingleCmdFlags = 0x40000000;
// Level words whose low nine bits exceed this are commands of their own (saving the variables).
constexpr int32_t kLastLevelWord = 270;
constexpr int32_t kLastTagWithoutAddress = 512;
constexpr int32_t kTemplateGroupConfig = 105;
constexpr int32_t kTemplateChannel = 5;
constexpr int32_t kChannelImages = 4;
constexpr int32_t kCurveQuery = 238;
constexpr int32_t kCurveSet = 227;
constexpr int32_t kMaxStoredValue = 254;
constexpr int32_t kDaliMask = 255;

constexpr std::array<int32_t, 10> kLampRows = {151, 153, 144, 154, 162, 161, 163, 164, 160, 165};
constexpr std::array<int32_t, 4> kDt6Rows = {237, 238, 240, 241};
constexpr std::array<int32_t, 4> kGroupRows = {161, 162, 163, 164};
// The codes of both lamp row lists except 165, which is shown but not asked for here.
constexpr std::array<int32_t, 13> kReadAllCodes = {144, 151, 153, 154, 160, 161, 162, 163, 164, 237, 238, 240, 241};

// Groups are the odd bytes 0x81 to 0x9F, lamps the odd bytes 0x01 to 0x7F. The broadcast 0xFF fits
// neither test and has to be compared separately.
bool IsGroupAddr(int32_t addr) { return (addr & 0xE1) == 0x81 && addr <= 0xFF; }
bool IsLampAddr(int32_t addr) { return addr >= 0 && (addr & 0x81) == 1 && addr <= 0xFF; }

TDaliLampRow Row(const TDaliLamp& record, int32_t code, int32_t deviceType) {
    TDaliLampRow row;
    row.code = code;
    DaliCmdToText(row.name, deviceType, 0x100u | static_cast<uint32_t>(code), false, false, true);
    const int32_t v = record.Values[static_cast<size_t>(code)];
    // The order is a priority: a pending read shows "?" even if the word still holds a valid byte,
    // and the description below goes on decoding that byte. A word with none of the flags leaves
    // the value empty.
    if (v & kDaliValReadRq) row.value = "?";
    else if (v & kDaliValValid) row.value = std::to_string(v & 0xFF);
    else if (v & kDaliValNoAnswer) row.value = "No";
    else if (v & kDaliValFailed) row.value = "!";
    if (v & kDaliValValid) {
        int32_t set = -1, query = -1;
        DaliReplyToText(row.desc, deviceType, code, v & 0xFF, set, query);
    }
    return row;
}

// The query and set code of the Store action for the row's code; false for any other code.
bool StorePair(int32_t code, int32_t& query, int32_t& set) {
    struct Pair {
        int32_t set, query;
    };
    // The row may carry either code of a pair. No fixed offset would do: 44 belongs to 164 but 45
    // to 163.
    static constexpr std::array<Pair, 5> kPairs = {{{42, 161}, {43, 162}, {44, 164}, {45, 163}, {kCurveSet, kCurveQuery}}};
    for (const Pair& p : kPairs) {
        if (code == p.set || code == p.query) {
            query = p.query;
            set = p.set;
            return true;
        }
    }
    return false;
}

bool GroupHasLamps(const TDALISEARCH& engine, int32_t group) {
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
        const TDaliLamp& lamp = *engine.Lamp(n);
        // Counts what the gear reported, not a membership that is wanted but not yet read back.
        if (lamp.State() >= 1 && (lamp.GroupsRead & (kGroupBit0 << group))) return true;
    }
    return false;
}

// The lamp-value phase of record r.
void StartLampValues(TDALISEARCH& engine, int32_t r) {
    // The search fields must be set before the state that starts the phase. The record number sits
    // above the low byte of the state: record 5 gives 0x20500, the broadcast record 80 gives
    // 0x25000.
    engine.SearchSHORT = 1;
    engine.SearchINDEX = 0;
    engine.SearchCFG = 0;
    engine.NewRqDaliCmd = 0;
    engine.SetSearchState(r << 8 | kStateLampValues);
}

TDaliValueResult AskValue(const TDaliValueInput& input, int32_t rowCode, int32_t& value) {
    std::string title;
    DaliCmdToText(title, kDeviceType6, 0x100u | static_cast<uint32_t>(rowCode), false, false, true);
    std::optional<int32_t> typed;
    // The lambda writes to a local, so the input box must not keep it after returning. If it runs
    // several times, an unreadable text leaves the earlier number standing, while a blank one
    // clears it.
    const auto take = [&typed](const std::string& text) { return DaliLampTakeTypedValue(text, typed); };
    // The order matters: an empty function would throw when called, and the typed value exists
    // only after the input ran.
    if (!input || !input(title, take) || !typed) return TDaliValueResult::Cancelled;
    value = *typed;
    return TDaliValueResult::Started;
}

}  // namespace

TTypedOutcome DaliLampTakeTypedValue(const std::string& typed, std::optional<int32_t>& value) {
    if (typed.find_first_not_of(" \t") == std::string::npos) {
        value.reset();
        return {};
    }
    int64_t taken = 0;
    // Zero is a value to store, so it cannot stand for "nothing typed"; that is why the result is
    // an optional and blanks are handled before this.
    const TTypedOutcome outcome = TakeTypedCount(typed, 0, kMaxStoredValue, taken, true);
    if (outcome.Read()) value = static_cast<int32_t>(taken);
    return outcome;
}

bool DaliLampPageAddr(int32_t addr) { return addr == kDaliPageBroadcast || IsGroupAddr(addr) || IsLampAddr(addr); }

int32_t DaliSelectedRecord(int32_t addr) {
    if (addr == kDaliPageBroadcast) return kDaliLampBroadcast;
    // The shift leaves the group marker in bit 6, which the mask removes: 0x87 becomes 0x43, then
    // 3, so record 67. A lamp byte has no marker, and 0x0B is simply lamp 5.
    if (IsGroupAddr(addr)) return kDaliLampGroup0 + ((addr >> 1) & 0x0F);
    if (IsLampAddr(addr)) return addr >> 1;
    return -1;
}

int32_t DaliSelectedLampIndex(int32_t addr, bool groupWanted) {
    if (addr == kDaliPageBroadcast) return groupWanted ? kGroups : -1;
    if (IsGroupAddr(addr)) return groupWanted ? (addr >> 1) & 0x0F : -1;
    if (IsLampAddr(addr)) return groupWanted ? -1 : addr >> 1;
    return -1;
}

std::vector<TDaliTreeNode> DaliLampTreeNodes(TDALISEARCH& engine, const std::string& interfaceText) {
    std::vector<TDaliTreeNode> nodes;
    nodes.push_back({-1, kDaliPageBroadcast, interfaceText, kDaliImgInterface});
    TDALIAC& ac = *engine.DaliACMB2;
    for (int32_t g = 0; g < kGroups; ++g) {
        TDaliTreeNode node{kDaliPageBroadcast, 0x81 + 2 * g, "G" + std::to_string(g), kDaliImgGroupEmpty};
        // Asks with the low address bit clear, while the node's own data byte has it set. A result
        // below 1 means no channel drives the group, and the text then comes from the group's
        // configuration.
        const int32_t local = ac.GetLocalIDbyAddr(0x80 + 2 * g, true, true);
        if (local < 1) {
            const std::string config = TDALIAC::GetCGConfigString(ac.GetCGConfigData(kCGTableGC, g, 0xFFFF), kTemplateGroupConfig);
            if (config.empty()) node.text = "(G" + std::to_string(g) + " Group)";
            else node.text += config, node.image = kDaliImgGroupConfig;
        } else {
            const int32_t channel = local & 0x1F;
            node.text += ac.GetAssignedDDString(local, kTemplateChannel);
            // Only channels 0 to 3 have images of their own; a higher one shares the
            // configured-group image.
            node.image = channel < kChannelImages ? kDaliImgChannel0 + channel : kDaliImgGroupConfig;
        }
        nodes.push_back(std::move(node));
    }
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
        const TDaliLamp& lamp = *engine.Lamp(n);
        const int32_t data = 2 * n + 1;
        if (lamp.State() < 1) {
            nodes.push_back({kDaliPageBroadcast, data, "(A" + std::to_string(n) + ")", kDaliImgLampUnknown});
            continue;
        }
        std::string text;
        lamp.GetName(true, true, text);
        // The star marks a lamp whose groups differ from those last read. It still hangs under the
        // groups it reported.
        if (lamp.Groups != lamp.GroupsRead) text = "*" + text;
        bool inGroup = false;
        // A lamp in several groups gets one node in each, all with the same data byte: lamp 5 in
        // G0 and G3 stands as 11 under 0x81 and under 0x87. The data byte alone therefore does not
        // identify a node.
        for (int32_t g = 0; g < kGroups; ++g) {
            if (!(lamp.GroupsRead & (kGroupBit0 << g))) continue;
            nodes.push_back({0x81 + 2 * g, data, text, kDaliImgLamp});
            inGroup = true;
        }
        if (!inGroup) nodes.push_back({kDaliPageBroadcast, data, text, kDaliImgLamp});
    }
    return nodes;
}

TDaliLampGrid DaliLampStateGrid(const TDALISEARCH& engine, int32_t addr) {
    TDaliLampGrid grid;
    const int32_t r = DaliSelectedRecord(addr);
    const TDaliLamp* record = engine.Lamp(r);
    if (!record) return grid;
    grid.curveItems = true;
    const int32_t deviceType = record->GetDeviceType() & 0xFF;
    if (r < kDaliLampGroup0) {
        grid.readAll = true;
        for (int32_t code : kLampRows) grid.rows.push_back(Row(*record, code, deviceType));
        // The meaning of these extended codes depends on the device type, so their rows are
        // decoded as type 6 for all three types accepted here.
        if (deviceType == 6 || deviceType == 252 || deviceType == 254)
            for (int32_t code : kDt6Rows) grid.rows.push_back(Row(*record, code, kDeviceType6));
    } else {
        for (int32_t code : kGroupRows) grid.rows.push_back(Row(*record, code, deviceType));
    }
    return grid;
}

TDaliLampButtons DaliLampRowButtons(const TDALISEARCH& engine, int32_t addr, int32_t code) {
    TDaliLampButtons buttons;
    const TDaliLamp* record = engine.Lamp(DaliSelectedRecord(addr));
    if (!record || code <= 0) return buttons;
    const int32_t typeWord = record->Values[kDeviceTypeCode];
    const int32_t deviceType = (typeWord & kDaliValValid) ? typeWord & 0xFF : -1;
    std::string text;
    int32_t set = -1, query = -1;
    // Called for its two code outputs, with 0 as a dummy value. A code left at -1 means the row
    // has no such button.
    DaliReplyToText(text, deviceType, code, 0, set, query);
    if (query >= 0) buttons.queryTag = query << 8;
    if (set < 0) return buttons;
    buttons.storeTag = set << 8;
    for (size_t i = 0; i < buttons.presets.size(); ++i) {
        int32_t s = -1, q = -1;
        // Values from 256 up ask for preset i instead of decoding a reply; a negative result means
        // there is none. The separate outputs keep the set code found above intact. A tag packs
        // both parts: set code 42 with value 255 is 0x2AFF.
        const int32_t p = DaliReplyToText(text, deviceType, code, 256 + static_cast<int32_t>(i), s, q);
        if (p < 0) continue;
        buttons.presets[i] = {text.empty() ? std::to_string(p) : text, set << 8 | p};
    }
    return buttons;
}

TDaliValueResult DaliLampValueCommand(TDALISEARCH& engine, int32_t addr, TDaliValueSender sender,
                                      const TDaliLampButtons& shown, int32_t preset, int32_t rowCode,
                                      const TDaliValueInput& input) {
    const int32_t r = DaliSelectedRecord(addr);
    TDaliLamp* record = engine.Lamp(r);
    if (!record) return TDaliValueResult::Nothing;
    // A double click becomes a query where the row has one, else a store, and from here on is
    // treated like that button.
    if (sender == TDaliValueSender::DblClick) {
        if (shown.queryTag >= 0) sender = TDaliValueSender::Query;
        else if (shown.storeTag >= 0) sender = TDaliValueSender::Store;
        else return TDaliValueResult::Nothing;
    }
    int32_t query = -1, set = -1, value = -1;
    switch (sender) {
    case TDaliValueSender::Query:
        if (shown.queryTag < 0) return TDaliValueResult::Nothing;
        query = shown.queryTag >> 8;
        break;
    case TDaliValueSender::Preset: {
        if (preset < 0 || preset >= static_cast<int32_t>(shown.presets.size())) return TDaliValueResult::Nothing;
        const int32_t tag = shown.presets[static_cast<size_t>(preset)].tag;
        if (tag < 0) return TDaliValueResult::Nothing;
        // The query code goes along so that a lamp is read back after the write.
        query = shown.queryTag >= 0 ? shown.queryTag >> 8 : -1;
        set = tag >> 8;
        value = tag & 0xFF;
        break;
    }
    case TDaliValueSender::CurveLog:
    case TDaliValueSender::CurveLin:
        // The curve items name their codes themselves and work whatever row is selected.
        query = kCurveQuery;
        set = kCurveSet;
        value = sender == TDaliValueSender::CurveLin ? 1 : 0;
        break;
    case TDaliValueSender::Store: {
        if (!StorePair(rowCode, query, set)) return TDaliValueResult::Nothing;
        // The value is asked before anything is marked, so a cancelled box leaves the record as it
        // was.
        const TDaliValueResult asked = AskValue(input, rowCode, value);
        if (asked != TDaliValueResult::Started) return asked;
        break;
    }
    case TDaliValueSender::DblClick: return TDaliValueResult::Nothing;
    }
    const bool toGroup = r >= kDaliLampGroup0;
    // A group that no gear reads as member of has nothing to take the value.
    if (toGroup && r < kDaliLampBroadcast && set >= 0 && !GroupHasLamps(engine, r - kDaliLampGroup0))
        return TDaliValueResult::EmptyGroup;
    if (toGroup) {
        // From now on the buttons of this group or broadcast record are decoded as device type 6.
        // The query is dropped because several gear would answer on the bus at once.
        record->Values[kDeviceTypeCode] = kDeviceType6 | kDaliValValid;
        query = -1;
    }
    // 255 is the DALI mask: typed in it is refused, but the MASK preset of a level stores it.
    const bool maskPreset = sender == TDaliValueSender::Preset && value == kDaliMask;
    // A write replaces the whole word, old flags included. A plain query arrives with set and
    // value at -1 and skips this.
    if (set >= 0 && ((value >= 0 && value <= kMaxStoredValue) || maskPreset))
        record->Values[static_cast<size_t>(set)] = value | kDaliValWriteRq;
    if (query >= 0) {
        int32_t& word = record->Values[static_cast<size_t>(query)];
        // Bits 20 to 23 are cleared before the request is set; the value byte stays.
        word = (word & ~kPendingBits) | kDaliValReadRq;
    }
    StartLampValues(engine, r);
    return TDaliValueResult::Started;
}

bool DaliLampReadAll(TDALISEARCH& engine, int32_t addr) {
    const int32_t n = DaliSelectedLampIndex(addr, false);
    TDaliLamp* lamp = n >= 0 ? engine.Lamp(n) : nullptr;
    if (!lamp) return false;
    // Old pending bits are removed from all the lamp's words, not just the thirteen asked for, and
    // before the new requests are set.
    for (int32_t& word : lamp->Values) word &= ~kPendingBits;
    for (int32_t code : kReadAllCodes) lamp->Values[static_cast<size_t>(code)] |= kDaliValReadRq;
    StartLampValues(engine, n);
    return true;
}

bool DaliLampLevelCommand(TDALISEARCH& engine, int32_t addr, int32_t tag) {
    if (!DaliLampPageAddr(addr) || tag <= 0) return false;
    int32_t word = tag;
    // Adds the address with its low bit clear; bit 8 of the tag then decides the kind of frame.
    // For lamp 5 the arc level 128 becomes 0x0A80, a direct level, and Off (256) becomes 0x0B00, a
    // command. Tags from 512 up go out unchanged.
    if (tag < kLastTagWithoutAddress) word |= (addr & 0xFE) << 8;
    const bool ownCommand = (word & 0x1FF) > kLastLevelWord;
    // A single command after a search must not take the search's configuration for its own.
    if (ownCommand) engine.SearchCFG = 0;
    engine.RCFLASHCmd(word, ownCommand ? 0 : kSingleCmdFlags);
    return true;
}

bool DaliLampResetCommand(TDALISEARCH& engine, int32_t addr) {
    const int32_t r = DaliSelectedRecord(addr);
    if (r < 0) return false;
    for (int32_t n = 0; n < kDaliLampCount; ++n) {
        TDaliLamp& lamp = *engine.Lamp(n);
        bool reset = r == kDaliLampBroadcast || n == r;
        // For a group this membership test replaces the comparison with the selected record: the
        // known lamps that read as members are reset.
        if (r >= kDaliLampGroup0 && r < kDaliLampBroadcast)
            reset = lamp.State() >= 1 && (lamp.GroupsRead & (kGroupBit0 << (r - kDaliLampGroup0)));
        if (reset) lamp.LampReset();
    }
    engine.SearchSHORT = engine.SearchINDEX = engine.SearchINITSA = engine.SearchCFG = 0;
    // The address byte is used as it is, because its set low bit marks a command: lamp 5 gives
    // 0x0B20. The frame must be in place before the state is set.
    engine.NewRqDaliCmd = addr << 8 | kOpReset;
    engine.SetSearchState(kStateSingleCmd);
    return true;
}

bool DaliLampColourCommand(TDALISEARCH& engine, int32_t addr, int32_t mirek) {
    const int32_t r = DaliSelectedRecord(addr);
    // The value has to fit the upper 16 bits of the macro argument, and zero is no colour
    // temperature.
    if (r < 0 || mirek <= 0 || mirek > 0xFFFF) return false;
    const auto makro = static_cast<uint32_t>(addr & 0xFE) << 8 | kMakroColour;
    // Packs the temperature above the function number: 370 mirek gives 0x01720005. The cast comes
    // before the shift because values from 0x8000 up would not fit a signed 32-bit result.
    engine.RCFWDCreateMakro(-1, makro, static_cast<uint32_t>(mirek) << 16 | kColourTemperature);
    engine.RCFWDProcess(true);
    engine.ShowProgress(0, 0, "Writting...", 100);
    engine.SearchCFG = 0;
    // Set last, once the macro has been created and processed. The state carries the record
    // number, so group 0 (record 64) gives 0x74001.
    engine.SetSearchState(r << 8 | kStatePreparedMacro);
    return true;
}
