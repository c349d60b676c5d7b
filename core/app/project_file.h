#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/element_list.h"
#include "core/platform/date_time.h"
#include "core/radio/message_logger.h"

class IniFile;
class IProjectSetupDialog;
class TEIOClass;
class TTOLKProjectFile;

// Which view value came from the loaded file.
enum TKPFLASTINDEX : int32_t {
    KPFlastViewMode = 0,
    KPFlastInfoID = 1,
    KPFlastInputID = 2,
    KPFLastOutputID = 3,
};

enum TAUTOSAVESETUP : int32_t {
    KPFASNone = 0,
    KPFASWarn = 1,
    KPFASWarnSA = 2,
    KPFASSave = 3,
    KPFASSaveAs = 4,
    KPFASShadowTimeStamp = 5,
};

// One named place of the building. Place IDs: section in bits 16-23, floor in bits 8-15,
// bit 7 cabinet (else room), room or cabinet number in bits 0-6.
struct TTOLKPlaceElement {
    TTOLKPlaceElement() = default;
    // Frees the places after it one by one, so a long list cannot exhaust the stack.
    ~TTOLKPlaceElement();
    TTOLKPlaceElement(const TTOLKPlaceElement&) = delete;
    TTOLKPlaceElement& operator=(const TTOLKPlaceElement&) = delete;

    uint32_t ID = 0;
    std::unique_ptr<TTOLKPlaceElement> Dalsi;
    TTOLKPlaceElement* Predchozi = nullptr;
    const void* AObject = nullptr;  // unused, kept null
    std::string Text;
};

// Project settings.
struct TTOLKProject {
    std::string ProjName;
    std::string Owner;
    int32_t Version = 0;
    std::vector<std::string> Desc;
    std::string DefPass;
    int32_t PreferedCodePage = 0;
    std::string DevNameGenerator;
    std::array<std::string, 256> DeviceGroupName;
    std::array<std::string, 16> UserGroupName;
    // First place of the place list, kept in ascending ID order.
    std::unique_ptr<TTOLKPlaceElement> PlaceArray;
};

// Progress callback of a load or save (see DoFileProcess): project, the device just handled
// or null, and an index.
using TOnProjectFileProcess = std::function<int32_t(TTOLKProjectFile& Sender, TEIOClass* actEIO, int32_t aIndex)>;

// What the autosave part of the application setup dialog shows: labels, hint, the items of the
// mode and period combos (text, value) and the items selected.
struct TAutoSaveSetupGroup {
    std::string modeLabel;
    std::string timeLabel;
    std::string timeHint;
    std::vector<std::pair<std::string, int32_t>> modeItems;
    std::vector<std::pair<std::string, int32_t>> timeItems;
    int modeIndex = -1;
    int timeIndex = -1;
};

// Results of LoadFromFile / ReadXmlFile.
enum : int32_t {
    kPFLoadEmptyName = 0,
    kPFLoadMissing = -1,
    kPFLoadUnreadable = -2,  // the file does not parse; the project is unchanged
    kPFLoadOk = 1,
};

// The project document: the devices of one installation, its settings and places, the message
// log and the bookkeeping of its file ("*.z9c", an XML document with root "Data").
class TTOLKProjectFile {
public:
    TTOLKProjectFile();
    ~TTOLKProjectFile();
    TTOLKProjectFile(const TTOLKProjectFile&) = delete;
    TTOLKProjectFile& operator=(const TTOLKProjectFile&) = delete;

    std::string iProjectFileName;
    std::string iSavedAppName;
    std::string iSavedAppVersion;
    uint32_t iSavedXmlDataVer = 4;
    int32_t iSavedSystemCodePage = 0;
    TDateTime iSavedDate = 0;
    TDateTime iSavedPrevDate = 0;
    bool iSaved = true;
    TDateTime iLastAutoSave = 0;
    bool iAfterOpen = false;
    uint8_t iLastAfterOpen = 0;
    int32_t lastViewMode = 8;
    int32_t lastInfoID = 0;
    int32_t lastInputID = 0;
    int32_t lastOutputID = 0;
    TTOLKProject Config;
    std::unique_ptr<TTOLKElements> Elements;
    std::unique_ptr<TTOLKMessageLogger> Log;
    std::string resultString;
    int32_t resultInt = 0;
    uint32_t startTick = 0;
    TOnProjectFileProcess onFileProcess;
    // Device IDs of the last load that no device class knows, as "XXXXXX; " each.
    std::string unsupportedIDs;

    // ---- Main project (program-wide) ----
    static TTOLKProjectFile* InitMainProject();
    static TTOLKProjectFile* GetMainProject();
    static void FreeMainProject();
    static std::string GetDeviceGroupName(int32_t index, bool flag);
    // The project becomes the main project (the context owns it). The previous main project is
    // freed with deletePrevious, else handed back to the caller.
    static std::unique_ptr<TTOLKProjectFile> SetAsMainProject(std::unique_ptr<TTOLKProjectFile> project,
                                                              bool deletePrevious);

    // ---- Project ----
    void Clear();
    void ClearProjectFileName();
    void SetChanged() { iSaved = false; }
    void SendDataChange(TTOLKElement* aElement);
    static void SendMessageDataChange(TTOLKElement* aElement);
    bool IsNewProject() const { return iProjectFileName.empty(); }
    // View values of the main window: the view mode and the items selected in the project,
    // left and right trees (null for a tree that is not given).
    void LastViewUpdate(int32_t aViewMode, const TEIOClass* projectSelected, const TEIOClass* leftSelected,
                        const TEIOClass* rightSelected);
    int32_t GetLastIDValue(int32_t iID, bool bClearFlag);
    void SetLastIDValue(int32_t iID, int32_t value);

