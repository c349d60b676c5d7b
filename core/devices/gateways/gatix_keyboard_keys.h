#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"

struct TZ9GatixCfgRegMap;
class TTOLKElement;
class TTOLKObject;

// The keys of the IP gateway's keyboard emulators as the setup dialog's key list edits them:
// the working copy of the sub-channels of the element's object 1 (code, key type,
// description), with the data address of the register map's keyboard emulator (object type 8)
// that serves each code. The element changes only through Apply.

// Key types (the sub-channel's value): one to four buttons.
inline constexpr int32_t kGatixKey1Button = 105;
inline constexpr int32_t kGatixKey2Buttons = 106;
inline constexpr int32_t kGatixKey3Buttons = 107;
inline constexpr int32_t kGatixKey4Buttons = 104;
// The register map's object type of the keyboard emulators.
inline constexpr int32_t kGatixKeyboardObjType = 8;

struct GatixKeyRow {
    int32_t Code = -1;  // below 0: the row holds no key
    int32_t Type = kGatixKey4Buttons;
    std::string Desc;
    std::string Addr;  // the address column's text
};

class GatixKeyboardKeys {
public:
    std::vector<GatixKeyRow> Rows;

    // The show step: one row per sub-channel of object 1 with a code of 0 or more (an existing
    // row with the code is reused), the address column empty.
    void FillFromObject(const TTOLKObject* object1);
    // Rows for the codes 0 .. Count-1 of the map's keyboard emulators that have none ("Z9EKBD_"
    // + code + 1, four buttons); then every row's address column: the emulator's data address,
    // "-" for a code without emulator.
    void UpdateKeyboardRows(const TZ9GatixCfgRegMap& map);

    // The number of buttons of a type as shown: ((type + 3) mod 4) + 1.
    static std::string ButtonsText(int32_t type);
    // The type combo's item of a type's low byte (0..3 for one to four buttons); -1 for another.
    static int32_t TypeItem(int32_t type);
    // The type for a combo item, keeping the high byte of the stored type.
    static int32_t TypeOfItem(int32_t type, int32_t item);
    // The five cells of a row: code, "#" + 4 hex digits, buttons, description, address.
    std::array<std::string, 5> Cells(size_t r) const;
    std::optional<size_t> FindCode(int32_t code) const;

    // The highest code the add box takes: 19 in the Modbus mode, else 65535.
    static int32_t MaxCode(bool modbusMode);
    struct AddResult {
        size_t row = 0;
        bool added = false;  // false: a row had the code and was chosen
    };
    // Takes the code typed into the add box: a whole number of 0..MaxCode, one beyond kept at
    // the nearest end and said; a text that is no number leaves `code` as it was.
    static TTypedOutcome TakeCode(const std::string& typed, bool modbusMode, int32_t& code);
    // Adds a key of the code (0..MaxCode) after the last row that holds one, or chooses the row
    // that has it. A new row gets the description defName + " " + code (nothing appended to an
    // empty defName).
    AddResult Add(int32_t code, const std::string& defName);
    // Removes the row; the row to select then (the same index, or the new last row; none when
    // no row is left).
    std::optional<size_t> Delete(size_t r);
    // Whether the delete button is offered for the row: always outside the Modbus mode, in it
    // only for a key without emulator.
    bool Deletable(size_t r, bool modbusMode, const TZ9GatixCfgRegMap& map) const;
    void SetType(size_t r, int32_t item);
    void SetDesc(size_t r, const std::string& text);

    // The keys into object 1's sub-channels (code order); false (nothing changed) without object 1.
    bool Apply(TTOLKElement& element) const;

    // The register of the row's emulator data word for the data panel: the address column's
    // number (0 without the column), -1 for a code without emulator.
    int32_t DataAddress(size_t r, bool addressColumn, const TZ9GatixCfgRegMap& map) const;
};

// The keyboard emulator's data word: state bits 8, 4, 2, 1 in bits 3..0, the initial message
// in bit 4.
struct GatixEkbdState {
    std::array<bool, 4> Bits{};  // 8, 4, 2, 1
    bool Init = false;
};
uint16_t GatixEkbdWord(const GatixEkbdState& state);
GatixEkbdState GatixEkbdStateOf(uint16_t word);
