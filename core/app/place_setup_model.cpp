/*
 * Edits the placement, label and device group of a device or one of its objects in working copies,
 * which reach the device on OK. The constructor picks the project and the target, keeps the
 * original values and fills the lists. The placement handlers then change EditPlace and run
 * UpdateControls(), which brings the view in line with it. Floor and room lists depend on the
 * section and floor chosen, so markers remember what they were last filled for. Separate change
 * flags decide what OK writes; the label generator's macro goes straight into the project instead.
 */
#include "core/app/place_setup_model.h"

#include <algorithm>

#include "core/app/project_file.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"

namespace {

constexpr int kMaxSection = 255;
constexpr int kMaxFloor = 255;
constexpr int kMaxRoom = 127;
constexpr int kRowColItems = 16;
constexpr uint32_t kCabinetBit = 0x80;

std::string Bracketed(int32_t n) { return "(" + std::to_string(n) + ")"; }

// A list starting with "-" (0), with every number 1..count as "(n)" when all is set.
TPlaceComboItems NumberItems(bool all, int count) {
    TPlaceComboItems items{{"-", 0}};
    if (all)
        for (int n = 1; n <= count; ++n) items.push_back({Bracketed(n), n});
    return items;
}

// A named place takes over the item of its number, or comes after the others.
void PutItem(TPlaceComboItems& items, const std::string& text, int32_t value) {
    const auto it = std::find_if(items.begin(), items.end(), [value](const auto& i) { return i.value == value; });
    if (it != items.end()) it->text = text;
    else items.push_back({text, value});
}

// The index of the item with the value; a number missing from the list is added as "(n)"
// in ascending order.
int SelectOrAdd(TPlaceComboItems& items, int32_t value) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].value == value) return static_cast<int>(i);
    // The first larger value marks the spot: adding 5 to 0, 3, 8 puts "(5)" at index 2. The index
    // holds until the next insertion into the same list.
    const auto at = std::find_if(items.begin(), items.end(), [value](const auto& i) { return i.value > value; });
    const auto added = items.insert(at, {Bracketed(value), value});
    return static_cast<int>(added - items.begin());
}

// A row or column outside 0 to 15 is shown as "-"; the value in the placement is not changed by
// this.
int ItemIndex(int index, int count) { return index >= 0 && index < count ? index : 0; }

// Whether the name memory holds the slot as the device keeps it: read from the device (a read
// under way or requested would overwrite what is stored now), or, for a transmit-only device,
// the project's own names.
bool NameMemoryHeld(const TTOLKElement& device, int32_t labelID) {
    int32_t start = 0;
    // A negative result means there is no name slot for this label, so nothing can be held for it.
    if (device.ObjNameAnalyse(labelID, start) < 0) return false;
    if (device.CMDIMode == cmdiTxOnly) return true;
    return (device.MemOBJName.State & (msRead | msChange | msToWrite | msWrite | msWriting)) != 0;
}

// Channel is not compared, so a difference there alone does not count as a changed placement.
bool SameLocation(const TTOLKPlace& a, const TTOLKPlace& b) {
    return a.Enabled == b.Enabled && a.Section == b.Section && a.Floor == b.Floor && a.Room == b.Room &&
           a.Cabinet == b.Cabinet && a.Col == b.Col && a.Row == b.Row && a.DefGroup == b.DefGroup &&
           a.UserGroup == b.UserGroup;
}

}  // namespace

