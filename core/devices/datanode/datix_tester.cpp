/*
 * Runs the node's value and macro tests as a state machine whose whole position is in TestState:
 * the start methods set it, and Step hands it to ValueStep, MakroStep or BetweenTests. Send arms a
 * wait; TakeReply ends it and leaves the answer in replyBytes_ and replyText_, from which the
 * Enter methods fill the grid. A finished test writes its memo lines from the grid and sets a done
 * word of kind 0, so that BetweenTests picks the next value or macro on the following Step.
 */
#include "core/devices/datanode/datix_tester.h"

#include <optional>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_test_state.h"
#include "core/devices/datanode/datix_tester_cmds.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/element.h"
#include "core/model/escaped_texts.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/transfer_state.h"

namespace {

constexpr uint32_t kKindBetween = 0;
constexpr uint32_t kKindValue = 1;
constexpr uint32_t kKindMakro = 2;
// Phases of a value test: header, send, wait; mixed types from 0, the same type from 4. A
// macro test uses 1/2 for byte results and 5/6 for text results.
constexpr uint32_t kPhaseMixed = 0;
constexpr uint32_t kPhaseSame = 4;
constexpr uint32_t kPhaseSend = 1;
constexpr uint32_t kPhaseWait = 2;
constexpr uint32_t kPhaseTextSend = 5;
constexpr uint32_t kPhaseTextWait = 6;
constexpr int kEscapeAbove = 127;

// The low nibble is the slot and the high nibble the offset from the UINT32 type, so 0x31 writes a
// FLOAT into slot 1. The sixteen bytes cover the 4 x 4 combinations once; NextStep finds its place
// by value, so a repeated byte would make the order loop.
constexpr uint8_t kMixedOrder[] = {0x30, 0x20, 0x10, 0x00, 0x31, 0x21, 0x01, 0x11,
                                   0x32, 0x12, 0x02, 0x22, 0x03, 0x13, 0x23, 0x33};
constexpr uint8_t kSameOrder[] = {0x00, 0x11, 0x22, 0x33};
constexpr const char* kColCaptions[] = {"28 UINT32", "29 MSGID", "30 INT32", "31 FLOAT"};
constexpr const char* kTypeNames[] = {"UINT32", "MSGID", "INT32", "FLOAT"};
constexpr const char* kMixedCaptions[] = {"Set by VT UINT32", "Set by VT UINT8", "Set by VT INT32", "Set by VT FLOAT32"};
constexpr const char* kSameCaption = "Set by same VT";
constexpr const char* kTextCaption = " Desitkove:";
constexpr const char* kNoVar = "VARINDEX";

// The step after `step` in `order`; none after the last.
template <size_t N>
std::optional<uint8_t> NextStep(const uint8_t (&order)[N], uint32_t step) {
    // The loop stops one short, so the last entry has no successor; a byte that is not in the
    // order gives none either.
    for (size_t i = 0; i + 1 < N; ++i)
        if (order[i] == step) return order[i + 1];
    return std::nullopt;
}

std::vector<uint8_t> Be32(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A frame as text: the node's bytes with C escapes, codes above 127 escaped too.
std::string FrameText(const std::vector<uint8_t>& bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return DatixAnsiToText(EscapeAnsiText(raw, kEscapeAbove));
}

}  // namespace

TDatixTester::TDatixTester() {
    Grid.SetRowCount(kFirstRow + 1);
    ShowSlotRows();
    SetPreset(0);
}

bool TDatixTester::StartValueTest() {
    if (!Online || !DataObject) return false;
    const std::optional<uint32_t> value = DatixTesterEditValue(ValueText);
    if (!value) return false;
    // The value is copied, so later changes of the edit do not reach a running test. TestRow stays
    // as it is, and new results go below the earlier ones.
    TestMakroValueU32 = *value;
    TestState = MixedTypes ? kMixedStart : kSameStart;
    TestCol = 1;
    return true;
}

void TDatixTester::StartListValue(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Values.size())) return;
    ValueIndex = index;
    ValueText = DatixTesterValueText(DatixTesterListValue(Values[static_cast<size_t>(index)]));
    StartValueTest();
}

