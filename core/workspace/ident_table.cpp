/*
 * Keeps the sixteen transmitters shown while identifying, and turns heard messages into their
 * paths, signals, names and state texts. ProcessMessage filters a message, finds its entry or gets
 * one from TakeEntry, updates it, and may then move it to row 1 or select it in the tree through
 * Hooks. Entries keep their array slot; only Row decides the display place, and the methods that
 * clear or move entries keep the used rows first and without gaps. The free functions decode and
 * format the stored values.
 */
#include "core/workspace/ident_table.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/radio_message.h"
#include "core/model/retranslator_value.h"
#include "core/model/route_ids.h"
#include "core/platform/clock.h"

namespace {

constexpr int32_t kProjectLists = 15;
constexpr int32_t kNewList = 512;
// The project lists (15) together with the new list (512).
constexpr int32_t kIdentLists = 0x20F;
constexpr int32_t kTxOnlyMode = 3;
constexpr uint8_t kIniBit = 0x80;
constexpr uint8_t kNoAckBit = 0x08;
// Message bytes 0 to 49 are stored, so the last of the 51 bytes in StateData stays zero.
constexpr int kStoredBytes = 50;
constexpr int kStateHexFrom = 6;
// Times are counted in days, so these two limits are 2 and 60 seconds.
constexpr double kHighlightDays = 2.0 / 86400.0;
constexpr double kRecentDays = 60.0 / 86400.0;

bool InLists(const TTOLKObject& obj, int32_t lists) { return obj.Parent && obj.Parent->IsInArray(lists); }

bool PassesTab(const TTOLKObject& obj, int32_t tab) {
    switch (tab) {
    case kIdentTabProject: return InLists(obj, kProjectLists);
    case kIdentTabNew: return InLists(obj, kNewList);
    case kIdentTabAll: return InLists(obj, kIdentLists);
    default: return false;
    }
}

}  // namespace

// The low two bits of byte 2 choose which retranslation byte names the last hop. With byte 2 =
// 0x09 and RetrData[0] = 0x10 the base is 4 and the index 2, giving path 6.
int32_t IdentPathIndex(const TTOLKMessage& msg) {
    const uint8_t b2 = msg.MsgData[2];
    const int32_t base = (b2 & kNoAckBit) ? 4 : 0;
    switch (b2 & 3) {
    case 1: return base + ((msg.RetrData[0] >> 3) & 3);
    case 2: return base + ((msg.RetrData[1] >> 3) & 3);
    default: return base + 3;
    }
}

// With two hops the last one lands in the low byte, where IdentRetrText looks for the repeater
// index: bytes 0x02 and 0x0A with retranslation data 0x11, 0x22 give 0x020A1122.
int32_t IdentPathValue(const TTOLKMessage& msg) {
    uint32_t retr = 0;
    switch (msg.MsgData[2] & 3) {
    case 1: retr = msg.RetrData[0]; break;
    case 2: retr = (uint32_t{msg.RetrData[0]} << 8) | msg.RetrData[1]; break;
    default: break;
    }
    return static_cast<int32_t>((uint32_t{msg.MsgData[1]} << 24) | (uint32_t{msg.MsgData[2]} << 16) | retr);
}

std::string IdentRetrText(const std::array<int32_t, 8>& paths) {
    std::string groups;
    std::vector<int32_t> listed;
    bool marks[4] = {false, false, false, false};
    for (int32_t v : paths) {
        // Bits 16 and 17 are the hop bits of byte 2; when they and the retranslation data are all
        // zero, the slot is unused or was a direct reception.
        if ((v & 0x3FFFF) == 0) continue;
        const auto setting =
            DecodeRetrSetting(static_cast<uint8_t>((v >> 8) & 0xFF), static_cast<uint8_t>(v & 0xFF));
        const int32_t group = setting ? setting->Group : 0;
        if (std::find(listed.begin(), listed.end(), group) == listed.end()) {
            listed.push_back(group);
            groups += std::to_string(group) + " ";
        }
        const int32_t index = (v >> 3) & 3;
        if (index == 3)
            marks[3] = true;
        else
            marks[setting ? setting->Repeater : 0] = true;
        // The low three bits add a mark each, so a low byte ending in binary 101 marks "[1]" and
        // "[3]" besides the one set above.
        for (int r = 0; r < 3; ++r)
            if (v & (1 << r)) marks[r] = true;
    }
    static const char* const kMarks[4] = {"[1]", "[2]", "[3]", "[-]"};
    for (int i = 0; i < 4; ++i)
        if (marks[i]) groups += kMarks[i];
    return groups;
}

