/*
 * Keeps the program's registry of device types as a singly linked list of rows on the program
 * context, and finds the row that serves a device ID and firmware word. Rows come from built-in
 * tables, from row texts and from row files; each is filled first, then given its VirtualAvailable
 * value, then appended. A look-up narrows the list through an index by the ID's family byte, held
 * by the first row, and ranks the rows that fit. Later rows win over earlier ones of equal rank,
 * so the order of filling matters. A row can also be written back as text in the field order the
 * reader expects.
 */
#include "core/app/init_element.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/app/app_setup_record.h"
#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/element_class_names.h"
#include "core/model/hex_texts.h"
#include "core/model/init_data.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"
#include "core/platform/date_time.h"

namespace {

// Markers of a row call in a row file; the end marker is taken in any case.
constexpr std::string_view kLineStart = "} CreateByStr('";
// Spelled in lower case because CreateByLine compares it with a lower-cased copy of the line.
constexpr std::string_view kLineEnd = "',true);";

// The result has the same length as the input, so offsets found in one hold in the other. The cast
// to unsigned char is needed because std::tolower is undefined for negative char values.
std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes the next field off the front of a row text (field numbers from 1).
std::string_view NextField(std::string_view& text, int field) {
    // `text` must not be empty, as its first character decides how the field is read.
    std::string_view value;
    if (text.front() == '"') {
        const size_t close = text.find('"', 1);
        if (close == std::string_view::npos) {
            value = text.substr(1);
            text = {};
        } else {
            value = text.substr(1, close - 1);
            // Skips the closing quote and the comma behind it, so "a,b",c gives a,b and leaves c.
            // The limit covers a quote that ends the text.
            text.remove_prefix(std::min(text.size(), close + 2));
        }
    } else if (text.front() == ';' && field >= 12) {
        // From field 12 on, a leading semicolon takes the whole rest, so commas inside the init
        // data do not split it.
        value = text;
        text = {};
    } else {
        const size_t comma = text.find(',');
        value = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return value;
}

}  // namespace

// Plain pointers to listed rows, by bits 16 to 23 of an ID. A row whose IDMask leaves some of
// these bits open stands under several families.
struct TTOLKInitElement::TFamilyRows {
    std::array<std::vector<TTOLKInitElement*>, 256> rows;
};

TTOLKInitParam::TTOLKInitParam() = default;
TTOLKInitParam::~TTOLKInitParam() = default;
TTOLKInitParam::TTOLKInitParam(TTOLKInitParam&&) noexcept = default;
TTOLKInitParam& TTOLKInitParam::operator=(TTOLKInitParam&&) noexcept = default;

// The word carries Template in its top byte and VarVerBuild in the other three: 0x02010305 gives
// Template 2, VarVerBuild 0x010305 and the range 0x010000 to 0x01FFFF. The range is computed from
// the VarVerBuild member, which works because that member is declared before both limits.
TTOLKInitElement::TTOLKInitElement(uint8_t nElementClassType, int32_t nIDMask, int32_t nIDbits,
                                   uint32_t nTempVarVerBuild, std::string nTypeName)
    : ElementClassType(nElementClassType),
      IDMask(nIDMask),
      IDbits(nIDbits),
      VarVerBuild(nTempVarVerBuild & 0xFFFFFF),
      Template(static_cast<uint8_t>(nTempVarVerBuild >> 24)),
      minVarVerBuild(VarVerBuild & 0xFF0000),
      maxVarVerBuild((VarVerBuild & 0xFF0000) | 0xFFFF),
      TypeName(std::move(nTypeName)) {}

TTOLKInitElement::~TTOLKInitElement() {
    // Frees the rows behind this one one at a time, so a long list never recurses deeply.
    std::unique_ptr<TTOLKInitElement> next = std::move(Dalsi);
    while (next) next = std::move(next->Dalsi);
}

// ---------------------------------------------------------------- row list

TTOLKInitElement* TTOLKInitElement::FirstInitElement() { return Ctx().initElements.get(); }

// Walks the whole list; null when it is empty.
TTOLKInitElement* TTOLKInitElement::LastInitElement() {
    TTOLKInitElement* row = FirstInitElement();
    while (row && row->Dalsi) row = row->Dalsi.get();
    return row;
}

int32_t TTOLKInitElement::InitElementCount() {
    int32_t count = 0;
    for (const TTOLKInitElement* row = FirstInitElement(); row; row = row->Dalsi.get()) ++count;
    return count;
}

// The list takes ownership and the returned pointer stays valid while the row is listed. The row
// should come without rows behind it, since it alone is entered in the index.
TTOLKInitElement* TTOLKInitElement::AddToArray(std::unique_ptr<TTOLKInitElement> row) {
    if (!row) return nullptr;
    // Only the first row may hold the index, so one left from an earlier place in a list is
    // dropped.
    row->familyRows_.reset();
    TTOLKInitElement* last = LastInitElement();
    std::unique_ptr<TTOLKInitElement>& slot = last ? last->Dalsi : Ctx().initElements;
    slot = std::move(row);
    // Appended behind every listed row, it comes last in each family it can serve.
    TTOLKInitElement* first = FirstInitElement();
    // Without an index there is nothing to keep right: the first look-up makes it from the whole
    // list.
    if (first->familyRows_) slot->AddToFamilies(*first->familyRows_);
    return slot.get();
}

// Walks the owning links rather than the rows, so the first row is unlinked the same way as a
// later one. A null or unlisted row runs to the end of the list and gives null.
std::unique_ptr<TTOLKInitElement> TTOLKInitElement::RemoveFromArray(TTOLKInitElement* row) {
    std::unique_ptr<TTOLKInitElement>* link = &Ctx().initElements;
    while (*link && link->get() != row) link = &(*link)->Dalsi;
    if (!*link || !row) return nullptr;
    std::unique_ptr<TTOLKInitElement> taken = std::move(*link);
    *link = std::move(taken->Dalsi);
    // The row may have been the first one and so have carried the index, which would leave with
    // it.
    taken->familyRows_.reset();
    // The family index is made again on the next look-up.
    if (TTOLKInitElement* first = FirstInitElement()) first->familyRows_.reset();
    return taken;
}

// With IDMask 0xFE0000 and IDbits 0x800000, families 0x80 and 0x81 pass. The lower ID bits are
// left to PickRow.
bool TTOLKInitElement::CanServeFamily(int32_t family) const {
    // A row serves an ID when the ID's bits under IDMask are IDbits; this is that test on the family byte.
    return ((family << 16) & IDMask) == (IDbits & 0xFF0000);
}

// Rows must be added in list order, because PickRow lets the later of two equal rows win.
void TTOLKInitElement::AddToFamilies(TFamilyRows& families) {
    for (int32_t family = 0; family < 256; ++family)
        if (CanServeFamily(family)) families.rows[static_cast<size_t>(family)].push_back(this);
}

// The index is made here when the first row has none. The returned reference must not be held
// across changes to the list: an append can move the vector's contents, and a removal frees the
// index.
const std::vector<TTOLKInitElement*>& TTOLKInitElement::RowsOfFamily(int32_t family) {
    static const std::vector<TTOLKInitElement*> kNoRows;
    TTOLKInitElement* first = FirstInitElement();
    if (!first) return kNoRows;
    if (!first->familyRows_) {
        first->familyRows_ = std::make_unique<TFamilyRows>();
        for (TTOLKInitElement* row = first; row; row = row->Dalsi.get()) row->AddToFamilies(*first->familyRows_);
    }
    return first->familyRows_->rows[static_cast<size_t>(family & 0xFF)];
}

// Destroys every row, so pointers to listed rows kept elsewhere, such as InitClass, become
// invalid.
void TTOLKInitElement::ClearInitElements() { Ctx().initElements.reset(); }

// ---------------------------------------------------------------- row text

std::unique_ptr<TTOLKInitElement> TTOLKInitElement::CreateByStr(std::string_view nCreateStr) {
    // The default constructor is private, which std::make_unique could not reach.
    std::unique_ptr<TTOLKInitElement> row(new TTOLKInitElement());
    row->ReadRowText(nCreateStr);
    // Has to follow the reading, as the value is derived from IDMask and IDbits.
    row->SetVA(-1);
    return row;
}

TTOLKInitElement* TTOLKInitElement::AddByStr(std::string_view nCreateStr) {
    return AddToArray(CreateByStr(nCreateStr));
}

// Fields are known by their position alone. A field the text does not reach keeps the value set
// here, so CMDIMode is -1 when field 7 is absent, not the 3 a fresh row starts with.
void TTOLKInitElement::ReadRowText(std::string_view text) {
    ElementClassType = ectUnknown;
    ElementCreatedByID = false;
    IDMask = IDbits = 0;
    VarVerBuild = minVarVerBuild = maxVarVerBuild = 0;
    Template = 0;
    AncestorID = 0;
    AncestorTempVarVerBuild = 0;
    TypeName.clear();
    Description.clear();
    Image.clear();
    VirtualAvailable = 0;
    IDNum = IDStep = ObjNum = 0;
    CMDIMode = -1;
    InitDataStr.clear();

    // Every step takes at least one character, so the walk ends on any text.
    for (int field = 1; !text.empty(); ++field) {
        const std::string_view value = NextField(text, field);
        switch (field) {
        case 1: ElementClassType = StrToElementClassType(value); break;
        case 2: IDMask = StrToIntDefHash(value, 0xFF0000); break;
        case 3: IDbits = StrToIntDefHash(value, 0); break;
        // The same packing as in the constructor. It has to be read before fields 5 and 6, which
        // fall back on VarVerBuild.
        case 4: {
            const auto word = static_cast<uint32_t>(StrToIntDefHash(value, 0));
            Template = static_cast<uint8_t>(word >> 24);
            VarVerBuild = word & 0xFFFFFF;
            break;
        }
        // A negative result, including the default passed here, means no limit was given, and the
        // variant's own range is used: VarVerBuild 0x010203 gives 0x010000 here and 0x01FFFF in
        // field 6.
        case 5: {
            const int32_t v = StrToIntDefHash(value, -1);
            minVarVerBuild = v < 0 ? VarVerBuild & 0xFF0000 : static_cast<uint32_t>(v);
            break;
        }
        case 6: {
            const int32_t v = StrToIntDefHash(value, -1);
            maxVarVerBuild = v < 0 ? VarVerBuild | 0xFFFF : static_cast<uint32_t>(v);
            break;
        }
        // Four bytes in one number, highest first: $03040400 gives CMDIMode 3, IDNum 4, ObjNum 4
        // and IDStep 0, which leaves the step to GetIDStep.
        case 7: {
            const auto counts = static_cast<uint32_t>(StrToIntDefHash(value, 0));
            CMDIMode = static_cast<int32_t>(counts >> 24);
            IDNum = static_cast<uint8_t>(counts >> 16);
            ObjNum = static_cast<uint8_t>(counts >> 8);
            IDStep = static_cast<uint8_t>(counts);
            break;
        }
        // The ancestor is written as $ and six hex digits, a slash, then $ and eight hex digits.
        // With fewer than seven characters before the slash both ancestor fields stay 0.
        case 8: {
            const size_t slash = value.find('/');
            if (slash != std::string_view::npos && slash >= 7) {
                AncestorID = StrToIntDefHash(value.substr(0, slash), 0);
                AncestorTempVarVerBuild = static_cast<uint32_t>(StrToIntDefHash(value.substr(slash + 1, 9), 0));
            }
            break;
        }
        case 9: TypeName = value; break;
        case 10: Description = value; break;
        case 11: Image = value; break;
        // Fields from 12 on that do not start with a semicolon are passed over.
        default:
            if (!value.empty() && value.front() == ';') InitDataStr = value;
            break;
        }
    }
}

TTOLKInitElement* TTOLKInitElement::CreateByLine(std::string_view nRdLine) {
    const size_t start = nRdLine.find(kLineStart);
    // The end marker in any case: the row text the developer tools write ends with "True".
    const std::string lower = LowerAscii(nRdLine);
    if (start == std::string_view::npos || lower.find(kLineEnd) == std::string::npos) return nullptr;
    const size_t textStart = start + kLineStart.size();
    // The row text ends at the first quote followed by a comma, and the end marker must begin
    // exactly there; otherwise the line is refused. A row text therefore cannot contain that pair
    // itself.
    const size_t textEnd = nRdLine.find("',", textStart);
    if (textEnd == std::string_view::npos || lower.compare(textEnd, kLineEnd.size(), kLineEnd) != 0) return nullptr;
    return AddByStr(nRdLine.substr(textStart, textEnd - textStart));
}

// Index 0 is found from the part of the program folder before /PA/EXE: /x/PA/EXE leads to
// /x/PA/Z9CORE/TOLKDevices.Inits. Index 1 lies in the program folder itself. Another index, a
// folder without that part or, when checked, a missing file gives an empty name.
std::string TTOLKInitElement::GetInitFileName(int32_t index, bool checkExists) {
    namespace fs = std::filesystem;
    const std::string& folder = Ctx().programFolder;
    std::string name;
    if (index == 0) {
        const size_t pa = folder.find("/PA/EXE");
        if (pa == std::string::npos) return {};
        name = (fs::path(folder.substr(0, pa)) / "PA" / "Z9CORE" / "TOLKDevices.Inits").string();
    } else if (index == 1) {
        name = (fs::path(folder) / "RFDevices.Inits").string();
    } else {
        return {};
    }
    // With the error code std::filesystem::exists reports a failure as false instead of throwing,
    // so an unreachable file counts as missing.
    std::error_code ec;
    if (checkExists && !fs::exists(name, ec)) return {};
    return name;
}

// A file that cannot be opened gives 0. Binary mode leaves line ends as they are, so the carriage
// return is removed by hand.
int32_t TTOLKInitElement::FillInitElementsFromFile(const std::string& iFN) {
    std::ifstream in(iFN, std::ios::binary);
    int32_t taken = 0;
    std::string line;
    // A read error ends the file where it happened; the rows read so far and every other row stay.
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines without a row call are dropped before the cost of the code page conversion.
        if (line.find(kLineStart) == std::string::npos) continue;
        if (CreateByLine(CodePageToUtf8(line, Ctx().ansiCodePage))) ++taken;
    }
    return taken;
}

