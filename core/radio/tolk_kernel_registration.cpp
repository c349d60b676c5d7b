/*
 * Matches a heard ID to a device of the project's element list, creates the device when there is
 * none, and updates its list membership, route, base memory and signal data from the message.
 * NewIDProcess drives this with FindHeardDevice and TakeDeviceReport, and the element list takes
 * ownership of a new device. The look-ups return null when there is no project list. The
 * retranslation functions at the end are pure bit conversions.
 */
#include <algorithm>

#include "core/model/device_registry_port.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/model/route_ids.h"
#include "core/radio/tolk_kernel.h"

// Devices heard on the radio or entered by hand enter the project here; the kernel's
// look-ups in the project's element list and the retranslation IDs.

namespace {

// Covers the fifteen bits below kRemoved, so a removed device never matches this mask and
// FindHeardDevice has to test for it separately.
constexpr int32_t kAllLists = 0x7FFF;
constexpr int32_t kRemoved = 0x8000;
constexpr int32_t kSearchAndListen = 0x700;
constexpr int32_t kListenList = 0x100;
constexpr int32_t kSearchList = 0x200;
constexpr int32_t kDeviceReport = 0x85;
// Lies within 0 to 15, so a removed device heard this way returns to the search list, not the
// listen list.
constexpr int32_t kWithoutMessage = 13;
constexpr size_t kReportBaseSize = 32;
constexpr int kLongReport = 18;

// A device of the project (removed ones included) whose IDs contain AID.
TTOLKElement* FindHeardDevice(int32_t AID) {
    TTOLKElements* list = ProjectElements();
    if (!list || AID <= 0) return nullptr;
    for (TTOLKElement* e = list->FirstElement(); e; e = e->Dalsi.get()) {
        const bool listed = (e->Platny && (e->ArrayIdent & kAllLists) != 0) || (e->ArrayIdent & kRemoved) != 0;
        // Computed in 64 bits so the difference cannot overflow. A device with ID 0x100 and IDNum
        // 4 owns 0x100 to 0x103; an IDNum of 0 still counts as one ID.
        const int64_t offset = static_cast<int64_t>(AID) - e->ID;
        if (listed && offset >= 0 && offset < std::max<int32_t>(e->IDNum, 1)) return e;
    }
    return nullptr;
}

// One byte is refreshed for any device with a full-size base. The rest is copied only for devices
// in the lists of kSearchAndListen, so a report does not overwrite the base data of other project
// devices.
void TakeDeviceReport(TTOLKElement& dev, const TTOLKMessage& msg) {
    std::vector<uint8_t>& base = dev.MemBase.Mem;
    if (base.size() >= kReportBaseSize) base[26] = msg.MsgData[9];
    if ((dev.ArrayIdent & kSearchAndListen) == 0) return;
    // MsgData[0] is the index of the last byte, and the copies below read up to index 18. On the
    // other side they write up to base[31], which the size check covers.
    if (base.size() >= kReportBaseSize && msg.MsgData[0] >= kLongReport) {
        std::copy_n(msg.MsgData.begin() + 7, 8, base.begin() + 24);
        std::copy_n(msg.MsgData.begin() + 15, 4, base.begin() + 13);
        dev.GetFWParams(true);
        dev.TreeCacheUpdate(-1);
    }
}

}  // namespace

TTOLKElement* TTOLKKernel::NewIDProcess(TRF868SnifferKernel* /*Sender*/, int32_t AID, int32_t /*ARSSI*/,
                                        const TTOLKMessage* AMsg, int32_t AMsgType) {
    if (!IdIsRFSysCompatible(AID)) return nullptr;
    // Bits 18 to 23 of the ID. For 0x38 (IDs 0xE00000 to 0xE3FFFF) and 0x3B the message is
    // dropped, so such a device is found or created but gets no report, route or signal data.
    const int32_t family = (AID >> 18) & 0x3F;
    if (family == 0x38 || family == 0x3B) {
        AMsg = nullptr;
        AMsgType = kWithoutMessage;
    }
    TTOLKElement* dev = FindHeardDevice(AID);
    // Must come before the report is taken: the new list bits are what let TakeDeviceReport accept
    // the whole report from a returning device.
    if (dev && (dev->ArrayIdent & kRemoved) != 0) {
        // A device removed from the project and heard again returns to the search lists.
        dev->ArrayIdent = (AMsgType >= 0 && AMsgType <= 15) ? kSearchList : kListenList;
        dev->Platny = true;
        dev->ZmenaZobrazeni = true;
    }
    if (!dev) {
        TTOLKElements* list = ProjectElements();
        if (!list) return nullptr;
        const IDeviceRegistryPort& registry = Ctx().deviceRegistryPort();
        std::unique_ptr<TTOLKElement> made = AMsg ? registry.NewElementFromSDR(AID, *AMsg) : registry.NewElement(AID, 0);
        if (!made) return nullptr;
        // The list owns the element from here on, and only the pointer it returns may be used.
        dev = list->Add(std::move(made));
        if (!dev) return nullptr;
        dev->ZmenaZobrazeni = true;
    }
    if (!AMsg) return dev;
    if (AMsgType == kDeviceReport) {
        TakeDeviceReport(*dev, *AMsg);
        if ((dev->ArrayIdent & kSearchAndListen) != 0) {
            // The reply comes back over the search's whole route, which may run through the
            // device itself (a repeater of that route): the device keeps the hops before it.
            if (AMsg->RouteState >= 0xC0) dev->RID = AMsg->RID.RouteTo(AID).RouteTo(dev->ID);
            else dev->RID.Clear();
        }
        dev->RssiAdd(AMsg);
    } else if (AMsgType >= 0 && AMsgType <= 14) {
        dev->RssiAdd(AMsg);
    }
    return dev;
}

