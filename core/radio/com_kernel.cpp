/*
 * Connects the user-interface thread to the driver thread through one shared record, DrvData:
 * requests are placed in it here and their results are read back by polling. Open asks the drivers
 * which of them accepts the setup string, hands that one to the thread and pumps until the state
 * settles; Close ends the connection and takes the driver off the thread again. Both wait through
 * ProcessTimer, which runs the automaton step, so the owner's handlers can be called from inside a
 * waiting Open, Close or SetCfgByte. Driver->DrvState() gives the state in the record, and
 * StatusUpdate carries it over to LastDrvState and reports the change.
 */
#include "core/radio/com_kernel.h"

#include <algorithm>
#include <cstdio>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/radio/drv_setup_string.h"

namespace {

constexpr uint32_t kTimerInterval = 10;
// Steps of kTimerInterval: 1000 x 10 ms lets the constructor pump for about 10 s before it goes on
// without an idle thread.
constexpr int32_t kThreadWaitSteps = 1000;
// Counted in pumps of kPumpMs: 3000 x 20 ms is about 60 s for an open, and the 6000 below about
// 120 s for a close.
constexpr int32_t kOpenPumps = 3000;
constexpr int32_t kClosePumps = 6000;
constexpr uint32_t kPumpMs = 20;
// In pumps too: Open accepts an error as its outcome from the 11th pump on, after about 220 ms.
constexpr int32_t kErrorReportedAfter = 10;
constexpr uint32_t kUnreadSlotAgeMs = 2000;
constexpr int32_t kLogLinesPerTick = 100;
constexpr size_t kLogPacketMax = 250;
constexpr uint32_t kSetCfgWaitMs = 5000;
constexpr int32_t kHistoryKeys = 11;
constexpr std::string_view kToRF = ",ToRF, ";
constexpr std::string_view kToPC = ",ToPC, ";

// A clock that was set back gives 0 instead of a negative age. The cap of 4.0e9 lies below 2^32,
// so the cast stays defined even against a time of 0.0: 45000 days are 3.9e12 ms and come out as
// 4.0e9, older than the limits used here.
uint32_t MsBetween(TDateTime later, TDateTime earlier) {
    const double ms = (later - earlier) * kMsPerDay;
    return ms <= 0 ? 0 : static_cast<uint32_t>(std::min(ms, 4.0e9));
}

// The digits are a minimum width filled with zeros, so 0x1F with 4 digits gives "001F"; a longer
// value is not cut to that width.
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Model names of the interfaces by hardware type; this implementation's own choice.
constexpr const char* kBoardModel = "RF868 board module";
constexpr const char* kNetworkModel = "RF868 network interface";
constexpr const char* kUsbModelA = "RF868 USB interface";
constexpr const char* kUsbModelB = "RF868 USB interface S";
constexpr const char* kUsbModelC = "RF868 USB interface X";

}  // namespace