// Starts from an empty list, so it can be called again. The program's own file comes last and so
// beats built-in and developer rows of equal rank in PickRow.
void TTOLKInitElement::FillInitElements() {
    ClearInitElements();
    AddBuiltInTxRows();
    AddBuiltInTextRows();
    const std::string developerFile = GetInitFileName(0, true);
    if (!developerFile.empty()) FillInitElementsFromFile(developerFile);
    else FillInitElementsExt();
    const std::string programFile = GetInitFileName(1, true);
    if (!programFile.empty()) FillInitElementsFromFile(programFile);
    Ctx().deviceServicesPort().LoadDeviceNameList("local");
}

// ---------------------------------------------------------------- row contents

void TTOLKInitElement::SetInitData(uint8_t nIDNum, uint8_t nObjNum, std::string nInitDataStr, int32_t nCMDIMode) {
    IDNum = nIDNum;
    ObjNum = nObjNum;
    InitDataStr = std::move(nInitDataStr);
    CMDIMode = nCMDIMode;
}

void TTOLKInitElement::SetVarVerBuildRange(uint32_t nminVarVerBuild, uint32_t nmaxVarVerBuild) {
    minVarVerBuild = nminVarVerBuild;
    maxVarVerBuild = nmaxVarVerBuild;
}

// An empty argument leaves its field as it was.
void TTOLKInitElement::SetVirtualStr(const std::string& nTypeName, const std::string& nDescription,
                                     const std::string& nImage) {
    if (!nTypeName.empty()) TypeName = nTypeName;
    if (!nDescription.empty()) Description = nDescription;
    if (!nImage.empty()) Image = nImage;
}

