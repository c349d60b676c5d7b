/*
 * Fills the widgets shared by device setup dialogs from a TTOLKElementSetup and writes the user's
 * clicks and edits back into it. The init functions put captions, values and control tags on the
 * widgets, and the click and change handlers later read those tags to learn which setting or name
 * slot a widget stands for. A dialog therefore has to run the matching init before its handler can
 * do useful work. The repeater group keeps its extra state in a TRetrChoice owned by the caller,
 * and the state page runs on the caller's timer. Widget pointers may mostly be null, so a dialog
 * passes only what it has.
 */
#include "gui/setup/element_setup_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/retranslator_value.h"
#include "core/setup/base_en_rules.h"
#include "core/setup/element_setup.h"
#include "core/setup/retr_choice.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/setup/search_mode_combo.h"

namespace {

// Search modes 1-3: visible permanently, invisible, visible temporarily.
constexpr int kSearchModeItems = 3;

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

void SetHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
}

}  // namespace

// ---- form and buttons ----

QString GrGetFormCaption(TTOLKElementSetup& setup, QPushButton* OKButton, QPushButton* CancelButton,
                         QPushButton* AdvanceBitBtn) {
    const QString caption = setup.Element != nullptr
                                ? QString::fromStdString(setup.Element->GetFormCaption(nullptr, "%cfg", true, false,
                                                                                       true, " - "))
                                : QStringLiteral("???");
    if (OKButton != nullptr) SetBitBtnGlyph(OKButton, "BTN_OK", 2, "Buttons/OK");
    if (CancelButton != nullptr) SetBitBtnGlyph(CancelButton, "BTN_CANCEL", 2, "Buttons/Cancel");
    if (AdvanceBitBtn != nullptr) SetOnOffBlueButton(AdvanceBitBtn, -1, setup.AdvanceMode, "Buttons/Advance");
    return caption;
}

void GrEditFormBtn(QPushButton* OKButton, QPushButton* CancelButton, QPushButton* CloseButton,
                   QPushButton* ApplyButton, QPushButton* ApplyToAllButton) {
    if (OKButton != nullptr) SetBitBtnGlyph(OKButton, "BTN_OK", 2, "Buttons/OK");
    if (CancelButton != nullptr) SetBitBtnGlyph(CancelButton, "BTN_CANCEL", 2, "Buttons/Cancel");
    if (CloseButton != nullptr) SetBitBtnGlyph(CloseButton, "BTN_CANCEL", 2, "Buttons/Close");
    if (ApplyButton != nullptr) SetBitBtnGlyph(ApplyButton, "BTN_OK", 2, "Buttons/Apply");
    if (ApplyToAllButton != nullptr) SetBitBtnGlyph(ApplyToAllButton, "", 0, "Buttons/ApplyToAll");
}

void GrAdvanceBtn(const TTOLKElementSetup& setup, QPushButton* AdvanceButton, bool AutoVisible, bool Visible) {
    if (AdvanceButton == nullptr) return;
    // With AutoVisible the Visible argument is ignored and the button is offered only while
    // advance mode is still off.
    const bool show = AutoVisible ? !setup.AdvanceMode : Visible;
    SetOnOffBlueButton(AdvanceButton, show ? 1 : 0, setup.AdvanceMode, "Buttons/Advance");
}

void GrDevelopBtn(const TTOLKElementSetup& setup, QPushButton* DevelopButton, bool AutoVisible, bool Visible) {
    if (DevelopButton == nullptr) return;
    const bool show = AutoVisible ? DbgFcnOn() : Visible;
    SetOnOffBlueButton(DevelopButton, show ? 1 : 0, setup.DevelopMode, " VYVOJ");
}

bool AdvanceBtnClick(TTOLKElementSetup& setup, QObject* sender) {
    setup.AdvanceMode = !setup.AdvanceMode;
    // The mode flips whatever the sender is; the exact type check only guards the cast and the
    // redraw of the button.
    if (IsExactly<QPushButton>(sender))
        SetOnOffBlueButton(static_cast<QPushButton*>(sender), -1, setup.AdvanceMode, "Buttons/Advance");
    return setup.AdvanceMode;
}

