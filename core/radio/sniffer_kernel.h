#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/model/radio_message.h"
#include "core/platform/date_time.h"
#include "core/radio/detect_rssi_data.h"
#include "core/radio/search_params.h"
#include "core/radio/sniffer_com_port.h"
#include "core/radio/z9_frame.h"

class TRF868ComKernel;
class TTOLKElement;

// Message states (DecodeState) of the radio messages the message layer handles.
// Received messages: 0 decoded, 30/40 the echo/reply of the pending command, negative
// decoding errors. Command messages: the values below.
enum : int32_t {
    kMsgEdited = 0,
    kMsgRequested = 10,
    kMsgCompiled = 11,
    kMsgToSend = 20,
    kMsgHandedOver = 21,
    kMsgInProcess = 22,
    kMsgSent = 30,
    kMsgReplied = 40,
    kMsgFree = -1,
    kMsgError = -2,
    kMsgBusy = -10,
    kMsgInvalid = -11,
    kMsgDriverOff = -20,
    kMsgDriverError = -21,
    kMsgLostBeforeEcho = -22,
    kMsgNoReply = -30,
};

// The message layer between the communication kernel and everything that deals with radio
// messages. Each 10 ms tick (RxTimerTimer, called by the owner's timer) it takes the radio
// packets the transceiver delivered, turns each into a TTOLKMessage, decodes it, matches
// replies to the one pending command of the session kernel, raises its events and watches
// the pending command for its time-outs. It compiles outgoing messages (counter, hash or
// cipher, route) and hands them to the kernel.
class TRF868SnifferKernel {
public:
    using TOnBug = std::function<void(TRF868SnifferKernel&, int32_t ABugType, TTOLKMessage* AMsg,
                                      const std::string& ABugText)>;
    // The handler may take the message over by moving it out; otherwise it is freed after.
    using TOnNewMessage = std::function<void(TRF868SnifferKernel&, std::unique_ptr<TTOLKMessage>& AMsg)>;
    using TOnRMMeassage = std::function<void(TRF868SnifferKernel&, TTOLKMessage* AMsg)>;
    // A device found by the search or heard in listen mode; at the end of a search once with
    // Sender null, AID 0, ARSSI 0, AMsg null and AMsgType -1. Returns the device's element.
    using TOnSearchFound = std::function<TTOLKElement*(TRF868SnifferKernel* Sender, int32_t AID, uint8_t ARSSI,
                                                       TTOLKMessage* AMsg, int32_t AMsgType)>;
    // Size of the base-memory image that a search reply fills.
    static constexpr size_t kSearchImageSize = 35;
    using TSearchImage = std::array<uint8_t, kSearchImageSize>;
    // An unsolicited search reply: the device and the base-memory image its reply carried.
    using TOnResetFound = std::function<TTOLKElement*(TRF868SnifferKernel* Sender, int32_t AID, uint8_t ARSSI,
                                                      const TSearchImage& AImage, int32_t AMsgType)>;

    // Works on the program's communication kernel (none: every kernel operation fails).
    explicit TRF868SnifferKernel(TRF868ComKernel* AKomKernel);
    // Works on the kernel behind a port.
    explicit TRF868SnifferKernel(std::unique_ptr<ISnifferComPort> komPort);
    ~TRF868SnifferKernel();
    TRF868SnifferKernel(const TRF868SnifferKernel&) = delete;
    TRF868SnifferKernel& operator=(const TRF868SnifferKernel&) = delete;

    // Network identifier.
    int32_t CFGI() const { return FCFGI; }
    void SetCFGI(int32_t value) { FCFGI = value; }
    int32_t GetActualCFGI();

    // Pass-throughs to the communication kernel.
    int32_t ComOpen(bool ShowStatusForm);
    int32_t ComClose();
    bool ComOpened();
    int32_t IsRadioLocked() const;
    int32_t GetInterfaceID() const;
    uint32_t GetSniffTime();

    int32_t SetTolkMessageState(TTOLKMessage* AMsg, int32_t nState, bool setTimes);
    // Decodes AMsg->RAWData into the message fields; returns the final state. With
    // OnlyDecode the search, detection and reply handlers are not called.
    int32_t DecodeRAWData(TTOLKMessage* AMsg, bool OnlyDecode);

    // Sending.
    int32_t CompileTolkMessage(TTOLKMessage* AMsg);
    int32_t CompileTolkMessageRoute(TTOLKMessage* AMsg);
    int32_t RMSendCmd(TTOLKMessage* AMsg);
    int32_t SendRadioMessage(TTOLKMessage* AMsg);

