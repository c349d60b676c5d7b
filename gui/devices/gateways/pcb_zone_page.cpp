/*
 * Edits the zones of the gateway in a grid and reads or overrides the running values of the
 * selected zone. Zones come from the register map and image through zones_, which works on the
 * element list shared with other pages. A double click opens a value list or the detector panel,
 * and both ways end in SetZoneValue. Below the grid, ShowData fills the fields from the image,
 * while ReadData does the traffic for both the read and the write button. shownIndex_ and
 * comboTag_ tie a late answer and a combo change to what is on show.
 */
#include "gui/devices/gateways/pcb_zone_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <memory>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/model/language.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_object_grid_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

constexpr int32_t kChangeMarkZones = 4;
// The two type numbers select the register step of the day-plan and percent-emulator blocks when
// ReadData reads them.
constexpr int32_t kDayPlanType = 13;
constexpr int32_t kPercentEmulatorType = 9;
constexpr uint32_t kReadAgainMs = 2000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The address labels double as storage for the addresses. A label that still shows "-" does not
// parse and gives 0, which callers take as no address.
int32_t LabelNumber(const QLabel* label) {
    bool ok = false;
    const int value = label->text().toInt(&ok);
    return ok ? value : 0;
}

// The rows of the contact page's grid: address and description of each.
std::vector<GatixContactRowText> ContactRows(const TPCBSetupForm& form) {
    std::vector<GatixContactRowText> rows;
    for (const TPCBSetupPage* page : form.Pages()) {
        // Both the kind and the actual class must match, as only an object grid page has the table
        // read below.
        const auto* grid = page->Kind() == GatixSetupPage::Contact ? dynamic_cast<const TPCBObjectGridPage*>(page) : nullptr;
        if (!grid) continue;
        const QTableWidget* table = grid->StringGrid();
        for (int r = 0; r < table->rowCount(); ++r) {
            // Column 1 holds the description and column 2 the address. A cell without an item
            // becomes an empty string, so each table row still yields one entry.
            const QTableWidgetItem* text = table->item(r, 1);
            const QTableWidgetItem* addr = table->item(r, 2);
            rows.push_back({addr ? addr->text().toStdString() : std::string(), text ? text->text().toStdString() : std::string()});
        }
    }
    return rows;
}

}  // namespace

