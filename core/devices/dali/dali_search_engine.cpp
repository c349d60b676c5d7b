// The commissioning engine's timer step and action entry points: the state dispatch, the
// redirections of new states, the dialog's actions, the progress bar, reports and the debug line.
#include <cstdlib>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {
// Silence longer than this while a state above 0 is active turns the progress bar to its error
// look.
constexpr double kNoReplyErrorMs = 30000;
constexpr int32_t kKindSearch = 1;
constexpr int32_t kKindShort = 2;
constexpr int32_t kKindsCleared = 0x80;
constexpr int32_t kStateWriteBack = 0x10000;
constexpr uint32_t kLampErase = 0x01000000;
constexpr uint32_t kLampGroupsFromGear = 0x03000082;

// Rounds up to whole seconds, so 1 ms still reads 0:00:01. Hours are not padded and do not wrap
// into days: 3661000 ms gives 1:01:01.
std::string TimeOfDayText(double ms) {
    const auto total = static_cast<int64_t>((ms + 999) / 1000);
    const auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(total / 3600) + ":" + two(total / 60 % 60) + ":" + two(total % 60);
}
}  // namespace

// Runs one step of the state machine per call. Whatever the driver has delivered is taken in
// before the state is dispatched, and the panel is redrawn afterwards. Only the idle and locked
// steps receive delta.
void TDALISEARCH::TimeProcess(uint32_t delta) {
    if (!DaliACObject) return;
    DaliACMB2->AnalyseMem6();
    // Content longer than two entries takes precedence; the 8 in MemStateState is looked at only
    // without it.
    if (DaliACObject->MemSlaveState.size() > 2) ProcessDriverReply(true);
    else if (DaliACObject->MemStateState == 8) ProcessDriverReply(false);
    if (Online) ConnectionWatch();
    // While this holds, no state's step runs, so an action chosen meanwhile only sets AState and
    // has to wait.
    if (AwaitChannelState()) {
        if (View) View->DrawAddressPanel(TDaliPanelMode::LampState);
        return;
    }
    switch (AState) {
    case 0: StepIdle(delta); break;
    case 1: StepLocked(delta); break;
    case 2: StepLock(); break;
    case 4: StepScan(); break;
    case 5: StepScanGroups0(); break;
    case 6: StepScanGroups1(); break;
    case 7: StepRecordScan(); break;
    case 16: StepSearchCacheStart(); break;
    case 17:
        // Returning instead of breaking also skips the panel redraw and the debug processing
        // below.
        if (!StepSearchCache()) return;  // the scan report is up
        break;
    case 18: StepReportShown(); break;
    case 35: StepSearchStart(); break;
    case 48: StepAssign(); break;
    case 50: StepAssignGroups0(); break;
    case 51: StepAssignGroups1(); break;
    case 62: StepAssignEnd(); break;
    case 256: StepSingleCmd(); break;
    default:
        // From here on a whole range of states shares one step, the lower bits being free to vary:
        // 0x10000 and 0x10005 both reach StepWriteBack. A number outside the cases and ranges,
        // such as 3, does nothing.
        if (AState >= 1024 && AState <= 1279) StepFlashing();
        else if (AState >= 1280 && AState <= 1535) StepDiagRead();
        else if (AState >= 8704 && AState <= 8959) StepSavePerVar();
        else if (AState >= 0x10000 && AState <= 0x1FFFF) StepWriteBack();
        else if (AState >= 0x20000 && AState <= 0x5FFFF) StepLampValues();
        else if (AState >= 0x60000 && AState <= 0x6FFFF) StepLampValuesByMacro();
        else if (AState >= 0x70000 && AState <= 0x7FFFF) StepPreparedMacro();
        break;
    }
    if (View) View->DrawAddressPanel(TDaliPanelMode::LampState);
    dbgProcess(false);
}

