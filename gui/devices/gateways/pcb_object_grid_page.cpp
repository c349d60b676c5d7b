#include "gui/devices/gateways/pcb_object_grid_page.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_dest_list.h"
#include "core/devices/gateways/gatix_modbus_host.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

struct PageInfo {
    GatixGridKind kind;
    GatixSetupPage page;
    const char* titleKey;
    const char* objectName;
};
constexpr PageInfo kPages[] = {
    {GatixGridKind::Relay, GatixSetupPage::Relay, "Gatix/Config/ModbusSheet/RelayTitle", "RelayStringGrid"},
    {GatixGridKind::Roll, GatixSetupPage::Roll, "Gatix/Config/ModbusSheet/RollTitle", "RollStringGrid"},
    {GatixGridKind::Dimm, GatixSetupPage::Dimm, "Gatix/Config/ModbusSheet/DimmTitle", "DimmStringGrid"},
    {GatixGridKind::Button, GatixSetupPage::Button, "Gatix/Config/ModbusSheet/ButtonTitle", "ButtonStringGrid"},
    {GatixGridKind::Contact, GatixSetupPage::Contact, "Gatix/Config/ModbusSheet/ContactTitle", "ContactStringGrid"},
    {GatixGridKind::Percent, GatixSetupPage::Percent, "Gatix/Config/ModbusSheet/PercentTitle", "PercentStringGrid"},
    {GatixGridKind::AV, GatixSetupPage::AV, "Gatix/Config/ModbusSheet/AVTitle", "AVStringGrid"},
    {GatixGridKind::RData, GatixSetupPage::RData, "Gatix/Config/ModbusSheet/RDataTitle", "RDataStringGrid"},
};

const PageInfo& InfoOf(GatixGridKind kind) { return kPages[static_cast<size_t>(kind)]; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TPCBObjectGridPage::TPCBObjectGridPage(GatixGridKind kind, std::shared_ptr<PCBObjectGridsState> state)
    : TPCBSetupPage(InfoOf(kind).page, InfoOf(kind).titleKey), kind_(kind), state_(std::move(state)) {
    grid_ = new QTableWidget(this);
    grid_->setObjectName(InfoOf(kind).objectName);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
}

void TPCBObjectGridPage::FormShow(TPCBSetupForm& form) {
    // InitModbusGrids: the frame loaded the stored configuration into the image already.
    if (Leader()) {
        GatixObjectGrids& grids = state_->Grids;
        const int32_t gatewayID = form.Prvek->ID;
        if (const TTOLKElements* elements = ProjectElements()) {
            grids.InitModbusGrids(FillDestList(*elements, gatewayID));
            grids.FillModbusObjectGrids(*elements, gatewayID);
        } else {
            grids.InitModbusGrids({});
        }
        grids.ModbusTempToGrids(form.Session.ModbusTemp(), form.Session.MBConfigMap);
    }
    const bool rdata = kind_ == GatixGridKind::RData;
    grid_->setColumnCount(rdata ? 4 : 3);
    QStringList headers{QString(), Q(LngText(nullptr, "Gatix/Config/ModbusSheet/GridDevice")),
                        Q(LngText(nullptr, "Gatix/Config/ModbusSheet/GridAddr"))};
    if (rdata) headers << QString();
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setColumnWidth(0, 20);
    grid_->setColumnWidth(1, 300);
    grid_->setColumnWidth(2, 80);
    ShowRows();

    TPCBSetupForm::ModbusGridHooks hooks;
    hooks.DblClick = [this, &form] { GridDblClick(form); };
    hooks.Commit = [this](const GatixListItem& item) {
        // The rows are what a write takes: the choice goes there, then into the cell.
        std::vector<GatixGridRow>& rows = state_->Grids.Grid(kind_).Rows;
        const int r = grid_->currentRow();
        if (r < 0 || r >= static_cast<int>(rows.size())) return;
        rows[static_cast<size_t>(r)].Addr = item.Text;
        if (QTableWidgetItem* cell = grid_->item(r, 2)) cell->setText(Q(item.Text));
    };
    hooks.RightClickSelects = kind_ != GatixGridKind::Percent;
    hooks.CopyMenu = true;
    form.RegisterModbusGrid(grid_, std::move(hooks));
}

void TPCBObjectGridPage::GridDblClick(TPCBSetupForm& form) {
    const int32_t step = form.TakeModbusStep();
    form.ActiveModbusGrid = grid_;
    const int row = grid_->currentRow();
    if (grid_->currentColumn() != 2 || row < 0) return;
    form.SetModbusComboItems({{"-", 0}});
    const auto items = GatixAddressList(state_->Grids.Grid(kind_), row + 1, form.Session.MBConfigMap);
    if (!items) return;
    form.SetModbusComboItems(*items);
    form.ShowModbusCombo(grid_, 2, row, false, true, step, 1);
}

void TPCBObjectGridPage::PageShown(TPCBSetupForm&) { grid_->setFocus(); }

GatixCopyMenu TPCBObjectGridPage::CopyMenu(const std::string& copyText) const {
    return GatixGridCopyMenu(&state_->Grids.Grid(kind_), grid_->currentRow() + 1, copyText);
}

bool TPCBObjectGridPage::GridsToModbusTemp(TPCBSetupForm& form) {
    if (!Leader()) return true;
    GatixModbusSession& session = form.Session;
    GatixGridImageFields fields;
    fields.AppVariant = session.ModbusAppVariant;
    fields.AppVersion = session.ModbusAppVersion;
    fields.SearchIndex = form.SearchCombo->currentIndex();
    fields.UnitID = ModbusUnitIdFromText(session.ModbusUnitIDText);
    return state_->Grids.GridsToModbusTemp(session.ModbusTemp(), session.MBConfigMap, fields);
}

void TPCBObjectGridPage::ModbusTempToGrids(TPCBSetupForm& form) {
    if (Leader()) state_->Grids.ModbusTempToGrids(form.Session.ModbusTemp(), form.Session.MBConfigMap);
    ShowRows();
}

void TPCBObjectGridPage::ShowRows() {
    const GatixObjectGrid& grid = state_->Grids.Grid(kind_);
    grid_->setRowCount(static_cast<int>(grid.Rows.size()));
    int r = 0;
    for (const GatixGridRow& row : grid.Rows) {
        const std::string cells[] = {row.Number, row.Text, row.Addr, row.CodeText};
        for (int c = 0; c < grid_->columnCount() && c < 4; ++c) {
            grid_->setItem(r, c, new QTableWidgetItem(Q(cells[c])));
        }
        ++r;
    }
}

std::vector<TPCBSetupPageFactory> PCBObjectGridPageFactories() {
    auto state = std::make_shared<PCBObjectGridsState>();
    std::vector<TPCBSetupPageFactory> factories;
    for (const PageInfo& info : kPages) {
        factories.push_back([kind = info.kind, state] { return std::make_unique<TPCBObjectGridPage>(kind, state); });
    }
    return factories;
}
