#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/devices/dali/dali_old_lamp.h"
#include "core/devices/dali/dali_search_view.h"
#include "core/platform/date_time.h"

class TTOLKElement;
class TTOLKObject;

// The step engine of the older DALI dialog: one step per 400 ms tick of the dialog's timer reads
// the driver's last reply from the device's first object, decides the next driver command or
// DALI frame from the engine state and writes it into that object's raw command buffer for the
// session kernel. It scans short addresses, searches new devices, writes group changes, reads and
// writes lamp values, saves persistent variables and sends single commands. The lamp records are
// held here; the dialog shows them. Steps and replies: dali_old_engine.cpp; state actions:
// dali_old_engine_states.cpp; what the dialog starts: dali_old_engine_actions.cpp.
class TDaliOldEngine {
public:
    static constexpr int32_t kLampCount = 81;
    static constexpr int32_t kStepMs = 400;

    // Engine states (AState) beside the phases of group writes, lamp values and saving.
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kScan = 4;
    static constexpr int32_t kScanGroups0 = 5;
    static constexpr int32_t kScanGroups1 = 6;
    static constexpr int32_t kSearchStart = 35;
    static constexpr int32_t kSearch = 48;
    static constexpr int32_t kSearchGroups0 = 50;
    static constexpr int32_t kSearchGroups1 = 51;
    static constexpr int32_t kSingleCmd = 256;
    static constexpr int32_t kSaveStart = 8704;
    static constexpr int32_t kGroupWrite = 0x10000;
    static constexpr int32_t kLampValues = 0x20000;

    // The three search modes of the dialog.
    enum class TSearchMode { Short, New, All };

    // The last DALI frame: sequence, address byte, command byte, reply status and data.
    struct TDaliCmd {
        int32_t seq = 0;
        int32_t addr = 0;
        int32_t cmd = 255;
        int32_t status = 240;
        int32_t data = 0;
    };

    TDaliOldEngine(TTOLKElement* nPrvek, bool nOnline);

    // ---- the step and what starts it ----
    void AutomatTimerTimer();
    void StartSearch(TSearchMode mode, bool withdraw);
    void StopSearch();
    void WriteChanges();
    // A single DALI frame: address byte in bits 8-15, command or data byte in bits 0-7.
    void SendSingleCommand(int32_t frame);
    // The lamp-value phase for a record (lamp, 64 + group or 80 broadcast).
    void StartLampValues(int32_t record);
    void ReturnToLockState(bool checkSavePersistentVariables);
    void ResetLastFrame(int32_t n);
    // The state report sent once on closing; the number of 1 s pauses the dialog then waits
    // (configuration version 0x0107 and later). Nothing is sent offline or without object.
    int32_t SendCloseStateReport();

    // ---- lamp records ----
    TDaliOldLamp* Lamp(int32_t n);
    const TDaliOldLamp* Lamp(int32_t n) const;
    void ResetAll();
    void LoadFromCache();
    // Lamps 0..63 into the element's lamp cache (what OK saves).
    void SaveToCache() const;
    bool AnyChangesPending() const;
    bool AnyLostLamps() const;
    void DiscardChanges();
    void EraseLostLamps();
    // The add (true) or remove button of group g for lamp n: only the wanted groups change.
    void SetLampGroup(int32_t n, int32_t g, bool add);
    // Test records in lamps 0..32 (address byte 2n + 1, both group fields n << 8).
    void FillTestRecords();
    bool IsPerVarChanged() const;
    // nBoolState below 0 asks, 0 clears, above 0 sets; indexes from 64 answer false.
    bool SetClearPerVarChanged(int32_t nIndex, int32_t nBoolState);
    int32_t GetFirstPerVarChanged() const;

