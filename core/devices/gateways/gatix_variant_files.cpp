/*
 * Chooses the register map for a gateway's variant and version from XML definition files.
 * LoadCfgRegMap walks the files in a fixed order and hands each to ReadVariantFile, which compares
 * every fitting definition with the one already in the map and lets TakeDefinition overwrite it
 * when the new one is newer. The map is therefore both the output and the memory of the best
 * candidate so far, while the result code climbs from "no file" towards success. The remaining
 * functions supply the paths and the text shown when no map is found.
 */
#include "core/devices/gateways/gatix_variant_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/model/xml_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGatixFolder = "Z9_GATIX";
constexpr std::string_view kImageFolder = "Img";
constexpr std::string_view kVariantsFile = "variants.xml";
constexpr std::string_view kUserFolder = "gateway";
constexpr std::string_view kUserFileExt = ".z9gcfg";

// Counts above this cannot fit the gateway's 65,536 registers; such a count is unreadable.
constexpr int32_t kObjCountMax = 65536;

// The attributes of a definition element with the defaults of its form.
struct DefinitionHead {
    int32_t vermin = 0;
    int32_t vermax = 0;
    int32_t mapvermin = 0;
    int32_t mbcfgmin = 0;
    int32_t created = 0;
};

// The defaults build on each other. With vermin 21 and no vermax the definition serves version 21
// alone. An old-form element without stamps gets created 2022032300 through mbcfgmin, so it beats
// a new-form element without a stamp, which gets 1.
DefinitionHead ReadHead(pugi::xml_node def, bool oldForm) {
    DefinitionHead head;
    head.vermin = XmlAttrInt(def, "vermin", 0);
    head.vermax = XmlAttrInt(def, "vermax", head.vermin);
    head.mapvermin = XmlAttrInt(def, "mapvermin", oldForm ? 2 : 0);
    head.mbcfgmin = XmlAttrInt(def, "mbcfgmin", oldForm ? 2022032300 : 0);
    head.created = XmlAttrInt(def, "created", oldForm ? head.mbcfgmin : 1);
    return head;
}

