/*
 * Shows a DALI bus as a tree beside a panel with the parameters of the selected node, and turns
 * clicks into commands for the attached engine. UpdateLampTree merges the engine's nodes into the
 * tree and ends in SelectLampNode, which colours the panel, fills the grid and, through
 * ShowButtons, offers the buttons that fit the current row. The commands work from what that path
 * left behind: the selected node address, the button tags and the code stored in the current grid
 * row. Each command handler first asks CanSend and, once the core accepts the command, reports
 * through AfterCommand to the callbacks of the page's owner.
 */
#include "gui/devices/dali/dali_lamp_page.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <string>
#include <vector>

#include "core/devices/dali/dali_frame_texts.h"
#include "core/devices/dali/dali_search.h"
#include "core/devices/dali_ac.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/control_tags.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/dali/dali_channel_color.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One role serves two widgets: in the tree it holds the node address, in column 0 of the grid the
// code of the row's parameter.
constexpr int kDataRole = Qt::UserRole;
constexpr int kParamWidth = 170;
constexpr int kValueWidth = 50;
constexpr int kIconSize = 16;
constexpr int kTreeWidth = 240;
constexpr int kGridGrowth = 10;
constexpr int32_t kColourMacroService = 3;
// These two are not converted to kelvin: ColourCaption gives them a text of their own.
constexpr int32_t kMirekCoolest = 1;
constexpr int32_t kMirekWarmest = 65534;
constexpr int32_t kKelvinPerMirek = 1000000;

// A null item gives -1, so callers can pass the result of currentItem() or itemAt() without a
// check of their own.
int32_t NodeData(const QTreeWidgetItem* item) { return item ? item->data(0, kDataRole).toInt() : -1; }

// The pictures of the tree: the interface, a group (configured, empty, driving channel 0..3), a
// known lamp and an address without known gear.
QIcon TreeIcon(int32_t image) {
    // Each picture is painted once and then reused for the life of the process. The image number
    // is the only key, so whatever is drawn below must depend on that number alone.
    static std::map<int32_t, QIcon> cache;
    if (const auto it = cache.find(image); it != cache.end()) return it->second;
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    // The half-pixel offsets put the one-pixel pen on pixel centres; on whole coordinates
    // antialiasing would smear each edge over two pixels.
    const QRectF box(2.5, 2.5, 11, 11);
    switch (image) {
    case kDaliImgInterface:
        p.setBrush(QColor(70, 110, 160));
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        break;
    case kDaliImgLamp:
    case kDaliImgLampUnknown:
        // Both lamp pictures share one outline; a lamp that is not known just keeps its bulb
        // unfilled.
        p.setBrush(image == kDaliImgLamp ? QColor(255, 215, 0) : QColor(Qt::transparent));
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        p.setBrush(Qt::gray);
        p.drawRect(QRectF(5.5, 10.5, 5, 4));
        break;
    case kDaliImgGroupEmpty:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        break;
    default: {
        // The channel pictures are numbered in a row, so kDaliImgChannel0 + 2 gives channel 2 and
        // its colour. An image outside the four channels, such as that of a group that drives
        // none, ends up light gray.
        const int32_t channel = image - kDaliImgChannel0;
        const QColor colour = channel >= 0 && channel < 4 ? DaliChannelColor(TDALIAC::GrGetDimmChColor(channel), QPalette())
                                                          : QColor(Qt::lightGray);
        p.setBrush(colour);
        p.drawEllipse(box);
        break;
    }
    }
    // Painting has to end before the pixmap is copied into the icon, since a pixmap should not be
    // shared while a painter is still active on it.
    p.end();
    return cache.emplace(image, QIcon(pixmap)).first->second;
}

// Adding half the divisor rounds to the nearest kelvin: 370 mirek gives (1000000 + 185) / 370 =
// 2703 K, where plain division would cut 2702.7 down to 2702. The value must not be 0, as it is
// the divisor.
std::string ColourCaption(const LanguageDocument* lng, int32_t mirek) {
    if (mirek == kMirekCoolest) return LngText(lng, "DALIConfig/ColourCoolest");
    if (mirek == kMirekWarmest) return LngText(lng, "DALIConfig/ColourWarmest");
    return std::to_string((kKelvinPerMirek + mirek / 2) / mirek) + " K (" + std::to_string(mirek) + " mirek)";
}

}  // namespace

