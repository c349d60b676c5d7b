#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKCfgRecord;

// Commands a row button of the configuration-record list runs.
enum TTOLKCfgRecInfoCommand : int32_t { criCmdNone, criCmdAdd, criCmdClean, criCmdDel, criCmdEdit };

// One row of the configuration-record list: the record it shows, its size and share of the
// user part, and the captions, hints, glyphs and commands of its buttons 1..3.
struct TTOLKCfgRecInfo {
    void Init(int32_t nAI, int32_t nBT);
    void SetRecValues(int32_t nRecTypeIndex, int32_t nUsageB, int32_t nDataLen);
    // nRecIndex: the record's number within its type, -1 for the number the record keeps.
    void SetRecValuesByRec(TTOLKCfgRecord* aCfgRec, int32_t nRecIndex = -1);
    void ResetBtnData();
    // aIndex 1..3; an empty hint of a clean or delete button takes the common hint text.
    void SetBtnData(int32_t aIndex, TTOLKCfgRecInfoCommand nCmd, const std::string& nCaption,
                    const std::string& nHint);
    int32_t RecType() const { return RecTypeIndex & 0xFF; }
    int32_t RecIndex() const { return (RecTypeIndex >> 8) & 0xFF; }
    int32_t DataRowCount() const { return DataLen / 4; }
    // Share of the user part in percent, rounded up; -1 for types 0 and 7 or no user part.
    void ComputeUsagePerc(int32_t aCfgMemUserSize);

    int32_t ArrayIndex = 0;
    bool Visible = false;
    int32_t TagIndex = -1;
    TTOLKCfgRecord* tempCfgRec = nullptr;  // not owned
    int32_t RecTypeIndex = 0;
    int32_t UsageB = 0;
    int32_t UsagePerc = -1;
    int32_t DataLen = 0;
    bool IsLastRec = false;
    // Index 0 is button 1.
    std::array<std::string, 3> Caption;
    std::array<std::string, 3> Hint;
    std::array<std::string, 3> ImageResStr;
    std::array<TTOLKCfgRecInfoCommand, 3> Cmd{criCmdNone, criCmdNone, criCmdNone};
};
