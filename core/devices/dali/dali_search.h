#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_lamp_dialogs.h"
#include "core/devices/dali/dali_search_view.h"
#include "core/devices/dali_ac.h"
#include "core/platform/date_time.h"

class TTOLKElement;
class TTOLKObject;
struct TDaliGridText;

// Driver feature bits (state byte 3 of the controller object).
inline constexpr uint32_t kDaliDrvRCache = 0x01;   // record cache
inline constexpr uint32_t kDaliDrvRCF0_5 = 0x02;   // macro commands 0..5
inline constexpr uint32_t kDaliDrvRCF6_10 = 0x04;  // macro commands 6..10
inline constexpr uint32_t kDaliDrvRCMB2 = 0x08;    // memory bank 2 records
inline constexpr uint32_t kDaliDrvRCFlash = 0x10;  // driver-side lamp flashing

// Number of records of the driver's record cache and of its local mirror.
inline constexpr int32_t kRCacheRecords = 64;
// Cache kinds: 0 none, 1 search, 2 by short address, 3 forward-frame queue, 4 flashing, 5 bank 2.
inline constexpr int32_t kRCTypeLast = 5;
// Records of a forward-frame queue (kind 3); records 56..62 hold their answer bytes.
inline constexpr int32_t kRCFWDRecords = 56;
// Bits of a queue record's low word: bits 0-15 the frame, 16-23 the device type to enable first.
inline constexpr uint32_t kRCFWD24Bit = 1u << 24;
inline constexpr uint32_t kRCFWDDtr = 1u << 25;
inline constexpr uint32_t kRCFWDTwice = 1u << 26;
inline constexpr uint32_t kRCFWDAnswer = 1u << 27;
// Results of a queue record (low bits 28-31, high bits 12-15).
inline constexpr uint32_t kRCFWDNoAnswer = 1;
inline constexpr uint32_t kRCFWDBackward = 2;
inline constexpr uint32_t kRCFWDCollision = 4;
inline constexpr uint32_t kRCFWDBusError = 8;
// RCFWDProcess: everything finished and read, nothing sent.
inline constexpr uint32_t kRCFWDDone = 0xFF000000;
// The command word of the engine's macros: send index 15 assigned, queue from record 0,
// expansion mirrored, acknowledged with record code 0.
inline constexpr uint32_t kRCFWDMakroCmd = 0x00E083FF;

// The commissioning engine of the DALI gear behind one gateway: a state machine that makes at
// most one step, and sends at most one driver command, per timer tick. Its parts: the life
// cycle, action entry points and display (dali_search.cpp, dali_search_engine.cpp), the scan
// and search states (dali_scan_states.cpp), the states on the driver's record cache with the
// search report (dali_cache_states.cpp), lamp values by macro (dali_macro_states.cpp), the
// table-wide lamp updates, the single command and the saving of persistent variables
// (dali_lamp_table.cpp), the command channel to the gateway's DALI driver
// (dali_driver_channel.cpp), the mirror of the driver's record cache (dali_record_cache.cpp),
// what its search and scan records say (dali_record_queries.cpp), the macro commands
// (dali_macro_commands.cpp) with their mirrored expansion (dali_macro_expansion.cpp), the
// answers handed to the lamps (dali_lamp_answers.cpp), the user's lamp commands
// (dali_lamp_commands.cpp), the write-back of addresses and groups (dali_write_back_states.cpp),
// lamp values frame by frame (dali_value_states.cpp) and flashing (dali_flashing.cpp). The
// channel never sends by itself: it fills the controller object's raw command buffer for the
// session kernel and reads the driver's reply back from the object.
class TDALISEARCH {
public:
    // The DALI frame in flight.
    struct TDaliCmd {
        int32_t seq = 0;
        int32_t addr = 0;
        int32_t opcode = 255;
        int32_t status = 240;
        int32_t answer = 0;
    };
    struct TRCRecord {
        uint32_t low = 0;
        uint32_t high = 0;
    };

    TDALISEARCH(TTOLKElement* nPrvek, bool nOnline);
    ~TDALISEARCH();
    TDALISEARCH(const TDALISEARCH&) = delete;
    TDALISEARCH& operator=(const TDALISEARCH&) = delete;