bool DevelopBtnClick(TTOLKElementSetup& setup, QObject* sender, bool autoHide) {
    setup.DevelopMode = !setup.DevelopMode;
    if (IsExactly<QPushButton>(sender)) {
        // Hiding applies only when the click switched the mode on: with autoHide, going from off
        // to on passes 0, and going from on to off passes 1.
        const bool hide = autoHide && setup.DevelopMode;
        SetOnOffBlueButton(static_cast<QPushButton*>(sender), hide ? 0 : 1, setup.DevelopMode, "");
    }
    return setup.DevelopMode;
}

void GrPresetBtn(QPushButton* PresetButton, bool Factory, bool nVisible) {
    if (PresetButton == nullptr) return;
    SetBitBtnGlyph(PresetButton, "", 1, Factory ? "Base/Config/FactorySetting" : "Base/Config/DefaultSetting");
    SetHint(PresetButton, Lng(Factory ? "Base/Config/FactorySettingHint" : "Base/Config/DefaultSettingHint"));
    PresetButton->setVisible(nVisible);
}

// ---- byte 27 ----

void GrBaseEnManInit(TTOLKElementSetup& setup, QGroupBox* ManGroup, QCheckBox* ManProgBox, QCheckBox* ManControlBox) {
    const uint8_t b = setup.BM27BaseEn();
    if (ManGroup != nullptr) ManGroup->setTitle(Lng("Config/ManualBox"));
    if (ManProgBox != nullptr) {
        // The tag is 0 while the box is being filled, so a handler run by setChecked does not find
        // this box's own tag and take the change for a user's click. The real tag goes on last.
        SetControlTag(ManProgBox, 0);
        ManProgBox->setText(Lng("Config/ManualProg"));
        ManProgBox->setChecked(BaseEnManProgChecked(b));
        SetControlTag(ManProgBox, kManProgTag);
    }
    if (ManControlBox != nullptr) {
        SetControlTag(ManControlBox, 0);
        ManControlBox->setText(Lng("Config/ManualControl"));
        ManControlBox->setChecked(BaseEnManControlChecked(b));
        SetControlTag(ManControlBox, kManControlTag);
    }
}

void GrBaseEnSearchInit(TTOLKElementSetup& setup, QGroupBox* SearchGroup, QLabel* SearchModeLabel,
                        QComboBox* SearchCombo) {
    if (SearchGroup != nullptr) SearchGroup->setTitle(Lng("Config/SearchBox"));
    if (SearchModeLabel != nullptr) SearchModeLabel->setText(Lng("Config/SearchMode"));
    if (SearchCombo == nullptr) return;
    // Same order as for the manual boxes: filling the list and selecting an entry can emit index
    // changes, so the combo gets its working tag only afterwards.
    SetControlTag(SearchCombo, 0);
    FillSearchModeCombo(*SearchCombo, kSearchModeItems, nullptr);
    ShowSearchIndex(*SearchCombo, BaseEnSearchIndex(setup.BM27BaseEn()));
    SetControlTag(SearchCombo, kSearchModeTag);
}

void GrBaseEnClick(TTOLKElementSetup& setup, QObject* sender) {
    // Stays empty when the sender is neither kind of control or no entry is chosen; byte 27 is
    // then left unwritten.
    std::optional<uint8_t> next;
    if (IsExactly<QCheckBox>(sender)) {
        const auto* box = static_cast<const QCheckBox*>(sender);
        next = BaseEnCheckClick(setup.BM27BaseEn(), ControlTag(box), box->isChecked());
    } else if (IsExactly<QComboBox>(sender)) {
        // The entry's data is passed on less one, so an entry with data 3 reaches the rule as 2.
        const auto* combo = static_cast<const QComboBox*>(sender);
        // No entry chosen writes nothing (its data would read as a mode).
        if (combo->currentIndex() >= 0)
            next = BaseEnComboClick(setup.BM27BaseEn(), ControlTag(combo), ComboSelectedData(combo) - 1);
    }
    if (next) setup.SetBM27BaseEn(*next);
}