// -1 derives the value from the ID pattern; another value is taken with bit 0 added, and a
// negative outcome becomes 0.
uint32_t TTOLKInitElement::SetVA(int32_t nVirtualAvailable) {
    int32_t value;
    if (nVirtualAvailable == -1) {
        value = 1;
        // A mask that leaves bit 0x8000 open gives 0xFFFF. A mask that tests it gives 0x8001 when
        // IDbits has the bit set and 0x7FFF when not.
        if ((IDMask & 0x8000) == 0) value |= 0x7FFE | 0x8000;
        else value |= (IDbits & 0x8000) != 0 ? 0x8000 : 0x7FFE;
        const int32_t family = ((IDMask & IDbits) >> 16) & 0xFF;
        // Replaces the value above for families 0xA0-0xA3, 0xA8-0xAB, 0xB0-0xB3, 0xB8-0xBB,
        // 0xF0-0xF3 and 0xF8-0xFB.
        if ((family & 0xE4) == 0xA0 || (family & 0xF4) == 0xF0) value = 0x21;
    } else {
        value = nVirtualAvailable | 1;
    }
    VirtualAvailable = value < 0 ? 0 : static_cast<uint32_t>(value);
    return VirtualAvailable;
}

// A step given in the row goes first. Otherwise IDNum is rounded up to a power of two: 3 gives 4,
// 5 gives 8 and 128 gives 128. For 0, 1 and counts above 128 the step is 1.
int32_t TTOLKInitElement::GetIDStep() const {
    if (IDStep != 0) return IDStep;
    if (IDNum == 2) return 2;
    for (int32_t step = 4; step <= 128; step *= 2) {
        if (IDNum > step / 2 && IDNum <= step) return step;
    }
    return 1;
}

