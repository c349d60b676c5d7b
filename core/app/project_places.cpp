// Places of the building: the project's place list, place names and path texts, the place
// clipboard and the label generator of the placement dialog.
#include <cctype>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/app/utf16_text_cut.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

namespace {

// Keeps the places of a building as one linked list in ascending ID order, and turns place IDs
// into names, path texts, clipboard words and device labels. An ID packs section, floor and room
// into 24 bits, so a section is directly followed by its floors and each floor by its rooms;
// adding, deleting and the backward parent search rely on that order. Each place owns the next
// through Dalsi and points back through Predchozi, so both links must change together.
// GenerateDeviceLabel packs a placement into the same ID form and looks its names up through
// PlaceNameIn.
constexpr uint32_t kSectionMask = 0xFF0000;
constexpr uint32_t kFloorMask = 0xFFFF00;
constexpr uint32_t kRoomMask = 0xFFFFFF;
// Bit 7 of the room byte tells a cabinet from a room, which leaves seven bits for the number.
// 0x010283 is cabinet 3 on floor 2 of section 1, a different place from room 0x010203.
constexpr uint32_t kCabinetBit = 0x80;

uint32_t SectionOf(uint32_t id) { return (id >> 16) & 0xFF; }
uint32_t FloorOf(uint32_t id) { return (id >> 8) & 0xFF; }
uint32_t RoomOf(uint32_t id) { return id & 0x7F; }

std::string NumberInBrackets(uint32_t n) { return "(" + std::to_string(n) + ")"; }

// The mask says which level is being named. 0x010283 gives "1" under the section mask, "1/2" under
// the floor mask and "1/2/3" under the room mask, each after the word for its level in the current
// language.
std::string DefaultPlaceText(uint32_t id, uint32_t mask) {
    const std::string section = std::to_string(SectionOf(id));
    if (mask == kSectionMask) return LngText(nullptr, "ProjectSetup/HouseSetup/Section") + " " + section;
    const std::string floor = section + "/" + std::to_string(FloorOf(id));
    if (mask == kFloorMask) return LngText(nullptr, "ProjectSetup/HouseSetup/Floor") + " " + floor;
    const char* key = (id & kCabinetBit) ? "ProjectSetup/HouseSetup/Cabinet" : "ProjectSetup/HouseSetup/Room";
    return LngText(nullptr, key) + " " + floor + "/" + std::to_string(RoomOf(id));
}

const TTOLKPlaceElement* FindPlace(const TTOLKPlaceElement* list, uint32_t id) {
    for (const TTOLKPlaceElement* p = list; p; p = p->Dalsi.get())
        if (p->ID == id) return p;
    return nullptr;
}

// Only a prefix at the very start is removed; the same letters further on stay.
std::string TypeNameWithoutPrefix(const std::string& typeName) {
    return typeName.rfind("Z9 ", 0) == 0 ? typeName.substr(3) : typeName;
}

}  // namespace

// Frees the list in a loop. Each follower is detached from its own rest before it is destroyed;
// otherwise every destructor would call the next one and a long list would nest as deep as it has
// places.
TTOLKPlaceElement::~TTOLKPlaceElement() {
    while (Dalsi) {
        std::unique_ptr<TTOLKPlaceElement> rest = std::move(Dalsi->Dalsi);
        Dalsi = std::move(rest);
    }
}

// A place found in the list gives its text even when that is empty; the number in brackets stands
// in only for a place that is not listed, and only with altName.
std::string PlaceNameIn(const TTOLKProject& project, uint32_t nPlaceIndex, uint32_t nPlaceMask, bool altName) {
    const uint32_t a = nPlaceIndex & nPlaceMask;
    if (const TTOLKPlaceElement* place = FindPlace(project.PlaceArray.get(), a)) return place->Text;
    if (!altName) return {};
    uint32_t n = a;
    // The lowest level the mask covers decides which number is shown. With no place listed,
    // 0x010203 under mask 0xFFFF00 becomes 0x010200 and reads "(2)". A number of zero gives an
    // empty text.
    if ((nPlaceMask & 0xFFFF) == 0) n = SectionOf(a);
    else if ((nPlaceMask & 0xFF) == 0) n = FloorOf(a);
    else if ((nPlaceMask & 0x0F000000) == 0) n = RoomOf(a);
    return n != 0 ? NumberInBrackets(n) : std::string();
}

