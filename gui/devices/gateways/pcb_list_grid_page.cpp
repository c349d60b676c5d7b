/*
 * Carries the common flow of pages that list objects in a grid with a data group below. FormShow
 * stores the form, lets the derived page build its rows, draws them and registers the grid's hooks
 * with the form. Drawing always passes through RedrawGrid, which ends in ShowData so that the
 * group matches the current row. Configurations move between the rows and the form's register
 * image through ReadConfigs and WriteConfigs.
 */
#include "gui/devices/gateways/pcb_list_grid_page.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_grid_cells.h"
#include "gui/devices/gateways/pcb_setup_form.h"

// The default caption is kept as a bare pointer, so its text must outlive the page, as a string
// literal does.
TPCBListGridPage::TPCBListGridPage(GatixSetupPage kind, std::string titleKey, const char* captionDefault,
                                   std::shared_ptr<TGatixElementList> list, const char* gridName,
                                   std::vector<QString> samples)
    : TPCBSetupPage(kind, std::move(titleKey)), list_(std::move(list)), captionDefault_(captionDefault),
      samples_(std::move(samples)) {
    CaptionPanel = new QLabel(this);
    Grid = NewPageGrid(this, gridName);
    DataGroup = new QGroupBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CaptionPanel);
    layout->addWidget(Grid, 1);
    layout->addWidget(DataGroup);
    // Qt counts rows from 0 and ShowData from 1; with no current row, -1 becomes 0, which stands
    // for no object.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) { ShowData(row + 1); });
    Grid->installEventFilter(this);
}

bool TPCBListGridPage::eventFilter(QObject* watched, QEvent* event) {
    // Entering the grid shows the current row; the window coming to the front does not (it
    // would neutralise the colours of a read just shown).
    if (watched == Grid && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ShowData(Grid->currentRow() + 1);
    }
    return TPCBSetupPage::eventFilter(watched, event);
}

void TPCBListGridPage::FormShow(TPCBSetupForm& form) {
    form_ = &form;
    DataGroup->setTitle(QString::fromStdString(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusData")));
    BuildRows(form);
    RedrawGrid();
    TPCBSetupForm::ModbusGridHooks hooks;
    hooks.DblClick = [this] { GridDblClick(); };
    // Only the chosen item's object number reaches the page; the derived class applies it to the
    // current cell.
    hooks.Commit = [this](const GatixListItem& item) { Commit(item.Object); };
    hooks.RightClickSelects = true;
    form.RegisterModbusGrid(Grid, std::move(hooks));
}

void TPCBListGridPage::AppVariantChanged(TPCBSetupForm& form) {
    // The stored variant is taken before the page is shown; the show step builds the rows then.
    if (!form_) return;
    BuildRows(form);
    RedrawGrid();
}

void TPCBListGridPage::PageShown(TPCBSetupForm&) {
    RedrawGrid();
    if (Grid->isEnabled()) Grid->setFocus();
}

bool TPCBListGridPage::GridsToModbusTemp(TPCBSetupForm& form) {
    WriteConfigs(form);
    return true;
}

void TPCBListGridPage::ModbusTempToGrids(TPCBSetupForm& form) {
    // The rows must take the new values before the redraw, which shows what they hold.
    ReadConfigs(form);
    RedrawGrid();
}

void TPCBListGridPage::RedrawGrid() {
    // The flag is needed for the first pass: layoutKey_ starts at 0, which is also the default
    // LayoutKey, so comparing keys alone would never set the titles.
    if (form_ && (!titlesSet_ || LayoutKey() != layoutKey_)) {
        titlesSet_ = true;
        layoutKey_ = LayoutKey();
        CaptionPanel->setText(QString::fromStdString(LngTextDef(nullptr, TitleKey(), captionDefault_)));
        SetPageGridTitleTexts(Grid, Titles());
        SetPageGridRowHeight(Grid, *form_);
    }
    // Before the form is known the grid is filled with no rows, as Cells relies on the form.
    FillPageGrid(Grid, form_ ? Cells() : std::vector<std::vector<GatixGridCell>>(), samples_);
    ShowData(Grid->currentRow() + 1);
}

QLabel* TPCBListGridPage::NewDataLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text, DataGroup);
    label->setObjectName(name);
    return label;
}

QLineEdit* TPCBListGridPage::NewDataEdit(const char* name) {
    auto* edit = new QLineEdit(DataGroup);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("$0000000000")));
    PaintDataEdit(edit, DataEditColour::Silver);
    return edit;
}

QPushButton* TPCBListGridPage::NewDataButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Keeps Enter elsewhere in the dialog from pressing this button.
    button->setAutoDefault(false);
    return button;
}