// A negative argument means "any" for the variant and template, and "this row's own" for mask and
// bits. ID bits are compared only where both masks test them.
bool TTOLKInitElement::CheckVariant(int32_t aVar, int32_t aTemplate, int32_t nIDMask, int32_t nIDbits) const {
    const int32_t mask = nIDMask < 0 ? IDMask : nIDMask;
    const int32_t bits = nIDbits < 0 ? IDbits : nIDbits;
    if (((bits ^ IDbits) & mask & IDMask) != 0) return false;
    if (aTemplate >= 0 && Template != aTemplate) return false;
    return aVar < 0 || GetVariant() == aVar;
}

// ObjNum grows to cover the object's index but is not lowered. Init data opens with a semicolon,
// without which ReadRowText would not take it: object 1 on an empty row gives ";OC1=...;" and
// ObjNum 2.
void TTOLKInitElement::AddObj(int32_t nSOI, const std::string& sConfig) {
    if (ObjNum < nSOI + 1) ObjNum = static_cast<uint8_t>(nSOI + 1);
    if (InitDataStr.empty()) InitDataStr = ";";
    InitDataStr += "OC" + IntToHexStrAnsi(static_cast<uint32_t>(nSOI), 1) + "=" + sConfig + ";";
}

// A zero low byte is left out: 0x12345600 is written as 123456, while 0x12345601 keeps all eight
// digits.
void TTOLKInitElement::AddObjCfg4(int32_t nSOI, uint32_t nConfig) {
    AddObj(nSOI, (nConfig & 0xFF) == 0 ? IntToHexStrAnsi(nConfig >> 8, 6) : IntToHexStrAnsi(nConfig, 8));
}

