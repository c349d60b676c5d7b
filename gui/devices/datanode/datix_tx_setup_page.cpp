/*
 * Shows one group per data object and carries the user's changes into the dialog's setup state. A
 * typed label goes straight into State.ChannelLabels, while button clicks go to DataCfgTxChange,
 * which tells the data object from the group's Tag and the action from the button's. It works on a
 * TDATIXTXCFG made for that click, saves it and redraws through ShowTxConfig. The constructor
 * builds the controls but fills in no settings; that takes a call of ShowTxConfig.
 */
#include "gui/devices/datanode/datix_tx_setup_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "core/devices/datanode/datix_tx_cfg.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "gui/common/control_tags.h"
#include "gui/common/label_slot_edit.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_tx_cfg_form.h"
#include "gui/devices/datanode/datix_tx_cfg_group.h"

TDatixTxSetupPage::TDatixTxSetupPage(TDatixSetupForm& form) : QWidget(nullptr), form_(form) {
    auto* root = new QVBoxLayout(this);
    for (int32_t i = 0; i < static_cast<int32_t>(Groups.size()); ++i) {
        Groups[static_cast<size_t>(i)] = BuildGroup(i);
        root->addWidget(Groups[static_cast<size_t>(i)]);
    }
    root->addStretch(1);
}

QGroupBox* TDatixTxSetupPage::BuildGroup(int32_t index) {
    const LanguageDocument* lng = form_.Prvek->lngSoubor;
    auto* group = new QGroupBox(this);
    // DataCfgTxChange reads this Tag through the button's parentWidget(), so the buttons must stay
    // direct children of the group. The title counts from 1: index 0 is shown as channel 1.
    SetControlTag(group, index);
    group->setTitle(QString::fromStdString(LngText(lng, "Config/Channel") + " " + std::to_string(index + 1) + " - " +
                                           LngText(lng, "DATIX/ObjData/Config/TxSetup")));
    auto* grid = new QGridLayout(group);
    // Returns a plain QWidget pointer, which the callers cast back to the type they have just
    // created.
    const auto tagged = [](QWidget* control, int32_t tag) {
        SetControlTag(control, tag);
        return control;
    };
    auto* caption = static_cast<QLabel*>(tagged(new QLabel(group), kTagLabelCaption));
    caption->setText(QString::fromStdString(LngText(lng, "Config/Label")));
    auto* edit = static_cast<QLineEdit*>(tagged(new QLineEdit(group), kTagLabelEdit));
    LimitLabelEdit(*edit, *form_.Prvek, index);
    auto* name = static_cast<QPushButton*>(tagged(new QPushButton("<<", group), kTagNameButton));
    auto* onOff = static_cast<QPushButton*>(tagged(new QPushButton(group), kTagSwitch));
    auto* summary = static_cast<QLabel*>(tagged(new QLabel(group), kTagSummary));
    summary->setWordWrap(true);
    // Room for three lines is reserved, so the group keeps its height when the summary gets
    // shorter.
    summary->setMinimumHeight(summary->fontMetrics().lineSpacing() * 3);
    auto* sourceCaption = tagged(new QLabel(group), kTagSourceCaption);
    auto* source = static_cast<QPushButton*>(tagged(new QPushButton(group), kTagSourceButton));
    source->setStyleSheet("text-align: left; padding: 2px 6px;");
    grid->addWidget(caption, 0, 0);
    grid->addWidget(edit, 0, 1);
    grid->addWidget(name, 0, 2);
    grid->addWidget(onOff, 1, 0, Qt::AlignTop);
    grid->addWidget(summary, 1, 1, 1, 2);
    grid->addWidget(sourceCaption, 2, 0);
    grid->addWidget(source, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    // textEdited is emitted for the user's typing but not for setText, so code that sets the text
    // must update the state itself, as DataCfgTxChange does for the name button.
    connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        if (filling_) return;
        form_.State.ChannelLabels[static_cast<size_t>(index)] = text.toStdString();
        form_.State.ChangeLabels = true;
    });
    for (QPushButton* button : {name, onOff, source})
        connect(button, &QPushButton::clicked, this, [this, button] { DataCfgTxChange(button); });
    return group;
}

