#include "gui/main/links_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_action_rules.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/links_subtree.h"
#include "core/workspace/links_view_rules.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/link_grid_delegate.h"

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

TEIOClass* SelectedData(TDeviceTree* tree) {
    return tree && tree->Selected() ? tree->Selected()->Data() : nullptr;
}

// Blanks before function texts, so that the stacked icons do not cover the text.
std::string PrefixFor(const QWidget& w) {
    std::string s;
    while (s.size() < 40 && w.fontMetrics().horizontalAdvance(QString::fromStdString(s)) <= 16) s += ' ';
    return s;
}

QColor BarColour(TUsedBarState state, const QPalette& p) {
    switch (state) {
        case TUsedBarState::Paused: return QColor(0xB0, 0x90, 0x00);
        case TUsedBarState::Error: return QColor(0xC0, 0x00, 0x00);
        case TUsedBarState::Normal: break;
    }
    return p.color(QPalette::Highlight);
}

}  // namespace

TLinksView::TLinksView(TMainWindowCore& core, QWidget* parent) : QWidget(parent), core_(core) {
    setObjectName("VazbyView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QWidget(this);
    head->setObjectName("VazbyHeadPanel");
    auto* headLayout = new QHBoxLayout(head);
    auto* labels = new QVBoxLayout;
    mainLabel_ = new QLabel(head);
    mainLabel_->setObjectName("VazbyMainLabel");
    QFont bold = mainLabel_->font();
    bold.setBold(true);
    mainLabel_->setFont(bold);
    subLabel_ = new QLabel(head);
    subLabel_->setObjectName("VazbySubLabel");
    labels->addWidget(mainLabel_);
    labels->addWidget(subLabel_);
    headLayout->addLayout(labels, 1);
    usedPanel_ = new QWidget(head);
    usedPanel_->setObjectName("VazbyUsedPanel");
    usedPanel_->setToolTip(Lng("ControlTab/LinksCountHint"));
    auto* usedLayout = new QVBoxLayout(usedPanel_);
    usedProgress_ = new QProgressBar(usedPanel_);
    usedProgress_->setObjectName("VazbyUsedProgress");
    usedProgress_->setTextVisible(false);
    usedProgress_->setFixedWidth(80);
    usedLabel_ = new QLabel(usedPanel_);
    usedLabel_->setObjectName("VazbyUsedLabel");
    usedLabel_->setAlignment(Qt::AlignCenter);
    usedLayout->addWidget(usedProgress_);
    usedLayout->addWidget(usedLabel_);
    headLayout->addWidget(usedPanel_);
    layout->addWidget(head);

    auto* tools = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setEnabled(false);
        // The page must not widen the middle pages at the trees' cost: buttons shrink instead.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        tools->addWidget(b);
        return b;
    };
    newButton_ = button("VazbyNewButton", Lng("ControlTab/NewButton"));
    editButton_ = button("VazbyEditButton", Lng("ControlTab/EditButton"));
    deleteButton_ = button("VazbyDeleteButton", Lng("ControlTab/DeleteButton"));
    retrButton_ = button("VazbyNewRetrButton", Lng("ControlTab/NewRetrButton"));
    priButton_ = button("VazbyNewPriorityButton", Lng("ControlTab/NewPriButton"));
    advanceButton_ = button("VazbyAdvanceButton", "V");
    tools->addStretch(1);
    layout->addLayout(tools);

    grid_ = NewGrid("VazbyGrid", 5);
    zpetGrid_ = NewGrid("VazbyZpetGrid", 6);
    layout->addWidget(grid_, 1);
    layout->addWidget(zpetGrid_, 1);
    zpetGrid_->hide();
    usedPanel_->hide();
}

QTableWidget* TLinksView::NewGrid(const char* name, int columns) {
    auto* g = new QTableWidget(0, columns, this);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setItemDelegate(new TLinkGridDelegate(g));
    QStringList headers{""};
    for (const char* key : {"ControlTab/Col1", "ControlTab/Col2", "ControlTab/Col3", "ControlTab/Col4"})
        headers << Lng(key);
    if (columns > 5) headers << Lng("ControlTab/Col2");
    g->setHorizontalHeaderLabels(headers);
    g->horizontalHeader()->setStretchLastSection(true);
    connect(g, &QTableWidget::currentCellChanged, this, [this] { core_.VazbyToolRqUpdate = true; });
    return g;
}

void TLinksView::ShowRows(QTableWidget& grid, const std::vector<TLinksGridRow>& rows, int columns) {
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TLinksGridRow& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row.cells[static_cast<size_t>(c)]));
            switch (c) {
                case 0: item->setData(TLinkGridDelegate::kValueRole, r); break;
                case 1: item->setData(TLinkGridDelegate::kValueRole, row.txObjectID); break;
                case 2: item->setData(TLinkGridDelegate::kValueRole, qint64(row.colour)); break;
                case 3: item->setData(TLinkGridDelegate::kValueRole, row.image); break;
                case 4: item->setData(TLinkGridDelegate::kValueRole, row.addressValue); break;
                default: item->setData(TLinkGridDelegate::kValueRole, row.ownerID); break;
            }
            grid.setItem(r, c, item);
        }
    }
    grid.resizeColumnToContents(0);
}

void TLinksView::ShowUsed(const TLinksGridFill& fill) {
    usedPanel_->setVisible(fill.sizeBlocks >= 1);
    usedProgress_->setMaximum(std::max(fill.sizeBlocks, 1));
    usedProgress_->setValue(std::min(fill.usedBlocks, fill.sizeBlocks));
    QPalette p = usedProgress_->palette();
    p.setColor(QPalette::Highlight, BarColour(UsedBarState(fill.usedBlocks, fill.sizeBlocks), palette()));
    usedProgress_->setPalette(p);
    usedLabel_->setText(QString::fromStdString(UsedBarText(fill.usedBlocks, fill.sizeBlocks)));
}

