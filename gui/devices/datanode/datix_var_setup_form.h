#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "core/devices/datanode/datix_var_edit.h"

class LanguageDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class TTOLKCfgRecord;
class TTypedFields;
struct TTypedOutcome;

// The variable editor of the data node: a modal dialog over one variable record of the
// setup dialog's record list. The caller sets the fields below (and fills EnumCombo with
// the messages -1..255, the index as item data), then runs the dialog; OK rewrites VarRec,
// Cancel leaves it untouched.
class TDatixVarSetupForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t kEditChangeTimerMs = 2500;
    // Group tags of the value edits.
    static constexpr int32_t kTagInit = 1;
    static constexpr int32_t kTagMin = 2;
    static constexpr int32_t kTagMax = 3;
    static constexpr int32_t kTagEntry = 4;
    static constexpr int32_t kPresetButtons = 5;

    explicit TDatixVarSetupForm(QWidget* parent = nullptr);
    ~TDatixVarSetupForm() override;

    TTOLKCfgRecord* VarRec = nullptr;  // the variable (always given)
    const LanguageDocument* lngSoubor = nullptr;
    int32_t DeviceFw = 0;
    int32_t MaxVarLen = 0;

    // Takes what waits typed in the value edits (the 2.5 s timer, leaving an edit and OK do).
    void EditChangeTimerTimer();

    // One of the power-on, minimum and maximum groups.
    struct TValueGroup {
        QGroupBox* Group = nullptr;
        QLineEdit* Edit = nullptr;
        std::array<QPushButton*, kPresetButtons> Presets{};
    };

    QGroupBox* VarTypeGroup = nullptr;
    QRadioButton* VarType0Btn = nullptr;
    QRadioButton* VarType1Btn = nullptr;
    QRadioButton* VarTypeStringsBtn = nullptr;
    QComboBox* VarLenCombo = nullptr;
    std::array<QRadioButton*, 4> VarNumBtns{};  // 28..31
    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    std::array<TValueGroup, 3> Values;  // power-on, minimum, maximum
    QCheckBox* VarTypeEnumBtn = nullptr;
    QGroupBox* EnumGroup = nullptr;
    QListWidget* EnumList = nullptr;
    QComboBox* EnumCombo = nullptr;
    QLineEdit* EnumValueEdit = nullptr;
    QPushButton* EnumInsertBtn = nullptr;
    QPushButton* EnumUpBtn = nullptr;
    QPushButton* EnumDownBtn = nullptr;
    QPushButton* EnumDeleteBtn = nullptr;
    QPushButton* EnumInitValBtn = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* EditChangeTimer = nullptr;  // the typing pause of the value edits' binding

    // The working values (read when the dialog shows).
    const TDatixVarEdit& Work() const { return work_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildTypeGroup();
    QWidget* BuildValueGroup(int32_t tag);
    QWidget* BuildEnumGroup();

    void FormShow();
    void SetCaptions();
    void FillLenCombo();
    void Refresh();
    void RefreshValues();
    void RefreshEnum();
    QString EntryText(uint32_t value) const;

    int32_t CheckedType() const;
    void VarTypeClick();
    void DefaultEditChange(int32_t tag);
    // The value edit of `tag` takes its typed text (through the binding).
    TTypedOutcome TakeValue(int32_t tag, const std::string& text);
    void DefaultIniBtnClick(int32_t tag, const QPushButton* button);
    void EnumBtnClick(const QObject* sender);
    void EnumListDoubleClick();
    void EnumComboChange();
    void EnumListClick();
    bool NameEditKeyPress(QObject* watched);
    bool EnumListKeyPress(const QString& text, int key);
    void OKButtonClick();

    QLineEdit* ValueEdit(int32_t tag) const;
    uint32_t* ValueOf(int32_t tag);
    bool ValuesShown() const;
    const LanguageDocument* Lng() const { return lngSoubor; }

    TDatixVarEdit work_;
    bool NowUpdate = false;    // the view is setting controls: their signals are no edits
    TTypedFields* fields_ = nullptr;
    int32_t shownEntry_ = -1;  // the enumeration entry the value edit shows
    bool shown_ = false;
};
