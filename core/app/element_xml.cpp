#include "core/app/element_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/mem_read_faults.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/model/xml_document_text.h"
#include "core/model/xml_helpers.h"

namespace {

constexpr int32_t kMemIdCount = 16;
constexpr int32_t kRowBytes = 16;
// No device memory comes near this; a larger length in a file is damage, not data.
constexpr int32_t kMaxStoredLength = 1 << 20;
constexpr int32_t kRssiHistoryCode = -6;
constexpr int32_t kAllRssiSlots = 255;
// The state bits of a memory or an object configuration that a read passes through: requested,
// known, reading, read.
constexpr int32_t kReadProgress = 0x0F;

// Events of CheckAdvanceFnc around the project file.
constexpr int32_t kEvReadStart = 10;
constexpr int32_t kEvReadEnd = 11;
constexpr int32_t kEvWriteStart = 12;

// `prefix` and the upper-case hexadecimal of the value's 32 bits with at least `digits`
// digits (a negative value gives its 32 bits).
std::string HexMin(std::string_view prefix, int64_t value, int digits) {
    char buf[8];
    auto bits = static_cast<uint32_t>(value);
    size_t n = 0;
    do {
        buf[sizeof buf - ++n] = "0123456789ABCDEF"[bits & 15];
        bits >>= 4;
    } while (bits != 0);
    std::string text(prefix);
    if (static_cast<int>(n) < digits) text.append(static_cast<size_t>(digits) - n, '0');
    return text.append(buf + sizeof buf - n, n);
}

// The element names of the memory images, as "Mem" and the two hexadecimal digits of the image.
constexpr std::array<const char*, kMemIdCount> kMemNames = {"Mem00", "Mem01", "Mem02", "Mem03", "Mem04", "Mem05",
                                                            "Mem06", "Mem07", "Mem08", "Mem09", "Mem0A", "Mem0B",
                                                            "Mem0C", "Mem0D", "Mem0E", "Mem0F"};

constexpr std::array<const char*, 4> kRouteIdNames = {"RID0", "RID1", "RID2", "RID3"};

// Thrown inside the writer when the document refuses a node; the writer gives up there.
struct WriteFailed {};

pugi::xml_node Child(pugi::xml_node parent, const char* name, std::string_view text = {}) {
    const pugi::xml_node node = XmlAddChildNode(parent, name, text);
    if (!node) throw WriteFailed{};
    return node;
}

// Each attribute is written once, on an element just made, under a name fixed here: it is
// appended without looking for it first.
void Attr(pugi::xml_node node, const char* name, std::string_view value) {
    pugi::xml_attribute attr = node.append_attribute(name);
    if (!attr || !attr.set_value(value.data(), value.size())) throw WriteFailed{};
}

void AttrInt(pugi::xml_node node, const char* name, int32_t value) {
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    Attr(node, name, std::string_view(buf, static_cast<size_t>(end - buf)));
}

// ---- writing ----

void WriteRoute(pugi::xml_node node, const TTOLKElement& e) {
    bool any = e.InterfaceIndex != 0;
    for (const int32_t id : e.RID.RouteID) any = any || id != 0;
    if (!any) return;
    const pugi::xml_node route = Child(node, "Route");
    AttrInt(route, "RFi", e.InterfaceIndex);
    for (size_t i = 0; i < e.RID.RouteID.size(); ++i)
        if (e.RID.RouteID[i] != 0) Attr(route, kRouteIdNames[i], HexMin("#", e.RID.RouteID[i], 6));
}

bool RowIsFree(const std::vector<uint8_t>& bytes, int32_t offset, int32_t n) {
    for (int32_t i = offset; i < offset + kRowBytes && i < n; ++i)
        if (i >= static_cast<int32_t>(bytes.size()) || bytes[static_cast<size_t>(i)] != 0xFF) return false;
    return true;
}

void WriteMemory(pugi::xml_node node, int32_t memId, const TTOLKMem& m) {
    if (m.Length <= 0 && m.DataSize <= 0 && m.State == 0 && m.ReadFault == 0 && m.WriteFault == 0) return;
    const pugi::xml_node mem = Child(node, kMemNames[static_cast<size_t>(memId)]);
    AttrInt(mem, "Length", m.Length);
    AttrInt(mem, "DataSize", m.DataSize);
    AttrInt(mem, "State", m.State);
    // Only a failed read or write is written: a memory without one reads as it always did.
    if (m.ReadFault != 0) AttrInt(mem, "ReadFault", m.ReadFault);
    if (m.WriteFault != 0) AttrInt(mem, "WriteFault", m.WriteFault);
    if (m.DataAllocType != 0) AttrInt(mem, "Dynamic", m.DataAllocType);
    if (m.State >= msRead && m.ReadDate > 0)
        if (!XmlAddAttributeDate(mem, "ReadDate", false, m.ReadDate)) throw WriteFailed{};
    const int32_t held = std::min(m.Length, m.ByteCount());
    int32_t n = held;
    if (m.DataAllocType != 0) n = TolkMemUsageSize(&m);
    for (int32_t offset = 0; offset < n; offset += kRowBytes) {
        if (memId == kMemTx && RowIsFree(m.Mem, offset, n)) continue;
        std::array<uint8_t, kRowBytes> row{};  // zeros past what the image holds
        const int32_t count = std::clamp(held - offset, 0, kRowBytes);
        if (count > 0) std::copy_n(m.Mem.begin() + offset, count, row.begin());
        std::array<char, 2 * kRowBytes> text;
        BytesToHexChars(row, text.data());
        AttrInt(Child(mem, "MemData", std::string_view(text.data(), text.size())), "Block", offset / kRowBytes);
    }
}

void WriteTxRecs(pugi::xml_node node, const TTOLKElement& e) {
    for (const TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next()) {
        const pugi::xml_node rec = Child(node, "TxRec");
        AttrInt(rec, "Address", r->Adresa);
        AttrInt(rec, "Length", r->Delka);
        AttrInt(rec, "State", r->State);
        if (r->InDevice >= 0) AttrInt(rec, "InDevice", r->InDevice);
    }
}

void WriteSubChannel(pugi::xml_node parent, int32_t code, int32_t objType, const std::string& text) {
    const pugi::xml_node sub = Child(parent, "SubChannel", text);
    AttrInt(sub, "Code", code);
    Attr(sub, "OBJType", HexMin("#", objType, 2));
}

std::string BytesText(const std::vector<uint8_t>& bytes) {
    return BytesToHexAnsiAll(std::span<const uint8_t>(bytes), "");
}

void WriteSlaveData(pugi::xml_node obj, const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    size_t used = data.size();
    while (used > 0 && data[used - 1] == 0) --used;
    std::string text = BytesToHexAnsi(std::span<const uint8_t>(data), static_cast<int>(used), "");
    if (used < data.size()) text += "..";
    AttrInt(Child(obj, "MemSlaveData", text), "Length", static_cast<int32_t>(data.size()));
}

void WriteObject(pugi::xml_node node, const TTOLKObject& o) {
    const pugi::xml_node obj = Child(node, "Obj");
    AttrInt(obj, "Index", o.Index);
    AttrInt(obj, "ObjType", o.ObjType);
    AttrInt(obj, "State", -1);
    if (o.Priority != 0xFFFF && o.Priority != 0) Attr(obj, "Priority", HexMin("$", o.Priority, 8));
    if (o.ID != 0) Attr(obj, "ID", HexMin("#", o.ID, 6));
    if (!o.MemConfig.empty() || o.MemConfigState != 0)
        AttrInt(Child(obj, "MemConfig", BytesText(o.MemConfig)), "State", o.MemConfigState);
    if (!o.MemState.empty() || o.MemStateState != 0)
        AttrInt(Child(obj, "MemState", BytesText(o.MemState)), "State", o.MemStateState);
    WriteSlaveData(obj, o.MemSlaveData);
    for (const TTOLKSubChannel* s = o.SubChannel.get(); s; s = s->Next())
        WriteSubChannel(obj, s->Code, s->ObjType, s->Popis);
}

void WriteCfgPlus(pugi::xml_node node, const TTOLKElement& e) {
    int32_t slots = 0;
    const std::string rssi = e.RssiExport(slots, kAllRssiSlots);
    if (!e.CfgPlus.First() && rssi.empty()) return;
    const pugi::xml_node cfg = Child(node, "CfgPlus");
    for (const TTOLKSubChannel* s = e.CfgPlus.First(); s; s = s->Next()) {
        if (s->Code == kRssiHistoryCode) continue;
        if (s->Code == kCfgPlusCMDIErrData && s->ObjType != e.CMDIState) continue;
        WriteSubChannel(cfg, s->Code, s->ObjType, s->Popis);
    }
    if (!rssi.empty()) WriteSubChannel(cfg, kRssiHistoryCode, slots & 0xFF, rssi);
}

void WriteElement(pugi::xml_node node, TTOLKElement& e) {
    AttrInt(node, "ArrayIdent", e.ArrayIdent);
    AttrInt(node, "PassState", e.HesloState);
    AttrInt(node, "CMDIMode", e.CMDIMode);
    // A memory left unread or unwritten is kept with the memory; the state it gives comes back
    // from it.
    AttrInt(node, "CMDIState", TransferFailed(e.CMDIState) ? stCMDIOff : e.CMDIState);
    Child(node, "ID", HexMin("", e.ID, 6));
    if (!e.Heslo.empty()) Child(node, "Pass", ScramblePassText(e.Heslo, false));
    if (!e.HesloNew.empty() || e.HesloRqSet) {
        const pugi::xml_node pass2 = Child(node, "Pass2", ScramblePassText(e.HesloNew, false));
        if (!XmlAddAttributeBool(pass2, "Wr", e.HesloRqSet)) throw WriteFailed{};
    }
    WriteRoute(node, e);
    for (int32_t id = 0; id < kMemIdCount; ++id)
        if (const TTOLKMem* m = e.GetMemP(id)) WriteMemory(node, id, *m);
    WriteTxRecs(node, e);
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) WriteObject(node, *o);
    WriteCfgPlus(node, e);
}

