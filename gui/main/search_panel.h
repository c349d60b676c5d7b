#pragma once
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TMainWindowCore;
class TSearchView;

// The controls of the search tab above the search tree: find, stop and progress, listening,
// the search area (route), typed IDs and the tree's add, grouping and clean buttons. The view's
// refresh step runs on the window's refresh tick while the search tab shows.
class TSearchPanel final : public QWidget {
    Q_OBJECT
public:
    TSearchPanel(TMainWindowCore& core, QWidget* parent = nullptr);
    ~TSearchPanel() override;

    TSearchView& View() { return *view_; }
    // The step of the refresh tick: the view's state, then the controls show it.
    void Refresh(bool accepted);

    QPushButton* FindButton() const { return find_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* ListenButton() const { return listen_; }
    QToolButton* AddButton() const { return add_; }
    QToolButton* CleanButton() const { return clean_; }
    QProgressBar* Progress() const { return progress_; }
    QLineEdit* RouteEdit() const { return routeEdit_; }
    // The selected node of a tree dragged onto the search area (Shift held or not): whether it is
    // taken, and with `drop` the route changed.
    bool RouteDrop(QObject* source, bool shift, bool drop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyControls();
    void AskAddID();
    void AskRoute();

    TMainWindowCore& core_;
    std::unique_ptr<TSearchView> view_;
    QToolButton* add_ = nullptr;
    QToolButton* dg_ = nullptr;
    QToolButton* fc_ = nullptr;
    QToolButton* clean_ = nullptr;
    QLabel* found_ = nullptr;
    QPushButton* find_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* listen_ = nullptr;
    QCheckBox* listenAll_ = nullptr;
    QPushButton* addID_ = nullptr;
    QLineEdit* routeEdit_ = nullptr;
    QPushButton* routeBtn_ = nullptr;
};