// BuildToolMenu has to come after BuildStatePanel, because it hangs the menu on
// LampEditToolButton, which is created there. The captions stay empty until SetTexts is called.
TDaliLampPage::TDaliLampPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DaliLampPage");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);
    BuildTree();
    splitter->addWidget(LampEditTree);
    BuildStatePanel();
    splitter->addWidget(LampEditStateGroup);
    // Only the state panel stretches, so a wider window gives its extra room to the grid and not
    // to the tree.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kTreeWidth, kTreeWidth * 2});
    BuildToolMenu();
}

void TDaliLampPage::BuildTree() {
    LampEditTree = new QTreeWidget(this);
    LampEditTree->setObjectName("LampEditTree");
    LampEditTree->setHeaderHidden(true);
    LampEditTree->setColumnCount(1);
    // Wide enough for a group caption ("(G0 Group) AC0: Channel 1"); the splitter only shares what is left.
    LampEditTree->setMinimumWidth(kTreeWidth);
    // With this policy the tree opens no menu itself but emits customContextMenuRequested, which
    // TreeContextMenu answers.
    LampEditTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the new current item is taken from the signal. When there is none, NodeData turns it
    // into -1 and SelectLampNode decides whether that is an address it can show.
    connect(LampEditTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { SelectLampNode(NodeData(item)); });
    // Nodes never collapse: the whole bus stays in sight.
    connect(LampEditTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { LampEditTree->expandItem(item); });
    connect(LampEditTree, &QTreeWidget::customContextMenuRequested, this, &TDaliLampPage::TreeContextMenu);
}

