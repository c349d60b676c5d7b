#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_variable.h"

class TTOLKCfgRecord;

// The working values of the variable editor: the variable as the record holds it, and
// whether its enumeration is switched on. The enumeration list (EnumList) may hold
// placeholders, which are never written.
inline constexpr uint32_t kDatixEnumPlaceholder = 0x7FFFFFFE;
// Firmware above this version keeps an enumeration of allowed values.
inline constexpr int32_t kDatixEnumMinFw = 257;

// The value an MSGID entry stands for: its low byte, 0 for a negative value.
uint32_t DatixEnumMsgValue(uint32_t value);

// The enumeration list of the editor with its selected item. The list normally ends in a
// placeholder (the insert position); a placeholder inside the list is an entry still to be
// chosen.
class TDatixEnumList {
public:
    std::vector<uint32_t> Items;
    int32_t Selected = 0;

    // Cut to 31 items when longer than 30, else a trailing placeholder is added when missing;
    // the selection is kept within the list.
    void Normalize();
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    bool IsPlaceholder(int32_t i) const;
    bool IsReal(int32_t i) const { return i >= 0 && i < Count() && !IsPlaceholder(i); }
    bool IsTrailing(int32_t i) const { return i == Count() - 1 && IsPlaceholder(i); }
    // The entries without placeholders.
    std::vector<uint32_t> Entries() const;

    bool CanMoveUp() const { return IsReal(Selected) && Selected > 0; }
    bool CanMoveDown() const { return IsReal(Selected) && IsReal(Selected + 1); }
    // Any item but the insert position (also the last of 31 real entries).
    bool CanDelete() const { return Selected >= 0 && Selected < Count() && !IsTrailing(Selected); }
    bool CanInsert() const { return IsReal(Selected); }

    void Insert();
    void MoveUp();
    void MoveDown();
    void Delete();
    // Sets the selected item's value; choosing for the trailing placeholder appends a new
    // placeholder and selects it.
    void SetSelectedValue(uint32_t value);
    // Double-click: on the trailing placeholder a new entry before it (the previous entry
    // + 1, 0 when first) and the placeholder stays selected; answers true for a real entry,
    // which the caller makes the power-on value.
    bool DoubleClick();
    void SelectNext();
};

struct TDatixVarEdit {
    TDatixVariable Var;  // its Enum is unused: the entries are in List
    TDatixEnumList List;
    bool EnumChecked = false;

    static TDatixVarEdit FromRecord(const TTOLKCfgRecord& rec);

    // A new type: the power-on value and the limits take its defaults.
    void SetType(int32_t varType);
    // Whether the enumeration box is shown, and whether the enumeration is in force.
    bool EnumShown(int32_t deviceFw) const;
    bool EnumActive(int32_t deviceFw) const { return EnumShown(deviceFw) && EnumChecked; }

    // Rewrites the record: the enumeration only when active (List without placeholders, at most
    // 31 entries, MSGID entries by their low byte); a name longer than the record can hold
    // is cut to fit. The record's Note becomes the name as written. False only for a record
    // that cannot take even the values alone (it stays unchanged then).
    bool StoreTo(TTOLKCfgRecord& rec, int32_t deviceFw) const;
};

