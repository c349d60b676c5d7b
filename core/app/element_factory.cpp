/*
 * Creates device elements from a plain ID, a radio message, a project file node or as virtual
 * devices. Each of these entry points lets SetInitParam find the registry row and construct the
 * class that kClassTable holds for its class type. InitElement then applies the row's settings,
 * and data from the message or project file is written after it so that it replaces those
 * defaults. The finished element belongs to the caller, and null means that none could be made.
 * CreateByID serves the registry itself, adding a row from a built-in table of ID families.
 */
#include "core/app/element_factory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>

#include <pugixml.hpp>

#include "core/app/init_element.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/element_relay_design.h"
#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/element_roll_design.h"
#include "core/devices/actors/element_rpulse.h"
#include "core/devices/actors/element_valve.h"
#include "core/devices/datanode/element_datix.h"
#include "core/devices/datanode/element_fervo.h"
#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "core/devices/lightreg/element_luvo.h"
#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/transmitters/element_biko.h"
#include "core/devices/transmitters/element_button4.h"
#include "core/devices/transmitters/element_co2_temp_rh.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/devices/transmitters/element_drena.h"
#include "core/devices/transmitters/element_dyad.h"
#include "core/devices/transmitters/element_dyad_acc.h"
#include "core/devices/transmitters/element_glazo_rf.h"
#include "core/devices/transmitters/element_grolo.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/element_pyxo.h"
#include "core/devices/transmitters/element_remo4x8.h"
#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/element_temp_rh.h"
#include "core/devices/transmitters/element_tkbd.h"
#include "core/devices/transmitters/element_uni_sens.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/init_data.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/radio_message.h"
#include "core/model/text_helpers.h"

