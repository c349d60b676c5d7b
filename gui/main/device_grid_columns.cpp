#include "gui/main/device_grid_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>

#include <functional>
#include <memory>

#include "core/model/element.h"
#include "core/model/object.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/device_tree_view.h"

namespace {

constexpr int kImageStep = 12;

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

void Install(TDeviceTreeView& view, const QStringList& headings, const QStringList& hints,
             std::function<TGridRow(TTreeNode&)> rowOf) {
    view.Model()->SetGridColumns(headings, hints, std::move(rowOf));
    view.setHeaderHidden(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setItemDelegateForColumn(1 + 2, new TRssiCellDelegate(&view));
    view.header()->setStretchLastSection(true);
    // A double click on a heading fits its column to the texts shown.
    QObject::connect(view.header(), &QHeaderView::sectionDoubleClicked, &view,
                     [&view](int section) { view.resizeColumnToContents(section); });
}

void Refill(TDeviceTreeView& view, TGridFill& fill) {
    fill.fresh = false;
    view.Model()->GridUpdate();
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
    Install(projectTree, ToQt(InfoGridHeadings()), {},
            [&core, infoFill](TTreeNode& node) { return InfoRowOf(core, *infoFill, node); });
    Install(searchTree, ToQt(SearchGridHeadings()), ToQt(SearchGridHeaderHints()),
            [searchFill](TTreeNode& node) { return SearchRowOf(*searchFill, node); });
    ShowDeviceGridColumns(projectTree, core.ViewMode == 1);
    core.ViewSteps.InfoGridUpdate = [&projectTree, infoFill] { Refill(projectTree, *infoFill); };
    core.ViewSteps.SearchGridUpdate = [&searchTree, searchFill] { Refill(searchTree, *searchFill); };
    // Before a project is replaced no row may keep texts of the old project's devices, and a
    // running search must not go on filling the search tree with them.
    auto infoGridClear = [&projectTree, infoFill] { Refill(projectTree, *infoFill); };
    auto searchGridClear = [&searchTree, searchFill] { Refill(searchTree, *searchFill); };
    core.ProjectViewSteps.Add("InfoGrid", infoGridClear, {});
    new TRefillOnResize(projectTree, infoGridClear);
    core.ProjectViewSteps.Add("SearchTree", [&core, searchGridClear] {
        if (core.SnifferKernel) core.SearchStopButtonClick();
        core.SearchTreeSetup.TreeClear();
        searchGridClear();
    }, {});
}

void RemoveDeviceGridColumns(TMainWindowCore& core) {
    core.ViewSteps.InfoGridUpdate = nullptr;
    core.ViewSteps.SearchGridUpdate = nullptr;
    core.ProjectViewSteps.Remove("InfoGrid");
    core.ProjectViewSteps.Remove("SearchTree");
}

void ShowDeviceGridColumns(TDeviceTreeView& view, bool visible) {
    const int n = view.Model() ? view.Model()->GridColumnCount() : 0;
    for (int c = 1; c <= n; ++c) view.setColumnHidden(c, !visible);
    view.setHeaderHidden(!visible || n == 0);
}