// Creates the controls of the panel and wires them; what they show and whether they are enabled is
// settled later by FillLampStateGrid and ShowButtons.
void TDaliLampPage::BuildStatePanel() {
    LampEditStateGroup = new QGroupBox(this);
    LampEditStateGroup->setObjectName("LampEditStateGroup");
    SetControlTag(LampEditStateGroup, -1);
    auto* group = new QVBoxLayout(LampEditStateGroup);
    LampEditStatePanel = new QWidget(LampEditStateGroup);
    LampEditStatePanel->setObjectName("LampEditStatePanel");
    // SelectLampNode tints the panel through the Window colour of its palette; without the
    // automatic fill a child widget would not paint that colour.
    LampEditStatePanel->setAutoFillBackground(true);
    group->addWidget(LampEditStatePanel, 1);
    auto* panel = new QVBoxLayout(LampEditStatePanel);

    auto* tools = new QHBoxLayout;
    // The button is passed as a reference to the member pointer, so the helper both creates the
    // widget and fills in the member.
    const auto toolButton = [this, tools](QToolButton*& b, const char* name) {
        b = new QToolButton(LampEditStatePanel);
        b->setObjectName(name);
        tools->addWidget(b);
    };
    toolButton(LampEditReadAllToolButton, "LampEditReadAllToolButton");
    connect(LampEditReadAllToolButton, &QToolButton::clicked, this, &TDaliLampPage::LampEditReadStateButtonClick);
    tools->addSpacing(12);
    // Holds the address of the member pointer and not its value, because the button does not exist
    // yet when the list is written.
    struct Level {
        QToolButton** button;
        const char* name;
        int32_t tag;
    };
    for (const Level& l : {Level{&LampEditAPCOFFButton, "LampEditAPCOFFButton", kDaliLevelOff},
                           Level{&LampEditAPCMinButton, "LampEditAPCMinButton", kDaliLevelMin},
                           Level{&LampEditAPC25Button, "LampEditAPC25Button", kDaliLevelArcs[0]},
                           Level{&LampEditAPC50Button, "LampEditAPC50Button", kDaliLevelArcs[1]},
                           Level{&LampEditAPC75Button, "LampEditAPC75Button", kDaliLevelArcs[2]},
                           Level{&LampEditAPCMAXButton, "LampEditAPCMAXButton", kDaliLevelMax}}) {
        toolButton(*l.button, l.name);
        QToolButton* b = *l.button;
        // The tag is the one place where a button's level is kept: the click handler sends it, and
        // SetTexts derives the tooltip and the percent captions from it.
        SetControlTag(b, l.tag);
        connect(b, &QToolButton::clicked, this, [this, b] { LampEditAPCXButtonClick(ControlTag(b)); });
        levelButtons_.push_back(b);
    }
    tools->addStretch(1);
    toolButton(LampEditToolButton, "LampEditToolButton");
    // A click opens the menu at once; the button has no action of its own.
    LampEditToolButton->setPopupMode(QToolButton::InstantPopup);
    panel->addLayout(tools);

    LampEditStateGrid = new QTableWidget(LampEditStatePanel);
    LampEditStateGrid->setObjectName("LampEditStateGrid");
    LampEditStateGrid->setColumnCount(3);
    LampEditStateGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LampEditStateGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    LampEditStateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LampEditStateGrid->verticalHeader()->hide();
    LampEditStateGrid->horizontalHeader()->setStretchLastSection(true);
    LampEditStateGrid->setColumnWidth(0, kParamWidth);
    LampEditStateGrid->setColumnWidth(1, kValueWidth);
    connect(LampEditStateGrid, &QTableWidget::currentCellChanged, this, [this](int row) { LampEditStateGridSelectCell(row); });
    // The row is selected explicitly first, so that buttons_ belongs to the clicked row before
    // LampValueCommand reads it.
    connect(LampEditStateGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        LampEditStateGridSelectCell(row);
        LampValueCommand(TDaliValueSender::DblClick);
    });
    panel->addWidget(LampEditStateGrid, 1);

    // Query, Store and Read all on one row, the presets on a row of their own: their captions
    // ("68.2 / 94.5 (lin)") need the room, which one row shared with the others cut short.
    auto* buttons = new QHBoxLayout;
    auto* presets = new QHBoxLayout;
    // Buttons made here start hidden, since it depends on the current row which of them apply.
    // Auto-default is off so that Enter in a surrounding dialog does not press one and send a
    // command.
    const auto pushButton = [this](QHBoxLayout* row, QPushButton*& b, const QString& name) {
        b = new QPushButton(LampEditStatePanel);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->hide();
        row->addWidget(b);
    };
    pushButton(buttons, LampEditUniButton0Query, "LampEditUniButton0Query");
    connect(LampEditUniButton0Query, &QPushButton::clicked, this, [this] { LampValueCommand(TDaliValueSender::Query); });
    pushButton(buttons, LampEditUniButton1Store, "LampEditUniButton1Store");
    connect(LampEditUniButton1Store, &QPushButton::clicked, this, [this] { LampValueCommand(TDaliValueSender::Store); });
    for (size_t i = 0; i < LampEditUniButtonPresets.size(); ++i) {
        // Numbers 0 and 1 are taken by Query and Store, so preset 0 is named LampEditUniButton2.
        // The handler gets the index from 0, as used in the presets array.
        pushButton(presets, LampEditUniButtonPresets[i], QStringLiteral("LampEditUniButton%1").arg(i + 2));
        const auto preset = static_cast<int32_t>(i);
        connect(LampEditUniButtonPresets[i], &QPushButton::clicked, this,
                [this, preset] { LampValueCommand(TDaliValueSender::Preset, preset); });
    }
    presets->addStretch(1);
    buttons->addStretch(1);
    pushButton(buttons, LampEditReadStateButton, "LampEditReadStateButton");
    // Read all does not depend on the row, so the hiding done by the helper is undone here;
    // ShowButtons never touches its visibility.
    LampEditReadStateButton->show();
    connect(LampEditReadStateButton, &QPushButton::clicked, this, &TDaliLampPage::LampEditReadStateButtonClick);
    panel->addLayout(buttons);
    panel->addLayout(presets);
}

