#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/radio_message.h"
#include "core/model/route_ids.h"
#include "core/model/unread_change.h"
#include "core/platform/date_time.h"
#include "core/radio/session_progress.h"

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;
class TTolkDiagLog;
class TRF868SnifferKernel;
enum TACType : int32_t;
struct TTOLKMem;

// Login state of the session.
enum TLoginState : int32_t {
    lsDisconnect = 0,
    lsError = 1,
    lsLoginHeslo = 2,     // login with the device password Heslo
    lsLoginHesloNew = 3,  // login with the new password HesloNew (or the master key)
    lsLogin3 = 4,         // login with an empty password
    lsLoginDefHeslo = 5,  // login with DefaultPass
    lsConnect = 6,
    lsLogout = 7,
};

// Answer of the next-command scheduler and of its hook.
enum TOnNextResult : int32_t { oncNewCmd = 0, oncAuto = 1, oncNone = 2 };

// The session clock. The owner's timer calls the kernel's tick every Interval ms; Tag holds
// the interval wanted, which the tick takes over.
struct TTOLKKernelTimer {
    bool Enabled = false;
    int32_t Interval = 200;
    int32_t Tag = 200;
};

// Size of the request and reply payload buffers.
inline constexpr int32_t kTolkRqDataSize = 51;
using TTolkRqData = std::array<uint8_t, kTolkRqDataSize>;

// The command-session kernel: it works with one device of the project at a time, logs into
// it with its password, sends command frames through the message layer, matches the replies
// by their command counter and logs out when nothing is left to do. Everything runs on the
// user-interface thread: the owner's 200 ms timer, the message layer's receive timer (which
// hands replies to ProcessMsg) and the callers of the request operations.
class TTOLKKernel {
public:
    using TOnChange = std::function<void(TTOLKKernel& Sender, int32_t ChangeType, TTOLKElement* APrvek)>;
    // Adata is the reply (or request) payload; a result of 0 or more takes the reply over.
    using TOnData = std::function<int32_t(TTOLKKernel& Sender, TTOLKElement* APrvek, int32_t AResult,
                                          TTolkRqData& Adata, int32_t ADataLength)>;
    using TOnNextCmd = std::function<TOnNextResult(TTOLKKernel& Sender, TTOLKElement* APrvek)>;
    using TRMSendCmd = std::function<int32_t(TTOLKMessage* AMsg)>;

    explicit TTOLKKernel(const std::string& ExeName = {});
    ~TTOLKKernel();
    TTOLKKernel(const TTOLKKernel&) = delete;
    TTOLKKernel& operator=(const TTOLKKernel&) = delete;

    // ---- sessions ----
    int32_t SetLastPrvek(TTOLKElement* APrvek);
    int32_t ClearLastPrvek(TCMDIState ACMDIState);
    TTOLKElement* GetLastPrvek() const { return LastPrvek; }
    bool IsTheElementUsed(const TTOLKElement* APrvek) const { return APrvek && APrvek == LastPrvek; }
    int32_t Login(TTOLKElement* APrvek, bool AAutoLogout);
    int32_t Logout(TTOLKElement* APrvek);
    int32_t ChangePass(TTOLKElement* APrvek, const std::string& OldPass, const std::string& NewPass);
    int32_t SendDbgCmd(TTOLKElement* APrvek, int32_t AMsgType, std::span<const uint8_t> AData, int32_t ADataLength);
    // Largest frame length byte for the device's route.
    int32_t GetMaxMessageLen(const TTOLKElement* APrvek) const;

