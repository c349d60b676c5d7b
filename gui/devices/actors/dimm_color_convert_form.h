#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class LanguageDocument;

// The colour table of a colour-temperature channel: every colour value 1..200 with its percent,
// the mirek DALI device type 8 lamps are sent and the colour temperature in kelvin, in two halves
// side by side. An information window over its owner; it only shows texts.
class TDimm2ColorConvertForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 101;
    static constexpr int kGapColumn = 4;
    static constexpr int kGapWidth = 40;

    TDimm2ColorConvertForm(QWidget* owner, const LanguageDocument* lng);

    QTableWidget* DimmStringGrid = nullptr;
    QLabel* TextLabel = nullptr;
    QLabel* FormulaLabel = nullptr;
    QPushButton* CalculationButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillTable();
    void SizeColumns();
};