// Actions are created without text and named by SetTexts. The handlers go through the same methods
// as the buttons of the panel, so the checks there cover the menu as well.
void TDaliLampPage::BuildToolMenu() {
    LampEditToolPopupMenu = new QMenu(this);
    LampEditToolPopupMenu->setObjectName("LampEditToolPopupMenu");
    LampEditToolButton->setMenu(LampEditToolPopupMenu);
    connect(LampEditToolPopupMenu, &QMenu::aboutToShow, this, &TDaliLampPage::LampEditToolPopupMenuPopup);
    LampEditSavePersistPMNU = LampEditToolPopupMenu->addAction(QString());
    LampEditSavePersistPMNU->setObjectName("LampEditSavePersistPMNU");
    LampEditSavePersistPMNU->setData(kDaliLevelSavePersist);
    connect(LampEditSavePersistPMNU, &QAction::triggered, this, [this] { LampEditAPCXButtonClick(kDaliLevelSavePersist); });
    LampEditResetPMNU = LampEditToolPopupMenu->addAction(QString());
    LampEditResetPMNU->setObjectName("LampEditResetPMNU");
    connect(LampEditResetPMNU, &QAction::triggered, this, &TDaliLampPage::LampEditResetPMNUClick);
    LampEditSetCurvePMNU = LampEditToolPopupMenu->addMenu(QString());
    LampEditSetCurvePMNU->setObjectName("LampEditSetCurvePMNU");
    // A submenu and the action that stands for it in the parent menu are two objects. Both get the
    // name; the action is the one that is shown or hidden when the menu opens.
    LampEditSetCurvePMNU->menuAction()->setObjectName("LampEditSetCurvePMNU");
    LampEditSetCurveLogPMNU = LampEditSetCurvePMNU->addAction(QString());
    LampEditSetCurveLogPMNU->setObjectName("LampEditSetCurveLogPMNU");
    connect(LampEditSetCurveLogPMNU, &QAction::triggered, this, [this] { LampValueCommand(TDaliValueSender::CurveLog); });
    LampEditSetCurveLinPMNU = LampEditSetCurvePMNU->addAction(QString());
    LampEditSetCurveLinPMNU->setObjectName("LampEditSetCurveLinPMNU");
    connect(LampEditSetCurveLinPMNU, &QAction::triggered, this, [this] { LampValueCommand(TDaliValueSender::CurveLin); });
    LampEditSetColorPMNU = LampEditToolPopupMenu->addMenu(QString());
    LampEditSetColorPMNU->setObjectName("LampEditSetColorPMNU");
    LampEditSetColorPMNU->menuAction()->setObjectName("LampEditSetColorPMNU");
    for (int32_t mirek : kDaliColourMireks) {
        QAction* item = LampEditSetColorPMNU->addAction(QString());
        item->setObjectName(QStringLiteral("LampEditSetColor%1PMNU").arg(mirek));
        // SetTexts reads the mirek value back from here to build the caption, so the menu can be
        // translated again without the list of colours.
        item->setData(mirek);
        connect(item, &QAction::triggered, this, [this, mirek] { LampEditSetColorPMNUClick(mirek); });
    }
}

void TDaliLampPage::SetTexts(const LanguageDocument* lng) {
    // The document is kept by pointer because the tree root, the value prompt and the messages
    // look up their texts later. It must stay alive until SetTexts is called with another one.
    lng_ = lng;
    LampEditStateGroup->setTitle(Q(LngText(lng, "DALIConfig/LampTree")));
    LampEditStateGrid->setHorizontalHeaderLabels({Q(LngText(lng, "DALIConfig/LampParamCol")),
                                                  Q(LngText(lng, "DALIConfig/LampValueCol")),
                                                  Q(LngText(lng, "DALIConfig/LampDescCol"))});
    LampEditUniButton0Query->setText(Q(LngText(lng, "DALIConfig/LampQueryBtn")));
    LampEditUniButton1Store->setText(Q(LngText(lng, "DALIConfig/LampStoreBtn")));
    LampEditReadStateButton->setText(Q(LngText(lng, "DALIConfig/LampReadAllBtn")));
    LampEditReadAllToolButton->setText(Q(LngText(lng, "DALIConfig/LampReadAllBtn")));
    LampEditAPCOFFButton->setText(Q(LngText(lng, "DALIConfig/LampOffBtn")));
    LampEditAPCMinButton->setText(Q(LngText(lng, "DALIConfig/LevelMinBtn")));
    LampEditAPCMAXButton->setText(Q(LngText(lng, "DALIConfig/LevelMaxBtn")));
    // The percentage is worked out from the level in the tag, in whole numbers and rounded down: a
    // level of 128 reads 128 * 100 / 256 = 50 %.
    for (QToolButton* b : {LampEditAPC25Button, LampEditAPC50Button, LampEditAPC75Button})
        b->setText(QStringLiteral("%1 %").arg(ControlTag(b) * 100 / 256));
    // The hints name the DALI command each button sends.
    for (QToolButton* b : levelButtons_) {
        std::string frame;
        DaliCmdToText(frame, 0, static_cast<uint32_t>(ControlTag(b)), false, false, true);
        b->setToolTip(Q(frame));
    }
    LampEditToolButton->setText(Q(LngText(lng, "DALIConfig/LampToolsBtn")));
    LampEditSavePersistPMNU->setText(Q(LngText(lng, "DALIConfig/SSavePersistVar")));
    LampEditResetPMNU->setText(Q(LngText(lng, "DALIConfig/SReset")));
    LampEditSetCurvePMNU->setTitle(Q(LngText(lng, "DALIConfig/SwitchDC")));
    LampEditSetCurveLogPMNU->setText(Q(LngText(lng, "DALIConfig/SwitchDClog")));
    LampEditSetCurveLinPMNU->setText(Q(LngText(lng, "DALIConfig/SwitchDClin")));
    LampEditSetColorPMNU->setTitle(Q(LngText(lng, "DALIConfig/ChangeColor")));
    for (QAction* item : LampEditSetColorPMNU->actions()) item->setText(Q(ColourCaption(lng, item->data().toInt())));
}

