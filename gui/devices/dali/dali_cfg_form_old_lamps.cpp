// The lamp page of the older DALI dialog: the tree of the interface, its groups and lamps, the
// parameter grid of the selected node with its Query, Store and preset buttons, the level tools
// and the menu (reset, save persistent variables, dimming curve).
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/devices/dali/dali_old_form_actions.h"
#include "core/devices/dali/dali_old_lamp_page.h"
#include "core/devices/dali/dali_old_lamp_views.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/control_tags.h"
#include "gui/common/grid_columns.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/dali/dali_cfg_form_old.h"

namespace {

// Keeps one selected address byte, selectedNode_, and derives the page from it. UpdateLampTree
// rebuilds the nodes and SelectLampNode stores the chosen byte; FillLampStateGrid then shows its
// record, LampEditStateGridSelectCell sets the value buttons for the current row, and
// UpdateLampPageButtons decides what may be pressed. The click handlers turn the byte into a
// record, or send it as an address, call the engine and refresh the page. They also test a
// button's enabled state, so these states serve as the permission to send.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// These two roles sit on tree items and kCodeRole on grid cells, so kNodeRole and kCodeRole can
// share a value.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kCodeRole = Qt::UserRole;
// The byte of the interface node. UpdateLampTree also compares parent bytes with it to find the
// nodes directly below the interface.
constexpr int kRoot = 0xFF;
constexpr int kNameWidth = 170;
constexpr int kValueWidth = 50;
constexpr int kTreeMinWidth = 220;
constexpr int kGridMinWidth = 420;
// The level tools: Tag and caption (fixed texts of the gateway's commands).
constexpr std::pair<int32_t, const char*> kLevelTools[] = {{256, " OFF "}, {262, "MIN"}, {64, "25%"},
                                                           {128, "50%"},   {192, "75%"}, {261, "MAX"}};
// 290 is 256 + 34, so bit 8 is set and LampEditAPCXButtonClick sends it as a command, not as a
// level.
constexpr int32_t kSavePersistTag = 290;

// Accepts the root, group bytes of the form 100xxxx1 and lamp bytes of the form 0xxxxxx1. 0x85 &
// 0xE1 is 0x81, a group; 0x0B & 0x81 is 1, a lamp. The -1 for no node fits none of the three.
bool IsNodeByte(int32_t b) { return b == kRoot || (b & 0xE1) == 0x81 || (b & 0x81) == 1; }

QIcon NodeIcon(int32_t image) {
    const QStyle* style = QApplication::style();
    switch (image) {
    case kDaliOldImgInterface: return style->standardIcon(QStyle::SP_ComputerIcon);
    case kDaliOldImgGroupUsed: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case kDaliOldImgGroupEmpty: return style->standardIcon(QStyle::SP_DirClosedIcon);
    case kDaliOldImgLamp: return style->standardIcon(QStyle::SP_FileIcon);
    default: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
}

}  // namespace

// Builds the tree on the left and the tools, grid and value buttons on the right. Most captions
// come later from FillLampTexts; those of the preset buttons follow the selected grid row.
void TDaliCfgFormOld::BuildLampPage() {
    tsLamp = new QWidget(PageControl);
    tsLamp->setObjectName("tsLamp");
    PageControl->addTab(tsLamp, QString());
    // Refills the grid when the page is opened, so that it shows the record as it stands at that
    // moment.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == tsLamp) FillLampStateGrid();
    });
    auto* page = new QHBoxLayout(tsLamp);

    auto* left = new QVBoxLayout;
    LampTreeLabel = new QLabel(tsLamp);
    LampTreeLabel->setObjectName("LampTreeLabel");
    left->addWidget(LampTreeLabel);
    LampEditTree = new QTreeWidget(tsLamp);
    LampEditTree->setObjectName("LampEditTree");
    LampEditTree->setHeaderHidden(true);
    LampEditTree->setMinimumWidth(kTreeMinWidth);
    LampEditTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A node never collapses: every lamp stays in sight.
    connect(LampEditTree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setExpanded(true); });
    connect(LampEditTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { SelectLampNode(item); });
    // The position arrives in viewport coordinates, while popup needs global ones. The menu is the
    // same one that LampEditMenuButton opens.
    connect(LampEditTree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { LampEditMenu->popup(LampEditTree->viewport()->mapToGlobal(at)); });
    left->addWidget(LampEditTree, 1);
    page->addLayout(left, 1);

    LampParamGroup = new QGroupBox(tsLamp);
    LampParamGroup->setObjectName("LampParamGroup");
    auto* right = new QVBoxLayout(LampParamGroup);
    auto* tools = new QHBoxLayout;
    // The tag is fixed for each tool, so the handler captures its value instead of reading it from
    // the button.
    for (const auto& [tag, caption] : kLevelTools) {
        auto* tool = new QToolButton(LampParamGroup);
        tool->setObjectName(QString("LampEditLevelTool%1").arg(tag));
        tool->setText(caption);
        SetControlTag(tool, tag);
        connect(tool, &QToolButton::clicked, this, [this, tag] { LampEditAPCXButtonClick(tag); });
        tools->addWidget(tool);
        LampEditLevelTools.push_back(tool);
    }
    LampEditReadAllToolButton = new QToolButton(LampParamGroup);
    LampEditReadAllToolButton->setObjectName("LampEditReadAllToolButton");
    connect(LampEditReadAllToolButton, &QToolButton::clicked, this, &TDaliCfgFormOld::LampEditReadStateButtonClick);
    tools->addWidget(LampEditReadAllToolButton);
    tools->addStretch(1);
    LampEditMenu = new QMenu(this);
    LampEditMenu->setObjectName("LampEditMenu");
    LampEditResetPMNU = LampEditMenu->addAction(QString(), this, &TDaliCfgFormOld::LampEditResetPMNUClick);
    LampEditSavePersistPMNU = LampEditMenu->addAction(QString(), this, [this] { LampEditAPCXButtonClick(kSavePersistTag); });
    LampEditMenu->addSeparator();
    LampEditSetCurveLogPMNU = LampEditMenu->addAction(QString(), this, [this] { LampEditSetCurveLinPMNUClick(false); });
    LampEditSetCurveLinPMNU = LampEditMenu->addAction(QString(), this, [this] { LampEditSetCurveLinPMNUClick(true); });
    LampEditMenuButton = new QToolButton(LampParamGroup);
    LampEditMenuButton->setObjectName("LampEditMenuButton");
    LampEditMenuButton->setMenu(LampEditMenu);
    // InstantPopup opens the menu on a press; the button has no action of its own.
    LampEditMenuButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(LampEditMenuButton);
    right->addLayout(tools);

    LampEditStateGrid = new QTableWidget(0, 3, LampParamGroup);
    LampEditStateGrid->setObjectName("LampEditStateGrid");
    LampEditStateGrid->setHorizontalHeaderLabels({"Parametr", "Value", "Desc."});
    LampEditStateGrid->verticalHeader()->hide();
    LampEditStateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LampEditStateGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LampEditStateGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    LampEditStateGrid->setColumnWidth(0, kNameWidth);
    LampEditStateGrid->setColumnWidth(1, kValueWidth);
    LampEditStateGrid->horizontalHeader()->setStretchLastSection(true);
    LampEditStateGrid->setMinimumWidth(kGridMinWidth);
    // Qt passes the new and old row and column; the handler takes only the first argument, the new
    // row.
    connect(LampEditStateGrid, &QTableWidget::currentCellChanged, this, [this](int row) { LampEditStateGridSelectCell(row); });
    connect(LampEditStateGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { LampEditStateGridDblClick(row); });
    connect(LampEditStateGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int col) {
        AutoSizeGridColumn(LampEditStateGrid, col, 0, LampEditStateGrid->horizontalHeaderItem(col)->text());
    });
    right->addWidget(LampEditStateGrid, 1);

    auto* buttons = new QHBoxLayout;
    // Takes the member pointer by reference, so the call itself fills the member. The order of the
    // calls is the order of the buttons in the row.
    const auto addButton = [&](QPushButton*& b, const QString& name) {
        b = new QPushButton(LampParamGroup);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    addButton(LampEditQueryButton, "LampEditQueryButton");
    // The tag is read on the click, because LampEditStateGridSelectCell rewrites it for the
    // selected row.
    connect(LampEditQueryButton, &QPushButton::clicked, this,
            [this] { LampEditUniButtonClick(TValueButton::Query, ControlTag(LampEditQueryButton)); });
    addButton(LampEditStoreButton, "LampEditStoreButton");
    connect(LampEditStoreButton, &QPushButton::clicked, this,
            [this] { LampEditUniButtonClick(TValueButton::Store, ControlTag(LampEditStoreButton)); });
    for (size_t i = 0; i < LampEditPresetButtons.size(); ++i) {
        addButton(LampEditPresetButtons[i], QString("LampEditPresetButton%1").arg(i));
        QPushButton* b = LampEditPresetButtons[i];
        connect(b, &QPushButton::clicked, this, [this, b] { LampEditUniButtonClick(TValueButton::Preset, ControlTag(b)); });
    }
    buttons->addStretch(1);
    addButton(LampEditReadStateButton, "LampEditReadStateButton");
    connect(LampEditReadStateButton, &QPushButton::clicked, this, &TDaliCfgFormOld::LampEditReadStateButtonClick);
    right->addLayout(buttons);
    page->addWidget(LampParamGroup, 2);
}