// ---- reading ----

// The first child of each name the reader looks for, found in one pass over the children
// (what node.child(name) finds for each name, without a pass for each).
struct ElementParts {
    pugi::xml_node id;
    pugi::xml_node pass;
    pugi::xml_node pass2;
    pugi::xml_node route;
    std::array<pugi::xml_node, kMemIdCount> mems;
    pugi::xml_node txRec;
    pugi::xml_node obj;
    pugi::xml_node cfgPlus;
};

// The memory image of a child name "Mem00" .. "Mem0F" (as kMemNames holds them), else -1.
int32_t MemIdOfName(const char* name) {
    if (name[0] != 'M' || name[1] != 'e' || name[2] != 'm' || name[3] != '0' || name[4] == '\0' || name[5] != '\0')
        return -1;
    const char c = name[4];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void KeepFirst(pugi::xml_node& slot, pugi::xml_node node) {
    if (!slot) slot = node;
}

ElementParts PartsOf(pugi::xml_node node) {
    ElementParts parts;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        if (const int32_t memId = MemIdOfName(name); memId >= 0) KeepFirst(parts.mems[static_cast<size_t>(memId)], child);
        else if (XmlNameIs<"Obj">(name)) KeepFirst(parts.obj, child);
        else if (XmlNameIs<"TxRec">(name)) KeepFirst(parts.txRec, child);
        else if (XmlNameIs<"ID">(name)) KeepFirst(parts.id, child);
        else if (XmlNameIs<"Pass">(name)) KeepFirst(parts.pass, child);
        else if (XmlNameIs<"Pass2">(name)) KeepFirst(parts.pass2, child);
        else if (XmlNameIs<"Route">(name)) KeepFirst(parts.route, child);
        else if (XmlNameIs<"CfgPlus">(name)) KeepFirst(parts.cfgPlus, child);
    }
    return parts;
}