void TLinksView::GridsArrange(bool reverse) {
    grid_->setVisible(!reverse);
    zpetGrid_->setVisible(reverse);
}

void TLinksView::GridUpdate() {
    TEIOClass* data = SelectedData(core_.ActiveRightTree());
    core_.VazbyOutputSelected = data;
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    if (data) EIOtoTOLK(data, device, object);
    rows_.clear();
    if (!device) {
        grid_->setRowCount(0);
        grid_->setVisible(data != nullptr && !core_.VazbyZpet);
        usedPanel_->hide();
        ToolRefresh(false);
        return;
    }
    grid_->show();
    if (core_.VazbyPrefixString.empty()) core_.VazbyPrefixString = PrefixFor(*grid_);
    TLinksGridFill fill =
        VazbyGridRows(*device, object, ProjectElements(), core_.VazbyIndexSelected, core_.VazbyPrefixString);
    rows_ = fill.rows;
    ShowRows(*grid_, rows_, 5);
    if (fill.currentRow >= 0) grid_->selectRow(fill.currentRow);
    core_.VazbyIndexSelected = -1;
    ShowUsed(fill);
    ToolRefresh(false);
}

void TLinksView::ZpetGridUpdate() {
    TDeviceTree* left = core_.ActiveLeftTree();
    const TLinksSubtree inputs = LinksSubtreeInputs(left ? left->Selected() : nullptr);
    const TTOLKElements* project = ProjectElements();
    if (inputs.objects.empty() || !project) {
        zpetRows_.clear();
        zpetGrid_->setRowCount(0);
        zpetGrid_->hide();
        usedPanel_->hide();
        ToolRefresh(false);
        return;
    }
    zpetGrid_->show();
    const TZpetColumns cols = VazbyZpetColumns(static_cast<int32_t>(inputs.objects.size()), inputs.devices, true);
    zpetGrid_->setColumnHidden(1, !cols.showTxObject);
    zpetGrid_->setColumnHidden(2, !cols.showTxDevice);
    const int current = zpetGrid_->currentRow();
    int32_t txID = 0, ownerID = 0, address = 0;
    if (current >= 0 && static_cast<size_t>(current) < zpetRows_.size()) {
        const TLinksGridRow& r = zpetRows_[static_cast<size_t>(current)];
        txID = r.txObjectID;
        ownerID = r.ownerID;
        address = r.addressValue;
    }
    if (core_.VazbyPrefixString.empty()) core_.VazbyPrefixString = PrefixFor(*zpetGrid_);
    zpetRows_ = VazbyZpetGridRows(inputs.objects, *project, false, core_.VazbyPrefixString).rows;
    ShowRows(*zpetGrid_, zpetRows_, 6);
    if (!zpetRows_.empty())
        zpetGrid_->selectRow(VazbyZpetGridSelect(zpetRows_, txID, ownerID, current + 1, address) - 1);
    usedPanel_->hide();
    HeadUpdate();
    ToolRefresh(false);
}

void TLinksView::HeadUpdate() {
    TEIOClass* data = SelectedData(core_.VazbyZpet ? core_.ActiveLeftTree() : core_.ActiveRightTree());
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
    if (data) EIOtoTOLK(data, device, object);
    if (core_.VazbyZpet) usedPanel_->hide();
    if (object && device) {
        mainLabel_->setText(QString::fromStdString(device->Nazev(object->Index, false, false, false)));
        subLabel_->setText(QString::fromStdString(device->Nazev(object->Index + 256, false, false, false)));
    } else if (device) {
        mainLabel_->setText(QString::fromStdString(device->Nazev(-1, false, false, false)));
        subLabel_->setText(QString::fromStdString(device->Nazev(255, false, false, false)));
    } else {
        mainLabel_->clear();
        subLabel_->clear();
        usedPanel_->hide();
    }
}

void TLinksView::ToolRefresh(bool clear) {
    int32_t flags = 0;
    if (!clear) {
        QTableWidget* g = core_.VazbyZpet ? zpetGrid_ : grid_;
        const auto& rows = core_.VazbyZpet ? zpetRows_ : rows_;
        const int r = g->currentRow();
        TTOLKTxRec* rec = g->isVisible() && r >= 0 && static_cast<size_t>(r) < rows.size()
                              ? LinksRowRecord(rows[static_cast<size_t>(r)])
                              : nullptr;
        flags = GetLinkActionFlags(SelectedData(core_.ActiveLeftTree()), SelectedData(core_.ActiveRightTree()),
                                   rec, core_.VazbyZpet);
    }
    // The link actions come with their own routine; until then the tools stay disabled.
    const TLinksTools t = VazbyToolStates(flags);
    for (QPushButton* b : {newButton_, editButton_, deleteButton_, retrButton_, priButton_, advanceButton_})
        b->setEnabled(false);
    newButton_->setProperty("possible", t.newTx);
    editButton_->setProperty("possible", t.edit);
    deleteButton_->setProperty("possible", t.del);
    retrButton_->setProperty("possible", t.retr);
    priButton_->setProperty("possible", t.priority);
    advanceButton_->setProperty("possible", t.advance);
}

void TLinksView::GridsClear(bool hide, bool show) {
    rows_.clear();
    zpetRows_.clear();
    if (hide || !show) {
        grid_->hide();
        zpetGrid_->hide();
    }
    grid_->setRowCount(0);
    zpetGrid_->setRowCount(0);
    if (show) GridsArrange(core_.VazbyZpet);
    usedPanel_->hide();
    ToolRefresh(hide);
}