    // ---- memories and link records (tolk_kernel_memory.cpp) ----
    // All queue one request and answer 0 or 1, or -1 when refused.
    TTOLKMem* GetMemPtr(TTOLKElement* APrvek, int32_t MemID);
    int32_t ReadMemState(TTOLKElement* APrvek, int32_t MemID);
    int32_t ReadMemSegment(TTOLKElement* APrvek, int32_t MemID, int32_t SAddr, int32_t DataSize);
    // MemID bits 16-23 = $80 mark bits 8-15 as a fill byte for the whole segment.
    int32_t WriteMemSegment(TTOLKElement* APrvek, int32_t MemID, int32_t SAddr, int32_t DataSize);
    int32_t EraseMem(TTOLKElement* APrvek, int32_t MemID);
    int32_t EraseAllTxRec(TTOLKElement* APrvek) { return EraseMem(APrvek, 7); }
    int32_t ReadMem(TTOLKElement* APrvek, int32_t MemID);
    int32_t WriteMem(TTOLKElement* APrvek, int32_t MemID);
    int32_t WriteTxRec(TTOLKElement* APrvek, TTOLKTxRec* TxRec, int32_t AOffset);
    int32_t EraseTxRec(TTOLKElement* APrvek, TTOLKTxRec* TxRec);
    TOnNextResult ProcessNextCmdTxRec(TTOLKElement* APrvek, TTOLKTxRec* ATxRec);
    int32_t ProcessOnMemDataNextTx(TTOLKElement* APrvek, TTOLKTxRec* ATxRec);

    // The reply handler: the message layer calls it for each remote-management message.
    void ProcessMsg(TRF868SnifferKernel* Sender, TTOLKMessage* AMsg);
    // The session clock's step; nothing while the clock is stopped or a step is running.
    void ProcessTimerTimer();
    // Sets the interval the session clock is to run at (taken over at its next step).
    void SetProcessInterval(int32_t ms) { ProcessTimer.Tag = ms; }

    // ---- object commands (tolk_kernel_objects.cpp) ----
    // Queues one object command. AMem is the byte buffer the command takes its data from (an
    // empty span: no buffer), SAddr its first byte used. Scene and priority commands take their
    // value through the overload with AValue.
    int32_t OBJSendCMD(TTOLKObject* AObj, int32_t ACmd, std::span<const uint8_t> AMem, int32_t SAddr,
                       int32_t ALength);
    int32_t OBJSendCMD(TTOLKObject* AObj, int32_t ACmd, uint32_t AValue, int32_t SAddr, int32_t ALength);
    // Reads an object's configuration and then its state.
    int32_t OBJRead(TTOLKObject* AObj);

    // ---- element states (tolk_kernel_states.cpp) ----
    // One part's transfer state after a request of NewState.
    static int32_t MergeState(int32_t OldState, int32_t NewState);
    int32_t SetElementState(TTOLKElement* APrvek, int32_t NewState, bool AutoLogin);
    int32_t GetElementState(TTOLKElement* APrvek, bool AutoLogin) { return SetElementState(APrvek, -1, AutoLogin); }
    // Whether changes of the device's memories, link records or channels wait to be written:
    // a read overwrites them. (A password or channel command waiting is no such change.)
    static bool ChangesWaiting(TTOLKElement& device);
    // Whether a read of the device overwrites such changes: those made before the first read of
    // their settings that the read lays over the device's own are kept by it (SetElementState 1).
    static bool ChangesReadOverwrites(TTOLKElement& device);
    // The state of settings just read that a change made before their first read was laid over
    // (TUnreadMeeting): read (8) when they are the device's, else changed (16), or to be written
    // (32) when the session writes the device's changes anyway.
    static int32_t StateAfterMeeting(TTOLKElement& device, TUnreadMeeting meeting);

    // ---- progress (tolk_kernel_progress.cpp) ----
    // How far the session is with its device now; empty while the kernel is idle.
    TSessionProgress GetSessionProgress();

    // ---- device registration and look-ups (tolk_kernel_registration.cpp) ----
    TTOLKElement* NewIDProcess(TRF868SnifferKernel* Sender, int32_t AID, int32_t ARSSI, const TTOLKMessage* AMsg,
                               int32_t AMsgType);
    // Frees devices of the list starting at APrvniPrvek; the head moves when the first is freed.
    void ArrayClear(TTOLKElement*& APrvniPrvek, TACType acType);
    TTOLKElement* PrvniPrvek() const;
    TTOLKObject* HledejID(int32_t AID) const;
    TTOLKElement* HledejElementID(int32_t AID) const;
    static bool ShodaID(int32_t AID, int32_t BID);
    static std::string IDToStr(int32_t AID);
    static int32_t GetRetrID(int32_t ARetrSet, int32_t ADeviceID);
    static std::string GetRetrIDText(int32_t ARetrID);

