#include "core/app/element_xml.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/app/xml_helpers.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"

namespace {

constexpr int32_t kMemIdCount = 16;
constexpr int32_t kRowBytes = 16;
// No device memory comes near this; a larger length in a file is damage, not data.
constexpr int32_t kMaxStoredLength = 1 << 20;
constexpr int32_t kRssiHistoryCode = -6;
constexpr int32_t kAllRssiSlots = 255;

// Events of CheckAdvanceFnc around the project file.
constexpr int32_t kEvReadStart = 10;
constexpr int32_t kEvReadEnd = 11;
constexpr int32_t kEvWriteStart = 12;

// Upper-case hexadecimal with at least `digits` digits (the 32 bits of a negative value).
std::string HexMin(int64_t value, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<uint32_t>(value));
    return buf;
}

std::string MemName(int32_t memId) { return "Mem" + HexMin(memId, 2); }

// Thrown inside the writer when the document refuses a node; the writer gives up there.
struct WriteFailed {};

pugi::xml_node Child(pugi::xml_node parent, const char* name, const std::string& text = {}) {
    const pugi::xml_node node = XmlAddChildNode(parent, name, text);
    if (!node) throw WriteFailed{};
    return node;
}

void Attr(pugi::xml_node node, const char* name, const std::string& value) {
    if (!XmlAddAttribute(node, name, value)) throw WriteFailed{};
}

void AttrInt(pugi::xml_node node, const char* name, int32_t value) { Attr(node, name, std::to_string(value)); }

// ---- writing ----

void WriteRoute(pugi::xml_node node, const TTOLKElement& e) {
    bool any = e.InterfaceIndex != 0;
    for (const int32_t id : e.RID.RouteID) any = any || id != 0;
    if (!any) return;
    const pugi::xml_node route = Child(node, "Route");
    AttrInt(route, "RFi", e.InterfaceIndex);
    for (size_t i = 0; i < e.RID.RouteID.size(); ++i)
        if (e.RID.RouteID[i] != 0) Attr(route, ("RID" + std::to_string(i)).c_str(), "#" + HexMin(e.RID.RouteID[i], 6));
}

bool RowIsFree(const std::vector<uint8_t>& bytes, int32_t offset, int32_t n) {
    for (int32_t i = offset; i < offset + kRowBytes && i < n; ++i)
        if (i >= static_cast<int32_t>(bytes.size()) || bytes[static_cast<size_t>(i)] != 0xFF) return false;
    return true;
}

