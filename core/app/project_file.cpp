// The project document: creation, clearing, the main project, view values and the project
// settings section of the file.
#include "core/app/project_file.h"

#include <charconv>
#include <string>

#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/xml_document_text.h"
#include "core/model/xml_helpers.h"

namespace {

// A node's text as a decimal number; the default when it is missing or not a number.
int32_t NodeDecimal(pugi::xml_node node, int32_t defaultValue) {
    const std::string_view text = node.child_value();
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The whole text must be one number: "12" gives 12, while "12a", " 12", "+12" or a value
    // beyond 32 bits gives the default. A missing node has empty text and takes the same way out.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return defaultValue;
    return value;
}

}  // namespace

// Elements must exist before the body runs, because Clear empties it through the pointer.
TTOLKProjectFile::TTOLKProjectFile()
    : Elements(std::make_unique<TTOLKElements>()), Log(std::make_unique<TTOLKMessageLogger>()) {
    Clear();
}

TTOLKProjectFile::~TTOLKProjectFile() {
    // Members are destroyed in reverse order, so Log would go before Elements. Clearing here
    // removes the devices while the log and settings still exist.
    if (Elements) Elements->Clear(acForce);
}

// Builds the new project before freeing the old one, then puts it in the context, which owns it.
// The returned pointer is only borrowed and is valid until the main project is replaced or freed.
TTOLKProjectFile* TTOLKProjectFile::InitMainProject() {
    auto project = std::make_unique<TTOLKProjectFile>();
    TTOLKProjectFile* result = project.get();
    FreeMainProject();
    Ctx().mainProject = std::move(project);
    // The hook captures no project but looks up the main one on each call, so it stays usable
    // after a replacement and gives an empty text when there is none.
    Ctx().autoSaveTimeString = [](bool bDebug) {
        const TTOLKProjectFile* main = GetMainProject();
        return main ? main->AutoSaveTimeString(bDebug) : std::string();
    };
    return result;
}

TTOLKProjectFile* TTOLKProjectFile::GetMainProject() { return HasCtx() ? Ctx().mainProject.get() : nullptr; }

void TTOLKProjectFile::FreeMainProject() {
    // Taking the pointer out first leaves the context without a main project while the old one is
    // being destroyed, so GetMainProject returns null during that time.
    std::unique_ptr<TTOLKProjectFile> old = std::move(Ctx().mainProject);
    old.reset();
}

std::unique_ptr<TTOLKProjectFile> TTOLKProjectFile::SetAsMainProject(std::unique_ptr<TTOLKProjectFile> project,
                                                                     bool deletePrevious) {
    ProgramContext& ctx = Ctx();
    std::unique_ptr<TTOLKProjectFile> previous = std::move(ctx.mainProject);
    ctx.mainProject = std::move(project);
    // The new project is already in place when the previous one is destroyed. After this reset the
    // function returns null.
    if (deletePrevious) previous.reset();
    return previous;
}

// A name stored in the main project wins. Without one, group 0 takes the language text, and any
// other index gives its number in parentheses when flag is set, such as "(7)", or else an empty
// text.
std::string TTOLKProjectFile::GetDeviceGroupName(int32_t index, bool flag) {
    std::string name;
    const TTOLKProjectFile* project = GetMainProject();
    if (project && index >= 0 && index < 256) name = project->Config.DeviceGroupName[static_cast<size_t>(index)];
    if (!name.empty()) return name;
    if (index == 0) return LngText(nullptr, "PlaceSetup/DeviceGroup0");
    return flag ? "(" + std::to_string(index) + ")" : std::string();
}

void TTOLKProjectFile::Clear() {
    iProjectFileName.clear();
    iSavedAppName.clear();
    iSavedAppVersion.clear();
    iSavedXmlDataVer = 4;
    iSavedSystemCodePage = 0;
    iSavedDate = 0;
    iSavedPrevDate = 0;
    // An empty project counts as saved, so with its name cleared GetSavedStatus gives 0.
    iSaved = true;
    AutoSaveResetTimer();
    iAfterOpen = false;
    iLastAfterOpen = 0;
    lastViewMode = 8;
    lastInfoID = lastInputID = lastOutputID = 0;
    Config.ProjName.clear();
    Config.Owner.clear();
    Config.Version = 0;
    Config.Desc.clear();
    Config.DefPass.clear();
    Config.PreferedCodePage = 0;
    Config.DevNameGenerator.clear();
    ClearPlace();
    // The preset places go in after ClearPlace, which would otherwise remove them again. The
    // context is tested because a project can be constructed without one.
    if (HasCtx() && Ctx().partnerBrandMode) SetFenraskoProjectPlace();
    Elements->Clear(acForce);
}

