/*
 * Edits one contact input's configuration for a dialog by asking, for each button, what the
 * configuration would become if it were pressed. Open reads the engine's shadow block into
 * ContactCfg, Rebuild derives the whole view from it without changing state, and Choose takes over
 * a button's tag and returns the focus group to hand to the next Rebuild. Nothing reaches the
 * engine until Apply. EditObjIndex moves from an even index to the odd one after it once the
 * configuration is a share destination, so captions and storage follow that index.
 */
#include "core/devices/transmitters/contact_input_editor.h"

#include <array>
#include <span>

#include "core/devices/transmitters/octin_setup.h"

namespace {

using C = TTOLKContactConfig;

// Indexed by TContactBtn, so the entries must keep the enum's order. M1 carries 17 and M2 carries
// 16, the reverse of their button order.
constexpr int32_t kOptions[kContactBtnCount] = {
    17, 16, 18, 19,                       // M1, M2, M3, M4
    static_cast<int32_t>(C::kNeg),        //
    32, 33, 34, 35,                       // input kinds
    48, 49, 50, 51,                       // events
    static_cast<int32_t>(C::kTxEn), static_cast<int32_t>(C::kAck),
    64, 65, 66, 67,                       // send types
    static_cast<int32_t>(C::kRepeatTx),
};

bool IsIn(TContactBtn b, TContactBtn first, TContactBtn last) { return b >= first && b <= last; }
bool IsSwitch(TContactBtn b) { return b == cbNeg || b == cbTxEn || b == cbTxAck || b == cbRepeat; }

// The focus group a button belongs to.
int32_t GroupOf(TContactBtn b) {
    if (IsIn(b, cbM1, cbM4)) return kFocusMode;
    if (IsIn(b, cbKind1A, cbKind2B)) return kFocusKind;
    if (IsIn(b, cbEvent1, cbEvent4)) return kFocusEvent;
    if (IsIn(b, cbSType1, cbSType4)) return kFocusSendType;
    // A switch forms a group of its own, identified by its flag, which lets Choose send the focus
    // straight to cbTxEn or cbRepeat.
    return kOptions[b];
}

std::string InputText(int32_t n) { return "IN" + std::to_string(n); }

}  // namespace

// The index is not checked here, so the button must lie between cbM1 and cbRepeat.
int32_t ContactBtnOption(TContactBtn button) { return kOptions[button]; }

bool ContactDialogEditsNext(std::span<const uint8_t> opened, std::span<const uint8_t> next) {
    // A pure share source is described by its destination, the next input.
    C cfg;
    if (!cfg.LoadFromShadowObjConfig(opened)) return false;
    cfg.LoadFromShadowObjConfig(next);
    return cfg.isSHAREDST();
}

void TContactInputEditor::Open(const TTOLKElementSetupOctin& engine, int32_t objIndex, bool debugFunctions) {
    AdvanceMode = engine.AdvanceMode;
    DevelopMode = engine.DevelopMode;
    DebugFunctions = debugFunctions;
    EditObjIndex = objIndex < 0 ? 0 : objIndex > 7 ? 7 : objIndex;
    OpenedObjIndex = EditObjIndex;
    const auto& blocks = engine.ShadowObjConfig;
    // Input 7 has no successor, so the bound keeps the read of the next block inside the array.
    // Opened on 2 with a share destination in 3, the editor works on 3 while OpenedObjIndex stays
    // 2.
    if (EditObjIndex < 7 &&
        ContactDialogEditsNext(blocks[static_cast<size_t>(EditObjIndex)], blocks[static_cast<size_t>(EditObjIndex) + 1]))
        ++EditObjIndex;
    // Fixed here because Choose and Apply may still advance EditObjIndex; Apply compares against
    // it to tell which inputs received settings read elsewhere.
    ReadObjIndex = EditObjIndex;
    ContactCfgOld.LoadFromShadowObjConfig(blocks[static_cast<size_t>(EditObjIndex)]);
    ContactCfgOld.SetCfgLevel(AdvanceMode, DevelopMode);
    ContactCfgOld.RequestAdvMode(true);
    // Copied last, so that the working configuration starts with the same level and advanced
    // request as the old one.
    ContactCfg = ContactCfgOld;
}