void WriteMemory(pugi::xml_node node, int32_t memId, const TTOLKMem& m) {
    if (m.Length <= 0 && m.DataSize <= 0 && m.State == 0) return;
    const pugi::xml_node mem = Child(node, MemName(memId).c_str());
    AttrInt(mem, "Length", m.Length);
    AttrInt(mem, "DataSize", m.DataSize);
    AttrInt(mem, "State", m.State);
    if (m.DataAllocType != 0) AttrInt(mem, "Dynamic", m.DataAllocType);
    if (m.State >= msRead && m.ReadDate > 0)
        if (!XmlAddAttributeDate(mem, "ReadDate", false, m.ReadDate)) throw WriteFailed{};
    int32_t n = std::min(m.Length, m.ByteCount());
    if (m.DataAllocType != 0) n = TolkMemUsageSize(&m);
    for (int32_t offset = 0; offset < n; offset += kRowBytes) {
        if (memId == kMemTx && RowIsFree(m.Mem, offset, n)) continue;
        std::string text;
        for (int32_t i = offset; i < offset + kRowBytes; ++i) {
            const bool held = i < m.Length && i < m.ByteCount();
            text += ByteToHex2(held ? m.Mem[static_cast<size_t>(i)] : 0);
        }
        AttrInt(Child(mem, "MemData", text), "Block", offset / kRowBytes);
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
    Attr(sub, "OBJType", "#" + HexMin(objType, 2));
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
    if (o.Priority != 0xFFFF && o.Priority != 0) Attr(obj, "Priority", "$" + HexMin(o.Priority, 8));
    if (o.ID != 0) Attr(obj, "ID", "#" + HexMin(o.ID, 6));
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
    AttrInt(node, "CMDIState", e.CMDIState);
    Child(node, "ID", HexMin(e.ID, 6));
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

// Hexadecimal pairs from the start of the text into `out` from `pos` on, until a pair does
// not read; the number of bytes read.
size_t ReadPairs(const std::string& text, std::vector<uint8_t>& out, size_t pos) {
    size_t count = 0;
    for (size_t i = 0; i + 1 < text.size() && pos + count < out.size(); i += 2, ++count) {
        uint8_t b = 0;
        if (!HexPairToByte(text, b, static_cast<int>(i) + 1)) break;
        out[pos + count] = b;
    }
    return count;
}

// A byte array of (text length div 2) bytes, cut at the first pair that does not read.
std::vector<uint8_t> BytesOfText(const std::string& text) {
    std::vector<uint8_t> bytes(text.size() / 2);
    bytes.resize(ReadPairs(text, bytes, 0));
    return bytes;
}

TCMDIState StoredCMDIState(int32_t value) {
    // A connection under way when the project was saved is no connection after loading.
    if (value == stCMDILogin || value == stCMDILogout || value == stCMDIConnect) return stCMDIOff;
    if (value < stCMDIOff || value > stCMDIBadPass) return stCMDIOff;
    return static_cast<TCMDIState>(value);
}

void ReadIdentity(pugi::xml_node node, TTOLKElement& e) {
    e.ArrayIdent = XmlAttrInt(node, "ArrayIdent", 2);
    const int32_t passState = XmlAttrInt(node, "PassState", hsNone);
    e.HesloState = passState >= hsNone && passState <= hsUnknown ? static_cast<THesloState>(passState) : hsNone;
    e.CMDIMode = XmlAttrInt(node, "CMDIMode", e.CMDIMode);
    e.CMDIState = StoredCMDIState(XmlAttrInt(node, "CMDIState", e.CMDIState));

    std::string text;
    if (const pugi::xml_node id = XmlFindChildText(node, "ID", text); id && e.ID == 0) e.ID = XmlAttrHex(id, "", 0);

    text.clear();
    if (XmlFindChildText(node, "Pass", text)) e.Heslo = text.empty() ? text : ScramblePassText(text, true);
    else e.Heslo.clear();
    text.clear();
    if (const pugi::xml_node pass2 = XmlFindChildText(node, "Pass2", text)) {
        e.HesloNew = text.empty() ? text : ScramblePassText(text, true);
        e.HesloRqSet = XmlAttrBool(pass2, "Wr", false);
    } else {
        e.HesloNew.clear();
    }

    const pugi::xml_node route = node.child("Route");
    e.InterfaceIndex = route ? XmlAttrInt(route, "RFi", 0) : 0;
    for (size_t i = 0; i < e.RID.RouteID.size(); ++i)
        e.RID.RouteID[i] = route ? XmlAttrInt(route, ("RID" + std::to_string(i)).c_str(), 0) : 0;
}

// False when the stored header cannot be a memory image.
bool ReadMemory(pugi::xml_node memNode, int32_t memId, TTOLKMem& m) {
    const int32_t length = XmlAttrInt(memNode, "Length", 0);
    if (length < 0 || length > kMaxStoredLength) return false;
    m.Length = length;
    m.DataSize = XmlAttrInt(memNode, "DataSize", 0);
    m.State = XmlAttrInt(memNode, "State", 0);
    m.ReadDate = XmlAttrDate(memNode, "ReadDate", 0);
    const int32_t dynamic = XmlAttrInt(memNode, "Dynamic", 0);
    if (dynamic != 0) m.DataAllocType = dynamic;
    uint8_t fill = 0;
    if (memId == kMemTx) fill = 0xFF;
    else if (m.DataAllocType >= 256 && m.DataAllocType <= 511) fill = static_cast<uint8_t>(m.DataAllocType);
    m.Mem.assign(static_cast<size_t>(length), fill);

    // Rows may skip blocks forward (free link-memory blocks are not written) but never back.
    int64_t q = 0;
    for (pugi::xml_node row = memNode.child("MemData"); row; row = row.next_sibling()) {
        if (std::string_view(row.name()) != "MemData") continue;
        const int64_t block = XmlAttrInt(row, "Block", -1);
        if (q / kRowBytes != block && q < kRowBytes * block && kRowBytes * block < length) q = kRowBytes * block;
        if (q / kRowBytes != block) break;
        const std::string text = XmlNodeText(row);
        for (size_t i = 0; i + 1 < text.size(); i += 2, ++q) {
            uint8_t b = 0;
            if (!HexPairToByte(text, b, static_cast<int>(i) + 1)) break;
            if (q < length) m.Mem[static_cast<size_t>(q)] = b;
        }
    }
    return true;
}

bool ReadMemories(pugi::xml_node node, TTOLKElement& e) {
    for (int32_t id = 0; id < kMemIdCount; ++id) {
        TTOLKMem* m = e.GetMemP(id);
        const pugi::xml_node memNode = m ? node.child(MemName(id).c_str()) : pugi::xml_node();
        if (!memNode) continue;
        if (!ReadMemory(memNode, id, *m)) return false;
        if (id == kMemBase) e.BaseMemNumbersUpdate();
    }
    return true;
}

void ReadTxRecs(pugi::xml_node node, TTOLKElement& e) {
    e.UpdateTxRecMem(-2, -1);
    for (pugi::xml_node rec = node.child("TxRec"); rec; rec = rec.next_sibling("TxRec")) {
        const int32_t address = XmlAttrInt(rec, "Address", -1);
        if (address < 0) continue;
        TTOLKTxRec* r = e.GetTxRecByAddr(address, false, nullptr);
        if (!r || r->Adresa != address) continue;
        // A length no record can have would carry address arithmetic past the integer range.
        const int32_t length = XmlAttrInt(rec, "Length", -1);
        if (length >= -1 && length <= kMaxStoredLength) r->Delka = length;
        const int32_t state = XmlAttrInt(rec, "State", 0);
        r->State = state == trsNEWx ? trsEDIT : state;
        const int32_t inDevice = XmlAttrInt(rec, "InDevice", -2);
        r->InDevice = inDevice < -1 ? TTOLKTxRec::CreateInDeviceValue(&e.MemTx.Mem, address) : inDevice;
    }
}

// False when the stored slave-data length cannot be one.
bool ReadObject(pugi::xml_node objNode, TTOLKObject& o) {
    o.ObjType = XmlAttrInt(objNode, "ObjType", o.ObjType);
    o.Priority = static_cast<uint32_t>(XmlAttrInt(objNode, "Priority", 0xFFFF));
    o.ID = XmlAttrInt(objNode, "ID", o.ID);
    std::string text;
    if (const pugi::xml_node cfg = XmlFindChildText(objNode, "MemConfig", text)) {
        o.MemConfigState = XmlAttrInt(cfg, "State", 0);
        o.MemConfig = BytesOfText(text);
    }
    text.clear();
    if (const pugi::xml_node state = XmlFindChildText(objNode, "MemState", text)) {
        const int32_t s = XmlAttrInt(state, "State", 0);
        // Reads, commands and writes pending when the project was saved are gone after loading.
        o.MemStateState = (s == 32 || s == 64 || s == 128) ? 0 : s;
        o.MemState = BytesOfText(text);
    }
    text.clear();
    const pugi::xml_node slave = XmlFindChildText(objNode, "MemSlaveData", text);
    if (slave && DbgFcnOn()) {
        const int32_t length = XmlAttrInt(slave, "Length", 0);
        if (length > kMaxStoredLength) return false;
        if (length > 0) {
            o.MemSlaveDataResize(length, 0);
            ReadPairs(text, o.MemSlaveData, 0);
        }
    }
    o.ClearSubChannel();
    for (pugi::xml_node sub = objNode.child("SubChannel"); sub; sub = sub.next_sibling("SubChannel"))
        o.SetSubChannel(XmlAttrInt(sub, "Code", -1), XmlAttrInt(sub, "OBJType", 104), XmlNodeText(sub));
    return true;
}

bool ReadObjectsAndStore(pugi::xml_node node, TTOLKElement& e) {
    for (pugi::xml_node objNode = node.child("Obj"); objNode; objNode = objNode.next_sibling("Obj")) {
        TTOLKObject* o = e.ObjectOfIndex(XmlAttrInt(objNode, "Index", -1));
        if (o && !ReadObject(objNode, *o)) return false;
    }
    e.CfgPlus.Clear();
    const pugi::xml_node cfg = node.child("CfgPlus");
    for (pugi::xml_node sub = cfg.child("SubChannel"); sub; sub = sub.next_sibling("SubChannel")) {
        const int32_t code = XmlAttrInt(sub, "Code", -1);
        const int32_t value = XmlAttrInt(sub, "OBJType", 104);
        if (code == kRssiHistoryCode) e.RssiImport(XmlNodeText(sub), value, true);
        else e.CfgPlus.SetValue(code, value, XmlNodeText(sub));
    }
    return true;
}

// Reads stage by stage; `stage` is the result so far, the code of the stage under way.
void ReadElement(pugi::xml_node node, TTOLKElement& e, int32_t& stage) {
    stage = -2;
    ReadIdentity(node, e);
    stage = -3;
    if (!ReadMemories(node, e)) return;
    stage = -4;
    ReadTxRecs(node, e);
    stage = -5;
    if (!ReadObjectsAndStore(node, e)) return;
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
