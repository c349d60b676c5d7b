#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TTOLKElement;
class TTOLKInitElement;

// Lists the registry rows of a device's class type, presets included, and shows a row's data.
class TTolkDevicePresetForm : public QDialog {
public:
    TTolkDevicePresetForm(QWidget* owner, TTOLKElement* device);

    void FormShow();
    void PresetListClick();
    void CfgBtnClick();

    TTOLKElement* Prvek = nullptr;
    TTOLKInitElement* selInit = nullptr;
    bool AdvanceMode = false;
    bool DevelopMode = false;
    bool UpdateNow = false;

    QGroupBox* PresetGroup = nullptr;
    QListWidget* PresetList = nullptr;
    QPushButton* CfgValueBtn = nullptr;
    QPushButton* CfgTemplateBtn = nullptr;
    QGroupBox* InfoGroup = nullptr;
    QPlainTextEdit* InfoMemo = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* ApplyToAllButton = nullptr;
    QCheckBox* FactoryBox = nullptr;
};

// The preset window for a device, modally; the dialog's result, which the caller may ignore.
int DevicePresetDialog(QWidget* owner, TTOLKElement& device);