// Hexadecimal pairs from the start of the text into `out` from `pos` on, until a pair does
// not read; the number of bytes read.
size_t ReadPairs(std::string_view text, std::vector<uint8_t>& out, size_t pos) {
    if (pos >= out.size()) return 0;
    return HexPairsToBytes(text, std::span<uint8_t>(out).subspan(pos), out.size() - pos);
}

// `bytes` becomes a byte array of (text length div 2) bytes, cut at the first pair that does
// not read; in the room it has (a device's values come with their sizes already made).
void AssignBytesOfText(std::vector<uint8_t>& bytes, std::string_view text) {
    bytes.resize(text.size() / 2);
    bytes.resize(ReadPairs(text, bytes, 0));
}

TCMDIState StoredCMDIState(int32_t value) {
    // A connection under way when the project was saved is no connection after loading.
    if (value == stCMDILogin || value == stCMDILogout || value == stCMDIConnect) return stCMDIOff;
    if (value < stCMDIOff || value > stCMDIBadPass) return stCMDIOff;
    return static_cast<TCMDIState>(value);
}

void ReadIdentity(pugi::xml_node node, const ElementParts& parts, TTOLKElement& e) {
    const auto [arrayIdent, passStateAttr, cmdiMode, cmdiState] =
        XmlFindAttributes<"ArrayIdent", "PassState", "CMDIMode", "CMDIState">(node);
    e.ArrayIdent = XmlAttrInt(arrayIdent, 2);
    const int32_t passState = XmlAttrInt(passStateAttr, hsNone);
    e.HesloState = passState >= hsNone && passState <= hsUnknown ? static_cast<THesloState>(passState) : hsNone;
    e.CMDIMode = XmlAttrInt(cmdiMode, e.CMDIMode);
    e.CMDIState = StoredCMDIState(XmlAttrInt(cmdiState, e.CMDIState));

    if (parts.id && e.ID == 0) e.ID = XmlAttrHex(parts.id, "", 0);

    std::string scratch;
    if (parts.pass) {
        const std::string_view text = XmlNodeTextView(parts.pass, scratch);
        e.Heslo = text.empty() ? std::string() : ScramblePassText(text, true);
    } else {
        e.Heslo.clear();
    }
    if (parts.pass2) {
        const std::string_view text = XmlNodeTextView(parts.pass2, scratch);
        e.HesloNew = text.empty() ? std::string() : ScramblePassText(text, true);
        e.HesloRqSet = XmlAttrBool(parts.pass2, "Wr", false);
    } else {
        e.HesloNew.clear();
    }

    const pugi::xml_node route = parts.route;
    e.InterfaceIndex = route ? XmlAttrInt(route, "RFi", 0) : 0;
    static_assert(kRouteIdNames.size() == std::tuple_size_v<decltype(e.RID.RouteID)>);
    for (size_t i = 0; i < e.RID.RouteID.size(); ++i)
        e.RID.RouteID[i] = route ? XmlAttrInt(route, kRouteIdNames[i], 0) : 0;
    // Projects saved by earlier versions may hold a route through the device itself, taken from
    // a search it repeated: it reads as the hops before the device.
    e.RID = e.RID.RouteTo(e.ID);
}