void TDaliCfgFormOld::FillLampTexts() {
    const LanguageDocument* lng = Lng();
    const auto T = [lng](const char* key) { return Q(LngText(lng, key)); };
    LampTreeLabel->setText(T("DALIConfig/LampTree"));
    LampEditResetPMNU->setText(T("DALIConfig/SReset"));
    LampEditSavePersistPMNU->setText(T("DALIConfig/SSavePersistVar"));
    LampEditSetCurveLogPMNU->setText(T("DALIConfig/SwitchDClog"));
    LampEditSetCurveLinPMNU->setText(T("DALIConfig/SwitchDClin"));
    LampEditMenuButton->setText(T("DALIConfig/LampToolsBtn"));
    LampEditQueryButton->setText(T("DALIConfig/QueryValueBtn"));
    LampEditStoreButton->setText(T("DALIConfig/StoreValueBtn"));
    LampEditReadStateButton->setText(T("DALIConfig/ReadAllValuesBtn"));
    LampEditReadAllToolButton->setText(T("DALIConfig/ReadAllValuesBtn"));
}

// Rebuilds the whole tree from the engine's records and then restores the selection by address
// byte, with the parent's byte to tell apart nodes that share one.
void TDaliCfgFormOld::UpdateLampTree() {
    // The node selected stays selected where it still stands.
    int32_t selParent = -1, selData = selectedNode_;
    // Must be read before clear(), which deletes the items. A top-level node has the parent -1.
    if (const QTreeWidgetItem* cur = LampEditTree->currentItem())
        selParent = cur->parent() ? cur->parent()->data(0, kNodeRole).toInt() : -1;
    const std::vector<TDaliOldTreeNode> nodes = DaliOldLampTree(engine_->Lamps, ChannelDA, channelNames_);
    // clear() and setCurrentItem would otherwise run SelectLampNode in the middle of the rebuild.
    // With the signals blocked, it is called by hand at the end.
    const QSignalBlocker quiet(LampEditTree);
    LampEditTree->clear();
    std::map<int32_t, QTreeWidgetItem*> parents;
    QTreeWidgetItem* select = nullptr;
    for (const TDaliOldTreeNode& n : nodes) {
        QTreeWidgetItem* item = nullptr;
        if (n.parent < 0) {
            item = new QTreeWidgetItem(LampEditTree);
        } else {
            const auto p = parents.find(n.parent);
            // A node whose parent has not come earlier in the vector is left out, so parents must
            // precede their children.
            if (p == parents.end()) continue;
            item = new QTreeWidgetItem(p->second);
        }
        item->setText(0, Q(n.text));
        item->setData(0, kNodeRole, n.data);
        item->setData(0, kImageRole, n.image);
        item->setIcon(0, NodeIcon(n.image));
        // Only top-level nodes and those directly below the root can take children. emplace keeps
        // the first item if a byte comes twice.
        if (n.parent < 0 || n.parent == kRoot) parents.emplace(n.data, item);
        // The first node with the byte is taken provisionally, and one under the former parent
        // replaces it. If lamp 0x0B was selected under group 0x83 and also stands under 0x81, the
        // hit under 0x81 gives way to the one under 0x83; if the latter is gone, the former stays.
        if (n.data == selData && (!select || n.parent == selParent)) select = item;
    }
    LampEditTree->expandAll();
    // An empty tree gives null here, and SelectLampNode then returns without changing anything.
    if (!select) select = LampEditTree->topLevelItem(0);
    LampEditTree->setCurrentItem(select);
    SelectLampNode(select);
}