void TTOLKKernel::ArrayClear(TTOLKElement*& APrvniPrvek, TACType acType) {
    TTOLKElements* list = ProjectElements();
    if (!list || !APrvniPrvek) return;
    // The head moves to the first device that stays.
    TTOLKElement* before = APrvniPrvek->Predchozi;
    // The predecessor is fetched first because the head itself may be gone after this call.
    // Without a predecessor, the list's own first element becomes the head.
    list->ArrayClear(APrvniPrvek, acType);
    APrvniPrvek = before ? before->Dalsi.get() : list->FirstElement();
}

TTOLKElement* TTOLKKernel::PrvniPrvek() const {
    const TTOLKElements* list = ProjectElements();
    return list ? list->FirstElement() : nullptr;
}

TTOLKObject* TTOLKKernel::HledejID(int32_t AID) const {
    const TTOLKElements* list = ProjectElements();
    return list ? list->SearchID(AID, kAllLists) : nullptr;
}

TTOLKElement* TTOLKKernel::HledejElementID(int32_t AID) const {
    const TTOLKElements* list = ProjectElements();
    return list ? list->SearchElementID(AID, kAllLists, true) : nullptr;
}

bool TTOLKKernel::ShodaID(int32_t AID, int32_t BID) { return TTOLKElements::CompareID(AID, BID); }

std::string TTOLKKernel::IDToStr(int32_t AID) { return IntToHexStrAnsi(static_cast<uint32_t>(AID), 6); }

// Completes a retranslation ID from the device ID. Both bits of 0x420000 must be set, otherwise
// the result is 0, and an ID with nonzero low 16 bits is returned unchanged. For set 0x420000 and
// device 0x0B1234, the low byte gives 0x3400, bits 16 to 18 give 0x60 and bits 19 to 20 give kind
// 0x0A: 0x42346A.
int32_t TTOLKKernel::GetRetrID(int32_t ARetrSet, int32_t ADeviceID) {
    if ((ARetrSet & 0x420000) != 0x420000) return 0;
    if ((ARetrSet & 0xFFFF) != 0) return ARetrSet;
    const int32_t bits1920 = (ADeviceID >> 19) & 0x03;
    const int32_t kind = bits1920 == 0 ? 0x01 : bits1920 == 1 ? 0x0A : 0x14;
    return ARetrSet | ((ADeviceID & 0xFF) << 8) | ((ADeviceID >> 11) & 0xE0) | kind;
}

// Bits 16 and 17 choose the form, and bits 3 and 4 the suffix, which matches the kinds GetRetrID
// sets. 0x42346A reads "RT2 0x3460 [1]".
std::string TTOLKKernel::GetRetrIDText(int32_t ARetrID) {
    static const char* const kSuffix[] = {" [0]", " [1]", " [2]", " [-]"};
    const char* suffix = kSuffix[(ARetrID >> 3) & 0x03];
    switch ((ARetrID >> 16) & 0x03) {
    case 2:
        return "RT2 0x" + IntToHexStrAnsi(static_cast<uint32_t>(ARetrID & 0xFFE0), 4) + suffix;
    case 1:
        return "RT1 0x" + IntToHexStrAnsi(static_cast<uint32_t>(ARetrID & 0xE0), 2) + suffix;
    case 3:
        return "RT3 xxxxxxx";
    default:
        return "-";
    }
}
