// The project document on disk: writing and reading the "*.z9c" XML file.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/app/element_xml.h"
#include "core/app/file_error_text.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/brand_values.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/model/xml_document_text.h"
#include "core/model/xml_helpers.h"
#include "core/platform/safe_file.h"

namespace {

constexpr uint32_t kXmlDataVersion = 4;
// Up to this many devices the document is indented for people to read; larger ones are
// written as produced to keep the file small.
constexpr int32_t kIndentMaxDevices = 500;
constexpr int32_t kProjectArrays = 15;
constexpr size_t kUnsupportedMaxChars = 320;
constexpr size_t kUnsupportedCutChars = 312;
// Stands for the devices while the rest of the document is written. Escaped texts cannot
// hold a tag, so its text is found only where the mark itself is written.
constexpr const char* kDevicesMark = "DevicesWrittenApart";
constexpr const char* kLogLinesMark = "LogLinesWrittenApart";
// Blank-only texts (a description line of spaces) are kept. An element's text is held in the
// element itself rather than in a node of its own: a large project's document takes a good
// part less memory and time to build.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

void Warn(const std::string& text) {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, MainWindowCaption(), MB_OK | MB_ICONWARNING));
}

std::string WithFileName(const char* key, const std::string& fileName) {
    return StrReplace(LngText(nullptr, key), "%f", fileName, true);
}

// Whole text as hexadecimal (an optional "$" or "#" in front); nothing else reads.
bool ParseHex(std::string_view text, int32_t& value) {
    if (!text.empty() && (text.front() == '$' || text.front() == '#')) text.remove_prefix(1);
    if (text.empty() || text.size() > 8) return false;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The text of a mark, an empty element at depth 2, as the document's text holds it.
std::string MarkText(const char* mark, bool indent) {
    pugi::xml_document doc;
    std::string text;
    AppendXmlNodeText(text, doc.append_child(mark), indent, 2);
    return text;
}

int32_t NodeHex(pugi::xml_node node, int32_t defaultValue) {
    int32_t value = defaultValue;
    return ParseHex(node.child_value(), value) ? value : defaultValue;
}

uint32_t NodeDecimalOrZero(pugi::xml_node node) {
    const std::string_view text = node.child_value();
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return (text.empty() || ec != std::errc() || end != text.data() + text.size()) ? 0 : value;
}

// Counts devices for the progress callback as the load and save go.
class Progress {
public:
    explicit Progress(std::function<int32_t(TEIOClass*, int32_t)> call) : call_(std::move(call)) { n_ = call_(nullptr, 0); }
    void Handled(TEIOClass* device) {
        if (--n_ == 0) n_ = call_(device, handled_);
        ++handled_;
    }
    void Finish() {
        if (n_ > 0) call_(nullptr, handled_);
    }

private:
    std::function<int32_t(TEIOClass*, int32_t)> call_;
    int32_t n_ = -1;
    int32_t handled_ = 0;
};

}  // namespace

int32_t TTOLKProjectFile::DoFileProcess(TEIOClass* element, int32_t index) {
    return onFileProcess ? onFileProcess(*this, element, index) : -1;
}