namespace {

// Gives the constructors one common function signature, so the table can be constexpr. A class
// listed there must be constructible from a language document and a class type; the real type is
// set later by CreateElementByInit.
template <class T>
std::unique_ptr<TTOLKElement> Make(const LanguageDocument* AlngSoubor) {
    return std::make_unique<T>(AlngSoubor, ectUnknown);
}

// The element class of each class type, indexed by the class type.
constexpr std::array<TElementClassCreator, kElementClassTypeCount> kClassTable = {
    Make<TTOLKElement>,  // ectUnknown
    Make<TTOLKElement>,  // ectElement
    Make<TTOLKElementUniSens>,  // ectUniSens
    Make<TTOLKElementButton4>,  // ectButton4
    Make<TTOLKElementRemo4x8>,  // ectRemo4x8
    Make<TTOLKElementGlazoRF>,  // ectGlazoRF
    Make<TTOLKElementTKBD>,  // ectTKBD
    Make<TTOLKElementBiko>,  // ectBiko
    Make<TTOLKElementDyad>,  // ectDyad
    Make<TTOLKElementPyxo>,  // ectPyxo
    Make<TTOLKElementTempRH>,  // ectTempRH
    Make<TTOLKElementDrena>,  // ectDrena
    Make<TTOLKElementTANALOG>,  // ectTAnalog
    Make<TTOLKElementCounter>,  // ectTCnt
    Make<TTOLKElementCO2TempRH>,  // ectCO2TempRh
    Make<TTOLKElementRelay8>,  // ectRelay8
    Make<TTOLKElementRelayDesign>,  // ectRelayDesign
    Make<TTOLKElementRPulse>,  // ectRPulse
    Make<TTOLKElementRoll6>,  // ectRoll6
    Make<TTOLKElementRollDesign>,  // ectRollDesign
    Make<TTOLKElementDimm1>,  // ectDimm1
    Make<TTOLKElementValve>,  // ectValve
    Make<TTOLKElementLuvo>,  // ectLuvo
    Make<TTOLKElementLuvo2>,  // ectLuvo2
    Make<TTOLKElementPCB>,  // ectPCB
    Make<TTOLKElementDyadAcc>,  // ectDyadAcc
    Make<TTOLKElementSbcgate>,  // ectSbcgate
    Make<TTOLKElementGrolo>,  // ectGrolo
    Make<TTOLKElementDatix>,  // ectDatix
    Make<TTOLKElementFervo>,  // ectFervo
    Make<TTOLKElementQuvex>,  // ectQuvex
    Make<TTOLKElementOctin>,  // ectOctin
};

// List markers of how a device came into being.
constexpr int32_t kMadeForID = 1024;
constexpr int32_t kMadeFromFirmwareReply = 256;
constexpr int32_t kMadeFromMessage = 512;
constexpr int32_t kMadeFromProjectFile = 15;
constexpr int32_t kMadeVirtual = 1;

// The reply that carries a device's firmware data.
constexpr uint8_t kFirmwareReplyType = 133;

// Spreads the low three bytes of the word over base bytes 13 to 15, highest first: 0x010203
// becomes 1, 2, 3. The top byte is dropped, and a base memory too short for them is left as it is.
void SetVersionBytes(TTOLKElement& element, uint32_t word) {
    std::vector<uint8_t>& base = element.MemBase.Mem;
    if (base.size() < 16) return;
    base[13] = static_cast<uint8_t>(word >> 16);
    base[14] = static_cast<uint8_t>(word >> 8);
    base[15] = static_cast<uint8_t>(word);
}

// Whether any ID of the block that starts at id is taken by an element of the open project.
bool IdTaken(int32_t id) {
    const TTOLKElements* project = Ctx().deviceServicesPort().ProjectElements();
    // Without an open project no ID counts as taken.
    return project && project->SearchElementID(id, 0x7FFF, false) != nullptr;
}

// One row of the family table: bits and mask form the ID filter, the rest are the settings
// CreateByID packs into the registry text. An empty entry has class type 0, which is ectUnknown
// and means "no row".
struct FallbackEntry {
    uint8_t classType;
    int32_t bits;
    int32_t mask;
    uint8_t cmdiMode;
    uint8_t idNum;
    uint8_t objNum;
};

// The fallback row of an ID whose family has one; classType 0 when it has none.
FallbackEntry FallbackFor(int32_t id) {
    const int32_t family = (id >> 16) & 0xFF;
    const int32_t own = family << 16;
    // The family plus the next four ID bits, for families that are split further: ID 0x9E4123 has
    // family 0x9E and sub 0x9E4.
    const int32_t sub = (id >> 12) & 0xFFF;
    switch (family) {
    case 0x14: return {ectSbcgate, 0x140000, 0xFF8000, 3, 16, 3};
    case 0x1C:
        // Only subs whose last digit is 0, 4, 8 or C have a row; 0x1C4 gives bits 0x1C4000, while
        // 0x1C5 gives none.
        if ((sub & 0x3) != 0) return {};
        return {ectQuvex, 0x1C0000 | (sub & 0xF) << 12, 0xFFF000, 0, 1, 2};
    case 0x20: case 0x26: case 0x2E: case 0x2F: case 0xBC: return {ectRelay8, own, 0xFF0000, 0, 1, 2};
    case 0x21: case 0x22: return {ectRelay8, own, 0xFF0000, 0, 1, 8};
    case 0x23: case 0xA1: case 0xA2: return {ectRelay8, own, 0xFF0000, 0, 1, 1};
    case 0x27: return {ectRelay8, own, 0xFF0000, 0, 1, 4};
    case 0x24: return {ectRoll6, own, 0xFF0000, 0, 1, 1};
    case 0x3C: return {ectRoll6, own, 0xFF0000, 0, 1, 4};
    case 0x28: case 0x29: return {ectDimm1, own, 0xFF0000, 0, 1, 4};
    case 0x2A: case 0x2B: case 0x2D: case 0x3E: return {ectDimm1, own, 0xFF0000, 0, 1, 1};
    case 0x38: return {ectDimm1, own, 0xFF0000, 0, 1, 2};
    case 0x39: return {ectDimm1, own, 0xFF0000, 0, 1, 3};
    case 0x3A: return {ectDimm1, own, 0xFF0000, 0, 1, 5};
    case 0x2C: return {ectRPulse, own, 0xFF0000, 0, 1, 1};
    case 0x30: case 0x31: return {ectRelayDesign, own, 0xFF0000, 0, 1, 1};
    case 0x34: case 0x35: return {ectRollDesign, own, 0xFF0000, 0, 1, 1};
    case 0x3D: return {ectValve, own, 0xFF0000, 0, 1, 1};
    case 0x84: case 0x85: return {ectDyad, own, 0xFF0000, 0, 2, 4};
    case 0x8C: return {ectTAnalog, own, 0xFF0000, 0, 4, 4};
    case 0x94: case 0x95: case 0x96: case 0x97: return {ectLuvo, own, 0xFF8000, 0, 3, 3};
    // The mask leaves out the two bits in which these four families differ, so a single filter
    // covers them: 0x9A, 0xD8 and 0xDA masked with 0xBD all give 0x98.
    case 0x98: case 0x9A: case 0xD8: case 0xDA: return {ectLuvo2, 0x980000, 0xBD8000, 0, 6, 6};
    case 0x99: case 0x9B: case 0x9C: case 0x9D: return {ectLuvo2, own, 0xFF8000, 0, 6, 6};
    case 0x9E: case 0x9F:
        if (sub == 0x9E0) return {ectLuvo2, 0x9E0000, 0xFFF000, 0, 6, 7};
        if (sub == 0x9E4) return {ectLuvo2, 0x9E4000, 0xFFF000, 0, 6, 7};
        // Ignores three bits of sub, so 0x9E1, 0x9E3, 0x9E5, 0x9E7 and the same endings under 0x9F
        // share this row; the mask in the row ignores the same bits.
        if ((sub & 0xFE9) == 0x9E1) return {ectLuvo2, 0x9E1000, 0xFE9000, 0, 4, 4};
        return {};
    case 0xD4: return {ectLuvo2, own, 0xFF8000, 0, 4, 4};
    case 0xDB: return {ectLuvo2, own, 0xFF8000, 0, 2, 2};
    case 0xAC: return {ectDyadAcc, own, 0xFF0000, 0, 2, 2};
    case 0xAE: return {ectDatix, own, 0xFF8000, 0, 4, 6};
    case 0xBD: return {ectDatix, own, 0xFF8000, 0, 1, 2};
    case 0xE0: case 0xE1: return {ectPCB, 0xE00000, 0xFF0000, 3, 16, 3};
    case 0xFE: return {ectUniSens, own, 0xFF0000, 3, 1, 1};
    default: return {};
    }
}

}  // namespace