TPlaceSetupModel::TPlaceSetupModel(TEIOClass& eio, TTOLKProject* project) {
    AProject = project;
    // A given project comes first, then the main project, then an empty one owned by the model.
    // AProject is therefore set from here on, and the fill methods use it without a test. The
    // first two are not owned and must outlive the model.
    if (!AProject) {
        if (TTOLKProjectFile* main = TTOLKProjectFile::GetMainProject()) AProject = &main->Config;
    }
    if (!AProject) {
        ownProject_ = std::make_unique<TTOLKProject>();
        AProject = ownProject_.get();
    }
    AllPlaces = GetDbgMode() != 0;
    generatorEnabled_ = GetDbgMode() != 0 || BetaFcnOn();

    const int32_t kind = GetEIOType(&eio);
    if (kind == eioObject) {
        TTOLKObject* object = asTTOLKObject(&eio, false, false);
        AElement = object->Parent;
        // An object with no device ends up not Valid(), with its lists left empty.
        if (!AElement) return;
        // An object edits a placement of its own only when the device keeps a name slot for it;
        // otherwise the device itself is edited.
        int32_t start = 0;
        const TTOLKPlace* place = object->Index >= 0 ? AElement->GetUmisteni(object->Index, true) : nullptr;
        // When one of these tests fails, AObject stays null and LabelID() gives -1, which
        // addresses the device itself in the calls further down.
        if (place && place->Channel && AElement->ObjNameAnalyse(object->Index, start) >= 0) {
            AObject = object;
            APlace = *place;
        }
    } else if (kind == eioElement) {
        AElement = asTTOLKElement(&eio, false);
    }
    if (!AElement) return;
    if (!AObject) APlace = *AElement->GetUmisteni(-1, true);
    // APlace and ALabel keep the values found at opening, for NameSlotChanged() to compare with;
    // EditPlace and label_ are the copies that the handlers change.
    EditPlace = APlace;
    ALabel = AElement->Nazev(LabelID(), false, false, false);
    label_ = ALabel;
    deviceGroup_ = AElement->GetDeviceGroup();

    const std::string title = LngText(nullptr, "PlaceSetup/Title") + " - ";
    if (AObject) {
        view_.title = title + AElement->Nazev(-1, true, false, false);
        view_.labelCaption = LngText(nullptr, "PlaceSetup/ChannelLabel");
        view_.noneCaption = LngText(nullptr, "PlaceSetup/FromDevice");
        view_.noneHint = LngText(nullptr, "PlaceSetup/FromDeviceHint");
    } else {
        view_.title = title + AElement->Nazev(63, true, false, false);
        view_.labelCaption = LngText(nullptr, "PlaceSetup/DeviceLabel");
        view_.noneCaption = LngText(nullptr, "PlaceSetup/NotSet");
        view_.noneHint = LngText(nullptr, "PlaceSetup/NotSetHint");
    }
    view_.setCaption = LngText(nullptr, "PlaceSetup/Set");
    view_.setHint = LngText(nullptr, "PlaceSetup/SetHint");
    // The group is set on the whole device, so it is locked while a single object is edited.
    view_.deviceGroupEnabled = AObject == nullptr;

    FillFixedItems();
    FillSections();
    ResetFillMarkers();
    UpdateControls();
    // UpdateControls() may just have cut a long label and raised LabelChange. Clearing the flags
    // last means that opening the dialog and pressing OK at once stores nothing.
    LabelChange = false;
    PlaceChange = false;
    DeviceGroupChange = false;
}

TPlaceSetupModel::~TPlaceSetupModel() = default;

int32_t TPlaceSetupModel::LabelID() const { return AObject ? AObject->Index : -1; }

// The room the label will have: OK stores the placement first, which takes seven bytes of it.
int TPlaceSetupModel::LabelMaxLength() const { return EditPlace.Enabled ? kLabelRoomWithPlace : kLabelRoom; }

bool TPlaceSetupModel::NameSlotChanged() const {
    // A raised flag is not enough: the value must also differ from the one found at opening, so a
    // change that was put back does not call for the name memory.
    return (LabelChange && label_ != ALabel) || (PlaceChange && !SameLocation(EditPlace, APlace));
}

const std::vector<std::string>& TPlaceSetupModel::RowColItems() {
    // Built once and shared by all instances. With "-" at 0 and then 1 to 15, an item's index is
    // the row or column number itself.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list{"-"};
        for (int n = 1; n < kRowColItems; ++n) list.push_back(std::to_string(n));
        return list;
    }();
    return items;
}

// Meant to run once, from the constructor: it appends without clearing, so a second call would
// double the lists. Items follow the order of the project's arrays, so a device group's index is
// its number.
void TPlaceSetupModel::FillFixedItems() {
    for (size_t i = 0; i < AProject->DeviceGroupName.size(); ++i) {
        const std::string& name = AProject->DeviceGroupName[i];
        deviceGroupItems_.push_back(name.empty() ? std::to_string(i) : name);
    }
    const std::string groupDef = LngText(nullptr, "PlaceSetup/GroupDef");
    for (int i = 0; i < 8; ++i) defaultGroupItems_.push_back(groupDef + std::to_string(i));
    for (size_t i = 0; i < AProject->UserGroupName.size(); ++i) {
        const std::string& name = AProject->UserGroupName[i];
        // Unnamed user groups are shown counted from 1, unlike device groups: the item at index 3
        // reads "4".
        userGroupItems_.push_back(name.empty() ? std::to_string(i + 1) : name);
    }
}