    // ---- texts (tolk_kernel_texts.cpp) ----
    void GetElementInfoString(const TTOLKElement* APrvek, std::string& APopis, int32_t AMode) const;
    void GetElementInfo(TTOLKElement* APrvek, std::vector<std::string>& AMemo) const;
    static void GetObjInfo(const TTOLKObject* AObj, std::vector<std::string>& AMemo);
    static void MemStateToStr(int32_t AState, std::string& APopis);
    static std::string FloatToTimeStr(double TimeF);

    // ---- fields, declaration order ----
    TTOLKKernelTimer ProcessTimer;
    // Not owned: the project owns its elements; Lock keeps the session device in it.
    TTOLKElement* LastPrvek = nullptr;
    TTOLKTxRec* LastRec = nullptr;
    TTOLKObject* LastObj = nullptr;
    int32_t LastMemActive = -1;
    TLoginState LoginState = lsDisconnect;
    uint16_t LastCMDI = 0;
    bool AutoLogout = true;
    TTOLKMessage LastCmdMsg;
    TDateTime LastCMDTime = 0;
    int32_t LastCMDReplyTime = 0;
    int32_t LastCMDAtt = 0;
    int32_t LastErrNoBaseIDCount = 0;
    int32_t RqMsgType = 0;
    TTolkRqData RqData{};
    int32_t RqDataLength = 0;
    TTolkRqData AnsData{};
    int32_t AnsDataLength = 0;
    int32_t MsgMaxLen = 45;
    std::string DefaultPass;
    int32_t DefaultRouteMode = 0;
    TTOLKROUTEIDS DefaultRoute;
    int32_t ZeroID = 0;
    TOnChange OnChange;
    TOnData OnData;
    TOnNextCmd OnNextCmd;
    TRMSendCmd RMSendCmd;

private:
    // Frames (tolk_kernel_frames.cpp).
    int32_t SendCmdFrame();
    void BuildLoginFrame(TTOLKElement& dev, int& length);
    bool BuildConnectedFrame(TTOLKElement& dev, int& length);
    int32_t SendLoginStep(TLoginState next);
    int32_t SendLogoutFrame();

    // Replies (tolk_kernel_replies.cpp).
    bool AcceptsReply(const TTOLKMessage& msg) const;
    void RestoreReplyPassword(TTOLKMessage& msg) const;
    bool NoBaseIDIgnored(TTOLKElement& dev, const TTOLKMessage& msg);
    void ProcessRefusal(TTOLKElement& dev, const TTOLKMessage& msg);
    void ProcessPassRefused(TTOLKElement& dev);
    bool SettleLogin(TTOLKElement& dev, const TTOLKMessage& msg);
    void ProcessReplyData(TTOLKElement& dev, const TTOLKMessage& msg);
    void AfterReply(TTOLKElement& dev, bool justConnected);

    // The session clock (tolk_kernel_timer.cpp).
    void ProcessTimerStep();
    void ProcessFailedFrame(TTOLKElement& dev);
    bool FrameFailed() const;

    // Work of the session (tolk_kernel_schedule.cpp): the scheduler, and the handlers of
    // the replies to memory and object requests.
    TOnNextResult ProcessNextCmd(TTOLKElement* APrvek);
    void ProcessMemReply(TTOLKElement& dev, uint8_t replyType, const TTolkRqData& payload, int32_t length,
                         uint8_t status);
    void ProcessObjReply(TTOLKElement& dev, uint8_t replyType, const TTolkRqData& payload, int32_t length,
                         uint8_t status);
    TOnNextResult ScheduleMemories(TTOLKElement& dev);

