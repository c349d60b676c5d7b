/*
 * Shows the channels held by channels_ in a grid and edits the selected one in the group beside
 * it. FormShow loads the element's object, builds the rows from the session's map and draws them;
 * OKButtonClick stores the channels back. An edit or a delete changes channels_ first and then
 * goes through RedrawGrid, which ends in SelectCell and so refreshes the group too. Derived pages
 * supply the texts and the data block through the virtual methods. Until FormShow has set form_,
 * the groups stay hidden.
 */
#include "gui/devices/gateways/pcb_channel_page.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/model/language.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

constexpr int kColumns = 5;
constexpr int kDescColumn = 3;

}  // namespace

// The parameter is moved into list_, so channels_ must be built from list_ and not from the
// parameter. This relies on list_ being declared before channels_ in the class.
TPCBChannelPage::TPCBChannelPage(GatixSetupPage kind, std::string titleKey, const GatixChannelKind& channelKind,
                                 std::shared_ptr<TGatixElementList> list, const char* prefix)
    : TPCBSetupPage(kind, std::move(titleKey)), list_(std::move(list)), channels_(*list_, channelKind) {
    const QString name(prefix);
    Grid = new QTableWidget(0, kColumns, this);
    Grid->setObjectName(name + "Grid");
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();

    ChGroup = new QGroupBox(this);
    ChGroup->setObjectName(name + "ChGroup");
    auto* editor = new QGridLayout(ChGroup);
    ChDescLabel = new QLabel(ChGroup);
    ChDescEdit = new QLineEdit(ChGroup);
    ChDescEdit->setObjectName(name + "ChPopisEdit");
    ChDescLabel->setBuddy(ChDescEdit);
    ChTypeLabel = new QLabel(ChGroup);
    ChTypeCombo = new QComboBox(ChGroup);
    ChTypeCombo->setObjectName(name + "ChTypeCombo");
    ChTypeLabel->setBuddy(ChTypeCombo);
    DelButton = new QPushButton(ChGroup);
    DelButton->setObjectName(name + "DelButton");
    // Without this, Enter in a dialog could press the delete button, as Qt makes push buttons in a
    // dialog auto-default.
    DelButton->setAutoDefault(false);
    editor->addWidget(ChDescLabel, 0, 0);
    editor->addWidget(ChDescEdit, 0, 1);
    editor->addWidget(ChTypeLabel, 1, 0);
    editor->addWidget(ChTypeCombo, 1, 1);
    editor->addWidget(DelButton, 2, 1, Qt::AlignRight);
    editor->setRowStretch(3, 1);
    ChGroup->setMinimumWidth(260);

    MDGroup = new QGroupBox(this);
    MDGroup->setObjectName(name + "ChMDGroup");

    auto* top = new QHBoxLayout;
    top->addWidget(Grid, 1);
    top->addWidget(ChGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(MDGroup);

    // The grid counts rows from 0 and reports -1 for no current cell; the added 1 turns that into
    // the 1-based row of SelectCell, with 0 for none.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) { SelectCell(row + 1); });
    // textEdited and activated fire only for user input, so the setText and setCurrentIndex calls
    // in SelectCell do not come back here as edits.
    connect(ChDescEdit, &QLineEdit::textEdited, this, [this] { ChChange(false); });
    connect(ChTypeCombo, &QComboBox::activated, this, [this] { ChChange(true); });
    connect(DelButton, &QPushButton::clicked, this, [this] { DelButtonClick(); });
}

// Reads the entries back from the combo, so that the grid's cells are given the same type texts as
// the list shows.
std::vector<GatixChannelTypeEntry> TPCBChannelPage::TypeEntries() const {
    std::vector<GatixChannelTypeEntry> entries;
    for (int i = 0; i < ChTypeCombo->count(); ++i)
        entries.emplace_back(ChTypeCombo->itemText(i).toStdString(), ChTypeCombo->itemData(i).toInt());
    return entries;
}

void TPCBChannelPage::FormShow(TPCBSetupForm& form) {
    form_ = &form;
    Grid->setHorizontalHeaderLabels({Lng("Gatix/Config/EPSheet/Code"), "#" + Lng("Gatix/Config/EPSheet/Code"),
                                     Lng("Gatix/Config/EPSheet/EPType"), Lng("Gatix/Config/KBSheet/Desc"),
                                     Lng("Gatix/Config/ModbusSheet/GridAddr")});
    // At least the widths the titles need.
    for (const auto& [column, width] : {std::pair{0, 50}, {1, 50}, {2, 70}, {4, 50}})
        Grid->setColumnWidth(column, std::max(width, Grid->horizontalHeader()->sectionSizeHint(column)));
    // The description column takes the width that is left, which is why the loop above skips
    // column 3.
    Grid->horizontalHeader()->setSectionResizeMode(kDescColumn, QHeaderView::Stretch);
    ChDescLabel->setText(Lng("Gatix/Config/KBSheet/Desc"));
    ChTypeLabel->setText(Lng(TypeLabelKey()));
    DelButton->setText(Lng("Gatix/Config/KBSheet/Del"));
    MDGroup->setTitle(Lng("Gatix/Config/ModbusSheet/ModbusData"));
    // Clearing first keeps a second show from adding the entry again. The combo must be filled
    // before RedrawGrid, which takes the type texts from it.
    ChTypeCombo->clear();
    const auto [typeKey, type] = TypeEntry();
    ChTypeCombo->addItem(Lng(typeKey), type);

    channels_.LoadFromElement(*form.Prvek);
    channels_.BuildFromMap(form.Session.MBConfigMap);
    RedrawGrid();
    if (Grid->rowCount() > 0) Grid->setCurrentCell(0, 0);
}

void TPCBChannelPage::AppVariantChanged(TPCBSetupForm& form) {
    // The stored variant is taken before the page is shown; the show step builds the rows then.
    if (!form_) return;
    // Only the map is applied again; the element's object is not reloaded here.
    channels_.BuildFromMap(form.Session.MBConfigMap);
    RedrawGrid();
}

void TPCBChannelPage::OKButtonClick(TPCBSetupForm& form) {
    // While the stored variant's map is unknown, byte 1 of the object keeps saying whether the
    // device sends: an empty map would clear it.
    channels_.StoreToElement(*form.Prvek, form.Session.MBConfigMap, GatixMapUnknown(form.Session));
}

void TPCBChannelPage::RedrawGrid() {
    const std::vector<TGatixElement*> rows = channels_.Rows();
    const std::vector<GatixChannelTypeEntry> types = TypeEntries();
    // Changing the row count or the current cell would emit currentCellChanged and run SelectCell
    // on a half-filled grid. With the signals blocked it runs once, by the direct call at the end.
    const QSignalBlocker blocker(Grid);
    Grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The array's size must stay equal to kColumns, as the inner loop indexes it by column.
        const std::array<std::string, 5> cells = channels_.Cells(*rows[static_cast<size_t>(r)], types);
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* item = Grid->item(r, c);
            // The grid takes ownership of the new item and deletes it when its row is removed.
            if (!item) Grid->setItem(r, c, item = new QTableWidgetItem);
            if (item->text() != Q(cells[static_cast<size_t>(c)])) item->setText(Q(cells[static_cast<size_t>(c)]));
        }
    }
    if (Grid->currentRow() < 0 && !rows.empty()) Grid->setCurrentCell(0, 0);
    SelectCell(Grid->currentRow() + 1);
}

