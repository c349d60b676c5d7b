#pragma once
#include <QWidget>

#include "core/workspace/links_grid_rows.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TMainWindowCore;

// The links page: the links grid of the receiver selected in the right tree, or the reverse
// grid of the transmitters selected in the left tree, the head with the used link memory, and
// the tool buttons. The window core calls its fills through the registered view steps.
class TLinksView final : public QWidget {
    Q_OBJECT
public:
    TLinksView(TMainWindowCore& core, QWidget* parent);

    void GridsArrange(bool reverse);
    void GridUpdate();
    void ZpetGridUpdate();
    void HeadUpdate();
    void ToolRefresh(bool clear);
    void GridsClear(bool hide, bool show);

    QTableWidget* Grid() const { return grid_; }
    QTableWidget* ZpetGrid() const { return zpetGrid_; }
    QProgressBar* UsedProgress() const { return usedProgress_; }

private:
    QTableWidget* NewGrid(const char* name, int columns);
    void ShowRows(QTableWidget& grid, const std::vector<TLinksGridRow>& rows, int columns);
    void ShowUsed(const TLinksGridFill& fill);

    TMainWindowCore& core_;
    QLabel* mainLabel_ = nullptr;
    QLabel* subLabel_ = nullptr;
    QWidget* usedPanel_ = nullptr;
    QProgressBar* usedProgress_ = nullptr;
    QLabel* usedLabel_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* retrButton_ = nullptr;
    QPushButton* priButton_ = nullptr;
    QPushButton* advanceButton_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* zpetGrid_ = nullptr;
    std::vector<TLinksGridRow> rows_;
    std::vector<TLinksGridRow> zpetRows_;
};
