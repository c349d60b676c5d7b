#include "gui/main/device_grid_columns.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolTip>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/model/debug_log_timer.h"
#include "core/model/diag_counters.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/rssi_texts.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/grid_state_cells.h"
#include "core/workspace/main_window_core.h"
#include "gui/common/grid_columns.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/device_tree_view.h"

namespace {

constexpr int kImageStep = 12;
// Diagnostic counters: info grid refreshes, search grid refreshes, milliseconds of the last
// info grid refresh.
constexpr int kDiagInfoGridRefreshes = 5;
constexpr int kDiagSearchGridRefreshes = 8;
constexpr int kDiagInfoGridMs = 18;
// The heading icons of InfoGridImageList24x24: repeater, device group, signal strength.
constexpr int kIconRetr = 1;
constexpr int kIconDeviceGroup = 5;
constexpr int kIconRssi = 9;
constexpr int kIconSize = 16;
constexpr const char* kWidthKeeperName = "GridWidthKeeper";
constexpr int kSearchTreeColumnWidth = 170;

// What every row of one fill shares: the project's texts and the options of the state cells,
// taken once per fill instead of once per row.
struct TGridFill {
    TGridProjectTexts texts;
    TGridStateOptions options;
    bool fresh = false;
    void Take() {
        if (fresh) return;
        texts = GridProjectTextsNow();
        options = GridStateOptionsNow();
        fresh = true;
    }
};

QStringList ToQt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& t : texts) list.append(QString::fromStdString(t));
    return list;
}

TGridRow InfoRowOf(TMainWindowCore& core, TGridFill& fill, TTreeNode& node) {
    TEIOClass* data = node.Data();
    if (!data) return GridNoDataRow(TDeviceGridKind::Info);
    fill.Take();
    switch (GetEIOType(data)) {
    case eioElement: return InfoGridDeviceRow(*asTTOLKElement(data, false), fill.texts, fill.options);
    case eioObject:
        return InfoGridObjectRow(*asTTOLKObject(data, false, false), core.ProjectTreeSetup.DeviceBranch, fill.texts,
                                 fill.options);
    default: return TGridRow(kInfoGridColumns);
    }
}

TGridRow SearchRowOf(TGridFill& fill, TTreeNode& node) {
    TEIOClass* data = node.Data();
    if (!data) return GridNoDataRow(TDeviceGridKind::Search);
    fill.Take();
    switch (GetEIOType(data)) {
    case eioElement: return SearchGridDeviceRow(*asTTOLKElement(data, false), fill.options);
    case eioObject: return SearchGridObjectRow(*asTTOLKObject(data, false, false));
    default: return TGridRow(kSearchGridColumns);
    }
}

// A heading's hint shows as soon as the pointer comes over the heading, not after the usual
// pause; it changes only when the text under the pointer changes.
class THeaderHints final : public QObject {
public:
    explicit THeaderHints(QHeaderView& header) : QObject(&header), header_(header) {
        header.viewport()->setMouseTracking(true);
        header.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            Show(move->position().toPoint(), move->globalPosition().toPoint(), false);
            return false;
        }
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            Show(help->pos(), help->globalPos(), true);
            return true;
        }
        case QEvent::Leave:
            shown_.clear();
            QToolTip::hideText();
            return false;
        default:
            return false;
        }
    }

private:
    void Show(QPoint pos, QPoint global, bool again) {
        const int section = header_.logicalIndexAt(pos);
        const QString hint = section < 0 || !header_.model()
                                 ? QString()
                                 : header_.model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (hint == shown_ && !again) return;
        shown_ = hint;
        if (hint.isEmpty()) {
            QToolTip::hideText();
            return;
        }
        const QRect cell(header_.sectionViewportPosition(section), 0, header_.sectionSize(section), header_.height());
        QToolTip::showText(global, hint, header_.viewport(), cell);
    }

    QHeaderView& header_;
    QString shown_;
};

