#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/dali/dali_lamp_edit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDALISEARCH;
class TTOLKObject;

// The editor of one lamp of the commissioning engine: its name, user flag, group and short
// address (move it to another address, or let it replace the gear known there). The edits stay
// in the shadows until "Set" or "Set with flag" hands them to the engine; closing the window
// otherwise changes nothing.
class TDaliLampEditForm final : public QDialog {
    Q_OBJECT
public:
    TDaliLampEditForm(QWidget* owner, TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd);

    void setVisible(bool visible) override;

    void ActLampNameEditChange();
    void ActLampLockBoxClick();
    void ActLampSAPanelDblClick();
    void ToolButtonClick(int32_t group);
    void ChangeSAComboClick();
    void ChangeSABtnClick();
    void OKButtonClick(bool withFlag);

    TTOLKObject* DaliACObject;
    TDALISEARCH* DaliSearch;
    TDaliLampEdit Shadow;

    QGroupBox* ActLampGroup = nullptr;
    QLabel* ActLampNameLabel = nullptr;
    QLineEdit* ActLampNameEdit = nullptr;
    QCheckBox* ActLampLockBox = nullptr;
    QLabel* ActLampSAPanel = nullptr;
    QLabel* ActLampGroupLabel = nullptr;
    QWidget* GroupsToolBar = nullptr;
    std::array<QToolButton*, 16> GroupButtons{};
    QWidget* ChangeSAPanel = nullptr;
    QLabel* ChangeSALabel1 = nullptr;
    QComboBox* ChangeSACombo = nullptr;
    QPushButton* ChangeSABtn = nullptr;
    QLabel* ChangeSAWarningLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* OkFlagButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void RefreshLampEdit();
    bool shown_ = false;
    // Set while the controls are filled: their change signals are ignored then.
    bool refreshing_ = false;
};

// Opens the lamp editor modally for lamp `lampIndex` (0..63) of the engine; `cmd` is the lamp
// command that asked for it.
void ShowDaliLampEditDialog(QWidget* owner, TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd);