// A null node or an unknown byte leaves the earlier selection, title and grid as they are.
void TDaliCfgFormOld::SelectLampNode(QTreeWidgetItem* node) {
    const int32_t b = node ? node->data(0, kNodeRole).toInt() : -1;
    if (!node || !IsNodeByte(b)) return;
    // Must be set before the grid is filled, because FillLampStateGrid finds its record through
    // this field.
    selectedNode_ = b;
    LampParamGroup->setTitle(node->text(0));
    FillLampStateGrid();
}

// Lamps and groups share one numbering of records, with the groups starting at kDaliLampGroup0.
// Record kDaliLampGroup0 + 3 gives 3 when a group is wanted and -1 when a lamp is wanted.
int32_t TDaliCfgFormOld::SelectedLampIndex(bool groupWanted) const {
    const int32_t record = TDaliOldEngine::RecordOfAddressByte(selectedNode_);
    if (record < 0) return -1;
    if (!groupWanted) return record < kDaliLampGroup0 ? record : -1;
    return record >= kDaliLampGroup0 ? record - kDaliLampGroup0 : -1;
}

// Writes the record's rows into the existing cells, keeps the current row where possible and ends
// by setting the value buttons. Without a record the grid is emptied.
void TDaliCfgFormOld::FillLampStateGrid() {
    const int32_t record = TDaliOldEngine::RecordOfAddressByte(selectedNode_);
    if (record < 0) {
        LampEditStateGrid->setRowCount(0);
        UpdateLampPageButtons();
        return;
    }
    const std::vector<TDaliOldGridRow> rows = DaliOldLampGridRows(*engine_->Lamp(record));
    // Read before setRowCount, which can move the current cell when rows are dropped.
    const int current = LampEditStateGrid->currentRow();
    // Blocks currentCellChanged, so the value buttons are worked out once, by the call at the end,
    // and not from a half-filled grid.
    const QSignalBlocker quiet(LampEditStateGrid);
    LampEditStateGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TDaliOldGridRow& row = rows[static_cast<size_t>(r)];
        const std::string texts[] = {row.name, row.value, row.desc};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* cell = LampEditStateGrid->item(r, c);
            // Cells from an earlier fill are reused; a new one then belongs to the table.
            if (!cell) LampEditStateGrid->setItem(r, c, cell = new QTableWidgetItem);
            if (cell->text() != Q(texts[c])) cell->setText(Q(texts[c]));
            cell->setData(kCodeRole, row.code);
        }
    }
    // If row 12 was current and the new node has 10 rows, the selection returns to row 0. An empty
    // grid also gives 0, where no cell is found and the buttons get their defaults.
    const int keep = current >= 0 && current < LampEditStateGrid->rowCount() ? current : 0;
    LampEditStateGrid->setCurrentCell(keep, 0);
    LampEditStateGridSelectCell(keep);
}

