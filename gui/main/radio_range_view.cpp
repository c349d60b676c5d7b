/*
 * Draws the radio range page: five slots, each a group box with its readings for the other four,
 * and for developers a picture of the same data. The shared state is the TRadioRange; clicks and
 * drops on a group are passed to it, and the group does not redraw itself. Drawing runs through
 * ViewUpdate, which first updates the range, then sets the scan controls and the legend, then the
 * groups, and last the picture if the graph is on. The range's OnChanged callback and the dBm and
 * graph boxes lead into it.
 */
#include "gui/main/radio_range_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/retranslator_value.h"
#include "core/model/rssi_texts.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/radio_range.h"
#include "core/workspace/radio_range_rules.h"
#include "gui/app/device_location.h"
#include "gui/common/bgr_color.h"
#include "gui/common/multi_line.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/radio_range_symbols.h"

namespace {

// The type only gives the drag some mime data; its payload stays empty, and DragDecision knows a
// dragged slot by the event's source widget.
constexpr const char* kSlotDragMime = "application/x-vorna-range-slot";
constexpr uint32_t kDbgGraph = 0x80;
constexpr uint32_t kDbgFunctions = 0x01;
// Legend colours: green, teal, olive, red (BGR).
constexpr std::array<uint32_t, 4> kLegendColours{0x008000, 0x808000, 0x008080, 0x0000FF};
// The picture: its size, the slots' symbol places and their texts' places beside them.
constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 330;
constexpr std::array<QPoint, 5> kSymbolPlaces{QPoint(50, 50), QPoint(150, 50), QPoint(250, 150), QPoint(150, 250),
                                              QPoint(50, 270)};
constexpr std::array<QPoint, 5> kSymbolTextPlaces{QPoint(-10, -10), QPoint(50, 20), QPoint(50, 20), QPoint(50, 20),
                                                  QPoint(50, 40)};
constexpr uint32_t kAllLayers = 0xFFFF;
constexpr int kLineLayer = 3;
constexpr uint32_t kInfoBackground = 0xE1FFFF;  // BGR of the hint colour

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// The mask keeps the low 24 bits, so the text has six digits for any ID: 0x1A2B gives 001A2B, and
// -1 gives FFFFFF.
std::string Hex6(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(id) & 0xFFFFFFu);
    return text;
}

// Colours are BGR, so 0x0000FF is red. A plain label does not paint its window colour by itself,
// so autoFillBackground must be on for the colour to show.
void SetBackground(QWidget& w, uint32_t bgr) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, BgrToQColor(bgr));
    // Light text on the dark colours.
    p.setColor(QPalette::WindowText, bgr == 0x0000FF || bgr == 0x008000 || bgr == 0x000000 ? Qt::white : Qt::black);
    w.setPalette(p);
    w.setAutoFillBackground(true);
}

// The text a slot's symbol and name label show.
std::string SlotName(const TDosahSlot& s, int slot) {
    if (s.Prvek) return s.Prvek->Nazev(-1, true, false, true);
    if (slot == 0) return LngText(nullptr, "RFRange/RFInterface");
    return "[ID: " + Hex6(s.ID) + "]";
}

}  // namespace

// ---- one slot ---------------------------------------------------------------------------

