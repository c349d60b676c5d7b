#pragma once
#include <QWidget>

#include <vector>

class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The communication page: the message log grid and the raw transceiver traffic.
class TCommPage final : public QWidget {
    Q_OBJECT
public:
    explicit TCommPage(QWidget* parent = nullptr);

    // The log grid's nine headings and widths as the window is first shown.
    void SetLogHeadings();
    std::vector<int> LogWidths() const;
    void ApplyLogWidths(const std::vector<int>& widths);
    void ShowLogTab();

    QTabWidget* PageControl() const { return pageControl_; }
    QTableView* LogGrid() const { return logGrid_; }
    QPlainTextEdit* TextLog() const { return memo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* pageControl_ = nullptr;
    QWidget* logTab_ = nullptr;
    QTableView* logGrid_ = nullptr;
    QStandardItemModel* logModel_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};