// Quotes inside a quoted entry are doubled, so the entries COM 3 and A"B come out as "COM
// 3","A""B".
std::string CommaText(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& s = list[i];
        // An empty entry is written as nothing between its commas; a list with one empty entry
        // therefore gives the same text as an empty list.
        const bool quote = s.empty() ? false
                                     : std::any_of(s.begin(), s.end(), [](char c) {
                                           return c == ' ' || c == ',' || c == '"' ||
                                                  static_cast<unsigned char>(c) < 32;
                                       });
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

// ---- creation -----------------------------------------------------------------------

TRF868ComKernel::TRF868ComKernel(std::unique_ptr<TRF868ComDrvThread> thread)
    : LastDrvSniffTimeUpdate(Ctx().clock().Now()) {
    // The automaton cannot run yet because its steps use Driver, which is created further down.
    // The wait therefore calls the pump port directly instead of ProcessTimer, and timerEnabled_
    // is still false for timer ticks that arrive meanwhile.
    DrvThread = thread ? std::move(thread) : std::make_unique<TRF868ComDrvThread>();
    for (int32_t i = 0; i < kThreadWaitSteps && DrvThread->GetThreadState() != 1; ++i)
        Ctx().pumpPort().PumpFor(kTimerInterval);
    // The three drivers work on the same record, so the base driver can be asked for the state
    // whichever of them is active. The TCP driver's 2 is the number GetActiveTCPdevID compares
    // with.
    Driver = std::make_unique<TRF868ComDrv>(&DrvData, 0);
    DrvSerial = std::make_unique<TRF868ComDrvSerial>(&DrvData, 1);
    DrvTcpIp = std::make_unique<TRF868ComDrvTcpIp>(&DrvData, 2);
    Driver->Init(0xFFFF);
    // Comes last, when everything an automaton step touches exists.
    timerEnabled_ = true;
}

// The order matters: timer ticks are stopped first, then the driver is released and the thread
// ended, and only after WaitFor is the record initialised again, when the thread can no longer be
// working on it.
TRF868ComKernel::~TRF868ComKernel() {
    timerEnabled_ = false;
    Driver->Close(false);
    DrvThread->ClearDriver();
    DrvThread->Terminate();
    DrvThread->WaitFor();
    if (statusForm_) statusForm_->Close();
    statusForm_.reset();
    Driver->Init(0xFFFF);
    // The thread has ended; whatever it still held is closed by the drivers' destructors.
    DrvThread->ActiveDriver = nullptr;
    DrvThread->NewActiveDriver = nullptr;
}

// Takes ownership; a window set before is destroyed, and null leaves the kernel without one.
void TRF868ComKernel::SetStatusWindow(std::unique_ptr<IComDrvStatusWindow> window) {
    statusForm_ = std::move(window);
}

// ---- settings -----------------------------------------------------------------------

int32_t TRF868ComKernel::AppIniLoad(IniFile* IniSoubor, const std::string& aSection) {
    if (!IniSoubor) return 0;
    const std::string section = aSection.empty() ? "Setup" : aSection;
    std::string setup = IniSoubor->ReadString(section, "ComDrvSetup", "");
    // Without a setup string the plain port number is used; if that is missing as well, the result
    // is "COM 99".
    if (setup.empty()) setup = "COM " + std::to_string(IniSoubor->ReadInteger(section, "ComPort", 99));
    SetSetupString(setup);
    DrvSetupHistory.clear();
    // Empty keys are skipped, so gaps close up and an entry's index can differ from its key
    // number.
    for (int32_t i = 0; i < kHistoryKeys; ++i) {
        const std::string entry = IniSoubor->ReadString(section, "ComDrvSetupHistory" + std::to_string(i), "");
        if (!entry.empty()) DrvSetupHistory.push_back(entry);
    }
    return 1;
}

int32_t TRF868ComKernel::AppIniSave(IniFile* IniSoubor, const std::string& aSection) {
    if (!IniSoubor) return 0;
    const std::string section = aSection.empty() ? "Setup" : aSection;
    IniSoubor->WriteString(section, "ComDrvSetup", GetSetupString());
    // The unused keys are written as empty text too; otherwise entries of a longer list saved
    // earlier would come back at the next load.
    for (int32_t i = 0; i < kHistoryKeys; ++i) {
        const std::string entry = static_cast<size_t>(i) < DrvSetupHistory.size() ? DrvSetupHistory[static_cast<size_t>(i)] : "";
        IniSoubor->WriteString(section, "ComDrvSetupHistory" + std::to_string(i), entry);
    }
    return 1;
}

// Both functions hold a reference to the kernel, so it must outlive the participant.
TSettingsParticipant ComKernelSettingsParticipant(TRF868ComKernel& kernel) {
    return TSettingsParticipant{"Setup", [&kernel](IniFile& ini) { kernel.AppIniLoad(&ini); },
                                [&kernel](IniFile& ini) { kernel.AppIniSave(&ini); }};
}

std::string TRF868ComKernel::GetSetupString() const { return DrvData.DrvSetupString; }

// The driver thread reads the string when it reopens by itself; the frame lock keeps the
// two apart (only this thread writes it, so its own reads need no lock).
int32_t TRF868ComKernel::SetSetupString(const std::string& newSetupStr) {
    std::lock_guard lock(DrvData.FrameLock);
    DrvData.DrvSetupString = newSetupStr;
    return static_cast<int32_t>(newSetupStr.size());
}

// For "COM 3" the text after the blank, "3", is converted; a setup string without "COM " gives -1.
int32_t TRF868ComKernel::GetPort() const {
    const std::string& setup = DrvData.DrvSetupString;
    const size_t pos = setup.find("COM ");
    if (pos == std::string::npos) return -1;
    return SerialPortNumber(SerialPortText(std::string_view(setup).substr(pos + 4)));
}

// A setup already in the list moves to the front instead of appearing twice. The argument must not
// refer to an element of DrvSetupHistory itself, because the erase would change or destroy it
// before the insert reads it.
void TRF868ComKernel::PutAtHistoryHead(const std::string& setup) {
    if (setup.empty()) return;
    DrvSetupHistory.erase(std::remove(DrvSetupHistory.begin(), DrvSetupHistory.end(), setup), DrvSetupHistory.end());
    DrvSetupHistory.insert(DrvSetupHistory.begin(), setup);
    // As many as the settings keep: the list never grows without bound over a long session.
    if (DrvSetupHistory.size() > static_cast<size_t>(kHistoryKeys)) DrvSetupHistory.resize(kHistoryKeys);
}

// With bAutoOpen the new string is only noted in NewDrvSetupRq and the current setup stays in
// force; otherwise the old one goes into the history and the new one is stored at once. The result
// is 0 on every path, so it does not tell whether the user agreed.
int32_t TRF868ComKernel::ChangeSetupString(const std::string& newSetupStr, bool bShowQuery, bool bAutoOpen) {
    // An earlier request is dropped even when the new string is empty or the user then says no.
    NewDrvSetupRq.clear();
    if (newSetupStr.empty()) return 0;
    const std::string current = GetSetupString();
    if (newSetupStr != current && bShowQuery &&
        !LngQueryYesNo("\r\n\r\n" + newSetupStr + "\r\n", "Messages/ChangeRFInterface",
                       "Messages/ChangeRFInterfaceTitle"))
        return 0;
    if (bAutoOpen) {
        NewDrvSetupRq = newSetupStr;
    } else {
        PutAtHistoryHead(current);
        SetSetupString(newSetupStr);
    }
    // An open interface is closed even if the string did not change.
    if (Opened()) Close();
    return 0;
}

// The current setup is put in front before the lookup, so with addActSetup index 0 is the current
// setup if there is one. A negative hi asks for the whole list, and one past the end gives empty
// text.
std::string TRF868ComKernel::GetDrvSetupHistory(bool addActSetup, int32_t hi) {
    if (addActSetup) PutAtHistoryHead(GetSetupString());
    if (hi < 0) return CommaText(DrvSetupHistory);
    return static_cast<size_t>(hi) < DrvSetupHistory.size() ? DrvSetupHistory[static_cast<size_t>(hi)] : "";
}

// The sign of ACFGI carries the automatic choice: -5 reaches the window as 5 with autoCfgi set,
// and goes back as a negative number if the flag is still set. On Cancel ACFGI is left untouched.
int32_t TRF868ComKernel::Setup(int32_t& ACFGI) {
    if (!setupWindow_) return 2;
    TComSetupChoice choice;
    choice.cfgi = ACFGI < 0 ? -ACFGI : ACFGI;
    choice.autoCfgi = ACFGI < 0;
    // Called for its side effect: the current setup moves to the head of the history before the
    // window gets its copy.
    GetDrvSetupHistory(true, -1);
    choice.history = DrvSetupHistory;
    choice.local = GetSetupString().rfind("TCP ", 0) != 0;
    if (setupWindow_->Execute(*this, choice) != mrOk) return 2;
    int32_t cfgi = choice.cfgi;
    // Zero has to be replaced as well, since it could not carry the sign for the automatic choice.
    if (cfgi < 1 || cfgi > 255) cfgi = static_cast<int32_t>(Ctx().Random(254)) + 1;
    ACFGI = choice.autoCfgi ? -cfgi : cfgi;
    std::string setup;
    if (choice.local) {
        const std::string_view entry = choice.portEntry;
        // The first four characters of the entry, as in "COM 3", are skipped; an entry of four
        // characters or fewer leaves the port text empty.
        setup = "COM " + SerialPortText(entry.size() > 4 ? entry.substr(4) : std::string_view());
    } else {
        setup = "TCP " + choice.address + ":" + choice.port;
        if (!choice.note.empty()) setup += "," + choice.note;
    }
    // The previous setup was put at the head above, so after a change it stands second, behind the
    // new one.
    if (setup != GetSetupString()) {
        SetSetupString(setup);
        PutAtHistoryHead(setup);
    }
    return 1;
}

// ---- opening and closing ------------------------------------------------------------

TRF868ComDrv* TRF868ComKernel::ActiveDriver() const { return DrvThread ? DrvThread->GetActiveDriver() : nullptr; }

// Shorter waits are raised to 10 ms, so 0 and 1 both pump for 10 ms. The step is called directly
// and not through AutomatTimerTimer, because it must also run while the timer is switched off by
// an outer step.
uint32_t TRF868ComKernel::ProcessTimer(uint32_t aSleepTime) {
    const uint32_t sleep = aSleepTime < kTimerInterval ? kTimerInterval : aSleepTime;
    Ctx().pumpPort().PumpFor(sleep);
    AutomatStep();
    return sleep;
}

int32_t TRF868ComKernel::Open(bool ShowStatusForm) {
    // A counter and not a flag, because Open calls Close and the monitor must stay held off until
    // the outer call returns. The guard object lowers it on each return and on an exception.
    ++openCloseDepth_;
    struct Leave {
        int32_t& depth;
        ~Leave() { --depth; }
    } leave{openCloseDepth_};
    if (ShowStatusForm) ComDrvStatusVisible = true;
    RefreshStatusForm();
    Close();
    if (DrvThread->ClearDriver() && !DrvThread->GetActiveDriver()) ForgetLastOutcome();
    ProcessTimer(0);
    TRF868ComDrv* chosen = nullptr;
    int32_t answer = 0;
    // The first driver with a non-zero answer decides. A negative answer also ends the search, so
    // the later drivers are not asked; Open then returns it, or 0 if no driver answered.
    for (TRF868ComDrv* drv : {Driver.get(), static_cast<TRF868ComDrv*>(DrvSerial.get()),
                              static_cast<TRF868ComDrv*>(DrvTcpIp.get())}) {
        answer = drv->VerifyDrvSetup();
        if (answer != 0) {
            chosen = drv;
            break;
        }
    }
    if (answer <= 0) {
        Driver->SetNewDrvState(dstError, -1);
        return answer;
    }
    if (!DrvThread->SetDriver(chosen)) return Driver->SetNewDrvState(dstError, -2);
    ProcessTimer(0);
    if (chosen->Open(false) <= 0) return Driver->SetNewDrvState(dstError, -2);
    // StatusUpdate never stores this value itself, so whatever outcome follows differs from it and
    // is reported, even if it equals the one before this attempt.
    LastDrvState = dstOpening;
    for (int32_t i = 0; i < kOpenPumps; ++i) {
        ProcessTimer(kPumpMs);
        // While the request is still set, the driver thread has not finished taking it up, and the
        // state in the record may belong to the time before it.
        if (DrvData.GoOpen.load(std::memory_order_acquire)) continue;
        if (Driver->DrvState() == dstOpened) return answer;
        if (LastDrvState == dstError && i + 1 > kErrorReportedAfter) return DrvData.ErrCode;
        // Closed by the owner meanwhile (it refused the interface once it opened): no waiting on.
        if (LastDrvState == dstClosed && Driver->DrvState() == dstClosed) return -2;
    }
    return Driver->SetNewDrvState(dstError, -2);
}

// No driver holds the record now. What the last attempt left there (its error and why it could
// not connect) is over: until the driver thread takes up the new request, the status update
// would report it as the outcome of the new attempt (a refusal of the interface chosen before
// told of the one chosen now).
void TRF868ComKernel::ForgetLastOutcome() {
    if (Driver->DrvState() != dstError) return;
    Driver->SetNewDrvState(dstClosed, 0);
    DrvData.OpenFailure = kOpenFailNone;
}

// Returns -2000 if there is nothing to close or the wait runs out, else the error code the driver
// left in the record.
int32_t TRF868ComKernel::Close() {
    TRF868ComDrv* active = ActiveDriver();
    if (!DrvThread || DrvThread->Terminated() || !active) return -2000;
    ++openCloseDepth_;
    struct Leave {
        int32_t& depth;
        ~Leave() { --depth; }
    } leave{openCloseDepth_};
    active->Close(false);
    int32_t pumps = 0;
    // Relies on the order of TDRVSTATE: the wait ends at dstClosed or at a value declared after
    // it.
    while (Driver->DrvState() < dstClosed) {
        if (++pumps > kClosePumps) {
            Driver->SetNewDrvState(dstError, -5);
            return -2000;
        }
        ProcessTimer(kPumpMs);
    }
    // The driver is taken off only after its connection has ended, since the closing is done by
    // the driver's own steps on the thread. The pump after it gives the thread time for the change
    // and lets the automaton report the state.
    DrvThread->ClearDriver();
    ProcessTimer(kPumpMs);
    return DrvData.ErrCode;
}

// Not a plain query: it brings LastDrvState up to date first, so OnStatus can be raised from
// inside this call.
bool TRF868ComKernel::Opened() {
    StatusUpdate();
    return LastDrvState == dstOpened;
}

uint32_t TRF868ComKernel::Reopens() const {
    return DrvData.Reopens.load(std::memory_order_relaxed) + monitorReopens_;
}

bool TRF868ComKernel::Reopening() const {
    return monitorReopening_ || DrvData.GoReopen.load(std::memory_order_acquire);
}

// ---- automaton ----------------------------------------------------------------------

void TRF868ComKernel::AutomatTimerTimer() {
    if (!timerEnabled_) return;
    AutomatStep();
}

template <typename Event, typename... Args>
void TRF868ComKernel::Raise(const Event& event, Args&&... args) {
    if (!event) return;
    try {
        event(*this, std::forward<Args>(args)...);
    } catch (...) {
        // A failing handler must not stop the automaton.
    }
}

// Also runs nested, when a step's reopen waits through ProcessTimer; the timer stays off
// until the outermost step ends.
void TRF868ComKernel::AutomatStep() {
    // A nested step finds the timer off and leaves it off; the outermost one restores what it
    // found.
    const bool timerWas = timerEnabled_;
    timerEnabled_ = false;
    // Each part has its own guard, so an exception in one does not keep the following parts from
    // running in the same tick.
    auto guarded = [](auto&& part) {
        try {
            part();
        } catch (...) {
        }
    };
    guarded([&] { DrainUnreadSlots(); });
    guarded([&] { Monitor(); });
    guarded([&] {
        // The owner's switches are copied on every step, so a change takes effect without
        // reopening. It comes before ForwardFrameLog, which tests ComLogEnabled.
        DrvData.GoSnifferMode = GoSnifferMode;
        DrvData.OnlyIdentifyDevice = OnlyIdentifyDevice;
        DrvData.ComLogEnabled = OnLogDataEnabled;
    });
    guarded([&] { ForwardFrameLog(); });
    guarded([&] { Ctx().RFInterfaceDevID = GetDeviceID(); });
    guarded([&] { StatusUpdate(); });
    guarded([&] { RefreshStatusForm(); });
    timerEnabled_ = timerWas;
}

// Frames of slots nobody asked for within 2 s are taken (and so discarded) on every tick.
void TRF868ComKernel::DrainUnreadSlots() {
    if (!AutoGetPacket || !Opened()) return;
    const TDateTime now = Ctx().clock().Now();
    // Slots count from 1, which is why GetFrameTimes has one element more than there are slots.
    for (int32_t ft = 1; ft <= kFrameSlotCount; ++ft) {
        if (MsBetween(now, GetFrameTimes[static_cast<size_t>(ft)]) <= kUnreadSlotAgeMs) continue;
        std::string msg;
        uint32_t time = 0;
        // Asks the driver directly: the kernel's own GetPacket would renew the slot's time, and
        // the next frame would then wait another 2 s. The frame still reaches OnReceipt.
        if (Driver->GetPacket(ft, msg, time) > 0) Raise(OnReceipt, ft, msg, time);
    }
}

void TRF868ComKernel::Monitor() {
    // A MonitorPeriod of 1 or less switches the monitor off.
    if (MonitorPeriod <= 1 || !Opened()) return;
    const TDateTime now = Ctx().clock().Now();
    if (MsBetween(now, MonitorLastTime) < static_cast<uint32_t>(MonitorPeriod)) return;
    MonitorLastTime = now;
    TRF868ComDrv::DrvDataInitSetBuff(&DrvData, 5);
    const uint32_t age = Driver->GetLastInChangeAge(kRegisterSlot);
    const auto period = static_cast<uint32_t>(MonitorPeriod);
    // With the default period of 4000 ms a reopen needs an age above 16000 and below 32000 ms. A
    // younger slot counts as answering, and an older one is left alone.
    if (age <= 4 * period || age >= 8 * period) return;
    if (statusForm_) statusForm_->SetOkHint(" ($" + Hex(DrvData.Loops & 0xFFFF, 4) + ")");
    // Not from inside an Open or Close that is pumping this automaton.
    if (LastDrvState != dstOpened || openCloseDepth_ != 0) return;
    // While this is set, Reopening() is true and StatusUpdate counts the return to dstOpened as a
    // reopen. The guard clears it even if Open throws.
    monitorReopening_ = true;
    struct Leave {
        bool& reopening;
        ~Leave() { reopening = false; }
    } leave{monitorReopening_};
    Open(false);
}

void TRF868ComKernel::ForwardFrameLog() {
    if (!ActiveDriver() || !DrvData.ComLogEnabled) return;
    std::string line;
    // At most 100 lines a tick, so a busy log cannot hold up the user interface; the remaining
    // lines wait for later ticks.
    for (int32_t i = 0; i < kLogLinesPerTick && Driver->ReadComLog(line); ++i) {
        if (statusForm_ && statusForm_->LogBoxVisible()) statusForm_->InsertLogLine(line);
        // The -1 stands in place of a slot number, as a log line belongs to no slot.
        Raise(OnLogData, -1, line, 0u);
        // The packet is the text behind the marker: a line ending in ",ToRF, ABC" raises OnTx with
        // "ABC". A line holding both markers goes to OnTx alone.
        if (const size_t pos = line.find(kToRF); pos != std::string::npos)
            Raise(OnTx, line.substr(pos + kToRF.size(), kLogPacketMax));
        else if (const size_t at = line.find(kToPC); at != std::string::npos)
            Raise(OnRx, line.substr(at + kToPC.size()));
    }
}

void TRF868ComKernel::StatusUpdate() {
    TDRVSTATE state = LastDrvState;
    int32_t err = LastErrCode;
    switch (Driver->DrvState()) {
        case dstNone:
        case dstCreated:
        case dstClosed:
            state = dstClosed;
            err = 0;
            break;
        case dstOpened:
            // An opened record counts as closed as long as the thread state is below 2.
            state = DrvThread->GetThreadState() < 2 ? dstClosed : dstOpened;
            err = 0;
            break;
        case dstError:
            state = dstError;
            err = DrvData.ErrCode;
            break;
        default:
            // States on the way, such as dstIdentifying, are not reported; the last reported state
            // stands until the driver settles.
            return;
    }
    // An error is reported again if its code has changed; other states are reported once.
    if (state == LastDrvState && (state != dstError || err == LastErrCode)) return;
    // Stored before the handler runs, so a handler that calls Opened() does not set off the same
    // report again.
    LastDrvState = state;
    LastErrCode = err;
    // Counted before the report, so that its receiver tells a reopen from a connect.
    if (state == dstOpened && monitorReopening_) ++monitorReopens_;
    RefreshStatusForm();
    Raise(OnStatus, state, err);
}

void TRF868ComKernel::RefreshStatusForm() {
    if (statusForm_) statusForm_->Refresh(*this);
}

// ---- packets and registers ----------------------------------------------------------

int32_t TRF868ComKernel::SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime, int32_t) {
    if (!Driver) return -1;
    return Driver->SendPacket(FT, ACmd, ARxTime, 0);
}

