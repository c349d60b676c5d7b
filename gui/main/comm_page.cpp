/*
 * Builds a page with two tabs along its bottom edge: a table of log messages and a read-only text
 * of raw traffic. The constructor makes the widgets over a model of nine columns and no rows,
 * still with Qt's default headings. SetLogHeadings then sets headings and first widths; stored
 * widths go in through ApplyLogWidths after it, as it would overwrite them.
 */
#include "gui/main/comm_page.h"

#include <QEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "core/model/language.h"
#include "gui/common/grid_columns.h"

namespace {

struct LogColumn {
    const char* heading;
    int width;
    // The widest text a column usually shows: the first widths were drawn for a smaller font,
    // so a column is never narrower than this text needs in the font the grid has.
    const char* sample;
};

// Fixed headings of the log grid's nine columns as the window is first shown.
constexpr std::array<LogColumn, 9> kLogColumns = {{
    {"No.", 30, "99999"},
    {"Cas Rx", 60, "00:00:00,000"},
    {"Delta", 60, "+00,000"},
    {"MsgType", 50, "MsgType"},
    {"ID", 60, "000000 "},
    {"Data", 160, ""},
    {"RSSI", 30, "-100"},
    {"LQI", 30, "100"},
    {"Popis", 120, ""},
}};

// The layout gets no widget here: the caller fetches it with layout() and adds the tab's single
// view.
QWidget* NewTab(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* tab = new QWidget(tabs);
    tab->setObjectName(name);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(tab, caption);
    return tab;
}

}  // namespace

TCommPage::TCommPage(QWidget* parent) : QWidget(parent) {
    setObjectName("KomTab");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName("PageControl1");
    pageControl_->setTabPosition(QTabWidget::South);
    layout->addWidget(pageControl_);

    logTab_ = NewTab(pageControl_, "LogTab", QString::fromStdString(LngText(nullptr, "CommTab/LogTab")));
    logModel_ = new QStandardItemModel(0, static_cast<int>(kLogColumns.size()), this);
    logGrid_ = new QTableView(logTab_);
    logGrid_->setObjectName("LogGrid");
    logGrid_->setModel(logModel_);
    logGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    logGrid_->verticalHeader()->hide();
    logGrid_->verticalHeader()->setDefaultSectionSize(18);
    logTab_->layout()->addWidget(logGrid_);

    QWidget* textTab = NewTab(pageControl_, "TxtLogTab", QString::fromStdString(LngText(nullptr, "CommTab/TxtLogTab")));
    memo_ = new QPlainTextEdit(textTab);
    memo_->setObjectName("Memo2");
    memo_->setReadOnly(true);
    // A double click empties the traffic log (the text edit's viewport gets the mouse).
    memo_->viewport()->installEventFilter(this);
    textTab->layout()->addWidget(memo_);
}

// The filter is installed on the memo's viewport alone. Returning true stops the double click
// there, so the editor does not also select a word.
bool TCommPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        memo_->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Safe to repeat: the model owns its header items and deletes the one it replaces.
void TCommPage::SetLogHeadings() {
    for (size_t i = 0; i < kLogColumns.size(); ++i) {
        const int column = static_cast<int>(i);
        logModel_->setHorizontalHeaderItem(column, new QStandardItem(QString::fromUtf8(kLogColumns[i].heading)));
        const int needed = SampleTextWidth(*logGrid_, QString::fromUtf8(kLogColumns[i].sample));
        // The larger width wins: for RSSI, a sample needing 41 pixels beats the fixed 30, while
        // one needing 22 leaves 30.
        logGrid_->setColumnWidth(column, std::max(kLogColumns[i].width, needed));
    }
}

std::vector<int> TCommPage::LogWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < logModel_->columnCount(); ++i) widths.push_back(logGrid_->columnWidth(i));
    return widths;
}

// Stops at the shorter of the two lists: with five widths the last four columns keep theirs, and a
// tenth width is ignored. Widths are set as given, without the sample text minimum.
void TCommPage::ApplyLogWidths(const std::vector<int>& widths) {
    for (size_t i = 0; i < widths.size() && static_cast<int>(i) < logModel_->columnCount(); ++i)
        logGrid_->setColumnWidth(static_cast<int>(i), widths[i]);
}

void TCommPage::ShowLogTab() { pageControl_->setCurrentWidget(logTab_); }
