#pragma once
#include <memory>

#include "core/devices/gateways/gatix_object_grids.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QTableWidget;
class TPCBDataPanel;

// The rows of the eight object grids, shared by their pages within one dialog. The page of
// the first grid runs the steps that concern all of them; every page shows its own grid.
struct PCBObjectGridsState {
    GatixObjectGrids Grids;
};

// One object grid of the IP gateway dialog (relays, blinds, ... received data) on its page.
class TPCBObjectGridPage final : public TPCBSetupPage {
public:
    TPCBObjectGridPage(GatixGridKind kind, std::shared_ptr<PCBObjectGridsState> state);

    void FormShow(TPCBSetupForm& form) override;
    bool GridsToModbusTemp(TPCBSetupForm& form) override;
    void ModbusTempToGrids(TPCBSetupForm& form) override;
    void PageShown(TPCBSetupForm& form) override;
    GatixCopyMenu CopyMenu(const std::string& copyText) const override;

    QTableWidget* StringGrid() const { return grid_; }
    // The rows of all eight grids.
    const GatixObjectGrids& Grids() const { return state_->Grids; }
    TPCBDataPanel* DataPanel() const { return panel_; }
    // Refills the table from the rows.
    void ShowRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Leader() const { return kind_ == GatixGridKind::Relay; }
    // The data panel for the grid's current row.
    void ShowDataPanel();
    // Opens the in-grid address list over the current cell (column 2 of a data row).
    void GridDblClick(TPCBSetupForm& form);

    GatixGridKind kind_;
    std::shared_ptr<PCBObjectGridsState> state_;
    QTableWidget* grid_ = nullptr;
    TPCBDataPanel* panel_ = nullptr;
};

// The factories of the eight grid pages, sharing one set of rows.
std::vector<TPCBSetupPageFactory> PCBObjectGridPageFactories();
