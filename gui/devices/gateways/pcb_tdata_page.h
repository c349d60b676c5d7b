#pragma once
#include <memory>

#include "gui/devices/gateways/pcb_channel_page.h"

class QCheckBox;
class QPushButton;
class TWexaVariantEditor;

// The transmitted-data page: the channels of the element's object 25 and the value-set editor
// that sends a channel's value set through the gateway.
class TPCBTDataPage final : public TPCBChannelPage {
public:
    explicit TPCBTDataPage(std::shared_ptr<TGatixElementList> list);

    void FormShow(TPCBSetupForm& form) override;
    void EnableModbusControls(bool Enable, bool ModbusConnectOK) override;

    TWexaVariantEditor* TDataVar = nullptr;
    QCheckBox* TDataChMDInitBox = nullptr;
    QPushButton* TDataChMDWriteButton = nullptr;

protected:
    void ShowData(TGatixElement& node) override;
    void HideData() override;
    std::string Caption(int32_t code) const override;
    std::pair<const char*, int32_t> TypeEntry() const override;
    const char* TypeLabelKey() const override { return "Gatix/Config/TDataSheet/TDType"; }

private:
    void TDataChMDWriteButtonClick();
};
