#include "tests/sim/sim_radio_device.h"

namespace {

constexpr uint8_t kFirstRouteState = 0xC1;
constexpr int kStepBack = 8;

int32_t Id24At(const AirMessage& m, size_t at) {
    if (at + 2 >= m.size()) return 0;
    return static_cast<int32_t>(m[at]) << 16 | static_cast<int32_t>(m[at + 1]) << 8 | m[at + 2];
}

bool IsCommand(uint8_t type) { return type >= 0x90 && type <= 0x9F; }

}  // namespace

int32_t SimRadioMessage::AddressedId() const { return Id24At(inner, 3); }

bool ReadSimRadioMessage(int32_t sender, const AirMessage& heard, int8_t rssi, SimRadioMessage& out) {
    out = SimRadioMessage{};
    out.sender = sender;
    out.rssi = rssi;
    out.heard = heard;
    if (heard.size() < 3 || heard[0] + 1u > heard.size()) return false;
    const int length = heard[0];
    if (heard[1] < kFirstRouteState) {
        out.inner.assign(heard.begin(), heard.begin() + length + 1);
        out.type = heard[1];
        return true;
    }
    out.routeState = heard[1];
    out.jumps = ((heard[1] >> 4) & 3) + 1;
    out.step = heard[1] & 0x0F;
    const int inner = length - 3 * out.jumps - 1;
    if (inner < 2) return false;
    out.inner.assign(heard.begin(), heard.begin() + inner + 1);
    out.inner[0] = static_cast<uint8_t>(inner);
    out.type = heard[static_cast<size_t>(inner + 1)];
    out.inner[1] = out.type;
    for (int k = 0; k < out.jumps; ++k) out.route[static_cast<size_t>(k)] = Id24At(heard, static_cast<size_t>(inner + 2 + 3 * k));
    return true;
}

AirMessage WithRoute(const AirMessage& inner, uint8_t routeState, const std::array<int32_t, 4>& route, int jumps) {
    AirMessage m = inner;
    m.push_back(m.size() > 1 ? m[1] : 0);
    if (m.size() > 1) m[1] = routeState;
    for (int k = 0; k < jumps; ++k) {
        const int32_t id = route[static_cast<size_t>(k)];
        m.push_back(static_cast<uint8_t>(id >> 16));
        m.push_back(static_cast<uint8_t>(id >> 8));
        m.push_back(static_cast<uint8_t>(id));
    }
    m[0] = static_cast<uint8_t>(m.size() - 1);
    return m;
}

SimRadioDevice::SimRadioDevice(int32_t id, const std::string& password) : id_(id) {
    PassTextToBytes(password, pass);
}

void SimRadioDevice::AddBehaviour(Behaviour behaviour) {
    behaviours_.insert(behaviours_.begin(), std::move(behaviour));
}

void SimRadioDevice::Hear(RadioAir& air, int32_t sender, const AirMessage& message, int8_t rssi) {
    heard_.push_back(AirMessageHex(message));
    SimRadioMessage msg;
    if (!ReadSimRadioMessage(sender, message, rssi, msg)) return;
    for (const Behaviour& behaviour : std::vector<Behaviour>(behaviours_))
        if (behaviour(*this, air, msg)) return;
    if (Repeat(air, msg)) return;
    if (session.on) AnswerSession(air, msg);
    else ReplyToCommand(air, msg);
}

bool SimRadioDevice::IsForMe(const SimRadioMessage& msg) const {
    if (msg.AddressedId() != id_) return false;
    return !msg.Routed() || msg.step == msg.jumps + 1;
}

AirMessage SimRadioDevice::Plain(const SimRadioMessage& msg) const {
    AirMessage plain = msg.inner;
    const int length = plain[0];
    if ((msg.type & 0x02) && length >= 22) {
        MakeMsgKey(plain[2], id_, pass);
        DecryptMsgBytes(plain, 7, length);
    }
    return plain;
}

bool SimRadioDevice::Repeat(RadioAir& air, const SimRadioMessage& msg) {
    if (!repeater_ || !msg.Routed()) return false;
    int position = 0;
    for (int k = 0; k < msg.jumps; ++k)
        if (msg.route[static_cast<size_t>(k)] == id_) position = k + 1;
    if (position == 0) return false;
    // Out: repeater p takes the hop that node p-1 sent and counts the step up. Back: the
    // device starts at 8 + jumps, repeater p takes the hop that node p+1 sent and counts the
    // step down, so the answer reaches the interface with step 8.
    const bool out = msg.step < kStepBack;
    const int expected = out ? position : kStepBack + position;
    if (msg.step != expected) return false;
    AirMessage next = msg.heard;
    next[1] = static_cast<uint8_t>((msg.routeState & 0xF0) | (out ? msg.step + 1 : msg.step - 1));
    air.Transmit(id_, next);
    return true;
}

bool SimRadioDevice::ReplyToCommand(RadioAir& air, const SimRadioMessage& msg) {
    if (!IsCommand(msg.type) || (msg.type & 0x01) || !IsForMe(msg)) return false;
    AirMessage reply = Plain(msg);
    commands_.push_back(AirMessageHex(reply));
    reply[1] = static_cast<uint8_t>(msg.type | 0x01);
    if (msg.type & 0x02) {
        MakeMsgKey(reply[2], id_, pass);
        EncryptMsgBytes(reply, 7, reply[0]);
    }
    Answer(air, msg, reply);
    return true;
}

void SimRadioDevice::Answer(RadioAir& air, const SimRadioMessage& heard, const AirMessage& inner) {
    if (!heard.Routed()) {
        air.Transmit(id_, inner);
        return;
    }
    const auto back = static_cast<uint8_t>((heard.routeState & 0xF0) | (kStepBack + heard.jumps));
    air.Transmit(id_, WithRoute(inner, back, heard.route, heard.jumps));
}