// -85 gives 6. Values below -127, and 0 or above, count as no signal.
int32_t IdentRssiIcon(int32_t rssi) {
    if (rssi >= -127 && rssi <= -91) return 7;
    if (rssi >= -90 && rssi <= -81) return 6;
    if (rssi >= -80 && rssi <= -41) return 5;
    if (rssi >= -40 && rssi <= -1) return 4;
    return -1;
}

std::string IdentStateHex(const std::array<uint8_t, 51>& data) {
    // A length byte beyond the buffer must not lead the dump past it.
    const int last = std::min<int>(data[0], static_cast<int>(data.size()) - 1);
    // With a length byte of 8 the dump covers bytes 6, 7 and 8; a length below 6 leaves nothing to
    // show.
    if (last < kStateHexFrom) return {};
    return BytesToHexAnsi(std::span<const uint8_t>(data.data() + kStateHexFrom, last - kStateHexFrom + 1),
                          last - kStateHexFrom + 1, "");
}

TTOLKObject* IdentDropObject(TEIOClass* entry) {
    if (!entry) return nullptr;
    if (entry->EIOValue == eioObject) {
        auto* obj = static_cast<TTOLKObject*>(entry);
        return obj->DejTyp(false) >= 0 ? obj : nullptr;
    }
    if (entry->EIOValue != eioElement) return nullptr;
    for (TTOLKObject* obj = static_cast<TTOLKElement*>(entry)->Objects.get(); obj; obj = obj->Next())
        if (obj->DejTyp(false) >= 0) return obj;
    return nullptr;
}

// The order is the priority: an initialisation within 2 seconds wins over a new message, and both
// win over the plain one-minute check. An entry added without a message has no LastMsgTime, so it
// is Fresh for 2 seconds and then Stale.
TIdentRowColour IdentRowColour(const TIdentRec& rec, TDateTime now) {
    if (rec.LastIniMsgTime > 0 && now - rec.LastIniMsgTime < kHighlightDays) return TIdentRowColour::Init;
    if (rec.LastNewMsgTime > 0 && now - rec.LastNewMsgTime < kHighlightDays) return TIdentRowColour::Fresh;
    if (rec.LastMsgTime > 0 && now - rec.LastMsgTime < kRecentDays) return TIdentRowColour::None;
    return TIdentRowColour::Stale;
}

TIdentTable::TIdentTable(const IClock& clock) : clock_(clock) {
    for (int i = 0; i < kEntries; ++i) Entries[i].Row = i + 1;
}

void TIdentTable::ClearEntry(TIdentRec& rec) {
    const int32_t row = rec.Row;
    rec = TIdentRec{};
    rec.Row = row;
}

// Closes the gap left by a cleared row and puts the free entries behind the used ones. With rows
// 1, 2, 3 in use and row 2 cleared, row 3 becomes 2 and the free entries go on from 3. The entry
// must already have DevID 0, or it would still count as used; a clearedRow of 0 shifts nothing.
void TIdentTable::Renumber(int32_t clearedRow) {
    int32_t highest = 0;
    for (auto& e : Entries) {
        if (e.DevID == 0) {
            e.Row = 0;
            continue;
        }
        if (clearedRow > 0 && e.Row > clearedRow) {
            --e.Row;
            e.Change = true;
        }
        highest = std::max(highest, e.Row);
    }
    for (auto& e : Entries)
        if (e.DevID == 0) e.Row = ++highest;
}

void TIdentTable::ClearAndRenumber(int i) {
    const int32_t row = Entries[i].Row;
    ClearEntry(Entries[i]);
    Renumber(row);
}

void TIdentTable::ClearAll() {
    for (int i = 0; i < kEntries; ++i) {
        ClearEntry(Entries[i]);
        Entries[i].Row = i + 1;
    }
}

TIdentRec* TIdentTable::EntryAtRow(int32_t row) {
    for (auto& e : Entries)
        if (e.Row == row) return &e;
    return nullptr;
}