// An index above 0 is matched with the group Tags, so one beyond the last group gives null. For
// example, index 2 with kTagLabelEdit gives the label edit of the third group, and Tag 0 gives the
// group itself.
QWidget* TDatixTxSetupPage::TxGroupControl(int32_t index, int32_t tag) const {
    QWidget* group = Groups[0];
    if (index > 0) {
        group = nullptr;
        for (QWidget* sibling : Groups)
            if (ControlTag(sibling) == index) group = sibling;
    }
    if (group == nullptr || tag == 0) return group;
    return FindControlByTag(group, tag, 2);
}

void TDatixTxSetupPage::ShowTxConfig() {
    filling_ = true;
    for (int32_t i = 0; i < static_cast<int32_t>(Groups.size()); ++i) {
        QGroupBox* group = Groups[static_cast<size_t>(i)];
        // An empty block has no setting to show, so its group is hidden before a TDATIXTXCFG is
        // made for it.
        if (form_.State.NastaveniDATA[static_cast<size_t>(i)].Length == 0) {
            group->setVisible(false);
            continue;
        }
        TDATIXTXCFG cfg(form_.State, i, form_.Prvek->lngSoubor);
        grUpdateConfig(cfg, group);
        if (auto* edit = qobject_cast<QLineEdit*>(TxGroupControl(i, kTagLabelEdit))) {
            const QString label = QString::fromStdString(form_.State.ChannelLabels[static_cast<size_t>(i)]);
            // Setting even the same text would move the cursor to the end and clear the undo
            // history, so an unchanged label is left alone.
            if (edit->text() != label) edit->setText(label);
        }
        group->setVisible(true);
    }
    filling_ = false;
}

void TDatixTxSetupPage::DataCfgTxChange(QWidget* sender) {
    if (filling_ || sender == nullptr) return;
    const int32_t index = ControlTag(sender->parentWidget());
    const int32_t tag = ControlTag(sender);
    // The index is used for the state's arrays below, so a Tag outside the groups is turned away
    // first.
    if (index < 0 || index >= static_cast<int32_t>(Groups.size())) return;
    if (tag == kTagNameButton) {
        // The source name is taken from the button's tool tip, where grUpdateConfig put it; the
        // caption is just the arrows.
        if (auto* edit = qobject_cast<QLineEdit*>(TxGroupControl(index, kTagLabelEdit))) {
            // The edit takes what the label slot keeps of the name (no slot keeps more than kLabelRoom).
            const int32_t room = LabelRoom(*form_.Prvek, index);
            edit->setText(QString::fromStdString(
                LabelKeptPart(sender->toolTip().toStdString(), room < 0 ? kLabelRoom : room)));
            // Read back from the edit, so that the state holds exactly the text shown.
            form_.State.ChannelLabels[static_cast<size_t>(index)] = edit->text().toStdString();
            form_.State.ChangeLabels = true;
        }
    } else if (tag == kTagSwitch || tag == kTagSourceButton) {
        TDATIXTXCFG cfg(form_.State, index, form_.Prvek->lngSoubor);
        // Switching off needs no editor: the transmit bit is cleared and saved at once. Switching
        // on does, because a source has to be chosen, so it takes the same path as the source
        // button.
        if (tag == kTagSwitch && cfg.TxEnabled()) {
            cfg.SetTxSetup(0, 1u << TDATIXTXCFG::kBitTxOn);
            cfg.SaveToConfig();
        } else if (form_.State.NastaveniDATA[static_cast<size_t>(index)].Length != 0) {
            // Saving sets ChangeObjDATA only when the editor changed a byte.
            if (ShowDatixTxEditor(&form_, cfg, index, form_.Prvek) == mrOk) cfg.SaveToConfig();
        }
    }
    // Redrawn after a cancelled editor too, so the groups again show what the state holds.
    ShowTxConfig();
}
