// Brings the info columns beside the project tree up to date for 1,000 visible device rows:
// after a scroll (every shown row is built again, as the view repaints) and after one device
// changed (only its row); and prints each time next to a plain QTableWidget filled with the
// same texts. A changed device should cost at most 1 ms, a scroll at most the plain fill.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTableWidget>

#include "bench/bench_timing.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/device_grid_rows.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_setup.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/device_tree_view.h"

namespace {

constexpr int kDevices = 1000;
constexpr uint32_t kDevicesOnly = 0x10;
constexpr int kRuns = 21;

void FillProject(TTOLKElements& list) {
    for (int i = 0; i < kDevices; ++i) {
        auto e = std::make_unique<TTOLKElement>();
        e->ID = ((0x30 + (i % 12) * 0x0B) << 16) | (i + 1);
        e->Platny = true;
        e->ArrayIdent = laReal;
        e->CMDIMode = cmdiNormal;
        // The tree places a device through its channels: one each, shown below the device.
        e->IDNum = 1;
        e->ObjNum = 1;
        e->CheckObjectCount(true, true, false);
        e->RID.SetRouteIDs(0x2200A0, i % 2 ? 0x2200B0 : 0, 0, 0);
        e->RssiSet(0, -70, 46000.5, e->ID);
        e->RssiSet(1, -80, 46000.5, 0x2200A0);
        e->Umisteni.Section = 1 + i % 3;
        e->Umisteni.Row = i % 5;
        e->Umisteni.Col = i % 7;
        e->TreeCacheUpdate(-1);
        list.Add(std::move(e));
    }
}

// Reads every grid cell of every row, as painting the shown rows does.
void ReadAll(const QAbstractItemModel& model) {
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 1; c < model.columnCount(); ++c) (void)model.index(r, c).data(Qt::DisplayRole);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramContext context;
    ProgramContextScope scope(context);

    TTOLKElements list;
    FillProject(list);
    TDeviceTree tree;
    TTOLKTreeFilter filter(laProject, true, true, false);
    TTOLKTreeSetup setup(0, kDevicesOnly, &tree);
    setup.Filter = &filter;
    TDeviceTreeView view;
    view.Bind(&tree);
    setup.ClearTreeBeforeRefresh = true;
    setup.TreeRefresh(nullptr, nullptr, list.FirstElement());
    TDeviceTreeModel& model = *view.Model();
    const TGridProjectTexts texts = GridProjectTextsNow();
    const TGridStateOptions options = GridStateOptionsNow();
    QStringList headings;
    for (const std::string& h : InfoGridHeadings()) headings.append(QString::fromStdString(h));
    model.SetGridColumns(headings, {}, [&](TTreeNode& node) {
        TTOLKElement* e = asTTOLKElement(node.Data(), false);
        return e ? InfoGridDeviceRow(*e, texts, options) : TGridRow(kInfoGridColumns);
    });
    ReadAll(model);

    std::vector<double> scroll;
    std::vector<double> oneChanged;
    TTreeNode* changing = tree.NodeAtAbsoluteIndex(kDevices / 2);
    for (int run = 0; run < kRuns; ++run) {
        scroll.push_back(TimeMs([&] {
            model.GridUpdate();
            ReadAll(model);
        }));
        oneChanged.push_back(TimeMs([&] {
            model.NodeChanged(*changing);
            const QModelIndex row = model.IndexOf(changing);
            for (int c = 1; c < model.columnCount(); ++c) (void)row.siblingAtColumn(c).data(Qt::DisplayRole);
        }));
    }

    // The same texts in a plain table.
    std::vector<std::vector<QString>> cells;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<QString> row;
        for (int c = 1; c < model.columnCount(); ++c) row.push_back(model.index(r, c).data().toString());
        cells.push_back(std::move(row));
    }
    QTableWidget plain;
    std::vector<double> fills;
    for (int run = 0; run < kRuns; ++run) {
        plain.clear();
        fills.push_back(TimeMs([&] {
            plain.setRowCount(static_cast<int>(cells.size()));
            plain.setColumnCount(kInfoGridColumns);
            for (size_t r = 0; r < cells.size(); ++r)
                for (size_t c = 0; c < cells[r].size(); ++c)
                    plain.setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(cells[r][c]));
        }));
    }
    const double fill = Median(fills);
    std::printf("info grid: %d visible device rows x %d columns\n", model.rowCount(), kInfoGridColumns);
    std::printf("after a scroll (all rows built)   %8.3f ms (median of %d)   plain QTableWidget fill %8.2f ms   ratio %6.3f\n",
                Median(scroll), kRuns, fill, Median(scroll) / fill);
    std::printf("after one changed device          %8.3f ms (median of %d)   plain QTableWidget fill %8.2f ms   ratio %6.3f\n",
                Median(oneChanged), kRuns, fill, Median(oneChanged) / fill);
    view.Bind(nullptr);
    setup.TreeClear();
    return 0;
}
