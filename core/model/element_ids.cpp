/*
 * Answers questions about an element's ID: whether it sits on its base, whether another ID or
 * object is of a compatible type, and how it reads as text. Both compatibility tests come down to
 * one masked comparison of full IDs. The text form can also name the counterpart of a virtual or
 * real element, for which it asks the project's list through the program context.
 */
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"

namespace {

std::string Hex6(int32_t v) { return IntToHexStrAnsi(static_cast<uint32_t>(v), 6); }

}  // namespace

bool TTOLKElement::CheckBaseID(bool reWriteID) {
    const int32_t base = BaseID(ID, IDNum);
    if (ID == base) return false;
    if (reWriteID) {
        ID = base;
        // Called after the assignment, so it works with the rewritten ID.
        CheckObjectCount(false, false, false);
    }
    return true;
}

bool TTOLKElement::IsFCCompatible(int32_t compareID, bool bSameID) const {
    const int32_t c = ConvertVirtualIDtoFull(compareID);
    const int32_t own = IDwithFC();
    if (c == own) return bSameID;
    // A set bit in d is a bit that differs, and the mask picks the bits that must agree. For type
    // byte 0x98 the mask 0xBF0000 leaves out 0x400000, so 0x98 and 0xD8 match; 0xB0 with 0xB8 and
    // 0xE0 with 0xE1 pair up the same way.
    const int32_t d = own ^ c;
    switch ((own >> 16) & 0xFF) {
    case 0x98:
    case 0x9A:
    case 0xD8:
    case 0xDA: return (d & 0xBF0000) == 0;
    case 0x9E:
    case 0x9F:
        if (own & 0x1000) return (d & 0xFE9000) == 0;
        return (d & 0xFFF000) == 0;
    case 0xB0:
    case 0xB8: return (d & 0xF70000) == 0;
    case 0xE0:
    case 0xE1: return (d & 0xFE0000) == 0;
    default: return (d & 0xFF0000) == 0;
    }
}

bool TTOLKElement::IsFCCompatibleE(const TEIOClass* compareClass, bool bSameID) const {
    if (!compareClass) return false;
    if (compareClass->EIOValue == eioElement)
        return IsFCCompatible(static_cast<const TTOLKElement*>(compareClass)->ID, bSameID);
    if (compareClass->EIOValue == eioObject) {
        const TTOLKElement* parent = static_cast<const TTOLKObject*>(compareClass)->Parent;
        return parent && IsFCCompatible(parent->ID, bSameID);
    }
    return false;
}

std::string TTOLKElement::IDhexStr(int32_t aMode) const {
    std::string s = (aMode & 1) && ID > 0 ? Hex6(ID) : std::string();
    if (aMode <= 1) return s;
    auto* self = const_cast<TTOLKElement*>(this);
    const bool isVirtual = IsVirtualDevice();
    if (isVirtual && (aMode & 2)) {
        const std::string real = self->RealIDStr();
        if (!real.empty()) {
            s += "  (>>" + real + ")";
            // Once a counterpart's ID has been appended, the device name asked for by 0x10 is left
            // out.
            aMode &= ~0x10;
        }
    }
    if (!isVirtual && (aMode & 0xC)) {
        TTOLKElements* list = Ctx().deviceServicesPort().ProjectElements();
        const TTOLKElement* v = list ? list->SearchVirtualByRealID(ID, false) : nullptr;
        if (v && (((aMode & 8) && IsInArray(laSearch)) || ((aMode & 4) && IsInArray(laProject)))) {
            s += " (<<" + Hex6(v->ID);
            if (!v->TreeCacheGetText().empty()) s += "=" + v->TreeCacheGetText();
            s += ")";
            aMode &= ~0x10;
        }
    }
    if (aMode & 0x10) {
        const std::string name = Ctx().deviceServicesPort().DeviceNameOf(ID);
        if (!name.empty()) s += "  (=" + name + ")";
    }
    return s;
}
