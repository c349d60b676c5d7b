#pragma once
#include <cstdint>

class TEIOClass;
class TTOLKObject;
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

// A drag from the tree beside the grid may drop: its selection is an object, or a device with
// exactly one object.
bool VazbyDragAccepted(TEIOClass* selection);

// The receiving device's object a left click on a reverse-grid row selects: the driven object
// of the row's output index (any driven object for index 0), else the device's first object
// for a destination record without outputs or a retranslation record; null for none.
TTOLKObject* VazbyClickOutputObject(const TTOLKTxRec& record, int32_t outputIndex);

// What a key released over a grid does (Windows key codes).
enum class TLinksKey { None, Advance, Edit, Delete, Click, WriteNow };
TLinksKey VazbyKeyAction(int32_t key, bool ctrl);
