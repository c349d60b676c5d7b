#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class IMainWindowShell;
class ITreeGroupChildren;
class TEIOClass;
class TMainWindowCore;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// The link dialogs and the links view's hooks the link actions use. A dialog runs modally on a
// record of owner with the transmitter object the record names and returns its modal result
// (mrOk when confirmed); it throws when it cannot be shown. An empty dialog slot is a dialog
// the program does not have yet: it counts as a dialog that cannot be shown.
struct TLinkActionPorts {
    using TLinkDialog = std::function<int(TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj)>;
    TLinkDialog RetrForm;
    TLinkDialog DestForm;
    TLinkDialog PriorityForm;
    // The caption of the links group (the developers' analysis is shown there).
    std::function<void(const std::string& caption)> SetLinksCaption;
    // Columns 1 to 3 of the reverse grid's current row; throws when there is none.
    std::function<std::array<std::string, 3>()> ZpetGridCurrentTexts;
    // After a refill of the reverse grid: selects the row of a record, near the current row.
    std::function<void(int32_t txID, int32_t ownerID, int32_t address)> ZpetGridSelect;
};

// The main window's link actions: every command of the links view (new, edit, delete,
// clones, copy, move, replace, add output, move up and down, delete all) checked against the
// link analysis, carried out on the receivers' link records, the record's dialog opened, and
// the links view refreshed. Questions and messages go through the program's message port.
class TLinkActions {
public:
    TLinkActions(TMainWindowCore& core, IMainWindowShell& shell);

    TLinkActionPorts Ports;

    // action: one or more action bits of the link action flags; input: data of a node of the
    // left tree (object, device or group node) or null; record: the selected link record or
    // null; output: data of a node of the right tree or null. Works only in the links view.
    void VazbyAkce(uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output);

private:
    struct TCall;

    void Reanalyse(TCall& call, bool openDialog) const;
    void NewTxStep(TCall& call) const;
    void RetrStep(TCall& call) const;
    void PRStep(TCall& call) const;
    void CloneStep(TCall& call);
    void CopyMoveStep(TCall& call);
    void ReplaceStep(TCall& call) const;
    void AddChStep(TCall& call);
    // False when the routine ends at once (the transmitter was offered to the project).
    bool EditStep(TCall& call);
    void DelStep(TCall& call);
    void DelAllStep(TCall& call);
    void MoveStep(TCall& call, bool up);
    void Refresh(const TCall& call);

    // The dialog of a record; 2 when it was not confirmed or could not be shown.
    int32_t ShowRecordDialog(const TCall& call, TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* txObj);
    // Offers a transmitter that is no project device to the project.
    void OfferToProject(int32_t txID, int32_t msgType);
    // A record made or changed by this call is put back as it was.
    void UndoRecord(TCall& call);

    void GroupCloneNormal(TCall& call, const ITreeGroupChildren& group);
    void GroupCloneReverse(TCall& call, const ITreeGroupChildren& group);

    // The project-changed message and the session kernel's change notice for a device.
    void DeviceChanged(TTOLKElement* device);

    TMainWindowCore& core_;
    IMainWindowShell& shell_;
};