// Only stores the engine and the online state; the tree, grid and buttons follow with the next
// UpdateLampTree. Without an engine CanSend is false, so the command handlers do nothing.
void TDaliLampPage::Attach(TDALISEARCH* engine, bool online) {
    engine_ = engine;
    online_ = online;
    if (!engine_) {
        LampEditToolPopupMenu->hide();
        // A selection made under the previous engine must not address the next one: commands stay
        // off until a node is selected again.
        selected_ = -1;
    }
}

// Brings the children of one item in line with the node list while reusing existing items, so that
// the current item and the scroll position survive a refresh. Example: children 1, 3, 5 and wanted
// 1, 5, 7. Item 1 stays, 5 is moved up to place 1, 7 is new at place 2, and the 3 pushed behind
// them is deleted at the end.
void TDaliLampPage::SyncChildren(QTreeWidgetItem* parent, const std::vector<TDaliTreeNode>& nodes) {
    const int32_t parentData = NodeData(parent);
    std::vector<const TDaliTreeNode*> wanted;
    for (const TDaliTreeNode& n : nodes)
        if (n.parent == parentData) wanted.push_back(&n);
    // Children before index i are final and in the wanted order. The search therefore starts at i,
    // and what is left from i on after the loop is no longer wanted.
    int i = 0;
    for (const TDaliTreeNode* w : wanted) {
        // A node that still fits is kept (and moved up to its place); a missing one is added.
        int found = -1;
        for (int k = i; k < parent->childCount() && found < 0; ++k)
            if (NodeData(parent->child(k)) == w->data) found = k;
        QTreeWidgetItem* item = nullptr;
        if (found == i) {
            item = parent->child(i);
        } else if (found > i) {
            item = parent->takeChild(found);
            parent->insertChild(i, item);
        } else {
            item = new QTreeWidgetItem;
            item->setData(0, kDataRole, w->data);
            parent->insertChild(i, item);
        }
        // Writing only a changed text spares the tree needless updates, as this runs for every
        // node on each refresh.
        if (item->text(0) != Q(w->text)) item->setText(0, Q(w->text));
        item->setIcon(0, TreeIcon(w->image));
        item->setData(0, Qt::UserRole + 1, w->image);
        ++i;
    }
    while (parent->childCount() > i) delete parent->takeChild(i);
    // Runs after the surplus items are gone, so it visits wanted children only. New items start
    // collapsed and are opened here once they have children of their own.
    for (int k = 0; k < parent->childCount(); ++k) {
        QTreeWidgetItem* child = parent->child(k);
        // The mask accepts the odd values 0x81 to 0x9F, the group addresses: 0x85 & 0xE1 is 0x81,
        // while lamp 0x05 gives 0x01. Lamps therefore end the recursion.
        if ((NodeData(child) & 0xE1) == 0x81) SyncChildren(child, nodes);
        if (child->childCount() > 0 && !child->isExpanded()) child->setExpanded(true);
    }
}