// ---- repeater ----

void GrRetrInitCombo(TTOLKElementSetup& setup, TRetrChoice& choice, QGroupBox* retrGroup, QCheckBox* retrActive,
                     QComboBox* retrCombo) {
    // All three controls are required; if one is missing, choice is not initialised either.
    if (retrGroup == nullptr || retrActive == nullptr || retrCombo == nullptr) return;
    retrGroup->setTitle(Lng("RetrSens/RetrDeviceSetup"));
    retrGroup->setVisible(setup.Element != nullptr && setup.Element->IsFWParam(fwRetr, fwRetr));
    retrActive->setText(Lng("RetrSens/Active"));
    SetHint(retrCombo, Lng("RetrSens/Group"));
    // The factory repeater ID, or 0 without an element, becomes the text of the factory entry
    // given to the choice.
    const int32_t factory = setup.Element != nullptr ? setup.Element->GetRetrID(true, -1) : 0;
    choice.Init(RetrConfigToText(factory, true) + " " + LngText(nullptr, "RetrSens/Factory"));
    // A null sender matches neither control, so this call shows the choice's state without
    // counting as a click.
    GrRetrClickCombo(setup, choice, nullptr, retrActive, retrCombo);
}

void GrRetrClickCombo(TTOLKElementSetup& setup, TRetrChoice& choice, QObject* sender, QCheckBox* retrActive,
                      QComboBox* retrCombo) {
    if (retrActive == nullptr || retrCombo == nullptr) return;
    TRetrChoice::Sender from = TRetrChoice::Sender::None;
    if (sender == retrActive) from = TRetrChoice::Sender::ActiveBox;
    if (sender == retrCombo) from = TRetrChoice::Sender::List;
    // The state of both controls is read here, before the code below overwrites it with the
    // resulting view.
    const TRetrChoice::View view = choice.Click(setup, from, retrActive->isChecked(), retrCombo->currentIndex());
    // Setting the check, refilling the list and moving the selection would emit signals that could
    // re-enter this handler; the blockers hold until the function returns.
    const QSignalBlocker blockBox(retrActive);
    const QSignalBlocker blockList(retrCombo);
    retrActive->setChecked(view.active);
    if (choice.TakeListChanged()) {
        retrCombo->clear();
        for (const TRetrChoice::Entry& e : choice.Entries()) retrCombo->addItem(QString::fromStdString(e.text), e.value);
    }
    // Has to follow the refill, because clear() drops the selection and the index refers to the
    // new entries.
    retrCombo->setCurrentIndex(view.selected);
    retrCombo->setEnabled(view.listEnabled);
}

// ---- names ----

void GrNameInit(TTOLKElementSetup& setup, int32_t nameIndex, QLabel* nameLabel, QLineEdit* nameEdit, bool altLabel) {
    // Index -1 is the element's own name and 0 to 7 are channels; anything else leaves both
    // controls untouched.
    if (nameIndex < -1 || nameIndex > 7) return;
    if (nameEdit != nullptr) {
        // Tags run from 999 for the element to 1007 for the last channel. The tag is set before
        // the text, so a change handler run by setText finds this slot's number and not an earlier
        // one.
        SetControlTag(nameEdit, 1000 + nameIndex);
        if (const TTOLKElement* element = setup.Prvek()) LimitLabelEdit(*nameEdit, *element, nameIndex);
        nameEdit->setText(QString::fromStdString(setup.ShadowNameAt(nameIndex)));
    }
    if (nameLabel == nullptr) return;
    // With altLabel the caption names the slot, counting channels from 1: index 0 uses
    // Config/Channel1 and index 7 uses Config/Channel8.
    if (!altLabel) nameLabel->setText(Lng("Config/Label"));
    else if (nameIndex == -1) nameLabel->setText(Lng("Config/Element"));
    else nameLabel->setText(QString::fromStdString(LngText(nullptr, "Config/Channel" + std::to_string(nameIndex + 1))));
}