TDosahGroup::TDosahGroup(int slot, TMainWindowCore& core, TRadioRange& range, QWidget* parent)
    : QGroupBox(parent), slot_(slot), core_(core), range_(range) {
    // Slot 0 gets neither drops nor a delete or add button, so deleteButton_ and addButton_ stay
    // null there and Update tests them before use.
    setObjectName(QString("DosahDevice%1Group").arg(slot));
    setAcceptDrops(slot > 0);
    setMinimumWidth(230);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    if (slot > 0) {
        deleteButton_ = new QPushButton("X", this);
        deleteButton_->setObjectName(QString("DosahRF%1DelBtn").arg(slot));
        deleteButton_->setFixedSize(22, 20);
        deleteButton_->setToolTip(Lng("RFRange/DeleteDeviceBtnHint"));
        auto* top = new QHBoxLayout;
        top->addStretch(1);
        top->addWidget(deleteButton_);
        outer->addLayout(top);
        connect(deleteButton_, &QPushButton::clicked, this, [this] { range_.DosahRF1DelBtnClick(slot_); });
    }
    // Everything that needs a device sits in inner_, so that Update can hide it in one call for an
    // empty slot. The add button stays outside, in the outer layout, because it is wanted exactly
    // then.
    inner_ = new QWidget(this);
    outer->addWidget(inner_);
    auto* grid = new QGridLayout(inner_);
    grid->setContentsMargins(0, 0, 0, 0);
    nameLabel_ = new QLabel(inner_);
    QFont big = nameLabel_->font();
    big.setPointSize(11);
    nameLabel_->setFont(big);
    nameLabel_->setWordWrap(true);
    grid->addWidget(nameLabel_, 0, 0, 1, 5);
    idCaption_ = new QLabel("ID:", inner_);
    idLabel_ = new QLabel(inner_);
    retrCaption_ = new QLabel("RT:", inner_);
    retrLabel_ = new QLabel(inner_);
    grid->addWidget(idCaption_, 1, 0);
    grid->addWidget(idLabel_, 1, 1, 1, 4);
    grid->addWidget(retrCaption_, 2, 0);
    grid->addWidget(retrLabel_, 2, 1, 1, 4);
    for (int k = 0; k < 4; ++k) {
        numberLabels_[static_cast<size_t>(k)] = new QLabel(inner_);
        valueLabels_[static_cast<size_t>(k)] = new QLabel(inner_);
        grid->addWidget(numberLabels_[static_cast<size_t>(k)], 3 + k, 0);
        grid->addWidget(valueLabels_[static_cast<size_t>(k)], 3 + k, 1, 1, 4);
    }
    auto* panelRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // All five panels are made, the slot's own included, so that a panel's index is the
        // neighbour's slot number; Update hides the own one.
        auto* panel = new QLabel(QString::number(i), inner_);
        panel->setObjectName(QString("DosahRF%1Panel%2").arg(slot).arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedSize(28, 20);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->installEventFilter(this);
        panels_[static_cast<size_t>(i)] = panel;
        panelRow->addWidget(panel);
    }
    panelRow->addStretch(1);
    grid->addLayout(panelRow, 7, 0, 1, 5);
    if (slot > 0) {
        addButton_ = new QPushButton(this);
        addButton_->setObjectName(QString("DosahRF%1AddBtn").arg(slot));
        outer->addWidget(addButton_);
        connect(addButton_, &QPushButton::clicked, this, [this] { range_.DosahRFxAddBtnClick(slot_); });
    }
    outer->addStretch(1);
}

