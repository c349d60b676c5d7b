#pragma once
#include <QGroupBox>

#include <array>
#include <functional>

#include "core/devices/actors/roll_design_setup_model.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabBar;
class QToolButton;
class LanguageDocument;
class TTypedFieldNotes;

// The button page of the design-frame shutter dialog: for each of the frame's two buttons
// functions, which buttons it reacts to, the action, control by time or by position with its
// values, and initial stepping. It shows the model's button fields and hands each change to it; a
// typed text that cannot be read stays in its edit (the dialog's notes hold it).
class TRollDesignButtonPage final : public QGroupBox {
    Q_OBJECT
public:
    using TEdit = TRollDesignSetupModel::TEdit;
    static constexpr int kItems = TRollDesignButtons::kItems;
    static constexpr int kValues = TRollDesignButtons::kValues;

    TRollDesignButtonPage(TRollDesignSetupModel& model, TTypedFieldNotes& notes, QWidget* parent = nullptr);

    void FillTexts(const LanguageDocument* lng);
    // Every control from the shown function, the handlers quiet meanwhile.
    void ShowButton();
    // The value edits and bars from the model's texts and values.
    void ShowButtonValues();
    QLineEdit* EditOf(TEdit e) const;
    QToolButton* SpinOf(TEdit e, bool up) const;

    // Asked before another function is shown: false keeps the shown one (the dialog has said why).
    std::function<bool()> MayLeave;
    // Called when a tab change is refused (the dialog reports it).
    std::function<void()> Refused;
    // Called after a value was stepped or moved, or could not be (false), and after a tab change.
    std::function<void(bool)> ValueTaken;

    QTabBar* TxButtonTabControl = nullptr;
    QGroupBox* InputGroup = nullptr;
    QCheckBox* ActiveBox = nullptr;
    QCheckBox* OnBox = nullptr;
    QCheckBox* OffBox = nullptr;
    QGroupBox* ActionGroup = nullptr;
    QButtonGroup* ActionButtons = nullptr;
    std::array<QRadioButton*, kItems> ActionItems{};
    QGroupBox* ControlGroup = nullptr;
    QTabBar* ControlTab = nullptr;
    QCheckBox* StartStepBox = nullptr;
    QGroupBox* TimeGroup = nullptr;
    QGroupBox* OpenGroup = nullptr;
    QGroupBox* CloseGroup = nullptr;

private:
    struct TValueControls {
        QLabel* Label = nullptr;
        QLineEdit* Edit = nullptr;
        QToolButton* SpinUp = nullptr;
        QToolButton* SpinDown = nullptr;
        QSlider* Bar = nullptr;
    };
    // A value in two rows of the group: its label in `row`, its edit and steps in the row below
    // (a bar beside both); the next value starts two rows further.
    void AddValue(QGroupBox* group, int row, TEdit e, const char* name, bool bar);
    void ControlsToModel();
    void BoxClick();
    void TabChange(int tab);
    void ControlTabChange(int tab);
    void ShowControlTab();

    TRollDesignSetupModel& model_;
    TTypedFieldNotes& notes_;
    std::array<TValueControls, kValues> values_{};
    bool filling_ = false;
};
