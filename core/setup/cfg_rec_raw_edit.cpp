/*
 * Turns configuration records into the texts of the raw editor and typed texts back into record
 * bytes. An edit enters through CfgRecApplyRawEdit, which picks a helper by tag; the text helpers
 * scan the whole text first, refuse it on a fault before touching the record, and otherwise write
 * as many bytes as fit. CfgRecApplyRawEditInRoom runs the same edit on a copy, so that one too
 * long for the memory does not reach the record. Header and data share one length budget, so each
 * helper works out its room from the other's current length.
 */
#include "core/setup/cfg_rec_raw_edit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/model/escaped_texts.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"
#include "core/setup/typed_byte_texts.h"

const std::array<const char*, 9> kCfgRecAddListEntries = {
    "----- Přidat nový zaznam -----",
    "Typ 0 = DEFINE Pro PA pouze pro čtení (definice kompilace)",
    "Typ 1 = Šablona TX zpráv do UARTU",
    "Typ 2 = Šablona RX zpráv z UARTU",
    "Typ 3 = Definice vnitřních proměnných",
    "Typ 4 = Reserved",
    "Typ 5 = Reserved",
    "Typ 6 = Reserved",
    "Typ 7 = MEM_CONSIST (generují se při zápisu)",
};

namespace {

// The header length counts the header byte itself, which leaves one less for header data.
constexpr int32_t kMaxHeaderPairs = TTOLKCfgRecord::kMaxHeaderLen - 1;
// Header byte, header data and data share what a record holds beside its length byte.
constexpr int32_t kHeaderAndDataRoom = TTOLKCfgRecord::kMaxRecLen - 1;

std::string HexSpaced(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

TCfgRawEdit Refused(TCfgRawEditResult result, TTypedOutcome typed) { return {result, std::move(typed)}; }

// More bytes typed than the record has room for: the first `kept` were applied; `shown` is the
// field's text of them.
TTypedOutcome KeptFirstBytes(const char* key, int32_t kept, int32_t beside, std::string shown) {
    // %1 is the number of bytes kept, %2 the length of the part that shares the record: the data
    // for a header edit, the header for a data edit.
    std::string text = StrReplace(LngText(nullptr, key), "%1", std::to_string(kept), true);
    text = StrReplace(text, "%2", std::to_string(beside), true);
    return {TTypedTake::Kept, std::move(text), std::move(shown)};
}

TCfgRawEdit NotReadHex(std::string_view text, size_t fault) {
    return Refused(TCfgRawEditResult::NotRead,
                   TypedPieceNotRead("Base/Config/CfgRec/HexNotRead", TypedWordAt(text, fault)));
}

TCfgRawEdit ApplyHeader(TTOLKCfgRecord& rec, std::string_view text) {
    const TTypedHexScan scan = ScanTypedHexText(text, false, {});
    if (scan.Fault) return NotReadHex(text, *scan.Fault);
    // The header byte counts at most 14 header bytes, and the data already there keeps its room.
    const int32_t room = std::clamp(kHeaderAndDataRoom - 1 - rec.GetDataLen(), 0, kMaxHeaderPairs);
    // With 245 data bytes the room is 253 - 1 - 245 = 7, so ten typed pairs are cut to the first
    // 7.
    const int32_t pairs = static_cast<int32_t>(std::min(scan.Bytes, static_cast<size_t>(room)));
    // The buffer starts with the header bytes held now, because an XX pair leaves its position as
    // it is; positions beyond the old header start as 0.
    std::vector<uint8_t> header(static_cast<size_t>(kMaxHeaderPairs), 0);
    std::copy_n(rec.iHeaderData.begin(), std::min(rec.iHeaderData.size(), header.size()), header.begin());
    HexTextToBytes(text, header, false, pairs);
    // One more than the pairs, for the header byte: no pairs leave a header length of 1.
    rec.SetHeaderLen(pairs + 1);
    for (int32_t i = 0; i < pairs; ++i) rec.SetHeaderData(i, header[static_cast<size_t>(i)]);
    // An empty result means applied, since Result defaults to Applied.
    if (scan.Bytes <= static_cast<size_t>(room)) return {};
    // Full room means the header's own limit cut the text; less room means the data had already
    // taken it.
    const char* key = room == kMaxHeaderPairs ? "Base/Config/CfgRec/HeaderTooLong" : "Base/Config/CfgRec/HeaderNoRoom";
    return {TCfgRawEditResult::Applied, KeptFirstBytes(key, pairs, rec.GetDataLen(), CfgRecHeaderHexText(rec))};
}

TCfgRawEdit ApplyDataHex(TTOLKCfgRecord& rec, std::string_view text) {
    const TTypedHexScan scan = ScanTypedHexText(text, false, {});
    if (scan.Fault) return NotReadHex(text, *scan.Fault);
    // A header length of 3 leaves 253 - 3 = 250 bytes for data.
    const int32_t room = kHeaderAndDataRoom - rec.GetHeaderLen();
    const int32_t pairs = static_cast<int32_t>(std::min(scan.Bytes, static_cast<size_t>(room)));
    // Preloaded with the held data for XX pairs, as in ApplyHeader. Only the first `pairs` bytes
    // are then written, so a shorter text also shortens the data.
    std::vector<uint8_t> data(static_cast<size_t>(room), 0);
    std::copy_n(rec.iData.begin(), std::min(rec.iData.size(), data.size()), data.begin());
    HexTextToBytes(text, data, false, pairs);
    rec.WriteData(data, pairs);
    if (scan.Bytes <= static_cast<size_t>(room)) return {};
    return {TCfgRawEditResult::Applied,
            KeptFirstBytes("Base/Config/CfgRec/DataTooLong", pairs, rec.GetHeaderLen(), CfgRecDataHexText(rec))};
}

TCfgRawEdit ApplyDataText(TTOLKCfgRecord& rec, std::string_view text, std::string_view codePage) {
    // Lets the scan reject a character the code page cannot hold, before the conversion below
    // would have to replace it.
    const auto held = [codePage](std::string_view oneChar) { return Utf8FitsCodePage(oneChar, codePage); };
    if (const std::optional<TTypedEscFault> fault = ScanTypedEscText(text, held, true)) {
        const std::string_view piece = text.substr(fault->At, fault->Length);
        const char* key = fault->Kind == TTypedEscFaultKind::Escape ? "Base/Config/CfgRec/TextEscapeNotRead"
                          : fault->Kind == TTypedEscFaultKind::Zero ? "Base/Config/CfgRec/TextZeroNotRead"
                                                                    : "Base/Config/CfgRec/TextCharNotHeld";
        return Refused(TCfgRawEditResult::NotRead, TypedPieceNotRead(key, piece));
    }
    const int32_t room = kHeaderAndDataRoom - rec.GetHeaderLen();
    // The code page conversion comes before the unescaping, so a byte typed as an escape goes into
    // the record as that byte and is not taken for part of a UTF-8 character.
    const std::string bytes = UnescapeText(Utf8ToCodePage(text, codePage));
    const auto n = std::min(static_cast<int32_t>(bytes.size()), room);
    const std::vector<uint8_t> data(bytes.begin(), bytes.begin() + n);
    rec.WriteData(data, n);
    if (static_cast<int32_t>(bytes.size()) <= room) return {};
    return {TCfgRawEditResult::Applied, KeptFirstBytes("Base/Config/CfgRec/DataTooLong", n, rec.GetHeaderLen(),
                                                       CfgRecDataEscText(rec, codePage))};
}

}  // namespace

std::array<std::string, 5> CfgRecRawRow(const TTOLKCfgRecord& rec, int32_t rowNumber) {
    std::array<std::string, 5> row;
    row[0] = std::to_string(rowNumber);
    row[1] = std::to_string(rec.GetRecType()) + " / " + std::to_string(rec.Index) + " {" + rec.Note + "}";
    // Reads as total (header;data), for example "12 (3;8)", where the remaining byte is the length
    // byte.
    row[2] = std::to_string(rec.iRecLen) + " (" + std::to_string(rec.GetHeaderLen()) + ";" +
             std::to_string(rec.GetDataLen()) + ")";
    // Without a header the column stays empty rather than showing a header byte that does not
    // apply.
    if (rec.GetHeaderLen() != 0) row[3] = ByteToHex2(rec.iHeader) + ": " + HexSpaced(rec.iHeaderData);
    row[4] = HexSpaced(rec.iData);
    return row;
}

bool CfgRecRawEditable(const TTOLKCfgRecord::Head& list, const TTOLKCfgRecord* rec) {
    // Compares the record itself, not its type, so a further record of type 0 stays editable.
    return rec && rec != TTOLKCfgRecord::GetRecOfIndex(list, 0, 1);
}

std::string CfgRecHeaderHexText(const TTOLKCfgRecord& rec) { return HexSpaced(rec.iHeaderData); }

std::string CfgRecDataHexText(const TTOLKCfgRecord& rec) {
    std::string text;
    // A blank follows each byte, the last one too.
    for (uint8_t b : rec.iData) text += ByteToHex2(b) + " ";
    return text;
}

std::string CfgRecDataEscText(const TTOLKCfgRecord& rec, std::string_view codePage) {
    std::string bytes(rec.iData.begin(), rec.iData.end());
    std::replace(bytes.begin(), bytes.end(), '\0', '_');
    const std::string escaped = EscapeAnsiText(bytes, 254);
    bool ok = true;
    // The whole text is converted at once first; the slower way below runs only when some byte has
    // no character in the code page.
    std::string text = CodePageToUtf8(escaped, codePage, &ok);
    if (ok) return text;
    // A byte the code page leaves undefined would show as "?" and go back as one.
    text.clear();
    for (const char c : escaped) {
        // Going byte by byte singles out the undefined ones: if the code page has nothing for
        // 0x81, that byte becomes \x81 and its neighbours stay readable.
        bool held = true;
        const std::string one = CodePageToUtf8(std::string_view(&c, 1), codePage, &held);
        text += held ? one : "\\x" + ByteToHex2(static_cast<uint8_t>(c));
    }
    return text;
}

bool CfgRecDataHasZero(const TTOLKCfgRecord& rec) {
    // Looks at the bytes because the escaped text cannot tell: a zero and a real underscore both
    // show as "_".
    return std::find(rec.iData.begin(), rec.iData.end(), 0) != rec.iData.end();
}

TCfgRawEdit CfgRecApplyRawEdit(TTOLKCfgRecord& rec, int32_t tag, std::string_view text, bool checked,
                               std::string_view codePage) {
    // Starts as applied, which is the result the disable box keeps.
    TCfgRawEdit edit;
    switch (tag) {
        case crtDisable: rec.SetRecDisable(checked ? 1 : 0); break;
        case crtHeader: edit = ApplyHeader(rec, text); break;
        case crtData: edit = ApplyDataHex(rec, text); break;
        case crtText: edit = ApplyDataText(rec, text, codePage); break;
        default: return {TCfgRawEditResult::UnknownTag, {}};
    }
    // A text cut to the room counts as applied too, so it also marks the record; a refused one
    // leaves the mark alone.
    if (edit.Applied()) rec.Change = true;
    return edit;
}

TCfgRawEdit CfgRecApplyRawEditInRoom(const TTOLKCfgRecord::Head& list, int32_t memSize, TTOLKCfgRecord& rec,
                                     int32_t tag, std::string_view text, bool checked, std::string_view codePage) {
    // The edit is tried on a copy because its final length is known only once the text has been
    // read and cut.
    TTOLKCfgRecord edited;
    edited.CloneFrom(&rec);
    const TCfgRawEdit edit = CfgRecApplyRawEdit(edited, tag, text, checked, codePage);
    if (!edit.Applied()) return edit;
    const int32_t growth = TTOLKCfgRecord::StoredLength(edited) - TTOLKCfgRecord::StoredLength(rec);
    // Only growth needs room: going from 10 to 14 stored bytes needs 4 unused ones, while an edit
    // that keeps or shortens the length passes however full the memory is.
    if (growth > 0 && growth > TTOLKCfgRecord::GetUnusedBytes(list, memSize))
        return Refused(TCfgRawEditResult::NoRoom,
                       {TTypedTake::Unreadable, LngText(nullptr, "Base/Config/CfgRec/NoRoom")});
    // The content is copied back into the same object, so pointers to the record and its place in
    // the list stay valid.
    rec.CloneFrom(&edited);
    rec.Change = true;
    return edit;
}

bool CfgRecRoomForNewRecord(const TTOLKCfgRecord::Head& list, int32_t memSize, int32_t type) {
    // A sample record outside the list is measured, so asking changes nothing.
    TTOLKCfgRecord added;
    added.SetRecType(type, false, 1, 0);
    const int32_t length = TTOLKCfgRecord::StoredLength(added);
    // A type that stores nothing fits even in a full memory.
    return length == 0 || length <= TTOLKCfgRecord::GetUnusedBytes(list, memSize);
}

void CfgRecRawClear(TTOLKCfgRecord& rec) {
    // Only the content goes; the record stays in the list.
    rec.SetDataLen(0);
    rec.SetHeaderLen(1);
    rec.SetRecDisable(1);
    rec.Change = true;
}
