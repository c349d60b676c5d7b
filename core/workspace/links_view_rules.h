#pragma once
#include <cstdint>

class TTOLKTxRec;

// The links view's decisions that do not depend on a toolkit.

// Tool buttons by the link action flags.
struct TLinksTools {
    bool newTx = false, edit = false, del = false, retr = false, priority = false, advance = false;
};
TLinksTools VazbyToolStates(int32_t flags);

// Popup items whose visibility the popup's flag tag decides.
enum class TLinksPopupItem {
    New, Insert, AddOutput, Edit, Delete, Settings, Enabled, Locked, Ack, Clone, Copy, Move, Replace,
    NewRetr, NewPri, NewLocal, MoveUp, MoveDown
};
// record: the record of the current row, or null.
bool VazbyPopupItemVisible(TLinksPopupItem item, int32_t tag, const TTOLKTxRec* record);

// What a drop of a transmitter on a grid does.
struct TLinksDrop {
    bool openPopup = false;
    int32_t popupTag = 0;
    bool runNewTx = false;
};
TLinksDrop VazbyDropDecision(int32_t flags, bool onRecord, bool shift);

// Record flags the popup toggles.
enum class TLinksRecordFlag { Enabled, Locked, Ack };
// Inverts the flag and marks the record to be written; the project is changed.
void VazbyToggleRecordFlag(TTOLKTxRec& record, TLinksRecordFlag flag);

// Ctrl+W: only a record waiting to be written, of a normal real project device, with the
// transceiver ready.
bool VazbyMayWriteNow(const TTOLKTxRec* record, bool transceiverReady);
