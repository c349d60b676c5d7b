#pragma once
#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TLIGHTCALIB;

// Binds a light calibration to its host dialog's controls: forwards their events to it, writes
// them when it asks (texts only where they differ), and puts its table on the clipboard. The
// host owns the controls and the calibration and drives Process from its polling timer.
class TLightCalibControls final : public QObject {
    Q_OBJECT
public:
    explicit TLightCalibControls(TLIGHTCALIB& calib, QObject* parent = nullptr);
    ~TLightCalibControls() override;

    // nOutLight is the external-light edit, nIntLight the internal (read-only) one.
    void GraphicsAssign(QPushButton* nStartBtn, QComboBox* nOutCombo, QTableWidget* nGrid, QPushButton* nAddMinus,
                        QPushButton* nAddPlus, QLineEdit* nOutLight, QLineEdit* nIntLight);
    // Fills the output list and sets the grid up, then initialises the calibration.
    void Init();
    void Process(int interval);
    void Update(bool utool, bool ugrid);
    void TabelToClipboard();

private:
    void UpdateTools();
    void UpdateGrid();
    void Step(int step);

    TLIGHTCALIB& calib_;
    QPointer<QPushButton> cStartBtn;
    QPointer<QComboBox> cOutCombo;
    QPointer<QTableWidget> cGrid;
    QPointer<QPushButton> cAddMinus;
    QPointer<QPushButton> cAddPlus;
    QPointer<QLineEdit> cExtLight;
    QPointer<QLineEdit> cIntLight;
};