// zones_ is bound to the base class's list_ because the list parameter has already been moved from
// by then. The detector panel is a child of the page outside any layout, which lets
// ShowDetectorPanel lay it exactly over the grid.
TPCBZonePage::TPCBZonePage(std::shared_ptr<TGatixElementList> list)
    : TPCBListGridPage(GatixSetupPage::Zones, "Gatix/Config/ZoneLRSheet/Title", "Zones", std::move(list), "ZoneStringGrid",
                       {QString(), QStringLiteral("Zone_99"), QStringLiteral("EPerc_99 ()"),
                        QStringLiteral("DayPlan99 (1000)"), QStringLiteral("Curve_1__"), QStringLiteral("Curve_1__"),
                        QStringLiteral("Curve_1__")}),
      zones_(*list_) {
    CaptionPanel->setObjectName("ZoneCaptionPanel");
    DataGroup->setObjectName("ZoneDataGroup");
    // The detector list stands over the grid while it is open.
    ZonePirSelGroup = new QGroupBox(this);
    ZonePirSelGroup->setObjectName("ZonePirSelGroup");
    auto* pir = new QVBoxLayout(ZonePirSelGroup);
    ZonePirSelList = new QListWidget(ZonePirSelGroup);
    ZonePirSelList->setObjectName("ZonePirSelList");
    ZonePirSelOKBtn = new QPushButton(ZonePirSelGroup);
    ZonePirSelOKBtn->setObjectName("ZonePirSelOKBtn");
    ZonePirSelOKBtn->setAutoDefault(false);
    pir->addWidget(ZonePirSelList, 1);
    pir->addWidget(ZonePirSelOKBtn, 0, Qt::AlignRight);
    // Opaque: it covers the grid while it is open.
    ZonePirSelGroup->setAutoFillBackground(true);
    ZonePirSelGroup->hide();

    auto* data = new QGridLayout(DataGroup);
    // Every label starts as "-", so LabelNumber finds no address before a zone has been shown.
    const auto label = [this](const char* name) { return NewDataLabel(name, QStringLiteral("-")); };
    const auto edit = [this](const char* name) { return NewDataEdit(name); };
    const auto button = [this](const char* name) { return NewDataButton(DataGroup, name); };
    ZoneNameLabel = label("ZoneNameLabel");
    ZoneDayPlanLabel = label("ZoneDayPlanLabel");
    ZoneDayPlanAddrLabel = label("ZoneDayPlanAddrLabel");
    ZoneDayPlanEdit = edit("ZoneDayPlanEdit");
    ZoneDayPlanCombo = new QComboBox(DataGroup);
    ZoneDayPlanCombo->setObjectName("ZoneDayPlanCombo");
    ZoneDayPlanCombo->setMinimumContentsLength(12);
    ZoneWriteDataBtn = button("ZoneWriteDataBtn");
    ZoneValueLabel = label("ZoneValueLabel");
    ZoneValueAddrLabel = label("ZoneValueAddrLabel");
    ZoneValueEdit = edit("ZoneValueEdit");
    ZoneValueTextLabel = label("ZoneValueTextLabel");
    ZoneReadDataBtn = button("ZoneReadDataBtn");
    data->addWidget(ZoneNameLabel, 0, 0, 1, 5);
    data->addWidget(ZoneDayPlanLabel, 1, 0);
    data->addWidget(ZoneDayPlanAddrLabel, 1, 1);
    data->addWidget(ZoneDayPlanEdit, 1, 2);
    data->addWidget(ZoneDayPlanCombo, 1, 3);
    data->addWidget(ZoneWriteDataBtn, 1, 4);
    data->addWidget(ZoneValueLabel, 2, 0);
    data->addWidget(ZoneValueAddrLabel, 2, 1);
    data->addWidget(ZoneValueEdit, 2, 2);
    data->addWidget(ZoneValueTextLabel, 2, 3);
    data->addWidget(ZoneReadDataBtn, 2, 4);
    data->setColumnStretch(0, 1);
    // Write appears only after a day plan was picked by hand, in ZoneDayPlanComboChange.
    ZoneWriteDataBtn->hide();

    connect(ZonePirSelOKBtn, &QPushButton::clicked, this, [this] { ZonePirSelOKBtnClick(); });
    connect(ZoneReadDataBtn, &QPushButton::clicked, this, [this] { ZoneReadDataBtnClick(); });
    connect(ZoneWriteDataBtn, &QPushButton::clicked, this, [this] { ZoneWriteDataBtnClick(); });
    // This signal also fires when code changes the combo, so ShowData and ReadData block it while
    // they set the combo.
    connect(ZoneDayPlanCombo, &QComboBox::currentIndexChanged, this, [this] { ZoneDayPlanComboChange(); });
}

void TPCBZonePage::FormShow(TPCBSetupForm& form) {
    ZoneReadDataBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusTCPRead")));
    ZoneWriteDataBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusTCPWrite")));
    TPCBListGridPage::FormShow(form);
}

void TPCBZonePage::BuildRows(TPCBSetupForm& form) { zones_.BuildFromMap(form.Session.MBConfigMap, form.Session.ModbusTemp()); }

// The value goes into the grid's current cell, so the current column has to be the one the value
// was chosen for.
void TPCBZonePage::Commit(int32_t value) { SetZoneValue(Grid->currentColumn(), static_cast<uint32_t>(value)); }

void TPCBZonePage::ReadConfigs(TPCBSetupForm& form) { zones_.ReadConfigs(form.Session.MBConfigMap, form.Session.ModbusTemp()); }

void TPCBZonePage::WriteConfigs(TPCBSetupForm& form) {
    zones_.WriteConfigs(form.Session.MBConfigMap, form.Session.ModbusTemp());
}

std::vector<std::string> TPCBZonePage::Titles() const {
    const auto titles = GatixZones::Titles();
    return {titles.begin(), titles.end()};
}

std::vector<std::vector<GatixGridCell>> TPCBZonePage::Cells() const {
    return RowCells(zones_, form_->Session.MBConfigMap);
}