const TIdentRec* TIdentTable::EntryAtRow(int32_t row) const {
    for (const auto& e : Entries)
        if (e.Row == row) return &e;
    return nullptr;
}

int32_t TIdentTable::HighestRow() const {
    int32_t highest = 0;
    for (const auto& e : Entries)
        if (e.DevID > 0) highest = std::max(highest, e.Row);
    return highest;
}

// Takes the first free entry, else the longest silent one without InitLock, else the longest
// silent of all, so there is always a result. The new transmitter inherits the row of the entry it
// replaces, which keeps the rows unbroken.
TIdentRec& TIdentTable::TakeEntry(int32_t id) {
    TIdentRec* chosen = nullptr;
    for (auto& e : Entries)
        if (e.DevID == 0) {
            chosen = &e;
            break;
        }
    auto oldest = [this](bool unlockedOnly) {
        TIdentRec* found = nullptr;
        for (auto& e : Entries)
            if ((!unlockedOnly || !e.InitLock) && (!found || e.LastMsgTime < found->LastMsgTime)) found = &e;
        return found;
    };
    if (!chosen) chosen = oldest(true);
    if (!chosen) chosen = oldest(false);
    ClearEntry(*chosen);
    chosen->DevID = id;
    chosen->Change = true;
    return *chosen;
}

// Project transmitters show their name, others their ID in brackets. Change is set only when a
// text really differs, so repeated calls with the same names leave it as it was.
void TIdentTable::FillNames(TIdentRec& rec, TTOLKObject& obj, bool withObjectInfo) {
    TTOLKElement* device = obj.Parent;
    std::string name = InLists(obj, kProjectLists) ? obj.Nazev(false, true, false) : "[" + FormatTolkID(rec.DevID) + "]";
    std::string type = device ? device->Nazev(63, false, false, false) : std::string();
    if (device) {
        const std::string info = device->Nazev(255, false, false, false);
        if (info != type) type += "  (" + info + ")";
        if (withObjectInfo) {
            const std::string objInfo = device->Nazev(obj.Index + 256, false, false, false);
            if (!objInfo.empty()) type += " - " + objInfo;
        }
    }
    if (name != rec.TxName) {
        rec.TxName = name;
        rec.Change = true;
    }
    if (type != rec.TxType) {
        rec.TxType = type;
        rec.Change = true;
    }
}

// Rows above the entry move down by one: for an entry in row 4, rows 1 to 3 become 2 to 4. The
// hook is called even if the entry was in row 1 already.
void TIdentTable::MoveToTop(TIdentRec& rec) {
    for (auto& e : Entries)
        if (&e != &rec && e.Row >= 1 && e.Row < rec.Row) {
            ++e.Row;
            e.Change = true;
        }
    rec.Row = 1;
    if (Hooks.TopRowSelected) Hooks.TopRowSelected();
}

// A hook that is not set counts as not found.
bool TIdentTable::SelectInTree(TIdentRec& rec) {
    const bool found = Hooks.SelectInLeftTree && Hooks.SelectInLeftTree(rec.DevID);
    rec.TreeNotFound = !found;
    return found;
}