void TPlaceSetupModel::FillSections() {
    view_.sections = NumberItems(AllPlaces, kMaxSection);
    for (const TTOLKPlaceElement* p = AProject->PlaceArray.get(); p; p = p->Dalsi.get()) {
        // A section has its low 16 bits clear, so 0x030000 becomes item 3. ID 0 is passed over
        // because value 0 belongs to the "-" item.
        if (p->ID == 0 || (p->ID & 0xFFFF) != 0) continue;
        // IDs from 0x1000000 up do not fit the section byte and are listed under 255.
        PutItem(view_.sections, p->Text, p->ID >= 0x1000000 ? kMaxSection : static_cast<int32_t>(p->ID >> 16));
    }
}

void TPlaceSetupModel::FillFloors() {
    view_.floors = NumberItems(AllPlaces, kMaxFloor);
    const uint32_t section = static_cast<uint32_t>(EditPlace.Section & 0xFF) << 16;
    for (const TTOLKPlaceElement* p = AProject->PlaceArray.get(); p; p = p->Dalsi.get()) {
        // The mask drops the floor byte, so a match means the same section and no room. For
        // section 2, 0x020500 is taken as floor 5, while 0x020503 is a room and is skipped.
        if ((p->ID & 0xFF00FF) != section || (p->ID & 0xFF00) == 0) continue;
        PutItem(view_.floors, p->Text, static_cast<int32_t>((p->ID >> 8) & 0xFF));
    }
}

void TPlaceSetupModel::FillRooms() {
    view_.rooms = NumberItems(AllPlaces, kMaxRoom);
    // Copied before any names go in, as the two lists part from here: 0x05 names room 5 and 0x85
    // names cabinet 5, and both have the value 5.
    view_.cabinets = view_.rooms;
    const uint32_t floor =
        static_cast<uint32_t>(EditPlace.Section & 0xFF) << 16 | static_cast<uint32_t>(EditPlace.Floor & 0xFF) << 8;
    for (const TTOLKPlaceElement* p = AProject->PlaceArray.get(); p; p = p->Dalsi.get()) {
        if ((p->ID & 0xFFFF00) != floor || (p->ID & 0xFF) == 0) continue;
        PutItem((p->ID & kCabinetBit) ? view_.cabinets : view_.rooms, p->Text, static_cast<int32_t>(p->ID & 0x7F));
    }
}

void TPlaceSetupModel::ResetFillMarkers() {
    filledSection_ = -1;
    filledFloor_ = -1;
}

std::string TPlaceSetupModel::PasteHint() const {
    std::string hint = LngText(nullptr, "PlaceSetup/PasteHint") + "\r";
    if (PlaceClipboardEmpty()) return hint + ">> " + view_.noneCaption;
    return hint + " >> " + PlacePathText(AProject->PlaceArray.get(), Ctx().placeClipboardPlace, true, true);
}

// Works from the section down to the room, because each list must be filled for the level above
// before the current value is looked up in it.
void TPlaceSetupModel::UpdateControls() {
    if (!Valid()) return;
    const bool set = EditPlace.Enabled;
    view_.placeSet = set;
    view_.deviceGroupIndex = deviceGroup_;
    view_.labelMaxLength = LabelMaxLength();
    view_.labelCut = LabelStoredSize(label_) > static_cast<size_t>(view_.labelMaxLength);
    if (view_.labelCut) {
        // Setting a placement shrinks the label's room, so a label that fitted before may be cut
        // here. LabelChange goes up so that OK stores the shortened text.
        label_ = LabelKeptPart(label_, view_.labelMaxLength);
        LabelChange = true;
    }
    view_.label = label_;

    view_.placeControlsEnabled = set;
    view_.defGroup = EditPlace.DefGroup;
    view_.userGroup = EditPlace.UserGroup;
    view_.rowIndex = ItemIndex(EditPlace.Row, kRowColItems);
    view_.colIndex = ItemIndex(EditPlace.Col, kRowColItems);
    // A section without a name in the project still gets an item, so the current value can be
    // shown.
    view_.sectionIndex = SelectOrAdd(view_.sections, EditPlace.Section);

    view_.floorEnabled = set && EditPlace.Section != 0;
    const bool sectionChanged = EditPlace.Section != filledSection_;
    if (sectionChanged) FillFloors();
    view_.floorIndex = SelectOrAdd(view_.floors, EditPlace.Floor);
    // The same floor number in another section has other rooms, so a new section refills them even
    // when the floor stays the same.
    if (sectionChanged || EditPlace.Floor != filledFloor_) FillRooms();
    // The markers are updated after both tests, which need the old values.
    filledSection_ = EditPlace.Section;
    filledFloor_ = EditPlace.Floor;

    view_.roomEnabled = set && EditPlace.Floor != 0;
    view_.cabinet = EditPlace.Cabinet;
    view_.roomIndex = SelectOrAdd(EditPlace.Cabinet ? view_.cabinets : view_.rooms, EditPlace.Room);
    view_.pasteHint = PasteHint();
}

