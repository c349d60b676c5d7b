/*
 * Writes the gateway's surroundings as XML lines in three sections: its own objects, the devices
 * with a record for its destination message, and the transmit-only devices of the project. Build
 * creates the frame and lets Local, Dest and Listen walk the element lists, each adding a device
 * head, its channels and the device end in that order. Lines stay UTF-8 until GatixXmlFileBytes
 * converts them to the code page named in the first line. Names are escaped as they are added, not
 * at conversion.
 */
#include "core/devices/gateways/gatix_xml_export.h"

#include <cstdio>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/platform/code_page.h"

namespace {

constexpr const char* kCodePage = "windows-1250";
// Passed for a value a line does not have; the export methods then leave the attribute out.
constexpr int32_t kNone = -1;
// Keeps the low 24 bits, which is as much as six hex digits can show.
constexpr int32_t kIdMask = 0xFFFFFF;
constexpr int32_t kKeyboardObject = 1;
constexpr int32_t kDestinationMessage = 13;

// Upper-case hex digits, at least `digits` of them.
std::string HexAtLeast(int32_t value, int digits) {
    char text[16];
    // The cast prints a negative value as its eight-digit bit pattern, which still fits the buffer
    // for the widths used here.
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// The value goes in unescaped, so pass only numbers and fixed texts; names belong in element
// content through GatixXmlEscape.
std::string Attr(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string HexAttr(std::string_view name, int32_t value, int digits) { return Attr(name, "#" + HexAtLeast(value, digits)); }

int32_t ObjectID(const TTOLKObject& object) { return object.ID > 0 ? object.IDwithFC() & kIdMask : kNone; }

// The object's keys, each a channel line with the object's ID, index and message type.
void KeyLines(GatixXmlExport& doc, const TTOLKObject& object, int32_t msgType) {
    // A key's ObjType packs two values: 0x0305 gives ObjType "#05" from the low byte and Cfg "#03"
    // from the bits above it.
    for (const TTOLKSubChannel* key = object.SubChannel.get(); key; key = key->Next())
        doc.XmlExportChannel(ObjectID(object), object.Index, key->ObjType & 0xFF, msgType, key->Code, key->ObjType >> 8,
                             key->Popis);
}

void Local(GatixXmlExport& doc, TTOLKElement& gateway) {
    doc.XmlExportDeviceHead(gateway.IDwithFC(), gateway.ObjNum, gateway.Nazev(-1, true, false, false));
    for (const TTOLKObject* object = gateway.Objects.get(); object; object = object->Next()) {
        const int32_t msgType = gateway.DejTyp(object, false);
        doc.XmlExportChannel(ObjectID(*object), object->Index, object->ObjType, msgType, kNone, kNone,
                             gateway.Nazev(object->Index, true, false, false));
        // The keys follow their object's own line as further channels, repeating its ID and index.
        if (object->Index == kKeyboardObject) KeyLines(doc, *object, msgType);
    }
    doc.XmlExportDeviceEnd();
}

// A record that takes the gateway's destination message. Only occupied records count: a
// free, deleted or to-be-erased record no longer sends the device anything.
bool TakesDestination(const TTOLKTxRec& rec, int32_t gatewayID) {
    // The state test is a range, so it depends on the order of the state constants between trsNEWx
    // and trsTOWR.
    return rec.GetID() == gatewayID && static_cast<int32_t>(rec.GetRecData(3, 0x0F)) == kDestinationMessage &&
           rec.State >= trsNEWx && rec.State <= trsTOWR;
}

void Dest(GatixXmlExport& doc, const TTOLKElements& elements, const TTOLKElement& gateway) {
    // Masked to 24 bits because it is compared with the ID held in each record.
    const int32_t gatewayID = gateway.ID & kIdMask;
    for (TTOLKElement* device = elements.FirstElement(); device; device = device->Dalsi.get()) {
        for (const TTOLKTxRec* rec = device->PrvniTx.get(); rec; rec = rec->Dalsi.get()) {
            if (!TakesDestination(*rec, gatewayID)) continue;
            doc.XmlExportDeviceHead(device->IDwithFC(), device->ObjNum, device->Nazev(-1, true, false, false));
            for (const TTOLKObject* object = device->Objects.get(); object; object = object->Next())
                doc.XmlExportChannel(kNone, object->Index, object->ObjType, kNone, kNone, kNone,
                                     device->Nazev(object->Index, true, false, false));
            doc.XmlExportDeviceEnd();
        }
    }
}

void Listen(GatixXmlExport& doc, const TTOLKElements& elements, const TTOLKElement& gateway) {
    for (TTOLKElement* device = elements.FirstElement(); device; device = device->Dalsi.get()) {
        // The gateway is left out here since Local has already described it.
        if (device == &gateway || !device->IsInArray(laProject) || device->CMDIMode != cmdiTxOnly) continue;
        // ChannelCount comes from IDNum in this section, whereas Local and Dest use ObjNum.
        doc.XmlExportDeviceHead(device->IDwithFC(), device->IDNum, device->Nazev(-1, true, false, false));
        for (const TTOLKObject* object = device->Objects.get(); object; object = object->Next()) {
            const int32_t msgType = device->DejTyp(object, false);
            doc.XmlExportChannel(ObjectID(*object), object->Index, kNone, msgType, kNone, kNone,
                                 device->Nazev(object->Index, true, false, false));
            // Keys are listed for these two message types only, whatever the object's index,
            // unlike in Local.
            if (msgType == 1 || msgType == 3) KeyLines(doc, *object, msgType);
        }
        doc.XmlExportDeviceEnd();
    }
}

// The next character of UTF-8 text from `at` (moved past it): its bytes and code point; a
// byte that starts no character stands alone with the replacement character.
std::string_view NextChar(std::string_view text, size_t& at, uint32_t& codePoint) {
    // Needs `at` inside the text. The lead byte's high bits give the length, 0 marking a byte that
    // cannot start a character, and the mask below strips them. C5 99 has length 2 and gives 5 x
    // 64 + 25 = 345, which is U+0159.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    codePoint = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (size_t i = 1; i < length; ++i) {
        // Past the end a 0 stands in; it fails the continuation test, so a character cut short is
        // treated like a broken one.
        const auto next = at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
        if ((next & 0xC0) != 0x80) length = 0;
        else codePoint = codePoint << 6 | (next & 0x3Fu);
        if (length == 0) break;
    }
    if (length == 0) {
        codePoint = 0xFFFD;
        // Moves on by one byte only, so a valid character right after the broken byte is still
        // recognised.
        length = 1;
    }
    const std::string_view bytes = text.substr(at, length);
    at += length;
    return bytes;
}

}  // namespace

std::string GatixXmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Working byte by byte is fine for UTF-8, as the bytes of longer characters are never one of
    // these three. Quotes pass unchanged, so the result suits element content but not attributes.
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// Opens a Device element that XmlExportDeviceEnd must close. A ChannelCount of 0 is still written;
// only kNone omits it.
void GatixXmlExport::XmlExportDeviceHead(int32_t ID, int32_t ChannelCount, std::string_view Name) {
    std::string line = "  <Device";
    if (ID != kNone) line += HexAttr("ID", ID & kIdMask, 6);
    if (ChannelCount != kNone) line += Attr("ChannelCount", std::to_string(ChannelCount));
    lines_.push_back(line + ">");
    lines_.push_back("    <DeviceName>" + GatixXmlEscape(Name) + "</DeviceName>");
}

// The limits differ on purpose of meaning: 0 is a real Index, ObjType, MsgType or Code and is
// written, while an ID or Cfg of 0 is left out. The ID is not masked here, so callers pass it
// already cut to 24 bits.
void GatixXmlExport::XmlExportChannel(int32_t ID, int32_t Index, int32_t ObjType, int32_t MsgType, int32_t Code,
                                      int32_t Cfg, std::string_view Name) {
    std::string line = "    <Channel";
    if (ID > 0) line += HexAttr("ID", ID, 6);
    if (Index >= 0) line += Attr("Index", std::to_string(Index));
    if (ObjType >= 0) line += HexAttr("ObjType", ObjType, 2);
    if (MsgType >= 0) line += HexAttr("MsgType", MsgType, 2);
    if (Code >= 0) line += HexAttr("Code", Code, 4);
    if (Cfg > 0) line += HexAttr("Cfg", Cfg, 2);
    lines_.push_back(line + ">" + GatixXmlEscape(Name) + "</Channel>");
}

void GatixXmlExport::XmlExportDeviceEnd() { lines_.push_back("  </Device>"); }

std::vector<std::string> GatixXmlExport::Build(const TTOLKElements* elements, TTOLKElement& gateway) {
    GatixXmlExport doc;
    doc.lines_.push_back("<?xml" + Attr("version", "1.0") + Attr("encoding", kCodePage) + "?>");
    doc.lines_.push_back("<Korvalen" + Attr("type", "Z9GATIX-1.0") + ">");
    doc.lines_.push_back("<Local>");
    Local(doc, gateway);
    doc.lines_.push_back("</Local>");
    doc.lines_.push_back("<Dest>");
    // Without an element list the section stays empty but its tags are still written, so the
    // document keeps its three sections.
    if (elements) Dest(doc, *elements, gateway);
    doc.lines_.push_back("</Dest>");
    doc.lines_.push_back("<Listen>");
    if (elements) Listen(doc, *elements, gateway);
    doc.lines_.push_back("</Listen>");
    doc.lines_.push_back("</Korvalen>");
    // lines_ is a member of a local object, so without the move the whole vector would be copied.
    return std::move(doc.lines_);
}

// An ID of 0x1A2B gives "Z9GATIX_001A2B.xml".
std::string GatixXmlFileName(int32_t GatewayID) { return "Z9GATIX_" + HexAtLeast(GatewayID & kIdMask, 6) + ".xml"; }

std::string GatixXmlFileBytes(const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& line : Lines) text += line + "\r\n";
    // The usual case: when the whole text fits, no character needs looking at on its own.
    if (Utf8FitsCodePage(text, kCodePage)) return Utf8ToCodePage(text, kCodePage);
    // Only the characters the code page lacks become references, so the file loses nothing.
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        const std::string_view bytes = NextChar(text, at, codePoint);
        // U+03A9 is not in the code page and becomes "&#937;", while U+0159 is and stays. A broken
        // byte always becomes "&#65533;", as its raw form could not be converted. The references
        // are added after escaping, so their "&" stays as it is.
        if (codePoint < 0x80 || (codePoint != 0xFFFD && Utf8FitsCodePage(bytes, kCodePage))) kept += bytes;
        else kept += "&#" + std::to_string(codePoint) + ";";
    }
    return Utf8ToCodePage(kept, kCodePage);
}

GatixExportSaveResult GatixXmlSaveFile(const std::vector<std::string>& Lines, int32_t GatewayID,
                                    const std::string& InitialFolder) {
    // Always the gateway's own name and the XML filter: a file chosen for the register table
    // is never offered here, so it cannot be overwritten by mistake.
    return SaveGatixExportFile(GatixXmlFileBytes(Lines), GatixXmlFileName(GatewayID), "xml", "XML (*.xml)|*.xml",
                               InitialFolder, "Gatix/Config/ExpSheet/XmlSaveError");
}
