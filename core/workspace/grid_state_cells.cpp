/*
 * Produces the retranslator, signal and note cells of a device's grid row, for both the search
 * grid and the info grid. GridSetStateCells builds all three from one options snapshot, normally
 * taken by GridStateOptionsNow, so they agree on the time and the display modes. The signal cell
 * is assembled slot by slot in a small builder that packs image numbers into an integer beside the
 * text and hint. Reads of the base memory are preceded by a check of its size, since BaseByte
 * itself does no range check.
 */
#include "core/workspace/grid_state_cells.h"

#include "core/model/app_mode_flags.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/retranslator_value.h"
#include "core/model/rssi_texts.h"
#include "core/workspace/device_state_text.h"

namespace {

constexpr int64_t kOldAfterMs = 10000;

// Collects the slots of the signal cell.
class TRssiCellBuilder {
public:
    // Both arguments are held by reference and must outlive the builder.
    TRssiCellBuilder(const TTOLKElement& D, const TGridStateOptions& opt) : D_(D), opt_(opt) {}

    // Adds a slot; with `expectedTID` not 0 a value heard from another transmitter counts as empty.
    void Add(int slot, int32_t expectedTID = 0) {
        const TTOLKRssiRec& rec = D_.RssiArray[static_cast<size_t>(slot)];
        const int v = rec.Rssi;
        const bool foreign = expectedTID != 0 && rec.TID != expectedTID;
        int32_t image = 0;
        std::string said;
        // A reading is a negative number; zero or above means that the slot has nothing to show.
        if (v < 0 && !foreign) {
            hasValue_ = true;
            const bool withDbm = opt_.DebugFcn || opt_.Kalderuno;
            text_ += RssiToText(v, withDbm, true) + ";";
            // Each slot has its own block of images, ten apart. For slot 1 a fresh value starts
            // from 21, an old one from 26, and an empty slot uses 25.
            image = TTOLKElement::RssiToImgIndex(v, -1) + 11 + 10 * slot;
            const bool old = RssiAgeMs(opt_.Now, rec.Time) > kOldAfterMs;
            if (old) image += 5;
            // The hint gives both forms of the value.
            said = RssiToText(v, true, false) + (old ? " " + LngText(nullptr, "InfoTab/RssiOld") : "");
        } else {
            text_ += "?;";
            image = 15 + 10 * slot;
            said = "?";
        }
        hint_ += (hint_.empty() ? "" : "\r") + LngText(nullptr, "InfoTab/RssiSlot" + std::to_string(slot)) + ": " + said;
        // Images go one per byte, the first in the lowest: 12 and then 25 give 0x190C. Four fill
        // the 32 bits, and each image puts three more spaces in front of the text.
        if (image > 0 && images_ < 4) {
            value_ |= static_cast<uint32_t>(image & 0xFF) << (8 * images_);
            ++images_;
            text_ = "   " + text_;
        }
    }
    void Append(const std::string& s) { text_ += s; }
    // If no slot had a usable value the whole cell is empty, rather than a row of question marks.
    TGridCell Cell() const { return hasValue_ ? TGridCell{text_, value_, hint_} : TGridCell{}; }

private:
    const TTOLKElement& D_;
    const TGridStateOptions& opt_;
    std::string text_;
    std::string hint_;
    uint32_t value_ = 0;
    int images_ = 0;
    bool hasValue_ = false;
};

int BaseByte(const TTOLKElement& D, int index) { return D.MemBase.Mem[static_cast<size_t>(index)]; }

std::string SearchFlagsText(const TTOLKElement& D, bool debug) {
    std::string s;
    // Byte 26 needs 27 bytes; a memory of exactly 26 has no flag byte to read.
    if (D.MemBase.ByteCount() > 26) {
        const int b = BaseByte(D, 26);
        if (b & 0x01) s += " #PowerON";
        // The active menu takes precedence, so the two menu marks don't appear together.
        if (b & 0x04) s += " #TheMenuIsActive";
        else if (b & 0x02) s += " #TheMenuWasActive";
        if (b & 0x20) s += " #PasswordProtected";
        if (b & 0x10) s += " #Empty";
        if (debug) {
            if (b & 0x80) s += "/#Error";
            if (b & 0x40) s += "/#Batt";
            if (b & 0x08) s += "/#3";
        }
    }
    if (debug && D.MemBase.ByteCount() > 16) s += " [G" + std::to_string(BaseByte(D, 16)) + "]";
    return s;
}

}  // namespace

TGridStateColumns GridStateColumns(TDeviceGridKind kind) {
    return kind == TDeviceGridKind::Search ? TGridStateColumns{1, 2, 4} : TGridStateColumns{1, 2, 5};
}