void TTOLKProjectFile::ClearProjectFileName() {
    // Only a project that had a name becomes unsaved by losing it; a nameless one keeps its flag.
    // Devices and settings stay in either case.
    if (!iProjectFileName.empty()) {
        iProjectFileName.clear();
        iSaved = false;
    }
    iSavedSystemCodePage = 0;
    iSavedDate = 0;
    iSavedPrevDate = 0;
    iAfterOpen = false;
}

void TTOLKProjectFile::SendDataChange(TTOLKElement* aElement) {
    // The flag is set before the notification, so whoever reacts to it already finds the project
    // unsaved.
    SetChanged();
    SendMessageDataChange(aElement);
}

void TTOLKProjectFile::SendMessageDataChange(TTOLKElement* aElement) {
    // ID 0 is sent when the change belongs to no single element.
    Ctx().workspacePort().NotifyProjectChanged(aElement ? aElement->ID : 0);
}

// Records the view without setting bits in iLastAfterOpen, so these values do not become available
// through GetLastIDValue by this call. It does not mark the project changed either.
void TTOLKProjectFile::LastViewUpdate(int32_t aViewMode, const TEIOClass* projectSelected,
                                      const TEIOClass* leftSelected, const TEIOClass* rightSelected) {
    lastViewMode = aViewMode;
    lastInfoID = projectSelected ? GetTOLKExtendedID(projectSelected) : 0;
    lastInputID = leftSelected ? GetTOLKExtendedID(leftSelected) : 0;
    lastOutputID = rightSelected ? GetTOLKExtendedID(rightSelected) : 0;
}

// Gives a view value only while its bit in iLastAfterOpen is set. With the bits at 5, indexes 0
// and 2 give their values and index 1 gives 0; reading index 2 with bClearFlag leaves 1, so a
// second read of it gives 0.
int32_t TTOLKProjectFile::GetLastIDValue(int32_t iID, bool bClearFlag) {
    if (iID < 0 || iID > 3) return 0;
    const uint8_t bit = static_cast<uint8_t>(1u << iID);
    if (!(iLastAfterOpen & bit)) return 0;
    if (bClearFlag) iLastAfterOpen = static_cast<uint8_t>(iLastAfterOpen & ~bit);
    switch (iID) {
        case KPFlastViewMode: return lastViewMode;
        case KPFlastInfoID: return lastInfoID;
        case KPFlastInputID: return lastInputID;
        default: return lastOutputID;
    }
}

void TTOLKProjectFile::SetLastIDValue(int32_t iID, int32_t value) {
    switch (iID) {
        case KPFlastViewMode: lastViewMode = value; break;
        case KPFlastInfoID: lastInfoID = value; break;
        case KPFlastInputID: lastInputID = value; break;
        case KPFLastOutputID: lastOutputID = value; break;
        // Leaving here also keeps an index outside 0 to 3 away from the shift below.
        default: return;
    }
    // Zero or a negative value is stored but sets no bit, and a bit set earlier stays.
    if (value > 0) iLastAfterOpen = static_cast<uint8_t>(iLastAfterOpen | (1u << iID));
}

