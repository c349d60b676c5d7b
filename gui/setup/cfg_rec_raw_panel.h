#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>

#include "core/model/cfg_record.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class TTOLKElement;

// The developer's raw editor of a configuration-record list: a grid of every record, the
// selected record's header and data in hex and as text, its disabled bit, an add list, clear
// and cut, and the memory's usage gauge. The list is the caller's and is edited in place; the
// device's own definition (the first type-0 record) cannot be changed.
class TCfgRecRawPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kApplyDelayMs = 3000;

    explicit TCfgRecRawPanel(QWidget* parent = nullptr);
    ~TCfgRecRawPanel() override;

    // The list and the device whose configuration memory holds it.
    void Bind(TTOLKCfgRecord::Head* list, const TTOLKElement* element);
    // Refills grid and gauge, with rec selected when it is in the list (else the current row).
    void RawListRefresh(TTOLKCfgRecord* select);
    // Shows a record in the editor (null: an empty editor).
    void ShowRecord(TTOLKCfgRecord* rec);
    // Runs the apply of the edit waiting on the timer, when one waits.
    void ApplyPendingRawEdit();
    // What the gauge shows: bytes of the memory in use, its length when the list does not fit.
    int32_t UsedBytes() const { return usedBytes_; }

    // Called after every change of the list, once the grid shows it.
    std::function<void()> OnChanged;

    QGroupBox* CfgRecGroup = nullptr;
    QLineEdit* CfgRecTypeEdit = nullptr;
    QLineEdit* CfgRecIndexEdit = nullptr;
    QLineEdit* CfgRecHeaderHEXEdit = nullptr;
    QLineEdit* CfgRecDataHEXEdit = nullptr;
    QLineEdit* CfgRecDataTXTEdit = nullptr;
    QCheckBox* CfgRecDisableBox = nullptr;
    QComboBox* CfgRecToolAddCombo = nullptr;
    QPushButton* CfgRecToolClearBtn = nullptr;
    QPushButton* CfgRecToolCutBtn = nullptr;
    QTableWidget* CfgRecGrid = nullptr;
    QProgressBar* CfgRecSizeGauge = nullptr;
    QTimer* CfgRecTimer = nullptr;

private:
    TTOLKCfgRecord* RecordOfGridRow(int row) const;
    bool InList(const TTOLKCfgRecord* rec) const;
    int32_t MemSize() const;
    void RawEditChanged(int32_t tag);
    void RawEditApply(int32_t tag);
    void AddComboChanged(int index);
    // A change was refused: the memory has no room for it.
    void TellNoRoom();
    void ClearClicked();
    void CutClicked();
    void Changed(TTOLKCfgRecord* select);

    TTOLKCfgRecord::Head* list_ = nullptr;
    const TTOLKElement* element_ = nullptr;
    TTOLKCfgRecord* editedRec_ = nullptr;
    bool filling_ = false;
    int32_t pendingTag_ = 0;
    int32_t usedBytes_ = 0;
};
