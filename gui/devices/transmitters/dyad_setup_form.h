#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class LanguageDocument;
class TTOLKElement;
class TTOLKObject;

// The setup of a two-in-two-out device: labels of the device and its four objects, the
// objects' configuration bits, search visibility and manual programming, and the repeater
// setting. Edits reach the element's images only on OK, each kind only when edited. While the
// device is reachable the state boxes show whether each object is on and switch it by hand; a
// switching command is queued at once and stays queued on Cancel.
class TDyadSetupForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kObjects = 4;

    TDyadSetupForm(QWidget* owner, TTOLKElement& element, bool online);

    // Fills every control from the element, then asks for the object states (online) or
    // disables the state boxes. Called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;
    // One step of following the object states (the 100 ms timer's tick).
    void ObjReadTimerTimer();

    // The controls of one object; the input-only and output-only boxes are null where absent.
    struct TObjectControls {
        QGroupBox* Group = nullptr;
        QLineEdit* LabelEdit = nullptr;
        QCheckBox* CurReleBox = nullptr;
        QCheckBox* TxBox = nullptr;
        QCheckBox* AckBox = nullptr;
        QCheckBox* RepeatBox = nullptr;
        QCheckBox* PwrOnBox = nullptr;
    };

    TTOLKElement* Prvek;
    bool Online;
    bool ChangeLabels = false;
    bool ChangeConfig = false;
    bool ChangeObjConfig = false;
    int32_t StateInit = 0;
    // The manual repeater setting remembered while Auto is ticked: the group and 1, 2 or 4
    // for the first, second or third repeater.
    int32_t RetrGroupID = 1;
    int32_t RetrID = 1;

    std::array<TObjectControls, kObjects> Obj;
    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QCheckBox* RetrAutoBox = nullptr;
    QLabel* RetrGroupLabel = nullptr;
    QSpinBox* RetrGroupEdit = nullptr;
    std::array<QRadioButton*, 3> RetrRadio{};
    QButtonGroup* RetrRadios = nullptr;
    QLabel* Relay1Image = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* PlaceButton = nullptr;
    QTimer* ObjReadTimer = nullptr;

private:
    TObjectControls BuildObject(int32_t index);
    QGroupBox* BuildElementBox();
    QGroupBox* BuildRetrGroup();
    void FillTexts();
    void FillObject(int32_t index);
    void FillRepeater();
    void LoadPicture();
    void ShowObjectState(TTOLKObject& object);
    // Shows a repeater setting in the group edit and the radios.
    void ShowRetr(int32_t group, int32_t repeater);
    void EnableRetrControls(bool enabled);
    int32_t SelectedRepeater() const;

    void StateBoxClick();
    void CurReleBoxClick(int32_t index);
    void RetrAutoBoxClick();
    void RetrChange();
    void OKButtonClick();
    const LanguageDocument* Lng() const;

    bool shown_ = false;
};

// Opens the setup dialog modally; mrOk or mrCancel.
int32_t OpenDyadSetup(TTOLKElement& element, bool online);