// Can be called as often as the engine's data changes. The first entry of the node list must be
// the interface, as it supplies the caption and picture of the root.
void TDaliLampPage::UpdateLampTree() {
    if (!engine_) return;
    const std::vector<TDaliTreeNode> nodes = DaliLampTreeNodes(*engine_, LngText(lng_, "DALIConfig/LampTreeInterface"));
    {
        // Blocked so that moving and deleting items does not run SelectLampNode on a half-built
        // tree. The scope ends before the explicit call below, which makes up for the signals held
        // back.
        const QSignalBlocker block(LampEditTree);
        QTreeWidgetItem* root = LampEditTree->topLevelItemCount() == 1 ? LampEditTree->topLevelItem(0) : nullptr;
        // The root is kept when it already stands for the interface; clearing the tree each time
        // would lose the user's selection.
        if (!root || NodeData(root) != kDaliPageBroadcast) {
            LampEditTree->clear();
            root = new QTreeWidgetItem(LampEditTree);
            // Has to be set before SyncChildren, which picks the nodes whose parent equals this
            // value.
            root->setData(0, kDataRole, kDaliPageBroadcast);
        }
        root->setText(0, Q(nodes.front().text));
        root->setIcon(0, TreeIcon(nodes.front().image));
        root->setData(0, Qt::UserRole + 1, nodes.front().image);
        SyncChildren(root, nodes);
        root->setExpanded(true);
        if (!LampEditTree->currentItem()) LampEditTree->setCurrentItem(root);
    }
    // Called even if the current item is the same as before, because the grid, the colour and the
    // buttons may be out of date with the engine.
    SelectLampNode(NodeData(LampEditTree->currentItem()));
}

// An address that has no page is ignored and the previous selection stays. selected_ has to be set
// before the grid is filled, since the fill and the buttons read it from there.
void TDaliLampPage::SelectLampNode(int32_t data) {
    if (!DaliLampPageAddr(data)) return;
    selected_ = data;
    SetControlTag(LampEditStateGroup, data);
    QPalette p = LampEditStatePanel->palette();
    const int32_t channel = engine_ ? engine_->DaliACMB2->GetLocalIDbyAddr(data, false, true) : -1;
    // The fallback comes from the palette of the page and not from that of the panel, which may
    // still carry the tint of the node shown before.
    p.setColor(QPalette::Window, channel >= 0 ? DaliChannelColor(TDALIAC::GrGetDimmChColor(channel), palette())
                                              : palette().color(QPalette::Window));
    LampEditStatePanel->setPalette(p);
    // Stands in when no node of the tree has this address: two upper-case hex digits, so 5 becomes
    // "05" and 139 becomes "8B". Otherwise the first match in tree order supplies the caption.
    QString caption = QStringLiteral("%1").arg(data, 2, 16, QLatin1Char('0')).toUpper();
    for (QTreeWidgetItemIterator it(LampEditTree); *it; ++it) {
        if (NodeData(*it) == data) {
            caption = (*it)->text(0);
            break;
        }
    }
    LampEditStateGroup->setTitle(caption);
    FillLampStateGrid();
    LampEditStateGridSelectCell(LampEditStateGrid->currentRow());
}

// Asked twice on purpose: to enable the controls, and again in each command handler, because the
// engine's state can change between the last refresh and the click. As the engine is tested first,
// the handlers may dereference it once this returns true.
bool TDaliLampPage::CanSend() const { return engine_ && online_ && engine_->AState <= 1 && selected_ >= 0; }

// Returns 0 when the grid has no current row, which LampEditStateGridSelectCell also treats as no
// parameter.
int32_t TDaliLampPage::CurrentRowCode() const {
    const QTableWidgetItem* item = LampEditStateGrid->item(LampEditStateGrid->currentRow(), 0);
    return item ? item->data(kDataRole).toInt() : 0;
}

