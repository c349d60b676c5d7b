#pragma once
#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/setup/cfg_rec_editor.h"
#include "core/setup/cfg_rec_ui.h"
#include "gui/common/typed_fields.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class TCfgRecRawPanel;
class TTOLKElementSetup;

// The configuration-record editor: on the left the record list of a device (one
// row per record with its commands), the usage of the memory's user part and
// the free-space request; on the right, in development mode, the raw editor of
// every record byte by byte. The list is the caller's and is edited in place.
class TTolkCfgRecSetupForm final : public QDialog {
    Q_OBJECT
public:
    explicit TTolkCfgRecSetupForm(QWidget* parent = nullptr);
    ~TTolkCfgRecSetupForm() override;

    // Binds the view to the device and its list, with the list view's mode and
    // the requested free space in full (-1: the mode's bits).
    void Bind(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode, int32_t RqFreeSize);

    // Rebuilds rows, gauges, label and request panel from the list.
    void grRefresh();
    // The raw list, with rec selected when it is in the list.
    void RawListRefresh(TTOLKCfgRecord* select);
    // Runs the apply of the raw edit waiting on the timer, when one waits.
    void ApplyPendingRawEdit();

    TTOLKCfgRecUI crUI;
    std::unique_ptr<TTOLKElementSetup> ESetup;
    // The raw editor's typed edits: OK and the commands take what waits typed in them and stay
    // until a text not taken as typed is said.
    TTypedFields& Fields = *new TTypedFields(*this);

    // Controls of one shown row.
    struct TRowControls {
        QFrame* Panel = nullptr;
        QProgressBar* Gauge = nullptr;
        QPushButton* MainBtn = nullptr;
        QPushButton* SecondBtn = nullptr;
    };
    const std::vector<TRowControls>& Rows() const { return rows_; }

    QFrame* BtnsPanel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* DevelopBtn = nullptr;
    QFrame* LeftPanel = nullptr;
    QGroupBox* RecListGroup = nullptr;
    QScrollArea* RecListSrcoll = nullptr;
    QGroupBox* RecUsedGroup = nullptr;
    QProgressBar* RecUsedGauge = nullptr;
    QLabel* RecUsedLabel = nullptr;
    QFrame* RequestPanel = nullptr;
    QLabel* RequestImage = nullptr;
    QLabel* RequestLabel = nullptr;
    QFrame* RightDebugPanel = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TCfgRecRawPanel* RawPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildLeftPanel();
    QWidget* BuildRightPanel();
    void UpdateRow(TRowControls& row, const TTOLKCfgRecInfo& info);
    TRowControls CreateRow(int32_t tagIndex);
    void RowButtonClicked(int32_t tagIndex, int32_t button);
    void WarningRefresh();
    void ModeButtonClicked(QObject* sender);
    void RecUsedLabelClick();
    void OKButtonClick();

    std::vector<TRowControls> rows_;
    QVBoxLayout* rowsLayout_ = nullptr;
    int32_t debugPanelWidthSeen_ = -1;
    bool shown_ = false;
};

// The editor as the core opens it: a modal TTolkCfgRecSetupForm owned by the
// given window.
class TQtCfgRecEditorPort final : public ICfgRecEditorPort {
public:
    explicit TQtCfgRecEditorPort(QWidget* owner) : owner_(owner) {}
    bool ShowCfgRecEditor(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode,
                          int32_t RqFreeSize) override;

private:
    QWidget* owner_;
};

// The opening button of the editor on a host form: glyph, caption, hint and
// visibility.
void grInitCfgRecSetupBtn(QPushButton* aCfgRecListBtn, int32_t aMode, bool aVisible);
