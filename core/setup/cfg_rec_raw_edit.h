#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/cfg_record.h"
#include "core/setup/typed_value.h"

// The developer's raw editor of configuration records: the texts of its list and edits,
// and how an edited text is applied to a record.

// Entries of the add list; entry t + 1 names record type t.
extern const std::array<const char*, 9> kCfgRecAddListEntries;

// Texts of one list row (row number from 1): "No.", "T/I", "Size", "Header", "Data".
std::array<std::string, 5> CfgRecRawRow(const TTOLKCfgRecord& rec, int32_t rowNumber);

// Every record may be edited except the first one of type 0, the device's own definition.
bool CfgRecRawEditable(const TTOLKCfgRecord::Head& list, const TTOLKCfgRecord* rec);

std::string CfgRecHeaderHexText(const TTOLKCfgRecord& rec);
std::string CfgRecDataHexText(const TTOLKCfgRecord& rec);
// The data as escaped text (UTF-8) read in the code page, each zero byte shown as "_" and each byte
// the code page leaves undefined as its escape, so that the text reads back to the same bytes.
std::string CfgRecDataEscText(const TTOLKCfgRecord& rec, std::string_view codePage);
bool CfgRecDataHasZero(const TTOLKCfgRecord& rec);

// Edit tags: 1 disable box, 2 header, 3 data, 4 data as text.
enum : int32_t { crtDisable = 1, crtHeader = 2, crtData = 3, crtText = 4 };

enum class TCfgRawEditResult { Applied, UnknownTag, NoRoom, NotRead };

// What became of an edit, with the words for its field. Typed is unreadable when the edit was
// refused (NotRead: the text does not read whole; NoRoom: the memory has no room for it), and the
// record is then as it was; kept when the text gave more bytes than the record has room for: the
// first ones were applied and Shown is the field's text of them.
struct TCfgRawEdit {
    TCfgRawEditResult Result = TCfgRawEditResult::Applied;
    TTypedOutcome Typed;

    bool Applied() const { return Result == TCfgRawEditResult::Applied; }
};

// Applies the edit of that tag to the record (text for 2-4, checked for 1) and marks it changed.
// A hex text reads as pairs of 0-9 and A-F, or XX keeping the byte held there, with blanks between
// them; the text edit takes C escapes and the characters of the code page. A text that does not
// read whole changes nothing. The header keeps at most 14 bytes and never takes room from the data;
// the data keeps at most 253 - header length bytes, so the record never grows beyond 254 bytes.
TCfgRawEdit CfgRecApplyRawEdit(TTOLKCfgRecord& rec, int32_t tag, std::string_view text, bool checked,
                               std::string_view codePage);

// CfgRecApplyRawEdit on a record of the list in a configuration memory of memSize bytes: an edit
// that would lengthen the record beyond the room the memory has left is refused (NoRoom) and the
// record stays as it was.
TCfgRawEdit CfgRecApplyRawEditInRoom(const TTOLKCfgRecord::Head& list, int32_t memSize, TTOLKCfgRecord& rec,
                                     int32_t tag, std::string_view text, bool checked, std::string_view codePage);
// Whether the memory has room for a new (two-byte) record of the type.
bool CfgRecRoomForNewRecord(const TTOLKCfgRecord::Head& list, int32_t memSize, int32_t type);

// Clears a record: header length 1, no data, disabled.
void CfgRecRawClear(TTOLKCfgRecord& rec);
