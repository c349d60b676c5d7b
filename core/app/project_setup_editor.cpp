/*
 * Carries out the edits of the project settings dialog on the project's configuration, its places
 * and the placements of its devices. A place ID packs its levels: section in bits 16-23, floor in
 * bits 8-15, room or cabinet number in bits 0-6, and bit 7 telling a cabinet from a room; zero low
 * parts make the ID name a whole floor or section. Counting and deleting share one walk over a
 * device's labels, so both agree on which placements a place covers. Renames, additions and
 * deletions mark the project changed as they happen, while ApplyInfo only copies its fields and
 * does not mark anything itself.
 */
#include "core/app/project_setup_editor.h"

#include "core/app/project_change_watch.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/place.h"
#include "core/model/message_port.h"

namespace {

constexpr uint32_t kSectionMask = 0xFF0000;
constexpr uint32_t kFloorMask = 0xFFFF00;
constexpr uint32_t kCabinetBit = 0x80;

std::string Entry(int index, const std::string& name) { return std::to_string(index) + " " + name; }

// Whether a placement stands in the place `id` or below it.
bool StandsIn(const TTOLKPlace& place, uint32_t id) {
    // A disabled placement stands nowhere. ID 0x020385 asks for section 2, floor 3, number 5 and
    // the cabinet flag; 0x020300 takes everything on floor 3 and 0x020000 everything in section 2.
    if (!place.Enabled || place.Section != static_cast<int32_t>((id >> 16) & 0xFF)) return false;
    if ((id & 0xFFFF) == 0) return true;
    if ((id & 0xFF) == 0) return place.Floor == static_cast<int32_t>((id >> 8) & 0xFF);
    // Bit 7 is compared apart from the number, so room 5 and cabinet 5 on the same floor stay
    // different places.
    return place.Floor == static_cast<int32_t>((id >> 8) & 0xFF) && place.Room == static_cast<int32_t>(id & 0x7F) &&
           place.Cabinet == ((id & kCabinetBit) != 0);
}

// The placement without the levels of the place `id` and below.
TTOLKPlace WithoutPlace(TTOLKPlace place, uint32_t id) {
    // Works on its own copy. The room goes in every case, the floor and section only when the ID
    // names that level; Enabled and Cabinet are left as they were.
    if ((id & 0xFFFF) == 0) place.Section = 0;
    if ((id & 0xFF) == 0) place.Floor = 0;
    place.Room = 0;
    return place;
}

// Calls visit(label) for each label of a device (-1 itself, then its channels) whose own
// placement stands in the place `id`; stops at the first true answer.
template <typename Visit>
bool ForEachLabelIn(TTOLKElement& device, uint32_t id, Visit visit) {
    for (int32_t label = -1; label < device.ObjNum; ++label) {
        const TTOLKPlace* place = device.GetUmisteni(label, true);
        if (place && StandsIn(*place, id) && visit(label, *place)) return true;
    }
    return false;
}

bool IsProjectDevice(const TTOLKElement& e) { return e.Platny && e.IsInArray(laProject); }

}  // namespace

int32_t TTOLKProjectFile::ShowEditForm(TTOLKProjectFile* project, IProjectSetupDialog* aOwner, int32_t /*aMode*/) {
    if (!project || !aOwner) return 2;
    // Must exist before the dialog runs, so that it can tell after OK whether anything changed
    // while the dialog was open.
    const TProjectChangeWatch watch(project);
    if (aOwner->Execute(*project) != mrOk) return 2;
    // The edits marked the project changed as they were made; an OK over what was there before
    // leaves a saved project saved.
    if (watch.Changed()) project->SetChanged();
    return 1;
}

void TProjectSetupEditor::PrepareShow() {
    project_.Config.DeviceGroupName[0] = LngText(nullptr, "PlaceSetup/DeviceGroup0");
}

std::string TProjectSetupEditor::UserGroupEntry(int index) const {
    if (index < 0 || index >= kUserGroups) return {};
    return Entry(index, project_.Config.UserGroupName[static_cast<size_t>(index)]);
}

std::string TProjectSetupEditor::DeviceGroupEntry(int index) const {
    if (index < 0 || index >= kDeviceGroups) return {};
    return Entry(index, project_.Config.DeviceGroupName[static_cast<size_t>(index)]);
}

std::string TProjectSetupEditor::DefaultGroupEntry(int index) {
    // The number appears twice: index 3 gives "3 ", the translated word and "3" again. The index
    // is not range-checked here.
    return Entry(index, LngText(nullptr, "PlaceSetup/GroupDef") + std::to_string(index));
}

