#pragma once
#include <array>
#include <memory>

#include "gui/devices/gateways/pcb_channel_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The percent emulator page: the channels of the element's object 92 and a panel that writes
// an emulator's two value bytes and state bits straight into its data registers.
class TPCBPercentEmulatorPage final : public TPCBChannelPage {
public:
    explicit TPCBPercentEmulatorPage(std::shared_ptr<TGatixElementList> list);

    void FormShow(TPCBSetupForm& form) override;
    void EnableModbusControls(bool Enable, bool ModbusConnectOK) override;

    QLabel* EpercChMDReg1Label = nullptr;
    QLabel* EpercChMDReg2Label = nullptr;
    QLabel* Val1Caption = nullptr;
    QLabel* Val2Caption = nullptr;
    QSlider* EPercChMDVal1Track = nullptr;
    QSlider* EPercChMDVal2Track = nullptr;
    QLabel* EPercChMDVal1Label = nullptr;
    QLabel* EPercChMDVal2Label = nullptr;
    QLabel* StateLabel = nullptr;
    std::array<QCheckBox*, 4> StateBoxes{};  // 8, 4, 2, 1
    QCheckBox* InitBox = nullptr;
    QLineEdit* EPercChMDReg1Edit = nullptr;
    QLineEdit* EPercChMDReg2Edit = nullptr;
    QPushButton* EPercChMDWriteButton = nullptr;

protected:
    void ShowData(TGatixElement& node) override;
    void TypeChosen(int32_t type) override;
    std::string Caption(int32_t code) const override;
    std::pair<const char*, int32_t> TypeEntry() const override;
    const char* TypeLabelKey() const override { return "Gatix/Config/EPSheet/EPType"; }

private:
    // Values and their labels from the controls; the edits too while the group is not
    // following written words.
    void EPercChMDChange();
    void EPercChMDWriteButtonClick();

    // 0: the controls make the words; -1: the controls follow the words.
    int dataTag_ = 0;
};
