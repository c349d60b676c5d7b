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
class TTypedFields;

// The button page of the design-frame shutter dialog: for each of the frame's two buttons
// functions, which buttons it reacts to, the action, control by time or by position with its
// values, and initial stepping. It shows the model's button fields and hands each change to it; its
// value edits are fields of the dialog's typed-field binding.
class TRollDesignButtonPage final : public QGroupBox {
    Q_OBJECT
public:
    using TEdit = TRollDesignSetupModel::TEdit;
    static constexpr int kItems = TRollDesignButtons::kItems;
    static constexpr int kValues = TRollDesignButtons::kValues;

    TRollDesignButtonPage(TRollDesignSetupModel& model, TTypedFields& fields, QWidget* parent = nullptr);

    void FillTexts(const LanguageDocument* lng);
    // Every control from the shown function, the handlers quiet meanwhile.
    void ShowButton();
    // The value edits and bars from the model's texts and values; `anew` when the edits show
    // another function now (what was said of their texts goes).
    void ShowButtonValues(bool anew = false);
    QLineEdit* EditOf(TEdit e) const;
    QToolButton* SpinOf(TEdit e, bool up) const;

    // Called when the shown function cannot be stored on a tab change (the dialog reports it).
    std::function<void()> Refused;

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
    // A step or a bar move of a value: what waits typed there is taken first, then `change`.
    void ChangeValue(TEdit e, const std::function<void()>& change);
    void ControlsToModel();
    void BoxClick();
    void TabChange(int tab);
    void ControlTabChange(int tab);
    void ShowControlTab();

    TRollDesignSetupModel& model_;
    TTypedFields& fields_;
    std::array<TValueControls, kValues> values_{};
    bool filling_ = false;
};
