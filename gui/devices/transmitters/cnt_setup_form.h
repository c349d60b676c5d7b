#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

#include "core/devices/counter_setup_rows.h"
#include "core/setup/retr_choice.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QWidget;
class ShapeWidget;
class LanguageDocument;
class TTOLKElement;

// The setup of the two-input pulse counter: device and object names, manual programming and
// search visibility, both objects' mode, gate, output, ratio, unit and transmission, meter
// templates that fill and lock them, and the live counter states with commands that set a
// counter. It keeps its own copies of the configurations and writes the element on OK; Cancel
// writes nothing (a set command already queued stays queued).
class TTCntSetupForm : public QDialog {
    Q_OBJECT
public:
    TTCntSetupForm(QWidget* owner, TTOLKElement& element, bool online);
    ~TTCntSetupForm() override;

    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- handlers (the controls and timers call them; tests call them directly) ----
    void FormShow();
    void UpdateObjConfigControls();
    void UpdateObjStates(bool withCaptions);
    // A combo or box of an object's settings group, by its group tag (object x 100 + control).
    void ObjCfgBoxClick(int32_t groupTag);
    // Leaving a ratio combo takes a ratio typed there at once.
    void ObjCfgOnExit();
    void TemplateComboChange();
    void RetrActiveBoxClick(QObject* sender);
    void ControlReadStateButtonClick();
    // A set button of the state page, by its group tag (100 x (object + 1) + 33 or 37).
    void Obj0StateCNTBtnClick(int32_t groupTag);
    void ObjReadTimerTimer();
    void OKButtonClick();

    struct TObjCfgControls {
        QGroupBox* Group = nullptr;
        QLineEdit* NameEdit = nullptr;
        QComboBox* ModeCombo = nullptr;
        QComboBox* GateCombo = nullptr;
        QComboBox* OutputCombo = nullptr;
        QComboBox* RatioCombo = nullptr;
        QComboBox* PrefixCombo = nullptr;
        QComboBox* UnitCombo = nullptr;
        QComboBox* TxCombo = nullptr;
        QCheckBox* RepeatBox = nullptr;
        QCheckBox* AckBox = nullptr;
    };
    struct TObjStateControls {
        QGroupBox* Group = nullptr;
        QLabel* NameLabel = nullptr;
        QGroupBox* InputGroup = nullptr;
        ShapeWidget* Lamp = nullptr;
        QLabel* LevelLabel = nullptr;
        QGroupBox* CounterGroup = nullptr;
        QLineEdit* CountEdit = nullptr;
        QPushButton* SetCountButton = nullptr;
        QLabel* QuantityLabel = nullptr;
        QLineEdit* QuantityEdit = nullptr;
        QPushButton* SetQuantityButton = nullptr;
    };

    // The combo of an object's settings group by control tag (20..26); null for others.
    QComboBox* ObjCombo(int32_t obj, int32_t control) const;

    TTOLKElement* Prvek;
    bool Online;
    bool ChangeLabels = false;
    std::array<bool, 2> DefLabelCh{};
    bool ChangeConfig = false;
    bool ChangeObjConfig = false;
    int32_t StateInit = 0;
    int32_t RetrCfgData = 0;
    TCounterRows NastaveniObjCNT{};
    uint16_t ShadowWizard = 0;
    bool NowUpdate = false;
    bool OldStates = true;

    std::array<TObjCfgControls, 2> ObjCfg{};
    std::array<TObjStateControls, 2> ObjState{};
    QGroupBox* LabelsBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* SearchBox = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QComboBox* RetrGroupCombo = nullptr;
    QPushButton* ReadAllStateButton = nullptr;
    QTabWidget* ObjPageControl = nullptr;
    QWidget* ObjConfigTabSheet = nullptr;
    QWidget* ObjStateTabSheet = nullptr;
    QGroupBox* TemplateGroup = nullptr;
    QComboBox* TemplateCombo = nullptr;
    QFrame* CmdWarningPanel = nullptr;
    QLabel* CmdWarningLabel = nullptr;
    QWidget* ObjStatesPanel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ObjReadTimer = nullptr;
    // The pause in typing after which a typed ratio is taken (the typed fields' timer).
    QTimer* EditTimer = nullptr;

private:
    void BuildTop(QVBoxLayout& main);
    QWidget* BuildConfigPage();
    QWidget* BuildStatePage();
    TObjCfgControls BuildObjCfg(int32_t obj, QWidget* parent);
    TObjStateControls BuildObjState(int32_t obj, QWidget* parent);
    void FillObjCombos(int32_t obj);
    void FillTemplates();
    void FillRepeater();
    void ShowRetr(const TRetrChoice::View& view);
    void LabelEditChange(int32_t obj);
    void ShowRatio(const TObjCfgControls& c, const TCounterObjView& view);
    // The new count of the set command asked in a prompt; true when one was typed and taken.
    bool AskCount(const std::string& prompt, const std::string& offered, float ratio, bool converting, uint32_t& count);
    // Whether the object's set-quantity command can compute a count from a quantity.
    bool QuantityConvertible(int32_t obj) const;
    const LanguageDocument* Lng() const;

    TRetrChoice retrChoice_;
    TTypedFields fields_;
    int shownTab_ = 0;
    bool settingNames_ = false;
    bool shown_ = false;
};

// Opens the dialog modal over the active window; mrOk after OK, else mrCancel.
int32_t OpenCntSetup(TTOLKElement& element, bool online);