TGridCell GridRssiCell(const TTOLKElement& D, const TGridStateOptions& opt) {
    TRssiCellBuilder b(D, opt);
    if (D.CMDIMode != cmdiNormal) {
        b.Add(4);
        b.Add(5);
        return b.Cell();
    }
    // The count of route entries picks the slots: none gives 0 and 2, one or more gives 0, 1 and
    // 3.
    const int32_t n = D.GetRouteID(-1, 0);
    b.Add(0);
    // Slot 1 counts only if heard from the first route entry and slot 3 only from the last; with a
    // single entry both expect the same transmitter.
    if (n > 0) b.Add(1, D.GetRouteID(0, 0));
    if (n == 0) b.Add(2);
    if (n > 0) {
        b.Add(3, D.GetRouteID(n - 1, 0));
        b.Append("      " + D.GetRouteString(1));
    }
    return b.Cell();
}

TGridCell GridRetrCell(TTOLKElement& D) {
    if (D.CMDIMode != cmdiNormal || D.MemBase.ByteCount() <= 31) return {};
    const int32_t r = D.GetRetrID(false, -1);
    // Bits 22 and 23 must hold exactly 1; with another value the cell stays empty.
    if (((r >> 22) & 3) != 1) return {};
    return {RetrConfigToText(r, true), 0, {}};
}

TGridCell GridNoteCell(TDeviceGridKind kind, TTOLKElement& D, const TGridStateOptions& opt) {
    const bool info = kind == TDeviceGridKind::Info;
    std::string s;
    // The note's fixed failure text stays short; its hint says it in words (what the device
    // asks for, what a lock's number is).
    std::string hint;
    if (info && D.CMDIMode == cmdiNormal) {
        s = D.GetCMDIStateString(0x9301);
        // The hint is filled only for a failure that has an explanation; otherwise it stays empty
        // to the end.
        if (!s.empty() && !SessionFailureExplanation(D).empty()) hint = DeviceStateText(D);
        // Without a failure the words of the device's state mark (not read yet, to write, reading).
        if (s.empty())
            if (const std::string state = DeviceStateText(D); !state.empty()) s = " " + state;
    }
    // Remembers where the state text ends, so that only the pieces added after it are copied to
    // the hint, which already words the state in its own way.
    const size_t stateEnd = s.size();
    if (opt.FWView) {
        // The search grid reads the version straight from base memory, high byte first: bytes 14
        // and 15 holding 0x01 and 0x20 give 0x0120. It does so only if byte 16 is at least 9.
        if (info) {
            s += " " + D.GetFWParamsString(false, true, false);
        } else if (D.CMDIMode != cmdiTxOnly && D.MemBase.ByteCount() > 17 && BaseByte(D, 16) >= 9) {
            // Base memory bytes 13 (variant) and 14-15 (version), as the firmware reads them.
            s += "  " + TTOLKElement::FWString(BaseByte(D, 13), BaseByte(D, 14) << 8 | BaseByte(D, 15), 0);
        }
    }
    if (info) {
        // The debug functions win over the other mode when both are on, so the diagnostic text is
        // added once.
        if (opt.DebugFcn) s += D.BMGetDiagDataString(255);
        else if (opt.Kalderuno) s += D.BMGetDiagDataString(18);
    } else {
        s += SearchFlagsText(D, opt.DebugFcn);
    }
    // The firmware and diagnostic pieces after the state stay in the hint too.
    if (!hint.empty()) hint += s.substr(stateEnd);
    return {s, 0, hint};
}

TGridStateCells GridSetStateCells(TDeviceGridKind kind, TTOLKElement* D, const TGridStateOptions& opt) {
    if (!D) return {};
    return {GridRetrCell(*D), GridRssiCell(*D, opt), GridNoteCell(kind, *D, opt)};
}

// A null result makes GridSetStateCells return empty cells, which is how an object row stays blank
// in the search grid or under a device branch.
TTOLKElement* GridObjectStateDevice(TDeviceGridKind kind, TTOLKElement* objectDevice, bool treeHasDeviceBranch) {
    return kind == TDeviceGridKind::Info && !treeHasDeviceBranch ? objectDevice : nullptr;
}

TGridStateOptions GridStateOptionsNow() {
    TGridStateOptions opt;
    opt.Now = Ctx().clock().Now();
    opt.DebugFcn = (Ctx().appModeFlags.DbgFcnEn & 1) != 0;
    opt.Kalderuno = Ctx().kalderunoMode;
    opt.FWView = Ctx().appModeFlags.FWView;
    return opt;
}