int32_t TRF868ComKernel::GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime) {
    // Set before the checks, so the caller gets a time even when no packet is returned.
    AMsgTime = GetSniffTime();
    AMsg.clear();
    if (FT < 1 || FT > kFrameSlotCount) return -3;
    // Asking counts even if the slot is empty: it keeps DrainUnreadSlots away from this slot for
    // the next 2 s.
    GetFrameTimes[static_cast<size_t>(FT)] = Ctx().clock().Now();
    if (!Driver) return -1;
    const int32_t result = Driver->GetPacket(FT, AMsg, AMsgTime);
    if (result > 0) Raise(OnReceipt, FT, AMsg, AMsgTime);
    return result;
}

TDRVSTATE TRF868ComKernel::DrvState() const { return Driver->DrvState(); }
int32_t TRF868ComKernel::IsRadioLocked() const { return Driver ? Driver->IsRadioLocked() : -1; }
int32_t TRF868ComKernel::IsSnifferMode() { return Driver ? Driver->IsSnifferMode() : -1; }

uint32_t TRF868ComKernel::GetTxLatency(int32_t ResultType) const {
    if (!Driver) return 0;
    return Driver->GetTxLatency(ResultType);
}

uint32_t TRF868ComKernel::GetSniffTime() {
    if (Driver) {
        LastDrvSniffTime = Driver->GetSniffTime();
        LastDrvSniffTimeUpdate = Ctx().clock().Now();
    }
    return LastDrvSniffTime;
}

