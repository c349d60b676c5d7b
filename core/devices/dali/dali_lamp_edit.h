#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDALISEARCH;

// The edits of the lamp editor on one lamp record of the commissioning engine: name, user lock,
// group and a move or replacement of its short address. Everything goes to the shadows first;
// only Apply hands the changes to the engine (as its lamp commands) and to the lamp record.
class TDaliLampEdit {
public:
    // Where the editor puts the focus after it opened.
    enum class TFocus { Name, Address };
    struct TComboItem {
        int32_t index = 0;
        std::string text;
    };

    // Names longer than this are cut where the user types them; a longer stored name keeps its
    // length until it is edited.
    static constexpr int32_t kNameLength = 32;

    TDaliLampEdit(TDALISEARCH& engine, int32_t lampIndex, uint32_t openingCmd);

    // The shadows from the lamp record, then what the opening command shows.
    TFocus FormShow();
    void LoadLampShadow();

    // ---- edits ----
    void SetName(const std::string& text);
    void ToggleLock() { shadowLock = !shadowLock; }
    // A double click on the address: groups shown and the address change offered.
    void OfferAddressChange();
    // Group button g (0..15): the lamp gets exactly that group.
    void GroupClick(int32_t group);
    // An address chosen in the combo (0..63), -1 for none.
    void ChooseAddress(int32_t index);
    // Replace the gear known at the chosen address: its name and groups come over.
    void ReplaceClick();
    // "Set" (withFlag false) or "Set with flag": the changes go to the engine and the record.
    void Apply(bool withFlag);

    // ---- what the editor shows ----
    std::string Caption() const;
    std::string AddressText() const;
    // The most characters the name edit takes.
    int32_t NameLength() const;
    bool GroupDown(int32_t group) const { return (shadowGroup >> group) & 1; }
    // Group g drives an active DALI channel of the application controller.
    bool GroupDrivesChannel(int32_t group) const;
    bool SetWithFlagVisible() const { return !shadowLock; }
    bool AddressChangeVisible() const { return shadowNewSAType >= 0; }
    bool ReplaceVisible() const;
    bool ReplaceEnabled() const { return EditSAAble; }
    std::string WarningText() const;
    const std::vector<TComboItem>& ComboItems() const { return comboItems_; }

    uint32_t shadowSA = 0;
    std::string shadowName;
    bool shadowLock = false;
    uint16_t shadowGroup = 0;
    int32_t shadowNewSAType = -1;
    int32_t shadowNewSAIndex = -1;
    int32_t shadowNewSAIndex2 = -1;
    bool EditSAAble = false;
    bool showGroups = false;
    const int32_t EditLampIndex;
    const uint32_t LampConfigCmd;

private:
    TDALISEARCH& engine_;
    std::vector<TComboItem> comboItems_;
    // A gear is known at lamp record i.
    bool Known(int32_t i) const;
};
