#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_test_cmds.h"
#include "core/devices/datanode/datix_tester_grid.h"
#include "core/devices/datanode/datix_tester_values.h"

class TTOLKObject;
struct TDatixReply;

// The test bench of the data node's firmware. Through the command buffer of the node's data
// channel it writes a 32-bit value with each number type into four test variables and reads
// back what the node made of it, or asks the node to format the variables with a macro, and
// tabulates the replies. One Step runs the automaton once (the window's 100 ms timer); the
// state word holds the test kind (bits 16-23: 1 value test, 2 macro test, 0 between tests),
// the phase (bits 8-15) and the step (bits 0-7: the slot in the low nibble, the write type
// 28 + n in the high nibble). A command is never written over an unfinished one: the step
// that sends stays until the buffer is free, and a slot without variable sends nothing.
class TDatixTester {
public:
    static constexpr int32_t kSlots = 4;
    static constexpr int32_t kMaxVar = 32;
    static constexpr uint32_t kMixedStart = 0x10000;
    static constexpr uint32_t kSameStart = 0x10400;
    static constexpr uint32_t kMakroStart = 0x20000;
    static constexpr uint32_t kValueDone = 0x100;
    static constexpr uint32_t kMakroDone = 0x200;
    // The node's session is held this long after each command.
    static constexpr int32_t kHoldMs = 2000;
    // Rows 0 and 1 describe the slots; results start below them.
    static constexpr int32_t kFirstRow = 2;

    TDatixTester();

    // Starts the value test of the value edit; false (nothing starts) unless it holds exactly
    // four hex bytes.
    bool StartValueTest();
    // A test value of the list goes into the value edit as eight hex digits and its test starts.
    void StartListValue(int32_t index);
    // Starts the macro test of the macro edit.
    bool StartMakroTest();
    // A macro of the list goes into the macro edit and its test starts.
    void StartListMakro(int32_t index);
    // Clears the results below the slot rows, selects the first value and macro and starts the
    // value test of the first value.
    void Restart();
    // The window closed: the automaton stops and sends nothing more.
    void Stop();
    // One run of the automaton.
    void Step();

    // Fills the macro list from a preset (none selected).
    void SetPreset(int32_t preset);
    // A slot's variable (0: none, 1 to 32).
    void SetSlotVar(int32_t slot, int32_t varIndex);

    // "TestState:" and the state word in eight hex digits.
    std::string StateText() const;

    // The data channel the commands go to; nothing runs without it or while offline.
    TTOLKObject* DataObject = nullptr;
    bool Online = false;
    bool WaitObjReplyState = false;
    int32_t WaitObjQueryVal = 0;
    uint32_t TestState = 0;
    std::string TestMakroText;
    uint32_t TestMakroValueU32 = 0;
    int32_t TestRow = kFirstRow;
    int32_t TestCol = 1;

    std::array<int32_t, kSlots> SlotVar{1, 2, 3, 4};
    bool MixedTypes = false;  // "Testovat hodnoty ruznych VALTYPE"
    bool AllValues = false;   // "Testovat vsechny hodnoty"
    bool AllMakros = false;   // "Pokracovat pres vsechny makra"

    // The edits and lists as the window shows them (selection -1: none).
    std::string ValueText = "87654321";
    std::string MakroText = "%:0b";
    std::vector<std::string> Values = DatixTesterValues();
    std::vector<std::string> Makros;
    int32_t ValueIndex = -1;
    int32_t MakroIndex = -1;

    TDatixTesterGrid Grid;
    // The last value read of each slot's variable, and the last-reply label.
    std::array<std::string, kSlots> SlotValueText;
    std::string ReplyText;
    // A line for the memo.
    std::function<void(const std::string&)> OnMemoLine;

private:
    uint32_t Kind() const { return (TestState >> 16) & 0xFF; }
    uint32_t Phase() const { return (TestState >> 8) & 0xFF; }
    uint32_t StepByte() const { return TestState & 0xFF; }
    void SetState(uint32_t kind, uint32_t phase, uint32_t step) { TestState = kind << 16 | phase << 8 | step; }

    // Puts a command and awaits the reply of `awaited`.
    bool Send(TDatixCmd cmd, int32_t awaited);
    void TakeReply();
    void Retry();
    void ValueStep();
    void MakroStep();
    void BetweenTests();
    void EnterValueReply(uint32_t step, bool mixed);
    void EnterMakroReply(uint32_t slot, bool text);
    // "TV: " or "TM:" and the like, the row's caption in quotes and its four slot cells.
    std::string MemoLine(const std::string& head, int32_t row, const std::string& caption) const;
    void Memo(const std::string& line);
    void ShowSlotRows();
    // Selects the next entry of a list; true when it wrapped to the first.
    static bool Next(int32_t& index, size_t count);

    std::vector<uint8_t> replyBytes_;
    std::string replyText_;
};