uint32_t TRF868ComKernel::GetDrvTime() const { return DrvData.LockTime; }

int32_t TRF868ComKernel::GetCfgByte(int32_t AAddr) const {
    if (AAddr < kReadAllEntry || AAddr >= kRegisterCount) return -1;
    return DrvData.SetBuff[AAddr];
}

// The value goes into the request buffer, and the wait watches for it in the buffer of current
// values. The result 1 means that the request was placed; after a wait of 5 s without success it
// is 1 as well, so read the register back to be sure.
int32_t TRF868ComKernel::SetCfgByte(int32_t AAddr, int32_t AData, bool Wait) {
    if (AAddr < kReadAllEntry || AAddr >= kRegisterCount) return -1;
    DrvData.SetBuffRq[AAddr] = AData;
    if (!Wait) return 1;
    const uint32_t start = Ctx().clock().TickMs();
    while (DrvData.SetBuff[AAddr] != AData && TickElapsed(Ctx().clock().TickMs(), start) < kSetCfgWaitMs)
        ProcessTimer(1);
    return 1;
}

TPcbHWType TRF868ComKernel::GetPcbHwType() const {
    const int32_t reg7 = GetCfgByte(7);
    if (reg7 < 0) return phtUnknown;
    // The top two bits decide: 0x43 gives 1, a USB type, while 3 gives 0, the board type, which
    // GetPcbHwName then tells apart as the network model.
    switch ((reg7 >> 6) & 3) {
        case 0: return phtPCB;
        case 1: return phtUSB;
        case 2: return phtBX417;
        default: return pht3;
    }
}

