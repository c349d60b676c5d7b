#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"

class TDALISEARCH;

// What the lamp page of the DALI configuration dialog shows and does: the tree of the bus
// (interface, groups, lamps), the parameter rows of the selected lamp, group or broadcast, the
// Tags of its query, store and preset buttons, and the values, level commands, resets and colour
// macros it hands to the commissioning engine. The page keeps nothing but the selected DALI
// address byte: 0xFF the broadcast, 0x81 + 2g group g, 2n + 1 lamp n.

inline constexpr int32_t kDaliPageBroadcast = 0xFF;

// The address byte is one the page selects: the broadcast, a group or a lamp.
bool DaliLampPageAddr(int32_t addr);
// The lamp record of a selection: the lamp, 64 + group, 80 for the broadcast; -1 for none.
int32_t DaliSelectedRecord(int32_t addr);
// With `groupWanted` the group (0..15, 16 for the broadcast) of a group selection, else the lamp
// (0..63) of a lamp selection; -1 when the selection is not of the wanted kind.
int32_t DaliSelectedLampIndex(int32_t addr, bool groupWanted);

// Images of the tree's nodes.
enum TDaliTreeImage : int32_t {
    kDaliImgInterface = 0,
    kDaliImgGroupConfig = 2,
    kDaliImgGroupEmpty = 3,
    kDaliImgLamp = 4,
    kDaliImgLampUnknown = 5,
    kDaliImgChannel0 = 8,  // 8..11 the group drives DALI channel 0..3
};

// One node of the tree; `parent` is the address byte of its parent node, -1 for the root.
struct TDaliTreeNode {
    int32_t parent = -1;
    int32_t data = 0;
    std::string text;
    int32_t image = 0;
    bool operator==(const TDaliTreeNode&) const = default;
};

// The tree as it is to stand, parents before their children, children in order: the root, the
// sixteen groups, then per short address the unknown lamp under the root, or the known lamp under
// each group it reads as member of (under the root when in none).
std::vector<TDaliTreeNode> DaliLampTreeNodes(TDALISEARCH& engine, const std::string& interfaceText);

// One parameter row: the DALI query or command code, its name, value and decoded value.
struct TDaliLampRow {
    int32_t code = 0;
    std::string name;
    std::string value;
    std::string desc;
    bool operator==(const TDaliLampRow&) const = default;
};

struct TDaliLampGrid {
    bool readAll = false;     // "Read all" usable (a lamp is selected)
    bool curveItems = false;  // the dimming-curve items of the tool menu are shown
    std::vector<TDaliLampRow> rows;
};

// The rows of the selection: a lamp's ten values (fourteen for device type 6), a group's or the
// broadcast's four levels; none without a selection.
TDaliLampGrid DaliLampStateGrid(const TDALISEARCH& engine, int32_t addr);

// A hidden button has the Tag -1.
struct TDaliPresetButton {
    std::string caption;
    int32_t tag = -1;
    bool operator==(const TDaliPresetButton&) const = default;
};
struct TDaliLampButtons {
    int32_t queryTag = -1;  // query code << 8
    int32_t storeTag = -1;  // set code << 8
    std::array<TDaliPresetButton, 4> presets{};  // set code << 8 + preset value
    bool operator==(const TDaliLampButtons&) const = default;
};

// The buttons for the row of `code`, decoded in the device type the selection read (none when
// its device type is not known).
TDaliLampButtons DaliLampRowButtons(const TDALISEARCH& engine, int32_t addr, int32_t code);

enum class TDaliValueSender { Query, Store, Preset, DblClick, CurveLog, CurveLin };

enum class TDaliValueResult {
    Nothing,     // no selection, or nothing to do for this row
    Started,     // the values are marked and the engine's lamp-value phase runs
    Cancelled,   // the input box was cancelled or left empty
    EmptyGroup,  // no lamp reads as member of the group: nothing stored
};

// Takes a value typed for Store: a whole number 0..254, also hexadecimal after "$", "#" or "0x"
// (255 is the DALI mask, no value); one beyond is kept at the nearest end and said; a text that is
// no number leaves `value` as it was; a blank answer asks for nothing (`value` empty).
TTypedOutcome DaliLampTakeTypedValue(const std::string& typed, std::optional<int32_t>& value);

// Asks the new value; the title names the frame, `take` reads the text typed (it may run more
// than once, the last run counting). True when OK took a text.
using TDaliValueTake = std::function<TTypedOutcome(const std::string& typed)>;
using TDaliValueInput = std::function<bool(const std::string& title, const TDaliValueTake& take)>;

// A value command of the page: `shown` are the buttons as the page shows them for the row of
// `rowCode`, `preset` the preset button (0..3) pressed. Marks the values to write and read in the
// selection's record and starts the engine's lamp-value phase; a group or the broadcast is
// never asked back.
TDaliValueResult DaliLampValueCommand(TDALISEARCH& engine, int32_t addr, TDaliValueSender sender,
                                      const TDaliLampButtons& shown, int32_t preset, int32_t rowCode,
                                      const TDaliValueInput& input);

// "Read all" of a lamp selection: its thirteen values are asked anew. False without a lamp.
bool DaliLampReadAll(TDALISEARCH& engine, int32_t addr);

// The Tags of the level tool buttons and of saving the persistent variables.
inline constexpr int32_t kDaliLevelOff = 256;
inline constexpr int32_t kDaliLevelMin = 262;
inline constexpr int32_t kDaliLevelMax = 261;
inline constexpr int32_t kDaliLevelSavePersist = 290;
inline constexpr std::array<int32_t, 3> kDaliLevelArcs = {64, 128, 192};

// A level tool button or the save item on the selection: the frame goes to the engine's
// flash command, the save as a plain single command. False without a selection.
bool DaliLampLevelCommand(TDALISEARCH& engine, int32_t addr, int32_t tag);

// Resets the selection's gear to its factory settings: the lamp records that stand for it are
// reset and the engine sends RESET to the address byte. False without a selection.
bool DaliLampResetCommand(TDALISEARCH& engine, int32_t addr);

// The colour temperatures of the colour items, in mirek.
inline constexpr std::array<int32_t, 12> kDaliColourMireks = {1, 100, 154, 167, 200, 238, 294, 333, 370, 435, 526, 65534};
// Sets the selection's colour temperature through the device type 8 macro. False without one.
bool DaliLampColourCommand(TDALISEARCH& engine, int32_t addr, int32_t mirek);