// False when the stored header cannot be a memory image.
bool ReadMemory(pugi::xml_node memNode, int32_t memId, TTOLKMem& m) {
    const auto [lengthAttr, dataSize, state, dynamicAttr, readDate, readFault, writeFault] =
        XmlFindAttributes<"Length", "DataSize", "State", "Dynamic", "ReadDate", "ReadFault", "WriteFault">(memNode);
    const int32_t length = XmlAttrInt(lengthAttr, 0);
    if (length < 0 || length > kMaxStoredLength) return false;
    m.Length = length;
    m.DataSize = XmlAttrInt(dataSize, 0);
    m.State = XmlAttrInt(state, 0);
    m.ReadDate = XmlAttrDate(readDate, 0);
    const auto known = [](int32_t fault) { return fault == kReadFaultShort || (fault >= 0x80 && fault <= 0xFF) ? fault : 0; };
    m.ReadFault = known(XmlAttrInt(readFault, 0));
    m.WriteFault = known(XmlAttrInt(writeFault, 0));
    const int32_t dynamic = XmlAttrInt(dynamicAttr, 0);
    if (dynamic != 0) m.DataAllocType = dynamic;
    uint8_t fill = 0;
    if (memId == kMemTx) fill = 0xFF;
    else if (m.DataAllocType >= 256 && m.DataAllocType <= 511) fill = static_cast<uint8_t>(m.DataAllocType);
    m.Mem.assign(static_cast<size_t>(length), fill);

    // Rows may skip blocks forward (free link-memory blocks are not written) but never back.
    // Pairs beyond the length still count: they move the row position on.
    int64_t q = 0;
    std::string scratch;
    for (pugi::xml_node row = memNode.first_child(); row; row = row.next_sibling()) {
        if (!XmlNameIs<"MemData">(row.name())) continue;
        // "Block" is the one attribute a row is written with (a missing attribute's name is empty).
        const pugi::xml_attribute first = row.first_attribute();
        const int64_t block =
            XmlNameIs<"Block">(first.name()) ? XmlIntOfText(first.value(), -1) : XmlAttrInt(row, "Block", -1);
        if (q / kRowBytes != block && q < kRowBytes * block && kRowBytes * block < length) q = kRowBytes * block;
        if (q / kRowBytes != block) break;
        const size_t at = static_cast<size_t>(std::min<int64_t>(q, length));
        const std::span<uint8_t> room = std::span<uint8_t>(m.Mem).subspan(at);
        // A row's text is held in the row itself (the document is read with embedded texts).
        q += static_cast<int64_t>(row.first_child() ? HexPairsToBytes(XmlNodeTextView(row, scratch), room)
                                                    : HexPairsToBytes(row.value(), room));
    }
    return true;
}

