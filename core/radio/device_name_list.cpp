/*
 * Loads, merges and saves the text list that gives device IDs readable names. The list lives in
 * the program context and is created when a load or a sync first needs it. Loading adds to what is
 * already held, so where two files name the same ID the order of the loads decides which name
 * stays. Load and save also remember their file name in the list, and an empty argument refers to
 * that name.
 */
#include "core/radio/device_name_list.h"

#include <filesystem>
#include <string_view>

#include "core/model/device_services_port.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"
#include "core/platform/safe_file.h"

namespace {

constexpr size_t kIdDigits = 6;
constexpr size_t kMaxNameChars = 100;

// Creates the list on first use. Saving and name lookup read the context directly instead, so they
// never create an empty list.
TDeviceNameList& List() {
    auto& list = Ctx().deviceNameList;
    if (!list) list = std::make_unique<TDeviceNameList>();
    return *list;
}

std::string ResolveFileName(const std::string& fileName) {
    return fileName == kDeviceNameListLocal ? OwnDeviceNameListFile() : fileName;
}

bool IsSeparator(char16_t ch) { return ch == u'\t' || ch == u' ' || ch == u':' || ch == u'='; }

// Six hexadecimal digits; 0 when they are not all hexadecimal.
int32_t IdOfDigits(std::u16string_view digits) {
    int32_t id = 0;
    for (const char16_t ch : digits) {
        int nibble = -1;
        if (ch >= u'0' && ch <= u'9') nibble = ch - u'0';
        else if (ch >= u'A' && ch <= u'F') nibble = ch - u'A' + 10;
        else if (ch >= u'a' && ch <= u'f') nibble = ch - u'a' + 10;
        // 0 can serve as the failure value because ReadLine refuses IDs of 0 as well.
        if (nibble < 0) return 0;
        id = id * 16 + nibble;
    }
    return id;
}

// The file as UTF-8; a file written in the legacy code page is converted.
std::string FileText(std::string raw) {
    // The byte-order mark goes first, as it would shift the ID digits of the first line out of
    // place.
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    if (IsValidUtf8(raw)) return raw;
    return CodePageToUtf8(raw, Ctx().ansiCodePage);
}

// Works on UTF-16 units, so the digit positions and the name limit do not count UTF-8 bytes.
// "00A1B2=Kitchen" gives ID 0xA1B2 and the name "Kitchen". Lines that do not fit the pattern are
// skipped silently and are therefore missing from the file after the next save.
void ReadLine(std::string_view line, TDeviceNameList& list) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::u16string chars = Utf8ToUtf16(line);
    // The length test must come first, since it makes sure that the separator position exists.
    if (chars.size() <= kIdDigits || !IsSeparator(chars[kIdDigits])) return;
    const int32_t id = IdOfDigits(std::u16string_view(chars).substr(0, kIdDigits));
    if (id <= 0) return;
    list.SetName(id, Utf16ToUtf8(std::u16string_view(chars).substr(kIdDigits + 1, kMaxNameChars)));
}

}  // namespace

void TDeviceNameList::SetName(int32_t id, const std::string& name) {
    for (auto& entry : Entries) {
        if (entry.ID == id) {
            entry.Name = name;
            return;
        }
    }
    Entries.push_back(TDeviceNameEntry{name, id});
}

std::string TDeviceNameList::NameOf(int32_t id) const {
    for (const auto& entry : Entries)
        if (entry.ID == id) return entry.Name;
    return {};
}

std::string OwnDeviceNameListFile() {
    return (std::filesystem::path(Ctx().workFolder) / kDeviceNameListFile).string();
}

// The returned number is the size of the merged list, not the number of lines read from this file.
int32_t LoadDeviceNameList(const std::string& FileName) {
    TDeviceNameList& list = List();
    if (!FileName.empty()) list.FileName = ResolveFileName(FileName);
    std::error_code ec;
    const auto raw = list.FileName.empty() || !std::filesystem::is_regular_file(list.FileName, ec)
                         ? std::nullopt
                         : ReadWholeFile(list.FileName);
    if (!raw) {
        // The name is forgotten so that a later call with an empty argument does not return to
        // this file; entries already held stay.
        list.FileName.clear();
        return -1;
    }
    const std::string text = FileText(*raw);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ReadLine(std::string_view(text).substr(start, end - start), list);
        start = end + 1;
    }
    return list.Count();
}

// The new file name is stored before writing, so it remains the remembered one even when the
// result is -2.
int32_t SaveDeviceNameList(const std::string& FileName) {
    auto& listPtr = Ctx().deviceNameList;
    if (!FileName.empty() && listPtr) listPtr->FileName = ResolveFileName(FileName);
    if (!listPtr || listPtr->FileName.empty()) return -1;
    std::string text;
    for (const auto& entry : listPtr->Entries)
        text += IntToHexStrAnsi(static_cast<uint32_t>(entry.ID), static_cast<int>(kIdDigits)) + "=" + entry.Name +
                "\r\n";
    if (!WriteFileAtomically(listPtr->FileName, text)) return -2;
    return listPtr->Count();
}

int32_t SyncDeviceNameFiles(const std::string& FileName, bool FromFile) {
    std::error_code ec;
    if (FileName.empty() || !std::filesystem::is_regular_file(FileName, ec)) return -1;
    const std::string& remembered = List().FileName;
    // Has to be a copy: remembered refers to the list's own FileName, which the loads below
    // overwrite or clear.
    const std::string programFile = remembered.empty() ? OwnDeviceNameListFile() : remembered;
    if (FromFile) {
        LoadDeviceNameList(FileName);
        LoadDeviceNameList(programFile);
    } else {
        LoadDeviceNameList(programFile);
        LoadDeviceNameList(FileName);
    }
    SaveDeviceNameList(FileName);
    // Saved last so that the program's file is the remembered one again. It need not have existed
    // before: its load then adds nothing, and this call writes it.
    SaveDeviceNameList(programFile);
    return 1;
}

std::string GetDeviceNameOfID(int32_t ID) {
    const auto& list = Ctx().deviceNameList;
    return list ? list->NameOf(ID) : std::string();
}

// The model and the registry reach the device-name list through the services port.
std::string IDeviceServicesPort::DeviceNameOf(int32_t deviceId) const { return GetDeviceNameOfID(deviceId); }

// The leading :: picks the free function; without it the member would call itself without end.
int32_t IDeviceServicesPort::LoadDeviceNameList(const std::string& FileName) { return ::LoadDeviceNameList(FileName); }