    // ---- driver command channel ----
    uint32_t SendDriverCmd(uint32_t cmd, bool build);
    uint32_t SendCmdExt(int32_t CmdLen, const uint32_t* Cmd, int32_t n);
    bool Volny() const;
    int32_t DaliCmdRequest(int32_t flags, int32_t progress);
    void ResetDaliSeq(int32_t a);
    void SetDriverInfo(uint32_t version, uint32_t features);
    bool isDaliDrvWithRCache() const { return (RCacheAvailable & 0x1F) != 0; }
    bool isDaliDrvWithRCFLASH() const { return (RCacheAvailable & kDaliDrvRCFlash) != 0; }
    bool RCAvailable(int32_t aRCType) const;
    bool RCAvailableMask(uint32_t aMask) const { return (RCacheAvailable & aMask) != 0; }
    TTOLKObject* GetDaliACObject(bool onlyTypeDaliAC) const;
    void CheckCMDIState(bool clearAttempts);
    void RequestDimmObjRead();
    void ProcessDriverReply(bool withReply);
    // The connection watch run at the start of each online engine step.
    void ConnectionWatch();
    // Online, the engine steps only once the channel object's state was read (its driver and
    // its search state): until then it asks the session kernel for that state when nobody has,
    // says on the bar what it waits for, and returns true.
    bool AwaitChannelState();
    // The channel object's state has been read since the engine was made (always true offline,
    // where nothing is sent): the driver is known and the engine steps.
    bool ChannelStateKnown() const { return channelKnown_ || !Online; }
    // The debug command of the developer page.
    void dbgCmdEdit(int32_t pindex, int32_t nValue, const std::string& sValue);
    void dbgSetCmdByte(int32_t index, uint32_t bitmask, uint32_t nValue);
    uint32_t dbgGetCmdByte(int32_t index, uint32_t bitmask) const;
    uint32_t dbgSetCmd(int32_t index, uint32_t bitmask, uint32_t nValue);
    void dbgProcess(bool newCmdSend);

    // ---- record cache mirror ----
    int32_t SetRCType(int32_t type, int32_t recIndex);
    void RCSetData(int32_t aRecIndex, uint32_t nDataLow, uint32_t nDataHigh);
    uint32_t RCGetDataLow(int32_t aRecIndex) const;
    uint32_t RCGetDataHigh(int32_t aRecIndex) const;
    bool RCSpecCheckBit(int32_t type, int32_t n) const;
    void RCSpecClear();
    // Stores the record of a driver reply under its record code and lets the cache kind react.
    void RCStoreRecord(int32_t code, uint32_t low, uint32_t high);

    // ---- kind 1: records of a random-address search ----
    int32_t RCRAUsed();
    // The gear whose search record holds a valid short address answered the search: a lamp the
    // table knew at that address is present again, so that the end of the search does not count
    // it lost. Gear the table did not know stays unknown until it is read (a search record holds
    // no groups, and a new lamp without any would have the gateway's table told it wants none).
    void RCRAConfirmKnownLamps();
    int32_t RCRAGetScanStatus(int32_t mode) const;
    int32_t RCRAGetStatus(int32_t aSAIndex) const;
    // ---- kind 2: records by short address ----
    int32_t RCSAUsed(bool fullRead) const;
    int32_t RCSAGetRecIndex(int32_t aUsedIndex) const;
    int32_t RCSAGetStatus(int32_t bindex) const;
    // Hands the values a kind-2 record carries to the lamp of its short address.
    void RCSARecordToLamp(int32_t aRecIndex);

    // ---- kind 3: macro commands and their forward-frame queue ----
    uint32_t RCFWDCreate(int32_t aLampIndex, uint32_t nCmd, uint32_t nWrDataL, uint32_t nWrDataH);
    uint32_t RCFWDCreateByStr(int32_t aLampIndex, const std::string& nCmdStr);
    uint32_t RCFWDCreateMakro(int32_t aLampIndex, uint32_t nMakro, uint32_t nMakroData);
    uint32_t RCFWDProcess(bool aSend);
    void RCFWDReceive(int32_t MultiCRI, uint32_t RCRecLow, uint32_t RCRecHigh);
    void RCFWDReceiveFin(int32_t aRecIndex, uint32_t BWDResult, int32_t a);
    int32_t RCFWDAfterWriteMakro(int32_t aRecIndex);
    bool RCFWDSetRecData(int32_t aRecIndex, uint32_t nDataLow, uint32_t nDataHigh);
    int32_t RCFWDGetMaskSize() const { return RCFWDMaxCount < 32 ? RCFWDMaxCount : 32; }
    static uint8_t RCFWDMakro8Table(int32_t i);
    static uint8_t RCFWDMakroReadTable(int32_t i);
    static int32_t RCFWDMakroReadTableIndex(int32_t aOpcode);
    uint32_t RCFWDNewSendIndex(uint32_t nCmd, bool applyIndex);