// Enters a state, swapping it for its counterpart when the driver offers the matching facility.
// The returned state can therefore differ from the requested one: 4 becomes 7 when
// RCAvailable(kKindShort) holds, while 16 stays 16 and only gets its preparation.
int32_t TDALISEARCH::SetSearchState(int32_t nState) {
    const bool rcache = RCAvailable(kKindShort);
    if (nState == 4 && rcache) {
        SetRCType(kKindsCleared | kKindShort, 0);
        RCSpecClear();
        nState = 7;
    } else if (nState == 16 && rcache) {
        SetRCType(kKindsCleared | kKindSearch, 0);
        RCSpecClear();
        searchRecordsAsked_ = 0;
    } else if ((nState >> 16) == 2 && ((nState >> 8) & 0xFF) <= 0x3F && RCAvailableMask(kDaliDrvRCF0_5)) {
        // Moves the request from the StepLampValues range to that of StepLampValuesByMacro,
        // keeping the lower bits: 0x20500 becomes 0x60500. 0x24000 stays, because its second byte
        // is 0x40, above the limit of 0x3F.
        nState += 0x40000;
    }
    AState = nState;
    return AState;
}

// A negative command is stored as 0. The state still passes through the redirections of
// SetSearchState.
int32_t TDALISEARCH::SetSearchStateWithCmd(int32_t nState, int32_t NewCmd) {
    SearchCFG = 0;
    NewRqDaliCmd = NewCmd < 0 ? 0 : NewCmd;
    return SetSearchState(nState);
}

// Search actions only set their parameters and the state; the work follows step by step in
// TimeProcess. Erase, discard and repair act on the lamps at once and leave AState alone.
void TDALISEARCH::ControlAction(int32_t ControlTag) {
    switch (ControlTag) {
    case 0:  // lock: the driver's configuration mode
        SearchCFG = 0;
        SetSearchState(2);
        break;
    case 1:  // stop
        if (DaliACObject) {
            DaliACObject->CMD.clear();
            DaliACObject->MemStateState = 1;
        }
        ResetDaliSeq(1);
        SearchCFG = 0;
        // Stopping ends in the locked state 1, not in 0, so the gateway still has to be unlocked
        // by its own action.
        SetSearchState(1);
        break;
    case 2:  // unlock
        SearchCFG = 0;
        SetSearchState(0);
        break;
    case 3:  // read the gear with an address (6 the same)
    case 6:
    case 4:  // the same, then give new gear addresses
        SetLampScanState();
        SearchSHORT = 1;
        SearchINDEX = 0;
        SearchCFG = 0;
        if (ControlTag == 4) {
            SearchINITSA = 255;
            SearchCFG = 0x46;
        }
        // With a driver that supports it, SetSearchState turns this 4 into 7, which is how the
        // same case serves both kinds of driver.
        SetSearchState(4);
        break;
    case 5:  // search all gear and give new addresses
        for (int32_t n = 0; n < kDaliLampGroup0; ++n) Lamps[static_cast<size_t>(n)]->clear();
        LampsChanged = true;
        SearchSHORT = SearchINDEX = SearchINITSA = 0;
        SearchCFG = 0x57;
        SetSearchState(35);
        break;
    case 8:  // analyse all connected gear after clearing the gateway's table
        for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
            Lamps[static_cast<size_t>(n)]->clear();
            DaliACMB2->AddCGConfigData(kCGTableConfig, n, 0);
        }
        DaliACMB2->OptimalizationMem6(true);
        MB2ToLamps();
        // ControlTag is still 8 below, which selects 0x4647 instead of 0x4646.
        [[fallthrough]];
    case 7:  // analyse all connected gear, keeping their addresses
        SetLampScanState();
        SearchSHORT = SearchINDEX = SearchINITSA = 0;
        SearchCFG = ControlTag == 8 ? 0x4647 : 0x4646;
        SetSearchState(16);
        break;
    case 10:  // erase the lost lamps
        for (int32_t n = 0; n < kDaliLampGroup0; ++n) LampConfigCmd(n, kLampErase);
        MB2ToLamps();
        break;
    case 11:  // write addresses and groups into the gear
        SearchSHORT = 1;
        SearchINDEX = SearchCFG = NewRqDaliCmd = 0;
        SetSearchState(kStateWriteBack);
        // Only status 3, changed, starts the write; at 4 the table is already waiting to be
        // written.
        if (DaliACMB2->Mem6Status == 3) DaliACMB2->WriteToDevice();
        break;
    case 12:  // discard the wanted groups
        // Setting the wanted groups back to those read leaves no group difference to write.
        for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
            TDaliLamp& lamp = *Lamps[static_cast<size_t>(n)];
            lamp.Groups = lamp.GroupsRead;
        }
        MB2ToLamps();
        LampsChanged = true;
        break;
    case 13:  // repair the group collisions from the gear's groups
        for (int32_t n = 0; n < kDaliLampGroup0; ++n)
            if (Lamps[static_cast<size_t>(n)]->ConfigState == 5) LampConfigCmd(n, kLampGroupsFromGear);
        MB2ToLamps();
        break;
    case 50:  // read the driver's diagnostic records
        dDiagRead();
        break;
    default: break;
    }
}