void TDosahGroup::Update(bool withDbm) {
    const auto& data = range_.DosahData;
    const TDosahSlot& s = data[static_cast<size_t>(slot_)];
    std::array<int32_t, 5> ids{};
    for (int i = 0; i < 5; ++i) ids[static_cast<size_t>(i)] = data[static_cast<size_t>(i)].ID;
    if (addButton_) {
        addButton_->setVisible(s.ID < 1);
        addButton_->setText(Lng("RFRange/SetDeviceBtn"));
        addButton_->setToolTip(Lng("RFRange/SetDeviceBtnHint"));
    }
    if (deleteButton_) deleteButton_->setVisible(s.ID >= 1);
    // An empty slot shows its title and, on slots 1 to 4, the add button. The labels keep their
    // old texts behind the hidden inner_ until the slot has a device again.
    if (s.ID < 1) {
        setTitle(QString::number(slot_) + " - " + Lng("RFRange/NoSetDevice"));
        inner_->hide();
        return;
    }
    // Slot 2 with ID 0x1A2B gives 2 - [ID: 001A2B]. The route needs an element, and Prvek is
    // tested first because a slot can have an ID without one.
    std::string caption = std::to_string(slot_) + " - [ID: " + Hex6(s.ID) + "]";
    if (s.Prvek && s.Prvek->RID.HasRoute(kRouteConnectedInterface))
        caption += " (Route:" + s.Prvek->GetRouteString(1) + ")";
    setTitle(Q(caption));
    inner_->show();
    const std::string name = SlotName(s, slot_);
    nameLabel_->setText(Q(name));
    nameLabel_->setToolTip(Q(name));
    idLabel_->setText(Q(Hex6(s.ID)));
    const std::string retr = s.Prvek ? RetrConfigToText(s.Prvek->GetRetrID(false, -1), true) : std::string();
    retrLabel_->setText(Q(retr));
    retrLabel_->setVisible(!retr.empty());
    retrCaption_->setVisible(!retr.empty());

    const std::array<bool, 5> listed = DosahListedNeighbours(ids, s.ShowLine, slot_);
    // Why the scan cannot reach a slot's device, for each pair with it.
    std::array<std::string, 5> routeNotes;
    for (int i = 0; i < 5; ++i) routeNotes[static_cast<size_t>(i)] = DosahRouteNote(i, range_.MissingRepeaters(i));
    // Joins the own slot's note and the neighbour's, with a carriage return between them only if
    // both have text; with an empty own note just the neighbour's remains.
    const auto routeNote = [&](int i) {
        std::string note = routeNotes[static_cast<size_t>(slot_)];
        const std::string& other = routeNotes[static_cast<size_t>(i)];
        if (!other.empty()) note += (note.empty() ? "" : "\r") + other;
        return note;
    };
    // k counts the table rows, i the slots. For slot 2 the slots 0, 1, 3, 4 get the rows 0, 1, 2,
    // 3, whether listed or not. Skipping the own slot keeps k below 4, the size of the label
    // arrays.
    int k = 0;
    for (int i = 0; i < 5; ++i) {
        QLabel* panel = panels_[static_cast<size_t>(i)];
        if (i == slot_) {
            panel->hide();
            continue;
        }
        // g sets the panel's colour and the table's value; h goes only into the panel's hint.
        const int g = s.RssiTo[static_cast<size_t>(i)];
        const int h = s.RssiFrom[static_cast<size_t>(i)];
        const bool occupied = ids[static_cast<size_t>(i)] > 0;
        panel->setVisible(occupied);
        SetBackground(*panel, DosahRssiColour(g));
        panel->setToolTip(
            WrappedHint(DosahPanelHintWithReasons(slot_, i, g, h, withDbm, range_.ScanOf(slot_, i), routeNote(i))));
        QLabel* number = numberLabels_[static_cast<size_t>(k)];
        QLabel* value = valueLabels_[static_cast<size_t>(k)];
        const bool show = listed[static_cast<size_t>(i)];
        number->setVisible(show);
        value->setVisible(show);
        if (show) {
            number->setText(QString::number(i) + ":");
            value->setText(Q(DosahValueText(g, withDbm)));
            value->setToolTip(WrappedHint(DosahValueReason(g, range_.ScanOf(slot_, i), routeNote(i))));
            QPalette p = value->palette();
            p.setColor(QPalette::WindowText, BgrToQColor(DosahRssiColour(g)));
            value->setPalette(p);
        }
        ++k;
    }
}

// Tells the source by its widget type. A tree counts only if it shows the core's project tree and
// has a selected node; a group gives its slot number. Any other source, also the null one of a
// drag from another program, matches neither cast and is refused.
bool TDosahGroup::DragDecision(QObject* source, bool drop) {
    int sourceSlot = -1;
    bool accepted = false;
    if (auto* tree = qobject_cast<TDeviceTreeView*>(source)) {
        TDeviceTree* model = tree->Tree();
        const TTreeNode* node = model ? model->Selected() : nullptr;
        accepted = model == &core_.ProjectTree && node && range_.DosahDragAcceptTree(slot_, node->Data());
    } else if (auto* group = qobject_cast<TDosahGroup*>(source)) {
        sourceSlot = group->Slot();
        accepted = range_.DosahDragAcceptSlot(slot_, sourceSlot);
    }
    // Enter and move only ask, with drop false; the drop passes the same test again before the
    // range is changed. A sourceSlot of -1 tells the range that the device does not come from
    // another slot.
    if (accepted && drop) range_.DosahDragDrop(slot_, sourceSlot);
    return accepted;
}

void TDosahGroup::dragEnterEvent(QDragEnterEvent* event) {
    if (DragDecision(event->source(), false)) event->acceptProposedAction();
    else event->ignore();
}

void TDosahGroup::dragMoveEvent(QDragMoveEvent* event) {
    if (DragDecision(event->source(), false)) event->acceptProposedAction();
    else event->ignore();
}

void TDosahGroup::dropEvent(QDropEvent* event) {
    if (DragDecision(event->source(), true)) event->acceptProposedAction();
}