// The single way an edit reaches a zone. Grid rows count from 0 and zones from 1, so grid row 0 is
// zone row 1. Without a form or a zone, or with a column outside day plan to detectors, nothing
// changes and no change mark is set.
void TPCBZonePage::SetZoneValue(int32_t column, uint32_t value) {
    TGatixElement* zone = form_ ? zones_.Row(Grid->currentRow() + 1) : nullptr;
    if (!zone || column < kGatixZoneDayPlanColumn || column > kGatixZoneDetectorColumn) return;
    GatixZones::SetValue(*zone, column, value);
    RedrawGrid();
    form_->SetModbusChangeMark(kChangeMarkZones);
}

void TPCBZonePage::GridDblClick() {
    if (!form_) return;
    // The step is taken and the active grid set before the checks, so both happen even when the
    // cell turns out not to be editable.
    const int32_t step = form_->TakeModbusStep();
    form_->ActiveModbusGrid = Grid;
    const int row = Grid->currentRow();
    const int column = Grid->currentColumn();
    const TGatixElement* zone = zones_.Row(row + 1);
    if (!zone || column < kGatixZoneDayPlanColumn) return;
    if (column == kGatixZoneDetectorColumn) return ShowDetectorPanel(*zone);
    form_->SetModbusComboItems(zones_.ValueItems(column, form_->Session.MBConfigMap));
    // The level lists run from high to low values: a key's step goes the other way.
    const bool levels = column != kGatixZoneDayPlanColumn && column != kGatixZoneTimerColumn;
    form_->ShowModbusCombo(Grid, column, row, true, true, levels ? -step : step, 0);
}

// Lists the detectors the zone can use, with descriptions from the contact page's grid, and ticks
// those already chosen. Each item carries its mask bit as user data, so the OK button needs
// neither the text nor the order of the list.
void TPCBZonePage::ShowDetectorPanel(const TGatixElement& zone) {
    ZonePirSelGroup->setTitle(Q(LngText(nullptr, "Gatix/Config/ZoneLRSheet/MotionDetectors")));
    ZonePirSelOKBtn->setText(Q(LngText(nullptr, "Buttons/Insert")));
    ZonePirSelList->clear();
    for (const GatixZoneDetectorItem& detector :
         GatixZones::DetectorItems(zone, form_->Session.MBConfigMap, ContactRows(*form_))) {
        auto* item = new QListWidgetItem(Q(detector.Text), ZonePirSelList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, detector.Bit);
        item->setCheckState(detector.Checked ? Qt::Checked : Qt::Unchecked);
    }
    ZonePirSelGroup->setGeometry(Grid->geometry());
    ZonePirSelGroup->show();
    ZonePirSelGroup->raise();
    ZonePirSelList->setFocus();
    // OK stores the mask into the grid's current row, so the grid is locked to keep the user from
    // selecting another zone meanwhile.
    Grid->setEnabled(false);
}

// Joins the bits of the ticked items: bits 1 and 4 give the mask 5, and no tick gives 0, which
// clears the selection. The mask replaces the old one as a whole.
void TPCBZonePage::ZonePirSelOKBtnClick() {
    uint32_t mask = 0;
    for (int i = 0; i < ZonePirSelList->count(); ++i) {
        const QListWidgetItem* item = ZonePirSelList->item(i);
        if (item->checkState() == Qt::Checked) mask |= item->data(Qt::UserRole).toUInt();
    }
    ZonePirSelGroup->hide();
    Grid->setEnabled(true);
    Grid->setFocus();
    SetZoneValue(kGatixZoneDetectorColumn, mask);
}