bool ReadMemories(const ElementParts& parts, TTOLKElement& e) {
    for (int32_t id = 0; id < kMemIdCount; ++id) {
        const pugi::xml_node memNode = parts.mems[static_cast<size_t>(id)];
        TTOLKMem* m = memNode ? e.GetMemP(id) : nullptr;
        if (!m) continue;
        if (!ReadMemory(memNode, id, *m)) return false;
        if (id == kMemBase) e.BaseMemNumbersUpdate();
    }
    return true;
}

void ReadTxRecs(const ElementParts& parts, TTOLKElement& e) {
    e.UpdateTxRecMem(-2, -1);
    for (pugi::xml_node rec = parts.txRec; rec; rec = rec.next_sibling("TxRec")) {
        const auto [addressAttr, lengthAttr, stateAttr, inDeviceAttr] =
            XmlFindAttributes<"Address", "Length", "State", "InDevice">(rec);
        const int32_t address = XmlAttrInt(addressAttr, -1);
        if (address < 0) continue;
        TTOLKTxRec* r = e.GetTxRecByAddr(address, false, nullptr);
        if (!r || r->Adresa != address) continue;
        // A length no record can have would carry address arithmetic past the integer range.
        const int32_t length = XmlAttrInt(lengthAttr, -1);
        if (length >= -1 && length <= kMaxStoredLength) r->Delka = length;
        const int32_t state = XmlAttrInt(stateAttr, 0);
        r->State = state == trsNEWx ? trsEDIT : state;
        const int32_t inDevice = XmlAttrInt(inDeviceAttr, -2);
        r->InDevice = inDevice < -1 ? TTOLKTxRec::CreateInDeviceValue(&e.MemTx.Mem, address) : inDevice;
    }
}

// False when the stored slave-data length cannot be one.
bool ReadObject(pugi::xml_node objNode, pugi::xml_attribute objType, pugi::xml_attribute priority,
                pugi::xml_attribute id, TTOLKObject& o) {
    o.ObjType = XmlAttrInt(objType, o.ObjType);
    o.Priority = static_cast<uint32_t>(XmlAttrInt(priority, 0xFFFF));
    o.ID = XmlAttrInt(id, o.ID);
    pugi::xml_node cfg, state, slave, firstSub;
    for (pugi::xml_node child = objNode.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        if (XmlNameIs<"MemConfig">(name)) KeepFirst(cfg, child);
        else if (XmlNameIs<"MemState">(name)) KeepFirst(state, child);
        else if (XmlNameIs<"MemSlaveData">(name)) KeepFirst(slave, child);
        else if (XmlNameIs<"SubChannel">(name)) KeepFirst(firstSub, child);
    }
    std::string scratch;
    if (cfg) {
        o.MemConfigState = XmlAttrInt(XmlFindAttributes<"State">(cfg)[0], 0);
        AssignBytesOfText(o.MemConfig, XmlNodeTextView(cfg, scratch));
    }
    if (state) {
        const int32_t s = XmlAttrInt(XmlFindAttributes<"State">(state)[0], 0);
        // Reads, commands and writes pending when the project was saved are gone after loading.
        o.MemStateState = (s == 32 || s == 64 || s == 128) ? 0 : s;
        AssignBytesOfText(o.MemState, XmlNodeTextView(state, scratch));
    }
    if (slave && DbgFcnOn()) {
        const int32_t length = XmlAttrInt(XmlFindAttributes<"Length">(slave)[0], 0);
        if (length > kMaxStoredLength) return false;
        if (length > 0) {
            o.MemSlaveDataResize(length, 0);
            ReadPairs(XmlNodeTextView(slave, scratch), o.MemSlaveData, 0);
        }
    }
    o.ClearSubChannel();
    for (pugi::xml_node sub = firstSub; sub; sub = sub.next_sibling("SubChannel")) {
        const auto [code, objTypeAttr] = XmlFindAttributes<"Code", "OBJType">(sub);
        o.SetSubChannel(XmlAttrInt(code, -1), XmlAttrInt(objTypeAttr, 104), XmlNodeText(sub));
    }
    return true;
}

