#pragma once
#include <cstdint>
#include <string>

#include "core/devices/gateways/gateway_transmitter.h"

// The single-board gateway in a project: on the radio side a transmitter with the gateway
// objects (no data transmitter). Its own configuration is not kept in the element.
class TTOLKElementSbcgate : public TTOLKGatewayTransmitter {
public:
    explicit TTOLKElementSbcgate(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // The families $10 and $ED open no dialog and answer 2.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // Whether a single-board gateway with this ID has a setup dialog (not the families above).
    static bool OpensSetupDialog(int32_t deviceId);
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // 255 for an object without a panel.
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;
};
