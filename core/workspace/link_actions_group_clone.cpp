// The link actions' group clones: a receiver's links of one transmitter copied to the other
// transmitters of a tree group node, or one input's links copied to the receivers of a group node.
#include <exception>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/tree_group_children.h"
#include "core/workspace/link_actions.h"
#include "core/workspace/link_actions_call.h"

namespace {

constexpr uint32_t kSameInput = 0x108;      // same transmitter, message type and input selector
constexpr uint32_t kSameContent = 0x33A8;   // enabled, security, input selector, converter, function, parameters
constexpr char kCr = '\r';

// Two IDs are of one family when bits 16 to 23 of their full form agree: 0x051234 and 0x05ABCD
// both give 0x050000. Virtual IDs are converted first, so they compare by their full form.
int32_t FamilyOf(int32_t id) { return ConvertVirtualIDtoFull(id) & 0xFF0000; }

bool RefersToSameInput(const TTOLKTxRec& a, const TTOLKTxRec& b) {
    return (a.CompareRec(&b, 0xFFFFFFFF) & kSameInput) == kSameInput;
}

std::vector<TTOLKObject*> ObjectsUnder(const ITreeGroupChildren& group) {
    std::vector<TTOLKObject*> objects;
    group.FindObjectUnder([&objects](TTOLKObject& o) {
        objects.push_back(&o);
        return false;
    });
    return objects;
}

// Index 3 gives 0x08. An index below 0 or above 7 has no bit in the byte and gives 0, which adds
// no output.
uint8_t ChannelBit(const TTOLKObject& o) { return o.Index >= 0 && o.Index < 8 ? static_cast<uint8_t>(1u << o.Index) : 0; }

// Yes: n stays; No: one record; anything else: none.
int32_t AskHowMany(int32_t n, const std::string& caption) {
    const std::string text = LngText(nullptr, "ControlTab/GroupCloneAllPrefix") + kCr + " ( " + std::to_string(n) +
                             " )" + kCr + LngText(nullptr, "ControlTab/GroupCloneAllQuery");
    const int32_t answer = LinkActionMessage(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == mrYes ? n : answer == mrNo ? 1 : 0;
}

void ReportErrors(int32_t errors, const std::string& caption) {
    if (errors == 0) return;
    LinkActionMessage(LngText(nullptr, "ControlTab/GroupCloneError") + " ( " + std::to_string(errors) + "x )", caption,
                      MB_OK | MB_ICONWARNING);
}

// A record's bytes kept apart from the link memory, for comparing and copying while the
// memory changes.
struct TSourceRecord {
    // The copy is built from the backup's bytes, not from rec, so it can still be read as a record
    // after the original is changed or moved.
    explicit TSourceRecord(TTOLKTxRec& rec) : backup(LinkRecordBackup(rec)), length(rec.Length()) {
        copy.SetOwnData(std::vector<uint8_t>(backup.bytes.begin(), backup.bytes.end()));
    }
    TLinkRecordBackup backup;
    int32_t length;
    TTOLKTxRec copy;
};

}  // namespace

// Takes snapshots of the chosen links first, then for each fitting object of the group marks its
// unlocked links on the receiver deleted and adds one new record per snapshot. Locked links of
// those objects stay. call.selected must be set, as it is used without a check.
void TLinkActions::GroupCloneNormal(TCall& call, const ITreeGroupChildren& group) {
    TTOLKTxRec& selected = *call.selected;
    TTOLKElement* device = call.outDev ? call.outDev : selected.Prvek;
    if (!device) return;
    const int32_t txID = selected.GetID();
    const int32_t msgType = selected.GetMsgType();
    std::vector<TTOLKTxRec*> ofTransmitter;
    for (TTOLKTxRec* r = device->FirstTxRec(); r; r = r->Next())
        if (r->State != trsDELE && r->GetID() == txID) ofTransmitter.push_back(r);
    int32_t n = static_cast<int32_t>(ofTransmitter.size());
    const std::string caption = device->Nazev(-1, true, false, false);
    const std::string first = LngText(nullptr, "ControlTab/GroupClonePrefix") + " " +
                              LngText(nullptr, "ControlTab/GroupCloneWarning") + kCr +
                              LngText(nullptr, "ControlTab/GroupCloneQuery");
    if (LinkActionMessage(first, caption, MB_YESNO | MB_ICONQUESTION) != mrYes) n = 0;
    if (n > 1) n = AskHowMany(n, caption);
    // Cleared before the test on n, so a refusal by the user does not count as a failed action.
    call.failed = false;
    if (n <= 0) return;

    std::vector<std::unique_ptr<TSourceRecord>> sources;
    // One record means the selected one, both when it is the only link and when the user answered
    // No, so it need not be the first in the list.
    if (n == 1) sources.push_back(std::make_unique<TSourceRecord>(selected));
    else
        for (int32_t i = 0; i < n && i < static_cast<int32_t>(ofTransmitter.size()); ++i)
            sources.push_back(std::make_unique<TSourceRecord>(*ofTransmitter[static_cast<size_t>(i)]));

    int32_t errors = 0;
    for (TTOLKObject* o : ObjectsUnder(group)) {
        // The source transmitter can be in the group itself; without this test its own links would
        // be deleted and made anew.
        if (o->ID == txID || FamilyOf(o->ID) != FamilyOf(txID)) continue;
        const int32_t type = o->Parent ? o->Parent->DejTyp(o, false) : o->DejTyp(false);
        // The copies keep the source's message type and only get a new ID, so they do not fit an
        // object of another type.
        if (type != msgType) continue;
        // The object's own links on this receiver are replaced.
        for (TTOLKTxRec* r = device->FirstTxRec(); r; r = r->Next())
            if (r->State != trsDELE && !r->GetLocked() && r->GetID() == o->ID) r->State = trsDELE;
        for (const auto& source : sources) {
            TTOLKTxRec* made = device->NewTxRec(source->length, 0);
            if (!made) {
                ++errors;
                continue;
            }
            // The bytes go in first because they bring the source's ID and lock, which the next
            // calls replace.
            LinkRecordRestoreBytes(*made, source->backup);
            made->SetLocked(false);
            made->SetID(o->ID);
            made->State = trsEDIT;
        }
    }
    ReportErrors(errors, caption);
    DeviceChanged(device);
}

// Pairs each source with a link for the same input on the fitting receivers, updating it where one
// is found and adding a new record where not. Several objects of one receiver can share a record,
// each adding its own output bit.
void TLinkActions::GroupCloneReverse(TCall& call, const ITreeGroupChildren& group) {
    TTOLKTxRec& selected = *call.selected;
    TTOLKElement* owner = selected.Prvek;
    if (!owner) return;
    std::vector<TTOLKTxRec*> sameInput;
    for (TTOLKTxRec* r = owner->FirstTxRec(); r; r = r->Next())
        if (r->State != trsDELE && RefersToSameInput(*r, selected)) sameInput.push_back(r);
    int32_t n = static_cast<int32_t>(sameInput.size());

    std::string caption = "?";
    try {
        // The caption stays "?" when the port is not connected or throws, so a missing text does
        // not stop the action.
        if (Ports.ZpetGridCurrentTexts) {
            const std::array<std::string, 3> cells = Ports.ZpetGridCurrentTexts();
            // With the cells A, B and "On -> Off" the arrow is at 3, the text is cut from 2 on,
            // and the caption becomes "B >> A: On".
            std::string function = cells[2];
            // The function text up to the blank in front of its first arrow.
            if (const size_t arrow = function.find("->"); arrow != std::string::npos)
                function.erase(arrow > 0 ? arrow - 1 : 0);
            caption = cells[1] + " >> " + cells[0] + ": " + function;
        }
    } catch (const std::exception&) {
        caption = "?";
    }
    if (n > 0) {
        const std::string first = LngText(nullptr, "ControlTab/GroupClonePrefix2") + " " +
                                  LngText(nullptr, "ControlTab/GroupCloneWarning2") + kCr +
                                  LngText(nullptr, "ControlTab/GroupCloneQuery");
        if (LinkActionMessage(first, caption, MB_YESNO | MB_ICONQUESTION) != mrYes) n = 0;
        if (n > 1) n = AskHowMany(n, caption);
    }
    call.failed = false;
    if (n < 1) return;
    const int32_t objectType = selected.GetObjectType(1);
    if (objectType == 0) return;

    std::vector<std::unique_ptr<TSourceRecord>> sources;
    if (n == 1) sources.push_back(std::make_unique<TSourceRecord>(selected));
    else
        for (int32_t i = 0; i < n && i < static_cast<int32_t>(sameInput.size()); ++i)
            sources.push_back(std::make_unique<TSourceRecord>(*sameInput[static_cast<size_t>(i)]));

    int32_t errors = 0;
    for (TTOLKObject* o : ObjectsUnder(group)) {
        TTOLKElement* target = o->Parent;
        if (!target || target == owner || FamilyOf(target->ID) != FamilyOf(owner->ID)) continue;
        if (target->DejTyp(o, true) != objectType || target->MemTx.ByteCount() < 16) continue;
        // Each object searches the receiver from its first record again, but each source starts
        // behind the record reused before it. Two links of one input thus pair with two records in
        // order; without the moving start both could land on the first.
        TTOLKTxRec* searchFrom = target->FirstTxRec();
        for (const auto& source : sources) {
            TTOLKTxRec* reused = nullptr;
            for (TTOLKTxRec* r = searchFrom; r && !reused; r = r->Next())
                if (r->State != trsDELE && RefersToSameInput(*r, source->copy)) reused = r;
            if (reused) {
                searchFrom = reused->Next();
                // Equal content keeps the record together with the outputs it already has.
                // Different content is replaced by the source's bytes, and byte 7 is then cleared
                // because it holds the outputs of the source's receiver.
                if ((reused->CompareRec(&source->copy, 0xFFFFFFFF) & kSameContent) != kSameContent) {
                    LinkRecordRestoreBytes(*reused, source->backup);
                    reused->SetLocked(false);
                    if (uint8_t* d = reused->Data()) d[7] = 0;
                }
                // A record left at 0x01 by the object with index 0 becomes 0x05 when the object
                // with index 2 is added.
                if (uint8_t* d = reused->Data()) d[7] |= ChannelBit(*o);
                reused->State = trsEDIT;
            } else {
                TTOLKTxRec* made = target->NewTxRec(source->length, 0);
                if (!made) {
                    ++errors;
                    continue;
                }
                LinkRecordRestoreBytes(*made, source->backup);
                made->SetLocked(false);
                // Assigned, not combined: the restored byte still has the source's output bits.
                if (uint8_t* d = made->Data()) d[7] = ChannelBit(*o);
                made->State = trsEDIT;
            }
        }
        DeviceChanged(target);
    }
    ReportErrors(errors, caption);
}
