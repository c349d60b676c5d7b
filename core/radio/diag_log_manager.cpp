/*
 * Keeps the list of logger data and drives the active entry through reads and commands. A window
 * request sets AState and the memory state; the kernel hooks then tell how many bytes are used,
 * supply command bytes and record how far reading got. Once the memory state is done, Processing
 * takes the configuration over and closes the request. Entries are owned by the list through
 * unique_ptr, so DLD stays valid when the vector moves its elements, but not when its entry is
 * erased.
 */
#include "core/radio/diag_log_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kHeader = TTolkDiagLogData::kHeaderSize;
constexpr int32_t kCommandBytes = 32;
// Bytes of the command block the device takes; the rest of a written segment is 0.
constexpr int32_t kLastCmdByte = 24;
constexpr int32_t kMemReadRequested = 1;
constexpr int32_t kMemDone = 8;
constexpr int32_t kMemChanged = 16;
constexpr int32_t kMemToWrite = 32;
constexpr uint32_t kTemplateMark = 0xC000;

}  // namespace

// The used size of a memory image of allocation kind 9 comes from the diagnostic-log manager
// of the program; without one only the header counts.
int32_t DiagLogImageUsageSize(const TTOLKMem& m) {
    if (HasCtx() && Ctx().diagLog) return Ctx().diagLog->DiagLogMemUsageSize(&m);
    return kHeader;
}

// ---- kernel hooks ----

TTOLKMem* TTolkDiagLog::GetMemPtr(const TTOLKElement* APrvek) {
    return IsActive(APrvek) ? &DLD->DiagLogMem : nullptr;
}

int32_t TTolkDiagLog::GetMemState(const TTOLKElement* APrvek) {
    return IsActive(APrvek) ? DLD->DiagLogMem.State : 0;
}

uint8_t TTolkDiagLog::GetCmdByte(const TTOLKElement* APrvek, int32_t ByteIndex) {
    // Indexes 25 to 31 give 0 although the block has 32 bytes and a write covers all of them.
    if (!IsActive(APrvek) || ByteIndex < 0 || ByteIndex > kLastCmdByte) return 0;
    return DLD->DiagLogCmd[static_cast<size_t>(ByteIndex)];
}

int32_t TTolkDiagLog::DiagLogMemUsageSize(const TTOLKMem* aMemX) {
    if (!aMemX || !DLD || aMemX != &DLD->DiagLogMem) return kHeader;
    // A pending write must be tested first: state 32 is above 16, so the size is that of the
    // command block, whatever the image holds.
    if (aMemX->State > kMemChanged) return kCommandBytes;
    // With less than a full header the state and ring size can't be relied on yet, so the header
    // is asked for first.
    if (aMemX->ByteCount() < kHeader) return kHeader;
    // A stopped logger with a ring of 1024 bytes gives 40 + 1024 = 1064.
    if (DLD->AState == dlaReadSamples && DLD->GetState() < dlsRunning) return kHeader + DLD->GetSampleMemSize();
    return kHeader;
}

void TTolkDiagLog::OnMemDataRead(const TTOLKElement* APrvek, const TTOLKMem* aMemX) {
    if (!IsActive(APrvek) || aMemX != &DLD->DiagLogMem) return;
    const int32_t next = aMemX->AAddr;
    if (DLD->GetState() >= dlsRunning) {
        // While the logger runs, only the header counts as read, so the mark falls back to 40 even
        // if samples were read before.
        if (next >= kHeader) DLD->FinMemSize = kHeader;
    } else if (next >= kHeader && next > DLD->FinMemSize) {
        // For a stopped logger the mark only rises, so a repeated lower segment doesn't undo
        // progress.
        DLD->FinMemSize = next;
    }
    Change = true;
}

// ---- the list ----

void TTolkDiagLog::Renumber() {
    // Index and caption repeat the list position, so this has to run after every insertion or
    // removal.
    for (size_t i = 0; i < DLDList.size(); ++i) {
        TTolkDiagLogData& d = *DLDList[i];
        d.Index = static_cast<int32_t>(i);
        const std::string id = d.Element ? d.Element->IDhexStr(1) : std::string();
        d.TabCaption = "(" + std::to_string(i) + ") " + id;
    }
    Change = true;
}

TTolkDiagLogData* TTolkDiagLog::DiagLogDataAdd(TTOLKElement* Element) {
    DLDList.insert(DLDList.begin(), std::make_unique<TTolkDiagLogData>(Element));
    DLD = DLDList.front().get();
    Renumber();
    return DLD;
}