// Refills the grid in place and keeps the user on the same parameter. The position is remembered
// by row code and not by row number, because the set of rows can change as more becomes known
// about the lamp.
void TDaliLampPage::FillLampStateGrid() {
    const TDaliLampGrid grid = engine_ ? DaliLampStateGrid(*engine_, selected_) : TDaliLampGrid{};
    const bool send = CanSend();
    LampEditReadAllToolButton->setEnabled(grid.readAll && send);
    LampEditReadStateButton->setEnabled(grid.readAll && send);
    for (QToolButton* b : levelButtons_) b->setEnabled(send);
    LampEditToolButton->setEnabled(send);
    curveItems_ = grid.curveItems;
    // Changing rows would otherwise fire currentCellChanged in the middle of the fill, with codes
    // that are not yet written. As the signal is held back, the buttons are updated directly at
    // the end.
    const QSignalBlocker block(LampEditStateGrid);
    // Must be read before the row count changes, which can remove the current row.
    const int keep = CurrentRowCode();
    const int rows = static_cast<int>(grid.rows.size());
    // The grid grows by ten rows at a time and is cut to the rows used.
    if (LampEditStateGrid->rowCount() < rows) LampEditStateGrid->setRowCount(((rows + kGridGrowth - 1) / kGridGrowth) * kGridGrowth);
    // With 20 rows in the grid and 23 needed, the count first goes to 30 and is then cut back to
    // 23.
    LampEditStateGrid->setRowCount(rows);
    int current = -1;
    for (int r = 0; r < rows; ++r) {
        const TDaliLampRow& row = grid.rows[static_cast<size_t>(r)];
        const std::array<std::string, 3> cells = {row.name, row.value, row.desc};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = LampEditStateGrid->item(r, c);
            // The grid takes ownership of the new item; later fills find it and only change its
            // contents.
            if (!item) LampEditStateGrid->setItem(r, c, item = new QTableWidgetItem);
            const QString text = Q(cells[static_cast<size_t>(c)]);
            if (item->text() != text) item->setText(text);
            if (c == 0) item->setData(kDataRole, row.code);
            if (c == 2) item->setToolTip(text);
        }
        if (row.code == keep) current = r;
    }
    if (current >= 0 && LampEditStateGrid->currentRow() != current) LampEditStateGrid->setCurrentCell(current, 0);
    else if (current < 0 && rows > 0) LampEditStateGrid->setCurrentCell(0, 0);
    // The buttons follow what the record knows now (the device type read makes more rows decodable).
    ShowButtons(engine_ ? DaliLampRowButtons(*engine_, selected_, CurrentRowCode()) : TDaliLampButtons{});
}

// Row -1 or a row without a code yields an empty button set, so no command of the previous row
// remains on offer.
void TDaliLampPage::LampEditStateGridSelectCell(int row) {
    const QTableWidgetItem* item = row >= 0 ? LampEditStateGrid->item(row, 0) : nullptr;
    const int32_t code = item ? item->data(kDataRole).toInt() : 0;
    ShowButtons(engine_ && code > 0 ? DaliLampRowButtons(*engine_, selected_, code) : TDaliLampButtons{});
}

// A negative tag means that the current row does not offer the button. The set is also kept in
// buttons_, which LampValueCommand passes on, so what is sent matches what is shown.
void TDaliLampPage::ShowButtons(const TDaliLampButtons& buttons) {
    buttons_ = buttons;
    const bool send = CanSend();
    LampEditUniButton0Query->setVisible(buttons.queryTag >= 0);
    SetControlTag(LampEditUniButton0Query, buttons.queryTag);
    LampEditUniButton1Store->setVisible(buttons.storeTag >= 0);
    SetControlTag(LampEditUniButton1Store, buttons.storeTag);
    for (size_t i = 0; i < LampEditUniButtonPresets.size(); ++i) {
        QPushButton* b = LampEditUniButtonPresets[i];
        const TDaliPresetButton& p = buttons.presets[i];
        b->setVisible(p.tag >= 0);
        SetControlTag(b, p.tag);
        if (b->text() != Q(p.caption)) {
            b->setText(Q(p.caption));
            // Never narrower than its caption: the page grows instead of cutting it.
            b->setMinimumWidth(b->sizeHint().width());
        }
    }
    for (QPushButton* b : {LampEditUniButton0Query, LampEditUniButton1Store, LampEditUniButtonPresets[0],
                           LampEditUniButtonPresets[1], LampEditUniButtonPresets[2], LampEditUniButtonPresets[3]})
        b->setEnabled(send);
}