// Fits the Query, Store and preset buttons to the command code kept in the row's first cell. A row
// of -1, which Qt reports when no cell is current, leaves `b` at its defaults.
void TDaliCfgFormOld::LampEditStateGridSelectCell(int row) {
    const int32_t record = TDaliOldEngine::RecordOfAddressByte(selectedNode_);
    const QTableWidgetItem* cell = row >= 0 ? LampEditStateGrid->item(row, 0) : nullptr;
    TDaliOldValueButtons b;
    if (record >= 0 && cell) b = DaliOldValueButtons(*engine_->Lamp(record), cell->data(kCodeRole).toInt());
    SetControlTag(LampEditQueryButton, b.queryTag);
    SetControlTag(LampEditStoreButton, b.storeTag);
    // A tag of 0 means that the row does not offer this action, so the button is hidden rather
    // than disabled.
    LampEditQueryButton->setVisible(b.queryTag != 0);
    LampEditStoreButton->setVisible(b.storeTag != 0);
    for (size_t i = 0; i < LampEditPresetButtons.size(); ++i) {
        LampEditPresetButtons[i]->setText(Q(b.presetCaptions[i]));
        SetControlTag(LampEditPresetButtons[i], b.presetTags[i]);
        LampEditPresetButtons[i]->setVisible(b.presetTags[i] != 0);
    }
    UpdateLampPageButtons();
}

// Works out one permission, `send`, and applies it to the page's controls. Level tools and value
// buttons work on a lamp, a group or broadcast, whereas reading the state needs a single lamp.
void TDaliCfgFormOld::UpdateLampPageButtons() {
    const bool any = TDaliOldEngine::RecordOfAddressByte(selectedNode_) >= 0;
    const bool lamp = SelectedLampIndex(false) >= 0;
    // Nothing is sent offline, nor while the engine works on a phase of its own.
    const bool send = Online && !closing_ && engine_->AState <= TDaliOldEngine::kIdle && any;
    for (QToolButton* tool : LampEditLevelTools) tool->setEnabled(send);
    LampEditReadAllToolButton->setEnabled(send && lamp);
    LampEditReadStateButton->setEnabled(send && lamp);
    LampEditQueryButton->setEnabled(send);
    LampEditStoreButton->setEnabled(send);
    for (QPushButton* b : LampEditPresetButtons) b->setEnabled(send);
    LampEditMenuButton->setEnabled(send);
    LampEditSetCurveLogPMNU->setVisible(any);
    LampEditSetCurveLinPMNU->setVisible(any);
    // The context menu of the tree opens even while LampEditMenuButton is disabled, so the entries
    // must be disabled themselves.
    for (QAction* a : LampEditMenu->actions()) a->setEnabled(send);
}