// Finds or creates the place together with the levels above it, in one forward walk. Adding
// 0x010203 to an empty list creates 0x010000, 0x010200 and 0x010203 in that order. New parents get
// default names; nText goes to the requested place alone, and an empty nText leaves an existing
// name as it is. The list keeps ownership of the returned place.
TTOLKPlaceElement* TTOLKProjectFile::AddPlaceElement(uint32_t nPlaceIndex, const std::string& nText) {
    if (nPlaceIndex == 0) return nullptr;
    TTOLKPlaceElement* before = nullptr;  // last place with a smaller ID
    TTOLKPlaceElement* walk = Config.PlaceArray.get();
    for (const uint32_t mask : {kSectionMask, kFloorMask, kRoomMask}) {
        const uint32_t id = nPlaceIndex & mask;
        while (walk && walk->ID < id) {
            before = walk;
            walk = walk->Dalsi.get();
        }
        TTOLKPlaceElement* place = walk;
        if (!place || place->ID != id) {
            auto fresh = std::make_unique<TTOLKPlaceElement>();
            fresh->ID = id;
            fresh->Text = DefaultPlaceText(id, mask);
            // With no smaller ID before it, the new place becomes the head of the list, so the
            // link to rewrite is the project's own pointer.
            std::unique_ptr<TTOLKPlaceElement>& link = before ? before->Dalsi : Config.PlaceArray;
            fresh->Predchozi = before;
            // The rest of the list must move into the new place before the link is overwritten, or
            // the assignment would destroy it.
            fresh->Dalsi = std::move(link);
            if (fresh->Dalsi) fresh->Dalsi->Predchozi = fresh.get();
            link = std::move(fresh);
            place = link.get();
        }
        // The next level has an ID no smaller than this one, so its search goes on from here and
        // not from the head. When the floor byte is zero, the floor ID equals the section ID and
        // the same place is met again.
        walk = place;
        if (id == nPlaceIndex) {
            if (!nText.empty()) place->Text = nText;
            return place;
        }
    }
    return nullptr;  // IDs with bits above 23 never match a level
}

// Destroys the place, so the caller's pointer is dead afterwards. The result is 0 in every case
// and tells nothing about whether a place was removed.
int32_t TTOLKProjectFile::DeletePlaceElement(TTOLKPlaceElement* AElement) {
    if (!AElement) return 0;
    // A section takes its floors and rooms with it, a floor its rooms: they follow it in the list.
    uint32_t mask = 0;
    if ((AElement->ID & 0xFFFF) == 0) mask = kSectionMask;
    else if ((AElement->ID & 0xFF) == 0) mask = kFloorMask;
    if (mask != 0) {
        // Deleting section 0x020000 takes out 0x020100 and 0x020103 and stops at 0x030000, whose
        // masked ID differs. A room has no mask and skips this step.
        while (AElement->Dalsi && (AElement->Dalsi->ID & mask) == AElement->ID) {
            std::unique_ptr<TTOLKPlaceElement> gone = std::move(AElement->Dalsi);
            // The rest of the list is taken from the removed place before that goes out of scope,
            // since its destructor frees everything still linked behind it.
            AElement->Dalsi = std::move(gone->Dalsi);
            if (AElement->Dalsi) AElement->Dalsi->Predchozi = AElement;
        }
    }
    std::unique_ptr<TTOLKPlaceElement>& link = AElement->Predchozi ? AElement->Predchozi->Dalsi : Config.PlaceArray;
    if (link.get() != AElement) return 0;  // not a place of this list
    std::unique_ptr<TTOLKPlaceElement> gone = std::move(link);
    link = std::move(gone->Dalsi);
    if (link) link->Predchozi = gone->Predchozi;
    return 0;
}

// Device group 0 gets its name back from the language texts at once; the other group names stay
// empty.
int32_t TTOLKProjectFile::ClearPlace() {
    for (std::string& name : Config.DeviceGroupName) name.clear();
    Config.DeviceGroupName[0] = LngText(nullptr, "PlaceSetup/DeviceGroup0");
    for (std::string& name : Config.UserGroupName) name.clear();
    Config.PlaceArray.reset();
    return 0;
}

std::string TTOLKProjectFile::GetProjectPlaceName(uint32_t nPlaceIndex, uint32_t nPlaceMask, bool altName) const {
    return PlaceNameIn(Config, nPlaceIndex, nPlaceMask, altName);
}

// Replaces all places and group names with a fixed scheme: groups 1 to 50, sections A to Z and 15
// floors in each. The section number is the letter's character code, so floor 3 of section B is
// 0x420300.
int32_t TTOLKProjectFile::SetFenraskoProjectPlace() {
    ClearPlace();
    for (int i = 1; i <= 50; ++i) Config.DeviceGroupName[static_cast<size_t>(i)] = "Cell" + std::to_string(i);
    for (uint32_t letter = 'A'; letter <= 'Z'; ++letter) {
        AddPlaceElement(letter << 16, std::string(1, static_cast<char>(letter)));
        for (uint32_t floor = 1; floor <= 15; ++floor) AddPlaceElement(letter << 16 | floor << 8, std::to_string(floor));
    }
    return 0;
}