// The first zero word ends the channels, and words behind it are ignored. IDNum and ObjNum both
// become the number of words written.
void TTOLKInitElement::GenerateTxInit(uint32_t nCh0Cfg, uint32_t nCh1Cfg, uint32_t nCh2Cfg, uint32_t nCh3Cfg) {
    const std::array<uint32_t, 4> words = {nCh0Cfg, nCh1Cfg, nCh2Cfg, nCh3Cfg};
    uint8_t written = 0;
    while (written < words.size() && words[written] != 0) {
        AddObjCfg4(written, words[written]);
        ++written;
    }
    IDNum = ObjNum = written;
    if (written == 0) return;
    // The name memory: one 32-byte label entry for the device and one per channel.
    const uint32_t size = ObjNum * 32u + 35u;
    // One channel gives 1 * 32 + 35 = 67, or hex 43, written as "DM3S3$43=..4000;". Four channels
    // give 163, which still fits two hex digits.
    InitDataStr += "DM3S3$" + IntToHexStrAnsi(size, 2) + "=.." + IntToHexStrAnsi(size & 0xF8, 2) + "00;";
}

TTOLKInitElement* TTOLKInitElement::AddTxToArray(uint8_t nElementClassType, int32_t nIDMask, int32_t nIDbits,
                                                 uint32_t nTempVarVerBuild, uint32_t nCh0Cfg, uint32_t nCh1Cfg,
                                                 uint32_t nCh2Cfg, uint32_t nCh3Cfg, std::string nTypeName) {
    auto row = std::make_unique<TTOLKInitElement>(nElementClassType, nIDMask, nIDbits, nTempVarVerBuild,
                                                  std::move(nTypeName));
    row->GenerateTxInit(nCh0Cfg, nCh1Cfg, nCh2Cfg, nCh3Cfg);
    row->SetVA(-1);
    return AddToArray(std::move(row));
}