TElementClassCreator ElementClassOf(int32_t nElementClassType) {
    // A class type outside the table falls back to the base class, so callers always get a creator
    // they can call.
    if (nElementClassType < 0 || nElementClassType >= kElementClassTypeCount) return Make<TTOLKElement>;
    return kClassTable[static_cast<size_t>(nElementClassType)];
}

// Clears the results of an earlier use before searching, so a reused parameter carries nothing
// over. Without autoSearch the class type stays ectUnknown, and autoCreate then makes nothing.
TTOLKInitElement* TTOLKInitElement::SetInitParam(TTOLKInitParam& InitParam, int32_t nID, uint32_t nTempVarVerBuild,
                                                 bool autoSearch, bool autoCreate) {
    InitParam.ID = nID;
    InitParam.TempVarVerBuild = nTempVarVerBuild;
    InitParam.ElementClassType = ectUnknown;
    InitParam.InitClass = nullptr;
    InitParam.Element.reset();
    if (autoSearch) SearchInit(InitParam, true);
    if (autoCreate && InitParam.ElementClassType != ectUnknown) InitParam.Element = CreateElement(InitParam);
    return InitParam.InitClass;
}

std::unique_ptr<TTOLKElement> TTOLKInitElement::CreateElement(TTOLKInitParam& InitParam) {
    // An ID foreign to this radio system gives no element, even when a row was found for it.
    if (!IdIsRFSysCompatible(InitParam.ID)) return nullptr;
    std::unique_ptr<TTOLKElement> element = CreateElementByInit(InitParam.ElementClassType, InitParam.InitClass);
    if (!element) return nullptr;
    element->ID = InitParam.ID;
    // Written before InitElement runs, which puts in the row's version only where these bytes are
    // all zero.
    SetVersionBytes(*element, InitParam.TempVarVerBuild);
    return element;
}