void TPCBChannelPage::SelectCell(int32_t r) {
    TGatixElement* node = channels_.Row(r);
    if (!node || !form_) {
        ChGroup->hide();
        DelButton->hide();
        MDGroup->hide();
        HideData();
        channelTag_ = -1;
        return;
    }
    // The tag stays at -1 while the controls are filled, so that ChChange and DelButtonClick do
    // nothing until the group belongs to row r.
    channelTag_ = -1;
    const int32_t code = GatixEmulatorChannels::Code(*node);
    ChGroup->setTitle(Q(Caption(code)));
    // A field that has the focus is left alone: each typed letter comes back here through ChChange
    // and RedrawGrid, and setText would move the cursor to the end.
    if (ChDescEdit->text() != Q(node->Popis) && !ChDescEdit->hasFocus()) ChDescEdit->setText(Q(node->Popis));
    // The low byte of the definition is the channel type. findData gives -1 for a type that is not
    // in the list, which leaves the combo without a selection.
    const int entry = ChTypeCombo->findData(node->MBConfigDef() & 0xFF);
    if (entry != ChTypeCombo->currentIndex() && !ChTypeCombo->view()->isVisible()) ChTypeCombo->setCurrentIndex(entry);
    DelButton->setVisible(channels_.Deletable(*node, form_->Session.MBConfigMap));
    ChGroup->show();
    // A channel without a positive address has no data block to show, so the data group is hidden
    // and the derived page is told to forget the node.
    if (node->MBAddr <= 0) {
        MDGroup->hide();
        HideData();
    } else {
        ShowData(*node);
        MDGroup->show();
    }
    channelTag_ = r;
}

void TPCBChannelPage::ChChange(bool typeChanged) {
    // The derived page hears of the choice before the tag is checked, so even when no row is being
    // edited.
    if (typeChanged && ChTypeCombo->currentIndex() >= 0) TypeChosen(ChTypeCombo->currentData().toInt());
    if (channelTag_ < 1) return;
    TGatixElement* node = channels_.Row(channelTag_);
    if (!node) return;
    // -1 stands for no selected entry.
    const int32_t type = ChTypeCombo->currentIndex() >= 0 ? ChTypeCombo->currentData().toInt() : -1;
    GatixEmulatorChannels::Edit(*node, ChDescEdit->text().toStdString(), type);
    RedrawGrid();
}

void TPCBChannelPage::DelButtonClick() {
    if (channelTag_ < 1) return;
    // The derived page has to let go of its node before DeleteRow removes the channel.
    HideData();
    channels_.DeleteRow(channelTag_);
    RedrawGrid();
}