std::string ProjectPlaceName(uint32_t placeIndex, uint32_t placeMask, bool altName) {
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project) return "?";
    return project->GetProjectPlaceName(placeIndex, placeMask, altName);
}

// Gives the names from the section down to the place itself, separated by "\r". With an empty
// list, parents and numbers wanted, 0x010203 reads "(1)\r(2)\r(3)". Without numbers an unlisted
// level leaves an empty line, so the remaining lines keep their positions.
std::string PlacePathText(const TTOLKPlaceElement* placeList, uint32_t placeID, bool withParents, bool numbers) {
    struct Level {
        uint32_t id;
        uint32_t number;
    };
    // The levels of the ID from the top down to its own.
    Level levels[3];
    int count = 0;
    levels[count++] = {placeID & kSectionMask, SectionOf(placeID)};
    if (placeID & 0xFFFF) levels[count++] = {placeID & kFloorMask, FloorOf(placeID)};
    if (placeID & 0xFF) levels[count++] = {placeID & kRoomMask, RoomOf(placeID)};

    const TTOLKPlaceElement* own = FindPlace(placeList, levels[count - 1].id);
    std::string text = own ? own->Text : (numbers ? NumberInBrackets(levels[count - 1].number) : std::string());
    if (!withParents) return text;
    // Parents are searched backwards from the level below them when that was found.
    const TTOLKPlaceElement* below = own;
    for (int i = count - 2; i >= 0; --i) {
        const TTOLKPlaceElement* parent = nullptr;
        if (below) {
            // A parent has a smaller ID than its children and so stands before them. If it is not
            // found, below becomes null and the next level up is searched from the head of the
            // list.
            for (const TTOLKPlaceElement* p = below; p; p = p->Predchozi)
                if (p->ID == levels[i].id) {
                    parent = p;
                    break;
                }
        } else {
            parent = FindPlace(placeList, levels[i].id);
        }
        std::string line = parent ? parent->Text : (numbers ? NumberInBrackets(levels[i].number) : std::string());
        text = line + "\r" + text;
        below = parent;
    }
    return text;
}

// Packs the placement into two words. Section 1, floor 2, cabinet 3 gives 0x010283; column 2, row
// 5, device group 7 and user group 9 give 0x25070009. A null or disabled place empties the
// clipboard.
void PlaceClipboardCopy(const TTOLKPlace* place) {
    ProgramContext& ctx = Ctx();
    if (!place || !place->Enabled) {
        ctx.placeClipboardPlace = 0;
        ctx.placeClipboardGroups = 0;
        return;
    }
    ctx.placeClipboardPlace = static_cast<uint32_t>(place->Section & 0xFF) << 16 |
                              static_cast<uint32_t>(place->Floor & 0xFF) << 8 |
                              static_cast<uint32_t>(place->Room & 0xFF) | (place->Cabinet ? kCabinetBit : 0);
    ctx.placeClipboardGroups = static_cast<uint32_t>(place->Col & 0xF) << 28 |
                               ((static_cast<uint32_t>(place->Row & 0xF) << 24) & 0x0FFFFFFF) |
                               static_cast<uint32_t>(place->DefGroup) << 16 | place->UserGroup;
}

// Two zero words mean empty, so an enabled place whose fields are all zero cannot be told from no
// copy at all.
bool PlaceClipboardEmpty() { return Ctx().placeClipboardPlace == 0 && Ctx().placeClipboardGroups == 0; }

TTOLKPlace PlaceClipboardPaste() {
    TTOLKPlace place;
    if (PlaceClipboardEmpty()) return place;
    const uint32_t p = Ctx().placeClipboardPlace;
    const uint32_t g = Ctx().placeClipboardGroups;
    place.Enabled = true;
    place.Section = static_cast<int32_t>(SectionOf(p));
    place.Floor = static_cast<int32_t>(FloorOf(p));
    place.Room = static_cast<int32_t>(RoomOf(p));
    place.Cabinet = (p & kCabinetBit) != 0;
    place.Col = static_cast<int32_t>(g >> 28);
    place.Row = static_cast<int32_t>((g >> 24) & 0xF);
    place.DefGroup = static_cast<uint8_t>(g >> 16);
    place.UserGroup = static_cast<uint16_t>(g);
    return place;
}

namespace {

// Holds references to the project and the element, so it must not outlive the call that builds it.
// p is the packed place ID and g the device group, which may be out of range: GroupName then gives
// an empty text.
struct LabelParts {
    const TTOLKProject& project;
    TTOLKElement& element;
    uint32_t p;
    int32_t g;