// Fills the fields below the grid for zone row r, counted from 1, using the register image only.
// An override that was picked but not written is withdrawn, since the write button is hidden
// first. Without a zone the fields are disabled and the combo hidden.
void TPCBZonePage::ShowData(int32_t r) {
    ZoneDayPlanCombo->setEnabled(false);
    ZoneWriteDataBtn->hide();
    const TGatixElement* zone = form_ ? zones_.Row(r) : nullptr;
    const GatixZoneDataView view =
        form_ ? zones_.DataView(zone, form_->Session.ModbusTemp()) : GatixZoneDataView();
    for (QWidget* w : {static_cast<QWidget*>(ZoneNameLabel), static_cast<QWidget*>(ZoneDayPlanLabel),
                       static_cast<QWidget*>(ZoneDayPlanAddrLabel), static_cast<QWidget*>(ZoneDayPlanEdit),
                       static_cast<QWidget*>(ZoneValueLabel), static_cast<QWidget*>(ZoneValueAddrLabel),
                       static_cast<QWidget*>(ZoneValueEdit), static_cast<QWidget*>(ZoneValueTextLabel)})
        w->setEnabled(view.HasZone);
    ZoneReadDataBtn->setEnabled(view.HasZone);
    if (!zone) {
        ZoneDayPlanCombo->hide();
        return;
    }
    // Colours are reset only when another zone comes up, so a redraw of the same zone keeps the
    // result of its last read.
    if (zone->MBIndex != shownIndex_) {
        PaintDataEdit(ZoneDayPlanEdit, DataEditColour::Silver);
        PaintDataEdit(ZoneValueEdit, DataEditColour::Silver);
    }
    shownIndex_ = zone->MBIndex;
    ZoneNameLabel->setText(Q(view.Name));
    ZoneDayPlanLabel->setText(Q(view.DayPlanLabel));
    ZoneDayPlanAddrLabel->setText(Q(view.DayPlanAddr));
    ZoneDayPlanEdit->setText(Q(view.DayPlanEdit));
    {
        // Without the blocker, refilling the list would run ZoneDayPlanComboChange, which could
        // mark the field as edited and offer Write though nobody chose anything.
        const QSignalBlocker blocker(ZoneDayPlanCombo);
        ZoneDayPlanCombo->clear();
        for (const GatixListItem& item : view.DayPlanItems) ZoneDayPlanCombo->addItem(Q(item.Text), item.Object);
        // Remembers which entry stands for the current value. If the value is not in the list,
        // findData gives -1 and the combo shows no selection.
        comboTag_ = ZoneDayPlanCombo->findData(view.DayPlanValue);
        ZoneDayPlanCombo->setCurrentIndex(comboTag_);
    }
    ZoneDayPlanCombo->setVisible(view.DayPlanComboShown);
    ZoneValueLabel->setText(Q(view.ValueLabel));
    ZoneValueAddrLabel->setText(Q(view.ValueAddr));
    ZoneValueEdit->setText(Q(view.ValueEdit));
    ZoneValueTextLabel->setText(Q(view.ValueText));
}

void TPCBZonePage::ZoneReadDataBtnClick() { ReadData({}); }

