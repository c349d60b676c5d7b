/*
 * Lists the light curves, lets the user choose a curve's input and edit its points, and reads its
 * live values. curves_ builds its rows from the session's register map and its copy of the
 * gateway's words. The methods that override TPCBListGridPage hand that data on, while Commit and
 * EditPoints change it through curves_ or GatixLightCurves and then redraw the grid. Live values
 * arrive later in a callback, which uses shownIndex_ to tell whether its curve is still the one in
 * the panel.
 */
#include "gui/devices/gateways/pcb_curve_page.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_level_texts.h"
#include "core/model/language.h"
#include "core/setup/curve_edit_model.h"
#include "core/setup/curve_values.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/setup/luvo_curve_edit_form.h"

namespace {

// A double click on this column opens the in-grid list, one to the right of it opens the curve
// editor, and one on columns 0 to 2 opens neither.
constexpr int kInputColumn = 3;
constexpr int32_t kChangeMarkCurves = 2;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The list is moved into the base class, so curves_ is built from the inherited list_, which is
// ready because base classes are constructed first.
TPCBCurvePage::TPCBCurvePage(std::shared_ptr<TGatixElementList> list)
    : TPCBListGridPage(GatixSetupPage::Curves, "Gatix/Config/ModbusSheet/CurvesTitle", "Curves", std::move(list),
                       "CurveStringGrid"),
      curves_(*list_) {
    CaptionPanel->setObjectName("CurveCaptionPanel");
    DataGroup->setObjectName("CurveDataGroup");
    auto* data = new QGridLayout(DataGroup);
    const auto label = [this](const char* name) { return NewDataLabel(name, QStringLiteral("?")); };
    const auto edit = [this](const char* name) { return NewDataEdit(name); };
    CurveDevLabel = label("CurveDevLabel");
    CurveIDLabel = label("CurveIDLabel");
    CurveInLabel = label("CurveInLabel");
    CurveInAddrLabel = label("CurveInAddrLabel");
    CurveInEdit = edit("CurveInEdit");
    CurveOutLabel = label("CurveOutLabel");
    CurveOutAddrLabel = label("CurveOutAddrLabel");
    CurveOutEdit = edit("CurveOutEdit");
    CurveUnitLabel = label("CurveUnitLabel");
    // This label starts empty, not with the question mark of the others, because it has text only
    // after a successful read.
    CurveUnitLabel->clear();
    CurveReadDataBtn = new QPushButton(DataGroup);
    CurveReadDataBtn->setObjectName("CurveReadDataBtn");
    // Keeps Enter in the dialog from starting a read through this button.
    CurveReadDataBtn->setAutoDefault(false);
    data->addWidget(CurveDevLabel, 0, 0, 1, 2);
    data->addWidget(CurveIDLabel, 0, 2, 1, 2);
    data->addWidget(CurveInLabel, 1, 0);
    data->addWidget(CurveInAddrLabel, 1, 1);
    data->addWidget(CurveInEdit, 1, 2);
    data->addWidget(CurveOutLabel, 2, 0);
    data->addWidget(CurveOutAddrLabel, 2, 1);
    data->addWidget(CurveOutEdit, 2, 2);
    // The unit text and the read button span both rows, as one read covers the input and the
    // output.
    data->addWidget(CurveUnitLabel, 1, 3, 2, 1);
    data->addWidget(CurveReadDataBtn, 1, 4, 2, 1, Qt::AlignVCenter);
    data->setColumnStretch(3, 1);
    connect(CurveReadDataBtn, &QPushButton::clicked, this, [this] { CurveReadDataBtnClick(); });
}

void TPCBCurvePage::FormShow(TPCBSetupForm& form) {
    CurveReadDataBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusTCPRead")));
    TPCBListGridPage::FormShow(form);
}

void TPCBCurvePage::BuildRows(TPCBSetupForm& form) {
    curves_.BuildFromMap(form.Session.MBConfigMap, form.Session.ModbusTemp());
}

// Takes the value for the input of the current row's curve. The grid counts rows from 0 and Row
// from 1, hence the added 1; without a curve nothing changes.
void TPCBCurvePage::Commit(int32_t value) {
    if (const TGatixElement* curve = curves_.Row(Grid->currentRow() + 1)) {
        curves_.SetInput(*curve, value);
        RedrawGrid();
    }
}

void TPCBCurvePage::ReadConfigs(TPCBSetupForm& form) {
    curves_.ReadConfigs(form.Session.MBConfigMap, form.Session.ModbusTemp());
}

void TPCBCurvePage::WriteConfigs(TPCBSetupForm& form) {
    curves_.WriteConfigs(form.Session.MBConfigMap, form.Session.ModbusTemp());
}

std::vector<std::string> TPCBCurvePage::Titles() const {
    const auto titles = GatixLightCurves::Titles();
    return {titles.begin(), titles.end()};
}

// Reads the map through form_, so the form must be set before the cells are asked for.
std::vector<std::vector<GatixGridCell>> TPCBCurvePage::Cells() const {
    return RowCells(curves_, form_->Session.MBConfigMap);
}

void TPCBCurvePage::GridDblClick() {
    if (!form_) return;
    form_->TakeModbusStep();
    // The dialog learns which grid is active before its shared list is opened over a cell of that
    // grid.
    form_->ActiveModbusGrid = Grid;
    const int row = Grid->currentRow();
    const int column = Grid->currentColumn();
    TGatixElement* curve = curves_.Row(row + 1);
    if (!curve) return;
    if (column == kInputColumn) {
        form_->SetModbusComboItems(GatixCurveInputItems(form_->Session.MBConfigMap));
        form_->ShowModbusCombo(Grid, column, row, true, true, 0, 0);
    } else if (column > kInputColumn) {
        EditPoints(*curve);
    }
}

// Edits a copy of the points in a modal editor. The curve's words are written only after OK, and
// only if the points differ.
void TPCBCurvePage::EditPoints(TGatixElement& curve) {
    const TZ9GatixCfgRegMap& map = form_->Session.MBConfigMap;
    GatixCurvePoints points = GatixLightCurves::Points(curve, map);
    // Without room for a single point there is nothing to edit, so the editor does not open.
    if (points.Room < 1) return;
    TLuvoCurveEditForm editor(window());
    // The model belongs to the editor, which lives until this method returns, so the results can
    // still be read after exec.
    TCurveEditModel& model = editor.Curve();
    model.XValues = points.X;
    model.Y1Values = points.Y;
    model.ValuesCountMin = 0;
    // No more points than the curve's words hold.
    model.ValuesCountMax = points.Room;
    model.ValuesCount = points.Count;
    model.ValuesType = cemInLux16 | cemOutPercent;
    model.EditMode = cemInLux16 | cemOutPercent;
    // Called only once the points and their count are in the model.
    model.UpdateXRange();
    // Selects the first point, or none (-1) for an empty curve.
    model.SelIndex = points.Count > 0 ? 0 : -1;
    editor.SetLabels(curve.Popis, curve.Popis);
    editor.SetInputLabels({}, {}, {});
    const int result = editor.exec();
    if (result == QDialog::Accepted) {
        // Starting from the old points keeps the fields that the editor does not change, such as
        // Room.
        GatixCurvePoints edited = points;
        edited.Count = model.ValuesCount;
        edited.X = model.XValues;
        edited.Y = model.Y1Values;
        // The gateway's words change only by an edit: OK on the points as they were touches no
        // word (not even those beyond the editor's room) and marks nothing.
        if (!GatixLightCurves::SamePoints(points, edited) && GatixLightCurves::StorePoints(curve, map, edited))
            form_->SetModbusChangeMark(kChangeMarkCurves);
    }
    // Runs after Cancel as well, which leaves the points as they were.
    RedrawGrid();
}

void TPCBCurvePage::ShowData(int32_t r) {
    CurveInLabel->setText(Q(LngText(nullptr, "Regli/Config/CurveEditor/GraphX")));
    CurveOutLabel->setText(Q(LngText(nullptr, "Regli/Config/CurveEditor/GraphY")));
    const TGatixElement* curve = form_ ? curves_.Row(r) : nullptr;
    for (QWidget* w : {static_cast<QWidget*>(CurveDevLabel), static_cast<QWidget*>(CurveIDLabel),
                       static_cast<QWidget*>(CurveInLabel), static_cast<QWidget*>(CurveInAddrLabel),
                       static_cast<QWidget*>(CurveInEdit), static_cast<QWidget*>(CurveOutLabel),
                       static_cast<QWidget*>(CurveOutAddrLabel), static_cast<QWidget*>(CurveOutEdit)})
        w->setEnabled(curve != nullptr);
    if (!curve) {
        for (QLabel* l : {CurveDevLabel, CurveIDLabel, CurveInAddrLabel, CurveOutAddrLabel}) l->setText(QStringLiteral("?"));
        CurveReadDataBtn->setEnabled(false);
        return;
    }
    // Only a change to another curve drops the colour and the unit text; a redraw of the same
    // curve keeps the result of its last read on view.
    if (curve->MBIndex != shownIndex_) {
        PaintDataEdit(CurveInEdit, DataEditColour::Silver);
        CurveUnitLabel->clear();
    }
    shownIndex_ = curve->MBIndex;
    const GatixModbusSession& session = form_->Session;
    CurveDevLabel->setText(Q(curve->Popis));
    // The index counts from 0 but the shown name from 1, so index 0 gets the suffix 1.
    CurveIDLabel->setText(Q(session.MBConfigMap.MBObj[kGatixCurveType].DSObjName + std::to_string(curve->MBIndex + 1)));
    CurveInAddrLabel->setText(QString::number(curve->MBAddr));
    // The output is the word right after the input: with the input at address 100, the output is
    // at 101.
    CurveOutAddrLabel->setText(QString::number(curve->MBAddr + 1));
    CurveInEdit->setText(Q(session.GetModbusTempHex(curve->MBAddr, false)));
    CurveOutEdit->setText(Q(session.GetModbusTempHex(curve->MBAddr + 1, false)));
    CurveReadDataBtn->setEnabled(curve->MBAddr > 0);
}

void TPCBCurvePage::CurveReadDataBtnClick() {
    const TGatixElement* curve = form_ ? curves_.Row(Grid->currentRow() + 1) : nullptr;
    if (!curve || curve->MBAddr <= 0) return;
    // Address and index are copied because the callback runs after this method has returned; it
    // then needs no pointer to the curve.
    const int32_t A = curve->MBAddr;
    const int32_t index = curve->MBIndex;
    form_->StartDataAccess({}, A, GatixDataStep(form_->Session.MBConfigMap, kGatixCurveType),
                           [this, A, index](const GatixDataAccess& done) {
                               // The user may have moved to another curve meanwhile.
                               if (shownIndex_ != index) return;
                               // A failed read changes only the colour; the texts shown before
                               // stay.
                               if (!done.Read) {
                                   PaintDataEdit(CurveInEdit, DataEditColour::Failed);
                                   return;
                               }
                               const GatixModbusSession& session = form_->Session;
                               // The 32-bit value holds the input in its upper half and the output
                               // in its lower half: 0x01F40080 gives input 0x01F4 = 500 and output
                               // 0x0080 = 128.
                               const auto input = static_cast<uint16_t>(session.GetModbusTemp32(A, 0) >> 16);
                               const auto output = static_cast<uint16_t>(session.GetModbusTemp32(A, 0));
                               CurveInEdit->setText(Q(GatixWordText(input)));
                               CurveOutEdit->setText(Q(GatixWordText(output)));
                               CurveUnitLabel->setText(QString::number(input) + QStringLiteral(" lux --> ") +
                                                       Q(CurveLevelText(output)));
                               PaintDataEdit(CurveInEdit, DataEditColour::Good);
                           });
}
