#pragma once
#include <QGroupBox>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TMainWindowCore;
class TRadioRange;

// One slot's group box: its labels and neighbour panels, the add and delete buttons; devices
// are dropped on it from the project tree or from another slot's box, and dragged from it.
class TDosahGroup final : public QGroupBox {
    Q_OBJECT
public:
    TDosahGroup(int slot, TMainWindowCore& core, TRadioRange& range, QWidget* parent);
    int Slot() const { return slot_; }
    // Draws the slot from the range's data.
    void Update(bool withDbm);

    QWidget* Inner() const { return inner_; }
    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* IdLabel() const { return idLabel_; }
    QLabel* RetrLabel() const { return retrLabel_; }
    QLabel* NumberLabel(int k) const { return numberLabels_[static_cast<size_t>(k)]; }
    QLabel* ValueLabel(int k) const { return valueLabels_[static_cast<size_t>(k)]; }
    QLabel* NeighbourPanel(int i) const { return panels_[static_cast<size_t>(i)]; }
    QPushButton* AddButton() const { return addButton_; }
    QPushButton* DeleteButton() const { return deleteButton_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the drag's source may drop here; with drop the drop is done.
    bool DragDecision(QObject* source, bool drop);

    int slot_;
    TMainWindowCore& core_;
    TRadioRange& range_;
    QWidget* inner_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* idCaption_ = nullptr;
    QLabel* idLabel_ = nullptr;
    QLabel* retrCaption_ = nullptr;
    QLabel* retrLabel_ = nullptr;
    std::array<QLabel*, 4> numberLabels_{};
    std::array<QLabel*, 4> valueLabels_{};
    std::array<QLabel*, 5> panels_{};
    QPushButton* addButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPoint pressPos_;
    bool pressed_ = false;
};

// The radio range page: the scan, the legend and the five slots in table mode.
class TRadioRangeView final : public QWidget {
    Q_OBJECT
public:
    TRadioRangeView(TMainWindowCore& core, TRadioRange& range, QWidget* parent);

    // The whole view from the range's data (DosahViewUpdate).
    void ViewUpdate();

    TDosahGroup* Group(int slot) const { return groups_[static_cast<size_t>(slot)]; }
    QPushButton* ScanButton() const { return scanButton_; }
    QPlainTextEdit* OfflineMemo() const { return offlineMemo_; }
    QLabel* Legend(int i) const { return legend_[static_cast<size_t>(i)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainWindowCore& core_;
    TRadioRange& range_;
    QPlainTextEdit* offlineMemo_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QCheckBox* dbmBox_ = nullptr;
    QRadioButton* tabBox_ = nullptr;
    QRadioButton* grafBox_ = nullptr;
    std::array<QLabel*, 4> legend_{};
    QScrollArea* scroll_ = nullptr;
    QWidget* centre_ = nullptr;
    std::array<TDosahGroup*, 5> groups_{};
    bool updating_ = false;
};
