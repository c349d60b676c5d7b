/*
 * Edits one private registry row through texts and list entries, and turns it into source text.
 * Edits come in through TakeOver and the setters, FieldText gives the row's values back for
 * display, and Generate writes out whatever the row holds at that moment. All of them work on the
 * same NewInitData, so TakeFromDevice changes what every later call sees. The static helpers
 * convert between stored numbers and list entries and need no row.
 */
#include "core/workspace/device_row_composer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kStatusDataBytes = 16;
constexpr int32_t kStatusTxRecs = 32;
constexpr int32_t kStatusSubChannels = 8;

std::string Hex(uint32_t value, int digits) { return IntToHexStrAnsi(value, digits); }

}  // namespace

TDeviceRowComposer::TDeviceRowComposer()
    : NewInitData(std::make_unique<TTOLKInitElement>(ectUnknown, 0xFF8000, 0, 0, "*")) {}

// Defined here because the header only declares TTOLKInitElement, and the unique_ptr needs the
// complete type to delete it.
TDeviceRowComposer::~TDeviceRowComposer() = default;

// Rounds a step up to the next listed value and returns its position in kIDSteps: 3 gives entry 3
// (value 4), 5 gives entry 4 (value 8). Negative steps give 0, and everything above 64 gives the
// last entry.
int32_t TDeviceRowComposer::IDStepEntry(int32_t idStep) {
    if (idStep <= 2) return std::max(idStep, 0);
    if (idStep <= 4) return 3;
    if (idStep <= 8) return 4;
    if (idStep <= 16) return 5;
    if (idStep <= 32) return 6;
    if (idStep <= 64) return 7;
    return 8;
}

// Counts without an entry, such as 12 or a negative one, give -1.
int32_t TDeviceRowComposer::CountEntry(int32_t count) {
    if (count >= 0 && count <= 8) return count;
    return count == 16 ? 9 : -1;
}

// Empty text reads as 0, not as def, because the loop then has nothing to reject. "00000000FF"
// reads as 255 since only digits after the leading zeros count towards the limit, and "FFFFFFFF"
// comes back as -1 in the signed result.
int32_t TDeviceRowComposer::ReadHex(const std::string& text, int32_t def) {
    // Leading zeros aside, eight digits at most fit.
    size_t first = text.find_first_not_of('0');
    if (first == std::string::npos) first = text.size();
    if (text.size() - first > 8) return def;
    uint32_t value = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t nibble = 0;
        // HexCharToNibble is given a position counted from 1, hence the added one.
        if (!HexCharToNibble(text, nibble, static_cast<int>(i) + 1)) return def;
        value = value << 4 | nibble;
    }
    return static_cast<int32_t>(value);
}

// A hex field that does not read is overwritten with its fallback and does not keep the old value.
// The fallback is 0, except for Max, where it is 0xFFFF.
void TDeviceRowComposer::TakeOver(TField field, const std::string& text) {
    TTOLKInitElement& r = *NewInitData;
    switch (field) {
    case TField::TypeName: r.TypeName = text; break;
    case TField::Description: r.Description = text; break;
    case TField::Image: r.Image = text; break;
    case TField::InitData: r.InitDataStr = text; break;
    case TField::Mask: r.IDMask = ReadHex(text, 0); break;
    case TField::Bits: r.IDbits = ReadHex(text, 0); break;
    case TField::VarVerBuild: r.VarVerBuild = static_cast<uint32_t>(ReadHex(text, 0)); break;
    case TField::Min: r.minVarVerBuild = static_cast<uint32_t>(ReadHex(text, 0)); break;
    case TField::Max: r.maxVarVerBuild = static_cast<uint32_t>(ReadHex(text, 0xFFFF)); break;
    case TField::Ancestor: break;
    }
}

