/*
 * Supplies the tree filter dialog's lists and writes its choices back to the filter. Each entry of
 * the family and channel-type tables carries a presence bit and a selection bit:
 * TreeFilterMarkPresent changes only the first and TreeFilterApply only the second, so neither
 * disturbs the other. The family and type lists show present entries only, so the presence bits
 * must be up to date before they are built. The place lists start as plain numbers, which the
 * project's places then overwrite with names.
 */
#include "core/workspace/tree_filter_lists.h"

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/workspace/tree_filter.h"

namespace {

constexpr uint32_t kSelected = 1;
constexpr uint32_t kPresent = 0x80;
constexpr uint32_t kCabinetBit = 0x80;

void MarkTypes(TTOLKTreeFilter& filter, const TTOLKObject* obj) {
    // Types outside the table are passed over, as they have no entry to mark.
    for (; obj; obj = obj->Next())
        if (obj->ObjType >= 0 && static_cast<size_t>(obj->ObjType) < filter.ObjectType.size())
            filter.ObjectType[static_cast<size_t>(obj->ObjType)] |= kPresent;
}

template <size_t N>
std::vector<TTreeFilterListItem> PresentItems(const std::array<uint32_t, N>& table,
                                              std::string (*text)(const LanguageDocument*, int32_t),
                                              const LanguageDocument* lng) {
    std::vector<TTreeFilterListItem> items;
    for (size_t i = 0; i < N; ++i) {
        // A selected entry that is not present gets no item. Because items skip entries, each one
        // carries its table index and its position in the list must not be used instead.
        if (!(table[i] & kPresent)) continue;
        const auto index = static_cast<int32_t>(i);
        items.push_back({index, text(lng, index), (table[i] & kSelected) != 0});
    }
    return items;
}

// "-" and the numbers 1..last.
std::vector<std::string> NumberTexts(int last) {
    // The dash takes position 0, so that the text of number n stands at index n and the list has
    // last + 1 items.
    std::vector<std::string> texts{"-"};
    for (int n = 1; n <= last; ++n) texts.push_back(std::to_string(n));
    return texts;
}

template <size_t N>
void WriteTable(std::array<uint32_t, N>& table, const std::vector<int32_t>& checked, bool& enabled) {
    // Ends up true only when at least one index lies within the table; an empty list switches the
    // criterion off, and a repeated index does no harm.
    enabled = false;
    // Old selections go first, since checked names only the entries to set; the presence bits are
    // kept.
    for (uint32_t& entry : table) entry &= ~kSelected;
    for (int32_t index : checked) {
        if (index < 0 || static_cast<size_t>(index) >= N) continue;
        table[static_cast<size_t>(index)] |= kSelected;
        enabled = true;
    }
}

}  // namespace

void TreeFilterMarkPresent(TTOLKTreeFilter& filter, TTOLKElement* first) {
    for (uint32_t& entry : filter.FC) entry &= ~kPresent;
    for (uint32_t& entry : filter.ObjectType) entry &= ~kPresent;
    for (TTOLKElement* e = first; e; e = e->Dalsi.get()) {
        // The same index as in the filter's own test: family 0x92 with bit 15 gives 146 + 256 =
        // 402. The highest possible value, 511, is the table's last entry.
        const int32_t family = (e->GetFC(0xFF0000) >> 16) + (e->GetFC(0x8000) ? 256 : 0);
        filter.FC[static_cast<size_t>(family)] |= kPresent;
        MarkTypes(filter, e->Objects.get());
        MarkTypes(filter, e->VirtObjects.get());
    }
}

std::string TreeFilterObjTypeText(const LanguageDocument* lng, int32_t type) {
    // Type 67 looks up "OBJType43"; a missing or empty name leaves "43" as the text.
    const std::string hex = IntToHexStrAnsi(static_cast<uint32_t>(type) & 0xFF, 2);
    const std::string named = LngTextDef(lng, "OBJType" + hex, "");
    return named.empty() ? hex : named;
}

std::vector<TTreeFilterListItem> TreeFilterFamilyItems(const TTOLKTreeFilter& filter, const LanguageDocument* lng) {
    return PresentItems(filter.FC, &TreeFilterFamilyText, lng);
}

std::vector<TTreeFilterListItem> TreeFilterObjTypeItems(const TTOLKTreeFilter& filter, const LanguageDocument* lng) {
    return PresentItems(filter.ObjectType, &TreeFilterObjTypeText, lng);
}

