#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/settings_participant.h"
#include "core/platform/date_time.h"
#include "core/platform/ini_file.h"
#include "core/radio/com_drv.h"
#include "core/radio/com_drv_data.h"
#include "core/radio/com_drv_serial.h"
#include "core/radio/com_drv_tcp_ip.h"
#include "core/radio/com_drv_thread.h"
#include "core/radio/com_kernel_ports.h"

// Hardware type of the transceiver (bits 6-7 of register 7).
enum TPcbHWType { phtUnknown, phtPCB, phtUSB, phtBX417, pht3 };

// The user-interface side of the transceiver link. It owns the shared driver record, the
// three drivers (base, serial, TCP) and the driver thread; it opens and closes the
// interface, watches it with a 10 ms automaton (status changes, draining unread slots,
// the register monitor and reopen, the frame log), passes radio packets between the
// message layer and the driver, and exposes the transceiver's identity and registers.
// Everything here runs on the user-interface thread; the automaton runs when the owner's
// 10 ms timer calls AutomatTimerTimer, and whenever Open, Close or SetCfgByte wait.
class TRF868ComKernel {
public:
    using TCKStatus = std::function<void(TRF868ComKernel&, TDRVSTATE newState, int32_t errCode)>;
    using TCKFrameProcedure =
        std::function<void(TRF868ComKernel&, int32_t FT, const std::string& AFrameString, uint32_t AMsgTime)>;
    using TOnTx = std::function<void(TRF868ComKernel&, const std::string& APacket)>;
    using TOnRx = TOnTx;

    // Creates the thread running (or takes the given one, such as a thread whose cycles a
    // test runs by hand) and waits until it is idle.
    explicit TRF868ComKernel(std::unique_ptr<TRF868ComDrvThread> thread = nullptr);
    ~TRF868ComKernel();
    TRF868ComKernel(const TRF868ComKernel&) = delete;
    TRF868ComKernel& operator=(const TRF868ComKernel&) = delete;

    // Settings ([Setup] by default).
    int32_t AppIniLoad(IniFile* IniSoubor, const std::string& aSection = "");
    int32_t AppIniSave(IniFile* IniSoubor, const std::string& aSection = "");
    std::string GetSetupString() const;
    int32_t SetSetupString(const std::string& newSetupStr);
    int32_t GetPort() const;
    int32_t ChangeSetupString(const std::string& newSetupStr, bool bShowQuery, bool bAutoOpen);
    std::string GetDrvSetupHistory(bool addActSetup, int32_t hi);
    // Shows the setup window; 1 for OK, 2 for Cancel (also without a window).
    int32_t Setup(int32_t& ACFGI);

    // Opening and closing; both wait by running the automaton through the pump port.
    uint32_t ProcessTimer(uint32_t aSleepTime);
    int32_t Open(bool ShowStatusForm);
    int32_t Close();
    bool Opened();
    // How often the connection was closed and opened again by the kernel's own rules (the
    // monitor's reopen and the driver's), not by the owner; it only grows.
    uint32_t Reopens() const;
    // One of those reopens is under way: a close reported now is not the end of the connection.
    bool Reopening() const;

    // The 10 ms timer's step; nothing while the timer is disabled (also while a step runs).
    void AutomatTimerTimer();
    bool AutomatTimerEnabled() const { return timerEnabled_; }

    // Packets and registers.
    int32_t SendPacket(int32_t FT, const std::string& ACmd, uint32_t ARxTime, int32_t ATag);
    int32_t GetPacket(int32_t FT, std::string& AMsg, uint32_t& AMsgTime);
    TDRVSTATE DrvState() const;
    int32_t IsRadioLocked() const;
    int32_t IsSnifferMode();
    uint32_t GetTxLatency(int32_t ResultType) const;
    uint32_t GetSniffTime();
    uint32_t GetDrvTime() const;
    int32_t GetCfgByte(int32_t AAddr) const;
    int32_t SetCfgByte(int32_t AAddr, int32_t AData, bool Wait);
    int32_t GetFW() const { return GetCfgByte(6); }
    TPcbHWType GetPcbHwType() const;
    int32_t GetIDNum() const { return GetCfgByte(22); }
    int32_t GetDeviceID() const;
    int32_t GetActiveTCPdevID() const;
    std::string GetPcbHwName() const;
    int32_t GetDefaultCFGI();
    int32_t GetMsgMaxLen();
    std::string GetIPAddress(int32_t checkID) const;
    int32_t DebugCmd(int32_t nCmd, int32_t nValue);

    // The status window (none until the owner sets one) and the setup window.
    void SetStatusWindow(std::unique_ptr<IComDrvStatusWindow> window);
    IComDrvStatusWindow* ComDrvStatusForm() const { return statusForm_.get(); }
    void SetSetupWindow(std::unique_ptr<IComSetupWindow> window) { setupWindow_ = std::move(window); }

    TRF868ComDrvData DrvData;
    std::unique_ptr<TRF868ComDrv> Driver;
    std::unique_ptr<TRF868ComDrvSerial> DrvSerial;
    std::unique_ptr<TRF868ComDrvTcpIp> DrvTcpIp;
    std::unique_ptr<TRF868ComDrvThread> DrvThread;

    std::array<TDateTime, kFrameSlotCount + 1> GetFrameTimes{};
    TDateTime MonitorLastTime = 0.0;
    TDRVSTATE LastDrvState = dstNone;
    int32_t LastErrCode = 0;
    int32_t LastDrvCFGI = -1;
    int32_t LastDrvMsgMaxLen = 45;
    uint32_t LastDrvSniffTime = 0;
    TDateTime LastDrvSniffTimeUpdate = 0.0;
    std::vector<std::string> DrvSetupHistory;
    bool OnlyIdentifyDevice = false;
    bool AutoGetPacket = true;
    int32_t MonitorPeriod = 4000;
    bool GoSnifferMode = false;
    bool OnLogDataEnabled = false;
    bool ComDrvStatusVisible = false;
    std::string NewDrvSetupRq;

    TCKStatus OnStatus;
    TCKFrameProcedure OnReceipt;
    TCKFrameProcedure OnLogData;
    TOnTx OnTx;
    TOnRx OnRx;

private:
    void AutomatStep();
    void DrainUnreadSlots();
    void Monitor();
    void ForwardFrameLog();
    void StatusUpdate();
    // Clears the error a closed attempt left in the record, while no driver holds it.
    void ForgetLastOutcome();
    void RefreshStatusForm();
    TRF868ComDrv* ActiveDriver() const;
    void PutAtHistoryHead(const std::string& setup);
    template <typename Event, typename... Args>
    void Raise(const Event& event, Args&&... args);

    std::unique_ptr<IComDrvStatusWindow> statusForm_;
    std::unique_ptr<IComSetupWindow> setupWindow_;
    bool timerEnabled_ = false;
    int32_t openCloseDepth_ = 0;
    // The monitor's reopen is running; those that ended with the interface open again.
    bool monitorReopening_ = false;
    uint32_t monitorReopens_ = 0;
};

// The kernel's part of the settings passes: [Setup] "ComDrvSetup", "ComPort" and the
// setup-string history.
TSettingsParticipant ComKernelSettingsParticipant(TRF868ComKernel& kernel);

// Delphi's comma text of a list: entries with blanks, commas or quotes are quoted.
std::string CommaText(const std::vector<std::string>& list);