// A tag carries the command code in bits 8 to 15 and, for a preset, the value in bits 0 to 7:
// 0xE301 is code 227 with value 1. Query uses the code as it is; Store and Preset also look up the
// query that belongs to the set code.
void TDaliCfgFormOld::LampEditUniButtonClick(TValueButton kind, int32_t tag) {
    const int32_t record = TDaliOldEngine::RecordOfAddressByte(selectedNode_);
    // The Query button's enabled state stands for the permission to send, whichever button was
    // pressed; it is kept even while that button is hidden.
    if (record < 0 || tag == 0 || !LampEditQueryButton->isEnabled()) return;
    const int32_t code = (tag >> 8) & 0xFF;
    switch (kind) {
    case TValueButton::Query: engine_->QueryLampValue(record, code); break;
    case TValueButton::Preset: engine_->StoreLampValue(record, code, DaliOldQueryOfSetCode(code), tag & 0xFF); break;
    case TValueButton::Store: {
        const int32_t query = DaliOldQueryOfSetCode(code);
        if (query < 0) return;
        // Stays empty until the prompt's callback has taken a value, which keeps a blank answer
        // apart from a typed 0.
        std::optional<int32_t> value;
        if (!AskTypedValue(this, Q(DaliOldCommandName(code)), Q(LngText(Lng(), "DALIConfig/InputNewValue")), QString(),
                           [&value](const std::string& typed) { return DaliOldTakeTypedValue(typed, value); }))
            return;
        // A blank answer writes nothing.
        if (!value || !engine_->StoreLampValue(record, code, query, *value)) return;
        break;
    }
    }
    FillLampStateGrid();
    UpdateButtons();
}

// The row is selected first, because the visibility and tags tested next belong to whichever row
// was set last. Query takes precedence where a row offers both.
void TDaliCfgFormOld::LampEditStateGridDblClick(int row) {
    LampEditStateGridSelectCell(row);
    if (LampEditQueryButton->isVisibleTo(this)) LampEditUniButtonClick(TValueButton::Query, ControlTag(LampEditQueryButton));
    else if (LampEditStoreButton->isVisibleTo(this)) LampEditUniButtonClick(TValueButton::Store, ControlTag(LampEditStoreButton));
}

void TDaliCfgFormOld::LampEditReadStateButtonClick() {
    const int32_t lamp = SelectedLampIndex(false);
    // A group or broadcast node yields -1 here, so nothing is read for it.
    if (lamp < 0 || !LampEditReadStateButton->isEnabled()) return;
    engine_->ReadLampState(lamp);
    FillLampStateGrid();
    UpdateButtons();
}

// Builds the 16-bit command from the address byte and the tag. For lamp byte 0x0B, tag 64 gives
// 0x0A00 + 0x40 = 0x0A40, a level; tag 261 (0x105) gives 0x0B05, a command, because its bit 8 sets
// the lowest address bit again.
void TDaliCfgFormOld::LampEditAPCXButtonClick(int32_t tag) {
    // From 512 on a tag would carry into the higher address bits and change the receiver.
    if (TDaliOldEngine::RecordOfAddressByte(selectedNode_) < 0 || !LampEditMenuButton->isEnabled() || tag >= 512) return;
    // Tag bit 8 makes the address byte a command address: OFF, RECALL MIN/MAX, SAVE PERSISTENT.
    engine_->SendSingleCommand(((selectedNode_ & 0xFE) << 8) + tag);
    UpdateButtons();
}

void TDaliCfgFormOld::LampEditResetPMNUClick() {
    if (TDaliOldEngine::RecordOfAddressByte(selectedNode_) < 0 || !LampEditMenuButton->isEnabled()) return;
    // The engine gets the address byte here, not the record number.
    engine_->ResetLampsAndSend(selectedNode_);
    // Refreshes the group lists as well as this page, since the tree rebuilt there also refills
    // the grid.
    UpdateGroupLists();
}

void TDaliCfgFormOld::LampEditSetCurveLinPMNUClick(bool linear) {
    const int32_t record = TDaliOldEngine::RecordOfAddressByte(selectedNode_);
    if (record < 0 || !LampEditMenuButton->isEnabled()) return;
    // Goes the same way as a preset button: set code 227 with its query 238, where 1 selects the
    // linear curve and 0 the logarithmic one.
    engine_->StoreLampValue(record, 227, 238, linear ? 1 : 0);
    FillLampStateGrid();
    UpdateButtons();
}
