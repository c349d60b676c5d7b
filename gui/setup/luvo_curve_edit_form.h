#pragma once
#include <QDialog>
#include <string>

#include "core/setup/curve_edit_model.h"
#include "gui/common/typed_fields.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCurveChart;

// The curve editor: a modal dialog over one transfer curve (TCurveEditModel) with the
// points in a grid and as a chart. A host loads the curve (SetAndLoadCrv) or fills the
// model's arrays itself, sets the labels and limits, shows the dialog and, after OK, writes
// the curve back (WriteCrv) or reads the arrays. Nothing is written before that. The input and
// output edits hold what the user types until a command takes it: Add makes a new point of it,
// Change sets it into the selected point; nothing else changes a point with it.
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
    QPushButton* ChangeBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* ClearAllBtn = nullptr;
    TCurveChart* Chart = nullptr;
    QPushButton* AdvanceBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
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

    void EditTyped();
    // Whether a typed value, or a text that is none, waits in the edits for Add or Change.
    bool AnyTyped() const;
    bool Unreadable(const QLineEdit* edit);
    bool Waits(QLineEdit* edit);
    // Add (a new point) or Change (the selected point) with what is typed.
    void TakeTyped(bool add);
    void ForgetTyped();
    void GridRowChanged(int row);
    void NextClicked();
    void AddClicked();
    void ChangeClicked();
    void DelClicked();
    void ClearAllClicked();
    void InputKindChanged();
    void CurveChoiceChanged();
    void AdvanceClicked();
    void OkClicked();
    void XReturnPressed();
    void YReturnPressed();

    TCurveEditModel curve_;
    bool filling_ = false;  // the view is setting controls: their signals are no edits
    bool hexX_ = false;
    bool prepared_ = false;
    // The typed point's two texts: taken into the model when left, used by Add or Change.
    TTypedFields fields_{*this};
    // What a take kept as the nearest value, said once Add or Change has used it.
    std::string keptX_;
    std::string keptY_;
    // OK was told that typed values wait for Add or Change: a second OK leaves them.
    bool waitingTold_ = false;
    QGroupBox* pointGroup_ = nullptr;
    QGroupBox* chartGroup_ = nullptr;
    QWidget* inputKindPanel_ = nullptr;
    QFrame* crv2Swatch_ = nullptr;
    QLabel* pointsLabel_ = nullptr;
};
