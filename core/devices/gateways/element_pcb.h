#pragma once
#include <cstdint>
#include <string>

#include "core/devices/gateways/gateway_transmitter.h"

// The IP gateway in a project: a radio device that bridges the radio network to Ethernet.
// Besides the gateway objects it has a data transmitter (object 3). What the setup dialog
// learnt from the gateway stays in the sub-channels of object 0 (code = register address + 1) and in the
// value store's entry -21; the element names its model from the hardware type and takes its
// IP address from a transceiver connection that runs through it.
class TTOLKElementPCB : public TTOLKGatewayTransmitter {
public:
    explicit TTOLKElementPCB(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Hardware types.
    static constexpr int32_t kHwTypeIP = 20;
    static constexpr int32_t kHwTypeDinRail = 40;
    // Codes of object 0's sub-channels and of the value-store entry the setup dialog fills.
    static constexpr int32_t kSubRadioID = 89;
    static constexpr int32_t kSubAppVariant = 91;
    static constexpr int32_t kSubHwType = 92;
    static constexpr int32_t kSubAppVersion = 93;
    static constexpr int32_t kSubIPAddress = 99;
    static constexpr int32_t kCfgPlusAppValue = -21;

    std::string GetDeviceString(int32_t strIndex, int32_t iStrMode) override;
    uint32_t GetTreeDeviceType() override;
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // Event 11 (read from a project file) gives a fixed-destination gateway (family $F8, ID
    // bit 15 clear) its one destination; event 1 (created) takes the IP address from the
    // transceiver connection.
    int32_t CheckAdvanceFnc(int32_t events, int32_t EvIndex) override;
    // The data transmitter's input: "[" + its sub-channel 0 + "] " and the data condition.
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The picture of the hardware type; both IP families share theirs.
    std::string PictureFile() override;

    // A value of what the gateway runs: valIndex div 10 the source (10 the packed hardware
    // type, variant and version; 11 and 12 the hex fields of entry -21; 20 the radio ID),
    // valIndex mod 10 the part of it; ANDed with a non-zero valMask. 106 is the hardware type.
    uint32_t GetAppValue(int32_t valIndex, uint32_t valMask) const;
    // The hardware type of an application (variant x 256 + version, or a type already in
    // bits 16-23); in bits 16-23 with nShl16, else in bits 0-7; 0 when unknown.
    static uint32_t GetHwTypeByVarVer(uint32_t aVarVer, bool nShl16);
    // The model text of a hardware type.
    static std::string GetHwTypeString(int32_t nHwType);
    // Takes the gateway's IP address from the transceiver connection when the gateway itself
    // is the connected transceiver: bWrite 1 stores it in object 0 (0 stores it only when none
    // is stored yet), -1 only tells whether there is one.
    bool TryGetIPAddrFromRFI(int32_t bWrite);
    // Panel code of the data transmitter's link panel; -1 for another object.
    int32_t GenerujCfgProGrafiku(const TTOLKObject* Kanal) const;

    // The setup stores whether the gateway has percent emulators and transmitted data channels
    // in configuration byte 1 of their objects; everything else goes over Modbus.
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

private:
    // Object 0's sub-channel with the code; null when there is none.
    const TTOLKSubChannel* Object0SubChannel(int32_t code) const;
    // The hex field of entry -21's text that starts at character `at` (0-based); 0 when missing or bad.
    uint32_t AppValueHexField(size_t at) const;
    uint32_t PackedAppValue() const;
};
