#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"

// The program's radio road as the main window wires it, on the real clock and a running driver
// thread, in a program context of its own: the communication kernel, the message layer and the
// session kernel, with the owners' timers stood in for by RunUntil. It connects to a running
// simulation exactly as the program would, by its setup string.
class RealTimeProgram {
public:
    RealTimeProgram() : scope_(context_) {
        auto pump = std::make_unique<Pump>();
        pump_ = pump.get();
        context_.SetPumpPort(std::move(pump));
        context_.SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        AddBuiltInTxRows();
        AddBuiltInTextRows();
        com_ = std::make_unique<TRF868ComKernel>();
        pump_->kernel = com_.get();
        sniffer_ = std::make_unique<TRF868SnifferKernel>(com_.get());
        session_ = std::make_unique<TTOLKKernel>();
        sniffer_->OnNewMessage = [this](TRF868SnifferKernel&, std::unique_ptr<TTOLKMessage>& m) {
            heard.push_back(m->DevID);
        };
        sniffer_->OnRMMessage = [this](TRF868SnifferKernel& s, TTOLKMessage* m) { session_->ProcessMsg(&s, m); };
        session_->RMSendCmd = [this](TTOLKMessage* m) { return sniffer_->RMSendCmd(m); };
        session_->OnData = [](TTOLKKernel&, TTOLKElement*, int32_t, TTolkRqData&, int32_t) { return -1; };
        sniffer_->OnSearchFound = [this](TRF868SnifferKernel* sender, int32_t id, uint8_t, TTOLKMessage* msg,
                                         int32_t) -> TTOLKElement* {
            if (!sender) {
                ++searchEnds_;
                return nullptr;
            }
            std::unique_ptr<TTOLKElement> element = TTOLKInitElement::NewElementFromSDR(id, *msg);
            if (!element) return nullptr;
            element->ArrayIdent = 2;
            TTOLKElement* made = element.get();
            found[id] = std::move(element);
            return made;
        };
    }
    ~RealTimeProgram() {
        if (com_->Opened()) com_->Close();
        pump_->kernel = nullptr;
        sniffer_->pRMCmdMsg = nullptr;
        session_.reset();
        sniffer_.reset();
        com_.reset();
    }
    RealTimeProgram(const RealTimeProgram&) = delete;
    RealTimeProgram& operator=(const RealTimeProgram&) = delete;

    // Connects as the communication setup would with `setup` ("TCP 127.0.0.1:9500").
    bool Connect(const std::string& setup, int32_t transceiverId) {
        com_->SetSetupString(setup);
        return sniffer_->ComOpen(false) > 0 &&
               RunUntil([&] { return context_.RFInterfaceDevID == transceiverId; }, 5000);
    }
    // A search of every device in direct reach; the devices found are in `found` after it.
    bool Search() {
        found.clear();
        const int ends = searchEnds_;
        sniffer_->SearchInit(-1, -1, 1, 1);
        return sniffer_->SearchStart() > 0 && RunUntil([&] { return searchEnds_ > ends; }, 6000);
    }
    // The same through the repeaters of `route`.
    bool SearchRouted(const TTOLKROUTEIDS& route) {
        found.clear();
        const int ends = searchEnds_;
        sniffer_->SearchInit(-1, -1, 1, 1);
        sniffer_->SearchSetRoute(route);
        return sniffer_->SearchStart() > 0 && RunUntil([&] { return searchEnds_ > ends; }, 12000);
    }
    TRF868SnifferKernel& Sniffer() { return *sniffer_; }
    TTOLKKernel& Session() { return *session_; }
    bool SessionIdle(int limitMs = 20000) {
        return RunUntil([&] { return session_->GetLastPrvek() == nullptr; }, limitMs);
    }

    // Marks every object of `device` for a state read, as a setup dialog does, and lets the
    // session kernel read them; true when all were read within `limitMs`.
    bool ReadObjectStates(TTOLKElement& device, int limitMs = 20000) {
        for (TTOLKObject* o = device.Objects.get(); o; o = o->Next()) o->MemStateState = 1;
        return RunUntil(
            [&] {
                session_->GetElementState(&device, true);
                for (TTOLKObject* o = device.Objects.get(); o; o = o->Next())
                    if (o->MemStateState != 8) return false;
                return true;
            },
            limitMs);
    }

    // Runs the owners' timers until `done` or `limitMs` passed.
    template <typename Pred>
    bool RunUntil(Pred done, int limitMs) {
        const uint32_t start = context_.clock().TickMs();
        uint32_t lastFast = start, lastSession = start;
        while (!done()) {
            const uint32_t now = context_.clock().TickMs();
            if (TickElapsed(now, start) >= static_cast<uint32_t>(limitMs)) return false;
            if (TickElapsed(now, lastFast) >= 10) {
                lastFast = now;
                com_->AutomatTimerTimer();
                sniffer_->RxTimerTimer();
            }
            if (TickElapsed(now, lastSession) >= static_cast<uint32_t>(session_->ProcessTimer.Interval)) {
                lastSession = now;
                session_->ProcessTimerTimer();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The devices of the last search by ID, as the factory made them from their answers.
    std::map<int32_t, std::unique_ptr<TTOLKElement>> found;
    // The sender of every radio message the program received.
    std::vector<int32_t> heard;

private:
    // Waits in real time; the communication kernel's timer runs meanwhile.
    class Pump final : public IPumpPort {
    public:
        void PumpFor(uint32_t ms) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (kernel) kernel->AutomatTimerTimer();
        }
        TRF868ComKernel* kernel = nullptr;
    };

    ProgramContext context_;
    ProgramContextScope scope_;
    Pump* pump_ = nullptr;
    std::unique_ptr<TRF868ComKernel> com_;
    std::unique_ptr<TRF868SnifferKernel> sniffer_;
    std::unique_ptr<TTOLKKernel> session_;
    int searchEnds_ = 0;
};