    // ---- lamp table ----
    void StoreAnswer(int32_t nIndex, int32_t opcode, int32_t status, int32_t answer);
    bool SetClearPerVarChanged(int32_t nIndex, int32_t nBoolState);
    int32_t GetFirstPerVarChanged() const;
    bool IsPerVarChanged() const;
    TDaliLamp* Lamp(int32_t n) const {
        return n >= 0 && n < kDaliLampCount ? Lamps[static_cast<size_t>(n)].get() : nullptr;
    }

    // Ends an engine step: saves changed persistent variables first when asked, else idles.
    void FinishStep(bool checkPerVar);

    // ---- engine ----
    // One step; delta is the timer period in milliseconds.
    void TimeProcess(uint32_t delta);
    int32_t SetSearchState(int32_t nState);
    int32_t SetSearchStateWithCmd(int32_t nState, int32_t NewCmd);
    void ControlAction(int32_t ControlTag);
    int32_t GetControlAvailable(int32_t ControlTag, bool EnabledNotVisible, bool update);
    void GetDbgStateStr(int32_t aMode, std::string& text) const;
    // Position, min and max all -1 re-show the bar; a negative min hides bar and label.
    void ShowProgress(int32_t position, int32_t min, const std::string& text, int32_t max);
    // A report through the view; without a view a report text goes to the message port.
    void ShowReport(bool aModal, const std::string& text, const std::string& caption, const std::string& button1,
                    const std::string& button2, const std::string& button3);

    // ---- lamp table ----
    void MB2ToLamps();
    void SetLampScanState();
    void SetLampScanFin();
    // Completes the move of a gear to lamp slot n (its old address is free again).
    void LampWriteSAFin(int32_t aLampIndex);
    // A lamp command (type in bits 24-30) for lamp 0..63; returns -1.
    int32_t LampConfigCmd(int32_t recIndex, uint32_t cmd);
    // Moves a lamp's data to another slot and keeps the gateway's gear table in step.
    void LampDataMove(int32_t srcLampIndex, int32_t dstLampIndex, bool moveName, bool withGroups, bool clearSource);
    // A free slot 0..63 (the recommended address byte's slot first), -1 when none.
    int32_t GetFreeLampIndex(int32_t recommendedSA, int32_t ignoreSA) const;
    // What the write-back has to do for a slot: 0 nothing, 1 groups, 2 move the gear here, 3 and
    // 4 its gear is to move away (4 also for a vacated slot), -1 none of these.
    int32_t GetLampSAState(int32_t aLampIndex) const;

    // ---- flashing ----
    // The frame of an arc code (1 OFF, 2 MIN, 3 MAX, else a level) to the address in bits 9-15.
    static int32_t ConvertARCtoFWD(int32_t inARC, int32_t address);
    void RCFLASHInit();
    void RCFLASHClear();
    int32_t RCFLASHCmd(int32_t nFlashCmd, int32_t nAdvance);
    // The driver's flashing record (record 0 of cache kind 4).
    void RCFLASHReceive(int32_t MultiCRI, uint32_t RCRecLow, uint32_t RCRecHigh);
    // One step of flashing by the engine itself.
    void FlashingTmsAction();

    // ---- views of the engine and the driver's diagnostics ----
    // The lamp table, the record-cache mirror and the diagnostic records as grid texts.
    void LampsToGrid(TDaliGridText& aGrid, int32_t mode);
    void RCShowInGrid(TDaliGridText& aGrid) const;
    int32_t dDiagGridUpdate(TDaliGridText& aGrid) const;
    // Starts reading the driver's diagnostic records (states 1280..1535).
    void dDiagRead();

    // ---- the report after a search ----
    void ShowScanReport();
    void ContinueAfterReport(int32_t type);
    void ShowReportOnClick(int32_t aBtnTag);

    // ---- engine fields ----
    uint8_t LampsValid = 0;
    uint8_t LampsLost = 0;
    uint8_t LampsChange = 0;
    uint8_t LampsColission = 0;
    // The dialog's progress bar, label, address panel, log and report; may be null.
    IDaliSearchView* View = nullptr;

    // ---- channel fields ----
    TTOLKElement* Prvek = nullptr;
    TTOLKObject* DaliACObject = nullptr;
    uint32_t DaliDrvVersion = 0;
    int32_t AState = 0;
    uint32_t StateAge = 0;
    bool ReadDimmObjRq = false;
    std::string LastRxSlaveState;
    TDateTime LastRxTime = 0;
    int32_t NewRqDaliCmd = 0;
    TDaliCmd DaliCmd;
    std::array<uint32_t, 3> dbgCmd{};
    bool dbgCmdWait = false;
    uint32_t RCacheAvailable = 0;