    // Device search. SearchInit prepares the search record (negative mask or bits: the
    // mode's defaults), SearchSetRoute gives it a route; SearchStart sends the first round
    // (-1 while a search runs) and returns the send result.
    void SearchInit(int32_t idMask, int32_t idBits, int32_t nMode, int32_t nRound);
    int32_t SearchSetRoute(const TTOLKROUTEIDS& nRoute);
    int32_t SearchStart();
    int32_t SearchStartByElement(const TTOLKElement* aElement);
    int32_t SearchStartSpecificID(const TTOLKROUTEIDS& nRoute, int32_t sID);
    // Radio-range detection between the interface and up to four devices; returns 1.
    int32_t StartDetectRssi(int32_t AID1, int32_t AID2, int32_t AID3, int32_t AID4);

    // The receive timer's step; nothing while the timer is stopped or a step is running.
    void RxTimerTimer();
    bool RxTimerEnabled() const { return rxTimerEnabled_; }

    // Fields.
    int32_t RxTimerLock = 0;
    int32_t FCFGI = 0;
    int32_t TxMsgMaxLen = 0;
    // The session kernel's pending command; not owned.
    TTOLKMessage* pRMCmdMsg = nullptr;
    std::string DefaultPass;
    std::string VirtualRx;
    int32_t ExceptCount = 0;
    bool OnlyValidMessage = false;
    TDateTime RxTimerLasttime = 0.0;
    uint32_t RxTimerLastPeriodMs = 0;

    TOnBug OnBug;
    TOnNewMessage OnNewMessage;
    TOnRMMeassage OnRMMessage;
    TOnSearchFound OnSearchFound;
    TOnResetFound OnResetFound;

    // Search, listen mode and detection state.
    TTOLKMessage SearchCmdMsg;
    TSearchParams SearchSetup;
    bool SearchListenMode = false;
    bool SearchListenAll = false;
    TSearchBL SearchBL{};
    TDetectRssiData Detect;

private:
    void RxTimerProcess();
    void ProcessPacket(const std::string& packet, uint32_t time);
    void WatchPendingCommand();
    void RaiseRMMessage(TTOLKMessage* AMsg);
    void Bug(TTOLKMessage* AMsg, const std::string& text);
    // Sets the state and reports text() to a listener; the state.
    template <typename MakeText>
    int32_t DecodeFail(TTOLKMessage& msg, int32_t state, const MakeText& text);
    int32_t DecodeRoute(TTOLKMessage& msg, int& length);
    int32_t DecodeCommand(TTOLKMessage& msg, bool OnlyDecode);
    int32_t DecodeStatus(TTOLKMessage& msg, int length);
    int32_t DecodeStatusProtection(TTOLKMessage& msg, int protection, int& length);
    // The pending command of the message's device and network (state 20 or higher) whose type
    // differs from the message's only in the two low bits; null when there is none.
    const TTOLKMessage* SameDeviceCommand(const TTOLKMessage& msg) const;
    // Whether a decoded command message is the echo of the pending command or the reply to it.
    bool AnswersPending(const TTOLKMessage& msg) const;
    void MatchReply(TTOLKMessage& msg);
    // The bytes of a compiled command as its device reads them (route off, deciphered).
    static decltype(TTOLKMessage::MsgData) PlainCommand(const TTOLKMessage& cmd);
    int32_t CompileStatus(TTOLKMessage& msg);
    int32_t CompileCommand(TTOLKMessage& msg);

    // Device search, listening and RSSI detection: the decoder and the receive step hand
    // them their messages and ticks; the bodies come with the device search.
    void SearchReplyProcess(TTOLKMessage& msg);
    void DetectReplyProcess(TTOLKMessage& msg);
    void ListenProcess(TTOLKMessage& msg);
    void SearchDetectStep();
    void BuildSearchCmd();
    void SearchProcess();
    TTOLKElement* RaiseSearchFound(TRF868SnifferKernel* sender, int32_t id, uint8_t rssi, TTOLKMessage* msg,
                                   int32_t type);
    bool SearchBLDetectIni(const TTOLKMessage& msg);
    bool IsProjectDevice(int32_t id) const;
    void DetectProcess();
    void DetectBuildMsg(int32_t nCPPImapID, bool force);
    // 1 handed to the transceiver, 0 slot busy, negative when it cannot be sent.
    int32_t DetectSend();
    void DetectSearchReply(const TTOLKMessage& msg);
    // The ID of a node of a detection message's route: 0 the interface, 1..4 the devices.
    int32_t DetectNodeID(const TTOLKMessage& msg, int index) const;

    std::unique_ptr<ISnifferComPort> kom_;
    bool rxTimerEnabled_ = true;
};