std::string TTOLKProjectFile::BuildXmlText() {
    pugi::xml_document doc;
    AddXmlDeclaration(doc);
    pugi::xml_node root = doc.append_child("Data");

    pugi::xml_node info = XmlAddChildNode(root, "ProgramInfo");
    XmlAddAttribute(XmlAddChildNode(info, "ProgramName", ProductTitleText(true)), "Type", ProductTitleText(false));
    XmlAddChildNode(info, "ProgramVersion", GetExeFileVersion());
    XmlAddChildNode(info, "XMLDataVersion", IntToHexStrAnsi(kXmlDataVersion, 2));
    XmlAddChildNode(info, "SystemCodePage", std::to_string(SystemCodePageNumber()));
    const TDateTime now = Ctx().clock().Now();
    XmlAddAttributeDate(XmlAddChildNode(info, "Saved", SystemDateTimeText(now)), "DT", false, now);
    if (iSavedDate > 0)
        XmlAddAttributeDate(XmlAddChildNode(info, "PrevSaved", SystemDateTimeText(iSavedDate)), "DT", false, iSavedDate);
    XmlAddChildNode(info, "ViewMode", std::to_string(lastViewMode));
    if (lastInfoID > 0) XmlAddChildNode(info, "InfoID", IntToHexStrAnsi(static_cast<uint32_t>(lastInfoID), 8));
    if (lastInputID > 0) XmlAddChildNode(info, "InputID", IntToHexStrAnsi(static_cast<uint32_t>(lastInputID), 8));
    if (lastOutputID > 0) XmlAddChildNode(info, "OutputID", IntToHexStrAnsi(static_cast<uint32_t>(lastOutputID), 8));

    ProjectSettingsToXml(root);

    pugi::xml_node elements = XmlAddChildNode(root, "Elements");
    resultInt = Elements->Count(kProjectArrays);
    XmlAddAttributeInt(elements, "Count", false, resultInt);
    XmlAddAttribute(elements, "ASM", Elements->AddOnEnd ? "END" : "ID");
    const bool indent = resultInt <= kIndentMaxDevices;
    // The devices and the log lines are the bulk of a project: each device is built in a
    // document of its own and each line in a single element, and written out at once, in the
    // place of a mark; the project is never held as nodes as a whole (building that many nodes
    // in fresh memory cost more than all the rest of a save).
    const pugi::xml_node mark = XmlAddChildNode(elements, kDevicesMark);
    const std::string devicesMark = MarkText(kDevicesMark, indent);
    std::string text = XmlDocumentText(doc, indent);
    text.resize(text.find(devicesMark));
    // Room for a document of the size this project had when last read or written, so that
    // the text is not copied as it grows.
    text.reserve(documentSizeHint_ + documentSizeHint_ / 8);
    const size_t head = text.size();
    pugi::xml_document device;
    Progress progress([this](TEIOClass* e, int32_t i) { return DoFileProcess(e, i); });
    for (TTOLKElement* e = Elements->FirstElement(); e; e = e->Dalsi.get()) {
        if (!e->IsInArray(kProjectArrays)) continue;
        device.reset();
        ElementToXml(device, *e);
        if (const pugi::xml_node written = device.first_child()) AppendXmlNodeText(text, written, indent, 2);
        progress.Handled(e);
    }
    const bool anyDevice = text.size() > head;
    if (!anyDevice) {
        elements.remove_child(mark);
        text.clear();
    }
    std::string lines;
    Log->SaveToXMLApart(root, kLogLinesMark, lines, indent, 2);
    progress.Finish();

    // The rest of the document, with the lines in the place of theirs.
    const std::string whole = XmlDocumentText(doc, indent);
    size_t from = anyDevice ? whole.find(devicesMark) + devicesMark.size() : 0;
    if (!lines.empty()) {
        const std::string linesMark = MarkText(kLogLinesMark, indent);
        const size_t at = whole.find(linesMark, from);
        text.append(whole, from, at - from).append(lines);
        from = at + linesMark.size();
    }
    text.append(whole, from);
    documentSizeHint_ = text.size();
    return text;
}

std::string TTOLKProjectFile::KeptText() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Data");
    ProjectSettingsToXml(root);
    // A password is scrambled afresh each time it is written: it is compared as it reads.
    for (const pugi::xpath_node& found : doc.select_nodes("//DeviceDefPass")) {
        const pugi::xml_node pass = found.node();
        pass.text().set(ScramblePassText(pass.child_value(), true).c_str());
    }
    std::string text = XmlDocumentText(doc, false);
    // Each device as the user's work and its data make it: a state read, or a read that brought
    // back the same bytes, while a dialog was open is no change the dialog made.
    if (Elements)
        for (TTOLKElement* e = Elements->FirstElement(); e; e = e->Dalsi.get())
            if (e->IsInArray(kProjectArrays)) text += ElementWorkText(*e);
    return text;
}

int32_t TTOLKProjectFile::WriteXmlFile(const std::string& name) {
    startTick = Ctx().clock().TickMs();
    const bool afterOpen = iAfterOpen;
    const uint8_t lastAfterOpen = iLastAfterOpen;
    iAfterOpen = false;
    iLastAfterOpen = 0;
    const std::string text = BuildXmlText();
    // Written beside the target and renamed over it: a failed save leaves the old file whole,
    // and the project keeps its name and its unsaved state.
    int errorNumber = 0;
    if (!WriteFileAtomically(name, text, nullptr, &errorNumber)) {
        iAfterOpen = afterOpen;
        iLastAfterOpen = lastAfterOpen;
        Warn(StrReplace(WithFileName("Messages/ProjectSaveError", name), "%e", FileErrorText(errorNumber, name), true));
        return -1;
    }
    iProjectFileName = name;
    iSaved = true;
    return 0;
}

int32_t TTOLKProjectFile::SaveToFile(const std::string& nFileName, TOnProjectFileProcess onFP) {
    onFileProcess = std::move(onFP);
    const int32_t result = WriteXmlFile(nFileName);
    onFileProcess = nullptr;
    return result;
}

int32_t TTOLKProjectFile::LoadFromFile(const std::string& nFileName, TOnProjectFileProcess onFP) {
    if (nFileName.empty()) return kPFLoadEmptyName;
    onFileProcess = std::move(onFP);
    const int32_t result = ReadXmlFile(nFileName);
    onFileProcess = nullptr;
    return result;
}