    // 0 when written; -1 (reported to the user) when the file could not be written, the
    // old file then intact.
    int32_t SaveToFile(const std::string& nFileName, TOnProjectFileProcess onFP = {});
    // kPFLoadEmptyName, kPFLoadMissing, kPFLoadUnreadable or kPFLoadOk.
    int32_t LoadFromFile(const std::string& nFileName, TOnProjectFileProcess onFP = {});
    int32_t WriteXmlFile(const std::string& name);
    int32_t ReadXmlFile(const std::string& name);
    // The whole document as text (what WriteXmlFile writes), for a save.
    std::string BuildXmlText();
    // What the file keeps of the project's settings and devices, without the save's dates, the
    // view last shown and the log, which change without the user changing the project, and
    // without what the radio's traffic leaves in the devices (ElementWorkText): two texts differ
    // only when the project holds other work or data.
    std::string KeptText() const;
    void ProjectSettingsToXml(pugi::xml_node node) const;
    int32_t ProjectSettingsFromXml(pugi::xml_node node);

    // ---- Places ----
    TTOLKPlaceElement* AddPlaceElement(uint32_t nPlaceIndex, const std::string& nText);
    int32_t DeletePlaceElement(TTOLKPlaceElement* AElement);
    int32_t ClearPlace();
    std::string GetProjectPlaceName(uint32_t nPlaceIndex, uint32_t nPlaceMask, bool altName) const;
    int32_t SetFenraskoProjectPlace();
    // The project settings dialog on the project: 1 after OK, with the project marked
    // changed; 2 otherwise, also without a project or a dialog. aMode has no effect.
    static int32_t ShowEditForm(TTOLKProjectFile* project, IProjectSetupDialog* aOwner, int32_t aMode = 0);

    // ---- File handling ----
    static std::string ProjectFileFromPath(const std::string& path, bool flag);
    static std::string ExpandLongFileName(const std::string& path, bool emptyIfMissing);
    static std::string ProjectFileWithExt(const std::string& name);
    static std::string ProjectFileFilter();
    static std::string FileOpenQuery(const std::string& initFileName);
    static int32_t AddRecentFileName(const std::string& newFile);
    static std::string GetRecentFileName(int32_t i);
    // Drops a file from the recent files (compared without regard to case); the later entries
    // move up. The number of non-empty entries.
    static int32_t RemoveRecentFileName(const std::string& file);
    static void AppIniLoad(IniFile& IniSoubor, const std::string& aSection = "AppSetup");
    static void AppIniSave(IniFile& IniSoubor, const std::string& aSection = "AppSetup");
    // The autosave controls filled from the settings, and the settings taken back from the
    // selected values (nullopt: nothing selected); true when the mode changed.
    static TAutoSaveSetupGroup AutoSaveSetupToGr();
    static bool AutoSaveSetupFromGr(std::optional<int32_t> selectedMode, std::optional<int32_t> selectedPeriod);
    // Joins the settings passes: the autosave keys and the recent files.
    static void InstallSettings();

    int32_t GetSavedStatus() const;
    std::string GetAppTitleProjectName() const;
    std::string GetAppStatusBarProjectName() const;
    // The save question. An autosave of the mode that saves without asking writes the file
    // without the question over a file opened in this session: nobody may be there to answer.
    int32_t FileSaveQuery(bool beforeClean, bool saveAsRq, bool autoSave = false);

    int32_t AutoSaveTimer() const;
    std::string AutoSaveTimeString(bool bDebug) const;
    bool AutoSaveProcess();
    TAUTOSAVESETUP AutoSaveQuery(TAUTOSAVESETUP aMode);
    void AutoSaveResetTimer();

private:
    // Bytes of this project's document when it was last read or written (0: not yet).
    size_t documentSizeHint_ = 0;

    int32_t DoFileProcess(TEIOClass* element, int32_t index);
    // Reads the devices of "Elements"; false when an ID did not read (already reported).
    bool ReadElements(pugi::xml_node elements);
    void ReadProgramInfo(pugi::xml_node info);
    void ReportUnsupportedIDs();
};

// Text of the place (nPlaceIndex AND nPlaceMask) of a project's place list; when it has none and
// altName is set, "(n)" with the number of the level the mask selects (empty for 0).
std::string PlaceNameIn(const TTOLKProject& project, uint32_t nPlaceIndex, uint32_t nPlaceMask, bool altName);
// Name of a place in the main project; "?" without one.
std::string ProjectPlaceName(uint32_t placeIndex, uint32_t placeMask, bool altName);
// The name of the deepest level of placeID, with the levels above it on preceding lines
// (each ended by a carriage return); "(n)" for an unnamed level when numbers is set.
std::string PlacePathText(const TTOLKPlaceElement* placeList, uint32_t placeID, bool withParents, bool numbers);

// The place clipboard (program-wide): copying a placement (none: empties it), and the placement
// it holds (Enabled false when empty).
void PlaceClipboardCopy(const TTOLKPlace* place);
TTOLKPlace PlaceClipboardPaste();
bool PlaceClipboardEmpty();

// The label generator of the placement dialog: the macro (empty: the default label) applied to
// the device, its placement being edited and the chosen device group, cut to maxLength
// characters; the default label leaves out whole parts first so that the room stays in it.
// Names come from `project`.
std::string GenerateDeviceLabel(const TTOLKProject& project, const std::string& macro, TTOLKElement& element,
                                const TTOLKPlace& place, int32_t deviceGroup, int maxLength);