// The flag goes up even when the same value was chosen again; SameLocation() later tells whether
// anything differs.
void TPlaceSetupModel::PlaceChanged() {
    PlaceChange = true;
    UpdateControls();
}

// ---- handlers ----

void TPlaceSetupModel::LabelEditChange(const std::string& text) {
    // Cuts the text to the room left by the edited placement. UpdateControls() is not run, so
    // labelCut keeps its last value.
    label_ = LabelKeptPart(text, LabelMaxLength());
    view_.label = label_;
    LabelChange = true;
}

std::string TPlaceSetupModel::Macro() const { return generatorEnabled_ ? ProjectMacro() : std::string(); }

const std::string& TPlaceSetupModel::ProjectMacro() const { return AProject->DevNameGenerator; }

void TPlaceSetupModel::GenLabelBtnClick() {
    if (!Valid()) return;
    // Uses the edited placement and group, not the stored ones, so the label matches what OK will
    // store. Passing it through LabelEditChange() cuts and flags it like typed text.
    LabelEditChange(GenerateDeviceLabel(*AProject, Macro(), *AElement, EditPlace, deviceGroup_, LabelMaxLength()));
}

void TPlaceSetupModel::NoneButtonClick() {
    if (!Valid()) return;
    if (AObject) {
        // The object follows its device again.
        EditPlace = *AElement->GetUmisteni(-1, true);
    } else {
        PlaceClearLocation(EditPlace);
    }
    // Comes after both branches, because the placement copied from the device may itself be
    // enabled.
    EditPlace.Enabled = false;
    PlaceChanged();
}

void TPlaceSetupModel::SetButtonClick() {
    // The rest of EditPlace is kept, so pressing Set after None on an object starts from the
    // device's placement.
    EditPlace.Enabled = true;
    PlaceChanged();
}

void TPlaceSetupModel::StredniPanelDblClick() {
    AllPlaces = !AllPlaces;
    // The section and floor stay the same here, so without the reset the floor and room lists
    // would keep their old items.
    ResetFillMarkers();
    UpdateControls();
}

void TPlaceSetupModel::DeviceGroupComboChange(int index) {
    // The upper limit matters because OKButtonClick() casts the group to a byte; -1 for no
    // selection is ignored.
    if (AObject || index < 0 || index > 255) return;
    deviceGroup_ = index;
    view_.deviceGroupIndex = index;
    DeviceGroupChange = true;
}

void TPlaceSetupModel::SectionComboChange(int32_t value) {
    if (!EditPlace.Enabled) return;
    // Floor and room numbers have meaning only within their section, so a different section clears
    // both. Choosing the same one again keeps them.
    if (value != EditPlace.Section) {
        EditPlace.Floor = 0;
        EditPlace.Room = 0;
    }
    EditPlace.Section = value;
    PlaceChanged();
}

void TPlaceSetupModel::FloorComboChange(int32_t value) {
    if (!EditPlace.Enabled) return;
    if (value != EditPlace.Floor) EditPlace.Room = 0;
    EditPlace.Floor = value;
    PlaceChanged();
}

void TPlaceSetupModel::RoomCabinetRadioClick(bool cabinet) {
    if (!EditPlace.Enabled) return;
    if (cabinet != EditPlace.Cabinet) {
        EditPlace.Cabinet = cabinet;
        EditPlace.Room = 0;
        // Forces FillRooms() to run again, which drops any "(n)" item that SelectOrAdd() put in
        // for the old number.
        filledFloor_ = -1;
    }
    PlaceChanged();
}

void TPlaceSetupModel::RoomCabinetComboChange(int32_t value) {
    // A room needs a floor as well as a set placement; roomEnabled covers both as of the last
    // update.
    if (!view_.roomEnabled) return;
    EditPlace.Room = value;
    PlaceChanged();
}

void TPlaceSetupModel::RowComboChange(int index) {
    if (!EditPlace.Enabled) return;
    // No selection arrives as -1 and becomes 0, the "-" item.
    EditPlace.Row = std::max(index, 0);
    PlaceChanged();
}

void TPlaceSetupModel::ColComboChange(int index) {
    if (!EditPlace.Enabled) return;
    EditPlace.Col = std::max(index, 0);
    PlaceChanged();
}

void TPlaceSetupModel::GroupListClick(uint8_t defGroup, uint16_t userGroup) {
    if (!view_.placeControlsEnabled) return;
    EditPlace.DefGroup = defGroup;
    EditPlace.UserGroup = userGroup;
    PlaceChanged();
}

