// Refreshes the project tree of a 1,000-device project (eight channels each, grouped by device
// type as the window starts) through the item model and view the window uses: once after one
// device changed (what the 100 ms refresh does), once with nothing changed, and once rebuilt
// from nothing; and prints each time next to what a plain QTreeWidget needs to be filled with
// the same texts. The refresh after one change should stay within 1 ms, the rebuild within
// the plain fill's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTreeWidget>

#include "bench/bench_timing.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/tree_filter.h"
#include "core/workspace/tree_setup.h"
#include "gui/main/device_tree_view.h"

namespace {

constexpr int kDevices = 1000;
constexpr int kChannels = 8;
constexpr int kFamilies = 12;
constexpr uint32_t kGroupedByType = 0x1010;
constexpr int kRefreshRuns = 200;
constexpr int kRebuildRuns = 7;

// Devices of twelve families, each with eight channels of a few object types.
void FillProject(TTOLKElements& list) {
    for (int i = 0; i < kDevices; ++i) {
        auto e = std::make_unique<TTOLKElement>();
        e->ID = ((0x30 + (i % kFamilies) * 0x0B) << 16) | (i + 1);
        e->Platny = true;
        e->ArrayIdent = laReal;
        e->CMDIMode = cmdiNormal;
        e->IDNum = kChannels;
        e->ObjNum = kChannels;
        e->CheckObjectCount(true, true, false);
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) o->ObjType = 1 + o->Index % 3;
        e->TreeCacheUpdate(-1);
        list.Add(std::move(e));
    }
}

// The texts of the tree in tree order, for the plain fill.
struct TextNode {
    QString text;
    std::vector<TextNode> children;
};

std::vector<TextNode> TextsOf(const TDeviceTree& tree, const TTreeNode* parent) {
    std::vector<TextNode> out;
    for (const auto& child : tree.ChildrenOf(parent))
        out.push_back({QString::fromStdString(child->Text()), TextsOf(tree, child.get())});
    return out;
}

QTreeWidgetItem* PlainItem(const TextNode& node) {
    auto* item = new QTreeWidgetItem(QStringList{node.text});
    for (const TextNode& child : node.children) item->addChild(PlainItem(child));
    return item;
}

double PlainFill(QTreeWidget& widget, const std::vector<TextNode>& texts) {
    widget.clear();
    return TimeMs([&] {
        QList<QTreeWidgetItem*> roots;
        for (const TextNode& node : texts) roots.append(PlainItem(node));
        widget.addTopLevelItems(roots);
    });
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
    TTOLKTreeSetup setup(0, kGroupedByType, &tree);
    setup.Filter = &filter;
    TDeviceTreeView view;
    view.Bind(&tree);
    view.resize(300, 800);

    std::vector<double> rebuild;
    for (int run = 0; run < kRebuildRuns; ++run) {
        setup.TreeClear();
        setup.ClearTreeBeforeRefresh = true;
        rebuild.push_back(TimeMs([&] { setup.TreeRefresh(nullptr, nullptr, list.FirstElement()); }));
    }

    // One device's state changes back and forth between the refreshes.
    TTOLKElement* changing = list.FirstElement();
    for (int i = 0; i < kDevices / 2; ++i) changing = changing->Dalsi.get();
    std::vector<double> oneChanged;
    std::vector<double> unchanged;
    for (int run = 0; run < kRefreshRuns; ++run) {
        changing->LastElementState = run % 2 ? 0x10 : 0x01;
        changing->ZmenaZobrazeni = true;
        oneChanged.push_back(TimeMs([&] { setup.TreeRefresh(nullptr, nullptr, list.FirstElement()); }));
        changing->ZmenaZobrazeni = false;
        unchanged.push_back(TimeMs([&] { setup.TreeRefresh(nullptr, nullptr, list.FirstElement()); }));
    }

    const std::vector<TextNode> texts = TextsOf(tree, nullptr);
    QTreeWidget plain;
    std::vector<double> fills;
    for (int run = 0; run < kRebuildRuns; ++run) fills.push_back(PlainFill(plain, texts));

    const double fill = Median(fills);
    std::printf("project tree: %d devices x %d channels, %d nodes, grouped by device type\n", kDevices, kChannels,
                tree.Count());
    std::printf("refresh after one changed device %8.3f ms (median of %d)   plain QTreeWidget fill %8.2f ms   ratio %6.3f\n",
                Median(oneChanged), kRefreshRuns, fill, Median(oneChanged) / fill);
    std::printf("refresh with nothing changed     %8.3f ms (median of %d)   plain QTreeWidget fill %8.2f ms   ratio %6.3f\n",
                Median(unchanged), kRefreshRuns, fill, Median(unchanged) / fill);
    std::printf("rebuild from nothing             %8.2f ms (median of %d)     plain QTreeWidget fill %8.2f ms   ratio %6.3f\n",
                Median(rebuild), kRebuildRuns, fill, Median(rebuild) / fill);
    setup.TreeClear();
    return 0;
}
