#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "tests/support/project_device.h"

class TPanelHost;

// A transmitter device for the link editors' tests. While a link dialog shows one of its
// channels, its panel reports the input-kind and press words the test chooses (at once when
// built, as the real panels do, and again on Report); on OK it writes the transmitter half the
// test chooses into the record, or refuses. Its channels transmit the message type MsgType.
class FakeTransmitterElement final : public TTOLKElement {
public:
    // Input kinds (bits 0-7, bit 24 acknowledgement, bit 25 security) and presses (bits 0-3).
    int32_t InputKinds = 0x030000FF;
    int32_t Presses = 0x0F;
    int32_t MsgType = 0;
    // Bytes 4-6 of the written transmitter half; byte 3 gets the enabled flag and MsgType.
    std::array<uint8_t, 3> Condition = {0x0C, 0x00, 0x00};
    bool Refuse = false;
    // What building the panel answers: below 0 when the channel has no panel to offer.
    int32_t PanelResult = 1;

    // What the dialog did with the panel.
    int built = 0;
    int freed = 0;
    int written = 0;
    TPanelHost* host = nullptr;
    TTOLKObject* panelObject = nullptr;
    TTOLKTxRec* panelRecord = nullptr;

    // The user changed the condition: the panel reports the new words.
    void Report(int32_t inputKinds, int32_t presses) {
        InputKinds = inputKinds;
        Presses = presses;
        if (SensOnChange) SensOnChange(this, InputKinds, Presses, nullptr);
    }

    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override {
        if (!Kanal) return -1;
        return ObjMsgType ? TTOLKElement::DejTyp(Kanal, true) : MsgType;
    }
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec, int32_t) override {
        ++built;
        host = PPanel;
        panelObject = ASensObj;
        panelRecord = ATxRec;
        Report(InputKinds, Presses);
        return PanelResult;
    }
    int32_t UvolniSnimacPanel() override {
        ++freed;
        panelObject = nullptr;
        panelRecord = nullptr;
        return 1;
    }
    int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) override {
        if (Refuse) return -1;
        uint8_t* d = ATxRec ? ATxRec->Data() : nullptr;
        if (!ASensObj || !d) return 0;
        ++written;
        d[0] = static_cast<uint8_t>(ASensObj->ID >> 16);
        d[1] = static_cast<uint8_t>(ASensObj->ID >> 8);
        d[2] = static_cast<uint8_t>(ASensObj->ID);
        d[3] = static_cast<uint8_t>(0x80 | (MsgType & 0x0F));
        d[4] = Condition[0];
        d[5] = Condition[1];
        d[6] = Condition[2];
        return 1;
    }
};

// A fake transmitter of the project with `channels` channels from ID `id` on.
inline std::unique_ptr<FakeTransmitterElement> MakeFakeTransmitter(int32_t id = 0x410000, int channels = 1) {
    return MakeProjectDevice<FakeTransmitterElement>(id, channels);
}
