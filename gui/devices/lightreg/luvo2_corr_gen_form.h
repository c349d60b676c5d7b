#pragma once
#include <QDialog>
#include <string>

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
    // Values read from the edits; kNoValue for a text that is no number.
    static constexpr double kNoValue = -65000;
    double rMeasValue = kNoValue;
    double rRefValue = kNoValue;
    double rDeltaValue = kNoValue;

    bool MeasureMode() const { return measureMode_; }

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
    void Validate(bool compute);
    bool measureMode_ = false;
    bool shown_ = false;
};
