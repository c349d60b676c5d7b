#pragma once
#include <QGroupBox>

class QListWidget;
class QPushButton;
class QTableWidget;
class TTOLKElement;

// The power-stage diagnostics of a dimmer: the diagnostic words of its configuration memory in a
// grid, the power-stage controller's status bits in a check list, and a reload button.
class TDimmDiagGroupBox final : public QGroupBox {
    Q_OBJECT
public:
    explicit TDimmDiagGroupBox(QWidget* parent = nullptr);

    // The controller's block (channel 0 of kind 5) or the radio processor's (kind 3 on the PWM
    // family); nothing for other devices.
    void Fill(const TTOLKElement& element, int kind0, bool pwmFamily);
    static bool Applies(int kind0, bool pwmFamily);

    QTableWidget* DimmStringGrid = nullptr;
    QListWidget* DimmCheckListBox = nullptr;
    QPushButton* DimmReloadButton = nullptr;

private:
    void DimmStringGridSelectCell(int row);
};