void TDosahGroup::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    pressPos_ = event->position().toPoint();
    QGroupBox::mousePressEvent(event);
}

void TDosahGroup::mouseMoveEvent(QMouseEvent* event) {
    // A drag needs a slot from 1 to 4 with a device, and a way of at least Qt's start distance,
    // counted as horizontal plus vertical pixels: with a distance of 10, 6 across and 4 down are
    // enough.
    if (pressed_ && slot_ > 0 && range_.SlotID(slot_) > 0 &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before exec, which returns only when the drag is over; the release that ends a
        // drag does not reach mouseReleaseEvent, so pressed_ would stay set.
        pressed_ = false;
        // The object given here is what the drop target gets as the event's source, so it must be
        // this group for DragDecision to find the slot.
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kSlotDragMime, {});
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return;
    }
    QGroupBox::mouseMoveEvent(event);
}

void TDosahGroup::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = false;
    if (event->button() == Qt::RightButton) range_.DosahDevice0GroupMouseUp(slot_);
    QGroupBox::mouseReleaseEvent(event);
}

bool TDosahGroup::eventFilter(QObject* watched, QEvent* event) {
    // QLabel has no click signal, so the panels' events are watched here. The type is tested
    // first, since the cast is valid only for mouse events. A left release on panel i goes to the
    // range as the pair of this slot and i and stops here.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 5; ++i)
            if (watched == panels_[static_cast<size_t>(i)]) {
                range_.DosahRF0Panel0Click(slot_, i);
                return true;
            }
    return QGroupBox::eventFilter(watched, event);
}

// ---- the page ---------------------------------------------------------------------------

