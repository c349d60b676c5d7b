/*
 * Keeps the rows and memory totals behind the configuration-record list. SetCfgRec binds a list
 * and its device, CfgRecInfoUpdate builds the rows and totals from them, and the label, warning
 * and lookup methods read what it left. CfgRecCommand changes records but not the rows, so
 * CfgRecInfoUpdate has to run again after a command that returns true.
 */
#include "core/setup/cfg_rec_ui.h"

#include <array>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every position, so the loop would not end.
    if (what.empty()) return;
    // The search goes on behind the inserted text, so replacing "1" by "11" does not find its own
    // result again.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    ReplaceAll(text, what, with);
    return text;
}

}  // namespace

void TTOLKCfgRecUI::SetCfgRec(TTOLKCfgRecord::Head* nCfgRec, TTOLKElement* nPrvek) {
    // Binding the same pair again does nothing, not even a recount of the free bytes;
    // CfgRecInfoUpdate does that.
    if (nCfgRec == CfgRec && nPrvek == Prvek) return;
    CfgRec = nCfgRec;
    Prvek = nPrvek;
    // Without a device the sizes keep their former values.
    if (!Prvek) return;
    CfgMemSize = Prvek->MemConfig.ByteCount();
    const TTOLKCfgRecord::Head noList;
    CfgMemUserFree = TTOLKCfgRecord::GetUnusedBytes(CfgRec ? *CfgRec : noList, CfgMemSize);
}

int32_t TTOLKCfgRecUI::CfgRecInfoUpdate(int32_t /*aMode*/) {
    // The 6-byte and the 4-byte consistency markers that encoding writes.
    CfgMemUserSize = CfgMemSize - 6 - 4;
    CfgMemUserUsed = 0;
    const TTOLKCfgRecord::Head noList;
    CfgMemUserFree = TTOLKCfgRecord::GetUnusedBytes(CfgRec ? *CfgRec : noList, CfgMemSize);
    if (!CfgRec || !*CfgRec) {
        iCRI.clear();
        return 0;
    }
    int32_t count = 0;
    for (TTOLKCfgRecord* r = CfgRec->get(); r; r = r->Next()) {
        const int32_t type = r->GetRecType();
        // Type 0 makes the user part smaller instead of using it: 256 bytes give 256 - 10 = 246,
        // and a 20-byte type 0 record leaves 226. Type 7 counts in neither sum, as the markers are
        // already taken off.
        if (type == 0) CfgMemUserSize -= r->iRecLen;
        else if (type >= 1 && type <= 6) CfgMemUserUsed += r->iRecLen;
        ++count;
    }
    // Sized before the rows are filled, because grGetVisible reads the row back from iCRI.
    iCRI.resize(static_cast<size_t>(count));
    int32_t tag = 0;
    int32_t j = 0;
    // Commands find a row's record again by its number within its type, so the row carries
    // that number rather than the record's stored Index, which counting the stored records
    // may have left behind (it skips empty ones).
    std::array<int32_t, 8> ofType{};
    // A second pass, because the percentages need the user size after all type 0 records are taken
    // off.
    for (TTOLKCfgRecord* r = CfgRec->get(); r; r = r->Next(), ++j) {
        TTOLKCfgRecInfo& row = iCRI[static_cast<size_t>(j)];
        row.Init(j, 0);
        // Numbers start at 1. The type indexes ofType directly, so it has to lie within 0..7.
        row.SetRecValuesByRec(r, ++ofType[static_cast<size_t>(r->GetRecType())]);
        ApplyRowRule(row);
        row.Visible = grGetVisible(j);
        // Visible rows are numbered without gaps and hidden ones keep -1: types 0, 1, 1, 7 give
        // -1, 0, 1, -1 unless all records are shown.
        if (row.Visible) row.TagIndex = tag++;
        row.ComputeUsagePerc(CfgMemUserSize);
    }
    return count;
}

