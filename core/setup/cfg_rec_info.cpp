/*
 * Fills one row of the record list. Init empties it, SetRecValuesByRec takes over a record's
 * numbers, SetBtnData dresses the buttons, and ComputeUsagePerc has to come after the record
 * values, because SetRecValues puts the percentage back to -1.
 */
#include "core/setup/cfg_rec_info.h"

#include "core/model/cfg_record.h"
#include "core/model/language.h"

void TTOLKCfgRecInfo::Init(int32_t nAI, int32_t /*nBT*/) {
    ArrayIndex = nAI;
    TagIndex = -1;
    Visible = false;
    tempCfgRec = nullptr;
    SetRecValues(0, 0, 0);
    ResetBtnData();
}

void TTOLKCfgRecInfo::SetRecValues(int32_t nRecTypeIndex, int32_t nUsageB, int32_t nDataLen) {
    RecTypeIndex = nRecTypeIndex;
    UsageB = nUsageB;
    DataLen = nDataLen;
    UsagePerc = -1;
    IsLastRec = false;
}

void TTOLKCfgRecInfo::SetRecValuesByRec(TTOLKCfgRecord* aCfgRec, int32_t nRecIndex) {
    if (!aCfgRec) return;
    const int32_t index = nRecIndex >= 0 ? nRecIndex : aCfgRec->Index;
    // Packed the way RecType and RecIndex unpack it: type 1, number 2 gives 2 * 256 + 1 = 513.
    SetRecValues(index * 256 + aCfgRec->GetRecType(), aCfgRec->iRecLen, aCfgRec->GetDataLen());
    tempCfgRec = aCfgRec;
    // Set after SetRecValues, which clears the flag.
    IsLastRec = aCfgRec->GetNextSameTypeRec() == nullptr;
}

void TTOLKCfgRecInfo::ResetBtnData() {
    Caption = {};
    Hint = {};
    ImageResStr = {};
    Cmd = {criCmdNone, criCmdNone, criCmdNone};
}

void TTOLKCfgRecInfo::SetBtnData(int32_t aIndex, TTOLKCfgRecInfoCommand nCmd, const std::string& nCaption,
                                 const std::string& nHint) {
    // Another button number is ignored, so the arrays are never indexed outside 0..2.
    if (aIndex < 1 || aIndex > 3) return;
    const auto i = static_cast<size_t>(aIndex - 1);
    Caption[i] = nCaption;
    Hint[i] = nHint;
    Cmd[i] = nCmd;
    switch (nCmd) {
        case criCmdNone: ImageResStr[i] = "BTN_NOIMG"; break;
        case criCmdAdd: ImageResStr[i] = "BTN_ADD"; break;
        case criCmdClean:
            ImageResStr[i] = "BTN_CLEAN";
            if (Hint[i].empty()) Hint[i] = LngText(nullptr, "Base/Config/CfgRec/BtnCleanHint");
            break;
        case criCmdDel:
            ImageResStr[i] = "BTN_CANCEL";
            if (Hint[i].empty()) Hint[i] = LngText(nullptr, "Base/Config/CfgRec/BtnDeleteHint");
            break;
        case criCmdEdit: ImageResStr[i] = "BTN_SET"; break;
    }
}

void TTOLKCfgRecInfo::ComputeUsagePerc(int32_t aCfgMemUserSize) {
    if (aCfgMemUserSize <= 0 || RecType() == 0 || RecType() == 7) {
        UsagePerc = -1;
        return;
    }
    // Adding the size less one rounds up: 1 byte of 200 gives (100 + 199) / 200 = 1, so a small
    // record does not show as 0 %.
    UsagePerc = (UsageB * 100 + aCfgMemUserSize - 1) / aCfgMemUserSize;
}
