#pragma once
#include <QDialog>
#include <string>

#include "core/devices/lightreg/luvo2_corr_gen_values.h"
#include "gui/common/typed_fields.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Picks a generator of the own-luminaire correction table and the correction at 100 % output,
// typed or worked out from a reference measurement (reference - measured). Returns only the
// choice (GenType, NewValue) and its result; the caller generates the table.
class TLuvo2CorrGenForm final : public QDialog {
    Q_OBJECT
public:
    explicit TLuvo2CorrGenForm(QWidget* owner = nullptr);

    // Set by the caller before showing: the value offered (the correction grid's last delta) and
    // the measured light offered in measurement mode.
    std::string InitValue100 = "0";
    std::string ActMeasure;
    // The result.
    int GenType = 0;
    std::string NewValue;
    // Values taken from the edits; kNoValue for a text that is no number.
    static constexpr double kNoValue = TLuvo2CorrGenValues::kNoValue;
    double rMeasValue = kNoValue;
    double rRefValue = kNoValue;
    double rDeltaValue = kNoValue;

    bool MeasureMode() const { return values_.Measuring(); }

    QGroupBox* GenTypeGroup = nullptr;
    QButtonGroup* GenTypeButtons = nullptr;
    QRadioButton* GenTypeItems[5] = {};
    QWidget* ValuePanel = nullptr;
    QLabel* ValueLabel = nullptr;
    QLineEdit* ValueEdit = nullptr;
    QToolButton* CalcButton = nullptr;
    QLabel* RefLabel = nullptr;
    QLineEdit* RefEdit = nullptr;
    QLabel* MeasLabel = nullptr;
    QLineEdit* MeasEdit = nullptr;
    QToolButton* WarningMark = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The f() button: measurement mode for the rest of the dialog's life.
    void CalcButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GenTypeClick(int type);
    // Shows what follows from the values taken: the worked-out correction, the red of a light
    // missing in measurement mode, and whether OK may be pressed (also to say a text just taken
    // that is no number).
    void ShowValues(bool unreadableTaken = false);
    void OkClick();
    TLuvo2CorrGenValues values_;
    TTypedFields fields_;
    bool shown_ = false;
};
