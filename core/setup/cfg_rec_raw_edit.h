#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/cfg_record.h"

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
// The data as escaped text (UTF-8) read in the code page, each zero byte shown as "_".
std::string CfgRecDataEscText(const TTOLKCfgRecord& rec, std::string_view codePage);
bool CfgRecDataHasZero(const TTOLKCfgRecord& rec);

// Edit tags: 1 disable box, 2 header, 3 data, 4 data as text.
enum : int32_t { crtDisable = 1, crtHeader = 2, crtData = 3, crtText = 4 };

// Applies the edit of that tag to the record (text for 2-4, checked for 1) and marks it
// changed; false for an unknown tag. The record never grows beyond 254 bytes: a longer
// header shortens the data.
bool CfgRecApplyRawEdit(TTOLKCfgRecord& rec, int32_t tag, std::string_view text, bool checked,
                        std::string_view codePage);

enum class TCfgRawEditResult { Applied, UnknownTag, NoRoom };

// CfgRecApplyRawEdit on a record of the list in a configuration memory of memSize bytes: an edit
// that would lengthen the record beyond the room the memory has left is refused and the record
// stays as it was.
TCfgRawEditResult CfgRecApplyRawEditInRoom(const TTOLKCfgRecord::Head& list, int32_t memSize, TTOLKCfgRecord& rec,
                                           int32_t tag, std::string_view text, bool checked,
                                           std::string_view codePage);
// Whether the memory has room for a new (two-byte) record of the type.
bool CfgRecRoomForNewRecord(const TTOLKCfgRecord::Head& list, int32_t memSize, int32_t type);

// Clears a record: header length 1, no data, disabled.
void CfgRecRawClear(TTOLKCfgRecord& rec);
