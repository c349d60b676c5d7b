#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "core/devices/gateways/gatix_export_file.h"
#include "core/devices/gateways/gatix_mb_export_config.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TGatixElementList;

// The register-map export page of the IP gateway dialog: the export settings (presets, parts,
// object types, columns), the table they give in a grid and as text, and the CSV file.
class TPCBExportPage final : public TPCBSetupPage {
public:
    // The Tag of a page that was set up in this showing of the dialog.
    static constexpr int kSetUpTag = 145;

    explicit TPCBExportPage(std::shared_ptr<TGatixElementList> objects);

    void FormShow(TPCBSetupForm& form) override;
    void PageShown(TPCBSetupForm& form) override;
    void EnableModbusControls(bool Enable, bool ModbusConnectOK) override;
    void StoreFields(GatixStoredFields& fields) const override;

    int Tag() const { return tag_; }
    const TMBExportConfig& Config() const { return MBExportConfig; }

    void InitMBExportPage();
    void ShowMBExportConfig(int selectColumn = -1);
    void ClearMBExportOutput();
    void MBExportChange();
    void MBExportPresetComboChange();
    void MBExportPopupEditClick();
    void MBExportColXButtonClick(QObject* sender);
    void MBExportColListClick();
    void MBExportExtendedButtonClick();
    void MBExportGridDblClick(int column);
    void MBExportGenButtonClick();
    void MBExportSaveButtonClick();


    QWidget* MBExportPanel = nullptr;
    QGroupBox* MBExportGroup = nullptr;
    QLabel* MBExportPresetLabel = nullptr;
    QComboBox* MBExportPresetCombo = nullptr;
    QAction* MBExportPopupEdit = nullptr;
    QLabel* MBExportFormatLabel = nullptr;
    QComboBox* MBExportFormatCombo = nullptr;
    QLabel* MBExportDelimiterLabel = nullptr;
    QLineEdit* MBExportDelimiterEdit = nullptr;
    QLabel* MBExportSekceLabel = nullptr;
    QListWidget* MBExportSekceList = nullptr;
    QLabel* MBExportTypeLabel = nullptr;
    QListWidget* MBExportTypeList = nullptr;
    QPushButton* MBExportExtendedButton = nullptr;
    QGroupBox* MBExportColGroup = nullptr;
    QListWidget* MBExportColList = nullptr;
    QComboBox* MBExportColAddCombo = nullptr;
    QPushButton* MBExportColUpButton = nullptr;
    QPushButton* MBExportColDownButton = nullptr;
    QPushButton* MBExportColDelButton = nullptr;
    QPushButton* MBExportGenButton = nullptr;
    QPushButton* MBExportSaveButton = nullptr;
    QTabWidget* MBExportPageControl = nullptr;
    QWidget* tsMBExportGrid = nullptr;
    QTableWidget* MBExportGrid = nullptr;
    QWidget* tsMBExportMemo = nullptr;
    QPlainTextEdit* MBExportMemo = nullptr;

private:
    void BuildSettings();
    void BuildColumns();
    void BuildOutput();
    void ConnectHandlers();
    void FillLists();
    // The gateway pages' tables the export reads.
    void ShowTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

    std::shared_ptr<TGatixElementList> objects_;
    TPCBSetupForm* form_ = nullptr;
    TMBExportConfig MBExportConfig;
    std::array<TMBExportConfig, kMBExportPresetCount> MBExportConfigTemplate{};
    int tag_ = 0;
    // MBExportPanel's Tag: while above 0 the settings are being shown and no edit is taken.
    int busy_ = 0;
    std::vector<std::string> lines_;
    GatixExportSaver saver_;
};
