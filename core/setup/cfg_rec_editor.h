#pragma once
#include <cstdint>
#include <string>

#include "core/model/cfg_record.h"

class TTOLKElement;

// Opens the configuration-record editor dialog over a device's record list; the gui
// implements it. The list is edited in place (its head may change).
class ICfgRecEditorPort {
public:
    virtual ~ICfgRecEditorPort() = default;
    // Mode as the list view takes it; RqFreeSize the requested free space in full (-1: none
    // beyond the mode's bits). True when the list changed.
    virtual bool ShowCfgRecEditor(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode,
                                  int32_t RqFreeSize) = 0;
};

// False at once without a device or with an empty list; otherwise the editor with curve
// editing allowed on light regulators. True when the list changed.
bool ShowCfgRecEditor(ICfgRecEditorPort& editor, TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode,
                      int32_t RqFreeSize = -1);

// Why the editor would not open over this list, as the language key of the hint a host's
// button shows while it is disabled; empty when it opens. The list is what the host decoded
// from the configuration memory when it opened, so an unread memory is told apart from one
// that holds no records.
std::string CfgRecEditorRefusalKey(const TTOLKElement* nPrvek, const TTOLKCfgRecord::Head& CfgRec);

// The record of RecType (bits 0-7 type, 8-15 index, 16-23 size, 24-31 header length, as
// TTOLKCfgRecord::TryAddRec reads them), found or added. When the memory has no room the user
// is asked to free some in the editor, which opens with a request for the record's length,
// until it fits; nullptr when the user declines (the list is left as it was).
TTOLKCfgRecord* GetOrAddCfgRec(ICfgRecEditorPort& editor, TTOLKElement* Prvek, TTOLKCfgRecord::Head& FirstRec,
                               int32_t Mode, uint32_t RecType);