TTolkDiagLogData* TTolkDiagLog::DiagLogDataSwitchTo(TTOLKElement* Element, bool AddWhenNotExist) {
    if (TTolkDiagLogData* d = DiagLogDataSearch(Element)) {
        DLD = d;
        Change = true;
        return d;
    }
    return AddWhenNotExist && Element ? DiagLogDataAdd(Element) : nullptr;
}

TTolkDiagLogData* TTolkDiagLog::DiagLogDataSwitch(int32_t nIndex) {
    if (TTolkDiagLogData* d = DiagLogDataGet(nIndex)) {
        DLD = d;
        Change = true;
    }
    // An index out of range leaves the active data as it was and returns that.
    return DLD;
}

TTolkDiagLogData* TTolkDiagLog::DiagLogDataGet(int32_t nIndex) const {
    if (nIndex < 0 || nIndex >= Count()) return nullptr;
    return DLDList[static_cast<size_t>(nIndex)].get();
}

TTolkDiagLogData* TTolkDiagLog::DiagLogDataSearch(const TTOLKElement* Element) const {
    if (!Element) return nullptr;
    // A device can have several entries through cloning; the search finds the one nearest the
    // head, which is the newest.
    for (const auto& d : DLDList)
        if (d->Element == Element) return d.get();
    return nullptr;
}

void TTolkDiagLog::DiagLogDataDelete(int32_t nIndex) {
    if (nIndex < 0 || nIndex >= Count()) return;
    // Compared before the erase, which frees the object.
    const bool wasActive = DLDList[static_cast<size_t>(nIndex)].get() == DLD;
    DLDList.erase(DLDList.begin() + nIndex);
    // Count() is already the reduced one: deleting index 2 of 3 activates index 1, and deleting
    // the last remaining entry gives index -1 and so null.
    if (wasActive) DLD = DiagLogDataGet(std::min(nIndex, Count() - 1));
    Renumber();
}

void TTolkDiagLog::DiagLogDataForget(const TTOLKElement* Element) {
    // Runs backwards so that a removal doesn't shift entries still to be visited.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (DLDList[static_cast<size_t>(i)]->Element == Element) DiagLogDataDelete(i);
}

TTolkDiagLogData* TTolkDiagLog::DiagLogDataClone(const TTolkDiagLogData* Parent) {
    if (!Parent) return nullptr;
    TTolkDiagLogData* d = DiagLogDataAdd(Parent->Element);
    d->DLM.CopyFrom(&Parent->DiagLogMem, true, true);
    d->FinMemSize = Parent->FinMemSize;
    d->DiagLogCmd = Parent->DiagLogCmd;
    return d;
}

// ---- window requests ----

void TTolkDiagLog::ReadData(int32_t readOnlyState) {
    if (!DLD) return;
    if (readOnlyState == dlaReadHeader) {
        DLD->AState = dlaReadHeader;
    } else {
        DLD->AState = dlaReadSamples;
        // Samples count as unread until OnMemDataRead raises the mark again; a header request
        // keeps it.
        DLD->FinMemSize = 0;
    }
    DLD->DiagLogMem.State = kMemReadRequested;
    Change = true;
}

int32_t TTolkDiagLog::SendCommand(uint32_t nCmd) {
    if (!DLD) return -1;
    // Both mark bits must be set. For 0x0080C001 the low half selects template $C001, and the high
    // half, the start command, is then merged into the word the template left.
    if ((nCmd & kTemplateMark) == kTemplateMark) {
        DLD->CreateCmdByTemplate(static_cast<int32_t>(nCmd & 0xFFFF));
        DLD->SetCmdValue(DLD->GetCmdValue() | (nCmd & 0xFFFF0000u));
    } else {
        DLD->SetCmdValue(nCmd);
    }
    DLD->DiagLogMem.State = kMemToWrite;
    DLD->AState = dlaCommandSent;
    DLD->FinMemSize = 0;
    Change = true;
    return -1;
}

bool TTolkDiagLog::Processing() {
    // AState moves to done below, so a finished request is taken over once even though the memory
    // state stays done.
    if (DLD && DLD->DiagLogMem.State == kMemDone &&
        (DLD->AState == dlaReadHeader || DLD->AState == dlaReadSamples || DLD->AState == dlaCommandSent)) {
        DLD->ConfigToCmd();
        DLD->AState = dlaDone;
        Change = true;
    }
    const bool redraw = Change;
    // Clearing the flag means each change is reported to one caller only.
    Change = false;
    return redraw;
}