void TTOLKProjectFile::ReadProgramInfo(pugi::xml_node info) {
    const pugi::xml_node version = info.child("ProgramVersion");
    iSavedAppVersion = version ? version.child_value() : "?.?.?.?";
    iSavedXmlDataVer = NodeDecimalOrZero(info.child("XMLDataVersion"));
    if (iSavedXmlDataVer > kXmlDataVersion)
        Warn(LngText(nullptr, "Messages/NewerProjectType") + "\r(" + iSavedAppVersion + ")");
    else if (iSavedXmlDataVer < kXmlDataVersion)
        Warn(LngText(nullptr, "Messages/OlderProjectType"));
    const pugi::xml_node saved = info.child("Saved");
    iSavedDate = *saved.child_value() ? XmlAttrDate(saved, "DT", 0) : 0;
    const pugi::xml_node prev = info.child("PrevSaved");
    iSavedPrevDate = *prev.child_value() ? XmlAttrDate(prev, "DT", 0) : 0;
    SetLastIDValue(KPFlastViewMode, XmlAttrInt(info.child("ViewMode"), "", 1));
    SetLastIDValue(KPFlastInfoID, NodeHex(info.child("InfoID"), 0));
    SetLastIDValue(KPFlastInputID, NodeHex(info.child("InputID"), 0));
    SetLastIDValue(KPFLastOutputID, NodeHex(info.child("OutputID"), 0));
}

bool TTOLKProjectFile::ReadElements(pugi::xml_node elements) {
    Elements->AddOnEnd = XmlAttrStr(elements, "ASM", "END") != "ID";
    int32_t n = XmlAttrInt(elements, "Count", 0);
    if (n == 0)
        for ([[maybe_unused]] const pugi::xml_node e : elements.children("Element")) ++n;
    resultInt = n;
    Progress progress([this](TEIOClass* e, int32_t i) { return DoFileProcess(e, i); });
    bool idsRead = true;
    const TElementXmlReader reader = [](TTOLKElement& element, const pugi::xml_node& node, int32_t) {
        ElementFromXml(node, &element);
    };
    for (pugi::xml_node node = elements.child("Element"), next; node; node = next) {
        next = node.next_sibling("Element");
        const pugi::xml_node idNode = node.child("ID");
        const std::string idText = idNode ? idNode.child_value() : "neplatne id";
        int32_t id = 0;
        if (!ParseHex(idText, id)) {
            // One damaged device must not cost the devices after it nor the message log:
            // it is left out, reported once, and the project counts as changed.
            if (idsRead)
                Ctx().messagePort().ShowMessage(
                    MessageRequestFromFlags("ID Error (" + idText + ")", MainWindowCaption(), MB_OK));
            idsRead = false;
        } else if (std::unique_ptr<TTOLKElement> element = TTOLKInitElement::NewElementFromXml(
                       id, node, static_cast<int32_t>(iSavedXmlDataVer), reader)) {
            progress.Handled(Elements->Add(std::move(element)));
        } else {
            unsupportedIDs += IntToHexStrAnsi(static_cast<uint32_t>(id) & 0xFFFFFF, 6) + "; ";
        }
        // A device's node is freed once it is read, so that the document and the devices made
        // of it are not held in full at the same time.
        elements.remove_child(node);
    }
    progress.Finish();
    return idsRead;
}

void TTOLKProjectFile::ReportUnsupportedIDs() {
    if (unsupportedIDs.empty()) return;
    std::string list = unsupportedIDs;
    if (list.size() > kUnsupportedMaxChars) list = list.substr(0, kUnsupportedCutChars) + "...";
    Warn(LngText(nullptr, "Messages/NotSupportedID") + "\r(" + list + ")");
    SetChanged();
}

int32_t TTOLKProjectFile::ReadXmlFile(const std::string& name) {
    startTick = Ctx().clock().TickMs();
    if (name.empty()) return kPFLoadEmptyName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) {
        Warn(WithFileName("Messages/ProjectFileNotFound", name));
        return kPFLoadMissing;
    }
    if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
        std::fclose(file);
    } else {
        // A file the program may not read is no damaged project: the reason is said.
        Warn(StrReplace(WithFileName("Messages/ProjectReadError", name), "%e", FileErrorText(errno, name, true), true));
        return kPFLoadUnreadable;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(name.c_str(), kParseFlags);
    // A document that is not a project is as unreadable as a broken one: taking it would make
    // the next save overwrite it.
    if (!parsed || std::string_view(doc.document_element().name()) != "Data") {
        Warn(WithFileName("Messages/ProjectLoadError", name));
        return kPFLoadUnreadable;
    }
    const pugi::xml_node root = doc.document_element();
    const uintmax_t size = std::filesystem::file_size(name, ec);
    documentSizeHint_ = ec ? 0 : static_cast<size_t>(size);
    iProjectFileName = name;
    iAfterOpen = true;
    iSaved = true;
    unsupportedIDs.clear();
    ReadProgramInfo(root.child("ProgramInfo"));
    ProjectSettingsFromXml(root);
    const bool idsRead = ReadElements(root.child("Elements"));
    // The log's lines are all that is left to read: the document and its text are freed before
    // the messages are made of them.
    const TLogLineTexts lines = TTOLKMessageLogger::CopyLogLines(root.child("Log"));
    doc.reset();
    Log->LoadFromLines(lines);
    iSaved = idsRead;
    ReportUnsupportedIDs();
    return kPFLoadOk;
}
