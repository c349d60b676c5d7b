#pragma once
#include <memory>

#include "core/devices/gateways/gatix_zones.h"
#include "gui/devices/gateways/pcb_list_grid_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The zone page of the IP gateway dialog: the zones in a grid, their levels, day plan and
// timer chosen in the in-grid list, their motion detectors ticked in a list over the grid,
// and the zone's current levels read from the gateway, where a day plan's level may be
// overridden.
class TPCBZonePage final : public TPCBListGridPage {
public:
    explicit TPCBZonePage(std::shared_ptr<TGatixElementList> list);

    void FormShow(TPCBSetupForm& form) override;

    GatixZones& Zones() { return zones_; }
    // The value of column 3..8 for the current row's zone; the grid is redrawn and the change marked.
    void SetZoneValue(int32_t column, uint32_t value);

    // CaptionPanel, Grid and DataGroup are ZoneCaptionPanel, ZoneStringGrid and ZoneDataGroup.
    QGroupBox* ZonePirSelGroup = nullptr;
    QListWidget* ZonePirSelList = nullptr;
    QPushButton* ZonePirSelOKBtn = nullptr;
    QLabel* ZoneNameLabel = nullptr;
    QLabel* ZoneDayPlanLabel = nullptr;
    QLabel* ZoneDayPlanAddrLabel = nullptr;
    QLineEdit* ZoneDayPlanEdit = nullptr;
    QComboBox* ZoneDayPlanCombo = nullptr;
    QPushButton* ZoneWriteDataBtn = nullptr;
    QLabel* ZoneValueLabel = nullptr;
    QLabel* ZoneValueAddrLabel = nullptr;
    QLineEdit* ZoneValueEdit = nullptr;
    QLabel* ZoneValueTextLabel = nullptr;
    QPushButton* ZoneReadDataBtn = nullptr;

protected:
    void BuildRows(TPCBSetupForm& form) override;
    void ReadConfigs(TPCBSetupForm& form) override;
    void WriteConfigs(TPCBSetupForm& form) override;
    std::vector<std::string> Titles() const override;
    std::vector<std::vector<GatixGridCell>> Cells() const override;
    void ShowData(int32_t r) override;
    void GridDblClick() override;
    void Commit(int32_t value) override;

private:
    void ShowDetectorPanel(const TGatixElement& zone);
    void ZonePirSelOKBtnClick();
    void ZoneReadDataBtnClick();
    void ZoneWriteDataBtnClick();
    void ZoneDayPlanComboChange();
    // Reads the shown day plan's and emulator's data registers, after `writes` and a pause.
    void ReadData(std::vector<std::pair<int32_t, uint16_t>> writes);

    GatixZones zones_;
    // The index of the zone the panel showed last; the combo's item as shown or read.
    int32_t shownIndex_ = -1;
    int comboTag_ = -1;
};