bool TDatixTester::StartMakroTest() {
    if (!Online || !DataObject) return false;
    TestMakroText = MakroText;
    TestState = kMakroStart;
    TestCol = 1;
    return true;
}

void TDatixTester::StartListMakro(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Makros.size())) return;
    MakroIndex = index;
    MakroText = Makros[static_cast<size_t>(index)];
    StartMakroTest();
}

void TDatixTester::Restart() {
    Grid.SetRowCount(kFirstRow + 1);
    Grid.ClearRow(kFirstRow);
    TestRow = kFirstRow;
    // Selecting the first macro sends nothing yet; it is where BetweenTests begins when macros
    // follow the value test. With an empty list the index is -1 and the macro edit is used.
    MakroIndex = Makros.empty() ? -1 : 0;
    StartListValue(0);
}

void TDatixTester::Stop() {
    TestState = 0;
    WaitObjReplyState = false;
    // Retry looks at this number and not at the flag, so both have to be cleared.
    WaitObjQueryVal = 0;
}

void TDatixTester::SetPreset(int32_t preset) {
    const std::vector<TDatixTesterPreset>& presets = DatixTesterPresets();
    if (preset < 0 || preset >= static_cast<int32_t>(presets.size())) return;
    Makros = DatixTesterSplitMakros(presets[static_cast<size_t>(preset)].Makros);
    MakroIndex = -1;
}

void TDatixTester::SetSlotVar(int32_t slot, int32_t varIndex) {
    if (slot < 0 || slot >= kSlots) return;
    // A number outside 1 to kMaxVar becomes 0, so what is stored fits the single byte in which the
    // commands take it.
    SlotVar[static_cast<size_t>(slot)] = varIndex >= 1 && varIndex <= kMaxVar ? varIndex : 0;
    ShowSlotRows();
}

void TDatixTester::ShowSlotRows() {
    Grid.Set(0, 0, kNoVar);
    Grid.Set(1, 0, "VALTYPE");
    for (int32_t s = 0; s < kSlots; ++s) {
        const int32_t var = SlotVar[static_cast<size_t>(s)];
        Grid.Set(0, 1 + s, var > 0 ? std::to_string(var) : "-");
        Grid.Set(1, 1 + s, kTypeNames[s]);
    }
}

std::string TDatixTester::StateText() const { return "TestState:" + IntToHexStrAnsi(TestState, 8); }

bool TDatixTester::Send(TDatixCmd cmd, int32_t awaited) {
    // A refused command leaves the wait fields and the old reply untouched; the callers keep their
    // state word and try again on the next run.
    if (!DatixPutCommand(*DataObject, std::move(cmd))) return false;
    // A reply left from an earlier command of the same variable must not end the wait.
    DataObject->MemSlaveState.clear();
    WaitObjReplyState = true;
    WaitObjQueryVal = awaited;
    if (DataObject->Parent) DataObject->Parent->SetCMDIHoldTime(kHoldMs);
    return true;
}

void TDatixTester::Step() {
    if (!DataObject || !Online) return;
    // The order matters: a reply taken here clears the wait before Retry could ask again, and the
    // step below can use it in the same run.
    TakeReply();
    Retry();
    switch (Kind()) {
    case kKindValue: ValueStep(); break;
    case kKindMakro: MakroStep(); break;
    case kKindBetween: BetweenTests(); break;
    default: TestState = 0; break;
    }
}

void TDatixTester::TakeReply() {
    if (!WaitObjReplyState) return;
    const std::optional<TDatixReply> reply = DatixDecodeReply(*DataObject);
    // A reply with another number leaves the wait open; a macro's answer is awaited under
    // kDatixFrameReply.
    if (!reply || reply->Number != WaitObjQueryVal) return;
    WaitObjReplyState = false;
    WaitObjQueryVal = 0;
    replyBytes_ = reply->Value;
    const std::string hex = DatixReplyHexText(*reply);
    if (reply->IsFrame()) {
        replyText_ = FrameText(reply->Value);
    } else {
        replyText_ = DatixReplyValueText(*reply);
        for (int32_t s = 0; s < kSlots; ++s)
            if (SlotVar[static_cast<size_t>(s)] == reply->Number)
                SlotValueText[static_cast<size_t>(s)] = replyText_ + " (" + hex + ")";
    }
    ReplyText = hex;
}

