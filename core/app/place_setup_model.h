#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/place.h"

class TEIOClass;
class TTOLKElement;
class TTOLKObject;
struct TTOLKProject;

// One item of a combo box of the placement dialog: its text and its value (a number).
struct TPlaceComboItem {
    std::string text;
    int32_t value = 0;
    bool operator==(const TPlaceComboItem&) const = default;
};
using TPlaceComboItems = std::vector<TPlaceComboItem>;

// What the placement dialog's controls show after UpdateControls. A combo box's index is
// -1 when nothing is selected.
struct TPlaceSetupView {
    // Top part, fixed for the dialog.
    std::string title;
    std::string labelCaption;
    std::string noneCaption;
    std::string noneHint;
    std::string setCaption;
    std::string setHint;
    bool deviceGroupEnabled = false;
    int32_t deviceGroupIndex = 0;

    std::string label;
    int labelMaxLength = 31;  // bytes the label takes in its slot (its code-page byte included)
    bool labelCut = false;    // the label was just cut: select it and give it the focus
    bool placeSet = false;    // SetButton checked, else NoneButton

    // Section, row and column combos and both group lists.
    bool placeControlsEnabled = false;
    uint8_t defGroup = 0;
    uint16_t userGroup = 0;
    int rowIndex = 0;
    int colIndex = 0;
    TPlaceComboItems sections;
    int sectionIndex = -1;

    bool floorEnabled = false;
    TPlaceComboItems floors;
    int floorIndex = -1;

    bool roomEnabled = false;  // both radio buttons and both combos
    bool cabinet = false;      // the cabinet combo is the visible one
    TPlaceComboItems rooms;
    TPlaceComboItems cabinets;
    int roomIndex = -1;  // in the visible combo

    std::string pasteHint;
};

// Items of the label generator's menu.
enum class TGenLabMenuItem { GenLabMenuDefault, GenLabMenuTypeID, Place1, GenLabMenuUser };
inline constexpr int kGenLabMenuItems = 4;

// The menu as it pops up: which item is checked, and whether the items are shown at all.
struct TGenLabMenuState {
    bool visible = false;
    std::array<bool, kGenLabMenuItems> checked{};
};

// The placement dialog without its window: the placement, label and device group of a device
// or of one of its objects being edited, the handlers of the dialog's controls and what OK
// stores. The dialog's window shows View() after each handler.
class TPlaceSetupModel {
public:
    // Opens on a device or an object (FormShow); project: the project settings whose places and
    // names are offered, nullptr for those of the main project.
    explicit TPlaceSetupModel(TEIOClass& eio, TTOLKProject* project = nullptr);
    ~TPlaceSetupModel();
    TPlaceSetupModel(const TPlaceSetupModel&) = delete;
    TPlaceSetupModel& operator=(const TPlaceSetupModel&) = delete;

    // True when the instance was a device or an object; nothing else can be edited.
    bool Valid() const { return AElement != nullptr; }
    const TPlaceSetupView& View() const { return view_; }

    // Items that do not change while the dialog is open.
    const std::vector<std::string>& DeviceGroupItems() const { return deviceGroupItems_; }
    const std::vector<std::string>& DefaultGroupItems() const { return defaultGroupItems_; }
    const std::vector<std::string>& UserGroupItems() const { return userGroupItems_; }
    static const std::vector<std::string>& RowColItems();

    void UpdateControls();

    // ---- handlers ----
    void LabelEditChange(const std::string& text);
    void GenLabelBtnClick();
    void NoneButtonClick();
    void SetButtonClick();
    void StredniPanelDblClick();
    void DeviceGroupComboChange(int index);
    // value: the selected item's value, 0 when nothing is selected.
    void SectionComboChange(int32_t value);
    void FloorComboChange(int32_t value);
    void RoomCabinetRadioClick(bool cabinet);
    void RoomCabinetComboChange(int32_t value);
    // index: the selected item's index, -1 when nothing is selected.
    void RowComboChange(int index);
    void ColComboChange(int index);
    void GroupListClick(uint8_t defGroup, uint16_t userGroup);
    void CopyBtnClick();
    void PasteBtnClick();
    // Stores what changed in the device: label, device group, placement. A label or placement
    // that the device's name memory cannot take yet (never read) stores nothing at all: the
    // reason comes back, and the dialog stays as it is. Empty when everything was stored.
    std::string OKButtonClick();

    // ---- label generator menu ----
    bool GeneratorEnabled() const { return generatorEnabled_; }
    TGenLabMenuState GenLabPopupMenuPopup() const;
    // The fixed items set the project's macro; the user item sets the macro the user entered.
    // A new macro marks the project changed (it is saved with the project).
    void GenLabMenuDefaultClick(TGenLabMenuItem item, const std::string& userMacro = {});
    static const char* GenLabMenuCaption(TGenLabMenuItem item);
    static const char* GenLabMenuHint(TGenLabMenuItem item);
    // Title and prompt of the input box that asks for the user's macro.
    static std::string UserMacroTitle();
    static std::string UserMacroPrompt();
    // The macro the generator button uses (empty without debug mode or beta functions), and the
    // project's macro itself.
    std::string Macro() const;
    const std::string& ProjectMacro() const;

    // ---- dialog fields ----
    bool AllPlaces = false;
    bool LabelChange = false;
    bool PlaceChange = false;
    bool DeviceGroupChange = false;
    TTOLKProject* AProject = nullptr;
    TTOLKElement* AElement = nullptr;
    TTOLKObject* AObject = nullptr;  // nullptr while the device itself is edited
    TTOLKPlace APlace;
    std::string ALabel;
    TTOLKPlace EditPlace;

private:
    int32_t LabelID() const;
    int LabelMaxLength() const;
    // The label or the placement differs from what the device holds.
    bool NameSlotChanged() const;
    void FillFixedItems();
    void FillSections();
    void FillFloors();
    void FillRooms();
    void ResetFillMarkers();
    void PlaceChanged();
    std::string PasteHint() const;

    TPlaceSetupView view_;
    std::unique_ptr<TTOLKProject> ownProject_;  // stands in when there is no main project
    std::vector<std::string> deviceGroupItems_;
    std::vector<std::string> defaultGroupItems_;
    std::vector<std::string> userGroupItems_;
    bool generatorEnabled_ = false;
    int32_t deviceGroup_ = 0;
    std::string label_;
    // Section and floor the floor and room lists were last filled for; -1 forces a refill.
    int32_t filledSection_ = -1;
    int32_t filledFloor_ = -1;
};
