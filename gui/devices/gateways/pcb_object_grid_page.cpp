/*
 * Runs one table page per object grid kind, with all pages working on one shared
 * PCBObjectGridsState. In FormShow the Relay page builds the rows of all grids from the project
 * and brings in the Modbus image; each page then copies its own rows into its table, so the Relay
 * page has to be shown first. A chosen address goes into the shared row and then into the cell,
 * and GridsToModbusTemp on the Relay page takes the rows back to the image. ShowDataPanel keeps
 * the panel beside the table on the current row.
 */
#include "gui/devices/gateways/pcb_object_grid_page.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QFocusEvent>
#include <QHBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_dest_list.h"
#include "core/devices/gateways/gatix_modbus_host.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

struct PageInfo {
    GatixGridKind kind;
    GatixSetupPage page;
    const char* titleKey;
    const char* objectName;
};
// InfoOf indexes this table with the enum's value, so the entries must stand in the order of
// GatixGridKind. The factories are made in the same order, which puts the Relay page first.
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
    panel_ = NewPCBDataPanel(kind, this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(panel_);
    // Entering the grid or selecting a cell shows the row's data block.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowDataPanel(); });
    // currentCellChanged stays silent when focus returns to the cell that is already current, so
    // the focus event is watched as well.
    grid_->installEventFilter(this);
}

bool TPCBObjectGridPage::eventFilter(QObject* watched, QEvent* event) {
    // Entering the grid, not the window coming back to the front (which would neutralise the
    // colours of a read just shown).
    if (watched == grid_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ShowDataPanel();
    }
    return TPCBSetupPage::eventFilter(watched, event);
}

void TPCBObjectGridPage::ShowDataPanel() {
    const std::vector<GatixGridRow>& rows = state_->Grids.Grid(kind_).Rows;
    const int r = grid_->currentRow();
    // Until FormShow has set the labels there is no header item, and the panel gets an empty
    // heading.
    const QTableWidgetItem* header = grid_->horizontalHeaderItem(1);
    // currentRow() is -1 while no cell is current, which ends in a null row. The pointer leads
    // into the shared vector, so it holds only until the rows are rebuilt.
    panel_->ShowRow(r >= 0 && r < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(r)] : nullptr,
                    header ? header->text().toStdString() : std::string());
}

void TPCBObjectGridPage::FormShow(TPCBSetupForm& form) {
    // Done ahead of ShowRows below, which already makes the panel show a row.
    panel_->Attach(form);
    // InitModbusGrids: the frame loaded the stored configuration into the image already.
    if (Leader()) {
        GatixObjectGrids& grids = state_->Grids;
        const int32_t gatewayID = form.Prvek->ID;
        if (const TTOLKElements* elements = ProjectElements()) {
            grids.InitModbusGrids(FillDestList(*elements, gatewayID));
            grids.FillModbusObjectGrids(*elements, gatewayID);
        } else {
            // Without a project the grids start from an empty destination list, and the image is
            // still taken over below.
            grids.InitModbusGrids({});
        }
        grids.ModbusTempToGrids(form.Session.ModbusTemp(), form.Session.MBConfigMap);
    }
    // Only the received data grid has a fourth column, for CodeText; ShowRows fills as many cells
    // as are set up here.
    const bool rdata = kind_ == GatixGridKind::RData;
    grid_->setColumnCount(rdata ? 4 : 3);
    QStringList headers{QString(), Q(LngText(nullptr, "Gatix/Config/ModbusSheet/GridDevice")),
                        Q(LngText(nullptr, "Gatix/Config/ModbusSheet/GridAddr"))};
    if (rdata) headers << QString();
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setColumnWidth(0, 20);
    grid_->setColumnWidth(2, 80);
    // The device names take what the data panel beside the grid leaves.
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ShowRows();

    TPCBSetupForm::ModbusGridHooks hooks;
    // The lambda holds the form by reference, so the form has to outlive the registered hook.
    hooks.DblClick = [this, &form] { GridDblClick(form); };
    hooks.Commit = [this](const GatixListItem& item) {
        // The rows are what a write takes: the choice goes there, then into the cell.
        std::vector<GatixGridRow>& rows = state_->Grids.Grid(kind_).Rows;
        const int r = grid_->currentRow();
        if (r < 0 || r >= static_cast<int>(rows.size())) return;
        rows[static_cast<size_t>(r)].Addr = item.Text;
        if (QTableWidgetItem* cell = grid_->item(r, 2)) cell->setText(Q(item.Text));
        ShowDataPanel();
    };
    hooks.RightClickSelects = kind_ != GatixGridKind::Percent;
    hooks.CopyMenu = true;
    form.RegisterModbusGrid(grid_, std::move(hooks));
}

void TPCBObjectGridPage::GridDblClick(TPCBSetupForm& form) {
    // The step is taken and the active grid set before the checks, so both happen on a double
    // click in any column.
    const int32_t step = form.TakeModbusStep();
    form.ActiveModbusGrid = grid_;
    const int row = grid_->currentRow();
    if (grid_->currentColumn() != 2 || row < 0) return;
    // The combo is cut down to the single entry "-" first, so that no entries of an earlier row
    // remain when no address list comes back for this one.
    form.SetModbusComboItems({{"-", 0}});
    // Rows count from 1 here, so table row 0 is passed as 1.
    const auto items = GatixAddressList(state_->Grids.Grid(kind_), row + 1, form.Session.MBConfigMap);
    if (!items) return;
    form.SetModbusComboItems(*items);
    form.ShowModbusCombo(grid_, 2, row, false, true, step, 1);
}

void TPCBObjectGridPage::PageShown(TPCBSetupForm&) {
    grid_->setFocus();
    // setFocus() brings no focus event when the grid already has the focus, so the panel is
    // refreshed explicitly.
    ShowDataPanel();
}

GatixCopyMenu TPCBObjectGridPage::CopyMenu(const std::string& copyText) const {
    // With no current row, currentRow() is -1 and the row passed is 0.
    return GatixGridCopyMenu(&state_->Grids.Grid(kind_), grid_->currentRow() + 1, copyText);
}

bool TPCBObjectGridPage::GridsToModbusTemp(TPCBSetupForm& form) {
    // One call on the shared state covers all the grids, so the other pages have nothing to add
    // and answer true.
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
    // The Relay page reloads the shared rows and every page then redraws its own table; a page
    // called before the Relay page would still draw the old rows.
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
            // The table owns its items and deletes the one it replaces, so refilling needs no
            // cleanup.
            grid_->setItem(r, c, new QTableWidgetItem(Q(cells[c])));
        }
        ++r;
    }
    // The rows may have changed under an unchanged current cell, which sends no signal.
    ShowDataPanel();
}

std::vector<TPCBSetupPageFactory> PCBObjectGridPageFactories() {
    // Each factory, and each page made by it, shares ownership of this state, so it lives as long
    // as the last of them. A second call makes a separate set of rows; the pages of one dialog
    // must come from the same call.
    auto state = std::make_shared<PCBObjectGridsState>();
    std::vector<TPCBSetupPageFactory> factories;
    for (const PageInfo& info : kPages) {
        factories.push_back([kind = info.kind, state] { return std::make_unique<TPCBObjectGridPage>(kind, state); });
    }
    return factories;
}