// Each width given to a grid column (but the last, which stretches) goes to `widths`.
void KeepWidths(TDeviceTreeView& view, std::span<int32_t> widths) {
    auto* keeper = new QObject(&view);
    keeper->setObjectName(kWidthKeeperName);
    QObject::connect(view.header(), &QHeaderView::sectionResized, keeper, [&view, widths](int section, int, int size) {
        const int last = static_cast<int>(widths.size());
        if (section < 1 || section >= last || size <= 0 || view.isColumnHidden(section)) return;
        widths[static_cast<size_t>(section - 1)] = size;
    });
}

void Install(TDeviceTreeView& view, TDeviceGridKind kind, const QStringList& headings, const QStringList& hints,
             std::function<TGridRow(TTreeNode&)> rowOf, std::span<int32_t> widths) {
    view.Model()->SetGridColumns(headings, hints, std::move(rowOf));
    view.Model()->SetGridHeaderIcon(1, GridHeaderIcon(kIconRetr));
    view.Model()->SetGridHeaderIcon(2, GridHeaderIcon(kIconRssi));
    view.Model()->SetGridHeaderIcon(GridDeviceGroupColumn(kind), GridHeaderIcon(kIconDeviceGroup));
    view.header()->setIconSize(QSize(kIconSize, kIconSize));
    new THeaderHints(*view.header());
    ApplyDeviceGridWidths(view, widths);
    KeepWidths(view, widths);
    view.setHeaderHidden(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setItemDelegateForColumn(1 + 2, new TRssiCellDelegate(&view));
    view.header()->setStretchLastSection(true);
    // A double click on a heading fits its column to the texts shown.
    QObject::connect(view.header(), &QHeaderView::sectionDoubleClicked, &view,
                     [&view](int section) { view.resizeColumnToContents(section); });
}

// A note (a failed session names what failed) is read whole in its column: the column grows when
// a wider note than before comes into sight, up to most of the view. A column the user narrowed
// stays so until a still wider note comes.
void FitNoteColumn(TDeviceTreeView& view, TDeviceGridKind kind) {
    const int column = 1 + GridStateColumns(kind).Note;
    if (view.isColumnHidden(column) || !view.isVisible()) return;
    // Asked through the base, where it is public; the tree's own answer measures the rows in sight.
    const int need = std::min(static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column),
                              view.viewport()->width() * 3 / 5);
    const char* const fitted = "NoteColumnFitted";
    if (need <= view.property(fitted).toInt()) return;
    view.setProperty(fitted, need);
    if (need > view.columnWidth(column)) view.setColumnWidth(column, need);
}

void Refill(TDeviceTreeView& view, TGridFill& fill, TDeviceGridKind kind) {
    fill.fresh = false;
    view.Model()->GridUpdate();
    FitNoteColumn(view, kind);
    view.viewport()->update();
}

// The window's resize reaches the tree through its layout: a shown info grid is filled again
// then, as more or other rows come into sight.
class TRefillOnResize final : public QObject {
public:
    TRefillOnResize(TDeviceTreeView& view, std::function<void()> refill)
        : QObject(&view), refill_(std::move(refill)) {
        view.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && static_cast<QWidget*>(watched)->isVisible()) refill_();
        return false;
    }

private:
    std::function<void()> refill_;
};

}  // namespace