void GrNameChange(TTOLKElementSetup& setup, QObject* sender) {
    if (!IsExactly<QLineEdit>(sender)) return;
    const auto* edit = static_cast<const QLineEdit*>(sender);
    // The tag is handed over whole, with the 1000 offset still in it.
    setup.NameEdited(ControlTag(edit), edit->text().toStdString());
}

// ---- object states ----

void ObjStateInit(TTOLKElementSetup& setup, QTimer* stTimer, int32_t nInterval) {
    // The timer rests while the engine's states are set up again, and the engine part runs even
    // when there is no timer.
    if (stTimer != nullptr) stTimer->stop();
    const int32_t interval = setup.ObjStateInit(nInterval);
    if (stTimer == nullptr) return;
    // A result of zero or less keeps the interval the timer already has.
    if (interval > 0) stTimer->setInterval(interval);
    stTimer->start();
}

void ShowSetupStateLook(TSetupStateLook look, QWidget* stPanel, QLabel* stWarningLab) {
    if (stPanel != nullptr) {
        QPalette palette = stPanel->palette();
        // Starting from the parent's window colour lets a yellow or red panel return to normal
        // once the look is neither Old nor Different.
        QColor colour = stPanel->parentWidget() != nullptr ? stPanel->parentWidget()->palette().color(QPalette::Window)
                                                            : palette.color(QPalette::Window);
        if (look == TSetupStateLook::Old) colour = Qt::yellow;
        if (look == TSetupStateLook::Different) colour = Qt::red;
        palette.setColor(QPalette::Window, colour);
        // A plain child widget does not paint its Window colour unless it fills its own
        // background.
        stPanel->setAutoFillBackground(true);
        stPanel->setPalette(palette);
    }
    if (stWarningLab != nullptr) {
        // An empty key means there is nothing to warn about, and the label is cleared.
        const std::string key = SetupStateWarningKey(look);
        stWarningLab->setText(key.empty() ? QString() : QString::fromStdString(LngText(nullptr, key)));
    }
}

int32_t ObjStateProcess(TTOLKElementSetup& setup, QWidget* stPanel, QLabel* stWarningLab, QPushButton* stReadAllBtn) {
    const int32_t result = setup.ObjStateProcess();
    ShowSetupStateLook(SetupStateLook(result), stPanel, stWarningLab);
    if (stReadAllBtn != nullptr) {
        // Tag 0 marks a button not yet dressed, so glyph and caption are set once, on the first
        // step. The width is judged only then: 128 pixels or more gets the text, 127 gets a blank.
        if (ControlTag(stReadAllBtn) == 0) {
            SetControlTag(stReadAllBtn, 0x8000);
            SetBitBtnGlyph(stReadAllBtn, "BTN_RELOAD", 2, stReadAllBtn->width() >= 128 ? "Base/State/ReadBtn" : " ");
        }
        SetHint(stReadAllBtn, Lng("Base/State/ReadBtnHint"));
        // Bit 28 of the step's result decides whether reading everything can be started now.
        stReadAllBtn->setEnabled((result & (1 << 28)) != 0);
        stReadAllBtn->setVisible(setup.Online);
    }
    return result;
}

// ---- timing log ----

void LogTimeToLB(TTOLKElementSetup& setup, QListWidget* aLogList, bool nVisible) {
    if (aLogList == nullptr) return;
    // The log is finished before its lines are read, and each call replaces the list's content,
    // even when the list is to be hidden.
    setup.DbgLogTimer->FinishForDisplay();
    aLogList->clear();
    for (const TDEBUGLOGTIMER::LogLine& line : setup.DbgLogTimer->Lines())
        aLogList->addItem(QString::fromStdString(line.text));
    aLogList->setVisible(nVisible);
}
