#pragma once
#include <array>

#include <QString>

#include "core/devices/gateways/gatix_keyboard_keys.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The keyboard emulator page: the keys of the element's object 1 with their entry editor, and
// the data panel that writes the selected emulator's state word straight into its register.
class TPCBKeyboardPage final : public TPCBSetupPage {
public:
    TPCBKeyboardPage();

    void FormShow(TPCBSetupForm& form) override;
    void OKButtonClick(TPCBSetupForm& form) override;
    void AppVariantChanged(TPCBSetupForm& form) override;
    void EnableModbusControls(bool Enable, bool ModbusConnectOK) override;
    bool Available() const override { return available_; }

    const GatixKeyboardKeys& Keys() const { return keys_; }

    // Adds the rows the map's keyboard emulators need and fills the address column.
    void UpdateKeyboardRows();
    // The entry editor and the data panel for a grid row (0-based; below 0 none).
    void SubChGridSelectCell(int ARow);
    void SubChAddButtonClick();
    void SubChDelButtonClick();
    // The grid into object 1's sub-channels.
    void SubChApplyButtonClick();

    QTableWidget* SubChGrid = nullptr;
    QGroupBox* SubChGroup = nullptr;
    QLabel* SubChTypeLabel = nullptr;
    QComboBox* SubChTypeCombo = nullptr;
    QLabel* SubChPopisLabel = nullptr;
    QLineEdit* SubChPopisEdit = nullptr;
    QPushButton* SubChAddButton = nullptr;
    QPushButton* SubChDelButton = nullptr;
    QPushButton* SubChApplyButton = nullptr;
    QGroupBox* EkbdChMDGroup = nullptr;
    QLabel* EkbdChMDReg1Label = nullptr;
    QLabel* StateLabel = nullptr;
    std::array<QCheckBox*, 4> StateBoxes{};  // 8, 4, 2, 1
    QCheckBox* InitBox = nullptr;
    QLineEdit* EkbdChMDReg1Edit = nullptr;
    QPushButton* EkbdChMDWriteButton = nullptr;

private:
    bool ModbusMode() const;
    // Columns by the mode: the address column only in the Modbus mode.
    void ApplyMode();
    void ShowRows();
    void ShowRow(int r);
    void ShowDataPanel(int r);
    void EkbdChMDChange();
    void EkbdChMDWriteButtonClick();

    TPCBSetupForm* form_ = nullptr;
    GatixKeyboardKeys keys_;
    bool available_ = true;
    // The row the entry editor edits; -1 while it is filled or shows none.
    int editorTag_ = -1;
    // True while the boxes follow a written word.
    bool following_ = false;
};