int32_t ContactBtnTag(const TTOLKContactConfig& cfg, TContactBtn button, TTOLKContactConfig& work) {
    if (button < 0 || button >= kContactBtnCount) return 0;
    const int32_t tag = work.CopyAndCreateTag(cfg, kOptions[button]);
    bool suppressed = false;
    // Outside advanced mode the negation is offered only while it is already set.
    if (button == cbNeg) suppressed = !cfg.isAdv() && !cfg.isNEG();
    if (button == cbTxAck || IsIn(button, cbSType1, cbSType4)) suppressed = !cfg.isTXEN();
    // Repeat needs transmission on, and with TXTYPE 0 it is still offered as long as it is already
    // set.
    if (button == cbRepeat) suppressed = !cfg.isTXEN() || (cfg.TXTYPE() == 0 && !cfg.isREPEATTX());
    return suppressed ? 0 : tag;
}

bool PressContactBtn(TTOLKContactConfig& cfg, TContactBtn button) {
    C work;
    // The same tag decides visibility in Rebuild, so pressing a button that is not offered changes
    // nothing.
    const int32_t tag = ContactBtnTag(cfg, button, work);
    if (tag == 0) return false;
    cfg.SetByTag(tag);
    return true;
}

TContactCfgView TContactInputEditor::Rebuild(int32_t focusGroup) const {
    TContactCfgView view;
    const int32_t i = EditObjIndex;
    const C& cfg = ContactCfg;
    view.EventGroupVisible = cfg.isAdv() || cfg.ICSTYPE() > 0;
    for (int32_t k = 0; k < kContactBtnCount; ++k) {
        const auto b = static_cast<TContactBtn>(k);
        TContactBtnView& v = view.Buttons[static_cast<size_t>(k)];
        C work;
        v.Tag = ContactBtnTag(cfg, b, work);
        v.Visible = v.Tag != 0;
        if (IsSwitch(b)) {
            const auto flag = static_cast<uint32_t>(kOptions[b]);
            v.On = cfg.isSET(flag);
            v.Height = 32;
            v.Caption = work.GetString(kOptions[b], 2);
            v.Hint = work.GetString(kOptions[b], 3);
            continue;
        }
        // A choice is the current one when applying it leaves the configuration equal to what it
        // was.
        v.Selected = v.Visible && work.IsEq(cfg, 0);
        if (IsIn(b, cbM1, cbM4)) {
            v.Picture = work.InputTypeIndex();
            v.Height = v.Selected ? 72 : 36;
            v.Caption = work.GetString(16 + i, 2);
            v.Hint = work.GetString(16 + i, 3);
        } else if (IsIn(b, cbKind1A, cbKind2B)) {
            v.Picture = work.InputTypeIndex();
            v.Height = v.Picture < 4 ? 36 : 72;
            // The index the pair would be stored at.
            const int32_t d = work.isSHAREDST() && i % 2 == 0 ? i + 1 : i;
            // Indexes count from 0 and captions from 1. At i = 2 a shared kind gives d = 3 and
            // shows IN3 over IN4, the same texts as at i = 3, while an unshared kind shows IN3
            // alone.
            v.Caption = work.isSHAREDST() ? InputText(d) + "\r\r" + InputText(d + 1) : InputText(i + 1);
            v.Hint = work.GetString(32 + d, 3);
        } else if (IsIn(b, cbEvent1, cbEvent4)) {
            v.Height = 40;
            v.Caption = work.GetString(48 + i, 2);
            v.Hint = work.GetString(48 + i, 3);
        } else {
            v.Height = 36;
            v.Caption = work.GetString(64, 2);
            v.Hint = work.GetString(64, 3);
        }
    }
    view.ModeLabel = cfg.GetString(32 + i, 1);
    view.RepeatBevelVisible = view.Buttons[cbRepeat].Visible;
    if (cfg.isREPEATTX() && cfg.isTXEN()) {
        view.Track = cfg.TxPeriodToTrackBar(true);
        view.RepeatLabelVisible = true;
        view.RepeatLabel = view.Track.Hint;
        view.TrackVisible = cfg.STYPE() > 0;
    }
    if (cfg.isDev() || DebugFunctions) view.DebugCaption = cfg.GetDbgString();
    // A button's own Visible does not take the hidden event group into account, so that case is
    // excluded here.
    if (focusGroup != kFocusNone && (focusGroup != kFocusEvent || view.EventGroupVisible)) {
        for (int32_t k = 0; k < kContactBtnCount; ++k) {
            const auto b = static_cast<TContactBtn>(k);
            const TContactBtnView& v = view.Buttons[static_cast<size_t>(k)];
            if (GroupOf(b) != focusGroup || !v.Visible) continue;
            // A choice group is focused at its selected button, a switch at itself; without a
            // match FocusButton stays -1.
            if (IsSwitch(b) || v.Selected) {
                view.FocusButton = k;
                break;
            }
        }
    }
    return view;
}

