/*
 * Lets tests drive the message layer without a transceiver. The fake port hands out queued packets
 * and scripted send results, and the rig builds a kernel on it and collects the events the kernel
 * raises. A test queues input through the rig, runs the kernel and then looks at the recorded
 * vectors.
 */
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/radio/sniffer_com_port.h"
#include "core/radio/sniffer_kernel.h"

// A communication kernel as the message layer sees it: packets are queued by the test,
// sent packets recorded, the send results scripted.
struct FakeSnifferPort final : ISnifferComPort {
    // Reports the opened flag without changing it, so a test that wants a closed port sets the
    // flag itself.
    int32_t Open(bool) override { return opened ? 1 : -2; }
    int32_t Close() override { return 0; }
    bool Opened() override { return opened; }
    int32_t IsRadioLocked() const override { return 0; }
    int32_t GetDeviceID() const override { return deviceId; }
    uint32_t GetSniffTime() override { return sniffTime; }
    uint32_t GetTxLatency(int32_t) const override { return latency; }
    int32_t GetDefaultCFGI() override { return defaultCfgi; }
    int32_t GetMsgMaxLen() override { return msgMaxLen; }
    // Uses up one scripted result per call and answers 1 once the script is empty. Packets are
    // recorded only on result 1, as type and text: type 3 with "0612" becomes "3:0612".
    int32_t SendPacket(int32_t FT, const std::string& ACmd, uint32_t, int32_t) override {
        int32_t result = 1;
        if (!sendResults.empty()) {
            result = sendResults.front();
            sendResults.pop_front();
        }
        if (result == 1) sent.push_back(std::to_string(FT) + ":" + ACmd);
        return result;
    }
    // The result also tells whether more is waiting: with two packets queued, three calls give 2,
    // 1 and 0. The text is cleared and the time set even when nothing is delivered.
    int32_t GetPacket(int32_t, std::string& AMsg, uint32_t& AMsgTime) override {
        AMsg.clear();
        AMsgTime = sniffTime;
        if (packets.empty()) return 0;
        AMsg = packets.front();
        packets.pop_front();
        ++taken;
        return packets.empty() ? 1 : 2;
    }

    bool opened = true;
    int32_t deviceId = 0x123456;
    uint32_t sniffTime = 5000;
    uint32_t latency = 55;
    int32_t defaultCfgi = 0x15;
    int32_t msgMaxLen = 45;
    std::deque<int32_t> sendResults;
    std::vector<std::string> sent;
    std::deque<std::string> packets;
    int taken = 0;
};

// A message layer on a fake kernel, recording its events.
struct SnifferRig {
    // Not owned: the fake is handed to the kernel, so this pointer must not be used after the
    // kernel is gone.
    FakeSnifferPort* port = nullptr;
    std::unique_ptr<TRF868SnifferKernel> kernel;
    std::vector<std::string> bugs;
    std::vector<std::unique_ptr<TTOLKMessage>> received;
    std::vector<TTOLKMessage*> rmMessages;
    std::vector<int32_t> rmStates;

    // The handlers capture this, so the rig has to stay at its address while the kernel can raise
    // events.
    SnifferRig() {
        auto fake = std::make_unique<FakeSnifferPort>();
        // Taken before the move, which leaves fake empty.
        port = fake.get();
        kernel = std::make_unique<TRF868SnifferKernel>(std::move(fake));
        kernel->OnBug = [this](TRF868SnifferKernel&, int32_t, TTOLKMessage*, const std::string& text) {
            bugs.push_back(text);
        };
        kernel->OnNewMessage = [this](TRF868SnifferKernel&, std::unique_ptr<TTOLKMessage>& msg) {
            received.push_back(std::move(msg));
        };
        kernel->OnRMMessage = [this](TRF868SnifferKernel&, TTOLKMessage* msg) {
            rmMessages.push_back(msg);
            // The state is copied at the time of the event, so later changes to the message do not
            // alter the record; -999 marks an event without a message.
            rmStates.push_back(msg ? msg->DecodeState : -999);
        };
    }
    // Queues a received message text with the reception bytes the transceiver adds.
    void Receive(const std::string& msgHex, const std::string& rssiLqiTime = "C03205") {
        port->packets.push_back(msgHex + rssiLqiTime);
    }
};
