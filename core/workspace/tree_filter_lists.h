#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/workspace/tree_filter_place.h"

class LanguageDocument;
class TTOLKElement;
class TTOLKTreeFilter;
struct TTOLKProject;

// The lists of the tree filter dialog and what its OK writes back; the dialog only shows them.

// An item of the family or channel-type list: its table index, its text and whether it is chosen.
struct TTreeFilterListItem {
    int32_t Index = 0;
    std::string Text;
    bool Checked = false;
};

// Recomputes the presence bits (bit 7) of the family and channel-type tables from the devices
// of the list starting at first: a device's family, its channels' and virtual channels' types.
void TreeFilterMarkPresent(TTOLKTreeFilter& filter, TTOLKElement* first);
// One item per present entry, in index order.
std::vector<TTreeFilterListItem> TreeFilterFamilyItems(const TTOLKTreeFilter& filter, const LanguageDocument* lng);
std::vector<TTreeFilterListItem> TreeFilterObjTypeItems(const TTOLKTreeFilter& filter, const LanguageDocument* lng);
// A channel type's text: the language's name, else its two hex digits.
std::string TreeFilterObjTypeText(const LanguageDocument* lng, int32_t type);

// Group lists: 256 device groups (the project's name or the number), 8 default groups, 16 user
// groups (the project's name or the number from 1).
std::vector<std::string> TreeFilterDeviceGroupTexts(const TTOLKProject& project);
std::vector<std::string> TreeFilterDefGroupTexts(const LanguageDocument* lng);
std::vector<std::string> TreeFilterUserGroupTexts(const TTOLKProject& project);

// Place lists, item 0 "-" and then the numbers, named by the project's places: sections
// (256 items), the floors of a section (256), the rooms and the cabinets of a floor (128 each).
std::vector<std::string> TreeFilterSectionTexts(const TTOLKProject& project);
std::vector<std::string> TreeFilterFloorTexts(const TTOLKProject& project, uint8_t section);
struct TTreeFilterRoomTexts {
    std::vector<std::string> Rooms;
    std::vector<std::string> Cabinets;
};
TTreeFilterRoomTexts TreeFilterRoomTexts(const TTOLKProject& project, uint8_t section, uint8_t floor);

// The dialog's choices at OK.
struct TTreeFilterChoice {
    std::array<bool, 256> DeviceGroups{};
    // Table indexes of the checked families and channel types.
    std::vector<int32_t> Families;
    std::vector<int32_t> ObjTypes;
    bool ShowDisabled = false;
    bool WithoutPlace = false;
    TTreeFilterPlace Place;
};
// Writes the choices into the filter: the three tables' bit 0 and switches, the disabled
// channels, both place switches, the place and the groups; Enabled when any criterion is on.
// The presence bits stay.
void TreeFilterApply(const TTreeFilterChoice& choice, TTOLKTreeFilter& filter);
