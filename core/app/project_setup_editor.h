#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/place_numbering.h"

class TTOLKProjectFile;
struct TTOLKPlaceElement;

// The opening of the project settings dialog on one project (filled by the gui).
class IProjectSetupDialog {
public:
    virtual ~IProjectSetupDialog() = default;
    // Shows the dialog modally on the project; mrOk when it closed with OK.
    virtual int Execute(TTOLKProjectFile& project) = 0;
};

// The project information page as the user leaves it.
struct TProjectInfo {
    std::string name;
    std::string owner;
    int32_t version = 0;
    std::vector<std::string> desc;
};

// Result of adding a place: the place, or why there is none.
struct TPlaceAddResult {
    enum Status { Added, NoFreeIndex, Refused };
    Status status = Refused;
    TTOLKPlaceElement* place = nullptr;
};

// The edits of the project settings dialog on its project. Group names and places change
// the project at once, so every such edit marks the project changed: a dialog closed another
// way than by OK still leaves the edit to be saved.
class TProjectSetupEditor {
public:
    static constexpr int kUserGroups = 16;
    static constexpr int kDeviceGroups = 256;
    static constexpr int kDefaultGroups = 8;

    explicit TProjectSetupEditor(TTOLKProjectFile& project) : project_(project) {}

    TTOLKProjectFile& Project() const { return project_; }
    // Before showing: device group 0 gets its fixed name.
    void PrepareShow();

    // List entries: the number, a blank and the name.
    std::string UserGroupEntry(int index) const;
    std::string DeviceGroupEntry(int index) const;
    static std::string DefaultGroupEntry(int index);
    // Renames a group; false (nothing changed) for an index outside the list and for device group 0.
    bool RenameUserGroup(int index, const std::string& name);
    bool RenameDeviceGroup(int index, const std::string& name);
    static bool DeviceGroupEditable(int index) { return index > 0 && index < kDeviceGroups; }

    // Adds the next free place of `kind` below the selected place (null: the root).
    TPlaceAddResult AddPlace(TPlaceKind kind, const TTOLKPlaceElement* selected);
    void RenamePlace(TTOLKPlaceElement& place, const std::string& text);
    // How many devices of the project stand in the place or below it, by their own placement or
    // by one of a channel's.
    int32_t DevicesInPlace(const TTOLKPlaceElement& place) const;
    // Removes the place with everything below it. Devices and channels that stood there lose the
    // levels that went, as choosing "-" in the placement dialog does (a section: section, floor
    // and room; a floor: floor and room; a room or cabinet: the room), keep the rest, and are
    // marked to be written. Returns how many devices changed.
    int32_t DeletePlace(TTOLKPlaceElement& place);
    // The ID of the place a place's node hangs under: its floor for a room or cabinet, its
    // section for a floor, 0 (the root) for a section.
    static uint32_t ParentPlaceID(uint32_t id);

    TProjectInfo Info() const;
    // OK: the project information page is written to the project.
    void ApplyInfo(const TProjectInfo& info);

private:
    TTOLKProjectFile& project_;
};

// Base of the icon set of the building toolbar and tree: 16 in the partner-brand mode, 8 for
// English, else 0. The buttons take base + 1 (Delete), 2 (Section), 3 (Floor), 4 (Room),
// 5 (Cabinet); the root node base + 0.
int32_t ProjectSetupIconBase(bool partnerBrandMode, const std::string& languageCode);
// The icon of a place's node: the icon of the button that adds its kind.
int32_t PlaceNodeIcon(int32_t base, uint32_t id);