// A null element leaves the row unchanged. Since IDbits may be set here, use it on a row that is
// not listed.
void TTOLKInitElement::GetTemplateFromElement(TTOLKElement* Prvek) {
    if (!Prvek) return;
    ElementClassType = static_cast<uint8_t>(Prvek->ElementClassType);
    // Masked, because PickRow compares the masked ID with IDbits as a whole; a bit outside IDMask
    // would keep the row from ever matching.
    if (IDbits == 0) IDbits = Prvek->ID & IDMask;
    const std::vector<uint8_t>& base = Prvek->MemBase.Mem;
    // Bytes 13 to 15 hold the value highest first, so 01 02 03 gives 0x010203. The size tests
    // guard the reads, and a shorter memory gives 0.
    VarVerBuild = base.size() >= 27 ? static_cast<uint32_t>(base[13] << 16 | base[14] << 8 | base[15]) : 0;
    Template = base.size() >= 39 ? base[38] : 0;
    minVarVerBuild = VarVerBuild & 0xFF0000;
    maxVarVerBuild = VarVerBuild | 0xFFFF;
    IDNum = Prvek->IDNum;
    ObjNum = Prvek->ObjNum;
    CMDIMode = Prvek->CMDIMode;
    TTOLKInitData data("", Prvek);
    data.ReadFromElement(kInitReadAllMems);
    InitDataStr = data.InitDataStr;
}

// ---------------------------------------------------------------- look-up

TTOLKInitElement* TTOLKInitElement::PickRow(std::span<TTOLKInitElement* const> rows, int32_t fullID, uint32_t word) {
    const uint32_t wanted = word >> 24;
    const uint32_t vvb = word & 0xFFFFFF;
    std::array<TTOLKInitElement*, 5> candidate{};
    for (TTOLKInitElement* row : rows) {
        if ((fullID & row->IDMask) != row->IDbits) continue;
        if (row->minVarVerBuild <= vvb && vvb <= row->maxVarVerBuild) {
            if (row->Template == wanted) {
                candidate[1] = row;
                if (((row->VarVerBuild ^ vvb) & 0xFF0000) == 0) candidate[0] = row;
            } else if (row->Template == 0) {
                candidate[2] = row;
            }
        } else if (row->VarVerBuild < 0x10000 && row->minVarVerBuild <= (vvb & 0xFFFF) &&
                   (vvb & 0xFFFF) <= row->maxVarVerBuild) {
            if (row->Template == wanted) candidate[3] = row;
            else if (row->Template == 0) candidate[4] = row;
        }
    }
    for (TTOLKInitElement* c : candidate)
        if (c) return c;
    return nullptr;
}

// Rows of other families would fail PickRow's ID test anyway, so leaving them out does not change
// the result. InitParam stays untouched when rewriteParam is false or no row results.
TTOLKInitElement* TTOLKInitElement::SearchInit(TTOLKInitParam& InitParam, bool rewriteParam) {
    const int32_t full = ConvertVirtualIDtoFull(InitParam.ID);
    const uint32_t word = InitParam.TempVarVerBuild;
    // Only the rows of the ID's family are walked, in list order as the whole list would be.
    TTOLKInitElement* result = PickRow(RowsOfFamily((full >> 16) & 0xFF), full, word);
    // Comes after the walk has ended, as an append to the list could move the vector being walked.
    if (!result) result = CreateByID(InitParam.ID, word, true);
    if (rewriteParam && result) {
        InitParam.InitClass = result;
        InitParam.ElementClassType = result->ElementClassType;
    }
    return result;
}

