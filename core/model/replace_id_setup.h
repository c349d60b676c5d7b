#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a link-record ID replacement does with a record that names an origin ID.
enum TTOLKRIDSMODE : int32_t { eridsDELETE = 0, eridsREPLACE = 1, eridsCLONE = 2 };

// One result line: the init-record text of an affected link record and the table index of its ID.
struct TReplaceIDResult {
    std::string text;
    int32_t object = 0;
};

// Table of origin IDs and their new IDs, with the mode, the switch between changing the
// link records and only describing the change, and the result lines.
class TTOLKReplaceIDSetup {
public:
    TTOLKReplaceIDSetup() { Reset(); }

    void Setup(TTOLKRIDSMODE nMode, bool nActive, int32_t nOriginDevice, int32_t nNewDevice, int32_t nIDNum);
    void ClearIDs();
    int32_t IDCount() const { return static_cast<int32_t>(OriginIDs.size()); }
    int32_t AddID(int32_t nOrigin, int32_t nNew);
    void AddDeviceIDs(int32_t nOriginDevice, int32_t nNewDevice, int32_t nIDNum);
    int32_t GetOriginID(int32_t index) const;
    int32_t GetNewID(int32_t index) const;
    int32_t IndexOfOriginID(int32_t nSearchID) const;
    int32_t FirstIndexOfDeviceID(int32_t nOriginDevice, int32_t nIDNum) const;
    int32_t AddResult(const std::string& nResStr, int32_t nObj);

    std::vector<int32_t> OriginIDs;
    std::vector<int32_t> NewIDs;
    TTOLKRIDSMODE Mode = eridsDELETE;
    bool Active = false;
    std::vector<TReplaceIDResult> Results;

private:
    void Reset();
};