    // ---- lamp page ----
    // The record (lamp, 64 + group, 80) an address byte of the lamp tree names; -1 for none.
    static int32_t RecordOfAddressByte(int32_t addressByte);
    // Asks query `code` of the record, then reads.
    void QueryLampValue(int32_t record, int32_t code);
    // Writes `value` (0..254) with set code `setCode`, reading `queryCode` back for lamps; false
    // (nothing written) for a value out of range or a record out of range.
    bool StoreLampValue(int32_t record, int32_t setCode, int32_t queryCode, int32_t value);
    // Read all: the lamp's parameters are read afresh.
    void ReadLampState(int32_t lamp);
    // RESET to a lamp, a group's members or all (address byte as in the tree); the records are
    // cleared but existing lamps keep their state, name and address.
    void ResetLampsAndSend(int32_t addressByte);

    // ---- fields ----
    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    std::array<TDaliOldLamp, kLampCount> Lamps{};
    std::array<uint32_t, 2> SearchPerVarChanged{};
    int32_t AState = kIdle;
    int32_t SearchAState = 0;
    int32_t SearchINDEX = 0;
    int32_t SearchSHORT = 0;
    int32_t SearchCFG = 0;
    int32_t SearchINITSA = 0;
    int32_t NewRqDaliCmd = 0;
    TDaliCmd DaliCmd;
    std::string LastRxSlaveState;
    TDateTime LastRxTime = 0;
    // The dialog's log box: commands and replies are logged while it is ticked.
    bool LogCommands = false;
    // The form's caption, for the command-error box.
    std::string Caption;

    // ---- what the dialog shows ----
    std::function<void(const TDaliProgressView&)> OnProgress;
    std::function<void(const std::string&)> OnLog;
    // The lamp records changed: the lists and the tree are refreshed.
    std::function<void()> OnLampsChanged;
    // End of a step: the debug label's text; the buttons are updated.
    std::function<void(const std::string&)> OnStepDone;

    // Position, minimum, text, maximum; a negative minimum hides the bar, all -1 re-show it.
    void ShowProgress(int32_t position, int32_t minimum, const std::string& text, int32_t maximum);
    const TDaliProgressView& Progress() const { return bar_; }

private:
    TTOLKObject* FirstObject() const;
    bool Ready() const;
    // Online, until the first object's state was read once: asks the session kernel for it when
    // nobody has and says on the bar what the engine waits for.
    void AwaitFirstObjectState();
    void TakeReply();
    void TakeFrameReply(int32_t status, int32_t data);
    void Log(const std::string& text) const;
    void LampsChanged() const;
    void Watchdog();
    std::string DebugText() const;
    void Send();
    // The word chosen by the state action: a driver command or a DALI frame.
    void Word(int32_t b0, int32_t b1, int32_t b2);
    void Frame(int32_t addr, int32_t cmd);
    bool IsLastFrame(int32_t addr, int32_t cmd) const { return DaliCmd.addr == addr && DaliCmd.cmd == cmd; }
    bool RepeatedBelow0x202(int32_t addr, int32_t cmd) const;
    // State actions.
    void StepIdle();
    void StepScan();
    void StepScanGroups0();
    void StepScanGroups1();
    void StepSearchStart();
    void StepSearch();
    void StepSearchGroups1();
    void StepSingleCmd();
    void StepGroupWrite();
    void StepLampValues();
    void StepSavePerVar();
    void LampFound(bool perVar, int32_t nextState);
    void ScanProgress();
    // Group write: the step after lamp n's step `step`; the next state value.
    int32_t GroupWriteAdvance(int32_t lamp, int32_t step) const;
    void EnterGroupWriteStep(int32_t state);
    // Lamp values: the state after `code` of `record`, or 0 when the phase ends.
    int32_t LampValuesAdvance(int32_t record, int32_t code);
    // The address byte the lamp-value phase sends to; 0 for a record with a broken address.
    int32_t TargetOf(int32_t record) const;
    int32_t DeviceTypeOf(int32_t record, int32_t code) const;

    TDaliProgressView bar_;
    int32_t idleSteps_ = 0;
    bool askAgain_ = false;
    // The word chosen by this step: 0 none, 1 a driver command, 2 a frame.
    int32_t wordKind_ = 0;
    std::array<int32_t, 3> word_{};
    TDateTime errorCountFrom_ = 0;
    bool stateKnown_ = false;
};
