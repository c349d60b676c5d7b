#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/cfg_record.h"
#include "core/setup/cfg_rec_info.h"

class TTOLKElement;

// Bits of the list view's mode.
enum : int32_t {
    crmLRxx = 1 << 0,          // light regulator: curves and correction tables named, sizes in rows
    crmDIMM2 = 1 << 1,         // second-generation dimmer: sizes in rows of 4 bytes
    crmDATA = 1 << 2,          // data node
    crmEditCrv = 1 << 8,       // curve rows offer the edit command
    crmWarningShift = 12,      // bits 12-15: 0 no request, 1 free space requested
    crmRqFreeSizeShift = 24,   // bits 24-30: requested free space (the full size travels beside)
};

// What the configuration-record list shows of a device's record list: one row per record,
// the usage of the memory's user part, the free-space request, and the row commands. The
// list is the caller's, edited in place. The dialog that hosts it draws the rows.
class TTOLKCfgRecUI {
public:
    // The curve editor for regulator curve Param AND $FF (limits in bits 8-23): 1 when it
    // wrote the curve back into the list.
    using TEditCurve = std::function<int32_t(TTOLKElement* Prvek, TTOLKCfgRecord::Head& CfgRec, int32_t Param)>;

    void SetCfgRec(TTOLKCfgRecord::Head* nCfgRec, TTOLKElement* nPrvek);
    // Rebuilds the rows; the number of records.
    int32_t CfgRecInfoUpdate(int32_t aMode);
    // Runs a row command; true (and ChangeCfgMem set) when the list changed.
    bool CfgRecCommand(int32_t aCRIindex, TTOLKCfgRecInfoCommand nCmd);
    bool grGetVisible(int32_t criIndex) const;
    std::string getDataLenStr(int32_t aRecType, int32_t aDataSize, const std::string& sPrefix) const;
    bool WarningUpdate();
    // The row shown as number tagIndex (0, 1, ...), -1 when none.
    int32_t RowOfTagIndex(int32_t tagIndex) const;

    // Usage of the user part in percent, rounded up; 100 when the memory has no user part.
    int32_t UsedPercent() const;
    // The usage label's text ("\r" between its lines) and its hint (debug functions only).
    std::string UsageLabelText() const;
    std::string UsageLabelHint() const;

    // Texts of the list by number: 71, 72 curve-manager button, 81 no data, 91, 92 group
    // captions, 101 a byte count, 102 a row count; the prefix alone for other numbers.
    static std::string getText(int32_t textID, int32_t paramI = 0, const std::string& paramS = "");

    bool isLRxx() const { return (iMode & crmLRxx) != 0; }
    bool isDIMM2() const { return (iMode & crmDIMM2) != 0; }
    bool isDATA() const { return (iMode & crmDATA) != 0; }
    bool EditCrvEnabled() const { return (iMode & crmEditCrv) != 0; }
    int32_t WarningType() const { return (iMode >> crmWarningShift) & 0xF; }
    // The requested free space: the full size when one was given, else mode bits 24-30.
    int32_t RqFreeSize() const { return iRqFreeSize >= 0 ? iRqFreeSize : (iMode >> crmRqFreeSizeShift) & 0x7F; }

    TTOLKElement* Prvek = nullptr;
    TTOLKCfgRecord::Head* CfgRec = nullptr;  // the caller's list head, not owned
    bool ChangeCfgMem = false;
    int32_t iMode = 0;
    int32_t iRqFreeSize = -1;
    bool showAllRec = false;
    bool showUsagePercent = false;
    std::vector<TTOLKCfgRecInfo> iCRI;
    int32_t CfgMemSize = 0;
    int32_t CfgMemUserSize = 0;
    int32_t CfgMemUserUsed = 0;
    int32_t CfgMemUserFree = 0;
    bool WarningVisible = false;
    std::string WarningString;
    TEditCurve EditCurve;

private:
    void ApplyRowRule(TTOLKCfgRecInfo& row) const;
    std::string CurveRowCaption(const TTOLKCfgRecInfo& row) const;
};