// Registers 19 to 21 hold the number with the highest byte first: 0x01, 0x80 and 0x05 give
// 0x018005, or 98309. One unknown byte makes the whole number unknown.
int32_t TRF868ComKernel::GetDeviceID() const {
    const int32_t hi = GetCfgByte(19);
    const int32_t mid = GetCfgByte(20);
    const int32_t lo = GetCfgByte(21);
    if (hi < 0 || mid < 0 || lo < 0) return -1;
    return (hi << 16) | (mid << 8) | lo;
}

int32_t TRF868ComKernel::GetActiveTCPdevID() const {
    return (DrvData.DrvType == 2 && LastDrvState == dstOpened) ? GetDeviceID() : -1;
}

std::string TRF868ComKernel::GetPcbHwName() const {
    switch (GetPcbHwType()) {
        case phtPCB: return GetCfgByte(7) == 3 ? kNetworkModel : kBoardModel;
        case phtUSB: {
            const int32_t id = GetDeviceID();
            if (id < 0) return "USB RF Device";
            // Bit 7 of register 23 goes before the device number; without it, bit 15 of the number
            // chooses between the other two models.
            const int32_t reg23 = GetCfgByte(23);
            if (reg23 >= 0 && (reg23 & 0x80) != 0) return kUsbModelC;
            return (id & 0x8000) != 0 ? kUsbModelB : kUsbModelA;
        }
        case phtBX417: return "BX417";
        case pht3: return "Special RF device";
        default: return "?";
    }
}