bool IsRegularFile(const fs::path& path) {
    // The error_code overload makes a missing or unreadable path count as "no file" instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    // Compares from the end of the text, which the length test above makes possible. The casts
    // matter because tolower is undefined for negative char values, such as accented letters where
    // char is signed.
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<ptrdiff_t>(tail.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// variants.xml first, then the user's "*.z9gcfg" files in name order; nothing without variants.xml.
std::vector<fs::path> VariantFiles() {
    std::vector<fs::path> files;
    const ProgramContext& ctx = Ctx();
    if (ctx.programFolder.empty()) return files;
    const fs::path main = fs::path(ctx.programFolder) / kGatixFolder / kVariantsFile;
    // Without the main file the user's files are not looked at either, so the result stays
    // kGatixLoadNoFile.
    if (!IsRegularFile(main)) return files;
    files.push_back(main);
    if (ctx.workFolder.empty()) return files;

    std::vector<fs::path> user;
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop at once, leaving just the main
    // file.
    for (fs::directory_iterator it(fs::path(ctx.workFolder) / kUserFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && EndsWithNoCase(it->path().filename().string(), kUserFileExt))
            user.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes the outcome repeatable, because between two
    // equally new definitions the one read first stays.
    std::sort(user.begin(), user.end());
    files.insert(files.end(), user.begin(), user.end());
    return files;
}

// The current language code's last two letters ("EN").
std::string LanguageSuffix() {
    std::string code = LngCodeToStr(Ctx().appModeFlags.Language);
    if (code.size() > 2) code.erase(0, code.size() - 2);
    return code;
}

// The child's text in the current language, else the plain child's; empty when neither exists.
std::string LocalizedText(pugi::xml_node def, const std::string& name, const std::string& suffix) {
    std::string text;
    // With suffix "EN" and name "desc" this looks for "descEN" first and falls back to "desc".
    if (!suffix.empty() && XmlFindChildText(def, name + suffix, text)) return text;
    XmlFindChildText(def, name, text);
    return text;
}

// Only a file name of the folder itself; a path could reach outside it.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

// The picture's full path in Z9_GATIX or Img, preferring a "Z5" picture for a "Z9" name.
std::string ResolveImageFile(std::string name) {
    if (!IsPlainFileName(name)) return {};
    const fs::path program(Ctx().programFolder);
    const fs::path folders[] = {program / kGatixFolder, program / kImageFolder};
    // This loop settles only the name; the next one finds the path. A "Z5" picture in Img
    // therefore wins over the "Z9" picture in Z9_GATIX, and when no "Z5" file exists the name
    // stays as given.
    if (name.starts_with("Z9")) {
        const std::string older = "Z5" + name.substr(2);
        for (const fs::path& folder : folders) {
            if (IsRegularFile(folder / older)) {
                name = older;
                break;
            }
        }
    }
    for (const fs::path& folder : folders) {
        if (IsRegularFile(folder / name)) return (folder / name).string();
    }
    return {};
}

// Unlike pictures, tables are looked for in Z9_GATIX alone; a missing file gives an empty path.
std::string ResolveTabFile(const std::string& name) {
    if (!IsPlainFileName(name)) return {};
    const fs::path path = fs::path(Ctx().programFolder) / kGatixFolder / name;
    return IsRegularFile(path) ? path.string() : std::string();
}

void ApplyFixedRegisters(pugi::xml_node def, TZ9GatixCfgRegMap& Map) {
    for (pugi::xml_node reg = def.child("mbcfg"); reg; reg = reg.next_sibling("mbcfg")) {
        // A register counts as read-only unless its "readonly" attribute is 0 or less.
        SetMBCfgReg(Map, XmlAttrInt(reg, "cfgaddr", -1), XmlAttrInt(reg, "cfgsize", 1), XmlAttrInt(reg, "type", 0),
                    XmlAttrStr(reg, "typename", ""), XmlAttrInt(reg, "readonly", 1) > 0);
    }
}

void ApplyObjectModes(pugi::xml_node def, TZ9GatixCfgRegMap& Map) {
    const pugi::xml_node mode = def.child("mbobjmode");
    if (!mode) return;
    // A mode whose attribute is absent (or negative) keeps its value.
    if (const int32_t readCfg = XmlAttrInt(mode, "readcfg", -1); readCfg >= 0) {
        // The two read flags exclude each other: 0 clears both, 1 sets the old way, 2 or more the
        // full way.
        Map.MBObjRdCfgFull = readCfg > 1;
        Map.MBObjRdCfgOld = readCfg == 1;
    }
    if (const int32_t writeCfg = XmlAttrInt(mode, "writecfg", -1); writeCfg >= 0) Map.MBObjWrCfg = writeCfg > 0;
    if (const int32_t readState = XmlAttrInt(mode, "readstate", -1); readState >= 0) Map.MBObjRdState = readState > 0;
    if (const int32_t writeState = XmlAttrInt(mode, "writestate", -1); writeState >= 0)
        Map.MBObjWrState = writeState > 0;
}

void ApplyObjectTypes(pugi::xml_node def, const DefinitionHead& head, int32_t nVersion, TZ9GatixCfgRegMap& Map) {
    for (pugi::xml_node node = def.child("mbobj"); node; node = node.next_sibling("mbobj")) {
        const int32_t type = XmlAttrInt(node, "type", -1);
        if (type < 1 || type > kGatixObjTypeMax) continue;
        // The limits default to those of the definition, which ReadVariantFile has already
        // checked, so a node without its own limits applies here. When several nodes of one type
        // fit, the last in the document wins.
        if (nVersion < XmlAttrInt(node, "vermin", head.vermin) || nVersion > XmlAttrInt(node, "vermax", head.vermax))
            continue;
        ClearCfgRegMap(Map, type);
        TZ9GatixMBECfg& obj = Map.MBObj[static_cast<size_t>(type)];
        int32_t count = XmlAttrInt(node, "count", 0);
        // An impossible count is stored as 0, and the step lambda then forces the steps to 0 as
        // well, so no object is ever placed by a step without a count.
        if (count < 0 || count > kObjCountMax) count = 0;
        const auto step = [&](const char* name) { return count == 0 ? 0 : XmlAttrInt(node, name, 0); };
        obj.Typ = type;
        obj.DSObjName = XmlAttrStr(node, "typename", "?");
        obj.Count = count;
        obj.ConfigOffset = XmlAttrInt(node, "cfgaddr", 0);
        obj.ConfigStep = step("cfgstep");
        obj.DataOffset = XmlAttrInt(node, "dataaddr", 0);
        obj.DataStep = step("datastep");
        obj.CoilOffset = XmlAttrInt(node, "coiladdr", 0);
        obj.CoilStep = step("coilstep");
    }
}

void TakeDefinition(pugi::xml_node def, const DefinitionHead& head, int32_t nVariant, int32_t nVersion,
                    TZ9GatixCfgRegMap& Map) {
    // Resetting first keeps registers and object types of a definition taken earlier from mixing
    // with this one. The head values stored next are what ReadVariantFile compares later
    // candidates with.
    ClearCfgRegMap(Map, -1);
    Map.AppVariant = nVariant;
    Map.AppVersionMin = head.vermin;
    Map.AppVersionMax = head.vermax;
    Map.MapVersionMin = head.mapvermin;
    Map.MBCfgVersionMin = head.mbcfgmin;
    Map.CreatedDate = head.created;
    const std::string suffix = LanguageSuffix();
    Map.VariantName = LocalizedText(def, "name", suffix);
    Map.VariantDesc = LocalizedText(def, "desc", suffix);
    Map.ImageFile = ResolveImageFile(LocalizedText(def, "imgfile", suffix));
    Map.TabFile = ResolveTabFile(LocalizedText(def, "tabfile", suffix));
    ApplyFixedRegisters(def, Map);
    ApplyObjectModes(def, Map);
    ApplyObjectTypes(def, head, nVersion, Map);
}

// Success value nVariant x 65536 + nVersion; never negative, so never taken for an error code.
int64_t LoadedCode(int32_t nVariant, int32_t nVersion) {
    // Variant 2 with version 15 gives 2 x 65536 + 15 = 131087.
    return static_cast<int64_t>(static_cast<uint32_t>(nVariant)) * 65536 + static_cast<uint32_t>(nVersion);
}

// Looks at every definition of the variant in one file and takes those that win.
void ReadVariantFile(const pugi::xml_document& doc, int32_t nVariant, int32_t nVersion, TZ9GatixCfgRegMap& Map,
                     int64_t& result) {
    const pugi::xml_node variants = doc.document_element().child("variants");
    const std::string newName = "variant" + std::to_string(nVariant);
    const std::string oldName = "wexagatix" + std::to_string(nVariant);
    for (pugi::xml_node def = variants.first_child(); def; def = def.next_sibling()) {
        if (def.type() != pugi::node_element) continue;
        const bool oldForm = oldName == def.name();
        if (!oldForm && newName != def.name()) continue;
        const DefinitionHead head = ReadHead(def, oldForm);
        // A definition without an upper version neither wins nor counts as defining the variant.
        if (head.vermax <= 0) continue;
        // Only a negative code is replaced, so the success code of a definition taken before
        // survives later ones that do not fit.
        if (result < 0) result = kGatixLoadNoVersion;
        if (nVersion < head.vermin || nVersion > head.vermax) continue;
        // Relies on ClearCfgRegMap leaving AppVersionMax negative; a definition that was taken has
        // one above 0.
        const bool taken = Map.AppVersionMax >= 0;
        // With created 5 and vermin 10 in the map, created 5 and vermin 12 wins, while an exact
        // tie keeps the map as it is.
        const bool newer = head.created > Map.CreatedDate ||
                           (head.created == Map.CreatedDate && head.vermin > Map.AppVersionMin);
        if (taken && !newer) continue;
        TakeDefinition(def, head, nVariant, nVersion, Map);
        result = LoadedCode(nVariant, nVersion);
    }
}

}  // namespace

TZ9GatixLoadResult LoadCfgRegMap(TZ9GatixCfgRegMap& Map, int32_t nVariant, int32_t nVersion) {
    ClearCfgRegMap(Map, -1);
    TZ9GatixLoadResult load;
    if (nVariant == 0 && nVersion == 0) {
        load.Result = 0;
        return load;
    }
    // Every file is read even after a match, because a later one may hold a newer definition.
    for (const fs::path& file : VariantFiles()) {
        if (load.Result == kGatixLoadNoFile) load.Result = kGatixLoadNoVariant;
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
        if (!parsed) {
            // A broken file ends the load: no half-chosen definition stays behind.
            ClearCfgRegMap(Map, -1);
            load.Result = kGatixLoadInvalidFile;
            load.FileName = file.string();
            load.ErrorText = parsed.description();
            load.ErrorOffset = parsed.offset;
            return load;
        }
        ReadVariantFile(doc, nVariant, nVersion, Map, load.Result);
    }
    return load;
}

std::string GatixVariantsFilePath() {
    return (fs::path(Ctx().programFolder) / kGatixFolder / kVariantsFile).string();
}

std::string GatixUserVariantsFolder() { return (fs::path(Ctx().workFolder) / kUserFolder).string(); }

bool GatixVariantsFileInstalled() {
    // The empty test comes first because an empty folder would turn the path into one relative to
    // the working directory.
    return !Ctx().programFolder.empty() && IsRegularFile(GatixVariantsFilePath());
}

std::string GatixNoMapText(int32_t nVariant, int32_t nVersion) {
    const bool read = nVariant > 0 || nVersion > 0;
    std::string text = LngText(nullptr, read ? "Gatix/Config/ModbusSheet/ModbusNoMap" : "Gatix/Config/ModbusSheet/ModbusNoMapFile");
    text = StrReplace(text, "%1", std::to_string(nVariant), true);
    // The last decimal digit is the minor version: 21 is shown as "2.1".
    text = StrReplace(text, "%2", std::to_string(nVersion / 10) + "." + std::to_string(nVersion % 10), true);
    text = StrReplace(text, "%f", GatixVariantsFilePath(), true);
    text = StrReplace(text, "%u", GatixUserVariantsFolder(), true);
    return StrReplace(text, "%n", "\r\n", true);
}
