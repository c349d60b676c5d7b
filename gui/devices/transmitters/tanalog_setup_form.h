#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/devices/transmitters/tanalog_setup.h"
#include "core/devices/transmitters/tanalog_state_view.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTimer;
class QVBoxLayout;
class LanguageDocument;
class TActorDevicePageBox;
class TTOLKElement;

// The setup of the analog input transmitter: per channel its input type (with the usual
// settings of the type on request), the conversion with its factors or table, the correction,
// unit and transmission, the comparator and the percentage; the device page; and, with two
// channels, a page with both channels' live states. It edits shadows and writes them on OK;
// Cancel writes nothing.
class TTAnalogSetupForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStateTimerMs = 200;

    TTAnalogSetupForm(QWidget* owner, TTOLKElement& element, bool online);
    ~TTAnalogSetupForm() override;

    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- handlers (the controls and timers call them; tests call them directly) ----
    void FormShow();
    void ShowChannel();
    void ShowChannelStates();
    // The channel the page shows; -1 on the state page.
    int32_t Channel() const { return channel_; }
    void InputTypeChange();
    // Offers the preset of the channel's input type; true when it was written.
    bool PresetClick();
    void TransformChange();
    void ListChange(QComboBox* sender);
    void InvertClick();
    void NumberEditChange(QLineEdit* sender);
    void ApplyPendingEdit();
    void ApplyTimerTimer();
    void StateTimerTimer();
    void ReadButtonClick();
    void TableButtonClick();
    void CalibrateButtonClick();
    void AdvanceButtonClick();
    void TxModeHelpClick();
    void DevLabelDblClick();
    void OKButtonClick();

    struct TStateGroup {
        QGroupBox* Group = nullptr;
        QLabel* NameLabel = nullptr;
        QLabel* ValueLabel = nullptr;
        QLabel* CompareLabel = nullptr;
        QProgressBar* Bar = nullptr;
        QLabel* PercentLabel = nullptr;
        QLabel* StatusLabel = nullptr;
    };

    TTOLKElement* Prvek;
    bool Online;
    TTAnalogSetup Setup;
    TTAnalogAutoRead AutoRead;

    TActorDevicePageBox* DevicePage = nullptr;
    QTabBar* Tabs = nullptr;
    QGroupBox* ChannelGroup = nullptr;
    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* InputTypeLabel = nullptr;
    QComboBox* InputTypeCombo = nullptr;
    QPushButton* PresetButton = nullptr;
    QGroupBox* OutputGroup = nullptr;
    QLabel* TransformLabel = nullptr;
    QComboBox* TransformCombo = nullptr;
    QLabel* ALabel = nullptr;
    QLineEdit* AEdit = nullptr;
    QLabel* BLabel = nullptr;
    QLineEdit* BEdit = nullptr;
    QPushButton* TableButton = nullptr;
    QLabel* CorrectionLabel = nullptr;
    QLineEdit* CorrectionEdit = nullptr;
    QPushButton* CalibrateButton = nullptr;
    QGroupBox* TxGroup = nullptr;
    QLabel* UnitLabel = nullptr;
    QComboBox* PrefixCombo = nullptr;
    QComboBox* UnitCombo = nullptr;
    QLabel* TxModeLabel = nullptr;
    QComboBox* TxModeCombo = nullptr;
    QPushButton* TxModeHelpButton = nullptr;
    QComboBox* PeriodCombo = nullptr;
    QLabel* HystLabel = nullptr;
    QLineEdit* HystEdit = nullptr;
    QGroupBox* CmpGroup = nullptr;
    QLabel* CmpLowLabel = nullptr;
    QLineEdit* CmpLowEdit = nullptr;
    QLabel* CmpHighLabel = nullptr;
    QLineEdit* CmpHighEdit = nullptr;
    QLabel* CmpTimeLabel = nullptr;
    QLineEdit* CmpTimeEdit = nullptr;
    QCheckBox* InvertBox = nullptr;
    QGroupBox* PercGroup = nullptr;
    QLabel* PercLowLabel = nullptr;
    QLineEdit* PercLowEdit = nullptr;
    QLabel* PercTopLabel = nullptr;
    QLineEdit* PercTopEdit = nullptr;
    QLabel* PercModeLabel = nullptr;
    QComboBox* PercModeCombo = nullptr;
    QComboBox* PercPeriodCombo = nullptr;
    QLabel* DevLabel = nullptr;
    QWidget* StatePage = nullptr;
    std::array<TStateGroup, 2> StateGroups{};
    QPushButton* ReadButton = nullptr;
    QCheckBox* AutoReadBox = nullptr;
    QPushButton* AdvanceButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* StateTimer = nullptr;
    QTimer* ApplyTimer = nullptr;

    // The number edits by field.
    std::array<QLineEdit*, anNumberCount> NumberEdits{};
    // Asks for a line of text (caption, prompt, the text shown); an input box by default.
    std::function<void(const std::string& caption, const std::string& prompt, const std::string& text)> ShowMacro;

private:
    QWidget* BuildChannelGroup();
    QGroupBox* BuildOutputGroup();
    QGroupBox* BuildTxGroup();
    QGroupBox* BuildCmpGroup();
    QGroupBox* BuildPercGroup();
    QWidget* BuildStatePage();
    TStateGroup BuildStateGroup(int32_t index);
    QLineEdit* NumberEdit(TTAnalogNumber n, QLabel* label, QWidget* parent);
    void FillTexts();
    void FillLists();
    void FillTransforms(int32_t ch);
    void ShowNumber(int32_t ch, TTAnalogNumber n);
    void ColourNumber(QLineEdit* edit, TTAnalogNumberRead read);
    void TabChange(int index);
    bool DevView() const;
    QString L(const char* key) const;
    const LanguageDocument* Lng() const;

    int32_t channel_ = -1;
    int32_t filling_ = 0;
    // The tab whose page is shown, to go back to when leaving it would drop an unreadable number.
    int shownTab_ = 0;
    bool shown_ = false;
    int32_t devTag_ = 0;
    // The calibration tool's text for an input over its range, handed to the table editor.
    std::string overRangeText_;
    // The number fields: what is typed is taken when the apply timer is due, the field is left,
    // another page is chosen or OK pressed; a number not taken as typed is said at OK and before
    // another page is shown.
    TTypedFields fields_{*this};
};

// Opens the dialog modal over the active window; mrOk after OK, else mrCancel.
int32_t OpenTAnalogSetup(TTOLKElement& element, bool online);
