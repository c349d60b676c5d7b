/*
 * Draws one small shape for each DALI short address and reports clicks on them. The constructor
 * makes just the template mark, whose geometry sets the size and spacing of the whole grid.
 * UpdateAddrPanel creates the others on its first call, places them by their tag, and applies the
 * changes that the mark model reports for the engine. A mark's tag is its lamp index, which ties
 * position, look and click together.
 */
#include "gui/devices/dali/dali_address_panel.h"

#include <QMouseEvent>

#include "gui/common/bgr_color.h"
#include "gui/common/control_tags.h"
#include "gui/common/multi_line.h"
#include "gui/common/shape_widget.h"

namespace {
// The template mark: its place is also the gap between two marks.
constexpr int kMarkLeft = 3;
constexpr int kMarkTop = 3;
constexpr int kMarkWidth = 16;
constexpr int kMarkHeight = 14;
constexpr int kDefaultColumns = 10;

ShapeWidget::Kind KindOf(TDaliMarkShape shape) {
    return shape == TDaliMarkShape::Ellipse ? ShapeWidget::Kind::Ellipse : ShapeWidget::Kind::Rectangle;
}
}  // namespace

TDaliAddressPanel::TDaliAddressPanel(int32_t columns, QWidget* parent) : QWidget(parent) {
    setObjectName("SearchAddrUsedPanel");
    template_ = new ShapeWidget(this);
    template_->setObjectName("SearchAddrUsedShape0");
    template_->setGeometry(kMarkLeft, kMarkTop, kMarkWidth, kMarkHeight);
    template_->installEventFilter(this);
    SetControlTag(template_, 0);
    FitColumns(columns);
}

void TDaliAddressPanel::FitColumns(int32_t columns) {
    if (columns < 1) columns = kDefaultColumns;
    const QRect t = template_->geometry();
    // Rounded up so that a part-filled last row counts: 16 columns give (64 + 15) / 16 = 4 rows,
    // 10 columns give 73 / 10 = 7.
    const int rows = (kDaliAddressMarks + columns - 1) / columns;
    // The gap stands before each mark and once more after the last: 16 columns take 3 + (3 + 16) *
    // 16 = 307 pixels, 4 rows take 3 + (3 + 14) * 4 = 71.
    const QSize size(t.left() + (t.left() + t.width()) * columns, t.top() + (t.top() + t.height()) * rows);
    if (size != minimumSize() || size != maximumSize()) setFixedSize(size);
}

ShapeWidget* TDaliAddressPanel::Mark(int32_t index) const {
    for (QObject* child : children()) {
        auto* mark = qobject_cast<ShapeWidget*>(child);
        if (mark && ControlTag(mark) == index) return mark;
    }
    return nullptr;
}

void TDaliAddressPanel::CreateMarks() {
    const QRect t = template_->geometry();
    // Starts at 1 because the template already is mark 0. The new marks get no position here and
    // are not shown; UpdateAddrPanel does both.
    for (int32_t i = 1; i < kDaliAddressMarks; ++i) {
        auto* mark = new ShapeWidget(this);
        mark->setObjectName(QStringLiteral("SearchAddrUsedShape%1").arg(i));
        mark->resize(t.size());
        mark->setKind(template_->kind());
        mark->setPen(template_->pen());
        mark->installEventFilter(this);
        SetControlTag(mark, i);
    }
}

void TDaliAddressPanel::UpdateAddrPanel(const TDALISEARCH& engine, int32_t columns, TDaliPanelMode mode) {
    if (columns < 1) columns = kDefaultColumns;
    const QList<ShapeWidget*> shapes = findChildren<ShapeWidget*>(Qt::FindDirectChildrenOnly);
    // A single shape means that only the template exists.
    if (shapes.size() < 2) CreateMarks();
    FitColumns(columns);
    const std::array<uint32_t, kDaliAddressMarks> changes = marks_.Refresh(engine, mode);
    const QRect t = template_->geometry();
    for (ShapeWidget* mark : findChildren<ShapeWidget*>(Qt::FindDirectChildrenOnly)) {
        const int32_t i = ControlTag(mark);
        if (i < 0 || i >= kDaliAddressMarks) continue;
        // With 16 columns, lamp 17 falls in column 1 of row 1, at 3 + 19 = 22 from the left and 3
        // + 17 = 20 from the top.
        const QPoint at(t.left() + (t.left() + t.width()) * (i % columns), t.top() + (t.top() + t.height()) * (i / columns));
        if (mark->pos() != at) mark->move(at);
        // Asks about visibility relative to this panel, so marks in a dialog not yet on screen are
        // not shown again at every refresh.
        if (!mark->isVisibleTo(this)) mark->show();
        const uint32_t change = changes[static_cast<size_t>(i)];
        const TDaliMarkLook& look = marks_.Look(i);
        if (change & dmcBrush) mark->setBrush(BgrToQColor(look.brush));
        if (change & dmcPen) mark->setPen(QPen(BgrToQColor(look.pen), mark->pen().width()));
        if (change & dmcShape) mark->setKind(KindOf(look.shape));
        if (change & dmcHint) mark->setToolTip(MultiLine(look.hint));
    }
}

bool TDaliAddressPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mark = qobject_cast<ShapeWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the mark that was pressed even if the pointer has left it. The
        // test of the rectangle lets the user drag off a mark to cancel the click.
        if (mark && OnMarkClick && mark->rect().contains(mouse->position().toPoint())) OnMarkClick(ControlTag(mark), *mark);
    }
    return QWidget::eventFilter(watched, event);
}