bool TProjectSetupEditor::RenameUserGroup(int index, const std::string& name) {
    if (index < 0 || index >= kUserGroups) return false;
    project_.Config.UserGroupName[static_cast<size_t>(index)] = name;
    project_.SetChanged();
    return true;
}

bool TProjectSetupEditor::RenameDeviceGroup(int index, const std::string& name) {
    if (!DeviceGroupEditable(index)) return false;
    project_.Config.DeviceGroupName[static_cast<size_t>(index)] = name;
    project_.SetChanged();
    return true;
}

TPlaceAddResult TProjectSetupEditor::AddPlace(TPlaceKind kind, const TTOLKPlaceElement* selected) {
    // The signed 64-bit result leaves room for a negative "none free" beside every 32-bit ID. No
    // selection is passed as ID 0, the root.
    const int64_t id = NextFreePlaceID(project_.Config.PlaceArray.get(), kind, selected ? selected->ID : 0);
    if (id < 0) return {TPlaceAddResult::NoFreeIndex, nullptr};
    TTOLKPlaceElement* place = project_.AddPlaceElement(static_cast<uint32_t>(id), {});
    if (!place) return {TPlaceAddResult::Refused, nullptr};
    project_.SetChanged();
    return {TPlaceAddResult::Added, place};
}

void TProjectSetupEditor::RenamePlace(TTOLKPlaceElement& place, const std::string& text) {
    // The same text again is no edit and must not mark a saved project as changed.
    if (place.Text == text) return;
    place.Text = text;
    project_.SetChanged();
}

// The visitor answers true, which ends the walk at the first hit, so a device with several
// channels in the place counts once.
int32_t TProjectSetupEditor::DevicesInPlace(const TTOLKPlaceElement& place) const {
    int32_t count = 0;
    if (!project_.Elements) return 0;
    for (TTOLKElement* e = project_.Elements->FirstElement(); e; e = e->Dalsi.get())
        if (IsProjectDevice(*e) && ForEachLabelIn(*e, place.ID, [](int32_t, const TTOLKPlace&) { return true; }))
            ++count;
    return count;
}

int32_t TProjectSetupEditor::DeletePlace(TTOLKPlaceElement& place) {
    // Copied first, because the device walk below still needs the ID after the element has been
    // deleted.
    const uint32_t id = place.ID;
    project_.DeletePlaceElement(&place);
    project_.SetChanged();
    int32_t changed = 0;
    // Without an element list the place is still removed and the project marked; only the number
    // of changed devices is 0.
    if (!project_.Elements) return 0;
    for (TTOLKElement* e = project_.Elements->FirstElement(); e; e = e->Dalsi.get()) {
        if (!IsProjectDevice(*e)) continue;
        bool moved = false;
        // Answering false keeps the walk going, so the device and each of its channels standing in
        // the place are all rewritten.
        ForEachLabelIn(*e, id, [&](int32_t label, const TTOLKPlace& old) {
            e->NastavUmisteni(label, WithoutPlace(old, id));
            moved = true;
            return false;
        });
        // The updates below run once per device, after its last label, so the result counts
        // devices and not labels.
        if (!moved) continue;
        e->TreeCacheUpdate(-1);
        e->ZmenaZobrazeni = true;
        ++changed;
    }
    return changed;
}

// Clears the lowest level that is set: 0x020385 gives 0x020300, that gives 0x020000, and that
// gives 0.
uint32_t TProjectSetupEditor::ParentPlaceID(uint32_t id) {
    if ((id & 0xFFFF) == 0) return 0;
    if ((id & 0xFF) == 0) return id & kSectionMask;
    return id & kFloorMask;
}

TProjectInfo TProjectSetupEditor::Info() const {
    return {project_.Config.ProjName, project_.Config.Owner, project_.Config.Version, project_.Config.Desc};
}

void TProjectSetupEditor::ApplyInfo(const TProjectInfo& info) {
    project_.Config.ProjName = info.name;
    project_.Config.Owner = info.owner;
    project_.Config.Version = info.version;
    project_.Config.Desc = info.desc;
}

int32_t ProjectSetupIconBase(bool partnerBrandMode, const std::string& languageCode) {
    // The partner brand wins over the language. The language code must be exactly "EN" to get the
    // English set.
    if (partnerBrandMode) return 16;
    return languageCode == "EN" ? 8 : 0;
}

int32_t PlaceNodeIcon(int32_t base, uint32_t id) {
    // With base 8 a section gets icon 10, a floor 11, a room 12 and a cabinet 13.
    if ((id & 0xFFFF) == 0) return base + 2;
    if ((id & 0xFF) == 0) return base + 3;
    return base + ((id & kCabinetBit) ? 5 : 4);
}
