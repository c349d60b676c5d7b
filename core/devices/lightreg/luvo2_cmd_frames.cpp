/*
 * Translates between the setup choices, a packed 32-bit command word and the byte frame for a
 * regulator or PIR. Luvo2ApplyCmdWord packs a mode and its time actions, and Luvo2RegliCmdFrame
 * unpacks such a word, asking GetTypeUserLevelByCmd which set point belongs to it. In the frames
 * filled here, element 0 holds the count, and an all-zero frame means there is nothing to send.
 */
#include "core/devices/lightreg/luvo2_cmd_frames.h"

#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/model/device_floats.h"
#include "core/model/object.h"

int32_t GetTypeUserLevelByCmd(int32_t aCmdIndex, bool Regli2Used, const TTOLKObject* Kanal) {
    switch (aCmdIndex) {
        case rmAuto:
        case rmLow: return 1;
        case rmDimm: return 3;
        case rmNormal: {
            if (!Regli2Used) return 2;
            if (!Kanal || Kanal->MemConfig.size() < 5) return 1;
            // The top two bits of configuration byte 3 select the result: 0x80 gives 2 and so
            // returns 3, while 1 and 3 fall through to 1.
            const int32_t use = (Kanal->MemConfig[3] >> 6) & 3;
            if (use == 0) return 2;
            if (use == 2) return 3;
            return 1;
        }
        default: return 0;
    }
}

uint32_t Luvo2ApplyCmdWord(int32_t ModeCode, bool NewValue, int32_t LowTime, int32_t NormalTime, int32_t DimmTime) {
    // A zero word makes Luvo2RegliCmdFrame return an empty frame.
    if (ModeCode < 0) return 0;
    // Mode 2 with a new value gives 0x400A00. The frame builder reads its middle byte 0x0A as
    // action A: bit 0x08 says a set point is given, the low three bits repeat the mode.
    uint32_t word = 0x400000u + (static_cast<uint32_t>(ModeCode & 7) << 8);
    if (NewValue) word += 0x800;
    // A missing selection contributes no action.
    auto bits = [](int32_t data, uint32_t mask) { return data < 0 ? 0u : static_cast<uint32_t>(data) & mask; };
    // The shift puts the dimming action into bits 24 and 25, which the frame carries in element 3;
    // the other two actions fill the upper half of action A.
    word |= bits(DimmTime, 0x300) << 16;
    word |= bits(NormalTime, 0xC000);
    word |= bits(LowTime, 0x3000);
    return word;
}

TLuvo2ControlCmd Luvo2RegliCmdFrame(uint32_t Word, bool Regli2Used, const TTOLKObject* Kanal,
                                    const TLuvo2CmdValues& Values) {
    TLuvo2ControlCmd cmd{};
    if (!Regli2Used) return cmd;
    const int32_t c = static_cast<int32_t>((Word >> 16) & 0xFF);
    if ((c & 0xF0) == 0xA0) {
        cmd[0] = 2;
        cmd[1] = c;
        cmd[2] = 0;
        return cmd;
    }
    if ((c & 0xF0) != 0x40 && (c & 0xF0) != 0x50) return cmd;
    const int32_t actionA = static_cast<int32_t>((Word >> 8) & 0xFF);
    const int32_t actionB = static_cast<int32_t>(Word & 0xFF);
    // Action A decides the set point when it gives one, else action B.
    const int32_t decider = (actionA & 0x08) ? actionA : (actionB & 0x08) ? actionB : -1;
    // With neither action giving a set point, decider is -1 and the light level is sent.
    const bool dimmLevel = decider >= 0 && GetTypeUserLevelByCmd(decider & 7, Regli2Used, Kanal) == 3;
    auto code = [](int32_t data) { return data < 0 ? 0 : data & 0xFF; };
    cmd[0] = 8;
    cmd[1] = c;
    cmd[2] = (dimmLevel ? Values.ShadowDimmLevel : Values.ShadowLightLevel) & 0xFF;
    cmd[3] = static_cast<int32_t>((Word >> 24) & 0x0F);
    cmd[4] = actionA;
    cmd[5] = actionB;
    cmd[6] = code(Values.LowTime);
    cmd[7] = code(Values.NormalTime);
    cmd[8] = code(Values.DimmTime);
    return cmd;
}

TLuvo2ControlCmd Luvo2PirCmdFrame(uint32_t Word) {
    TLuvo2ControlCmd cmd{};
    const int32_t n = static_cast<int32_t>((Word >> 24) & 0x0F);
    const int32_t c = static_cast<int32_t>((Word >> 16) & 0xFF);
    const int32_t high = static_cast<int32_t>((Word >> 8) & 0xFF);
    const int32_t low = static_cast<int32_t>(Word & 0xFF);
    if (c == 0xFB) {
        // The LED test carries its sensor setting; a short count sends only the switch bytes.
        cmd = {n, 0xFB, high, low, 0x0F, 0x80, 0x19};
    } else if (n > 0) {
        cmd[0] = n;
        cmd[1] = c;
        cmd[2] = high;
        cmd[3] = low;
    }
    return cmd;
}

int32_t RegliTimeCycleIndex(const std::vector<ComboListItem>& Items, int32_t Current) {
    const int32_t m = static_cast<int32_t>(Items.size()) - 1;
    if (m < 0) return -1;
    // Lists too short for the three special items and a time stay on their last item.
    if (m < 3) return m;
    // Steps from the last item back through the two before it, then to the time item whose low
    // byte is 21, or to index 1 if none has it. Any other position returns to the last item: with
    // ten items and the time at 5, the order is 9, 8, 7, 5, 9.
    if (Current == m) return m - 1;
    if (Current == m - 1) return m - 2;
    if (Current == m - 2) {
        for (int32_t i = m; i >= 2; --i)
            if ((Items[static_cast<size_t>(i)].data & 0xFF) == 21) return i;
        return 1;
    }
    return m;
}

std::vector<ComboListItem> Luvo2SetPointItems(int32_t Kind, uint32_t DeviceFeatures) {
    std::vector<ComboListItem> items;
    if (Kind == 2) {
        // Runs downwards so that the highest value heads the list; kinds other than 2 and 3 get an
        // empty list.
        for (int32_t n = 248; n >= 16; --n) items.push_back({ByteFloatToStr(n) + " lx", n});
    } else if (Kind == 3) {
        FillRegliLevelCombo(items, 6, DeviceFeatures);
    }
    return items;
}