bool ReadObjectsAndStore(const ElementParts& parts, TTOLKElement& e) {
    for (pugi::xml_node objNode = parts.obj; objNode; objNode = objNode.next_sibling("Obj")) {
        const auto [index, objType, priority, id] = XmlFindAttributes<"Index", "ObjType", "Priority", "ID">(objNode);
        TTOLKObject* o = e.ObjectOfIndex(XmlAttrInt(index, -1));
        if (o && !ReadObject(objNode, objType, priority, id, *o)) return false;
    }
    e.CfgPlus.Clear();
    for (pugi::xml_node sub = parts.cfgPlus.child("SubChannel"); sub; sub = sub.next_sibling("SubChannel")) {
        const auto [codeAttr, objType] = XmlFindAttributes<"Code", "OBJType">(sub);
        const int32_t code = XmlAttrInt(codeAttr, -1);
        const int32_t value = XmlAttrInt(objType, 104);
        if (code == kRssiHistoryCode) e.RssiImport(XmlNodeText(sub), value, true);
        else e.CfgPlus.SetValue(code, value, XmlNodeText(sub));
    }
    return true;
}

// Reads stage by stage; `stage` is the result so far, the code of the stage under way.
void ReadElement(pugi::xml_node node, TTOLKElement& e, int32_t& stage) {
    stage = -2;
    const ElementParts parts = PartsOf(node);
    ReadIdentity(node, parts, e);
    stage = -3;
    if (!ReadMemories(parts, e)) return;
    if (e.CMDIState == stCMDIOff && HasMemWriteFault(e)) e.CMDIState = stCMDINotWritten;
    else if (e.CMDIState == stCMDIOff && HasMemReadFault(e)) e.CMDIState = stCMDINotRead;
    stage = -4;
    ReadTxRecs(parts, e);
    stage = -5;
    if (!ReadObjectsAndStore(parts, e)) return;
    stage = 1;
}

}  // namespace

pugi::xml_node ElementToXml(pugi::xml_node parent, TTOLKElement& element) {
    element.CheckAdvanceFnc(kEvWriteStart, 0);
    try {
        const pugi::xml_node node = Child(parent, "Element");
        WriteElement(node, element);
        return node;
    } catch (const WriteFailed&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

std::string ElementWorkText(TTOLKElement& element) {
    pugi::xml_document doc;
    // A device that does not write whole still gives what it wrote: a later look compares the same.
    ElementToXml(doc, element);
    pugi::xml_node node = doc.child("Element");
    if (pugi::xml_attribute cmdi = node.attribute("CMDIState"); cmdi.as_int() <= stCMDIConnect)
        cmdi.set_value(stCMDIOff);
    // A memory's or an object configuration's state without the bits a read moves through.
    const auto settled = [](pugi::xml_node n) {
        if (pugi::xml_attribute state = n.attribute("State")) state.set_value(state.as_int() & ~kReadProgress);
        n.remove_attribute("ReadDate");
    };
    for (int32_t id = 0; id < kMemIdCount; ++id)
        if (pugi::xml_node mem = node.child(kMemNames[static_cast<size_t>(id)])) settled(mem);
    for (pugi::xml_node obj : node.children("Obj")) {
        if (pugi::xml_node config = obj.child("MemConfig")) settled(config);
        obj.remove_child("MemState");
    }
    if (pugi::xml_node cfg = node.child("CfgPlus")) {
        for (pugi::xml_node sub = cfg.child("SubChannel"), next; sub; sub = next) {
            next = sub.next_sibling("SubChannel");
            if (sub.attribute("Code").as_int() == kRssiHistoryCode) cfg.remove_child(sub);
        }
        // Written only for the signal history, it was not there before the first reply either.
        if (!cfg.first_child()) node.remove_child(cfg);
    }
    // A password is scrambled afresh each time it is written: it is compared as it reads.
    for (const char* name : {"Pass", "Pass2"})
        if (pugi::xml_node pass = node.child(name))
            pass.text().set(ScramblePassText(pass.child_value(), true).c_str());
    return XmlDocumentText(doc, false);
}

int32_t ElementFromXml(pugi::xml_node node, TEIOClass* element) {
    TTOLKElement* e = asTTOLKElement(element, false);
    if (!e || !node) return -1;
    e->CheckAdvanceFnc(kEvReadStart, 0);
    int32_t result = -2;
    try {
        ReadElement(node, *e, result);
    } catch (const std::exception&) {
        // The stage under way is the result; what was read stays in the device.
    }
    e->UpdateUmisteni();
    e->CheckAdvanceFnc(kEvReadEnd, result);
    return result;
}
