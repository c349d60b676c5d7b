/*
 * Builds the tabs of the middle page control, maps pages to view mode numbers and back, and lends
 * the info page a panel taken from a splitter. While the panel is lent, its splitter, index and
 * width are remembered, and giving it back restores all three.
 */
#include "gui/main/middle_pages.h"

#include <QVBoxLayout>

#include <algorithm>

#include "core/model/language.h"
#include "gui/main/comm_page.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/tree_panels.h"

TMiddlePages::TMiddlePages(QWidget* parent) : QTabWidget(parent) {
    setObjectName("MiddlePageControl");
    setDocumentMode(true);
    searchTab_ = AddPage("SearchTab", "SearchTab/Title");
    searchTree_ = NewDeviceTreeView("SearchTreeView", searchTab_);
    searchTab_->layout()->addWidget(searchTree_);
    infoTab_ = AddPage("InfoTab", "InfoTab/Title");
    vazbyTab_ = AddPage("VazbyTab", "ControlTab/Title");
    devCopyTab_ = AddPage("DevCopyTab", "DeviceCopyTab/Title");
    // The device copy view is not offered: its tab never shows.
    setTabVisible(indexOf(devCopyTab_), false);
    dosahTab_ = AddPage("DosahTab", "RFRange/Title");
    komTab_ = new TCommPage(this);
    addTab(komTab_, QString::fromStdString(LngText(nullptr, "CommTab/Title")));
}

// The page always gets a layout, which the search tree and HoldTreesPanel rely on when they add
// widgets; zero margins let those reach the edges.
QWidget* TMiddlePages::AddPage(const char* name, const char* captionKey) {
    auto* page = new QWidget(this);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    addTab(page, QString::fromStdString(LngText(nullptr, captionKey)));
    return page;
}

int32_t TMiddlePages::PageMode(const QWidget* page) const {
    if (!page) return 0;
    if (page == infoTab_) return 1;
    if (page == vazbyTab_) return 2;
    if (page == komTab_) return 7;
    if (page == searchTab_) return 8;
    if (page == dosahTab_) return 9;
    if (page == devCopyTab_) return 10;
    return 0;
}

// Searches by PageMode, so the numbers are kept in one place. Mode 0 or an unknown one such as 3
// gives null.
QWidget* TMiddlePages::PageOfMode(int32_t mode) const {
    for (QWidget* page : {infoTab_, vazbyTab_, static_cast<QWidget*>(komTab_), searchTab_, dosahTab_, devCopyTab_})
        if (PageMode(page) == mode) return page;
    return nullptr;
}

void TMiddlePages::HoldTreesPanel(QWidget& panel, bool hold) {
    // Does nothing if the panel is already held, or if a panel that is not held is given back.
    if (hold == (held_ == &panel)) return;
    if (hold) {
        auto* splitter = qobject_cast<QSplitter*>(panel.parentWidget());
        if (!splitter) return;
        heldSplitter_ = splitter;
        // Index and width must be read before addWidget below moves the panel out of the splitter.
        heldIndex_ = splitter->indexOf(&panel);
        const QList<int> sizes = splitter->sizes();
        // A collapsed panel has size 0; the earlier width is then kept, so it does not come back
        // invisible.
        if (heldIndex_ >= 0 && heldIndex_ < sizes.size() && sizes[heldIndex_] > 0) heldWidth_ = sizes[heldIndex_];
        held_ = &panel;
        infoTab_->layout()->addWidget(&panel);
        // Qt hides a widget when its parent changes, so it is shown again.
        panel.setVisible(true);
        return;
    }
    held_ = nullptr;
    QSplitter* splitter = heldSplitter_.data();
    if (!splitter) return;
    splitter->insertWidget(heldIndex_, &panel);
    panel.setVisible(true);
    QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2) return;
    // With sizes 300 and 500, index 0 and a held width of 210, the total stays 800 and becomes 210
    // and 590. If both sizes are 0, the total is 211, which leaves the neighbour 1.
    const int total = std::max(sizes[0] + sizes[1], heldWidth_ + 1);
    const int index = heldIndex_ == 0 ? 0 : 1;
    sizes[index] = heldWidth_;
    sizes[1 - index] = total - heldWidth_;
    splitter->setSizes(sizes);
}

void TMiddlePages::SetHeldTreesPanelWidth(int width) {
    // Matters while the panel is held; a later hold overwrites it with the splitter's own size if
    // that is above 0.
    if (width > 0) heldWidth_ = width;
}
