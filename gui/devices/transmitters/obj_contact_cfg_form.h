#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/transmitters/contact_input_editor.h"

class QAbstractButton;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class ShapeWidget;
class TTOLKElementSetupOctin;

// Edits one input of the eight-input contact transmitter in the setup engine's shadows: each
// choice is a button showing what the configuration would become; the current choice of a
// group is framed. Apply (and Apply to all) writes the shadows and closes; Close leaves them.
class TObjContactCfgForm : public QDialog {
    Q_OBJECT
public:
    TObjContactCfgForm(QWidget* owner, TTOLKElementSetupOctin& engine, int32_t objIndex);

    // Loads the input and draws the buttons; called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;

    TContactInputEditor Editor;
    TTOLKElementSetupOctin& ESetup;
    bool UpdateNow = false;

    QGroupBox* CfgTxTypeGroup = nullptr;
    QGroupBox* CfgICSEventGroup = nullptr;
    QGroupBox* CfgTxGroup = nullptr;
    QLabel* CfgTxTypeLabel = nullptr;
    QFrame* CfgTxRepeatBevel = nullptr;
    QLabel* CfgTxRepeatLabel = nullptr;
    QSlider* CfgTxRepeatTrack = nullptr;
    ShapeWidget* CfgTxTypeShape = nullptr;
    ShapeWidget* CfgICSTypeShape = nullptr;
    ShapeWidget* CfgICSEventShape = nullptr;
    ShapeWidget* CfgSTypeShape = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OKAllButton = nullptr;
    // The choice and switch buttons, indexed by TContactBtn.
    std::array<QAbstractButton*, kContactBtnCount> Buttons{};

    // The button of a choice (for the tests and the keyboard).
    QAbstractButton* Button(TContactBtn b) const { return Buttons[b]; }

private:
    void RefreshCfgButtons(int32_t focusGroup);
    void CfgBtnClick(TContactBtn button);
    void CfgTxRepeatTrackChange(int position);
    void OKButtonClick(bool toAll);
    // Lays the buttons of a row out from x = 10 at y; the bottom of the row.
    int LayoutRow(std::initializer_list<TContactBtn> buttons, int y);

    bool shown_ = false;
};

// Opens the dialog for input `index` of the engine; its modal result.
int ExecuteObjContactCfg(int32_t index, TTOLKElementSetupOctin& engine, QWidget* owner);
