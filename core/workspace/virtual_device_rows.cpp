/*
 * Splits the dialog's filter text into a type filter, a name and a real ID, and picks and
 * describes the registry rows a type list offers. The filter object keeps state between reads,
 * whereas the row functions work only from what they are passed and the registry. One factory test
 * serves both the selection and the "!" mark of an entry, so the two agree.
 */
#include "core/workspace/virtual_device_rows.h"

#include "core/app/init_element.h"
#include "core/app/utf16_text_cut.h"
#include "core/model/hex_texts.h"
#include "core/model/mode_flags.h"

namespace {

std::string Hex(uint32_t value, int digits) { return IntToHexStrAnsi(value, digits); }

bool BothHaveBit15(const TTOLKInitElement& row) { return (row.IDMask & 0x8000) != 0 && (row.IDbits & 0x8000) != 0; }

}  // namespace

int32_t RealIDFromTypeFilter(const std::string& typeFilter) {
    if (typeFilter.size() < 7 || (typeFilter[0] != '#' && typeFilter[0] != ' ')) return 0;
    int32_t id = 0;
    // Positions count from 1, so 2 to 7 are the six digits after the leading character; "#051234"
    // gives 0x051234, and text after them is ignored.
    for (int pos = 2; pos <= 7; ++pos) {
        uint8_t nibble = 0;
        if (!HexCharToNibble(typeFilter, nibble, pos)) return 0;
        id = id << 4 | nibble;
    }
    // Bits 16 to 23 are the family: "#031234" has family 3 and gives 0.
    return ((id >> 16) & 0xFF) < 0x04 ? 0 : id;
}

bool TVirtualDeviceFilter::Read(const std::string& text) {
    const size_t eq = text.find('=');
    // Only the first "=" separates: "abc==" gives the filter "abc" and the name "=".
    const std::string typeFilter = text.substr(0, eq);
    devicePresetNameStr = eq == std::string::npos ? std::string() : CutToChars(text.substr(eq + 1), kMaxNameChars);
    // The name part is already updated here, but an ID used up by a Create stays used up while
    // only the name is edited.
    if (typeFilter == deviceTypeFilterStr) return false;
    deviceTypeFilterStr = typeFilter;
    // A real ID no longer in the text is not given to a device the user did not ask it for.
    deviceRealIDfromFilter = RealIDFromTypeFilter(typeFilter);
    return true;
}

void TVirtualDeviceFilter::OfferRealIDAgain() { deviceRealIDfromFilter = RealIDFromTypeFilter(deviceTypeFilterStr); }

bool IsFactoryRow(const TTOLKInitElement& row) {
    // The empty test comes first because front() needs at least one character; a row without a
    // description can still be a factory row.
    return !row.InitDataStr.empty() && (row.Description.empty() || row.Description.front() != '?');
}

bool VirtualDeviceRowOffered(const TTOLKInitElement& row, const TVirtualDeviceOffer& offer) {
    if (!FeatureMaskTest(row.VirtualAvailable)) return false;
    if (offer.classFilter != 0 && row.ElementClassType != offer.classFilter) return false;
    if (offer.factoryOnly && !IsFactoryRow(row)) return false;
    if (BothHaveBit15(row)) return false;
    // 255 skips the test altogether, so a row whose group has no bits set is offered only with
    // that value.
    if (offer.groupFilter != 255 && (TTOLKInitElement::GetTypeNameGroup(row.ElementClassType) & offer.groupFilter) == 0)
        return false;
    if (!offer.typeFilter.empty() && row.CheckFilterStr(offer.typeFilter) <= 0) return false;
    return true;
}

std::vector<TTOLKInitElement*> OfferedVirtualRows(const TVirtualDeviceOffer& offer) {
    std::vector<TTOLKInitElement*> rows;
    for (TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get())
        if (VirtualDeviceRowOffered(*row, offer)) rows.push_back(row);
    return rows;
}

std::string VirtualDeviceEntryText(const TTOLKInitElement& row, bool debugID) {
    std::string text = IsFactoryRow(row) ? std::string() : "!";
    text += row.GetTypeNameStr();
    // Template 3 without a description adds "\r>> P3".
    if (row.Template != 0)
        text += row.Description.empty() ? "\r>> P" + std::to_string(row.Template) : "\r>> " + row.Description;
    if (debugID) text += "\r (" + Hex(static_cast<uint32_t>(row.IDbits), 6) + ")";
    return text;
}

std::string InitRowInfoCaption(const TTOLKInitElement& row) { return "Popis vzoru :" + row.GetTypeNameStr(); }

std::vector<std::string> InitRowMemoLines(const TTOLKInitElement& row) {
    return {
        row.TypeName + " - " + row.Description,
        "ECT:" + std::to_string(row.ElementClassType) + "   IDmask/IDbits: 0x" +
            Hex(static_cast<uint32_t>(row.IDMask), 6) + "/0x" + Hex(static_cast<uint32_t>(row.IDbits), 6) +
            "   IDNum/ObjNum/CMDIMode: " + std::to_string(row.IDNum) + "/" + std::to_string(row.ObjNum) + "/" +
            std::to_string(row.CMDIMode),
        "Template,Variant,Version,Build: 0x" + Hex(row.TempVarVerBuild(), 8) + "   MinVer/MaxVer: 0x" +
            Hex(row.minVarVerBuild, 6) + "/0x" + Hex(row.maxVarVerBuild, 6),
        "InitData:",
        row.InitDataStr,
    };
}
