/*
 * Copies an element's objects into a simulated device, records the object commands that carry data
 * and runs a lamp-error scan in the controller's state. The recorder handler parses each object
 * frame, hands such commands to Take and returns false, so the objects' handler after it still
 * answers. Take starts the scan and sets the running bit; Elapse later writes the marks and clears
 * that bit. Both reach the state through acIndex_, so without a controller commands are recorded
 * and nothing else happens.
 */
#include "tests/sim/lightreg/sim_luvo2_device.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/sim/sim_radio_device.h"

namespace {

constexpr uint8_t kObjFrame = 0x94;
constexpr uint8_t kDaliController = 8;
constexpr uint8_t kScanRunning = 0x10;
constexpr size_t kMarksAt = 6;

size_t DataLength(uint8_t cmd) { return cmd >= 0xC0 ? (cmd & 0x07) : (cmd & 0x3F); }

}  // namespace

SimLuvo2Device::SimLuvo2Device(const TTOLKElement& element) {
    for (const TTOLKObject* o = element.Objects.get(); o; o = o->Next()) {
        SimDeviceObjects::Object so;
        so.config = o->MemConfig;
        so.keepsState = true;
        // The type is compared without bit 7, so a first byte of 0x88 also counts as type 8; the
        // first match is kept.
        if (acIndex_ < 0 && !so.config.empty() && (so.config[0] & 0x7F) == kDaliController)
            acIndex_ = static_cast<int>(objects.objects.size());
        objects.objects.push_back(so);
    }
}

std::vector<uint8_t>* SimLuvo2Device::AcState() {
    return acIndex_ < 0 ? nullptr : &objects.objects[static_cast<size_t>(acIndex_)].state;
}

void SimLuvo2Device::Take(const Command& command) {
    commands.push_back(command);
    std::vector<uint8_t>* state = AcState();
    if (!state || command.index != acIndex_) return;
    const std::vector<uint8_t> data(command.bytes.begin() + 1, command.bytes.end());
    if (!lampScan.Start(data)) return;
    // Elapse copies the marks in without resizing, so the room for them is made as the scan
    // starts.
    if (state->size() < kMarksAt + lampScan.Marks().size()) state->resize(kMarksAt + lampScan.Marks().size(), 0);
    (*state)[0] |= kScanRunning;
}

void SimLuvo2Device::Elapse(uint32_t ms) {
    std::vector<uint8_t>* state = AcState();
    if (!state || !lampScan.Elapse(ms, daliLamps)) return;
    const SimDaliLampErrorScan::Marks& marks = lampScan.Marks();
    std::copy(marks.begin(), marks.end(), state->begin() + kMarksAt);
    (*state)[0] &= static_cast<uint8_t>(~kScanRunning);
}

void SimLuvo2Device::SetState(uint8_t index, std::vector<uint8_t> state) {
    if (index < objects.objects.size()) objects.objects[index].state = std::move(state);
}

std::vector<SimDeviceSession::RequestHandler> SimLuvo2Device::Handlers() {
    auto recorder = [this](SimRadioDevice&, const AirMessage& plain, uint8_t&, std::vector<uint8_t>&) {
        if ((plain[1] & 0xFC) != kObjFrame || plain[0] < 9) return false;
        const std::vector<uint8_t> rq(plain.begin() + 9, plain.begin() + plain[0] + 1);
        // A state command with data (a plain read has none).
        const auto take = [&](uint8_t index, size_t at) {
            if (at >= rq.size() || (rq[at] & 0xC0) != 0) return;
            const size_t n = DataLength(rq[at]);
            // A command whose data would run past the end of the frame is not recorded.
            if (n == 0 || at + 1 + n > rq.size()) return;
            Take({index, std::vector<uint8_t>(rq.begin() + static_cast<std::ptrdiff_t>(at),
                                              rq.begin() + static_cast<std::ptrdiff_t>(at + 1 + n))});
        };
        if (rq.empty() || rq[0] >= 0xC0) return false;
        if (rq[0] >= 0x80) {  // the multi-object block: index, command, data, ...
            // Each entry takes two bytes plus its data: in 82 04 40 64 00 00 03 00 the second
            // entry starts at offset 6, and being a read it is not recorded.
            for (size_t i = 0; i + 1 < rq.size(); i += 2 + DataLength(rq[i + 1])) take(rq[i] & 0x3F, i + 1);
        } else {
            take(rq[0], 1);
        }
        return false;  // the objects answer
    };
    return {recorder, objects.Handler()};
}
