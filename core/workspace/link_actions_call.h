#pragma once
// The working values of one call of the link actions, shared by the files of TLinkActions.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/link_record.h"
#include "core/workspace/link_actions.h"

// A record's bytes (at most 16) and state, to put it back as it was.
struct TLinkRecordBackup {
    TTOLKTxRec* record = nullptr;
    std::array<uint8_t, 16> bytes{};
    int32_t length = 0;
    int32_t state = 0;
};

struct TLinkActions::TCall {
    uint32_t request = 0;
    int32_t flags = 0;
    TEIOClass* input = nullptr;
    TEIOClass* output = nullptr;
    TTOLKTxRec* selected = nullptr;
    // The transmitter side: its object, device and message type (-1 none).
    TTOLKObject* inObj = nullptr;
    TTOLKElement* inDev = nullptr;
    int32_t inType = -1;
    // The receiver side.
    TTOLKElement* outDev = nullptr;
    TTOLKObject* outObj = nullptr;
    // The record the steps work on: the selected one, later the one a step made.
    TTOLKTxRec* current = nullptr;
    // The current record was made by this call (a new link, retransmission, priority or clone).
    bool created = false;
    // The current record as it was before Replace changed its transmitter.
    std::optional<TLinkRecordBackup> replaced;
    // Set at the start; every step that succeeds clears it.
    bool failed = true;
};

// The first min(length, 16) bytes of a record, empty without data.
TLinkRecordBackup LinkRecordBackup(TTOLKTxRec& record);
// Writes saved bytes into a record (as many as both hold); false without data.
bool LinkRecordRestoreBytes(TTOLKTxRec& record, const TLinkRecordBackup& backup);
// Message boxes through the program's message port; the button pressed.
int32_t LinkActionMessage(const std::string& text, const std::string& caption, unsigned flags);