// The tests run in order and later ones override earlier ones. At first an ID passes when its bit
// 0x8000 is clear or bit 0x20 of DbgFcnEn is set.
bool TTOLKInitElement::IdIsRFSysCompatible(int32_t testID) {
    const int32_t full = ConvertVirtualIDtoFull(testID);
    bool result = (Ctx().appSetup.DbgFcnEn & 0x20u) != 0 || (full & 0x8000) == 0;
    // These families are refused even with the DbgFcnEn bit set.
    if ((full & 0xFE0000) == 0xF00000 || (full & 0xFC0000) == 0xB00000 || (full & 0xE40000) == 0xA00000) result = false;
    // IDs 0x908000 to 0x9088FF, and 0x918000 to 0x9188FF below, pass although their bit 0x8000 is
    // set.
    if ((full & 0xFF8000) == 0x908000 && full <= 0x9088FF) result = true;
    if ((full & 0xFF8000) == 0x918000 && full < 0x918900) result = true;
    return result;
}

// ---------------------------------------------------------------- names

std::string TTOLKInitElement::GetTypeNameStr() const {
    // An empty name or "*" asks for a name built from the ID pattern; variant 0 is passed on as
    // -1.
    if (TypeName.empty() || TypeName == "*") {
        const int32_t variantWord = GetVariant() != 0 ? static_cast<int32_t>(VarVerBuild) : -1;
        return TTOLKElement::NazevLngFCIdVar(true, IDMask & IDbits, IDMask & 0xFF0F, variantWord, "");
    }
    // A leading space marks a name to be shown as it stands, without the language look-up.
    if (TypeName.front() == ' ') return TypeName.substr(1, 200);
    return LngGetText(nullptr, TypeName);
}

int32_t TTOLKInitElement::GetTypeNameGroup(int32_t nElementClassType) {
    switch (nElementClassType) {
    case ectButton4: case ectRemo4x8: case ectGlazoRF: case ectTKBD: return 3;
    case ectBiko: return 7;
    case ectDyad: case ectTempRH: case ectDrena: case ectTAnalog: case ectTCnt: case ectCO2TempRh: case ectOctin:
        return 5;
    case ectPyxo: return 64;
    case ectRelay8: case ectRelayDesign: case ectRPulse: case ectRoll6: case ectRollDesign: return 24;
    case ectDimm1: case ectValve: return 40;
    case ectLuvo: case ectLuvo2: case ectQuvex: return 77;
    case ectPCB: case ectSbcgate: case ectGrolo: return 128;
    case ectDyadAcc: return 29;
    case ectDatix: case ectFervo: return 13;
    default: return 1;
    }
}

// Returns 1 for a match and -1 otherwise. Text from an equals sign on is cut off unless the sign
// comes first, and an empty filter matches every row.
int32_t TTOLKInitElement::CheckFilterStr(const std::string& sFilter) const {
    std::string filter = sFilter;
    const size_t eq = filter.find('=');
    if (eq != std::string::npos && eq >= 1) filter.resize(eq);
    if (filter.empty()) return 1;
    if (filter.front() == '#' || filter.front() == ' ') {
        const size_t n = std::min<size_t>(filter.size() - 1, 6);
        if (n == 0) return 1;
        uint32_t prefix = 0;
        for (size_t i = 1; i <= n; ++i) {
            uint8_t nibble = 0;
            if (!HexCharToNibble(filter, nibble, static_cast<int>(i) + 1)) return -1;  // 1-based position
            prefix = prefix << 4 | nibble;
        }
        // Aligns the digits to the top of a six-digit ID: "#81" gives prefix 0x810000 and mask
        // 0xFF0000. Digits the row's IDMask does not test are ignored, so "#8123" also matches a
        // row with mask 0xFF0000 and bits 0x810000.
        prefix <<= 4 * (6 - n);
        const uint32_t mask = (0xFFFFFFu << (4 * (6 - n))) & 0xFFFFFFu;
        const auto idMask = static_cast<uint32_t>(IDMask);
        return (mask & static_cast<uint32_t>(IDbits) & idMask) == (prefix & idMask) ? 1 : -1;
    }
    const std::string name = LowerAscii(GetTypeNameStr());
    size_t at = 0;
    // The filter's characters must occur in the name in the same order, with gaps allowed: "rl"
    // finds "Relay". Stepping past each hit makes a doubled letter need two in the name.
    for (const char c : LowerAscii(filter)) {
        if (c == ' ') continue;
        at = name.find(c, at);
        if (at == std::string::npos) return -1;
        ++at;
    }
    return 1;
}