void TDatixTester::Retry() {
    // The node answered something else (its state): the reply is asked for again.
    if (WaitObjQueryVal <= 0 || DataObject->MemStateState != tsRead) return;
    // A read is sent here, not the write or macro that came before, so a value is not written
    // twice for one step. If the buffer refuses it, the wait stays and the next run tries again.
    Send(DatixCmdReadVar(static_cast<uint8_t>(WaitObjQueryVal)), WaitObjQueryVal);
}

// Each write takes a send and a wait phase. In a mixed test the state word goes 0x10000, 0x10130,
// 0x10230, 0x10120 and so on, until 0x10233 is followed by kValueDone.
void TDatixTester::ValueStep() {
    const uint32_t phase = Phase();
    const bool mixed = phase < kPhaseSame;
    const uint32_t base = mixed ? kPhaseMixed : kPhaseSame;
    const uint32_t step = StepByte();
    if (phase == base) {
        Grid.Set(TestRow, 0, "VAL=" + IntToHexStrAnsi(TestMakroValueU32, 8));
        for (int32_t t = 0; t < kSlots; ++t) Grid.Set(TestRow, TestCol + t, kColCaptions[t]);
        // From here TestRow is the first result row and stays fixed until the test ends, because
        // EnterValueReply counts from it.
        ++TestRow;
        SetState(kKindValue, base + kPhaseSend, mixed ? kMixedOrder[0] : kSameOrder[0]);
    } else if (phase == base + kPhaseSend) {
        const int32_t var = SlotVar[step & 0x0F];
        const int32_t type = kDatixVarUINT32 + static_cast<int32_t>(step >> 4);
        if (var > 0 && Send(DatixCmdWriteVar(static_cast<uint8_t>(var), type, Be32(TestMakroValueU32)), var))
            SetState(kKindValue, base + kPhaseWait, step);
    } else if (phase == base + kPhaseWait && !WaitObjReplyState) {
        EnterValueReply(step, mixed);
        const std::optional<uint8_t> next = mixed ? NextStep(kMixedOrder, step) : NextStep(kSameOrder, step);
        if (next) {
            SetState(kKindValue, base + kPhaseSend, *next);
        } else if (mixed) {
            // The memo takes its cells from the grid, so the four rows, one per write type, must
            // be filled and TestRow not yet moved.
            for (int32_t t = 0; t < kSlots; ++t)
                Memo(MemoLine("TV" + std::to_string(t) + ": ", TestRow + t, kMixedCaptions[t]));
            TestRow += 4;
            TestState = kValueDone;
        } else {
            Memo(MemoLine("TV: ", TestRow, kSameCaption));
            TestRow += 2;
            TestState = kValueDone;
        }
    }
}

// A mixed reply goes to the row of its write type and the column of its slot: step 0x21 lands in
// TestRow + 2, TestCol + 1. With the same type both nibbles are equal, so the slot alone places
// the reply, as hex with its text below.
void TDatixTester::EnterValueReply(uint32_t step, bool mixed) {
    const int32_t slot = static_cast<int32_t>(step & 0x0F);
    const int32_t type = static_cast<int32_t>(step >> 4);
    const std::string hex = BytesToHexAnsiAll(replyBytes_, " ");
    if (mixed) {
        Grid.Set(TestRow + type, 0, kMixedCaptions[type]);
        Grid.Set(TestRow + type, TestCol + slot, hex);
    } else {
        Grid.Set(TestRow, 0, kSameCaption);
        Grid.Set(TestRow, TestCol + slot, hex);
        Grid.Set(TestRow + 1, 0, kTextCaption);
        Grid.Set(TestRow + 1, TestCol + slot, replyText_);
    }
    ReplyText = "Reply VAR" + std::to_string(SlotVar[static_cast<size_t>(slot)]) + ": " + hex;
}