void TTOLKProjectFile::ProjectSettingsToXml(pugi::xml_node node) const {
    if (!node) return;
    // Accepts the section itself or its parent; under a parent a new section is added.
    pugi::xml_node s = std::string_view(node.name()) == "ProjectSettings" ? node : XmlAddChildNode(node, "ProjectSettings");
    XmlAddChildNode(s, "ProjectName", Config.ProjName);
    XmlAddChildNode(s, "ProjectOwner", Config.Owner);
    XmlAddChildNode(s, "ProjectVersion", std::to_string(Config.Version));
    for (const std::string& line : Config.Desc) XmlAddChildNode(s, "ProjectDesc", line);
    // The flag selects the direction: false for writing here, true for reading in
    // ProjectSettingsFromXml. An empty result writes no node.
    const std::string pass = ScramblePassText(Config.DefPass, false);
    if (!pass.empty()) XmlAddChildNode(s, "DeviceDefPass", pass);
    if (Config.PreferedCodePage > 0) XmlAddChildNode(s, "ProjectCP", std::to_string(Config.PreferedCodePage));
    if (const int32_t cp = SystemCodePageNumber(); cp > 0) XmlAddChildNode(s, "SystemCP", std::to_string(cp));
    // Only named groups are written, so each carries its position as Index for the reader to put
    // it back.
    for (size_t i = 0; i < Config.DeviceGroupName.size(); ++i) {
        if (Config.DeviceGroupName[i].empty()) continue;
        XmlAddAttributeInt(XmlAddChildNode(s, "ProjectDeviceGroup", Config.DeviceGroupName[i]), "Index", false,
                           static_cast<int32_t>(i));
    }
    const std::string groupDef = LngText(nullptr, "PlaceSetup/GroupDef");
    // These eight names come from the current language, not from Config, and
    // ProjectSettingsFromXml does not read them.
    for (int32_t i = 0; i < 8; ++i)
        XmlAddAttributeInt(XmlAddChildNode(s, "ProjectDefaultGroup", groupDef + std::to_string(i)), "Index", false, i);
    for (size_t i = 0; i < Config.UserGroupName.size(); ++i) {
        if (Config.UserGroupName[i].empty()) continue;
        XmlAddAttributeInt(XmlAddChildNode(s, "ProjectUserGroup", Config.UserGroupName[i]), "Index", false,
                           static_cast<int32_t>(i));
    }
    for (const TTOLKPlaceElement* p = Config.PlaceArray.get(); p; p = p->Dalsi.get())
        XmlAddAttribute(XmlAddChildNode(s, "ProjectPlace", p->Text), "Index", std::to_string(p->ID));
    if (!Config.DevNameGenerator.empty()) XmlAddChildNode(s, "ProjectDeviceNameGenerator", Config.DevNameGenerator);
}

// Returns -1 before touching Config when there is no settings section, and 1 once it has been
// read. Places are cleared first, so those in the file replace the old list instead of joining it.
int32_t TTOLKProjectFile::ProjectSettingsFromXml(pugi::xml_node node) {
    if (!node) return -1;
    pugi::xml_node s = std::string_view(node.name()) == "ProjectSettings" ? node : node.child("ProjectSettings");
    if (!s) return -1;
    ClearPlace();
    Config.ProjName = s.child("ProjectName").child_value();
    Config.Owner = s.child("ProjectOwner").child_value();
    Config.Version = NodeDecimal(s.child("ProjectVersion"), 0);
    Config.Desc.clear();
    for (const pugi::xml_node line : s.children("ProjectDesc")) Config.Desc.emplace_back(line.child_value());
    const std::string pass = s.child("DeviceDefPass").child_value();
    Config.DefPass = pass.empty() ? std::string() : ScramblePassText(pass, true);
    Config.PreferedCodePage = NodeDecimal(s.child("ProjectCP"), 0);
    for (const pugi::xml_node group : s.children("ProjectDeviceGroup")) {
        // The default 999 lies outside the range, so a group without an Index is skipped. User
        // groups below use the same value.
        const int32_t index = XmlAttrInt(group, "Index", 999);
        if (index >= 0 && index < 256) Config.DeviceGroupName[static_cast<size_t>(index)] = group.child_value();
    }
    // Group 0 takes its name from the current language, whatever the file holds, so this must
    // follow the loop.
    Config.DeviceGroupName[0] = LngText(nullptr, "PlaceSetup/DeviceGroup0");
    for (const pugi::xml_node group : s.children("ProjectUserGroup")) {
        const int32_t index = XmlAttrInt(group, "Index", 999);
        if (index >= 0 && index < 16) Config.UserGroupName[static_cast<size_t>(index)] = group.child_value();
    }
    for (const pugi::xml_node place : s.children("ProjectPlace")) {
        const int32_t index = XmlAttrInt(place, "Index", -1);
        // A missing Index reads as -1 and is dropped here, before the cast to unsigned could turn
        // it into a huge ID.
        if (index < 0) continue;
        if (TTOLKPlaceElement* p = AddPlaceElement(static_cast<uint32_t>(index), {})) p->Text = place.child_value();
    }
    Config.DevNameGenerator = s.child("ProjectDeviceNameGenerator").child_value();
    return 1;
}
