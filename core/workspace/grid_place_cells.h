#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/model/project_places_port.h"

struct TTOLKPlace;

// Words the place cells use: the first letters of room and cabinet, the default-group prefix.
struct TPlaceCellWords {
    std::string RoomLetter;
    std::string CabinetLetter;
    std::string GroupDef;
};
// The words from the language file.
TPlaceCellWords PlaceCellWordsFromLanguage();

// Texts of the info grid's section, floor, room, row/column and groups columns (7 to 11) for
// a placement; all empty without one. `places` is the project's place list, `userGroupNames`
// the names of its user groups (the number stands in for an empty name).
std::array<std::string, 5> GridPlaceCellTexts(const TTOLKPlace* place, const std::vector<TProjectPlaceEntry>& places,
                                              const std::array<std::string, 16>& userGroupNames,
                                              const TPlaceCellWords& words);