std::string TTOLKCfgRecUI::CurveRowCaption(const TTOLKCfgRecInfo& row) const {
    const LanguageDocument* lng = Prvek ? Prvek->lngSoubor : nullptr;
    const std::string index = std::to_string(row.RecIndex());
    // The language text names curve 1; its digit is replaced by the row's number, so the text must
    // hold no other "1".
    return Replaced(LngText(lng, "Regli/Config/Curve1N"), "1", index) + " / " +
           Replaced(LngText(lng, "Regli/Config/Curve1L"), "1", index) + getDataLenStr(1, row.DataLen, " ");
}

void TTOLKCfgRecUI::ApplyRowRule(TTOLKCfgRecInfo& row) const {
    const int32_t type = row.RecType();
    if (type == 0) {
        row.SetBtnData(1, criCmdNone, "DEVICE DEFINE", "");
        return;
    }
    if (type == 7) {
        row.SetBtnData(1, criCmdNone, "MEM_CONSIST", "");
        return;
    }
    if (isLRxx() && type == 1) {
        // A row without a record stands for a curve that can still be added.
        if (!row.tempCfgRec) {
            row.SetBtnData(1, criCmdAdd, CurveRowCaption(row), "");
            return;
        }
        row.SetBtnData(1, EditCrvEnabled() ? criCmdEdit : criCmdNone, CurveRowCaption(row), "");
        // Deleting a record moves the numbers of those of its type behind it, so only an empty
        // last curve offers it; the others offer clean, which keeps the record in its place.
        const bool deletable = row.IsLastRec && row.DataRowCount() == 0;
        row.SetBtnData(2, deletable ? criCmdDel : criCmdClean, "", "");
        return;
    }
    if (isLRxx() && (type == 2 || type == 6)) {
        const LanguageDocument* lng = Prvek ? Prvek->lngSoubor : nullptr;
        row.SetBtnData(1, criCmdNone,
                       LngText(lng, "Light/Config/LightCorr/TabName") + getDataLenStr(type, row.DataLen, " "), " ");
        // Here the last record can be deleted even with data, and the others get no second button.
        if (row.IsLastRec) row.SetBtnData(2, criCmdDel, "", "");
        return;
    }
    row.SetBtnData(1, criCmdNone, std::to_string(type) + "-" + std::to_string(row.RecIndex()), "");
}

bool TTOLKCfgRecUI::CfgRecCommand(int32_t aCRIindex, TTOLKCfgRecInfoCommand nCmd) {
    if (aCRIindex < 0 || aCRIindex >= static_cast<int32_t>(iCRI.size()) || !CfgRec) return false;
    const TTOLKCfgRecInfo& row = iCRI[static_cast<size_t>(aCRIindex)];
    // Looked up again by type and number, since tempCfgRec may point to a record deleted after the
    // rows were built.
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(*CfgRec, row.RecType(), row.RecIndex());
    if (!rec) return false;
    bool changed = false;
    switch (nCmd) {
        case criCmdClean:
            // A record already without data still counts as changed.
            if (rec->GetDataLen() > 0) rec->SetDataLen(0);
            rec->Change = true;
            changed = true;
            break;
        case criCmdDel:
            TTOLKCfgRecord::DeleteRec(*CfgRec, rec);
            changed = true;
            break;
        case criCmdEdit:
            // Record numbers 1, 2, 3 pass 0, 2, 4 to EditCurve, and only its result 1 counts as a
            // change. Without an EditCurve the command does nothing.
            if (isLRxx() && rec->GetRecType() == 1 && EditCurve)
                changed = EditCurve(Prvek, *CfgRec, 2 * (row.RecIndex() - 1)) == 1;
            break;
        case criCmdAdd:
        case criCmdNone: break;
    }
    // Only ever set here, so a later command that changes nothing does not hide an earlier change.
    if (changed) ChangeCfgMem = true;
    return changed;
}

bool TTOLKCfgRecUI::grGetVisible(int32_t criIndex) const {
    if (criIndex < 0 || criIndex >= static_cast<int32_t>(iCRI.size())) return false;
    const int32_t type = iCRI[static_cast<size_t>(criIndex)].RecType();
    return (type != 0 && type != 7) || showAllRec;
}