// Common path of the query, store, preset and curve commands and of the double click. The
// parameter comes from the current grid row, the tags from buttons_, so both must belong to the
// same row when this is called.
void TDaliLampPage::LampValueCommand(TDaliValueSender sender, int32_t preset) {
    if (!CanSend()) return;
    const int32_t code = CurrentRowCode();
    // Handed over as a callback so that the core can ask for a value, with its own title and its
    // own check of the input, without knowing about the dialog.
    const TDaliValueInput input = [this](const std::string& title, const TDaliValueTake& take) {
        return AskTypedValue(this, Q(title), Q(LngText(lng_, "DALIConfig/InputNewValue")), QString(), take);
    };
    const TDaliValueResult result = DaliLampValueCommand(*engine_, selected_, sender, buttons_, preset, code, input);
    if (result == TDaliValueResult::Started) AfterCommand(true);
    else SayWhyNothing(result);
}

// Only an empty group is explained to the user; every other result returns without a message.
void TDaliLampPage::SayWhyNothing(TDaliValueResult result) {
    const char* key = nullptr;
    switch (result) {
    case TDaliValueResult::EmptyGroup: key = "DALIConfig/GroupWithoutLamps"; break;
    default: return;
    }
    Ctx().messagePort().ShowMessage(
        MessageRequestFromFlags(LngText(lng_, key), window()->windowTitle().toStdString(), MB_OK | MB_ICONWARNING));
}

void TDaliLampPage::LampEditReadStateButtonClick() {
    if (CanSend() && DaliLampReadAll(*engine_, selected_)) AfterCommand(true);
}

// Serves the level buttons as well as the menu item that saves the persistent variables, told
// apart by the tag alone. The lists are not refreshed afterwards, only OnAction is called.
void TDaliLampPage::LampEditAPCXButtonClick(int32_t tag) {
    if (CanSend() && DaliLampLevelCommand(*engine_, selected_, tag)) AfterCommand(false);
}

void TDaliLampPage::LampEditResetPMNUClick() {
    if (CanSend() && DaliLampResetCommand(*engine_, selected_)) AfterCommand(true);
}

void TDaliLampPage::LampEditSetColorPMNUClick(int32_t mirek) {
    if (CanSend() && DaliLampColourCommand(*engine_, selected_, mirek)) AfterCommand(false);
}

// Runs just before the menu opens, so its items reflect the state at that moment and not that of
// the last refresh. The curve submenu depends on curveItems_, which the last fill of the grid left
// behind.
void TDaliLampPage::LampEditToolPopupMenuPopup() {
    const bool send = CanSend();
    LampEditSavePersistPMNU->setEnabled(send);
    LampEditResetPMNU->setEnabled(send);
    LampEditSetCurvePMNU->menuAction()->setVisible(curveItems_);
    LampEditSetCurvePMNU->setEnabled(send);
    // Hiding the action takes the whole submenu out of the menu. The engine is tested first
    // because the service can only be asked for when one is attached.
    LampEditSetColorPMNU->menuAction()->setVisible(engine_ && engine_->RCAvailable(kColourMacroService));
    LampEditSetColorPMNU->setEnabled(send);
}

// The lists are refreshed before OnAction runs, so the owner's action handler finds them up to
// date. Both callbacks are optional.
void TDaliLampPage::AfterCommand(bool refreshLists) {
    if (refreshLists && OnRefreshLists) OnRefreshLists();
    if (OnAction) OnAction();
}

void TDaliLampPage::TreeContextMenu(const QPoint& pos) {
    const QTreeWidgetItem* item = LampEditTree->itemAt(pos);
    const int32_t data = NodeData(item);
    // The position refers to the viewport of the tree and not to its frame, so it has to be mapped
    // through the viewport.
    const QPoint at = LampEditTree->viewport()->mapToGlobal(pos);
    // Odd values up to 127 are lamps 0..63: 11 >> 1 is lamp 5. Odd values from 0x81 to 0x9F are
    // groups 0..15: 0x8B >> 1 is 0x45, and the mask leaves group 5. A click on empty space gives
    // -1 and opens no menu.
    if (data >= 1 && data <= 127 && (data & 1)) {
        if (OnLampMenu) OnLampMenu(data >> 1, at);
    } else if (data >= 0x81 && data <= 0x9F && (data & 1)) {
        if (OnGroupMenu) OnGroupMenu((data >> 1) & 0x0F, at);
    }
}