void TDatixTester::MakroStep() {
    const uint32_t phase = Phase();
    const uint32_t slot = StepByte() & 0x0F;
    if (phase == 0) {
        // Ends with 0 and not kMakroDone, so BetweenTests starts nothing after an empty macro.
        if (TestMakroText.empty()) TestState = 0;
        else SetState(kKindMakro, kPhaseSend, 0);
    } else if (phase == kPhaseSend || phase == kPhaseTextSend) {
        // Text results continue in phases 5 and 6, byte results in 1 and 2.
        const bool text = DatixTesterMakroIsText(TestMakroText);
        const int32_t var = SlotVar[slot];
        // Built anew for each slot, because it depends on the slot's variable.
        const std::string makro = DatixTextToAnsi(DatixTesterMakroFor(TestMakroText, var));
        if (var > 0 && Send(DatixCmdFormatMakro(makro), kDatixFrameReply))
            SetState(kKindMakro, text ? kPhaseTextWait : kPhaseWait, slot);
    } else if ((phase == kPhaseWait || phase == kPhaseTextWait) && !WaitObjReplyState) {
        EnterMakroReply(slot, phase == kPhaseTextWait);
        if (slot + 1 < kSlots) {
            // A wait phase less one is its send phase: 2 goes back to 1, and 6 to 5.
            SetState(kKindMakro, phase - 1, slot + 1);
        } else {
            Memo(MemoLine("TM:", TestRow, TestMakroText));
            ++TestRow;
            TestState = kMakroDone;
        }
    }
}

void TDatixTester::EnterMakroReply(uint32_t slot, bool text) {
    const std::string hex = BytesToHexAnsiAll(replyBytes_, " ");
    Grid.Set(TestRow, 0, TestMakroText);
    Grid.Set(TestRow, TestCol + static_cast<int32_t>(slot), text ? Quoted(replyText_) : hex);
    ReplyText = "Reply Frame: " + hex + " " + Quoted(replyText_);
}

// From -1 the first entry is selected and the result is false; with three entries, 2 wraps to 0
// and gives true. An empty list counts as wrapped and leaves the index alone.
bool TDatixTester::Next(int32_t& index, size_t count) {
    if (count == 0) return true;
    ++index;
    if (index >= 0 && static_cast<size_t>(index) < count) return false;
    index = 0;
    return true;
}

// With both flags set, values are the outer loop and macros the inner one: the value index moves
// on first, the macros run, and the wrapped macro list starts that next value. The wrap of the
// values is not looked at then, so the rounds begin again with the first value.
void TDatixTester::BetweenTests() {
    const auto startMakro = [this] {
        if (MakroIndex >= 0) StartListMakro(MakroIndex);
        else StartMakroTest();
    };
    if (TestState == kValueDone) {
        // Cleared first, so a start that is refused leaves the automaton idle.
        TestState = 0;
        if (AllValues) {
            const bool wrapped = Next(ValueIndex, Values.size());
            if (AllMakros) startMakro();
            else if (!wrapped) StartListValue(ValueIndex);
        } else if (AllMakros) {
            startMakro();
        }
    } else if (TestState == kMakroDone) {
        TestState = 0;
        if (!AllMakros) return;
        if (!Next(MakroIndex, Makros.size())) StartListMakro(MakroIndex);
        else if (AllValues) StartListValue(ValueIndex);
    } else {
        TestState = 0;
    }
}

std::string TDatixTester::MemoLine(const std::string& head, int32_t row, const std::string& caption) const {
    std::string line = head + Quoted(caption) + ": ";
    // The separator goes before each cell but the first, as in TM:"%:0b": 1 / 2 / 3 / 4.
    for (int32_t s = 0; s < kSlots; ++s) line += (s ? " / " : "") + Grid.Cell(row, TestCol + s);
    return line;
}

void TDatixTester::Memo(const std::string& line) {
    if (OnMemoLine) OnMemoLine(line);
}
