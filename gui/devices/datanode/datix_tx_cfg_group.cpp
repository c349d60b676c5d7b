/*
 * Copies one transmit setting into the controls of a group, in that direction only. Each control
 * is looked up by its Tag, and one that the group lacks is passed over, so groups built
 * differently can use the same function.
 */
#include "gui/devices/datanode/datix_tx_cfg_group.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "core/devices/datanode/datix_tx_cfg.h"
#include "core/model/mode_flags.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_buttons.h"

namespace {

constexpr int kTagNameButton = 12;
constexpr int kTagSwitch = 21;
constexpr int kTagSummary = 22;
constexpr int kTagSourceCaption = 30;
constexpr int kTagSourceButton = 32;
constexpr int kSearchDepth = 3;

// Searches the group itself first and falls back to the lookup by group Tag. The result may be
// null, which the callers test.
QWidget* Child(QWidget* group, int tag) {
    QWidget* control = FindControlByTag(group, tag, kSearchDepth);
    return control != nullptr ? control : FindControlByGroupTag(group, tag);
}

// Labels and buttons have no common setText in Qt, hence the two casts; a control of another kind
// keeps its text.
void SetText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
}

}  // namespace

void grUpdateConfig(const TDATIXTXCFG& cfg, QWidget* aGroup) {
    if (aGroup == nullptr) return;
    const bool on = cfg.TxEnabled();
    const QString name = QString::fromStdString(cfg.varName);
    if (QWidget* caption = Child(aGroup, kTagSourceCaption)) {
        SetText(caption, QString::fromStdString(cfg.varLabel));
        caption->setVisible(on);
    }
    if (QWidget* source = Child(aGroup, kTagSourceButton)) {
        SetText(source, name);
        source->setVisible(on);
    }
    if (auto* onOff = qobject_cast<QPushButton*>(Child(aGroup, kTagSwitch))) {
        SetOnOffButton(onOff, -1, on, QString());
        onOff->setText(QString());
    }
    // Carriage returns are dropped so that only the line feeds break the summary.
    if (QWidget* summary = Child(aGroup, kTagSummary))
        SetText(summary, QString::fromStdString(cfg.GetConfigString()).remove('\r'));
    if (QWidget* nameButton = Child(aGroup, kTagNameButton)) {
        nameButton->setVisible(on && DbgFcnOn());
        nameButton->setToolTip(name);
    }
}
