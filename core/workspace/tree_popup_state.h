#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class TTOLKElement;
class TTOLKObject;
class TTOLKPopupObjCmd;
class TTOLKTreeSetup;

// The wanted state of one item of the device tree popup menu.
struct TPopupItemState {
    bool shown = false;
    bool enabled = true;
    std::string caption;
    bool checked = false;
    int32_t image = -1;  // index into the trees' state image list, -1 none
    int32_t tag = 0;
};

// Everything the popup menu's preparation reads, gathered by the window before each opening.
struct TTreePopupContext {
    TTOLKElement* element = nullptr;
    TTOLKObject* object = nullptr;
    TTOLKTreeSetup* treeSetup = nullptr;
    bool rfReady = false;          // the transceiver is open and accepted
    bool transceiverOpen = false;  // opened, whether accepted or not
    bool debug = false;            // debug functions on
    bool dbgMode = false;          // the DbgMode setting
    int32_t viewMode = 0;
    int32_t copySourceID = 0;  // validated, 0 none
    std::string copySourceText;
    std::string copySourceName;
    // Device IDs shown in the radio-range slots 0..4 (0 empty).
    std::array<int32_t, 5> rangeSlotIDs{};
    // The radio-range view takes a device in from the trees (its add button is registered).
    bool rangeAddable = false;
    // The session kernel's combined transfer state of a device, without automatic login.
    std::function<int32_t(TTOLKElement*)> transferState;
};

// The menu's items by their names; an item not listed keeps its designed state.
class TTreePopupState {
public:
    TPopupItemState& operator[](std::string_view name) { return items_[std::string(name)]; }
    const TPopupItemState* Find(std::string_view name) const;
    bool Shown(std::string_view name) const;
    bool Enabled(std::string_view name) const;
    const std::map<std::string, TPopupItemState, std::less<>>& Items() const { return items_; }

private:
    std::map<std::string, TPopupItemState, std::less<>> items_;
};

// Prepares the menu for one opening: analyses a clicked branch (replacing the tree's
// multi-selection) and refills the program-wide channel command record; nothing else changes.
TTreePopupState PrepareTreePopup(const TTreePopupContext& ctx, TTOLKPopupObjCmd& objCmd);

// The caption of the disabled identification item.
std::string TreePopupIdentCaption(const TTreePopupContext& ctx);