int32_t TDALISEARCH::GetControlAvailable(int32_t, bool, bool update) {
    if (update) MB2ToLamps();
    return 0;
}

void TDALISEARCH::GetDbgStateStr(int32_t, std::string& text) const {
    text = "AS: " + IntToHexStrAnsi(static_cast<uint32_t>(AState), 2) + " (" + std::to_string((StateAge + 999) / 1000) +
           "s) " + " SAState: " + IntToHexStrAnsi(static_cast<uint32_t>(SearchAState), 2) +
           " ShortAddr: " + IntToHexStrAnsi(static_cast<uint32_t>(SearchSHORT), 2) +
           " Index: " + std::to_string(SearchINDEX) + "   Rx:" + LastRxSlaveState;
    if (!Prvek) return;
    // The clock counts in days, hence the factor. A hold time already past adds nothing to the
    // text.
    const double left = (Prvek->CMDIHoldTime - Ctx().clock().Now()) * kMsPerDay;
    if (left > 0) text += "(HoldTime:" + TimeOfDayText(left) + "s)";
}

// Three values of -1 redraw the bar as it stands, and any other negative min hides it. Otherwise a
// negative position marks an error, with its absolute value as the bar's length.
void TDALISEARCH::ShowProgress(int32_t position, int32_t min, const std::string& text, int32_t max) {
    if (position == -1 && min == -1 && max == -1) {
        if (View) View->ShowProgress(bar_);
        return;
    }
    if (min < 0) {
        bar_.visible = false;
        if (View) View->ShowProgress(bar_);
        return;
    }
    bar_.min = min;
    bar_.max = max;
    bar_.position = std::abs(position);
    // Long silence negates the position, so 30 is shown as -30 and takes the error look although
    // the caller reported none. State 0 is exempt.
    const bool silent = AState > 0 && (Ctx().clock().Now() - LastRxTime) * kMsPerDay > kNoReplyErrorMs;
    const int32_t shown = silent ? -bar_.position : position;
    // The percentage is taken from max alone, without min: 30 of 120 gives 25 %. A max of 0 or
    // less gives 0 % and avoids the division.
    bar_.label = !text.empty() ? text : std::to_string(max > 0 ? bar_.position * 100 / max : 0) + " %";
    bar_.state = shown < 0 ? TDaliBarState::Error
                 : shown == max ? TDaliBarState::Normal
                                : TDaliBarState::Paused;
    bar_.visible = true;
    if (View) View->ShowProgress(bar_);
    // The listener gets the signed position and the caller's own text, which may be empty, not the
    // percentage label.
    if (OnProgress) OnProgress(shown, text);
}

void TDALISEARCH::ShowReport(bool aModal, const std::string& text, const std::string& caption,
                             const std::string& button1, const std::string& button2, const std::string& button3) {
    // A view receives even an empty text. Without one, an empty report is dropped, and the message
    // port gets only text and caption, not the buttons or the modal flag.
    if (View) {
        View->ShowReport(aModal, text, caption, button1, button2, button3);
        return;
    }
    if (text.empty()) return;
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    Ctx().messagePort().ShowMessage(request);
}
