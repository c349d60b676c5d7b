#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/model/setting_map.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "tests/core/radio/kernel_rig.h"
#include "tests/sim/air_transceiver.h"
#include "tests/sim/radio_air.h"
#include "tests/sim/sim_radio_device.h"

// The rig's device element: a class whose memories' settings a test may name.
struct RigElement : TTOLKElement {
    std::function<TSettingMap(int32_t)> memSettings;
    TSettingMap MemSettings(int32_t MemID) const override {
        return memSettings ? memSettings(MemID) : TTOLKElement::MemSettings(MemID);
    }
};

// The three kernels wired as the main window wires them, the transceiver simulator behind a
// pseudo-terminal (or a loopback listener), the air, and one simulated device in a command
// session with its element.
// Time runs on the manual clock: 5 ms driver cycles, the 10 ms ticks of the communication
// kernel and the message layer, and the session kernel's tick at its interval.
struct SessionRig {
    static constexpr int32_t kInterface = 0x123456;
    static constexpr int32_t kDevice = 0x2A0011;

    // Kernels built and wired elsewhere around the rig's driver thread (the main window's
    // core): the rig runs their clocks and records none of their events.
    struct Kernels {
        TRF868ComKernel& com;
        TRF868SnifferKernel& sniffer;
        TTOLKKernel& session;
    };
    using KernelsMaker = std::function<Kernels(std::unique_ptr<TRF868ComDrvThread>)>;

    // The message layer and the session kernel the rig drives (its own, or adopted ones; set
    // while the rig's kernel is built, so declared before it).
    TRF868SnifferKernel* sniffer = nullptr;
    TTOLKKernel* kernel = nullptr;
    KernelRig rig;
    RadioAir air;
    std::unique_ptr<AirTransceiver> radio;
    SimRadioDevice device{kDevice};
    RigElement element;

    // What OnData received: the result and the payload as hexadecimal text.
    struct DataEvent {
        int32_t result;
        std::string payload;
    };
    std::vector<DataEvent> data;
    int32_t dataAnswer = 0;
    // The element's service state at each change event of type 1.
    std::vector<TCMDIState> changes;

    explicit SessionRig(TransceiverLink::Kind kind = TransceiverLink::Kind::Pty) : rig(kind) {
        ownSniffer_ = std::make_unique<TRF868SnifferKernel>(rig.kernel.get());
        ownKernel_ = std::make_unique<TTOLKKernel>();
        sniffer = ownSniffer_.get();
        kernel = ownKernel_.get();
        SetUpAir();
        sniffer->OnRMMessage = [this](TRF868SnifferKernel& s, TTOLKMessage* m) { kernel->ProcessMsg(&s, m); };
        kernel->RMSendCmd = [this](TTOLKMessage* m) { return sniffer->RMSendCmd(m); };
        kernel->OnData = [this](TTOLKKernel&, TTOLKElement*, int32_t result, TTolkRqData& d, int32_t length) {
            std::string hex;
            for (int32_t i = 0; i < length; ++i) hex += AirMessageHex({d[static_cast<size_t>(i)]});
            data.push_back({result, hex});
            return dataAnswer;
        };
        kernel->OnChange = [this](TTOLKKernel&, int32_t type, TTOLKElement* e) {
            if (type == 1 && e) changes.push_back(e->CMDIState);
        };
        element.Platny = true;
        element.ArrayIdent = 2;
        element.ID = kDevice;
        element.CMDIMode = cmdiNormal;
    }
    SessionRig(TransceiverLink::Kind kind, const KernelsMaker& make)
        : rig(kind, [&](std::unique_ptr<TRF868ComDrvThread> thread) -> TRF868ComKernel& {
              const Kernels made = make(std::move(thread));
              sniffer = &made.sniffer;
              kernel = &made.session;
              return made.com;
          }) {
        SetUpAir();
    }
    ~SessionRig() {
        if (!ownKernel_) return;
        sniffer->pRMCmdMsg = nullptr;
        ownKernel_.reset();
        ownSniffer_.reset();
    }

    bool Open() {
        return sniffer->ComOpen(false) > 0 && RunUntil([] { return Ctx().RFInterfaceDevID == kInterface; });
    }

    template <typename Pred>
    bool RunUntil(Pred done, int limitMs = 10000) {
        for (int ms = 0; ms < limitMs; ms += 5) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Run(int ms) {
        RunUntil([] { return false; }, ms);
    }
    bool Idle() const { return kernel->GetLastPrvek() == nullptr; }

    // The frames the interface put on the air, as hexadecimal texts.
    std::vector<std::string> Sent() const { return air.SentBy(kInterface); }
    // Times of the frames the interface put on the air.
    std::vector<uint32_t> SentTimes() const {
        std::vector<uint32_t> times;
        for (const AirRecord& r : air.Records())
            if (r.sender == kInterface) times.push_back(r.time);
        return times;
    }

private:
    void SetUpAir() {
        rig.link.sim.SetIdentity(8, 0x40, kInterface);
        radio = std::make_unique<AirTransceiver>(rig.link.sim, air, kInterface);
        air.Attach(device);
        device.EnableSession("");
    }
    void Step() {
        rig.Cycle();
        const uint32_t now = TestCtx().clock->TickMs();
        air.Poll(now);
        radio->KeepTime(now);
        sinceRx_ += 5;
        sinceSession_ += 5;
        if (sinceRx_ >= 10) {
            sinceRx_ = 0;
            sniffer->RxTimerTimer();
        }
        if (sinceSession_ >= kernel->ProcessTimer.Interval) {
            sinceSession_ = 0;
            kernel->ProcessTimerTimer();
        }
    }
    uint32_t sinceRx_ = 0;
    int32_t sinceSession_ = 0;
    std::unique_ptr<TRF868SnifferKernel> ownSniffer_;
    std::unique_ptr<TTOLKKernel> ownKernel_;
};