std::vector<std::string> TreeFilterDeviceGroupTexts(const TTOLKProject& project) {
    std::vector<std::string> texts;
    // Unnamed device groups are numbered from 0, the same as their table index, unlike the user
    // groups below, which count from 1.
    for (size_t i = 0; i < project.DeviceGroupName.size(); ++i)
        texts.push_back(project.DeviceGroupName[i].empty() ? std::to_string(i) : project.DeviceGroupName[i]);
    return texts;
}

std::vector<std::string> TreeFilterDefGroupTexts(const LanguageDocument* lng) {
    const std::string text = LngText(lng, "PlaceSetup/GroupDef");
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) texts.push_back(text + std::to_string(i));
    return texts;
}

std::vector<std::string> TreeFilterUserGroupTexts(const TTOLKProject& project) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < project.UserGroupName.size(); ++i)
        texts.push_back(project.UserGroupName[i].empty() ? std::to_string(i + 1) : project.UserGroupName[i]);
    return texts;
}

std::vector<std::string> TreeFilterSectionTexts(const TTOLKProject& project) {
    std::vector<std::string> texts = NumberTexts(255);
    for (const TTOLKPlaceElement* p = project.PlaceArray.get(); p; p = p->Dalsi.get()) {
        // Only section entries have the low 16 bits clear. ID 0 is passed over so that the dash
        // stays.
        if ((p->ID & 0xFFFF) != 0 || p->ID == 0) continue;
        // 0x030000 names section 3. An ID of more than 24 bits would shift to 256 or above, past
        // the end of the list, so it is put into the last item.
        texts[p->ID >= 0x1000000 ? 255 : (p->ID >> 16)] = p->Text;
    }
    return texts;
}

std::vector<std::string> TreeFilterFloorTexts(const TTOLKProject& project, uint8_t section) {
    // For section 1 the place 0x010200 names floor 2, while 0x010205, a room there, is passed
    // over.
    std::vector<std::string> texts = NumberTexts(255);
    // Floor entries only: a room of the floor must not rename it.
    for (const TTOLKPlaceElement* p = project.PlaceArray.get(); p; p = p->Dalsi.get())
        if ((p->ID >> 16) == section && (p->ID & 0xFF00) != 0 && (p->ID & 0xFF) == 0)
            texts[(p->ID >> 8) & 0xFF] = p->Text;
    return texts;
}

TTreeFilterRoomTexts TreeFilterRoomTexts(const TTOLKProject& project, uint8_t section, uint8_t floor) {
    TTreeFilterRoomTexts lists{NumberTexts(127), NumberTexts(127)};
    // Section 1 and floor 2 give the key 0x0102, which is compared with the place ID without its
    // lowest byte.
    const uint32_t key = (uint32_t{section} << 8) | floor;
    for (const TTOLKPlaceElement* p = project.PlaceArray.get(); p; p = p->Dalsi.get()) {
        // Entries of other floors and the floor's own entry, whose lowest byte is 0, are skipped.
        // Of the rest, 0x010205 names room 5 and 0x010285 cabinet 5, as bit 7 picks the list and
        // the low seven bits the number.
        if ((p->ID >> 8) != key || (p->ID & 0xFF) == 0) continue;
        (p->ID & kCabinetBit ? lists.Cabinets : lists.Rooms)[p->ID & 0x7F] = p->Text;
    }
    return lists;
}

void TreeFilterApply(const TTreeFilterChoice& choice, TTOLKTreeFilter& filter) {
    // Device groups come as one flag per entry instead of a list of indexes; the switch goes on
    // with the first chosen group.
    filter.DevicegroupEnabled = false;
    for (size_t i = 0; i < filter.DeviceGroup.size(); ++i) {
        if (choice.DeviceGroups[i]) {
            filter.DeviceGroup[i] |= kSelected;
            filter.DevicegroupEnabled = true;
        } else {
            filter.DeviceGroup[i] &= ~kSelected;
        }
    }
    WriteTable(filter.FC, choice.Families, filter.FCEnabled);
    WriteTable(filter.ObjectType, choice.ObjTypes, filter.ObjectTypeEnabled);
    // The filter shows disabled objects when this is true. It is not part of Enabled below,
    // because the filter also heeds it with the user's criteria off.
    filter.DisableObjects = choice.ShowDisabled;
    filter.WithoutPlaceEnabled = choice.WithoutPlace;
    // Must run before Enabled is worked out, because it sets WithPlaceEnabled.
    EncodeTreeFilterPlace(choice.Place, filter);
    filter.Enabled = filter.DevicegroupEnabled || filter.FCEnabled || filter.ObjectTypeEnabled ||
                     filter.WithoutPlaceEnabled || filter.WithPlaceEnabled;
}
