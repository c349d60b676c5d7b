#pragma once
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "core/model/cfg_record.h"
#include "core/setup/typed_value.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class TTOLKElement;
class TTypedFields;

// The developer's raw editor of a configuration-record list: a grid of every record, the
// selected record's header and data in hex and as text, its disabled bit, an add list, clear
// and cut, and the memory's usage gauge. The list is the caller's and is edited in place; the
// device's own definition (the first type-0 record) cannot be changed. The header, data and text
// edits are typed fields of the host dialog's binding: a text that does not read whole is refused
// naming its edit, and the record keeps what it held.
class TCfgRecRawPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kApplyDelayMs = 3000;

    explicit TCfgRecRawPanel(QWidget* parent = nullptr);
    ~TCfgRecRawPanel() override;

    // The list, the device whose configuration memory holds it, and the dialog's typed fields,
    // which take what is typed into the edits (OK and page changes of the dialog refuse through them).
    void Bind(TTOLKCfgRecord::Head* list, const TTOLKElement* element, TTypedFields& fields);
    // Refills grid and gauge, with rec selected when it is in the list (else the current row).
    void RawListRefresh(TTOLKCfgRecord* select);
    // Shows a record in the editor (null: an empty editor).
    void ShowRecord(TTOLKCfgRecord* rec);
    // Takes what waits typed in the edits, as leaving them does.
    void ApplyPendingRawEdit();
    // Before the editor shows something else (another record, a command): takes what waits typed
    // and says the first edit whose text was not taken as typed; true when one was said, and the
    // editor then stays where it is.
    bool RefuseTyped();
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
    void BindEdits();
    // The binding's take of the edit of that tag: the record takes the whole text or keeps what it held.
    TTypedOutcome TakeRawText(int32_t tag, const std::string& typed);
    void RawEditChanged();
    void DisableBoxClicked();
    void GridRowChanged(int row, int previousRow);
    // Puts a value into an edit: anew for another record, else as the binding shows values (an
    // edit being typed into, or holding a text that does not read, keeps it).
    void ShowEditText(QLineEdit* edit, const std::string& text, bool anew);
    void AddComboChanged(int index);
    // A change was refused: the memory has no room for it.
    void TellNoRoom();
    void ClearClicked();
    void CutClicked();
    void Changed(TTOLKCfgRecord* select);

    TTOLKCfgRecord::Head* list_ = nullptr;
    const TTOLKElement* element_ = nullptr;
    QPointer<TTypedFields> fields_;
    TTOLKCfgRecord* editedRec_ = nullptr;
    bool filling_ = false;
    bool applied_ = false;  // the last take changed the record
    int32_t usedBytes_ = 0;
};
