#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The code keypad: one channel that sends either every key on its own (single-key mode) or
// a numeric code 0-9999 (code mode). The installer chooses the mode on the device; the
// element records it in byte 0 of the channel's configuration (105 single-key, 106 code)
// and words links and states by it.
class TTOLKElementTKBD : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementTKBD(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    static constexpr int32_t kSingleKeyType = 105;
    static constexpr int32_t kCodeType = 106;
    // Key codes 0-9 are the digits; then ON, OFF and ESC.
    static constexpr int32_t kKeyCount = 13;
    static constexpr int32_t kCodeCount = 10000;

    // A key in double quotes ("0".."9", "ON", "OFF", "ESC"); "?" for any other value.
    static std::string KeyText(int32_t code);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // 105 or 106 by the recorded mode; a channel without configuration is given the
    // single-key image first. The message-type group is 1 for any channel.
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // Only for a record of the channel itself; else empty. Single-key: the key (or "!" for a
    // condition other than a key press); code mode: the code in brackets, then the condition.
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    // The key or code the message carries (bytes 7-8), then the state; "?" for a message too
    // short for them, empty without a channel.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;

    // The label dialog leaves the names in the project.
    bool NamesReadAfterSetup() const override { return true; }
    // The state texts of the channel's mode.
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The keys or all codes in the code combo, the picture of the channel's ID, wide.
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;
    // No button chosen, code 0.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID; }
    // The mode the setup records: byte 0 of the channel's configuration, one setting.
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

private:
    bool SingleKeyMode(const TTOLKObject* Kanal) { return DejTyp(Kanal, true) == kSingleKeyType; }
};