// The leading :: reaches the free function; without it the method would call itself.
std::string TTOLKInitElement::ElementClassTypeToStr(int32_t nECT, bool withPrefix) {
    return ::ElementClassTypeToStr(nECT, withPrefix);
}

uint8_t TTOLKInitElement::StrToElementClassType(std::string_view aStr) { return ::StrToElementClassType(aStr); }

// Writes the fields in the order ReadRowText takes them. With useCreateByStr and a prefix ending
// in "}", the result is a line CreateByLine accepts.
std::string TTOLKInitElement::GetCodeStr(const std::string& sPrefix, bool useCreateByStr) const {
    std::string text = sPrefix;
    // Replaces the first occurrence only and keeps at most 200 characters behind it. Later macros
    // are also looked for in text already inserted.
    const auto expand = [&text](std::string_view macro, const std::string& value) {
        const size_t at = text.find(macro);
        if (at == std::string::npos) return;
        text = text.substr(0, at) + value + text.substr(at + macro.size(), 200);
    };
    const CalendarTime today = DateTimeToCalendar(Ctx().clock().Now());
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", today.day % 100, today.month % 100, today.year % 10000);
    expand("%D", date);
    expand("%T", GetTypeNameStr());
    expand("%P", Template != 0 ? "Preset" + std::to_string(Template) : std::string());
    const auto hex = [](uint32_t value, int digits) { return IntToHexStrAnsi(value, digits); };
    // VarVerBuild 0x010203 gives " FW02,03"; the variant byte is left out.
    expand("%F", " FW" + hex((VarVerBuild >> 8) & 0xFF, 2) + "," + hex(VarVerBuild & 0xFF, 2));
    if (useCreateByStr) text += " CreateByStr('";
    text += ElementClassTypeToStr(ElementClassType, false);
    text += ",$" + hex(static_cast<uint32_t>(IDMask), 6) + ",$" + hex(static_cast<uint32_t>(IDbits), 6);
    text += ",$" + hex(Template, 2) + hex(VarVerBuild, 6);
    text += ",$" + hex(minVarVerBuild, 6) + ",$" + hex(maxVarVerBuild, 6);
    text += ",$" + hex(static_cast<uint32_t>(CMDIMode) & 0xFF, 2) + hex(IDNum, 2) + hex(ObjNum, 2) + hex(IDStep, 2);
    // Without an ancestor the comma alone is written, so the fields behind it keep their numbers.
    text += AncestorID > 0 ? ",$" + hex(static_cast<uint32_t>(AncestorID), 6) + "/$" + hex(AncestorTempVarVerBuild, 8)
                           : std::string(",");
    // The quotes let a description hold commas, as NextField reads a quoted field up to its
    // closing quote.
    text += "," + TypeName + ",\"" + Description + "\"," + Image;
    if (!InitDataStr.empty() && useCreateByStr) {
        // The row-file form: one line, as the row file's reader takes a row only whole on one line.
        text += "," + InitDataStr;
    } else if (!InitDataStr.empty()) {
        text += ",";
        size_t lineLength = text.size();
        size_t from = 0;
        while (from < InitDataStr.size()) {
            // Pieces go on the current line until it counts 936 characters, then on a new one
            // indented by 16. From 900 the next piece has 36 characters and the one after starts a
            // new line with up to 230. The piece size is at least 1, so the loop ends.
            const size_t start = lineLength < 936 ? lineLength : 16;
            const std::string piece = InitDataStr.substr(from, std::min<size_t>(936 - start, 230));
            text += lineLength < 936 ? "'+'" : "' \r\n" + std::string(16, ' ') + "+'";
            text += piece;
            from += piece.size();
            lineLength = start + piece.size();
        }
    }
    if (useCreateByStr) text += "',True);";
    return text;
}
