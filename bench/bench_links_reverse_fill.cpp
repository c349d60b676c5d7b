// Fills the reverse-links grid for a 1,000-device project with every transmitter of the inputs
// tree selected: each selected object is matched against every record of every device, the
// rows are built and shown in the grid. Prints the time next to a plain QTableWidget filled
// with the same row texts.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTableWidget>

#include "bench/bench_timing.h"
#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/links_grid_rows.h"
#include "gui/main/links_view.h"

namespace {

constexpr int kDevices = 1000;
constexpr int kRecordsPerDevice = 8;
constexpr int kLinkBlocks = 64;
constexpr int kColumns = 6;
constexpr int kRuns = 11;

int32_t DeviceID(int i) { return 0xBC0000 + 1 + i; }

// Relays, each with a link memory of 64 blocks whose first records name objects of the
// devices after it, so every record of the project belongs to one of the selected inputs.
void FillProject(TTOLKElements& list) {
    std::vector<TTOLKElement*> devices;
    for (int i = 0; i < kDevices; ++i) {
        std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(DeviceID(i), 0);
        if (!e) continue;
        e->Platny = true;
        e->ArrayIdent = 2;  // a real device of the project
        devices.push_back(list.Add(std::move(e)));
    }
    for (size_t d = 0; d < devices.size(); ++d) {
        TTOLKElement& e = *devices[d];
        e.MemTx.Mem.assign(kLinkBlocks * 16, 0xFF);
        e.MemTx.Length = kLinkBlocks * 16;
        for (int r = 0; r < kRecordsPerDevice; ++r) {
            TTOLKElement& tx = *devices[(d + 1 + static_cast<size_t>(r)) % devices.size()];
            const TTOLKObject* o = tx.ObjectOfIndex(0);
            const int32_t id = o ? o->ID : tx.ID;
            uint8_t* m = e.MemTx.Mem.data() + r * 16;
            std::fill(m, m + 16, uint8_t{0});
            m[0] = static_cast<uint8_t>(id >> 16);
            m[1] = static_cast<uint8_t>(id >> 8);
            m[2] = static_cast<uint8_t>(id);
            m[3] = 0x82;
            m[7] = static_cast<uint8_t>(1u << (r % std::max<int>(e.ObjNum, 1)));
        }
        e.UpdateTxRecMem(-2, 0);
        for (TTOLKTxRec* rec = e.FirstTxRec(); rec; rec = rec->Next()) rec->State = trsREAD;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramContext context;
    ProgramContextScope scope(context);

    TTOLKElements list;
    FillProject(list);
    // The whole inputs tree selected: every object of every device.
    std::vector<TTOLKObject*> inputs;
    for (TTOLKElement* e = list.FirstElement(); e; e = e->Dalsi.get())
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) inputs.push_back(o);
    const std::string prefix = "     ";

    QTableWidget grid(0, kColumns);
    std::vector<TLinksGridRow> rows;
    std::vector<double> fills;
    for (int run = 0; run < kRuns; ++run) {
        grid.setRowCount(0);
        fills.push_back(TimeMs([&] {
            rows = VazbyZpetGridRows(inputs, list, false, prefix).rows;
            LinksGridShowRows(grid, rows, kColumns);
        }));
    }

    std::vector<std::vector<QString>> cells;
    for (const TLinksGridRow& row : rows) {
        std::vector<QString> texts;
        for (const std::string& c : row.cells) texts.push_back(QString::fromStdString(c));
        cells.push_back(std::move(texts));
    }
    QTableWidget plain(0, kColumns);
    std::vector<double> plainFills;
    for (int run = 0; run < kRuns; ++run) {
        plain.setRowCount(0);
        plainFills.push_back(TimeMs([&] {
            plain.setRowCount(static_cast<int>(cells.size()));
            for (size_t r = 0; r < cells.size(); ++r)
                for (size_t c = 0; c < cells[r].size(); ++c)
                    plain.setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(cells[r][c]));
        }));
    }
    const double fill = Median(fills);
    const double plainFill = Median(plainFills);
    std::printf("reverse links grid: %d devices, %zu selected objects, %zu rows x %d columns\n", kDevices,
                inputs.size(), rows.size(), kColumns);
    std::printf("reverse grid fill                 %8.2f ms (median of %d)   plain QTableWidget fill %8.2f ms   ratio %6.3f\n",
                fill, kRuns, plainFill, fill / plainFill);
    return 0;
}