std::unique_ptr<TTOLKElement> TTOLKInitElement::CreateElementByInit(int32_t nECT, const TTOLKInitElement* nInit) {
    // A given class type wins over the row's; the row is asked only for ectUnknown. With neither
    // known, the result is a plain base element.
    const int32_t classType = nECT == ectUnknown && nInit ? nInit->ElementClassType : nECT;
    try {
        // The class type is the factory's assignment, never the constructor's.
        std::unique_ptr<TTOLKElement> element = ElementClassOf(classType)(nullptr);
        element->ElementClassType = classType;
        return element;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Applies this registry row to a new element; nArrayIdent is one of the kMade markers. It
// overwrites the counts and base bytes 24 and 25, so data read from a device or a project must be
// written after it. The result is 0 in every case, also for a null element.
int32_t TTOLKInitElement::InitElement(TTOLKElement* Prvek, int32_t nArrayIdent) const {
    if (!Prvek) return 0;
    std::vector<uint8_t>& base = Prvek->MemBase.Mem;
    // Three zero bytes mean that no version came with the device, so the row's own is used; a
    // version such as 1, 2, 3 set by CreateElement stays.
    if (base.size() >= 16 && base[13] == 0 && base[14] == 0 && base[15] == 0) SetVersionBytes(*Prvek, VarVerBuild);
    Prvek->CMDIMode = CMDIMode;
    Prvek->IDNum = IDNum;
    Prvek->ObjNum = ObjNum;
    if (base.size() >= 26) {
        // The base memory carries the counts as well and must agree with IDNum and ObjNum.
        base[24] = IDNum;
        base[25] = ObjNum;
    }
    Prvek->CheckBaseID(true);
    Prvek->CheckObjectCount(true, true, true);
    {
        // The inner block ends the life of data, which works on Prvek, before the element is
        // marked as finished below.
        TTOLKInitData data({}, Prvek);
        data.WriteToElement(initRecords_.Records(InitDataStr), kInitWriteNoLinks);
    }
    Prvek->ArrayIdent = nArrayIdent;
    Prvek->Platny = true;
    Prvek->CheckAdvanceFnc(1, 0);
    return 0;
}

// Null when the search finds no class type, the ID is foreign to the radio system or the
// constructor fails.
std::unique_ptr<TTOLKElement> TTOLKInitElement::NewElement(int32_t nID, uint32_t nTempVarVerBuild) {
    TTOLKInitParam param;
    SetInitParam(param, nID, nTempVarVerBuild, true, true);
    if (param.Element && param.InitClass) param.InitClass->InitElement(param.Element.get(), kMadeForID);
    // The move must be written out: Element is a member of a local object, and returning a member
    // does not move it by itself.
    return std::move(param.Element);
}

// Accepts two kinds of message: a firmware reply, which brings version and base data of its own,
// and the types up to 14, which give only the ID, so version and settings come from the row. Any
// other type gives null.
std::unique_ptr<TTOLKElement> TTOLKInitElement::NewElementFromSDR(int32_t nID, const TTOLKMessage& AMsg) {
    const std::array<uint8_t, 51>& data = AMsg.MsgData;
    TTOLKInitParam param;
    if (AMsg.MsgType == kFirmwareReplyType) {
        // An nID of 0 means "take the sender's ID from the message"; this holds for firmware
        // replies only.
        const int32_t id = nID != 0 ? nID : AMsg.DevID;
        // The version bytes count only if data[0] is at least 18. Bytes 1, 2, 3 give 0x010203; a
        // shorter reply gives 0, and InitElement then falls back to the row's version.
        const uint32_t word = data[0] >= 18 ? static_cast<uint32_t>(data[15] << 16 | data[16] << 8 | data[17]) : 0;
        SetInitParam(param, id, word, true, true);
        if (param.Element && param.InitClass) {
            param.InitClass->InitElement(param.Element.get(), kMadeFromFirmwareReply);
            std::vector<uint8_t>& base = param.Element->MemBase.Mem;
            if (base.size() >= 32) {
                // Has to follow InitElement, which has just put the row's counts into bytes 24 and
                // 25; the device's own eight bytes replace them. They end at byte 31, hence the
                // size test of 32.
                std::copy(data.begin() + 7, data.begin() + 15, base.begin() + 24);
                // The same limit as for the version word above; this copies one byte more, filling
                // base bytes 13 to 16.
                if (data[0] > 17) std::copy(data.begin() + 15, data.begin() + 19, base.begin() + 13);
            }
        }
    } else if (AMsg.MsgType <= 14) {
        SetInitParam(param, nID, 0, true, true);
        if (param.Element && param.InitClass) param.InitClass->InitElement(param.Element.get(), kMadeFromMessage);
    } else {
        return nullptr;
    }
    if (param.Element) {
        // Done last, when the base memory already holds what the device itself reported.
        param.Element->RssiAdd(&AMsg);
        param.Element->GetFWParams(true);
        param.Element->TreeCacheUpdate(-1);
    }
    return std::move(param.Element);
}

std::unique_ptr<TTOLKElement> TTOLKInitElement::NewElementFromXml(int32_t nID, const pugi::xml_node& ElementNode,
                                                                  int32_t XmlDataFormat,
                                                                  const TElementXmlReader& reader) {
    if (!ElementNode) return nullptr;
    uint32_t word = 0;
    for (const pugi::xml_node node : ElementNode.child("Mem00").children("MemData")) {
        // A node without a Block attribute reads as -1 and is skipped; the loop stops after the
        // first block 0.
        if (node.attribute("Block").as_int(-1) != 0) continue;
        // Characters 27 to 32 hold the hexadecimal of base bytes 13, 14 and 15; only they are
        // looked at, not the whole memory text.
        const char* text = node.text().get();
        // Ensures that the six characters copied below exist without measuring the whole text.
        if (strnlen(text, 32) == 32) {
            // The "$" marks hexadecimal and the zeros fill the unused top byte: characters
            // "010203" become "$00010203", the word 0x010203.
            std::array<char, 9> digits{'$', '0', '0'};
            std::copy_n(text + 26, 6, digits.begin() + 3);
            word = static_cast<uint32_t>(StrToIntDefHash(std::string_view(digits.data(), digits.size()), 0));
        }
        break;
    }
    TTOLKInitParam param;
    SetInitParam(param, nID, word, true, true);
    // Without a row there are no settings to apply, so whatever was made, possibly null, goes back
    // without reading the node.
    if (!param.Element || !param.InitClass) return std::move(param.Element);
    param.InitClass->InitElement(param.Element.get(), kMadeFromProjectFile);
    // Runs after InitElement so that the saved values replace the row's defaults, and before
    // GetFWParams so that it sees them. The reader may be empty.
    if (reader) reader(*param.Element, ElementNode, XmlDataFormat);
    param.Element->GetFWParams(true);
    param.Element->TreeCacheUpdateTextsLater();
    return std::move(param.Element);
}

std::unique_ptr<TTOLKElement> TTOLKInitElement::NewElementVirtual(int32_t nID, uint32_t nTempVarVerBuild, int32_t nVI) {
    TTOLKInitParam param;
    // Clears bit 15 and the top four bits so that the registry is searched with the plain ID:
    // 0x20A123 becomes 0x202123. The conversion to a virtual ID follows only once the element
    // exists.
    SetInitParam(param, nID & ~0xF0008000, nTempVarVerBuild, true, true);
    if (!param.Element || !param.InitClass) return nullptr;
    TTOLKElement& element = *param.Element;
    element.ID = TTOLKElement::ConvertIDtoVirtual(element.ID);
    const int32_t step = param.InitClass->GetIDStep();
    // A negative nVI asks for a free place, while 0 or more is taken as given, without asking
    // whether the ID is in use.
    if (nVI < 0) {
        // The first free place of the block, counted from the device's own ID; a full block
        // gives no device rather than a second device on an ID that is taken.
        do {
            // From -1 the first place tried is 0. With step 4 and places 0 and 1 taken, the loop
            // stops at 2 and the ID grows by 8; place 63 is the last one tried.
            ++nVI;
        } while (nVI * step < 256 && IdTaken(element.ID + nVI * step));
        // The loop also ends when the block is used up, so the limit is tested again before nVI is
        // used.
        if (nVI * step >= 256) {
            LngMsgBox(IntToHexStrAnsi(static_cast<uint32_t>(element.ID), 6), "Messages/NoFreeVirtualID",
                      "Messages/NoFreeVirtualIDTitle", MB_OK | MB_ICONWARNING);
            return nullptr;
        }
    }
    // The ID must be final before InitElement, whose checks work on the element as it stands.
    element.ID += nVI * step;
    param.InitClass->InitElement(&element, kMadeVirtual);
    element.GetFWParams(true);
    element.CheckAdvanceFnc(4, 0);
    element.TreeCacheUpdate(-1);
    return std::move(param.Element);
}

TTOLKInitElement* TTOLKInitElement::CreateByID(int32_t ID, uint32_t TempVarVerBuild, bool /*bAddToArray*/) {
    const FallbackEntry entry = FallbackFor(ID);
    // Leaves the registry untouched when the ID's family has no row.
    if (entry.classType == ectUnknown) return nullptr;
    const int32_t family = (ID >> 16) & 0xFF;
    // Packs mode, ID count and object count from the top byte down: 3, 16 and 3 give 0x03100300.
    const uint32_t counts = static_cast<uint32_t>(entry.cmdiMode) << 24 | entry.idNum << 16 | entry.objNum << 8;
    const auto hex = [](uint32_t value, int digits) { return IntToHexStrAnsi(value, digits); };
    // Builds a row in the registry's text form, the mask before the bits. For family 0x21 and
    // version word 0, the class name is followed by $FF0000, $210000, $00000000, x, x, $00010800,
    // -, * and the quoted name ?FC21.
    const std::string text = ElementClassTypeToStr(entry.classType, false) +
                             ",$" + hex(static_cast<uint32_t>(entry.mask), 6) +
                             ",$" + hex(static_cast<uint32_t>(entry.bits), 6) + ",$" + hex(TempVarVerBuild, 8) + ",x,x,$" + hex(counts, 8) + ",-,*,\"?FC" +
                             hex(static_cast<uint32_t>(family), 2) + "\"";
    // Made rows stay in the registry whatever the caller asks, so the next look-up finds them.
    TTOLKInitElement* row = AddByStr(text);
    // Marks the row as one derived from an ID by the family table.
    row->ElementCreatedByID = true;
    return row;
}