int32_t TContactInputEditor::Choose(TContactBtn button) {
    if (!PressContactBtn(ContactCfg, button)) return kFocusNone;
    // The index is never moved back, so a pair dissolved later is still edited at its odd input.
    if (EditObjIndex % 2 == 0 && ContactCfg.isSHAREDST()) ++EditObjIndex;
    if (button == cbTxEn) return ContactCfg.isTXEN() ? kFocusSendType : kFocusNone;
    if (IsIn(button, cbM1, cbM4)) return kFocusKind;
    if (button == cbNeg || IsIn(button, cbKind1A, cbKind2B)) return kFocusEvent;
    if (IsIn(button, cbEvent1, cbEvent4)) return static_cast<int32_t>(C::kTxEn);
    return static_cast<int32_t>(C::kRepeatTx);
}

void TContactInputEditor::TrackChanged(int32_t position) { ContactCfg.setTXPERIOD(position); }

void TContactInputEditor::Apply(TTOLKElementSetupOctin& engine, bool toAll) {
    // Repeats the step from Choose for a destination that sits at an even index without a button
    // having been pressed.
    if (ContactCfg.isSHAREDST() && EditObjIndex % 2 == 0) ++EditObjIndex;
    const auto index = static_cast<size_t>(EditObjIndex);
    auto& blocks = engine.ShadowObjConfig;
    // Only an input whose bytes the OK changed is marked: an OK over the settings as they were
    // writes nothing and leaves the project as saved.
    const auto before = blocks;
    std::array<bool, TTOLKElementSetup::kObjSlots> written{};
    written[index] = true;
    C second = ContactCfg;
    if (ContactCfg.SaveToShadowObjConfig(blocks[index], false) && index > 0) {
        // The pair's source (or, for a dissolved pair, the same single input) goes before it.
        second = ContactCfg;
        second.SaveToShadowObjConfig(blocks[index - 1], true);
        written[index - 1] = true;
    }
    if (toAll) {
        // Starts at the edited input itself and ends at the first block whose first byte is 0;
        // blocks of another type are skipped without ending the run.
        for (size_t k = index; k < blocks.size() && blocks[k][0] != 0; ++k) {
            if (blocks[k][1] != TTOLKElementSetupOctin::kContactInputType) continue;
            // Odd indexes take the destination form and even ones the second form. Each save works
            // on a fresh copy, so one block's save cannot alter what the next receives.
            C copy = k % 2 == 1 ? ContactCfg : second;
            copy.SaveToShadowObjConfig(blocks[k], false);
            written[k] = true;
        }
    }
    // Flags are only set here, never cleared, so changes marked earlier survive.
    for (size_t k = 0; k < blocks.size(); ++k) {
        if (blocks[k] != before[k]) engine.ChangeObjConfig[k] = true;
        // An input written with the settings read from another: on a device never read, the
        // change is that input's, laid over the device's own settings of it.
        if (written[k] && static_cast<int32_t>(k) != ReadObjIndex) engine.CopiedObjConfig[k] = {OpenedObjIndex, ReadObjIndex};
    }
}
