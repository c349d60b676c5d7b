/*
 * Turns the engine's object shadows into settings rows and an element's objects into state rows.
 * Two inputs can form a pair: the source row gives up most of its controls and the destination row
 * below it carries them. OctinCfgRowsRefresh builds the settings rows once, and a second time when
 * it has to switch advanced mode on. TOctinStateRows keeps a frame colour per input between calls,
 * so its pictures depend on the previous refresh as well as on the current state.
 */
#include "core/devices/transmitters/octin_setup_rows.h"

#include <algorithm>
#include <span>

#include "core/devices/transmitters/contact_config.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"

namespace {

// The clamp keeps each row index inside the eight-element arrays, whatever count the caller
// passes; a negative count uses no rows.
int32_t UsedRows(int32_t contactNum) { return std::clamp(contactNum, 0, kOctinRows); }

TOctinCfgRows BuildCfgRows(const TTOLKElementSetupOctin& engine, int32_t contactNum) {
    TOctinCfgRows result;
    result.EventColumn = engine.AdvanceMode || engine.DevelopMode;
    bool anyNeedsAdvanced = false;
    for (int32_t i = 0; i < UsedRows(contactNum); ++i) {
        TOctinCfgRow& row = result.Rows[static_cast<size_t>(i)];
        TTOLKContactConfig cfg;
        cfg.LoadFromShadowObjConfig(std::span<const uint8_t>(engine.ShadowObjConfig[static_cast<size_t>(i)]));
        cfg.SetCfgLevel(engine.AdvanceMode, engine.DevelopMode);
        row.Used = true;
        row.NeedsAdvanced = cfg.RequestAdvMode(false);
        anyNeedsAdvanced = anyNeedsAdvanced || row.NeedsAdvanced;
        // An input that is both source and destination counts as a destination and so keeps its
        // own controls.
        row.IsPairSource = cfg.isSHARESRC() && !cfg.isSHAREDST();
        row.IsPairDestination = cfg.isSHAREDST();
        // A destination on the first input has no row above to reach over.
        row.ModeSpansRowAbove = row.IsPairDestination && i > 0;
        row.BevelVisible = !row.ModeSpansRowAbove;
        row.LabelVisible = true;
        // The skipped fields keep their defaults, so a source row shows just its label and bevel.
        if (row.IsPairSource) continue;
        row.ModeVisible = true;
        row.ModePicture = cfg.InputTypeIndex();
        // The text number moves with the input: input 3 takes its mode texts from 19 and its event
        // texts from 51.
        row.ModeCaption = cfg.GetString(16 + i, 0);
        row.ModeHint = cfg.GetString(16 + i, 1);
        row.EventVisible = result.EventColumn;
        row.EventCaption = cfg.GetString(48 + i, 0);
        row.EventHint = cfg.GetString(48 + i, 2);
        // Rows are filled from the top, so the row above is already complete here. If it was not a
        // source, its event texts have been set and must be taken back.
        if (row.ModeSpansRowAbove) {
            TOctinCfgRow& above = result.Rows[static_cast<size_t>(i - 1)];
            above.EventVisible = false;
            above.EventCaption.clear();
            above.EventHint.clear();
        }
        row.TxVisible = true;
        row.TxCaption = cfg.GetString(64, 0);
        row.TxHint = cfg.GetString(64, 1);
        row.NameVisible = true;
    }
    result.AdvanceEnabled = !anyNeedsAdvanced;
    return result;
}

}  // namespace

TOctinCfgRows OctinCfgRowsRefresh(TTOLKElementSetupOctin& engine, int32_t contactNum) {
    TOctinCfgRows rows = BuildCfgRows(engine, contactNum);
    // DevelopMode does not prevent the switch, since only AdvanceMode is tested.
    if (!rows.AdvanceEnabled && !engine.AdvanceMode) {
        engine.AdvanceMode = true;
        // The first rows were built with the old level, and both the event column and each cfg
        // depend on it. The flag is set after the rebuild because that returns a fresh result with
        // the flag false.
        rows = BuildCfgRows(engine, contactNum);
        rows.AdvanceSwitchedOn = true;
    }
    return rows;
}

// Returns a reference to the member array, so the next call overwrites what the caller sees; copy
// the rows to keep them.
const std::array<TOctinStateRow, kOctinRows>& TOctinStateRows::Refresh(
    TTOLKElement* element, int32_t contactNum, const std::array<std::string, kOctinRows>& names, bool developer) {
    for (int32_t i = 0; i < kOctinRows; ++i) {
        TOctinStateRow& row = rows_[static_cast<size_t>(i)];
        row = TOctinStateRow{};
        const TTOLKObject* obj = (element != nullptr && i < UsedRows(contactNum)) ? element->ObjectOfIndex(i) : nullptr;
        // A skipped row stays hidden, but its remembered frame colour is not cleared and is
        // compared again once the input reappears.
        if (obj == nullptr || obj->ObjType != TTOLKElementSetupOctin::kContactInputType) continue;
        TTOLKContactConfig cfg;
        cfg.LoadStateFromObject(obj, true);
        row.Visible = true;
        row.ChannelName = names[static_cast<size_t>(i)].empty() ? LngChannelName(i) : names[static_cast<size_t>(i)];
        if (developer) row.ChannelName += "(0x" + IntToHexStrAnsi(cfg.St0123, 8) + ")";
        row.InputName = cfg.GetString(1584 + i, 0);
        const bool pairSource = cfg.isSHARESRC() && !cfg.isSHAREDST();
        row.ChannelVisible = !pairSource;
        row.LampColor = cfg.GetNAColor(cfg.stIsInputTrue(), 10);
        row.Picture = cfg.stInputImgIndex();
        row.FrameColor = cfg.GetNAColor(cfg.stIsActiveInput(), 0);
        // Empty until the input is first shown, so the first refresh never swaps the picture. On a
        // colour change the number moves by four within 0 to 7: 1 becomes 5 and 6 becomes 2.
        std::optional<uint32_t>& shown = frameColor_[static_cast<size_t>(i)];
        // The frame follows at once; the picture keeps the former state one refresh longer.
        if (shown.has_value() && *shown != row.FrameColor && row.Picture >= 0) row.Picture = (row.Picture + 4) % 8;
        // Stored after the comparison, so a further refresh with the same colour shows the
        // unshifted picture.
        shown = row.FrameColor;
        row.InputHint = cfg.stInputString();
        row.ChannelState = cfg.stObjStateString();
        row.ChannelColor = cfg.GetNAColor(cfg.stObjActive(), 1);
        row.ChannelStateVisible = !row.ChannelState.empty() && !pairSource;
    }
    return rows_;
}