    // Memory transfers (tolk_kernel_memory.cpp).
    TTOLKMem* GetMemForRequest(TTOLKElement* APrvek, int32_t MemID);
    void QueueMemRequest(std::initializer_list<uint8_t> head, int32_t length);
    int32_t SegmentCode(const TTOLKElement& dev, const TTOLKMem& mem, int32_t SAddr, int32_t DataSize) const;
    void MemStateReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length, uint8_t status);
    void MemSegmentReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length,
                         int32_t rcm, bool linkRead);
    void MemWriteReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length, int32_t rcm);
    void TxRecWriteReply(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length, int32_t rcm);
    void TxRecEraseReply(TTOLKElement& dev, int32_t addr, int32_t rcm);
    void MemReadEnd(TTOLKElement& dev, TTOLKMem& mem);
    bool ShortReplyRetry(TTOLKElement& dev, TTOLKMem& mem, int32_t addr, int32_t code);
    // The memory is left unread (state 0) for `fault` (TTOLKMem::ReadFault; 0: it does not exist);
    // a memory whose write was being verified fails its write instead.
    void MemReadFailed(TTOLKMem& mem, int32_t fault);
    // The memory is left unwritten for `fault` (TTOLKMem::WriteFault), its change kept (state 16).
    void MemWriteFailed(TTOLKMem& mem, int32_t fault);
    // How a write answer's echo went: whole, short and the segment written again, or short too
    // often.
    enum class TWriteEcho { Whole, WrittenAgain, Failed };
    TWriteEcho WriteEchoCheck(TTOLKElement& dev, TTOLKMem& mem, const TTolkRqData& payload, int32_t length);
    void MemTransferDone(TTOLKElement& dev, TTOLKMem& mem);

    // Objects (tolk_kernel_objects.cpp, tolk_kernel_obj_replies.cpp).
    bool QueueObjRequest(TTOLKObject* AObj, const std::vector<uint8_t>& payload);
    TOnNextResult ProcessNextObjCmd(TTOLKElement& dev);
    bool ProcessNextMultiCmd(TTOLKElement& dev);
    bool ProcessNextCmdOfObject(TTOLKObject& obj);
    void ProcessObjError(TTOLKElement& dev, TTOLKObject& obj, const TTolkRqData& request, uint8_t status);
    void ProcessObjMultiPiece(TTOLKElement& dev, const TTolkRqData& request, const TTolkRqData& payload,
                              int32_t length, uint8_t status);
    int32_t ProcessObjMultiReply(TTOLKElement& dev);
    int32_t DecodeObjReply(TTOLKObject& obj, uint8_t AError, const std::vector<uint8_t>& ARequest,
                           const std::vector<uint8_t>& AReply);
    void DecodeObjState(TTOLKObject& obj, const std::vector<uint8_t>& q, const std::vector<uint8_t>& r);
    bool FollowBusQuery(TTOLKObject& obj, const std::vector<uint8_t>& q, const std::vector<uint8_t>& r);
    bool FollowSlotTable(TTOLKObject& obj, const std::vector<uint8_t>& r);
    void DropMultiExchange(TTOLKElement& dev);

    // Helpers.
    bool HasPayloadRequest() const { return RqMsgType != 0 && RqDataLength > 0; }
    void ClearRequest();
    void ClearTransferMarkers();
    void RaiseChange(int32_t changeType, TTOLKElement* element);
    int32_t RaiseData(TTOLKElement* element, int32_t result, TTolkRqData& data, int32_t length);
    // Ends the session after a refusal or loss: OnData(-1) with the unsent request, then the end state.
    void FailSession(TCMDIState endState);
    bool HoldTimePassed(const TTOLKElement& dev) const;
    double MsSince(TDateTime since) const;

    // The diagnostic-log manager this kernel created (null when another one existed).
    std::unique_ptr<TTolkDiagLog> diagLog_;
    // The frame out is the pending request (not a login, keep-alive or logout frame).
    bool requestOut_ = false;
    bool inTimer_ = false;
    // Short replies in a row to the current memory request; after a few the memory counts as unreadable.
    int32_t shortReplies_ = 0;
};