std::string TTOLKCfgRecUI::getDataLenStr(int32_t aRecType, int32_t aDataSize, const std::string& sPrefix) const {
    if (aRecType == 0 || aRecType == 7) return "";
    // These devices count data in 4-byte rows, and only for types 1, 2 and -1 (no particular
    // type), so a type 6 row gets no length. Other devices show bytes, for -1 alone.
    if (isLRxx() || isDIMM2()) {
        if (aRecType == -1 || aRecType == 1 || aRecType == 2) return getText(102, aDataSize, sPrefix);
        return "";
    }
    if (aRecType == -1) return getText(101, aDataSize, sPrefix);
    return "";
}

std::string TTOLKCfgRecUI::getText(int32_t textID, int32_t paramI, const std::string& paramS) {
    switch (textID) {
        case 0: return "";
        case 71: return LngText(nullptr, "Base/Config/CfgRec/ShowCrvManager");
        case 72: return LngText(nullptr, "Base/Config/CfgRec/ShowCrvManagerHint");
        case 81: return LngText(nullptr, "Base/Config/CfgRec/DataNotExist");
        case 91: return LngText(nullptr, "Base/Config/CfgRec/CfgRecList");
        case 92: return LngText(nullptr, "Base/Config/CfgRec/UsedMemCaption");
        case 101:
            // 102 below counts whole rows only: 10 bytes give 10 / 4 = 2.
            return paramS + Replaced(LngText(nullptr, "Base/Config/CfgRec/DataSizeBytes"), "%B", std::to_string(paramI));
        case 102:
            return paramS +
                   Replaced(LngText(nullptr, "Base/Config/CfgRec/DataSizeRows"), "%r", std::to_string(paramI / 4));
        default: return paramS;
    }
}

bool TTOLKCfgRecUI::WarningUpdate() {
    const int32_t type = WarningType();
    if (type == 0) {
        WarningString.clear();
    } else if (type == 1) {
        const int32_t size = RqFreeSize();
        // Rounded down, unlike the usage: 30 bytes of 226 give 13. Without a user part the byte
        // count itself stands in, which avoids a division by zero.
        const int32_t p = CfgMemUserSize > 0 ? size * 100 / CfgMemUserSize : size;
        WarningString = LngText(nullptr, "Base/Config/CfgRec/CfgRecWarning1") + "\r" + std::to_string(p) + " %" +
                        getDataLenStr(-1, size - 2, "  ");
    } else {
        WarningString = "?" + std::to_string(type) + "?";
    }
    WarningVisible = type != 0;
    return WarningVisible;
}

int32_t TTOLKCfgRecUI::RowOfTagIndex(int32_t tagIndex) const {
    // The Visible test matters for -1, which hidden rows carry as their TagIndex.
    for (const TTOLKCfgRecInfo& row : iCRI)
        if (row.Visible && row.TagIndex == tagIndex) return row.ArrayIndex;
    return -1;
}

int32_t TTOLKCfgRecUI::UsedPercent() const {
    // A memory without a user part is full.
    if (CfgMemUserSize <= 0) return 100;
    // Rounded up, so 1 used byte of 226 already shows as 1 %.
    return (CfgMemUserUsed * 100 + CfgMemUserSize - 1) / CfgMemUserSize;
}

std::string TTOLKCfgRecUI::UsageLabelText() const {
    const int32_t used = UsedPercent();
    std::string text = Replaced(LngText(nullptr, "Base/Config/CfgRec/UsedMemSize"), "%p", std::to_string(used) + " %");
    const int32_t free = CfgMemUserSize - CfgMemUserUsed;
    // The free share is what the rounded-up usage leaves, so 1 free byte of 226 shows as 0 %.
    if (CfgMemUserSize > 0 && free > 0)
        text += "\r" + Replaced(LngText(nullptr, "Base/Config/CfgRec/FreeMemSize"), "%p",
                                std::to_string(100 - used) + " %");
    // The room a new record's data still has, as the curve editor and encoding count it.
    ReplaceAll(text, "%r", getDataLenStr(-1, CfgMemUserFree - 2, " "));
    return text;
}

std::string TTOLKCfgRecUI::UsageLabelHint() const {
    if (!DbgFcnOn()) return "";
    return std::to_string(CfgMemUserSize) + "/" + std::to_string(CfgMemSize);
}
