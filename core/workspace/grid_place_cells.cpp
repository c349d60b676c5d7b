/*
 * Builds the five placement texts of a grid row from a device's packed place numbers. Section,
 * floor and room are turned into IDs that are looked up in the project's place list, with the bare
 * number in brackets when no name is found. The words come in from the caller, so the language
 * file is read only when PlaceCellWordsFromLanguage is called.
 */
#include "core/workspace/grid_place_cells.h"

#include <algorithm>
#include <cstdint>

#include "core/model/language.h"
#include "core/model/place.h"

namespace {

std::string PlaceText(const std::vector<TProjectPlaceEntry>& places, uint32_t id) {
    const auto it = std::find_if(places.begin(), places.end(), [id](const TProjectPlaceEntry& e) { return e.ID == id; });
    return it == places.end() ? std::string{} : it->Text;
}

// First character of a UTF-8 text (its lead byte and continuation bytes).
std::string FirstLetter(const std::string& s) {
    if (s.empty()) return {};
    // Continuation bytes have the form 10xxxxxx, so a letter stored as C4 8C is returned as both
    // bytes and not cut in half.
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

std::string GroupsText(const TTOLKPlace& p, const std::array<std::string, 16>& userGroupNames,
                       const TPlaceCellWords& words) {
    std::string s;
    const auto add = [&s](const std::string& t) { s += (s.empty() ? "" : ", ") + t; };
    for (size_t i = 0; i < userGroupNames.size(); ++i) {
        if (!(p.UserGroup >> i & 1)) continue;
        // User groups are numbered from 1 when they have no name, whereas the default groups below
        // count from 0.
        add(userGroupNames[i].empty() ? std::to_string(i + 1) : userGroupNames[i]);
    }
    for (int i = 0; i < 8; ++i)
        if (p.DefGroup >> i & 1) add(words.GroupDef + std::to_string(i));
    return s;
}

}  // namespace

TPlaceCellWords PlaceCellWordsFromLanguage() {
    return {FirstLetter(LngText(nullptr, "PlaceSetup/Room")), FirstLetter(LngText(nullptr, "PlaceSetup/Cabinet")),
            LngText(nullptr, "PlaceSetup/GroupDef")};
}

std::array<std::string, 5> GridPlaceCellTexts(const TTOLKPlace* place, const std::vector<TProjectPlaceEntry>& places,
                                              const std::array<std::string, 16>& userGroupNames,
                                              const TPlaceCellWords& words) {
    std::array<std::string, 5> cells;
    if (!place) return cells;
    const TTOLKPlace& p = *place;
    // Each ID holds the section in bits 16 to 23, the floor in bits 8 to 15 and the room in the
    // low seven bits, with 0x80 marking a cabinet. Section 1, floor 2, cabinet 3 gives 0x010000,
    // 0x010200 and 0x010283.
    const uint32_t sectionID = static_cast<uint32_t>(p.Section & 0xFF) << 16;
    const uint32_t floorID = sectionID | static_cast<uint32_t>(p.Floor & 0xFF) << 8;
    const uint32_t roomID = floorID + static_cast<uint32_t>(p.Room & 0x7F) + (p.Cabinet ? 0x80u : 0u);
    if (p.Section > 0) {
        cells[0] = PlaceText(places, sectionID);
        if (cells[0].empty()) cells[0] = "(" + std::to_string(p.Section) + ")";
    }
    if (p.Floor > 0) {
        cells[1] = PlaceText(places, floorID);
        if (cells[1].empty()) cells[1] = "(" + std::to_string(p.Floor) + ")";
    }
    if (p.Room > 0) {
        // A room whose low seven bits are zero, such as 128, shows a name if the list has one but
        // gets no number in brackets.
        cells[2] = PlaceText(places, roomID);
        if (cells[2].empty() && (p.Room & 0x7F) != 0)
            cells[2] = "(" + (p.Cabinet ? words.CabinetLetter : words.RoomLetter) + ": " + std::to_string(p.Room) + ")";
    }
    if (p.Row > 0) cells[3] = std::to_string(p.Row) + "; ";
    // Row 2 and column 3 give "2; 3"; a column alone gives "-; 3", so it can't be taken for a row.
    if (p.Col > 0) cells[3] += (cells[3].empty() ? "-; " : "") + std::to_string(p.Col);
    cells[4] = GroupsText(p, userGroupNames, words);
    return cells;
}