// Returns the entry's row after the update. A transmitter already in the table is updated whatever
// the tab and Config say; those only decide whether an unknown one may enter. Without a message
// only the names, list bits and state text are touched, not the paths or LastMsgTime.
int32_t TIdentTable::ProcessMessage(const TTOLKMessage* msg, TTOLKObject* obj, bool aNew) {
    if (!Listening || !obj || !obj->Parent || !obj->Parent->IsInArray(kIdentLists) || obj->DejTyp(false) < 0)
        return -1;
    if (msg && msg->MsgType == 13 && msg->DevID == msg->DevID2) return -1;
    const int32_t id = msg ? msg->DevID : obj->ID;
    if (id <= 0) return -1;
    const bool ini = msg && (msg->MsgData[2] & kIniBit);
    if (msg && msg->MsgType <= 1 && (msg->MsgData[6] & 0x30) == 0) return -1;

    TIdentRec* rec = nullptr;
    for (auto& e : Entries)
        if (e.DevID == id) rec = &e;
    bool isNew = false;
    if (!rec) {
        // aNew skips the tab and mode checks. Otherwise the message must carry the ini bit, unless
        // kIdentAddNonIni is set, and the device must pass the tab and be in the transmit-only
        // mode.
        const bool wanted = aNew || ((ini || (Config & kIdentAddNonIni)) && PassesTab(*obj, FilterTab) &&
                                     obj->Parent->CMDIMode == kTxOnlyMode);
        if (!wanted) return -1;
        rec = &TakeEntry(id);
        isNew = true;
    } else if (msg && (msg->MsgData[1] != rec->StateData[1] || ((msg->MsgData[2] ^ rec->StateData[2]) & kIniBit))) {
        // A change of byte 1 or a flip of the ini bit starts the entry afresh; repeats of the same
        // message do not, so they cannot move the row or select in the tree again.
        isNew = true;
    }
    const TDateTime now = clock_.Now();
    if (isNew) {
        rec->State = "?";
        rec->B12RT.fill(0);
        rec->Rssi.fill(0);
        rec->StateData.fill(0);
        FillNames(*rec, *obj, false);
        rec->LastNewMsgTime = now;
    }
    rec->DevID = id;
    rec->TxArrayIdent = obj->Parent->ArrayIdent;
    if (msg) {
        rec->LastMsgTime = now;
        // Stays set until the entry is cleared, even when a later message resets the paths.
        if (!(msg->MsgData[2] & kNoAckBit)) rec->ACKUsed = true;
        const int32_t path = IdentPathIndex(*msg);
        rec->B12RT[path] = IdentPathValue(*msg);
        rec->Rssi[path] = msg->RSSI;
        if (ini) {
            rec->LastIniMsgTime = now;
            rec->InitLock = true;
        }
        std::array<uint8_t, 51> data{};
        // The length byte does not count itself, so a length of 10 copies 11 bytes, 0 to 10.
        const int length = std::min<int>(msg->MsgData[0], kStoredBytes - 1);
        for (int i = 0; i <= length; ++i) data[i] = msg->MsgData[i];
        bool changed = false;
        // Byte 2 is left out because its hop and acknowledge bits differ between receptions of one
        // message; the state text is then not built again for each path.
        for (size_t i = 0; i < data.size(); ++i)
            if (i != 2 && data[i] != rec->StateData[i]) changed = true;
        rec->StateData = data;
        if (changed) {
            std::string text = obj->DejPopisStavuKanalu(std::vector<uint8_t>(data.begin(), data.end()), kStoredBytes);
            // Data the object cannot put into words is shown as hex.
            if (text.empty() || text == "?") text = IdentStateHex(data);
            rec->State = text;
        }
    } else {
        rec->State = "?";
    }
    if (isNew && ini) {
        if (Config & kIdentIniTop) MoveToTop(*rec);
        if (AutoSelectClose && InLists(*obj, kProjectLists)) {
            if (SelectInTree(*rec)) {
                // Disarmed only after a successful selection, so a transmitter missing from the
                // tree leaves the automatic selection waiting for the next one.
                AutoSelectClose = false;
                if (CloseAfterSelect && Hooks.CloseWindow) Hooks.CloseWindow();
            }
        } else if ((Config & kIdentAutoSetLeftTree) && InLists(*obj, kProjectLists)) {
            SelectInTree(*rec);
        }
    }
    rec->Change = true;
    return rec->Row;
}

// Clearing an entry changes rows but not array slots, so the loop can go on by index. Without a
// FindID hook every used entry counts as gone and is cleared.
void TIdentTable::RefreshNames() {
    for (int i = 0; i < kEntries; ++i) {
        TIdentRec& rec = Entries[i];
        if (rec.DevID <= 0) continue;
        TTOLKObject* obj = Hooks.FindID ? Hooks.FindID(rec.DevID) : nullptr;
        if (!obj || !obj->Parent) {
            // A gap in the rows would leave an empty line between transmitters.
            ClearAndRenumber(i);
            continue;
        }
        FillNames(rec, *obj, true);
        const int32_t lists = obj->Parent->ArrayIdent;
        if (lists != rec.TxArrayIdent) {
            // A transmitter that was in the new list and has now joined the project has been dealt
            // with, so its entry is dropped when kIdentAutoErase is set; otherwise only the list
            // bits are renewed.
            if ((rec.TxArrayIdent & kNewList) && (lists & kProjectLists) && (Config & kIdentAutoErase)) {
                ClearAndRenumber(i);
                continue;
            }
            rec.TxArrayIdent = lists;
            rec.Change = true;
        }
    }
}