    // ---- record cache fields ----
    int32_t RCType = 0;
    std::array<TRCRecord, kRCacheRecords> RCache{};
    int32_t RCRecRead = 0;
    int32_t RCLastRec = 0;
    TDateTime RCLastRecTime = 0;
    int32_t RCFWDMaxCount = 0;
    std::array<uint32_t, 3> RCFWDWriteData{};
    int32_t RCFWDcount = 0;
    uint32_t RCFWDsetMask = 0;
    uint32_t RCFWDfinMask = 0;
    uint32_t RCFWDreadBWDmask = 0;
    int32_t RCSpecType = 0;
    std::array<uint32_t, 3> RCSpecData{};
    TDateTime RCSpecTime = 0;
    // The flash command: command word, target flash word and pattern.
    std::array<uint32_t, 3> RCFlashData{};
    // The current flash word (bits 24-31 the remaining count of cycles).
    uint32_t RCFlash_FlashingState = 0;
    // When the flashing last moved on (engine) or last reported (driver).
    TDateTime RCFlashTime = 0;

    std::unique_ptr<TDALIAC> DaliACMB2;
    int32_t SearchLastFlags = 0;
    int32_t SearchAState = 0;
    int32_t SearchSHORT = 0;
    int32_t SearchINDEX = 0;
    int32_t SearchCFG = 0;
    int32_t SearchINITSA = 0;
    std::array<uint32_t, 2> SearchPerVarChanged{};
    std::array<std::unique_ptr<TDaliLamp>, kDaliLampCount> Lamps;
    bool LampsChanged = false;
    bool Online = false;
    int32_t AttemptsToCon = 0;

    // The lamp editor, the flashing-pattern dialog and the Ctrl key; may be null.
    IDaliLampDialogs* LampDialogs = nullptr;

    // Optional log of every command and reply (the dialog's log memo).
    std::function<void(const std::string&)> LogMemo;
    // Optional progress display: position (-1 keeps), text.
    std::function<void(int32_t position, const std::string& text)> OnProgress;

private:
    int32_t daliSeq_ = 0;
    // The channel object's state has been read (see AwaitChannelState).
    bool channelKnown_ = false;
    // The time of the controller object's state last taken.
    TDateTime stateTaken_ = -1;
    TDaliProgressView bar_;
    void Log(const std::string& text) const {
        if (LogMemo) LogMemo(text);
        if (View) View->Log(text);
    }
    void Progress(int32_t position, const std::string& text) { ShowProgress(position, 0, text, 100); }
    // The engine's steps by state group.
    void StepIdle(uint32_t delta);
    void StepLocked(uint32_t delta);
    void StepLock();
    void StepScan();
    void StepScanGroups0();
    void StepScanGroups1();
    void StepSearchStart();
    void StepAssign();
    void StepAssignGroups0();
    void StepAssignGroups1();
    void StepAssignEnd();
    void StepSingleCmd();
    void StepSavePerVar();
    void StepRecordScan();
    void StepSearchCacheStart();
    // Returns false when the step ended in the scan report.
    bool StepSearchCache();
    void StepReportShown();
    void StepLampValuesByMacro();
    void StepPreparedMacro();
    void StepWriteBack();
    void StepLampValues();
    void StepFlashing();
    void StepDiagRead();
    // Writes lamp n's entry of the gateway's gear table; an empty entry that is not there is not
    // written (that would grow the table by empty records).
    void SetGearEntry(int32_t n, uint32_t entry);
    // One frame of a write-back or value step: true once its answer status came.
    bool StepFrame(int32_t frame);
    // Write-back: the lamp step after group g (-1: from the first group).
    int32_t NextGroupStep(int32_t aLampIndex, int32_t afterGroup) const;
    // The search records read again after the search, each once.
    uint64_t searchRecordsAsked_ = 0;
    // The opcodes of the lamp-value macro under way, whose pending flags it settles.
    std::vector<uint8_t> macroOps_;
    void SettleMacroOps(int32_t aLampIndex);
    bool SendFrame(int32_t addr, int32_t opcode);
    bool SendPoll();
    bool RepeatAllowance(uint32_t addressByte, uint32_t opcode) const;
    void PutCmd(const std::vector<uint8_t>& bytes, uint32_t holdMs);
    void AcceptFrameAnswer(int32_t status, int32_t answer);
    void ReadControllerState(int32_t replyCode);
};
