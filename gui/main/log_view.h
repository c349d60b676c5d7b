#pragma once
#include <QAbstractTableModel>
#include <QString>

#include <vector>
#include <QObject>
#include <QStyledItemDelegate>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class TLogViewCore;

// The message log grid's rows over the log view's core. Appended rows are announced in one
// batch per event-loop turn; a rebuild or a clear resets the model.
class TLogGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    TLogGridModel(TLogViewCore& core, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The window puts its language headings here after a forced language; until then the
    // fixed headings stand.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

    // Announces the rows the core took since the last flush; false when there were none.
    bool FlushAppended();
    void Reset();
    void TimeColumnChanged();

    // The group of a row's time column (0 none), for the painting.
    int TimeGroup(int row) const;

private:
    TLogViewCore& core_;
    int shown_ = 0;
    std::vector<QString> headings_;
};

// Paints the log cells: selection colours, the background by message type, the time column's
// group colour in bold, one line cut with an ellipsis.
class TLogGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The communication page's message log: the grid with its filter, log and clear buttons, and the
// text log's double-click clear. It follows the log view's core.
class TLogView final : public QObject {
    Q_OBJECT
public:
    // The grid and text log are the communication page's; the buttons go above the grid.
    TLogView(TLogViewCore& core, QWidget& logTab, QTableView& grid, QPlainTextEdit& textLog);

    // The transceiver's state and the connect command for the log button.
    std::function<bool()> TransceiverOpen;
    std::function<void()> Connect;
    // The raw frame of the selected row for the status bar.
    std::function<void(const std::string&)> ShowRawFrame;

    // Button images and the filter button's state, after a change of the log switch.
    void UpdateButtons();
    TLogGridModel* Model() const { return model_; }
    QPushButton* FilterButton() const { return filterButton_; }
    QPushButton* LogButton() const { return logButton_; }
    QPushButton* ClearButton() const { return clearButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleFlush();
    void Flush();
    void ToggleCurrentRef();
    void FitColumn(int column);

    TLogViewCore& core_;
    QTableView& grid_;
    QPlainTextEdit& textLog_;
    TLogGridModel* model_ = nullptr;
    QPushButton* filterButton_ = nullptr;
    QPushButton* logButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    bool flushPending_ = false;
};