// The shift is the base-2 logarithm of n rounded up, at most 5, so neighbouring device numbers
// share a value. With id 0x1234 and n = 4 the shift is 2: 0x48D, low byte 0x8D, so 141. A low byte
// of 0 becomes 255, which keeps the result within 1 to 255. While the registers are unknown the
// last result is given, at first -1.
int32_t TRF868ComKernel::GetDefaultCFGI() {
    const int32_t id = GetDeviceID();
    const int32_t n = GetIDNum();
    if (id < 0 || n < 0) return LastDrvCFGI;
    int shift = 0;
    if (n > 16) shift = 5;
    else if (n >= 9) shift = 4;
    else if (n >= 5) shift = 3;
    else if (n >= 3) shift = 2;
    else if (n == 2) shift = 1;
    const int32_t cfgi = (id >> shift) & 0xFF;
    LastDrvCFGI = cfgi == 0 ? 255 : cfgi;
    return LastDrvCFGI;
}

// While the firmware number is unknown, the last known length stays in use, 45 to begin with.
int32_t TRF868ComKernel::GetMsgMaxLen() {
    const int32_t fw = GetFW();
    if (fw < 0) return LastDrvMsgMaxLen;
    LastDrvMsgMaxLen = fw < 5 ? 45 : 47;
    return LastDrvMsgMaxLen;
}

std::string TRF868ComKernel::GetIPAddress(int32_t checkID) const {
    const std::string& setup = DrvData.DrvSetupString;
    if (setup.rfind("TCP ", 0) != 0) return "";
    // A checkID of 0 skips the comparison with the connected device.
    if (checkID != 0 && checkID != GetDeviceID()) return "";
    // Takes digits and dots up to the first other character, normally the colon before the port; a
    // host name starting with a letter gives empty text.
    size_t end = 4;
    while (end < setup.size() && ((setup[end] >= '0' && setup[end] <= '9') || setup[end] == '.')) ++end;
    return setup.substr(4, end - 4);
}

// Command 10 disables the control frame and 11 allows it again; other commands change nothing and
// hand nValue back.
int32_t TRF868ComKernel::DebugCmd(int32_t nCmd, int32_t nValue) {
    if (nCmd == 10 || nCmd == 11) {
        DrvData.DisableControlFrame = nCmd == 10;
        return 1;
    }
    return nValue;
}