    std::string GroupName() const {
        return g >= 0 && g < 256 ? project.DeviceGroupName[static_cast<size_t>(g)] : std::string();
    }
    std::string TypeName() const { return element.Nazev(63, false, false, false); }
    std::string Section() const { return PlaceNameIn(project, p, kSectionMask, true); }
    std::string Floor() const { return PlaceNameIn(project, p, kFloorMask, true); }
    std::string Room() const { return PlaceNameIn(project, p, kRoomMask, true); }
    bool HasSection() const { return (p & kSectionMask) != 0; }
    bool HasFloor() const { return p > 0x10000 && (p & 0xFF00) != 0; }
    // The test leaves the cabinet bit out, so a cabinet with number 0 does not count as a room.
    bool HasRoom() const { return p > 0x10100 && (p & 0x7F) != 0; }

    std::string Directive(char c) const {
        const uint32_t id = static_cast<uint32_t>(element.ID) & 0xFFFFFF;
        switch (c) {
            case '%': return "%";
            // Group 0 is left out here, while 'd' names it too.
            case 'D': return g > 0 ? GroupName() : std::string();
            case 'd': return GroupName();
            // Element ID 0x123456 reads "12 3456" here and "123456" under 'i'.
            case 'I': return IntToHexStrAnsi(id >> 16, 2) + " " + IntToHexStrAnsi(id & 0xFFFF, 4);
            case 'i': return IntToHexStrAnsi(id, 6);
            case 'T': return TypeNameWithoutPrefix(TypeName());
            case 't': return TypeName();
            case 's': return HasSection() ? Section() : std::string();
            case 'f': return HasFloor() ? Floor() : std::string();
            case 'r': return HasRoom() ? Room() : std::string();
            case 'p':
                if (HasRoom()) return Room();
                if (HasFloor()) return Floor();
                return HasSection() ? Section() : std::string();
            default: return "?";
        }
    }

    // Digits and dots between "%" and its letter are skipped without effect, so "%10.3T" gives the
    // same as "%T". A macro that ends inside a directive drops that directive.
    std::string FromMacro(const std::string& macro) const {
        std::string text;
        for (size_t i = 0; i < macro.size(); ++i) {
            if (macro[i] != '%') {
                text += macro[i];
                continue;
            }
            ++i;
            while (i < macro.size() && (std::isdigit(static_cast<unsigned char>(macro[i])) || macro[i] == '.')) ++i;
            if (i >= macro.size()) break;
            text += Directive(macro[i]);
        }
        return text;
    }

    // The default label: the device group, section, floor and room, then " - " and the type.
    // Parts that do not fit the slot are left out whole, the least telling first (the device
    // group, the section, the floor, then the type), so that the room stays; what still does
    // not fit is cut.
    std::string Default(int maxLength) const {
        std::vector<std::string> levels{GroupName()};
        if (HasSection()) levels.push_back(Section());
        if (HasFloor()) levels.push_back(Floor());
        if (HasRoom()) levels.push_back(Room());
        std::string type = TypeNameWithoutPrefix(TypeName());
        // Captures by reference, so each call sees the levels and type as cleared so far; empty
        // parts add no separator.
        const auto join = [&levels, &type] {
            std::string text;
            for (const std::string& level : levels) {
                if (level.empty()) continue;
                if (!text.empty()) text += ' ';
                text += level;
            }
            if (!text.empty() && !type.empty()) text += " - ";
            return text + type;
        };
        const auto fits = [maxLength](const std::string& text) { return CutToChars(text, maxLength) == text; };
        // "Cell1 A 2 5 - Lamp" has 18 letters and signs. Counting each as one, a limit of 12 gives
        // "A 2 5 - Lamp", 8 gives "5 - Lamp", and 6 drops the type too and leaves "5".
        std::string text = join();
        // The room is the last level; the others go from the top down while one is left above it.
        for (size_t next = 0; !fits(text) && next + 1 < levels.size(); ++next) {
            levels[next].clear();
            text = join();
        }
        // When the device group is the only level, the type is kept and the caller's cut shortens
        // the text.
        if (!fits(text) && !type.empty() && levels.size() > 1) {
            type.clear();
            text = join();
        }
        return text;
    }
};

}  // namespace

std::string GenerateDeviceLabel(const TTOLKProject& project, const std::string& macro, TTOLKElement& element,
                                const TTOLKPlace& place, int32_t deviceGroup, int maxLength) {
    const uint32_t p = static_cast<uint32_t>(place.Section & 0xFF) << 16 | static_cast<uint32_t>(place.Floor & 0xFF) << 8 |
                       static_cast<uint32_t>(place.Room & 0x7F) | (place.Cabinet ? kCabinetBit : 0);
    const LabelParts parts{project, element, p, deviceGroup};
    std::string text = macro.empty() ? std::string() : parts.FromMacro(macro);
    // A macro whose directives all come out empty falls back to the default label, just as an
    // empty macro does.
    if (text.empty()) text = parts.Default(maxLength);
    // Macro text has had no length check until here, and a default label may still be too long
    // when its last level alone exceeds the limit.
    return CutToChars(text, maxLength);
}
