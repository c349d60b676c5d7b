#pragma once
#include <QDialog>
#include <string>

#include "core/setup/curve_edit_model.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class TCurveChart;

// The curve editor: a modal dialog over one transfer curve (TCurveEditModel) with the
// points in a grid and as a chart. A host loads the curve (SetAndLoadCrv) or fills the
// model's arrays itself, sets the labels and limits, shows the dialog and, after OK, writes
// the curve back (WriteCrv) or reads the arrays. Nothing is written before that.
class TLuvoCurveEditForm final : public QDialog {
    Q_OBJECT
public:
    explicit TLuvoCurveEditForm(QWidget* parent = nullptr);
    ~TLuvoCurveEditForm() override;

    int32_t SetAndLoadCrv(const TTOLKElement* nPrvek, const TTOLKCfgRecord::Head* nCfgRec, int32_t nCrvIndex,
                          TCurveEditMode nMode) {
        return curve_.SetAndLoadCrv(nPrvek, nCfgRec, nCrvIndex, nMode);
    }
    bool WriteCrv(TTOLKCfgRecord::Head* nCfgRec) const { return curve_.WriteCrv(nCfgRec); }
    void SetLabels(const std::string& nCrv1Name, const std::string& nCrv2Name) {
        curve_.SetLabels(nCrv1Name, nCrv2Name);
    }
    void SetInputLabels(const std::string& nInEditString, const std::string& nInTabString,
                        const std::string& nInGraphString) {
        curve_.SetInputLabels(nInEditString, nInTabString, nInGraphString);
    }
    void SetOutputLimits(uint8_t nMinLevel, uint8_t nMaxLevel) { curve_.SetOutputLimits(nMinLevel, nMaxLevel); }
    // The curve's fields and points, for hosts that fill and read them directly.
    TCurveEditModel& Curve() { return curve_; }
    const TCurveEditModel& Curve() const { return curve_; }

    // The number typed and not yet applied.
    double NewEditXYValue = 0;

    QComboBox* InputKindCombo = nullptr;
    QRadioButton* Crv1Radio = nullptr;
    QRadioButton* Crv2Radio = nullptr;
    QTableWidget* ValueGrid = nullptr;
    QLabel* XLabel = nullptr;
    QLineEdit* XEdit = nullptr;
    QLabel* YLabel = nullptr;
    QLineEdit* YEdit = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* ClearAllBtn = nullptr;
    TCurveChart* Chart = nullptr;
    QPushButton* AdvanceBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTimer* ValueEditTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Pending { None, X, Y };

    void BuildControls();
    QWidget* BuildPointPanel();
    QWidget* BuildChartPanel();
    void PrepareView();
    void RefreshView();
    void FillGrid();
    void FillEditPanel();
    void ShareGridWidth();
    bool ShowsLow() const { return (curve_.EditMode & cemShowBoth) != 0; }
    const LanguageDocument* Lng() const { return curve_.LngSoubor; }

    void XEdited();
    void YEdited();
    // Applies a number still waiting; false when there was none.
    bool ApplyPendingEdit();
    void LeaveEdit();
    void RestartEditTimer();
    void GridRowChanged(int row);
    void NextClicked();
    void AddClicked();
    void DelClicked();
    void ClearAllClicked();
    void InputKindChanged();
    void CurveChoiceChanged();
    void AdvanceClicked();
    void OkClicked();
    void XReturnPressed();
    void YReturnPressed();

    TCurveEditModel curve_;
    Pending pending_ = Pending::None;
    bool filling_ = false;  // the view is setting controls: their signals are no edits
    bool hexX_ = false;
    bool prepared_ = false;
    bool applyRefused_ = false;  // the last number applied had no room in the memory
    QGroupBox* pointGroup_ = nullptr;
    QGroupBox* chartGroup_ = nullptr;
    QWidget* inputKindPanel_ = nullptr;
    QFrame* crv2Swatch_ = nullptr;
    QLabel* pointsLabel_ = nullptr;
};
