/*
 * Puts the log core's messages into a table, paints them, and passes button, mouse and key input
 * back to the core. New rows travel from the core's append callback through a zero-length timer to
 * the model, which announces them to the table in one batch. The model's shown_ is the row count
 * the table has been told of, so it may lag behind the core until that flush or a reset. Resets,
 * time column changes and button changes come through their own callbacks and take effect at once.
 */
#include "gui/main/log_view.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

#include "core/model/language.h"
#include "core/model/radio_message.h"
#include "core/workspace/log_row_texts.h"
#include "core/workspace/log_view_core.h"
#include "gui/common/bgr_color.h"

namespace {

// The text and group of this column come from the grid's TimeCell; the other columns take their
// text from LogRowTexts.
constexpr int kTimeColumn = 2;
// Room the header's double click adds to a column's widest text.
constexpr int kFitMargin = 10;

// The fixed headings of first show; a forced language puts those of columns 1-4 from the
// language file ("LogTab/Col1".."Col4") through the window's text table.
constexpr std::array<const char*, kLogColumns> kHeadings = {
    "No.", "Cas Rx", "Delta", "MsgType", "ID", "Data", "RSSI", "LQI", "Popis",
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- model ------------------------------------------------------------------------------

TLogGridModel::TLogGridModel(TLogViewCore& core, QObject* parent) : QAbstractTableModel(parent), core_(core) {
    for (const char* heading : kHeadings) headings_.push_back(QString::fromUtf8(heading));
}

// Answers with the announced count, not the core's: Qt needs the number to change only between the
// begin and end calls of an insert or reset. A valid parent gives 0 because table cells have no
// children.
int TLogGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int TLogGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kLogColumns; }

int TLogGridModel::TimeGroup(int row) const {
    // Rows outside the announced range count as group 0, so TimeCell is not asked for them.
    return row >= 0 && row < shown_ ? core_.Grid.TimeCell(static_cast<size_t>(row)).group : 0;
}

QVariant TLogGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) return {};
    const TTOLKMessage* msg = core_.Grid.Message(static_cast<size_t>(index.row()));
    if (!msg) return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == kTimeColumn) return Q(core_.Grid.TimeCell(static_cast<size_t>(index.row())).text);
        return Q(LogRowTexts(*msg)[static_cast<size_t>(column)]);
    case Qt::BackgroundRole:
        // Neither the number column nor the time column takes the message type's colour.
        if (column == kTimeColumn || column == 0) return {};
        if (const auto colour = LogRowColour(msg->MsgType)) return BgrToQColor(*colour);
        return {};
    case Qt::ForegroundRole:
        if (column == kTimeColumn)
            if (const auto colour = LogGroupColour(TimeGroup(index.row()))) return BgrToQColor(*colour);
        return {};
    default:
        return {};
    }
}

QVariant TLogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kLogColumns) return {};
    return headings_[static_cast<size_t>(section)];
}

bool TLogGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    // Display and edit role write the same text; edit is the default role of Qt's base
    // declaration, so a caller that names no role gets through too.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 ||
        section >= kLogColumns)
        return false;
    headings_[static_cast<size_t>(section)] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

bool TLogGridModel::FlushAppended() {
    const int rows = static_cast<int>(core_.Grid.RowCount());
    // Only growth is handled here. When the core's rows shrink or are replaced, Reset has to be
    // called instead.
    if (rows <= shown_) return false;
    // The range is inclusive: with 10 rows shown and 13 in the core, rows 10 to 12 are announced.
    beginInsertRows({}, shown_, rows - 1);
    shown_ = rows;
    endInsertRows();
    return true;
}

void TLogGridModel::Reset() {
    beginResetModel();
    shown_ = static_cast<int>(core_.Grid.RowCount());
    endResetModel();
}

void TLogGridModel::TimeColumnChanged() {
    // No roles are named, which tells the table that all may have changed, so both text and group
    // colour are read again. An empty grid has no last row to name.
    if (shown_ > 0) emit dataChanged(index(0, kTimeColumn), index(shown_ - 1, kTimeColumn));
}

// ---- delegate ---------------------------------------------------------------------------

void TLogGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const TLogGridModel*>(index.model());
    // Without the log model directly behind the index there is no TimeGroup to ask, so the
    // standard painting does the cell, as it does for column 0.
    if (!model || index.column() == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    QFont font = option.font;
    // Selection comes first, so a selected cell shows neither its type background nor its group
    // colour.
    if (selected) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (index.column() == kTimeColumn) {
        const int group = model->TimeGroup(index.row());
        if (group > 0) {
            text = index.data(Qt::ForegroundRole).value<QColor>();
            font.setBold(true);
        } else {
            text = Qt::black;
        }
    } else if (const QVariant bg = index.data(Qt::BackgroundRole); bg.isValid()) {
        background = bg.value<QColor>();
    }
    // The painter is shared with the cells drawn afterwards; save and restore keep this font and
    // pen from reaching them.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setFont(font);
    painter->setPen(text);
    const QRect area = option.rect.adjusted(2, -1, 0, 0);
    // Measured with the font chosen above, since bold text is wider. A cell 100 pixels wide leaves
    // 98 for the text after the left inset of 2.
    const QString shown = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

// ---- view -------------------------------------------------------------------------------

TLogView::TLogView(TLogViewCore& core, QWidget& logTab, QTableView& grid, QPlainTextEdit& textLog)
    : QObject(&grid), core_(core), grid_(grid), textLog_(textLog) {
    setObjectName("LogView");
    model_ = new TLogGridModel(core_, this);
    std::vector<int> widths;
    // Setting the model rebuilds the header's sections, so the widths are read before it and put
    // back after. A header without sections leaves nothing to restore.
    for (int i = 0; i < grid_.horizontalHeader()->count(); ++i) widths.push_back(grid_.columnWidth(i));
    grid_.setModel(model_);
    for (size_t i = 0; i < widths.size() && i < static_cast<size_t>(kLogColumns); ++i)
        grid_.setColumnWidth(static_cast<int>(i), widths[i]);
    // The table does not take ownership of a delegate; the parent given here deletes it.
    grid_.setItemDelegate(new TLogGridDelegate(&grid_));
    grid_.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_.setSelectionMode(QAbstractItemView::SingleSelection);
    grid_.setWordWrap(false);
    grid_.setTextElideMode(Qt::ElideRight);
    grid_.installEventFilter(this);
    // Mouse events of a text edit arrive at its viewport, while the grid's key events arrive at
    // the grid itself, hence the two different targets.
    textLog_.viewport()->installEventFilter(this);

    auto* buttons = new QWidget(&logTab);
    buttons->setObjectName("LogButtonPanel");
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(2, 2, 2, 2);
    auto button = [buttons, row](const char* name, const char* hintKey) {
        auto* b = new QPushButton(buttons);
        b->setObjectName(name);
        b->setToolTip(Q(LngText(nullptr, hintKey)));
        b->setFixedSize(28, 24);
        row->addWidget(b);
        return b;
    };
    filterButton_ = button("LogFilterButton", "LogTab/FilterBtnHint");
    filterButton_->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    logButton_ = button("LogButton", "LogTab/LogBtnHint");
    clearButton_ = button("ClearLogButton", "LogTab/ClearBtnHint");
    clearButton_->setIcon(QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    row->addStretch(1);
    if (auto* layout = qobject_cast<QVBoxLayout*>(logTab.layout())) layout->insertWidget(0, buttons);

    connect(filterButton_, &QPushButton::clicked, this, [this] { core_.LogFilterButtonClick(); });
    connect(logButton_, &QPushButton::clicked, this, [this] {
        // Both functions are read at the click, so they may be assigned after construction. While
        // TransceiverOpen is unset, the transceiver counts as not open.
        core_.LogButtonClick(TransceiverOpen && TransceiverOpen(), Connect);
    });
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        core_.LogClear();
        textLog_.clear();
    });
    connect(&grid_, &QTableView::doubleClicked, this, [this](const QModelIndex&) { ToggleCurrentRef(); });
    connect(grid_.horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TLogView::FitColumn);
    // This needs the selection model that setModel created; connected before that call, it would
    // listen to the wrong one.
    connect(grid_.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        const TTOLKMessage* msg = current.isValid() ? core_.Grid.Message(static_cast<size_t>(current.row())) : nullptr;
        if (msg && ShowRawFrame) ShowRawFrame(msg->RAWDataWide());
    });

    core_.OnRowsAppended = [this] { ScheduleFlush(); };
    core_.OnReset = [this] {
        // The reset takes over all the core's rows, so a flush still waiting in the timer has
        // nothing left to do and is called off.
        flushPending_ = false;
        model_->Reset();
        // A rebuilt grid stands on its last row, as if its rows had arrived one by one.
        if (model_->rowCount() > 0) grid_.setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
    };
    core_.OnTimeColumnChanged = [this] { model_->TimeColumnChanged(); };
    core_.OnButtonsChanged = [this] { UpdateButtons(); };
    UpdateButtons();
}

void TLogView::UpdateButtons() {
    // The switch shows what a press does: stop while logging, record while not.
    logButton_->setIcon(QApplication::style()->standardIcon(core_.LoggingOn() ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    filterButton_->setEnabled(core_.FilterButtonEnabled());
}

void TLogView::ScheduleFlush() {
    // Further rows arriving before the timer fires share the flush already queued.
    if (flushPending_) return;
    flushPending_ = true;
    QTimer::singleShot(0, this, &TLogView::Flush);
}

void TLogView::Flush() {
    // A reset may have cleared the flag after the timer was started.
    if (!flushPending_) return;
    flushPending_ = false;
    // The count and the current row must be read before the flush, because whether to follow is
    // judged against the old end of the list. With 10 rows and row 9 current, LogGridFollows gets
    // 9 and 10; if it agrees and 3 rows are added, row 12 becomes current.
    const int before = model_->rowCount();
    const QModelIndex current = grid_.currentIndex();
    const bool follow = LogGridFollows(current.isValid() ? current.row() : -1, before);
    // The flush stands first in the condition so that the rows are announced even when the
    // selection stays where it is.
    if (!model_->FlushAppended() || !follow) return;
    // Keeps the user's column while moving down; without a current cell, column 0 is used.
    const QModelIndex last = model_->index(model_->rowCount() - 1, current.isValid() ? current.column() : 0);
    grid_.setCurrentIndex(last);
    grid_.scrollTo(last);
}

void TLogView::ToggleCurrentRef() {
    const QModelIndex current = grid_.currentIndex();
    if (current.isValid()) core_.ToggleRef(static_cast<size_t>(current.row()));
}

void TLogView::FitColumn(int column) {
    grid_.resizeColumnToContents(column);
    // The margin goes on top of the fitted width: contents needing 80 pixels give a column of 90.
    grid_.setColumnWidth(column, grid_.columnWidth(column) + kFitMargin);
}

bool TLogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        ToggleCurrentRef();
        // Reporting the key as handled keeps the table from also using Space for its own
        // selection.
        return true;
    }
    if (watched == textLog_.viewport() && event->type() == QEvent::MouseButtonDblClick) {
        textLog_.clear();
        // Stops the event here, so the text edit does not go on to its usual word selection.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
