#pragma once
#include <QDialog>

#include <cstdint>

struct TDaliFlashCfgRec;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The DALI lamp-flashing pattern: a preset list of the recent patterns and one drop-down list
// per parameter of the current pattern. "Set" pushes the current pattern into the history and
// closes; closing otherwise keeps the history as it was (the current pattern may have changed).
class TDALIFlashCfgForm final : public QDialog {
    Q_OBJECT
public:
    TDALIFlashCfgForm(QWidget* owner, TDaliFlashCfgRec& record);

    QComboBox* CfgPresetCombo = nullptr;
    QGroupBox* ParamGroup = nullptr;
    QLabel* RepeatLabel = nullptr;
    QLabel* FinalLabel = nullptr;
    QComboBox* CfgCountCombo = nullptr;
    QComboBox* CfgL0Combo = nullptr;
    QComboBox* CfgTimer0Combo = nullptr;
    QComboBox* CfgL1Combo = nullptr;
    QComboBox* CfgTimer1Combo = nullptr;
    QComboBox* CfgL2Combo = nullptr;
    QComboBox* CfgFlagsCombo = nullptr;
    QLabel* DbgLabel = nullptr;
    QPushButton* OKButton = nullptr;

    // Fills the preset list, makes the first history entry current and shows it.
    void FormShow();
    void Refresh();

private:
    void CfgPresetComboChange(int index);
    void CfgCountComboChange(QComboBox* combo);
    void OKButtonClick();
    QComboBox* ParamCombo(int32_t field);

    TDaliFlashCfgRec& record_;
    // Set while the controls are filled; their change handlers do nothing then.
    bool filling_ = false;
};

// Shows the dialog over the program's flashing pattern, modally, owned by `owner` (the active
// window when null); its modal result.
int ShowDaliFlashCfgDialog(QWidget* owner);