TRadioRangeView::TRadioRangeView(TMainWindowCore& core, TRadioRange& range, QWidget* parent)
    : QWidget(parent), core_(core), range_(range) {
    // Builds the widgets without reading the slots. The captions of the scan button and the boxes,
    // the legend's texts and the groups' contents come with the first ViewUpdate, which the
    // constructor does not call.
    setObjectName("RadioRangeView");
    // Everything scrolls, so that the page never widens the window's middle part.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    auto* content = new QWidget(scroll_);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(content);
    top->setObjectName("DosahTopPanel");
    auto* topRow = new QHBoxLayout(top);
    offlineMemo_ = new QPlainTextEdit(top);
    offlineMemo_->setObjectName("DosahOfflineMemo");
    offlineMemo_->setReadOnly(true);
    offlineMemo_->setFixedHeight(44);
    offlineMemo_->setPlainText(Lng("RFRange/Offline"));
    scanButton_ = new QPushButton(top);
    scanButton_->setObjectName("DosahScanBtn");
    dbmBox_ = new QCheckBox(top);
    dbmBox_->setObjectName("DosahDBMBox");
    tabBox_ = new QRadioButton(top);
    tabBox_->setObjectName("DosahTabBox");
    // The two radio buttons share a parent, so Qt lets one be checked at a time. Either choice
    // therefore toggles grafBox_, and connecting its signal alone is enough.
    tabBox_->setChecked(true);
    grafBox_ = new QRadioButton(top);
    grafBox_->setObjectName("DosahGrafBox");
    topRow->addWidget(offlineMemo_, 1);
    topRow->addWidget(scanButton_);
    topRow->addWidget(dbmBox_);
    topRow->addWidget(tabBox_);
    topRow->addWidget(grafBox_);
    for (size_t i = 0; i < legend_.size(); ++i) {
        auto* label = new QLabel(top);
        label->setObjectName(QString("DosahLegend%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(90);
        label->setMargin(3);
        SetBackground(*label, kLegendColours[i]);
        legend_[i] = label;
        topRow->addWidget(label);
    }
    topRow->addStretch(0);
    contentLayout->addWidget(top);

    centre_ = new QWidget(content);
    centre_->setObjectName("DosahStredPanel");
    auto* groups = new QGridLayout(centre_);
    for (int i = 0; i < 5; ++i) {
        groups_[static_cast<size_t>(i)] = new TDosahGroup(i, core_, range_, centre_);
        // Slot 0 above, the four devices in a row under it.
        if (i == 0) groups->addWidget(groups_[0], 0, 0);
        else groups->addWidget(groups_[static_cast<size_t>(i)], 1, i - 1);
    }
    locationImage_ = new QLabel(centre_);
    locationImage_->setObjectName("DosahLocationImage");
    locationImage_->setFixedSize(kPictureWidth, kPictureHeight);
    locationImage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    locationImage_->installEventFilter(this);
    locationImage_->hide();
    groups->addWidget(locationImage_, 0, 1, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    groups->setRowStretch(2, 1);
    groups->setColumnStretch(4, 1);
    centre_->installEventFilter(this);
    contentLayout->addWidget(centre_, 1);
    scroll_->setWidget(content);
    layout->addWidget(scroll_, 1);

    connect(scanButton_, &QPushButton::clicked, this, [this] { range_.DosahScanBtnClick(); });
    connect(dbmBox_, &QCheckBox::toggled, this, [this] { ViewUpdate(); });
    connect(grafBox_, &QRadioButton::toggled, this, [this] { ViewUpdate(); });
    range_.OnChanged = [this] { ViewUpdate(); };
    DosahInit();
}

// OnChanged captures this page; left set, it would call ViewUpdate on a destroyed object.
TRadioRangeView::~TRadioRangeView() {
    // The range outlives the page.
    range_.OnChanged = nullptr;
}

void TRadioRangeView::DosahInit() {
    location_ = std::make_unique<TDeviceLocation>(locationImage_, kPictureWidth, kPictureHeight);
    for (int i = 0; i < kDosahSlots; ++i) {
        TDeviceLocEntity& symbol = symbols_[static_cast<size_t>(i)];
        symbol.Parent = location_.get();
        symbol.MoveTo(kSymbolPlaces[static_cast<size_t>(i)]);
        symbol.Bmp = DosahSymbolPicture(i);
        symbol.Text = "Device " + QString::number(i);
        symbolImages_[static_cast<size_t>(i)] = i;
        // With -1 noted as the drawn ID, GraphUpdate replaces the starting pictures as soon as a
        // slot's ID differs from it.
        symbolIds_[static_cast<size_t>(i)] = -1;
        // The picture gets the address of the array element, so the entities must outlive
        // location_. They do, being members declared before it and so destroyed after it.
        location_->AddEntite(&symbol);
        symbol.Visible = true;
    }
    for (int n = 0; n < kDosahSlots * kDosahSlots; ++n) {
        TDeviceLocEntity& line = lines_[static_cast<size_t>(n)];
        // Entry n is p x 5 + i. For n = 13 that is p = 2 and i = 3, the line from slot 3 to slot
        // 2; the opposite direction is n = 17, so each pair of slots has two lines.
        const int p = n / kDosahSlots;
        const int i = n % kDosahSlots;
        line.Parent = location_.get();
        line.Visible = false;
        line.LayerIndex = kLineLayer;
        line.EntityType = 1;
        line.CreateLine(kSymbolPlaces[static_cast<size_t>(i)], kSymbolPlaces[static_cast<size_t>(p)], 1, 50, clNone,
                        QString(), 5);
        // The picture holds the 20 lines between different slots.
        if (p != i) location_->AddEntite(&line);
    }
    location_->SetActiveLayer(0xFFFFF);
}

void TRadioRangeView::DosahSymbolsUpdate() {
    for (int i = 0; i < kDosahSlots; ++i) {
        const int32_t id = range_.DosahData[static_cast<size_t>(i)].ID;
        const int image = DosahSymbolImage(id);
        symbols_[static_cast<size_t>(i)].Bmp = DosahSymbolPicture(image);
        symbolImages_[static_cast<size_t>(i)] = image;
        symbolIds_[static_cast<size_t>(i)] = id;
    }
}

void TRadioRangeView::GraphUpdate(bool withDbm) {
    const auto& data = range_.DosahData;
    // A slot's device changed since its symbol was drawn (a drop, a delete, a reset).
    for (int i = 0; i < kDosahSlots; ++i)
        if (symbolIds_[static_cast<size_t>(i)] != data[static_cast<size_t>(i)].ID) {
            DosahSymbolsUpdate();
            break;
        }
    for (int p = 0; p < kDosahSlots; ++p) {
        const TDosahSlot& s = data[static_cast<size_t>(p)];
        TDeviceLocEntity& symbol = symbols_[static_cast<size_t>(p)];
        if (s.ID < 1) {
            symbol.Visible = false;
            // Hides the lines that end at this slot; those that start from it belong to the other
            // slots' rows and are hidden there, by the ID test below.
            for (int i = 0; i < kDosahSlots; ++i) lines_[static_cast<size_t>(p * kDosahSlots + i)].Visible = false;
            continue;
        }
        symbol.Visible = true;
        symbol.SetText(Q(SlotName(s, p)), kInfoBackground);
        symbol.TextPos = kSymbolTextPlaces[static_cast<size_t>(p)];
        symbol.TextCenter = -1;
        symbol.TextFont.setPointSize(8);
        for (int i = 0; i < kDosahSlots; ++i) {
            if (i == p) continue;
            TDeviceLocEntity& line = lines_[static_cast<size_t>(p * kDosahSlots + i)];
            if (data[static_cast<size_t>(i)].ID < 1) {
                line.Visible = false;
                continue;
            }
            const int g = s.RssiTo[static_cast<size_t>(i)];
            const uint32_t colour = DosahRssiColour(g);
            // Built again each time, because colour, width and text follow the reading. The ends
            // come from the symbols' current Position, not from kSymbolPlaces, so a line follows a
            // symbol that has moved.
            line.CreateLine(symbols_[static_cast<size_t>(i)].Position, symbol.Position, DosahLineWidth(g), 25, colour,
                            Q(RssiToText(g, withDbm, withDbm)), 80);
            // Only readings from -127 to -1 are drawn: -85 shows a line, while 0 and -128 show
            // none.
            line.Visible = g > -128 && g < 0;
            line.SetText(line.Text, colour);
            line.TextFont.setPointSize(12);
            // The value shows while the mouse is over the line.
            line.TextVisibleMode = 0;
        }
    }
    location_->SetActiveLayer(kAllLayers);
}

void TRadioRangeView::ViewUpdate() {
    // A call that comes back here while an update runs, through OnChanged or a box's signal,
    // returns at once and is dropped, not queued. Without this, a change reported during the
    // update would start another one inside it.
    if (updating_) return;
    updating_ = true;
    // First, since the scan state and the slots' data read below come from the range.
    range_.Update();
    scanButton_->setText(Lng("RFRange/RescanBtn"));
    scanButton_->setToolTip(Lng("RFRange/RescanBtnHint"));
    scanButton_->setEnabled(range_.ScanEnabled());
    scanButton_->setVisible(range_.ScanVisible());
    offlineMemo_->setVisible(!range_.ScanVisible());
    grafBox_->setText(Lng("RFRange/Graphic"));
    tabBox_->setText(Lng("RFRange/Table"));
    grafBox_->setVisible(DbgFcnTest(kDbgGraph));
    tabBox_->setVisible(DbgFcnTest(kDbgGraph));
    dbmBox_->setText(Lng("RFRange/ShowdBm"));
    dbmBox_->setVisible(DbgFcnTest(kDbgFunctions));
    const bool dbm = dbmBox_->isChecked();
    if (dbm) {
        legend_[0]->setText(">= -80 dBm");
        legend_[1]->setText("<  -80 dBm");
        legend_[2]->setText("<  -90 dBm");
    } else {
        legend_[0]->setText(Lng("RFRange/RssiGood"));
        legend_[1]->setText(Lng("RFRange/RssiNormal"));
        legend_[2]->setText(Lng("RFRange/RssiLow"));
    }
    legend_[3]->setText(Lng("RFRange/RssiNone"));
    for (TDosahGroup* group : groups_) group->Update(dbm);
    // The graph only for developers; the table stays the view of everybody else.
    const bool graph = grafBox_->isChecked() && DbgFcnTest(kDbgGraph);
    locationImage_->setVisible(graph);
    if (graph) GraphUpdate(dbm);
    updating_ = false;
}

bool TRadioRangeView::eventFilter(QObject* watched, QEvent* event) {
    // Without the debug function the double click is left to Qt; with it the range handles it and
    // the event ends here.
    if (watched == centre_ && event->type() == QEvent::MouseButtonDblClick && DbgFcnTest(kDbgFunctions)) {
        range_.DosahStredPanelDblClick();
        return true;
    }
    if (watched == locationImage_ && event->type() == QEvent::MouseButtonRelease) location_->SetActiveLayer(kAllLayers);
    return QWidget::eventFilter(watched, event);
}