// Runs the optional writes and then reads the day plan and level of the zone on show. With no
// writes it is a plain read. The addresses come from the labels, so ShowData must have filled them
// for this zone.
void TPCBZonePage::ReadData(std::vector<std::pair<int32_t, uint16_t>> writes) {
    if (!form_) return;
    ZoneWriteDataBtn->hide();
    const TZ9GatixCfgRegMap& map = form_->Session.MBConfigMap;
    const int32_t planAddr = LabelNumber(ZoneDayPlanAddrLabel);
    const int32_t levelAddr = LabelNumber(ZoneValueAddrLabel);
    GatixDataSteps steps;
    // Positions of the two reads in steps.Reads, or -1 for a read that is left out. With both
    // addresses they are 0 and 1; with a level address alone, levelRead is 0.
    int planRead = -1;
    int levelRead = -1;
    if (planAddr > 0) {
        planRead = static_cast<int>(steps.Reads.size());
        steps.Reads.emplace_back(planAddr, GatixDataStep(map, kDayPlanType));
    }
    if (levelAddr > 0) {
        levelRead = static_cast<int>(steps.Reads.size());
        steps.Reads.emplace_back(levelAddr, GatixDataStep(map, kPercentEmulatorType));
    }
    if (steps.Reads.empty() && writes.empty()) return;
    const bool writing = !writes.empty();
    steps.Writes = std::move(writes);
    // After a failed write the reads are left out, so the Failed colour set by Written is not
    // replaced by an old value read back as good.
    steps.ReadAfterFailedWrite = false;
    steps.PauseMs = kReadAgainMs;
    steps.Written = [this](const GatixDataAccess& done) {
        const bool ok = std::all_of(done.Written.begin(), done.Written.end(), [](bool w) { return w; });
        PaintDataEdit(ZoneDayPlanEdit, ok ? DataEditColour::Good : DataEditColour::Failed);
    };
    // The user can select another zone while the traffic runs; the index tells the final step
    // whose answer it holds.
    const int32_t index = shownIndex_;
    // Shared by the starting and the final step, because the answer arrives after this method has
    // returned. steps is captured by reference instead, so StartPageOperation has to call the
    // starting step before it returns.
    auto outcome = std::make_shared<GatixDataAccess>();
    GatixModbusSession& session = form_->Session;
    const bool started = form_->StartPageOperation(
        [&session, &steps, outcome] { return StartGatixDataSteps(session, std::move(steps), outcome); },
        [this, outcome, planRead, levelRead, planAddr, levelAddr, writing, index] {
            // An answer for a zone that is no longer shown is dropped, or its values would appear
            // under another zone's name.
            if (index != shownIndex_) return;
            const GatixDataAccess& done = *outcome;
            if (writing && !std::all_of(done.Written.begin(), done.Written.end(), [](bool w) { return w; })) return;
            const GatixModbusSession& s = form_->Session;
            if (planRead >= 0) {
                if (done.Reads[static_cast<size_t>(planRead)]) {
                    // The active plan is the upper half of the 32-bit value: 0x04010000 gives
                    // 0x0401.
                    const auto c = static_cast<int32_t>(s.GetModbusTemp32(planAddr, 0) >> 16);
                    {
                        const QSignalBlocker blocker(ZoneDayPlanCombo);
                        // comboTag_ moves to the value just read, so only a different choice
                        // counts as an override from now on.
                        comboTag_ = ZoneDayPlanCombo->findData(c);
                        ZoneDayPlanCombo->setCurrentIndex(comboTag_);
                    }
                    ZoneDayPlanCombo->show();
                    // An override is offered only while the day-plan type has a ConfigStep of 0;
                    // otherwise the combo just displays the plan.
                    ZoneDayPlanCombo->setEnabled(s.MBConfigMap.MBObj[kDayPlanType].ConfigStep == 0);
                    ZoneDayPlanEdit->setText(Q(GatixWordText(static_cast<uint32_t>(c))));
                    PaintDataEdit(ZoneDayPlanEdit, DataEditColour::Good);
                } else {
                    // With no confirmed current plan, the combo is locked until a read succeeds.
                    PaintDataEdit(ZoneDayPlanEdit, DataEditColour::Failed);
                    ZoneDayPlanCombo->setEnabled(false);
                }
            }
            if (levelRead >= 0) {
                if (done.Reads[static_cast<size_t>(levelRead)]) {
                    // The level is the top byte: 0x32000000 gives 50. The curve names are passed
                    // along so that the text can name a curve.
                    const auto c = static_cast<int32_t>(s.GetModbusTemp32(levelAddr, 0) >> 24);
                    ZoneValueEdit->setText(Q(GatixWordText(static_cast<uint32_t>(c))));
                    ZoneValueTextLabel->setText(Q(GatixLevelText(c, GatixCurveNames(*list_))));
                    PaintDataEdit(ZoneValueEdit, DataEditColour::Good);
                } else {
                    PaintDataEdit(ZoneValueEdit, DataEditColour::Failed);
                }
            }
        });
    // Another operation under way: the override stays offered.
    if (!started && writing) ZoneWriteDataBtn->show();
}

// Offers the chosen plan for writing; nothing is sent yet. The entry that matches the current
// value and an empty selection are not overrides and are ignored.
void TPCBZonePage::ZoneDayPlanComboChange() {
    const int index = ZoneDayPlanCombo->currentIndex();
    if (index == comboTag_ || index < 0) return;
    ZoneDayPlanEdit->setText(Q(GatixWordText(ZoneDayPlanCombo->currentData().toUInt())));
    PaintDataEdit(ZoneDayPlanEdit, DataEditColour::Edited);
    ZoneWriteDataBtn->show();
}

// Sends the chosen plan as one 16-bit register to the zone's day-plan address, and ReadData then
// reads it back. The button is hidden first against a second click; ReadData shows it again if the
// operation could not start.
void TPCBZonePage::ZoneWriteDataBtnClick() {
    ZoneWriteDataBtn->hide();
    const int32_t planAddr = LabelNumber(ZoneDayPlanAddrLabel);
    if (planAddr <= 0 || ZoneDayPlanCombo->currentIndex() < 0) return;
    const auto value = static_cast<uint16_t>(ZoneDayPlanCombo->currentData().toUInt());
    ReadData({{planAddr, value}});
}