void TPlaceSetupModel::CopyBtnClick() {
    PlaceClipboardCopy(&EditPlace);
    view_.pasteHint = PasteHint();
}

void TPlaceSetupModel::PasteBtnClick() {
    // The constructor accepts an object's own placement only with Channel set, so the flag stays
    // that of the edited target and is not taken from the clipboard.
    const bool channel = EditPlace.Channel;
    EditPlace = PlaceClipboardPaste();
    EditPlace.Channel = channel;
    PlaceChanged();
}

std::string TPlaceSetupModel::OKButtonClick() {
    if (!Valid()) return {};
    const int32_t labelID = LabelID();
    // Tested before anything is stored, so a refusal also holds back a device group change. The
    // flags stay up, and OK can be tried again once the names are read. A group change alone does
    // not need the name memory.
    if (NameSlotChanged() && !NameMemoryHeld(*AElement, labelID)) return LngText(nullptr, "PlaceSetup/NameMemNotRead");
    // The placement goes first: taking one away frees the label room the new label may need.
    if (PlaceChange) AElement->NastavUmisteni(labelID, EditPlace);
    if (LabelChange) AElement->NastavNazev(labelID, label_);
    if (DeviceGroupChange) AElement->SetDeviceGroup(static_cast<uint8_t>(deviceGroup_));
    return {};
}

// ---- label generator menu ----

const char* TPlaceSetupModel::GenLabMenuCaption(TGenLabMenuItem item) {
    switch (item) {
        case TGenLabMenuItem::GenLabMenuDefault: return "Default";
        case TGenLabMenuItem::GenLabMenuTypeID: return "ID and Device type";
        case TGenLabMenuItem::Place1: return "Place";
        case TGenLabMenuItem::GenLabMenuUser: return "Users makro";
    }
    return "";
}

// For the fixed items this text is the macro itself: the menu compares the project's macro with it
// and a click stores it, so editing a text here changes the labels generated.
const char* TPlaceSetupModel::GenLabMenuHint(TGenLabMenuItem item) {
    switch (item) {
        case TGenLabMenuItem::GenLabMenuTypeID: return "%i - %t ";
        case TGenLabMenuItem::Place1: return "%p";
        default: return "";
    }
}

TGenLabMenuState TPlaceSetupModel::GenLabPopupMenuPopup() const {
    TGenLabMenuState state;
    state.visible = generatorEnabled_;
    // Reads the project's macro directly, since Macro() comes back empty while the generator is
    // off.
    const std::string& macro = ProjectMacro();
    bool matched = false;
    for (const TGenLabMenuItem item :
         {TGenLabMenuItem::GenLabMenuDefault, TGenLabMenuItem::GenLabMenuTypeID, TGenLabMenuItem::Place1}) {
        const bool checked = macro == GenLabMenuHint(item);
        state.checked[static_cast<size_t>(item)] = checked;
        matched |= checked;
    }
    // A macro that equals none of the fixed ones, such as "%d-%i", is shown as the user's.
    state.checked[static_cast<size_t>(TGenLabMenuItem::GenLabMenuUser)] = !matched;
    return state;
}

void TPlaceSetupModel::GenLabMenuDefaultClick(TGenLabMenuItem item, const std::string& userMacro) {
    const std::string macro = item == TGenLabMenuItem::GenLabMenuUser ? userMacro : GenLabMenuHint(item);
    // Choosing the macro already in use does not mark the project changed. A new one takes effect
    // at once, without waiting for OK.
    if (macro == AProject->DevNameGenerator) return;
    AProject->DevNameGenerator = macro;
    Ctx().workspacePort().NotifyProjectChanged(0);
}

std::string TPlaceSetupModel::UserMacroTitle() { return LngText(nullptr, " Name wizard"); }

std::string TPlaceSetupModel::UserMacroPrompt() {
    struct Line {
        const char* directive;
        const char* key;
    };
    // Each row pairs a directive with the language key of its explanation; a row added here shows
    // up in the prompt with no other change.
    static constexpr Line lines[] = {
        {"%i = ", "InfoTab/ColID"},   {"%t, %T = ", "InfoTab/ColType"}, {"%d = ", "InfoTab/ColDG"},
        {"%s = ", "InfoTab/ColSec"}, {"%f = ", "InfoTab/ColFloor"},    {"%r = ", "InfoTab/ColRoom"},
    };
    std::string prompt = LngText(nullptr, " Input makro string");
    for (const Line& line : lines) prompt += std::string("\r\x07") + line.directive + LngText(nullptr, line.key);
    return prompt;
}
