#pragma once
#include <QGroupBox>
#include <QWidget>

#include <array>
#include <memory>

#include "gui/app/device_loc_entity.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TDeviceLocation;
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

// The radio range page: the scan, the legend and the five slots; for developers (debug function
// bit 7) also the graph mode, a picture with the slots' symbols and the lines between them.
class TRadioRangeView final : public QWidget {
    Q_OBJECT
public:
    TRadioRangeView(TMainWindowCore& core, TRadioRange& range, QWidget* parent);
    ~TRadioRangeView() override;

    // The whole view from the range's data (DosahViewUpdate).
    void ViewUpdate();
    // Each symbol's picture by its slot's device family.
    void DosahSymbolsUpdate();

    QRadioButton* GraphBox() const { return grafBox_; }
    QLabel* LocationImage() const { return locationImage_; }
    TDeviceLocation* Location() const { return location_.get(); }
    const TDeviceLocEntity& Symbol(int slot) const { return symbols_[static_cast<size_t>(slot)]; }
    // Line p x 5 + i: from slot i's symbol to slot p's.
    const TDeviceLocEntity& Line(int index) const { return lines_[static_cast<size_t>(index)]; }
    int SymbolImage(int slot) const { return symbolImages_[static_cast<size_t>(slot)]; }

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

    void DosahInit();
    void GraphUpdate(bool withDbm);

    QLabel* locationImage_ = nullptr;
    // The entities are the view's; the picture only points to them.
    std::array<TDeviceLocEntity, 5> symbols_{};
    std::array<TDeviceLocEntity, 25> lines_{};
    std::unique_ptr<TDeviceLocation> location_;
    // The image each symbol shows and the ID it was drawn for.
    std::array<int, 5> symbolImages_{};
    std::array<int32_t, 5> symbolIds_{};
};
