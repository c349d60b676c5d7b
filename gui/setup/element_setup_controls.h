#pragma once
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QTimer;
class QWidget;
class TRetrChoice;
class TTOLKElementSetup;
enum class TSetupStateLook;

// The controls every device setup dialog has in common, set up from and written into
// the setup engine's shadows.

QString GrGetFormCaption(TTOLKElementSetup& setup, QPushButton* OKButton, QPushButton* CancelButton,
                         QPushButton* AdvanceBitBtn);
void GrEditFormBtn(QPushButton* OKButton, QPushButton* CancelButton, QPushButton* CloseButton,
                   QPushButton* ApplyButton, QPushButton* ApplyToAllButton);
void GrAdvanceBtn(const TTOLKElementSetup& setup, QPushButton* AdvanceButton, bool AutoVisible, bool Visible);
void GrDevelopBtn(const TTOLKElementSetup& setup, QPushButton* DevelopButton, bool AutoVisible, bool Visible);
bool AdvanceBtnClick(TTOLKElementSetup& setup, QObject* sender);
bool DevelopBtnClick(TTOLKElementSetup& setup, QObject* sender, bool autoHide);
void GrPresetBtn(QPushButton* PresetButton, bool Factory, bool nVisible);

// Byte 27's boxes; their click handler is GrBaseEnClick.
void GrBaseEnManInit(TTOLKElementSetup& setup, QGroupBox* ManGroup, QCheckBox* ManProgBox, QCheckBox* ManControlBox);
void GrBaseEnSearchInit(TTOLKElementSetup& setup, QGroupBox* SearchGroup, QLabel* SearchModeLabel,
                        QComboBox* SearchCombo);
void GrBaseEnClick(TTOLKElementSetup& setup, QObject* sender);

// The repeater group; GrRetrClickCombo is the click handler of the box and the list.
void GrRetrInitCombo(TTOLKElementSetup& setup, TRetrChoice& choice, QGroupBox* retrGroup, QCheckBox* retrActive,
                     QComboBox* retrCombo);
void GrRetrClickCombo(TTOLKElementSetup& setup, TRetrChoice& choice, QObject* sender, QCheckBox* retrActive,
                      QComboBox* retrCombo);

// Name edits (tag 1000 + name index) and their labels.
void GrNameInit(TTOLKElementSetup& setup, int32_t nameIndex, QLabel* nameLabel, QLineEdit* nameEdit, bool altLabel);
void GrNameChange(TTOLKElementSetup& setup, QObject* sender);

// The state page: the timer, one step of it with the panel, warning label and read-all button.
void ObjStateInit(TTOLKElementSetup& setup, QTimer* stTimer, int32_t nInterval);
int32_t ObjStateProcess(TTOLKElementSetup& setup, QWidget* stPanel, QLabel* stWarningLab, QPushButton* stReadAllBtn);
// Colours the state panel (yellow: old states, red: settings that differ) and puts the warning
// text into the label; either may be null.
void ShowSetupStateLook(TSetupStateLook look, QWidget* stPanel, QLabel* stWarningLab);

// The timing log into a list.
void LogTimeToLB(TTOLKElementSetup& setup, QListWidget* aLogList, bool nVisible);