std::string TDeviceRowComposer::FieldText(TField field) const {
    const TTOLKInitElement& r = *NewInitData;
    switch (field) {
    case TField::TypeName: return r.TypeName;
    case TField::Description: return r.Description;
    case TField::Image: return r.Image;
    case TField::InitData: return r.InitDataStr;
    case TField::Mask: return Hex(static_cast<uint32_t>(r.IDMask), 6);
    case TField::Bits: return Hex(static_cast<uint32_t>(r.IDbits), 6);
    case TField::VarVerBuild: return Hex(r.VarVerBuild, 6);
    case TField::Min: return Hex(r.minVarVerBuild, 6);
    case TField::Max: return Hex(r.maxVarVerBuild, 6);
    case TField::Ancestor:
        // Only a positive ancestor ID is shown; otherwise the field stays empty.
        return r.AncestorID > 0 ? Hex(static_cast<uint32_t>(r.AncestorID), 6) + "/" + Hex(r.AncestorTempVarVerBuild, 8)
                                : std::string();
    }
    return {};
}

void TDeviceRowComposer::SetCMDIMode(int32_t entry) { NewInitData->CMDIMode = entry; }
// The last entry is labelled 16 and stores 16.
void TDeviceRowComposer::SetIDNum(int32_t entry) { NewInitData->IDNum = static_cast<uint8_t>(entry >= 9 ? 16 : entry); }
// Undoes CountEntry: entry 9 stores 16, which CountEntry shows as entry 9 again.
void TDeviceRowComposer::SetObjNum(int32_t entry) { NewInitData->ObjNum = static_cast<uint8_t>(entry >= 9 ? 16 : entry); }

// Entries outside the list leave the step as it was. The largest value, 128, still fits the byte
// it is stored in.
void TDeviceRowComposer::SetIDStepEntry(int32_t entry) {
    if (entry >= 0 && entry < static_cast<int32_t>(std::size(kIDSteps)))
        NewInitData->IDStep = static_cast<uint8_t>(kIDSteps[entry]);
}

void TDeviceRowComposer::SetClassType(int32_t ect) {
    if (ect >= 0 && ect < kElementClassTypeCount) NewInitData->ElementClassType = static_cast<uint8_t>(ect);
}

void TDeviceRowComposer::SetTemplate(int32_t entry) {
    if (entry >= 0 && entry <= 255) NewInitData->Template = static_cast<uint8_t>(entry);
}

// An entry outside kMasks, such as -1, keeps the present mask, which may be one typed in by hand
// that the list does not hold.
void TDeviceRowComposer::SetMaskEntry(int32_t entry) {
    if (entry >= 0 && entry < static_cast<int32_t>(std::size(kMasks))) NewInitData->IDMask = kMasks[entry];
}

void TDeviceRowComposer::TypeNameStar() { NewInitData->TypeName = "*"; }

// Takes bits 16 to 23 of IDbits as they are now: 0x123456 gives "FCS/FC12". A later change of the
// bits does not update the name.
void TDeviceRowComposer::TypeNameFC() {
    NewInitData->TypeName = "FCS/FC" + Hex(static_cast<uint32_t>(NewInitData->IDbits >> 16) & 0xFF, 2);
}

void TDeviceRowComposer::TakeFromDevice(TTOLKElement* device) {
    if (device) NewInitData->GetTemplateFromElement(device);
}

std::string TDeviceRowComposer::Generate() const { return NewInitData->GetCodeStr(kCodePrefix, true); }

std::vector<std::string> TDeviceRowComposer::RowFileLines() {
    std::vector<std::string> lines;
    const std::string name = TTOLKInitElement::GetInitFileName(0, true);
    if (name.empty()) return lines;
    // Binary mode leaves line ends untouched on every platform, so the loop strips the carriage
    // return itself. A file that cannot be opened yields no lines.
    std::ifstream file(name, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string TDeviceRowComposer::DeviceStatusText(TTOLKElement& device) {
    return device.GetDebugStatusString(kStatusDataBytes, kStatusTxRecs, kStatusSubChannels);
}