void TRssiCellDelegate::PaintSignalImage(QPainter& painter, const QRect& rect, int imageIndex) {
    const int kind = imageIndex % 10;  // 1..4 strength 0..3, 5 empty, 6..9 old strength 0..3
    const bool empty = kind == 5 || kind == 0;
    const bool old = kind > 5;
    const int level = empty ? -1 : (old ? kind - 6 : kind - 1);
    const QColor color = old ? QColor(150, 150, 150) : QColor(30, 120, 40);
    for (int bar = 0; bar < 4; ++bar) {
        const int h = 3 + 3 * bar;
        const QRect r(rect.left() + 1 + bar * 3, rect.bottom() - h, 2, h);
        if (bar <= level) painter.fillRect(r, color);
        else {
            painter.setPen(QColor(190, 190, 190));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void TRssiCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    uint32_t images = index.data(TDeviceTreeModel::kGridValueRole).toUInt();
    if (images == 0 || index.data(Qt::DisplayRole).toString().isEmpty()) return;
    painter->save();
    const QRect cell = option.rect;
    for (int i = 0; i < 4 && images != 0; ++i, images >>= 8) {
        const int image = static_cast<int>(images & 0xFF);
        if (image == 0) continue;
        PaintSignalImage(*painter, QRect(cell.left() + i * kImageStep, cell.top() + 1, kImageStep, cell.height() - 2),
                         image);
    }
    painter->restore();
}

void InstallDeviceGridColumns(TMainWindowCore& core, TDeviceTreeView& projectTree, TDeviceTreeView& searchTree) {
    auto infoFill = std::make_shared<TGridFill>();
    auto searchFill = std::make_shared<TGridFill>();
    Install(projectTree, TDeviceGridKind::Info, ToQt(InfoGridHeadings()), {},
            [&core, infoFill](TTreeNode& node) { return InfoRowOf(core, *infoFill, node); }, core.Layout.InfoGrid);
    Install(searchTree, TDeviceGridKind::Search, ToQt(SearchGridHeadings()), ToQt(SearchGridHeaderHints()),
            [searchFill](TTreeNode& node) { return SearchRowOf(*searchFill, node); }, core.Layout.SearchGrid);
    ShowDeviceGridColumns(projectTree, core.ViewMode == 1);
    // The search tree's own column: room for a group's name before the grid's columns.
    searchTree.setColumnWidth(0, kSearchTreeColumnWidth);
    // Each refresh is counted; the info grid's is timed too. Locked tree updates refresh nothing.
    auto infoGridUpdate = [&core, &projectTree, infoFill] {
        if (core.TreeUpdateLocked >= 1) return;
        DiagCounterInc(kDiagInfoGridRefreshes);
        const TDEBUGLOGTIMER timer;
        Refill(projectTree, *infoFill, TDeviceGridKind::Info);
        DiagCounterSet(kDiagInfoGridMs, static_cast<int32_t>(timer.GetActLogTime()));
    };
    core.ViewSteps.InfoGridUpdate = infoGridUpdate;
    core.ViewSteps.SearchGridUpdate = [&searchTree, searchFill] {
        DiagCounterInc(kDiagSearchGridRefreshes);
        Refill(searchTree, *searchFill, TDeviceGridKind::Search);
    };
    // Before a project is replaced no row may keep texts of the old project's devices, and a
    // running search must not go on filling the search tree with them.
    auto infoGridClear = [&projectTree, infoFill] { Refill(projectTree, *infoFill, TDeviceGridKind::Info); };
    auto searchGridClear = [&searchTree, searchFill] { Refill(searchTree, *searchFill, TDeviceGridKind::Search); };
    core.ProjectViewSteps.Add("InfoGrid", infoGridClear, {});
    new TRefillOnResize(projectTree, infoGridUpdate);
    core.ProjectViewSteps.Add("SearchTree", [&core, searchGridClear] {
        if (core.SnifferKernel) core.SearchStopButtonClick();
        core.SearchTreeSetup.TreeClear();
        searchGridClear();
    }, {});
}

void RemoveDeviceGridColumns(TMainWindowCore& core, TDeviceTreeView& projectTree, TDeviceTreeView& searchTree) {
    core.ViewSteps.InfoGridUpdate = nullptr;
    core.ViewSteps.SearchGridUpdate = nullptr;
    core.ProjectViewSteps.Remove("InfoGrid");
    core.ProjectViewSteps.Remove("SearchTree");
    for (TDeviceTreeView* view : {&projectTree, &searchTree})
        delete view->findChild<QObject*>(kWidthKeeperName, Qt::FindDirectChildrenOnly);
}

namespace {

// The width a column needs to show its heading whole, hidden or not.
int HeadingWidth(const TDeviceTreeView& view, int column) {
    const QHeaderView& header = *view.header();
    const QAbstractItemModel* model = view.model();
    if (!model) return 0;
    const QString text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const bool icon = !model->headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull();
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return header.fontMetrics().horizontalAdvance(text) + (icon ? header.iconSize().width() + margin : 0) +
           4 * margin;
}

// Six hexadecimal digits in the font's widest one.
QString WidestId(const QFontMetrics& metrics) {
    QChar widest('0');
    for (const QChar digit : QStringLiteral("0123456789ABCDEF"))
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
    return QString(6, widest);
}

// The widest text a grid column of a fixed kind of text usually shows (empty for the columns
// of names and notes, whose texts have no usual width): a device's ID, its repeater setting,
// two signal strengths behind their pictures, and the place numbers.
QString GridSample(const TDeviceTreeView& view, int gridColumn, bool infoGrid) {
    switch (gridColumn) {
    case 0: return WidestId(view.fontMetrics());
    case 1: {
        QString widest;
        for (const char* key : {"RetrSens/Retr1", "RetrSens/Retr2", "RetrSens/Retr3"}) {
            const QString text = QString::fromStdString("2047/" + LngText(nullptr, key));
            if (view.fontMetrics().horizontalAdvance(text) > view.fontMetrics().horizontalAdvance(widest)) widest = text;
        }
        return widest;
    }
    case 2: {
        const TGridStateOptions options = GridStateOptionsNow();
        // The widest value: "100%", or "-100dBm" where the cells show decibels.
        const bool dbm = options.DebugFcn || options.Kalderuno;
        const QString value = QString::fromStdString(RssiToText(dbm ? -100 : -40, dbm, true));
        return QString(6, QChar(' ')) + value + ';' + value + ';';
    }
    default: break;
    }
    if (!infoGrid) return {};
    switch (gridColumn) {
    case 7:
    case 8: return QStringLiteral("(99)");
    case 10: return QStringLiteral("99; 99");
    default: return {};
    }
}

}  // namespace

void ApplyDeviceGridWidths(TDeviceTreeView& view, std::span<const int32_t> widths) {
    const int n = std::min(view.Model() ? view.Model()->GridColumnCount() : 0, static_cast<int>(widths.size()));
    const bool infoGrid = n == kInfoGridColumns;
    // A stored width never hides part of its heading, nor of the usual text of a column of IDs,
    // signal values or place numbers: the default widths were made for narrower fonts than the
    // ones a desktop gives.
    for (int c = 1; c <= n; ++c) {
        const int32_t w = widths[static_cast<size_t>(c - 1)];
        if (w <= 0) continue;
        const QString sample = GridSample(view, c - 1, infoGrid);
        const int needed = sample.isEmpty() ? 0 : SampleTextWidth(view, sample);
        view.header()->resizeSection(c, std::max({static_cast<int>(w), HeadingWidth(view, c), needed}));
    }
}

QIcon GridHeaderIcon(int image) {
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 70, 120);
    switch (image) {
    case kIconRetr: {
        // A mast with waves going out on both sides.
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(8, 6), QPointF(8, 15));
        p.drawLine(QPointF(5, 15), QPointF(11, 15));
        p.setBrush(ink);
        p.drawEllipse(QPointF(8, 5), 1.5, 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(4, 1, 8, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(4, 1, 8, 8), 120 * 16, 120 * 16);
        p.drawArc(QRectF(1, -2, 14, 14), -50 * 16, 100 * 16);
        p.drawArc(QRectF(1, -2, 14, 14), 130 * 16, 100 * 16);
        break;
    }
    case kIconDeviceGroup: {
        // Three devices of one group.
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(170, 195, 230));
        p.drawRect(QRectF(1.5, 8.5, 5, 6));
        p.drawRect(QRectF(9.5, 8.5, 5, 6));
        p.drawRect(QRectF(5.5, 1.5, 5, 6));
        break;
    }
    case kIconRssi: {
        // Four bars of rising strength.
        for (int bar = 0; bar < 4; ++bar) {
            const int h = 4 + 3 * bar;
            p.fillRect(QRect(1 + bar * 4, kIconSize - 1 - h, 3, h), bar < 3 ? QColor(30, 120, 40) : QColor(150, 190, 150));
        }
        break;
    }
    default:
        return {};
    }
    p.end();
    return QIcon(picture);
}

void ShowDeviceGridColumns(TDeviceTreeView& view, bool visible) {
    const int n = view.Model() ? view.Model()->GridColumnCount() : 0;
    for (int c = 1; c <= n; ++c) view.setColumnHidden(c, !visible);
    view.setHeaderHidden(!visible || n == 0);
}
